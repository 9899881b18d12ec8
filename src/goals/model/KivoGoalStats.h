#pragma once
#include <string>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDealBase.h"
#include "goals/model/KivoGoalStatInt.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"

/// Counts won games, optionally of one deal type or of deals not won before.
class KivoGoalStatWinCount : public KivoGoalStatInt {
    CORVANE_OBJECT(KivoGoalStatWinCount, KivoGoalStatInt)
  public:
    static constexpr const char* COMPLETED_DEALS_KEY = "CompletedDeals";
    static constexpr char COMPLETED_DEALS_DELIMITER = ',';

    bool requireUniqueDeals = false;
    bool requireSpecificDealType = false;
    KivoDealBase::Type requiredDealType = KivoDealBase::Type::Random;
    std::string completedDealsString;

    virtual bool IsDealTypeRequirementSatisfied(KivoDealBase::Type type) const;
    bool IsCurrentDealUnique(const std::string& encodedOrder) const;
    bool IsUniqueDealRequirementSatisfied(const std::string& encodedOrder) const;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void ResetGoalStatProgress() override;
    bool EvaluateGameWin(KivoGameLogic* gameLogic) override;
    std::string GetBackingLogicalOpName() const override { return "Num Game Wins"; }
    bool GetRequiredDealDescription(KivoDealDescription& description) override;
};

/// Won games in a row; a loss that does not replay the same deal breaks it.
class KivoGoalStatWinStreak : public KivoGoalStatInt {
    CORVANE_OBJECT(KivoGoalStatWinStreak, KivoGoalStatInt)
  public:
    bool requireUniqueDeals = false;
    std::string completedDealsString;

    bool EvaluateGameWin(KivoGameLogic* gameLogic) override;
    bool EvaluateGameLoss(KivoGameLogic* gameLogic, bool isReplayingSameDeal) override;
    using KivoGoalStatInt::EvaluateGameLoss;
    std::string GetBackingLogicalOpName() const override { return "Win Streak"; }
};

/// Reaching a player level some levels above the one the goal was handed out at.
class KivoGoalStatLevel : public KivoGoalStatBase {
    CORVANE_OBJECT(KivoGoalStatLevel, KivoGoalStatBase)
  public:
    static constexpr const char* LEVEL_GOAL = "LEVEL GOAL";
    int numberOfLevelsToEarn = 1;
    int levelGoal = 1;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    int progressMaxVal() const override { return 1; }
    int progressCurVal() const override;
    bool IsAchieved() override;
    void DetermineDynamicGoalInfo() override;
    std::string GetBackingLogicalOpName() const override { return "Level"; }
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    int GetGoalStatCurrentProgress() override { return progressCurVal(); }
    int GetGoalStatMaxProgress() override { return 1; }
};

/// A run of consecutive moves out of stacks of one type, each leaving a card on top of the stack it
/// left (of one suit, when asked). An undo or any other move ends the run.
class KivoGoalStatUnbrokenStreakFromStackType : public KivoGoalStatInt {
    CORVANE_OBJECT(KivoGoalStatUnbrokenStreakFromStackType, KivoGoalStatInt)
  public:
    static constexpr const char* SUIT_TO_MATCH_KEY = "Suit";
    static constexpr const char* CURRENT_STREAK_KEY = "CurrentStreak";

    bool matchSpecificSuit = false;
    KivoCard::Suit suitToMatch = KivoCard::Suit::None;
    int currentStreak = 0;
    KivoCardStack::StackType cardStackType = KivoCardStack::StackType::DEFAULT;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    // Measured only after a move: a run has no meaning between moves.
    bool canEvaluateAtAnyPoint() const override { return false; }
    void ResetGoalStatProgress() override;
    bool Evaluate(KivoGameLogic* gameLogic) override;
    bool EvaluateGameWin(KivoGameLogic*) override { return IsAchieved(); }
    bool EvaluateGameLoss(KivoGameLogic*) override { return IsAchieved(); }
    using KivoGoalStatInt::EvaluateGameLoss;
    std::string GetBackingLogicalOpName() const override { return "Streak Length"; }
    void DetermineDynamicGoalInfo() override;
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
};

