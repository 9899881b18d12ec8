/*
 * Drives the bots through fixed deals and checks both the card they choose and the text that gives
 * the reason. SecondRoundTable replays a deal up to the decision, GenerateBotGameStateFromModel
 * takes the snapshot a bot decides from, and BotCard joins that snapshot to the choice. A snapshot
 * does not follow the live game, so it has to be taken after the plays and scores it should show.
 * Where a replay would be too long, a test edits the snapshot and calls the lead rules directly.
 * The remaining tests cover the state's text forms, saved parameters, dealer weights and bots that
 * run as child processes.
 */
#include <sstream>

#include "RulesKit.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneBotProcess.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/bots/CorvaneBotSimple.h"
#include "game/rules/bots/CorvaneDealerWeightParameters.h"
#include "game/rules/model/CorvaneIModelController.h"
#include "support/Testing.h"

using namespace rules_kit;

namespace {
constexpr int H = CorvaneCard::SUIT_HEARTS, CL = CorvaneCard::SUIT_CLUBS;

// Codes are a rank followed by a lower-case suit letter, as in "Kc" for the king of clubs or "Th"
// for the ten of hearts.
CorvaneCard C(const char* code) {
    CorvaneCard c;
    c.SetFromString(code);
    return c;
}

class TutorialController : public CorvaneIModelController {
  public:
    bool tutorial = true;
    int GetTotalGamesCompleted() const override { return 0; }
    bool IsHumanPlayer(int) const override { return false; }
    bool IsOneTapDiscardOn() const override { return true; }
    void ShowAltDiscardView() override {}
    bool IsTutorialDeal() const override { return tutorial; }
    CorvaneModelGame* GetModel() const override { return nullptr; }
};

// Dealer 3 deals these hands; four passes, then player 0 names `trump` in round two; then the plays.
std::unique_ptr<CorvaneModelGame> SecondRoundTable(const std::array<std::string, 4>& hands, const std::string& kitty,
                                                   int trump, const std::vector<std::string>& plays) {
    auto game = NewGame(true);
    // With player 3 dealing, player 0 sits in seat 1, so it bids first and leads the first trick.
    game->StartNewRound(RoundInput(DeckForHands(hands, kitty), 3, 1));
    auto& round = *game->currentRound();
    // A bid of 0 is a pass. Four of them use up round one and bring the turn back to player 0,
    // which is why the fifth bid below belongs to that player.
    for (int i = 0; i < 4; ++i) Bid(round, 0);
    Bid(round, trump);
    // Cards go down in turn order, so the length of `plays` picks who decides next: after one card
    // it is player 1, after two it is player 2. Nobody picks up the upcard in round two, so the
    // list has no discard.
    for (auto& p : plays) Play(round, p);
    return game;
}

CorvaneCardSlot BotCard(CorvaneModelGame& game, CorvaneBotRules& bot) {
    // The snapshot is taken on each call, so it includes whatever the test has just played or
    // changed in `game`. The bot is passed by reference so that the caller can read its reason
    // afterwards.
    auto state = CorvaneBotGameState::GenerateBotGameStateFromModel(game);
    return bot.PickATrickCard(*state, true);
}

// Hearts trump; player 0 leads the king of clubs.
const std::array<std::string, 4> kClubLead = {"Kc Kh Qh Th 9h", "9c Ad Kd Qd Td", "Ac Tc Js Ts As", "Ah 9s Qs Ks Jh"};
// The first card of the kitty is the upcard, here the queen of clubs. Hearts is therefore a suit
// that can be named in round two.
const char* kClubLeadKitty = "Qc Jc 9d Jd";
}  // namespace

TEST(CorvaneBotRules, OnlyOneCardIsPlayedAtOnce) {
    auto game = SecondRoundTable(kClubLead, kClubLeadKitty, H, {"Kc"});
    CorvaneBotRules bot;
    // Player 1 holds "9c Ad Kd Qd Td". Clubs were led and the nine is its one club, so there is a
    // single legal card and no rule has to choose.
    EXPECT_EQ(BotCard(*game, bot), C("9c"));
    EXPECT_EQ(bot.currentPlayType, PlayType::OnlyOneCard);
}

TEST(CorvaneBotRules, FollowersByPosition) {
    struct Case {
        std::vector<std::string> plays;
        std::string expected;
        const char* why;
    };
    const Case cases[] = {
        // The second follower's partner leads and wins: the lead suit's ace all the same.
        {{"Kc", "9c"}, "Ac", "Non-Trump Lead: Partner winning, playing lead suit ace."},
    };
    for (auto& c : cases) {
        // 0 and 100 take the chance out of the roll. Getting the same card at both ends shows that
        // this choice does not depend on the follow-with-winner percentages.
        for (int chance : {0, 100}) {
            // Player 2 holds the ace and ten of clubs, and its partner's king is beating the nine.
            // The ten would keep the trick on their side too, but the rule still plays the ace.
            auto game = SecondRoundTable(kClubLead, kClubLeadKitty, H, c.plays);
            CorvaneBotRules bot;
            bot.botParams.ShouldFollowWithWinnerPercentageChancePartner = chance;
            bot.botParams.ShouldFollowWithWinnerPercentageChanceOpponent = chance;
            EXPECT_EQ(BotCard(*game, bot), C(c.expected.c_str())) << c.why;
            EXPECT_NE(bot.reasonForPlay.find(c.why), std::string::npos) << bot.reasonForPlay;
            // A reason containing "Override" would mean the card came from another path than the
            // rule under test.
            EXPECT_EQ(bot.reasonForPlay.find("Override"), std::string::npos) << bot.reasonForPlay;
        }
    }
}

