/*
 * Gives the model one shared set of numbers, above all the numbering that ties seats, teams and
 * card stacks together. Seats run from 0 to 3 round the table, so a partner sits two seats on and
 * a team is the seat modulo 2. A stack id is a seat plus the offset of its block, and the range
 * tests turn an id back into a kind of stack. The artwork lookups go from a suit or celebration
 * type to a resource path or to a sprite.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class Sprite;

/// The table's numbers: seats, partnerships, stacks, deal packets, points and move codes.
class CorvaneModelConsts {
  public:
    // Four suits of six cards make 24; five cards for each of four seats use 20 of them and leave
    // four undealt.
    static constexpr int NUM_CARDS = 24;
    static constexpr int NUM_CARDS_PER_SUIT = 6;
    static constexpr int NUM_CARDS_USED = 20;

    // Partners share parity: seats 0 and 2 are team 0, seats 1 and 3 are team 1. The game and the
    // phases compute the team as seat % 2 and the partner as (seat + 2) % 4, so these values
    // cannot be renumbered on their own.
    static constexpr int PLAYER_APP_USER = 0;
    static constexpr int PLAYER_OPPONENT_ONE = 1;
    static constexpr int PLAYER_PARTNER_OF_APP_USER = 2;
    static constexpr int PLAYER_OPPONENT_TWO = 3;
    static constexpr int TEAM_APP_USER = 0;
    static constexpr int TEAM_OPPONENT = 1;
    static constexpr int NUM_PLAYERS = 4;
    static constexpr int NUM_TEAMS = 2;
    static constexpr int NUM_PLAYERS_PER_TEAM = 2;

    static constexpr int NUM_HAND_STACKS = 4;
    static constexpr int NUM_TRICK_STACKS = 4;
    static constexpr int NUM_COLLECTED_STACKS = 4;
    static constexpr int NUM_CARDS_START_IN_HAND = 5;
    // A seat's two packets must add up to NUM_CARDS_START_IN_HAND, 3 + 2 for one parity and 2 + 3
    // for the other, so change them in pairs.
    static constexpr int NUM_EVEN_PLAYER_FIRST_DEAL_CARDS = 3;
    static constexpr int NUM_ODD_PLAYER_FIRST_DEAL_CARDS = 2;
    static constexpr int NUM_EVEN_PLAYER_SECOND_DEAL_CARDS = 2;
    static constexpr int NUM_ODD_PLAYER_SECOND_DEAL_CARDS = 3;
    static constexpr int NUM_BID_VALUE = 10;
    static constexpr int MAKER_WON_POINT_VALUE = 1;
    static constexpr int MAKER_WON_ALL_TRICKS_POINT_VALUE = 2;
    static constexpr int MAKER_WON_ALL_TRICKS_GOING_ALONE_POINT_VALUE = 4;
    static constexpr int DEFENDER_WON_POINT_VALUE = 2;
    // Bids share one field with suits: -1 and 0 stay clear of the suits, which start at 1.
    static constexpr int INVALID_BID = -1;
    static constexpr int PASS_BID = 0;
    static constexpr int CORVANE_GAME_POINT_REQUIREMENT = 10;
    // Fraction of the score requirement that the losing margin must stay below for a loss to count
    // as close.
    static constexpr double CLOSE_LOSS_PERCENTAGE_THRESHOLD = 0.5;
    static constexpr int MOVE_TYPE_SINGLE_MAPPED_CARD = 1;
    // CorvaneModelInput compares against the literals 2 for a bid and 1 for going alone, so a
    // change here has to be made there too.
    static constexpr int MOVE_TYPE_BID = 2;
    static constexpr int MOVE_TYPE_SKIP = 3;
    static constexpr int MOVE_TYPE_BID_EXTRA_NOT_GOING_ALONE = 0;
    static constexpr int MOVE_TYPE_BID_EXTRA_GOING_ALONE = 1;
    static constexpr const char* MOVE_STRING_PLAY_CARD = "PLAY_CARD";
    static constexpr const char* MOVE_STRING_BID = "BID";
    static constexpr const char* MOVE_STRING_SKIP = "SKIP";

    // Lies well clear of the seat-based ids, which run from 0 to 15.
    static constexpr int STACK_TYPE_KITTY = 99;
    static constexpr int STACK_TYPE_HAND(int player) { return player; }
    // Each kind of stack takes a block of four ids, so seat 2 has hand 2, collect 6, trick 10 and
    // discard 14. The seat is not checked: a seat of 4 would give hand id 4, which is the collect
    // stack of seat 0.
    static constexpr int STACK_TYPE_COLLECT(int player) { return 4 + player; }
    static constexpr int STACK_TYPE_TRICK(int player) { return 8 + player; }
    static constexpr int STACK_TYPE_DISCARD(int player) { return 12 + player; }
    // These ranges mirror the offsets above and must move with them; the kitty's 99 falls outside
    // all three.
    static constexpr bool IsHandStackType(int id) { return id >= 0 && id <= 3; }
    static constexpr bool IsCollectStackType(int id) { return id >= 4 && id <= 7; }
    static constexpr bool IsTrickStackType(int id) { return id >= 8 && id <= 11; }
    // The modulo closes the circle, so seat 3 is followed by seat 0.
    static constexpr int GetNextPlayer(int player) { return (player + 1) % 4; }

    // Artwork of the suits and the round-results medals, by suit 1..4 or celebration type 0..4.
    static constexpr const char* SUIT_ICON_SPADE = "Images/img_button_suits/icon_spade";
    static constexpr const char* SUIT_ICON_DIAMOND = "Images/img_button_suits/icon_diamond";
    static constexpr const char* SUIT_ICON_CLUB = "Images/img_button_suits/icon_club";
    static constexpr const char* SUIT_ICON_HEART = "Images/img_button_suits/icon_heart";
    static constexpr const char* LOCK_IN_TRUMP_SUIT_ICON_SPADE = "Images/img_trump_suits/TOKEN_0068_SPADE_FULL";
    static constexpr const char* LOCK_IN_TRUMP_SUIT_ICON_DIAMOND = "Images/img_trump_suits/TOKEN_0001_DIAMOND_FULL";
    static constexpr const char* LOCK_IN_TRUMP_SUIT_ICON_CLUB = "Images/img_trump_suits/TOKEN_0065_CLUB_FULL";
    static constexpr const char* LOCK_IN_TRUMP_SUIT_ICON_HEART = "Images/img_trump_suits/TOKEN_0067_HEART_FULL";
    static constexpr const char* BACKGROUND_DECAL_SPADE = "Images/img_bg_border/img_bg_spade";
    static constexpr const char* BACKGROUND_DECAL_DIAMOND = "Images/img_bg_border/img_bg_diamond";
    static constexpr const char* BACKGROUND_DECAL_CLUB = "Images/img_bg_border/img_bg_club";
    static constexpr const char* BACKGROUND_DECAL_HEART = "Images/img_bg_border/img_bg_heart";
    static constexpr const char* CELEBRATION_MEDAL_WINNER = "Images/img_round_results_medals/Accolade_Winner";
    static constexpr const char* CELEBRATION_MEDAL_GOING_ALONE = "Images/img_round_results_medals/Accolade_GoAlone";
    static constexpr const char* CELEBRATION_MEDAL_MARCHED = "Images/img_round_results_medals/Accolade_Marched";
    static constexpr const char* CELEBRATION_MEDAL_CORVANED = "Images/img_round_results_medals/Accolade_Corvane";
    static constexpr const char* CELEBRATION_MEDAL_IN_THE_BARN = "Images/img_round_results_medals/Accolade_InTheBarn";

    /// The resource path of each artwork kind; empty for a suit or type outside the table.
    static std::string GetBidSuitIconPath(int suit);
    static std::string GetLockInTrumpSuitIconPath(int suit);
    static std::string GetEmbeddedBackgroundDecalIconPath(int suit);
    static std::string GetRoundResultsCelebrationMedalPath(int celebrationType);
    /// A sprite of that rectangle and pivot of the artwork; null for a suit or type outside the
    /// table, or art that does not load.
    static Shared<Sprite> GetBidSuitIcon(int suit, Rect rect, Vector2 pivot);
    static Shared<Sprite> GetLockInTrumpSuitIcon(int suit, Rect rect, Vector2 pivot);
    static Shared<Sprite> GetEmbeddedBackgroundDecalIcon(int suit, Rect rect, Vector2 pivot);
    static Shared<Sprite> GetRoundResultsCelebrationMedal(int celebrationType, Rect rect, Vector2 pivot);
    /// Table-moment texts, looked up once in the localisation table: a saved trick, a trick the
    /// user takes, a trick the partnership takes.
    static const std::vector<std::string>& SAVED_CELEBRATION_TEXT_STRINGS();
    static const std::vector<std::string>& PLAYER_WIN_CELEBRATION_TEXT_STRINGS();
    static const std::vector<std::string>& TEAM_WIN_CELEBRATION_TEXT_STRINGS();
};
