#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDealBase.h"
#include "goals/model/KivoGoalStatInt.h"

class CorvaneGameLogic;
class CorvaneModelRound;
class CorvaneModelTrickRecord;
class TavoEmoteRequest;

/// Tricks the user took with a qualifying winning card this round: the best count, or with the
/// achievement override the number of times a run reached the required length.
class CorvaneGoalStatTricksWon : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatTricksWon, KivoGoalStatInt)
  public:
    static constexpr const char* SUIT_REQUIRED_KEY = "SUIT_REQUIRED";

    bool isSuitRequired = false;
    KivoCard::Suit suitRequired = KivoCard::Suit::None;
    bool isRankOrAboveRequired = false;
    bool isRankOrBelowRequired = false;
    KivoCard::Rank rankRequired = KivoCard::Rank::None;
    bool mustBeInARow = false;
    bool overrideGoalStatForAchievement = false;
    int numberTricksWonRequiredForAchievement = 0;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    bool requiresPostMoveEvaluation() const override { return true; }
    bool canEvaluateAtAnyPoint() const override { return true; }
    bool Evaluate(KivoGameLogic* gameLogic) override;
    std::string GetBackingLogicalOpName() const override { return "Num Tricks Required"; }
    void DetermineDynamicGoalInfo() override;
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    /// The value the round's finished tricks give: the run or the threshold hits.
    int CountTricks(const std::vector<Shared<CorvaneModelTrickRecord>>& tricks,
                    const std::function<bool(int)>& isUser) const;

  protected:
    /// Suit and rank bounds; ranks compare as in a trick, the ace high.
    bool CardQualifies(int rank, int suit) const;
};

/// Tricks in which the user's trump beat a qualifying card.
class CorvaneGoalStatTrumpTrick : public CorvaneGoalStatTricksWon {
    CORVANE_OBJECT(CorvaneGoalStatTrumpTrick, CorvaneGoalStatTricksWon)
  public:
    bool Evaluate(KivoGameLogic* gameLogic) override;
    std::string GetBackingLogicalOpName() const override { return "Num Trumps Required"; }
    /// Never spades: the other three suits only.
    void DetermineDynamicGoalInfo() override;
    int CountTrumpTricks(const std::vector<Shared<CorvaneModelTrickRecord>>& tricks) const;
};

/// Tricks this round in which the user played a card of the required suit.
class CorvaneGoalStatPlayCards : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatPlayCards, KivoGoalStatInt)
  public:
    static constexpr const char* SUIT_REQUIRED_KEY = "SUIT_REQUIRED";

    KivoCard::Suit suitRequired = KivoCard::Suit::None;
    bool evaluateGoalForAchievement = false;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    bool requiresPostMoveEvaluation() const override { return true; }
    bool canEvaluateAtAnyPoint() const override { return true; }
    bool Evaluate(KivoGameLogic* gameLogic) override;
    std::string GetBackingLogicalOpName() const override { return "Num Cards Required"; }
    void DetermineDynamicGoalInfo() override;
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
};

/// A finished round, optionally only one the user's partnership scored.
class CorvaneGoalStatRoundResults : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatRoundResults, KivoGoalStatInt)
  public:
    bool mustBeWins = false;
    bool forceIncludeMaxProgressInDescription = false;

    bool Evaluate(KivoGameLogic* gameLogic) override;
    std::string GetBackingLogicalOpName() const override { return "Num Rounds Required"; }
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
};

/// Emotes shown by the listed seats, optionally only some emotes and only in league deals.
class CorvaneGoalStatEmote : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatEmote, KivoGoalStatInt)
  public:
    std::string playersToLookFor;
    std::string emotesToLookFor;
    bool requireCompetitiveGame = false;
    bool requireOnlineGame = false;
    std::vector<int> validPlayers;
    std::vector<int> validEmotes;
    bool initiated = false;

    /// Leaves the emote manager's callback: a goal that was rolled away must not be called.
    ~CorvaneGoalStatEmote() override;
    std::string GetBackingLogicalOpName() const override { return "Num Emotes"; }
    void DetermineDynamicGoalInfo() override;
    void UseAchievementGoalInfo() override { DetermineDynamicGoalInfo(); }
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    void OnEmoteShown(int seat, TavoEmoteRequest& request);
};