TEST(CorvaneBotRules, FinalFollowerLetsAWinningPartnerTakeTheTrick) {
    // Player 1 trumps the lead; player 3 could over-trump with the right bower but plays low.
    for (int chance : {0, 100}) {
        // Players 1 and 3 are partners. Player 3 has no club, so it is free to play anything,
        // including the right bower over its partner's nine of hearts.
        auto game = SecondRoundTable({"Kc Kh Qh Th Ah", "9h Ad Kd Qd Td", "Ac Tc Js Ts As", "Jh 9s Qs Ks 9d"},
                                     "Qc Jc 9c Jd", H, {"Kc", "9h", "Tc"});
        CorvaneBotRules bot;
        bot.botParams.ShouldFollowWithWinnerPercentageChanceOpponent = chance;
        // The hand holds two nines, 9s and 9d, as its lowest cards; the spade is the one expected.
        EXPECT_EQ(BotCard(*game, bot), C("9s"));
        EXPECT_NE(bot.reasonForPlay.find("Partner is winning the trick: Playing lowest value card."),
                  std::string::npos);
    }
}

TEST(CorvaneBotRules, FirstFollowerOnATrumpLeadPlaysItsBestTrumpWhenTheRightBowerIsOut) {
    auto game = SecondRoundTable({"Th Ac Kc Qc Tc", "Jd 9h As Ks Qs", "Ah Kh Qh Jh Ad", "Kd Qd Td 9d Jc"},
                                 "9c Js Ts 9s", H, {"Th"});
    CorvaneBotRules bot;
    // With hearts as trump the jack of diamonds is the left bower, so player 1 must follow with it
    // or with the nine of hearts. The right bower is still in player 2's hand, which makes the
    // left bower the second highest trump.
    EXPECT_EQ(BotCard(*game, bot), C("Jd"));
    EXPECT_NE(bot.reasonForPlay.find("Trump suit: Playing second highest trump card."), std::string::npos);
}

TEST(CorvaneBotRules, LeadSuitFollowsAndDefenceLeadsByTheirRules) {
    // Dealer 3 deals; the bids start with player 0; the plays include the dealer's discard.
    struct Case {
        std::array<std::string, 4> hands;
        const char* kitty;
        // Each entry is one bid in turn order, 0 for a pass and a suit to name trump. {0, H} has
        // player 1, in seat 2, order up the dealer; {0, 0, 0, 0, H} is player 0 naming hearts in
        // round two.
        std::vector<int> bids;
        // After an order-up the first card is the dealer's discard, not part of a trick. In the
        // second case "9s" is discarded, then Jh, Kh, Qh and 9h form trick 1, and player 0 wins it
        // and has to lead.
        std::vector<std::string> plays;
        const char* expected;
        const char* why;
    };
    // The two order-up cases differ in what the dealer plays to trick 1. When the upcard 9h falls,
    // player 0 leads the ten of diamonds; when the dealer plays 9s and keeps the upcard, player 0
    // leads the ten of hearts.
    const Case cases[] = {
        // The club ace fell in trick 1, so the left bower is the highest club left: a follower
        // that cannot hold it plays low.
        {{"Ac Kc Ah Kh Qh", "Tc Qc 9c As Ks", "Jc Ad Kd Qd Td", "Js Ts 9s 9d Th"},
         "Qs Jh 9h Jd",
         {0, 0, 0, 0, H},
         {"Ac", "Tc", "Jc", "9s", "Kc"},
         "9c",
         "Following lead suit: Playing lowest card."},
        // Seat 2 ordered up and the upcard has been played: one ace is no reason to lead trump.
        {{"Jh As Kc Qc Td", "Ah Kh Ad Kd Qd", "Qh Th Ks Qs Js", "Ac Tc 9c 9s Ts"},
         "9h Jd 9d Jc",
         {0, H},
         {"9s", "Jh", "Kh", "Qh", "9h"},
         "Td",
         "Defense: Avoiding Upcard suit."},
        // The same order-up with the upcard still in the dealer's hand: the defence leads trump.
        {{"As Kc Qc Td Th", "Ah Kh Ad Kd Ks", "Qh Jh Qs Js 9d", "Ac Tc 9c 9s Ts"},
         "9h Qd Jd Jc",
         {0, H},
         {"Tc", "As", "Ks", "Qs", "9s"},
         "Th",
         "Defense: Leading best Trump card."},
    };
    for (auto& c : cases) {
        auto game = NewGame(true);
        game->StartNewRound(RoundInput(DeckForHands(c.hands, c.kitty), 3, 1));
        auto& round = *game->currentRound();
        // All the bids have to be in before the first card, since trump and any discard must be
        // settled before trick play.
        for (int bid : c.bids) Bid(round, bid);
        for (auto& p : c.plays) Play(round, p);
        CorvaneBotRules bot;
        EXPECT_EQ(BotCard(*game, bot), C(c.expected)) << c.why << "\n" << bot.reasonForPlay;
        EXPECT_NE(bot.reasonForPlay.find(c.why), std::string::npos) << bot.reasonForPlay;
    }
}

TEST(CorvaneBotRules, FirstTrickLeads) {
    // Player 0 names hearts in round two from seat 1, holding both bowers (the left one first).
    const std::array<std::string, 4> hands = {"Jd As Jh Tc 9c", "Ac Ad Kd Qd Td", "Kc Qc 9d Js Ts", "Ah Kh Qh Th 9h"};
    const char* kitty = "Jc 9s Qs Ks";
    struct Case {
        // The percentage for always leading the highest card. At 0 the bot leads by its ordinary
        // rules, and at 100 the highest card is tried on each lead.
        int chance;
        bool tutorial;
        const char* expected;
    };
    // A side ace (14) outranks the right bower (13) when the bot always leads its highest card.
    for (auto c : {Case{0, false, "Jd"}, Case{100, false, "As"}, Case{100, true, "Jd"}}) {
        auto game = SecondRoundTable(hands, kitty, H, {});
        TutorialController controller;
        controller.tutorial = c.tutorial;
        // The controller has to be attached before BotCard copies the game, because the bot asks
        // about the tutorial through that copy. In a tutorial deal the 100 percent setting has no
        // effect, so the lead goes back from "As" to "Jd".
        game->SetController(&controller);
        CorvaneBotRules bot;
        bot.botParams.AlwaysLeadHighestCardPercentageChanceOpponent = c.chance;
        EXPECT_EQ(BotCard(*game, bot), C(c.expected)) << c.chance << " " << c.tutorial << " " << bot.reasonForPlay;
    }
}

