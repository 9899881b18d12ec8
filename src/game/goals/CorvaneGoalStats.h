#pragma once
#include <functional>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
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

/// The game's view of a goal's game logic: its rules model's current round, if any.
namespace CorvaneGoalStatSupport {
CorvaneGameLogic* GameLogic(KivoGameLogic* gameLogic);
CorvaneModelRound* CurrentRound(KivoGameLogic* gameLogic);
/// The suit as the goal texts show it.
std::string SuitLabel(KivoCard::Suit suit);
}  // namespace CorvaneGoalStatSupport