/// Never counts here: no seat ever bids nil against another.
class CorvaneGoalStatBidNilWhileOpponentBidNil : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatBidNilWhileOpponentBidNil, KivoGoalStatInt)
  public:
    bool Evaluate(KivoGameLogic* gameLogic) override;
    std::string GetBackingLogicalOpName() const override { return "Num Simultaneous Nil Bids"; }
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
};

/// Never counts here: a finished round clears it, as no bid can be missed.
class CorvaneGoalStatOpponentMissBid : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatOpponentMissBid, KivoGoalStatInt)
  public:
    bool Evaluate(KivoGameLogic* gameLogic) override;
    std::string GetBackingLogicalOpName() const override { return "Num Missed Bids Required"; }
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
};

/// A round played to its last trick, optionally without an undo or a hint in it. Rounds add up
/// over games whether or not the statistic is progressive.
class CorvaneGoalStatCompleteRound : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatCompleteRound, KivoGoalStatInt)
  public:
    bool requireNoUndo = false;
    bool requireNoHints = false;

    bool Evaluate(KivoGameLogic* gameLogic) override;
    std::string GetBackingLogicalOpName() const override { return "Num Rounds Completed"; }
    void GameOver() override { LockInMaxValueIntoStored(); }
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    /// Whether a finished round counts, given the undos and hints used in it.
    int RoundValue(int undosThisRound, int hintsThisRound) const;
};

/// Completed games that meet score, deal-type, win and league conditions.
class CorvaneGoalStatGameComplete : public KivoGoalStatBase {
    CORVANE_OBJECT(CorvaneGoalStatGameComplete, KivoGoalStatBase)
  public:
    static constexpr const char* USE_LONG_GAME_PARAMETERS_KEY = "useLongGameParameters";
    static constexpr const char* NUM_GAMES_QUALIFIED_KEY = "numGamesQualified";

    int numGamesRequired = 1;
    KivoDealBase::Type dealTypeRequired = KivoDealBase::Type::Invalid;
    bool leaguesDealRequired = false;
    bool winRequired = false;
    bool hasTotalScoreRequiredConstraint = false;
    int totalScoreRequiredShortGame = 0;
    int totalScoreRequiredLongGame = 0;
    bool hasSandbagPenaltyRequirement = false;
    bool useLongGameParameters = false;
    int numGamesQualified = 0;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    bool requiresPostMoveEvaluation() const override { return true; }
    bool canEvaluateAtAnyPoint() const override { return true; }
    void ResetGoalStatProgress() override { numGamesQualified = 0; }
    bool Evaluate(KivoGameLogic* gameLogic) override;
    bool IsAchieved() override { return numGamesQualified >= numGamesRequired; }
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    int GetGoalStatCurrentProgress() override { return std::min(numGamesQualified, numGamesRequired); }
    int GetGoalStatMaxProgress() override { return numGamesRequired; }
    /// One completed game: the totals of the user's partnership and of the opponents, the deal's
    /// type (Invalid without a deal) and whether the opponents won.
    void CountCompletedGame(int ownTotal, int opponentTotal, KivoDealBase::Type dealType, bool opponentsWon);
};

/// Tricks the user led, optionally only those whose lead suit the partner could not follow.
class CorvaneGoalStatLeadWith : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatLeadWith, KivoGoalStatInt)
  public:
    KivoCard::Suit suitToAvoid = KivoCard::Suit::None;
    KivoCard::Suit requiredSuit = KivoCard::Suit::None;
    KivoCard::Suit requiredSuitForDescription = KivoCard::Suit::None;
    bool requiresSuitInDescription = false;
    bool requiresPartnerBeVoidOfRequiredSuit = false;

    bool Evaluate(KivoGameLogic* gameLogic) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    int CountLeads(const std::vector<Shared<CorvaneModelTrickRecord>>& tricks) const;
};

/// What a finished round of nil bids would give; every bid here is 0 and no nil is busted.
class CorvaneGoalStatNil : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatNil, KivoGoalStatInt)
  public:
    bool requiresBreakingOpponentNil = false;
    bool requiresPartnerNotBreakingNil = false;
    bool requiresEndOfRound = false;
    bool requiresAppUserGoingNilForRound = false;

    bool Evaluate(KivoGameLogic* gameLogic) override;
};