TEST(CorvaneBotRules, DealerOrderingUpAgainstOpponentsAtNineIsLedIntoWithTheDumpCard) {
    auto game = NewGame(true);
    game->StartNewRound(RoundInput(
        DeckForHands({"Ah Kh Qh Jh Th", "9h As Ks Qs Js", "Ts 9s Ad Kd Qd", "Jd Td 9d Ac Kc"}, "Qc Jc Tc 9c"), 3, 1));
    auto& round = *game->currentRound();
    // Players 0, 1 and 2 pass, which leaves the dealer, in seat 4, to take up the queen of clubs
    // by naming clubs.
    for (int i = 0; i < 3; ++i) Bid(round, 0);
    Bid(round, CL);
    // This is the dealer's discard after picking up the upcard. Without it the round would still
    // be waiting for the dealer, and player 0 could not lead.
    Play(round, "Td");
    // Team 1 is players 1 and 3, the dealer's side. At 9 points it needs one more to win. The
    // score is set before BotCard so that the snapshot carries it.
    game->GetTeamScore(1)->totalScore = 9;
    CorvaneBotRules bot;
    // Player 0 holds five hearts and no trump, so the dump card is simply the lowest of them, the
    // ten.
    EXPECT_EQ(BotCard(*game, bot), C("Th"));
    EXPECT_NE(bot.reasonForPlay.find("Round 1 Bid, Seat 4: Opposition 1 Point from Winning, dumping card."),
              std::string::npos)
        << bot.reasonForPlay;
}

TEST(CorvaneBotRules, LaterLeadsOnTheMakingSide) {
    const std::array<std::string, 4> hands = {"Jd As Jh Tc 9c", "Ac Ad Kd Qd Td", "Kc Qc 9d Js Ts", "Ah Kh Qh Th 9h"};
    auto game = SecondRoundTable(hands, "Jc 9s Qs Ks", H, {});
    auto state = CorvaneBotGameState::GenerateBotGameStateFromModel(*game);
    // This reference points into the snapshot, so `state` has to outlive it, and the change to the
    // calling seat does not reach `game`.
    auto& round = *state->modelGame()->currentRound();
    round.seatThatCalledTrump = 3;  // the partner's seat
    CorvaneBotRules bot;
    auto playable = CorvaneUtil::GetPlayableCards(*state);
    // No trick has been played yet; calling the later-trick rule directly avoids having to play
    // one. The empty list says that no cards have gone, and the right bower is the best trump in
    // hand.
    EXPECT_EQ(bot.GetLeadCardNotFirstTrick(*state, playable, {}), C("Jh"));
    // Without a trump card the fallback leads the lowest card.
    auto offTrump = CorvaneCardList::FromString("As Tc 9c");
    EXPECT_EQ(bot.GetLeadCardNotFirstTrick(*state, offTrump, {}), C("9c"));
    EXPECT_NE(bot.reasonForPlay.find("Fallback: Leading lowest card."), std::string::npos);
    // The dump rule with only the two bowers falls back to the left bower.
    EXPECT_EQ(bot.GetDumpCard(*state, CorvaneCardList::FromString("Jh Jd")), C("Jd"));
}

TEST(CorvaneBotRules, DiscardTakesTheLowestStoredRankOffTrump) {
    // The ace of clubs goes before the nine of spades. A discard compares the rank as stored,
    // where the ace is low, unlike in trick play, where it is the highest side card.
    EXPECT_EQ(CorvaneBotRules::ChooseDiscard(CorvaneCardList::FromString("Ac 9s Kh Qh Th"), H), C("Ac"));
    // With nothing but trump in the list, the lowest trump is given up.
    EXPECT_EQ(CorvaneBotRules::ChooseDiscard(CorvaneCardList::FromString("Kh Qh 9h"), H), C("9h"));
}

TEST(CorvaneSimpleBots, OkayLeadsHighAndFollowsLow) {
    const std::array<std::string, 4> hands = {"Jd As Jh Tc 9c", "Ac Ad Kd Qd Td", "Kc Qc 9d Js Ts", "Ah Kh Qh Th 9h"};
    auto game = SecondRoundTable(hands, "Jc 9s Qs Ks", H, {});
    auto state = CorvaneBotGameState::GenerateBotGameStateFromModel(*game);
    CorvaneBotOkay okay;
    EXPECT_EQ(okay.PickATrickCard(*state, true), C("As"));
    Play(*game->currentRound(), "Tc");
    // The earlier snapshot still shows player 0 on lead, so a new one is needed for player 1's
    // turn.
    state = CorvaneBotGameState::GenerateBotGameStateFromModel(*game);
    EXPECT_EQ(okay.PickATrickCard(*state, true), C("Ac"));  // its only club
    CorvaneBotRandom random;
    EXPECT_EQ(random.PlaceBid(*state), 0);
    auto card = random.PickATrickCard(*state, true);
    // The assertion guards the dereference below. Which card comes back is random, so the test
    // checks that it is legal and not what it is.
    ASSERT_TRUE(card.has_value());
    EXPECT_TRUE(CorvaneUtil::GetPlayableCards(*state).Contains(*card));
}

