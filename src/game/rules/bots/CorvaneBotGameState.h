/*
 * Declares what a bot's strategies work from: a game state that answers questions about seats,
 * hands, score and trump, and a separate trick value that does the seat and turn arithmetic for
 * four cards. The state reads its own model copy when it has one and otherwise falls back to the
 * controller's live model, so the same question can be asked of a private snapshot or of the
 * running game. Seats are numbered 0 to 3 around the table, and the neighbour and trick
 * calculations wrap modulo four.
 */
#pragma once
#include <array>
#include <set>
#include <string>

#include "game/rules/model/CorvaneModelGame.h"

class CorvaneIModelController;
class CorvaneModelRules;

class CorvaneBotGameOptions {
  public:
    int pointThreshold = 0;

    CorvaneBotGameOptions() = default;
    // Explicit, so a bare number is not silently turned into an options object.
    explicit CorvaneBotGameOptions(int threshold) : pointThreshold(threshold) {}
    void PopulateWithModel(const CorvaneModelRules& rules);
};

class RoundEndScoreUpdate {
  public:
    std::array<int, 2> teamRoundScore{};
};

/// A bot's private copy of the rules model with the questions its strategies ask. The line
/// written for an outside bot process and the support texts come from here too.
class CorvaneBotGameState {
  public:
    static constexpr int NUM_PLAYERS = 4;
    static constexpr const char* SERIALIZATION_SEPARATOR = "|";

    CorvaneBotGameOptions gameOptions;

    /// The state's own copy; without one, the controller's live model.
    CorvaneModelGame* modelGame() const;
    CorvaneIModelController* controller() const { return controller_; }
    void SetController(CorvaneIModelController* c) { controller_ = c; }

    /// None unless the model has an active game and a current round.
    static std::unique_ptr<CorvaneBotGameState> GenerateBotGameStateFromModel(const CorvaneModelGame& model);
    // The unique_ptr member rules out implicit copying, so duplicates are made through Clone or
    // Copy.
    std::unique_ptr<CorvaneBotGameState> Clone() const;
    void Copy(const CorvaneBotGameState& other);
    static std::unique_ptr<CorvaneBotGameState> FromSerializedString(const std::string& text);
    void PopulateFromSerializedString(const std::string&) {}

    // --- turns and seats ---
    int GetPlayerIndexForCurrTurn() const;
    CorvaneModelPlayer* GetPlayerForCurrTurn() const;
    const CorvaneCardList* GetCurrentHand() const;
    CorvaneModelPlayer* GetPartnerForCurrTurn() const;
    // Partners sit two seats apart, so seat 3 gives (3 + 2) % 4 = 1, and applying it twice returns
    // the starting seat.
    static int GetIndexOfPartner(int p) { return (p + 2) % 4; }
    static int GetIndexOfLeftOpponent(int p) { return (p + 1) % 4; }
    // Adds 3 instead of subtracting 1 so that the operand of % stays non-negative: seat 0 gives 3,
    // not -1.
    static int GetIndexOfRightOpponent(int p) { return (p + 3) % 4; }
    CorvaneModelTeam* GetOpponentTeamForCurrentTurn() const;
    CorvaneModelPlayer* GetTeammate(const CorvaneModelPlayer* player) const;
    int GetPlayerSeat(int player) const;

    // --- cards ---
    CorvaneModelStackHand* GetHandStack(int player) const;
    const CorvaneCardList* GetHand(int player) const;
    int GetCurrentTrumpSuit() const;
    CorvaneCardList GetAllPlayedCards() const;
    static CorvaneCardList ConvertToCorvaneDeck(const CorvaneCardList& cards);

    // --- game ---
    bool IsRoundOver() const;
    bool IsGameOver() const;
    // Stays 0 until gameOptions has been filled, since that is the threshold's initial value.
    int GetScoreToWin() const { return gameOptions.pointThreshold; }
    // The bound is exclusive: a team on 7 is not yet high, a team on 8 is.
    static bool IsHighScore(int teamScore) { return teamScore > 7; }
    bool IsAnyoneNil() const { return false; }
    int GetTotalRoundBid() const { return 0; }
    int GetTeamBid(int) const { return 0; }
    int GetLowestValidBotBid() const { return 0; }
    int GetHighestValidBotBid() const { return 0; }
    int GetNumBidsPlaced() const { return 0; }
    bool IsBotBidValid(int bid) const;