/// Tricks the user took over from the partner.
class CorvaneGoalStatMisc : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatMisc, KivoGoalStatInt)
  public:
    enum class CorvaneGoalMiscType { StealATrickFromPartner = 0 };

    CorvaneGoalMiscType goalType = CorvaneGoalMiscType::StealATrickFromPartner;
    bool overrideGoalDescriptionForAchievement = false;
    bool overrideGoalForAchievement = false;

    bool requiresPostMoveEvaluation() const override { return true; }
    bool canEvaluateAtAnyPoint() const override { return true; }
    bool Evaluate(KivoGameLogic* gameLogic) override;
    void DetermineDynamicGoalInfo() override { saveGoalStatData = true; }
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    /// The first steal found (1), or with the achievement override every steal.
    int CountSteals(const std::vector<Shared<CorvaneModelTrickRecord>>& tricks) const;
};
ENUM_NAMES(CorvaneGoalStatMisc::CorvaneGoalMiscType, StealATrickFromPartner)

/// Achieved on a won game whose rounds and score meet their operators; it decides only at the
/// end of the game.
class CorvaneGoalStatGameWon : public KivoGoalStatBase {
    CORVANE_OBJECT(CorvaneGoalStatGameWon, KivoGoalStatBase)
  public:
    static constexpr const char* USE_LONG_GAME_PARAMETERS_KEY = "useLongGameParameters";
    static constexpr const char* BID_CONSTRAINT_VIOLATED_KEY = "bidConstraintViolatedCurrGame";

    bool hasNumRoundsConstraint = false;
    KivoLogicOperatorInt roundsRequiredShortGame;
    KivoLogicOperatorInt roundsRequiredLongGame;
    bool hasScoreConstraint = false;
    bool isScoreConstraintRelativeToOpposingTeam = false;
    KivoLogicOperatorInt scoreRequiredShortGame;
    KivoLogicOperatorInt scoreRequiredLongGame;
    bool hasBiddingConstraint = false;
    KivoLogicOperatorInt bidsRequired;
    bool useLongGameParameters = false;
    bool bidConstraintViolatedCurrGame = false;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    bool requiresPostMoveEvaluation() const override { return true; }
    bool canEvaluateAtAnyPoint() const override { return true; }
    void ResetGoalStatProgress() override { bidConstraintViolatedCurrGame = false; }
    bool Evaluate(KivoGameLogic* gameLogic) override;
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    bool Judge(int ownTotal, int opponentTotal, bool gameCompleted, int roundIndex) const;
};

/// Won games meeting deal-type, run, round-count and score conditions; only a progressive
/// instance adds up games, as every round's end clears the others.
class CorvaneGoalStatWinGamesAchievement : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatWinGamesAchievement, KivoGoalStatInt)
  public:
    static constexpr const char* USE_LONG_GAME_PARAMETERS_KEY = "useLongGameParameters";
    static constexpr const char* WON_IN_A_ROW_KEY = "numGamesWonInARowCounter";
    static constexpr const char* QUALIFIED_GAMES_KEY = "numberQualifiedGames";

    KivoDealBase::Type dealTypeRequired = KivoDealBase::Type::Invalid;
    bool requiresMeetingAllBidsForGame = false;
    bool requiresBackToBackWins = false;
    int requiredGamesToWinBackToBack = 0;
    bool hasNumberRoundsRequiredConstraint = false;
    KivoLogicOperatorInt totalRoundsRequired;
    bool requiresAllyTeamScore = false;
    KivoLogicOperatorInt allyTeamScoreRequired;
    int totalAllyScoreRequiredShortGame = 0;
    int totalAllyScoreRequiredLongGame = 0;
    bool requiresOpponentTeamScore = false;
    KivoLogicOperatorInt opponentTeamScoreRequired;
    int totalOpponentScoreRequiredShortGame = 0;
    int totalOpponentScoreRequiredLongGame = 0;
    bool requiresScoreDifference = false;
    KivoLogicOperatorInt scoreDifferenceRequired;
    int totalScoreDifferenceShortGame = 0;
    int totalScoreDifferenceLongGame = 0;
    int numberSandbagsRequiredShortGame = 0;
    int numberSandbagsRequiredLongGame = 0;
    bool useLongGameParameters = false;
    int numGamesWonInARowCounter = 0;
    int numberQualifiedGames = 0;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void ResetGoalStatProgress() override;
    bool EvaluateGameWin(KivoGameLogic* gameLogic) override;
    bool IsAchieved() override { return backingLogicalOp.Evaluate(numberQualifiedGames); }
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    int GetGoalStatCurrentProgress() override { return std::min(numberQualifiedGames, target()); }
    /// The end of one round of a game: whether the model game is won, the two totals, the deal's
    /// type (Invalid without a deal), whether a bid of the user's side went unmet, and the index
    /// of the last scored round.
    bool JudgeRound(bool gameWon, int ownTotal, int opponentTotal, KivoDealBase::Type dealType, bool bidNotMet,
                    int roundScoredIndex);
};