TEST(CorvaneBotGameState, SerializedLineAndQueries) {
    auto game = SecondRoundTable(kClubLead, kClubLeadKitty, H, {"Kc"});
    auto state = CorvaneBotGameState::GenerateBotGameStateFromModel(*game);
    // The first field is 0 in trick play and 1 during bidding, and the second is the dealer. NN
    // stands for a card not yet played, so one card on the table leaves three of them.
    EXPECT_EQ(state->ToSerializedString(), "0|3|0|0|Kc NN NN NN|");
    EXPECT_EQ(state->PrintRoundInformationToString(), "Bidding-0 || Dealer-3 || Trick#-0 ||  ### ");
    // Seats count from the dealer's left, starting at 1. With dealer 3, player 0 has seat 1,
    // player 1 has seat 2, and the dealer itself has seat 4.
    EXPECT_EQ(state->GetPlayerSeat(3), 4);
    EXPECT_EQ(state->GetPlayerSeat(1), 2);
    // The king of clubs is on the table, but cards of the trick still in progress are not counted
    // as played.
    EXPECT_EQ(state->GetAllPlayedCards().Count(), 0);
    EXPECT_EQ(state->GetCurrentTrumpSuit(), H);
    EXPECT_FALSE(state->IsGameOver());
    // The debug table: the trick by seat (the leader's card marked led and taking), then a row per player.
    std::vector<std::string> lines;
    std::istringstream table(state->ToString());
    for (std::string line; std::getline(table, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[4], "    Kc*+");
    EXPECT_EQ(lines[6], " Player Tricks Lead WonTrick");
    EXPECT_EQ(lines[7], "   0        0         0            *     +");
    EXPECT_EQ(lines[11], std::string(56, '-'));

    auto bidding = NewGame(true);
    // Player 2 deals, so player 3 opens the bidding and the turn then wraps round to player 0.
    bidding->StartNewRound(RoundInput(ShuffledDeck(3), 2, 1));
    Bid(*bidding->currentRound(), 0);
    auto biddingState = CorvaneBotGameState::GenerateBotGameStateFromModel(*bidding);
    EXPECT_EQ(biddingState->ToSerializedString(), "1|2|0|");
    EXPECT_EQ(biddingState->GetPlayerIndexForCurrTurn(), 0);  // player 3 has bid, player 0 is next
    // A state made without a game writes -1 where a real one has numbers. Building a state from a
    // model that has no round gives null, so callers have to test the result.
    EXPECT_EQ(CorvaneBotGameState().ToSerializedString(), "0|-1|-1|");
    EXPECT_FALSE(CorvaneBotGameState::GenerateBotGameStateFromModel(CorvaneModelGame()));

    // The refused bid also logs an error, so the expected text has to be registered before the
    // call. Passing with 0 is accepted.
    ExpectError("attempted to bid 2");
    EXPECT_TRUE(state->IsBotBidValid(0));
    EXPECT_FALSE(state->IsBotBidValid(2));
}

TEST(CorvaneBotParameters, SavedValuesComeBackAsSinglePrecision) {
    CorvaneBotRules bot;
    bot.uniqueId = 17;
    bot.botParams.botName = "Wren";
    // 0.1 has no exact binary form. Stored as a float and widened again it becomes about
    // 0.10000000149, which is why the loaded value equals 0.1f and not 0.1.
    bot.botParams.RightBowerHandScore = 0.1;
    // A percentage above 100 comes back unchanged, so saving and loading do not clamp it.
    bot.botParams.AlwaysLeadHighestCardPercentageChancePartner = 150;
    bot.botParams.BotsCanGoAlone = true;
    KivoDictionaryStorage store;
    bot.SaveMyData(store);

    CorvaneBotRules loaded;
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.uniqueId, 17);
    EXPECT_EQ(loaded.botParams.botName, "Wren");
    EXPECT_EQ(loaded.botParams.RightBowerHandScore, static_cast<double>(0.1f));
    EXPECT_NE(loaded.botParams.RightBowerHandScore, 0.1);
    EXPECT_EQ(loaded.botParams.AlwaysLeadHighestCardPercentageChancePartner, 150);
    EXPECT_TRUE(loaded.botParams.BotsCanGoAlone);
    EXPECT_EQ(loaded.randomSeed, bot.randomSeed);

    // Without an id nothing is read, even when parameter keys are present.
    KivoDictionaryStorage paramsOnly;
    // Only the parameters are written here, without the id that the bot's own save adds. Loading
    // then stops early, and the name stays at its default "Rules" instead of becoming "Wren".
    bot.botParams.SaveMyData(paramsOnly);
    CorvaneBotRules untouched;
    untouched.LoadMyData(paramsOnly);
    EXPECT_EQ(untouched.botParams.botName, "Rules");
    EXPECT_EQ(untouched.uniqueId, 0);

    // The order of the entries matters as well as their number: the checks below fix the first two
    // and the last, which is index 40 of 41.
    auto dict = CorvaneBotParameters().ConvertToKeyValueDict();
    ASSERT_EQ(dict.size(), 41u);
    EXPECT_EQ(dict[0].first, "BotName");
    EXPECT_EQ(dict[1].first, "right_bower_hand_score");
    EXPECT_EQ(dict[40].first, "deal_filter_streak_trigger");
    EXPECT_NE(CorvaneBotParameters().ToDetailedString().find("seat_1_bid_threshold_partner:  \"2.75\"\n"),
              std::string::npos);
    EXPECT_NE(CorvaneBotParameters().ToJsonObjectString().find("\"bots_can_go_alone\":false"), std::string::npos);
}