    // --- rewind (a tool; the game does not call it) ---
    CorvaneCardList GetHandAtTrickIndex(int player, int trickIndex);
    void RewindToStartOfTrickPlay();

    // --- texts ---
    std::string ToSerializedString() const;
    std::string PrintRoundInformationToString() const;
    std::string PrintPlayerInformationToString() const;
    std::string PrintTrickInformationToString() const;
    std::string ToString() const;
    std::string ToStringRoundHistoryOnly() const;
    /// Support-text pieces: the text and " || "; the label, "-", the number and " || ".
    static void Print_AppendWithSeparator(std::string& out, const std::string& text);
    static void Print_AppendIntWithSeparator(std::string& out, const std::string& label, int n);

  private:
    CorvaneModelRound* Round() const;
    // Owned by this state, and null when the live model is to be used. modelGame() hands out a
    // non-const pointer from a const method, so a const state does not keep the model from being
    // changed.
    std::unique_ptr<CorvaneModelGame> _modelGame;
    // Held without ownership: this class does not delete it, so the controller must outlive every
    // use made of it here.
    CorvaneIModelController* controller_ = nullptr;
};

/// A standalone four-card trick (the bots themselves use the model's trick record).
class CorvaneBotTrickRecord {
  public:
    static constexpr int NUM_PLAYERS = 4;
    // Indexed by turn within the trick, not by seat: slot 0 is the lead. Add leadPlayerIndex to
    // get from a slot to a seat.
    std::array<CorvaneCardSlot, 4> cards{};
    int leadPlayerIndex = 0;

    CorvaneBotTrickRecord() { Reset(); }
    void Reset();
    // Turns a seat into its slot. With seat 3 leading, seat 1 gives (1 - 3 + 4) % 4 = 2; the added
    // 4 keeps the difference from going negative.
    int GetCardIndexForPlayerIndex(int p) const { return (p - leadPlayerIndex + 4) % 4; }
    // The inverse of GetCardIndexForPlayerIndex: with seat 3 leading, slot 2 gives (3 + 2) % 4 =
    // 1.
    int GetPlayerIndexForTurnIndex(int i) const { return (leadPlayerIndex + i) % 4; }
    int GetPlayerIndexForCard(const CorvaneCard& card) const;
    const CorvaneCardSlot& GetLeadingCard() const { return cards[0]; }
    // The test keeps an empty slot from being dereferenced. A result of 0 can therefore mean that
    // no card was led; IsEmpty tells.
    int GetLeadingSuit() const { return cards[0] ? cards[0]->suit : 0; }
    // Looks at the lead slot alone, which relies on cards being filled from slot 0 upwards.
    bool IsEmpty() const { return !cards[0]; }
    int GetNumCardsPlayed() const;
    bool PlayerUnableToFollowTrump(int trumpSuit, int p) const;
    bool PlayerUnableToFollowLead(int suit, int p) const;
    static int GetRankValueCorvane(const CorvaneCard& card, int trumpSuit);
    static const CorvaneCard& CompareTrickCardsCorvane(const CorvaneCard& a, const CorvaneCard& b, int ledSuit,
                                                       int trumpSuit);
    CorvaneCardSlot GetHighestCard(int trumpSuit) const;
    /// `someoneGoingAlone` is the live round's flag.
    CorvaneCardSlot GetCardTakingTrick(int trumpSuit, bool someoneGoingAlone = false) const;
    int GetPlayerIndexTakingTrick(int trumpSuit, bool someoneGoingAlone = false) const;
    bool WouldNewCardTakeTrick(const CorvaneCard& card, int trumpSuit, bool someoneGoingAlone = false) const;
    void SetTrickCards(const CorvaneCardList& list);
    void AddNewCard(const CorvaneCard& card);
    void UpdatePlayersInvalidSuits(std::array<std::set<int>, 4>& sets) const;
    void CopyFrom(const CorvaneBotTrickRecord& other) { *this = other; }
};