/// Moves made in the deal.
class KivoGoalStatMoves : public KivoGoalStatInt {
    CORVANE_OBJECT(KivoGoalStatMoves, KivoGoalStatInt)
  public:
    bool countUndosAsMoves = true;
    bool Evaluate(KivoGameLogic* gameLogic) override;
    bool CanBeAchievedThisDeal(KivoGameLogic* gameLogic) override;
    std::string GetBackingLogicalOpName() const override { return "Num Moves"; }
};

/// The score of a won game.
class KivoGoalStatScore : public KivoGoalStatInt {
    CORVANE_OBJECT(KivoGoalStatScore, KivoGoalStatInt)
  public:
    bool EvaluateGameWin(KivoGameLogic* gameLogic) override;
    std::string GetBackingLogicalOpName() const override { return "Score"; }
};

/// Play time of the deal in whole seconds.
class KivoGoalStatTime : public KivoGoalStatInt {
    CORVANE_OBJECT(KivoGoalStatTime, KivoGoalStatInt)
  public:
    static constexpr int MINUTES_IN_HOUR = 60;
    bool displayInMinutes = false;
    bool displayAsTimeSpan = false;

    bool Evaluate(KivoGameLogic* gameLogic) override;
    bool IsFailed() override;
    std::string GetBackingLogicalOpName() const override { return "Time"; }
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
};

/// Undos used in the deal.
class KivoGoalStatUndos : public KivoGoalStatInt {
    CORVANE_OBJECT(KivoGoalStatUndos, KivoGoalStatInt)
  public:
    bool ignoreDescriptionFormatParameter = false;
    bool Evaluate(KivoGameLogic* gameLogic) override;
    std::string GetBackingLogicalOpName() const override { return "Num Undos"; }
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
};

/// Hints used in the deal.
class KivoGoalStatHints : public KivoGoalStatInt {
    CORVANE_OBJECT(KivoGoalStatHints, KivoGoalStatInt)
  public:
    bool ignoreDescriptionFormatParameter = false;
    bool Evaluate(KivoGameLogic* gameLogic) override;
    std::string GetBackingLogicalOpName() const override { return "Num Hints"; }
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
};

/// A won game that replayed a deal.
class KivoGoalStatWinReplay : public KivoGoalStatBase {
    CORVANE_OBJECT(KivoGoalStatWinReplay, KivoGoalStatBase)
  public:
    bool EvaluateGameWin(KivoGameLogic* gameLogic) override;
    void GetStringEditorDisplayParameters(std::vector<std::string>&) override {}
};

/// Earned when a won daily challenge brings the month's crowns to exactly those of a trophy.
class KivoGoalStatEarnTrophy : public KivoGoalStatBase {
    CORVANE_OBJECT(KivoGoalStatEarnTrophy, KivoGoalStatBase)
  public:
    KivoDailyChallengeTrophyType trophyToEarn = KivoDailyChallengeTrophyType::None;

    bool EvaluateGameWin(KivoGameLogic* gameLogic) override;
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    bool GetRequiredDealDescription(KivoDealDescription& description) override;
    bool RequirementsForAllowingGoalMet() override;
};

/// Earned by a won game that can still place one of the puzzle's last two pieces.
class KivoGoalStatCompletePuzzle : public KivoGoalStatBase {
    CORVANE_OBJECT(KivoGoalStatCompletePuzzle, KivoGoalStatBase)
  public:
    bool EvaluateGameWin(KivoGameLogic* gameLogic) override;
    void GetStringEditorDisplayParameters(std::vector<std::string>&) override {}
    bool RequirementsForAllowingGoalMet() override { return CanCompletePuzzle(); }
    static bool CanCompletePuzzle();
};