TEST(CorvaneBotBase, ReasonsBreakIntoLines) {
    CorvaneBotRules bot;
    // Each word is followed by a space, the last one too, so a text of twelve words ends in "w12
    // ".
    auto words = [](int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += "w" + std::to_string(i) + " ";
        return s;
    };
    bot.reasonForPlay = words(12);
    // The break takes the place of the space after the tenth word. The two words left over keep
    // their trailing space because no further break falls due.
    EXPECT_EQ(bot.GetReasonForLastPlay(), "w1 w2 w3 w4 w5 w6 w7 w8 w9 w10\nw11 w12 ");
    bot.reasonForPlay = words(20);
    // The extra context is part of the text that gets broken up. Twenty words of reason and ten of
    // context give two line breaks, and one of them is the very last character.
    bot.extraContextForPlay = words(10);
    std::string thirty = bot.GetReasonForLastPlay();
    EXPECT_EQ(std::count(thirty.begin(), thirty.end(), '\n'), 2);
    EXPECT_EQ(thirty.substr(thirty.size() - 1), "\n");
}

TEST(CorvaneDealerWeights, DefaultsAndTexts) {
    CorvaneDealerWeightParameters weights;
    EXPECT_EQ(weights.GetValuesAsArray(), (std::array<int, 4>{25, 25, 25, 25}));
    EXPECT_EQ(weights.ToJsonObjectString(),
              "{\"DealerWeightSetupName\":\"DefaultName\",\"UserDealerWeight\":25,\"AIPartnerDealerWeight\":25,"
              "\"LeftOpponentAIDealerWeight\":25,\"RightOpponentAIDealerWeight\":25}");
    // The compared part is exactly 38 characters: 21 for the key, a colon, two spaces, 13 for the
    // quoted name and the line break.
    EXPECT_EQ(weights.ToDetailedString().substr(0, 38), "DealerWeightSetupName:  \"DefaultName\"\n");
}

TEST(CorvaneBotExternal, TalksToAChildProcessAndSurvivesBadOnes) {
    // The script plays the other side of the conversation; its last argument picks how it behaves,
    // and that argument is also what GetBotName returns.
    auto script = SourcePath("tests/game/rules/bot_child.sh").string();
    auto game = SecondRoundTable(kClubLead, kClubLeadKitty, H, {"Kc"});
    auto state = CorvaneBotGameState::GenerateBotGameStateFromModel(*game);

    CorvaneBotExternal bid("/bin/sh", script, "bid");
    EXPECT_EQ(bid.GetBotName(), "bid");
    EXPECT_EQ(bid.PlaceBid(*state), 3);
    // Asking twice shows that the child stays alive and answers again, with no reply left over
    // from the first exchange.
    EXPECT_EQ(bid.PlaceBid(*state), 3);  // one exchange per decision
    EXPECT_TRUE(bid.IsRunning());

    CorvaneBotExternal card("/bin/sh", script, "card");
    // The ace of hearts is in player 3's hand while player 1 is to play. The test is about parsing
    // the reply, not about whether the card is legal.
    EXPECT_EQ(card.PickATrickCard(*state, true), C("Ah"));

    CorvaneBotExternal fields("/bin/sh", script, "fields");
    // GetNextMove hands back the reply as text, without turning it into a bid or a card.
    EXPECT_EQ(fields.GetNextMove(*state), "5");

    // These errors have to be expected before the bots below raise them. The brackets show the
    // text that could not be read, and they are empty when there was none.
    ExpectError("Unable to parse bid from string: ");
    ExpectError("Unable to parse card from string:[]");
    ExpectError("Unable to parse card from string:[abc]");
    CorvaneBotExternal letters("/bin/sh", script, "letters");
    // A failed bid is -1, which keeps it apart from 0, a real pass. A failed card is an empty
    // optional.
    EXPECT_EQ(letters.PlaceBid(*state), -1);
    EXPECT_FALSE(letters.PickATrickCard(*state, true).has_value());

    CorvaneBotExternal dies("/bin/sh", script, "die");
    EXPECT_EQ(dies.PlaceBid(*state), -1);
    EXPECT_EQ(dies.PlaceBid(*state), -1);  // writing to a program that has gone raises no signal
    EXPECT_FALSE(dies.PickATrickCard(*state, true).has_value());

    CorvaneBotExternal silent("/bin/sh", script, "silent");
    // A short limit keeps the test quick, since this child gives no answer and the whole wait is
    // used up.
    silent.SetReplyTimeoutMs(100);
    EXPECT_EQ(silent.PlaceBid(*state), -1);

    // An answer that comes after its wait is not taken for the answer to the next state.
    CorvaneBotExternal late("/bin/sh", script, "late");
    // The first wait ends after 200 ms, before the child has answered. The second is long enough
    // to succeed, and it has to return the answer to its own question, the bid 2.
    late.SetReplyTimeoutMs(200);
    EXPECT_EQ(late.PlaceBid(*state), -1);
    late.SetReplyTimeoutMs(5000);
    EXPECT_EQ(late.PlaceBid(*state), 2);

    // A program that never reads fills its input: the write gives up instead of waiting for ever.
    CorvaneBotProcess deaf;
    ASSERT_TRUE(deaf.Start("/bin/sh", {script, "deaf"}));
    // 1 << 20 is 1,048,576 characters, far more than a pipe normally buffers. With nobody reading,
    // the write blocks part of the way and returns false after its 100 ms.
    EXPECT_FALSE(deaf.WriteLine(std::string(1 << 20, '0'), 100));
    // The input is still full after the first attempt, so even a two-character line fails.
    EXPECT_FALSE(deaf.WriteLine("0|", 100));

    ExpectError("Unable to start the bot program");
    // A program that cannot be started ends in the same -1 as one that does not answer, so callers
    // have a single failure value to handle.
    CorvaneBotExternal missing("/no/such/runtime", script, "bid");
    EXPECT_EQ(missing.PlaceBid(*state), -1);
}

