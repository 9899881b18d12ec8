#pragma once
#include "engine/base/Random.h"
#include "game/rules/bots/CorvaneBotBase.h"
#include "game/rules/model/CorvaneCardList.h"

class CorvaneModelTrickRecord;

/// The rules bot: plays every seat and gives the user's hints. The controller decides bids and
/// the dealer's discard itself; this bot chooses trick cards by fixed rules and tuning chances.
class CorvaneBotRules : public CorvaneBotBase {
  public:
    static constexpr const char* RANDOM_SEED_KEY = "RandomSeed";
    static constexpr const char* SECOND_BEST_MOVE_KEY = "SecondBestMoveKey";

    int randomSeed = 0;

    CorvaneBotRules();
    explicit CorvaneBotRules(const std::string& name);

    int secondBestMoveTakenCounter() const { return secondBestMoveTakenCounter_; }
    void setSecondBestMoveTakenCounter(int n) { secondBestMoveTakenCounter_ = n; }

    int PlaceBid(CorvaneBotGameState&) override { return 0; }
    CorvaneCardSlot PickATrickCard(CorvaneBotGameState& gameState, bool willMakeAMove) override;
    CorvaneCardSlot PickADiscardCard(CorvaneBotGameState& gameState) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void Reset() override;

    /// Draws for the percentage overrides; tests and benchmarks may seed it.
    void SeedDraws(uint64_t seed);

    // Card searches shared by the strategies.
    static bool HasStrongTrumpHand(const CorvaneCardList& cards, int trumpSuit);
    static int GetNumBowers(const CorvaneCardList& cards, int trumpSuit);
    static int GetNumTrumpCards(const CorvaneCardList& cards, int trumpSuit);
    static bool HasHighTrump(const CorvaneCardList& cards, int trumpSuit);
    static CorvaneCardSlot GetLowestTrumpCard(const CorvaneCardList& cards, int trumpSuit);
    static CorvaneCardSlot GetBestTrumpCard(const CorvaneCardList& cards, int trumpSuit);
    static bool DoesHandContainHighestLeadCard(const CorvaneCardList& hand, int suit, int trumpSuit,
                                               const CorvaneCardList& playedCards, CorvaneCardSlot& highest);
    /// The running choice of the lowest stored rank (the ace counts 1), off trump first.
    static CorvaneCardSlot ChooseDiscard(const CorvaneCardList& hand, int trumpSuit);

    // The strategies (public so that tests can aim at one rule).
    CorvaneCardSlot GetLeadCard(CorvaneBotGameState& state, const CorvaneCardList& playable);
    CorvaneCardSlot GetLeadCardFirstTrick(CorvaneBotGameState& state, const CorvaneCardList& playable);
    CorvaneCardSlot GetLeadCardNotFirstTrick(CorvaneBotGameState& state, const CorvaneCardList& playable,
                                             const CorvaneCardList& played);
    CorvaneCardSlot GetFollowCard(CorvaneBotGameState& state, const CorvaneCardList& playable);
    CorvaneCardSlot GetDumpCard(CorvaneBotGameState& state, const CorvaneCardList& hand);

  private:
    struct Context;
    /// The facts of the decision at hand; the played cards are those of the finished tricks
    /// unless given.
    Context MakeContext(CorvaneBotGameState& state, const CorvaneCardList& playable,
                        const CorvaneCardList* played = nullptr) const;
    bool ShouldPlayTrumpInMaker(const Context& c);
    CorvaneCardSlot GetMakerLeadCard(const Context& c);
    bool ShouldPlayTrumpInDefense(const Context& c);
    CorvaneCardSlot GetDefenseLeadCard(const Context& c);
    CorvaneCardSlot GetFallbackLead(const Context& c);
    CorvaneCardSlot GetFollowCardFirstFollower(const Context& c);
    CorvaneCardSlot GetFollowCardSecondFollower(const Context& c);
    CorvaneCardSlot GetFollowCardFinalFollower(const Context& c);
    CorvaneCardSlot GetLowestWinningCard(const Context& c);
    CorvaneCardSlot GetLowestOffSuitCard(const Context& c);
    CorvaneCardSlot GetLowestCardFromMostSuits(const Context& c);
    bool IsPartnerWinning(const Context& c) const;
    double Draw();
    int Chance(const Context& c, int partnerPercent, int opponentPercent) const;
    /// Appends the reason when the rule found a card; returns the card.
    CorvaneCardSlot DebugAppendReasonIfCardExists(const CorvaneCardSlot& card, const char* reason);
    /// A rule that must find a card logs when it did not.
    CorvaneCardSlot Require(const CorvaneCardSlot& card, const char* reason);
    void AddContext(const std::string& text) { extraContextForPlay += text; }

    int secondBestMoveTakenCounter_ = 0;
    Random draws_;
};