/// Earned by a won event deal; the goal is offered at most once an event week. The week's
/// manager is reached through the three hooks, so that the weekly and holiday forms share it.
class KivoGoalStatWinEventGameBase : public KivoGoalStatBase {
    CORVANE_OBJECT(KivoGoalStatWinEventGameBase, KivoGoalStatBase)
  public:
    static constexpr const char* EVENT_INDEX_WHEN_GIVEN_GOAL_KEY = "EventIndexWhenGivenGoal";
    /// The slot whose goal the admission watches (the Medium one).
    static constexpr int EVENT_GOAL_SLOT_INDEX = 1;

    int32_t eventIdWhenGivenGoal = -1;
    bool existingGoalFromPreviousEvent = false;

    bool EvaluateGameWin(KivoGameLogic* gameLogic) override;
    void GetStringEditorDisplayParameters(std::vector<std::string>&) override {}
    bool GetRequiredDealDescription(KivoDealDescription& description) override;
    bool RequirementsForAllowingGoalMet() override;

  protected:
    virtual bool EventFeatureAvailable() const = 0;
    /// The event's manager is in the scene, whether or not its feature is on now.
    virtual bool EventManagerExists() const = 0;
    virtual int32_t CurrentEventWeekIndex() const = 0;
    virtual KivoDealBase::Type EventDealType() const = 0;
    virtual bool& hasGivenEventGoal() = 0;
    void SaveEventGoal(KivoIStorageWriter& writer, const char* givenKey);
    void LoadEventGoal(KivoIStorageReader& reader, const char* givenKey);
};

class KivoGoalStatWinWeeklyEventGame : public KivoGoalStatWinEventGameBase {
    CORVANE_OBJECT(KivoGoalStatWinWeeklyEventGame, KivoGoalStatWinEventGameBase)
  public:
    static constexpr const char* HAS_GIVEN_WEEKLY_EVENT_GOAL_KEY = "WeeklyEventGoal";
    bool hasGivenWeeklyEventGoal = false;

    void SaveMyData(KivoIStorageWriter& writer) override { SaveEventGoal(writer, HAS_GIVEN_WEEKLY_EVENT_GOAL_KEY); }
    void LoadMyData(KivoIStorageReader& reader) override { LoadEventGoal(reader, HAS_GIVEN_WEEKLY_EVENT_GOAL_KEY); }

  protected:
    bool EventFeatureAvailable() const override;
    bool EventManagerExists() const override;
    int32_t CurrentEventWeekIndex() const override;
    KivoDealBase::Type EventDealType() const override { return KivoDealBase::Type::WeeklyEvent; }
    bool& hasGivenEventGoal() override { return hasGivenWeeklyEventGoal; }
};

class KivoGoalStatWinHolidayEventGame : public KivoGoalStatWinEventGameBase {
    CORVANE_OBJECT(KivoGoalStatWinHolidayEventGame, KivoGoalStatWinEventGameBase)
  public:
    static constexpr const char* HAS_GIVEN_HOLIDAY_EVENT_GOAL_KEY = "HolidayEventGoal";
    bool hasGivenHolidayEventGoal = false;

    void SaveMyData(KivoIStorageWriter& writer) override { SaveEventGoal(writer, HAS_GIVEN_HOLIDAY_EVENT_GOAL_KEY); }
    void LoadMyData(KivoIStorageReader& reader) override { LoadEventGoal(reader, HAS_GIVEN_HOLIDAY_EVENT_GOAL_KEY); }

  protected:
    bool EventFeatureAvailable() const override;
    bool EventManagerExists() const override;
    int32_t CurrentEventWeekIndex() const override;
    KivoDealBase::Type EventDealType() const override { return KivoDealBase::Type::HolidayEvent; }
    bool& hasGivenEventGoal() override { return hasGivenHolidayEventGoal; }
};