TEST(CorvaneBotGameState, RewindGivesEveryPlayerTheHandItPlayedFrom) {
    auto game = SecondRoundTable(kClubLead, kClubLeadKitty, H, {});
    auto& round = *game->currentRound();
    while (round.GetTrickIndex() < 2) Play(round, round.GetActiveHand()->playableCards[0]->ToString());
    // The loop stops once two tricks, eight cards, are complete. This ninth card leaves the third
    // trick half played, so the rewind has to take back an open trick as well as finished ones.
    Play(round, round.GetActiveHand()->playableCards[0]->ToString());
    auto state = CorvaneBotGameState::GenerateBotGameStateFromModel(*game);
    EXPECT_NE(state->ToStringRoundHistoryOnly().find(" Trick 1: "), std::string::npos);
    // The cards return to the hands in the snapshot alone, and the trick index goes back to 0.
    state->RewindToStartOfTrickPlay();
    for (int p = 0; p < 4; ++p) {
        auto* hand = state->GetHand(p);
        ASSERT_TRUE(hand);
        EXPECT_EQ(hand->Count(), 5) << p;
        // Five cards in the hand and each of the five dealt cards among them means the hand is
        // exactly the one dealt.
        for (auto& card : CorvaneCardList::FromString(kClubLead[static_cast<size_t>(p)])) {
            EXPECT_TRUE(hand->Contains(card)) << p << " " << card->ToString();
        }
    }
    EXPECT_EQ(state->modelGame()->currentRound()->GetTrickIndex(), 0);
    EXPECT_EQ(round.GetTrickIndex(), 2);  // the live game is untouched
}