/// Tricks or cards the user took this round, by suit, rank, lead and sequence conditions.
class CorvaneGoalStatTakeTrick : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatTakeTrick, KivoGoalStatInt)
  public:
    bool requiresTakingTrickAfterPartnerTookTrick = false;
    bool requiresTakingMoreTricksThanOpponentTeam = false;
    bool requiresEndOfRound = false;
    bool requiresBackToBackTricks = false;
    bool playerMustLeadTrick = false;
    bool onlyLookAtTakenCards = false;
    bool onlyLookAtAppUsersCard = false;
    KivoCard::Rank requiredRank = KivoCard::Rank::None;
    KivoCard::Suit requiredSuit = KivoCard::Suit::None;
    KivoCard::Suit requiredLeadCardSuit = KivoCard::Suit::None;
    bool rankMustBeSameOrAbove = false;
    bool rankMustBeSameOrBelow = false;

    bool Evaluate(KivoGameLogic* gameLogic) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    /// The count over the round's finished tricks, the round's conditions aside.
    int CountTricks(const std::vector<Shared<CorvaneModelTrickRecord>>& tricks) const;
};

/// A round after bidding whose bid conditions hold; every bid here is 0.
class CorvaneGoalStatMeetBid : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatMeetBid, KivoGoalStatInt)
  public:
    static constexpr const char* STARTING_ROUND_INDEX_KEY = "StartingRoundIndex";

    bool useTeamBid = false;
    bool requireMinBidOrAbove = false;
    bool requireMaxBidOrBelow = false;
    bool roundWinRequired = false;
    bool playerMustMeetTeamBid = false;
    int bidAmountRequirement = 0;
    bool requireNilBid = false;
    bool requireNoUndo = false;
    bool requireNoSandbags = false;
    bool requireEveryRoundOfGame = false;
    bool evaluateEndOfRound = false;
    int startingRoundIndex = -1;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    bool Evaluate(KivoGameLogic* gameLogic) override;
    bool IsAchieved() override;
    std::string GetBackingLogicalOpName() const override { return "Num Met Bids Required"; }
    void GameOver() override;
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    /// Whether a round meets the conditions: tricks taken, undos this round, all tricks played,
    /// and the two partnerships' round scores when there is a result.
    bool RoundMeetsConditions(int tricksTaken, int undosThisRound, bool allTricksPlayed, const int* ownRoundScore,
                              const int* opponentRoundScore) const;

  private:
    int currentRoundIndex_ = 0;
    bool gameCompleted_ = false;
    bool roundFinished_ = false;
};

/// A league game whose placement points will promote the user to the next tier.
class CorvaneGoalStatPromoteLeaguesTier : public KivoGoalStatInt {
    CORVANE_OBJECT(CorvaneGoalStatPromoteLeaguesTier, KivoGoalStatInt)
  public:
    bool showNumberRequiredMatchesInGoalText = false;

    bool EvaluateGameWin(KivoGameLogic* gameLogic) override;
    bool EvaluateGameLoss(KivoGameLogic* gameLogic, bool isReplayingSameDeal) override;
    using KivoGoalStatInt::EvaluateGameLoss;
    void DetermineDynamicGoalInfo() override { saveGoalStatData = true; }
    void GameOver() override;
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;

  private:
    bool RequirementsMet(KivoGameLogic* gameLogic);
};

/// The game's view of a goal's game logic: its rules model's current round, if any.
namespace CorvaneGoalStatSupport {
CorvaneGameLogic* GameLogic(KivoGameLogic* gameLogic);
CorvaneModelRound* CurrentRound(KivoGameLogic* gameLogic);
/// The suit as the goal texts show it.
std::string SuitLabel(KivoCard::Suit suit);
}  // namespace CorvaneGoalStatSupport