TEST(CorvaneBotRules, LeadsByWhoNamedTrumpAndWhichSideTheBotIsOn) {
    // Dealer 3; player 0 (seat 1) leads with hearts trump; each case sets the round's facts on the
    // bot's copy and hands the bot its playable cards.
    struct Case {
        const char* playable;
        // The defaults let a case name just the facts it turns on. Left alone, they describe a
        // first-trick lead after the bot itself called trump in round one, with the nine of clubs
        // turned up.
        bool firstTrick = true;
        int bidRound = 0;  // 0 for round one
        // The bot is seat 1 and its partner seat 3, so 1 and 3 put it on the making side, while 2
        // and 4 put it on defence. Seat 0 matches nobody and leads to the fallback.
        int seat = 1;      // the seat that named trump
        const char* upcard = "9c";
        bool oppAlone = false;
        int oppScore = 0;
        int myScore = 0;
        bool trumpLed = false;
        // This list is passed on for later tricks only. It decides which trump is best: once "Jh"
        // is in it, the left bower "Jd" is the highest one left.
        const char* played = "";
        const char* expected = "";
        const char* why = "";
    };
    // Neighbouring cases often differ in one fact. "Jd Kc As" on defence, after trump has been
    // led, gives the left bower with two points on the bot's side, but with one point the king of
    // clubs, from the suit of the upcard. An opponent going alone brings the bower back, even at
    // no points.
    const Case cases[] = {
        {.playable = "Jh 9s Ts Qs Ad",
         .seat = 4,
         .oppAlone = true,
         .expected = "9s",
         .why = "Opposition Going Alone: Leading lowest card from 3+ Non-Trump suit."},
        {.playable = "Jh Qh 9s Ac Kc",
         .seat = 4,
         .oppAlone = true,
         .expected = "Ac",
         .why = "Opposition Going Alone: Leading off-suit Ace."},
        {.playable = "Jh Qh 9s Kc Qc",
         .seat = 4,
         .oppAlone = true,
         .expected = "Kc",
         .why = "Opposition Going Alone: Leading highest card from suit with most cards."},
        {.playable = "Jh Ah Qh 9h Th",
         .seat = 4,
         .oppAlone = true,
         .expected = "Jh",
         .why = "Opposition Going Alone: Leading best Trump card."},
        {.playable = "Jh 9s Kc Qc Ad",
         .bidRound = 1,
         .upcard = "9d",
         .expected = "Qc",
         .why = "Round 2 Bid: Opponent passed Bower Upcard, dumping card."},
        {.playable = "Jh 9h Kc 9c As",
         .bidRound = 1,
         .expected = "9c",
         .why = "Round 2 Bid, Seat 1: Leading card from Upcard suit."},
        {.playable = "Jh 9h As Kd Qd", .bidRound = 1, .expected = "As", .why = "Round 2 Bid, Seat 1: Leading Ace."},
        {.playable = "Ks Qs As Kd 9c",
         .bidRound = 1,
         .seat = 2,
         .expected = "Ks",
         .why = "Round 2 Bid, Seat 2: Leading high Non-Ace card."},
        {.playable = "Jh 9h Kc As Qd",
         .bidRound = 1,
         .seat = 3,
         .expected = "Jh",
         .why = "Round 2 Bid, Seat 3: Leading best Trump card."},
        {.playable = "Jh Kc 9c As Qd",
         .bidRound = 1,
         .seat = 3,
         .expected = "9c",
         .why = "Round 2 Bid, Seat 3: Leading card from Upcard suit."},
        {.playable = "Jh As Ks Qd Td",
         .bidRound = 1,
         .seat = 3,
         .expected = "Td",
         .why = "Round 2 Bid, Seat 3: Dumping card."},
        {.playable = "Jh Jd Kc 9s Td",
         .bidRound = 1,
         .seat = 4,
         .expected = "Jh",
         .why = "Round 2 Bid, Seat 4: Attempting Corvane, leading best Trump card."},
        {.playable = "Jh Qh Kc 9s As",
         .bidRound = 1,
         .seat = 4,
         .oppScore = 9,
         .expected = "Kc",
         .why = "Round 2 Bid, Seat 4: Opposition 1 Point from Winning, dumping card."},
        {.playable = "Qh Kc 9s As Ad", .expected = "Qh", .why = "Round 1 Bid, Seat 1: Leading best Trump card."},
        {.playable = "Kc 9s As Ad Td", .expected = "9s", .why = "Round 1 Bid, Seat 1: Dumping card."},
        {.playable = "Kc Qc Ac 9s Td",
         .seat = 2,
         .expected = "Kc",
         .why = "Round 1 Bid, Seat 2: Leading high Non-Ace card."},
        {.playable = "Kc Qc Ac 9s Td", .seat = 3, .expected = "9s", .why = "Round 1 Bid, Seat 3: Dumping card."},
        {.playable = "Jh Kc As 9d Td",
         .seat = 4,
         .expected = "As",
         .why = "Round 1 Bid, Seat 4: Non-Corvane Attempt, Leading Ace."},
        // Diamonds and clubs are as long: the lower suit number wins.
        {.playable = "Jh Kc Qc 9d Td",
         .seat = 4,
         .expected = "Td",
         .why = "Round 1 Bid, Seat 4: Non-Corvane Attempt, Leading highest card of longest suit."},
        {.playable = "Jh Ah Kh Qh 9s",
         .seat = 4,
         .oppScore = 9,
         .expected = "Jh",
         .why = "Round 1 Bid, Seat 4: Opposition 1 Point from Winning, leading best Trump card."},
        {.playable = "Jd Ah 9s", .seat = 0, .expected = "Jd", .why = "Fallback: Leading highest side suit card."},

        // Later tricks on the making side (the bot named trump).
        {.playable = "Ah Qh 9h Kc",
         .firstTrick = false,
         .bidRound = 1,
         .expected = "Ah",
         .why = "Maker: Leading best Trump card."},
        {.playable = "Jd 9h Kc Qs",
         .firstTrick = false,
         .bidRound = 1,
         .trumpLed = true,
         .played = "Jh 9s Ts Qd",
         .expected = "Jd",
         .why = "Maker: Leading best Trump card."},
        // Clubs hold their ace, so the spades are the suit to void.
        {.playable = "Qh 9s Qs Kc Ac",
         .firstTrick = false,
         .bidRound = 1,
         .expected = "9s",
         .why = "Voiding suit: Discarding lowest card from the shortest non-Trump suit with no Ace."},
        {.playable = "Kc Qs Td 9s",
         .firstTrick = false,
         .bidRound = 1,
         .expected = "9s",
         .why = "Maker: No Trumps, playing lowest off-suit card."},
        {.playable = "Qh Kc As Td",
         .firstTrick = false,
         .bidRound = 1,
         .trumpLed = true,
         .expected = "As",
         .why = "Maker: Trump suit lead, playing highest off-suit card."},

        // Later tricks on defence.
        {.playable = "Qh 9h Th",
         .firstTrick = false,
         .bidRound = 1,
         .seat = 4,
         .expected = "Qh",
         .why = "Defense: Leading best Trump card."},
        {.playable = "Qh Kc As",
         .firstTrick = false,
         .seat = 2,
         .expected = "Qh",
         .why = "Defense: Leading best Trump card."},
        {.playable = "Jd Kc As",
         .firstTrick = false,
         .bidRound = 1,
         .seat = 4,
         .myScore = 2,
         .trumpLed = true,
         .played = "Jh 9h Th Qh",
         .expected = "Jd",
         .why = "Defense: Leading best Trump card."},
        {.playable = "Jd Kc As",
         .firstTrick = false,
         .bidRound = 1,
         .seat = 4,
         .myScore = 1,
         .trumpLed = true,
         .played = "Jh 9h Th Qh",
         .expected = "Kc",
         .why = "Defense: Playing card from partner's Upcard suit."},
        {.playable = "Jd Kc As",
         .firstTrick = false,
         .bidRound = 1,
         .seat = 4,
         .oppAlone = true,
         .trumpLed = true,
         .played = "Jh 9h Th Qh",
         .expected = "Jd",
         .why = "Defense: Leading best Trump card."},
        {.playable = "Jd Ah Kc Qs",
         .firstTrick = false,
         .bidRound = 1,
         .seat = 4,
         .oppAlone = true,
         .trumpLed = true,
         .played = "Jh 9h Th Qh",
         .expected = "Kc",
         .why = "Defense: Playing card from partner's Upcard suit."},
        // Named by the seat after the bot's, with two aces.
        {.playable = "9h As Ac",
         .firstTrick = false,
         .bidRound = 1,
         .seat = 2,
         .expected = "9h",
         .why = "Defense: Leading best Trump card."},
        {.playable = "9h As Ac",
         .firstTrick = false,
         .bidRound = 1,
         .seat = 2,
         .trumpLed = true,
         .expected = "Ac",
         .why = "Defense: Playing card from partner's Upcard suit."},
        {.playable = "Qh As Ac Td",
         .firstTrick = false,
         .bidRound = 1,
         .seat = 4,
         .expected = "Qh",
         .why = "Defense: Leading best Trump card."},
        {.playable = "Qh As Kd Td",
         .firstTrick = false,
         .bidRound = 1,
         .seat = 4,
         .expected = "Td",
         .why = "Defense: Avoiding Upcard suit."},
    };
    // This deal just provides a valid table with player 0 on lead. The cards the bot chooses from
    // come from each case's own list.
    const std::array<std::string, 4> hands = {"Jd As Jh Tc 9c", "Ac Ad Kd Qd Td", "Kc Qc 9d Js Ts", "Ah Kh Qh Th 9h"};
    for (auto& c : cases) {
        auto game = SecondRoundTable(hands, "Jc 9s Qs Ks", H, {});
        auto state = CorvaneBotGameState::GenerateBotGameStateFromModel(*game);
        auto& copy = *state->modelGame();
        auto& round = *copy.currentRound();
        // The replay really ended in round two, so a 0 here makes the copy claim round one. The
        // edits come after the snapshot and before the bot is asked, and the replayed game stays
        // as it was.
        round.trumpEstablishedRound = c.bidRound;
        round.seatThatCalledTrump = c.seat;
        round.SetUpcard(C(c.upcard));
        round.SetTrumpHasBeenLeadSuit(c.trumpLed);
        // The lone opponent is player 1 in every such case, even where seat 4 named trump, so the
        // rule is tested on the flag alone.
        copy.PlayerAt(1)->goingAlone = c.oppAlone ? 1 : 0;
        // Team 0 is the bot's side, players 0 and 2, and team 1 is the opponents.
        copy.GetTeamScore(0)->totalScore = c.myScore;
        copy.GetTeamScore(1)->totalScore = c.oppScore;
        CorvaneBotRules bot;
        auto playable = CorvaneCardList::FromString(c.playable);
        // The lead rules are called directly. Going through PickATrickCard would take the hand and
        // the trick number from the table instead of from the case.
        auto card = c.firstTrick
                        ? bot.GetLeadCardFirstTrick(*state, playable)
                        : bot.GetLeadCardNotFirstTrick(*state, playable, CorvaneCardList::FromString(c.played));
        EXPECT_EQ(card, C(c.expected)) << c.playable << ": " << c.why << "\n" << bot.reasonForPlay;
        EXPECT_NE(bot.reasonForPlay.find(c.why), std::string::npos) << c.playable << "\n" << bot.reasonForPlay;
    }
}

TEST(CorvaneBotRules, FollowersOnTrumpAndSideLeads) {
    // Player 0 names hearts in round two and leads; the kitty is "Jc 9s Qs Ts".
    struct Case {
        std::array<std::string, 4> hands;
        // One card played means player 1 decides, as an opponent of the leader. Two cards mean
        // player 2 decides, whose partner led.
        std::vector<std::string> plays;
        const char* expected;
        const char* why;
    };
    // Two cases share player 2's hand, "Kh Th Ac Tc Js", and the lead 9h. Over the queen of hearts
    // it plays the king, the lowest card that wins; over the right bower it cannot win, so it
    // keeps the king and plays the ten.
    const Case cases[] = {
        {{"Kc Ah Qh Qc Tc", "Ac 9c Kd Qd Td", "Jh Th As Ks Js", "Kh 9h Jd 9d Ad"},
         {"Kc"},
         "Ac",
         "Following lead suit: Playing highest lead suit card."},
        {{"Ah Qh Kc Qc 9c", "9h Ad Kd Qd Td", "Kh Th Ac Tc Js", "Jh Jd 9d As Ks"},
         {"Ah", "9h"},
         "Th",
         "Trump Lead: Partner winning, playing lowest lead suit card."},
        {{"9h Qh Kc Qc 9c", "Ah Ad Kd Qd Td", "Jh Th Ac Tc Js", "Kh Jd 9d As Ks"},
         {"9h", "Ah"},
         "Jh",
         "Trump Lead: Have highest lead suit card, playing highest lead suit card."},
        {{"9h Ah Kc Qc 9c", "Qh Ad Kd Qd Td", "Kh Th Ac Tc Js", "Jh Jd 9d As Ks"},
         {"9h", "Qh"},
         "Kh",
         "Trump Lead: Can win trick, playing lowest winning card."},
        {{"9h Ah Kc Qc 9c", "Jh Ad Kd Qd Td", "Kh Th Ac Tc Js", "Qh Jd 9d As Ks"},
         {"9h", "Jh"},
         "Th",
         "Trump Lead: Playing lowest lead suit card."},
        {{"Kc Ah Qh Qc Tc", "Ac Ad Kd Qd Td", "Jh Th As Ks Js", "Kh 9h Jd 9d 9c"},
         {"Kc", "Ac"},
         "Jh",
         "Non-Trump Lead: Have highest unplayed trump, playing highest trump card."},
        {{"Kc Ah Ac Qc Tc", "9h Ad Kd Qd Td", "Qh Th As Ks Js", "Jh Kh Jd 9d 9c"},
         {"Kc", "9h"},
         "Th",
         "Non-Trump Lead: Can win trick, playing lowest winning card."},
        {{"Kc Ah 9h Qc Tc", "Ac Ad Kd Qd Td", "Qh Th As Ks Js", "Jh Kh Jd 9d 9c"},
         {"Kc", "Ac"},
         "Th",
         "Non-Trump Lead: Playing lowest trump card."},
        {{"Kc Ah 9h Qc Tc", "9c Ad Kd Qd Td", "Qh Th As Ks Js", "Jh Kh Jd 9d Ac"},
         {"Kc", "9c"},
         "Js",
         "Non-Trump Lead: Partner is winning, dumping card."},
        {{"Kc Ah Qc 9c Qh", "9h Ad Kd Qd Td", "Ac Tc As Ks Js", "Jh Kh Th Jd 9d"},
         {"Kc", "9h"},
         "Tc",
         "Non-Trump Lead: Trump played, playing lowest lead suit card."},
        // The left bower alone in the led suit does not follow it: the bot trumps low instead.
        {{"Kd Ah 9h Qc Tc", "Ad Qd Td 9d Kc", "Jd Th As Ks Js", "Jh Kh Qh Ac 9c"},
         {"Kd", "Ad"},
         "Th",
         "Non-Trump Lead: Playing lowest trump card."},
    };
    for (auto& c : cases) {
        // The kitty's first card is the jack of clubs, so hearts can again be named in round two.
        auto game = SecondRoundTable(c.hands, "Jc 9s Qs Ts", H, c.plays);
        CorvaneBotRules bot;
        EXPECT_EQ(BotCard(*game, bot), C(c.expected)) << c.why << "\n" << bot.reasonForPlay;
        // Several rules could arrive at the same card, so the reason is checked as well to show
        // which one made the choice.
        EXPECT_NE(bot.reasonForPlay.find(c.why), std::string::npos) << bot.reasonForPlay;
    }
}
