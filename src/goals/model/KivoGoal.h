/*
 * Builds the goal in layers: KivoGoal adds state, rewards and roll settings to the base's stat
 * handling, TavoGoal adds rounds and leagues, and CorvaneGoal keeps TavoGoal's behaviour. The base
 * feeds events to the stats and calls back through ShouldEvaluateGoalForState and
 * SetGoalStateAchieved, so a goal reacts to play only while InProgress and then moves to Achieved.
 * A goal still in New ignores game events.
 */
#pragma once
#include <string>
#include <vector>

#include "cardtable/deals/KivoDealDescription.h"
#include "goals/model/KivoGoalBase.h"
#include "util/containers/KivoWeightedList.h"

/// A daily goal: a difficulty, a weight for the roll, the experience it gives and its state.
class KivoGoal : public KivoGoalBase, public KivoIWeightedItem {
    CORVANE_OBJECT(KivoGoal, KivoGoalBase)
  public:
    enum class GoalDifficulty { Easy = 0, Medium = 1, Hard = 2 };
    // The numbers are written to saves and compared by order, and loading accepts nothing above
    // AwardedAndSeen. Renumbering changes the meaning of existing saves, and a state added at the
    // end needs that upper bound moved.
    enum class GoalState { New = 0, InProgress = 1, Achieved = 2, Awarded = 3, AwardedAndSeen = 4 };

    // Renaming a key makes older saves fall back to the default given in LoadMyData.
    static constexpr const char* STATUS_KEY = "Status";
    static constexpr const char* GOAL_EASED_KEY = "GoalEased";
    static constexpr const char* NUM_GAMES_KEY = "NumGamesWhileInProg";
    static constexpr const char* IS_EXTRA_GOAL_KEY = "IsExtraGoal";
    static constexpr const char* IS_STARTER_GOAL_KEY = "IsStarterGoal";

    bool isEased = false;
    int numGamesCompletedWhileInProgress = 0;
    GoalDifficulty difficulty = GoalDifficulty::Easy;
    // With 5 here, a player with 4 games is passed over by the qualifying rolls and one with 5 is
    // admitted.
    int gamesUntilAvailable = 0;
    int minExpRequired = 0;
    // While this stays at 0 the library's experience check passes for every player, whatever the
    // minimum says.
    int maxExpRequired = 0;
    int _weight = 100;
    int _xpAwarded = 0;
    int _extraXpBonus = 0;
    bool showProgressBar = false;
    bool _isStarterGoal = false;
    bool canBeExtraGoal = false;
    bool requiresCompleteAGameInDescription = false;
    bool _isExtraGoal = false;

    GoalState currentGoalState() const { return currentGoalState_; }
    /// Fires the state event only on a change.
    void setCurrentGoalState(GoalState state);

    int weight() const override { return _weight; }
    void setWeight(int value) { _weight = value; }
    int xpAwarded() const { return _xpAwarded; }
    void setXpAwarded(int value) { _xpAwarded = value; }
    int extraXpBonus() const { return _extraXpBonus; }
    void setExtraXpBonus(int value) { _extraXpBonus = value; }
    bool isStarterGoal() const { return _isStarterGoal; }
    void setIsStarterGoal(bool value) { _isStarterGoal = value; }
    bool isExtraGoal() const { return _isExtraGoal; }
    // Does not look at canBeExtraGoal; MarkGoalAsExtra is the route that does.
    void setIsExtraGoal(bool value) { _isExtraGoal = value; }
    const LocString& locDisplayFormatString() const { return displayFormatString; }

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    int GetProgressCurValue(bool alwaysReturnCurValue) override;
    int GetProgressMaxValue() override;
    bool HasActiveProgress() override;
    std::string GetGoalDisplayDescription(bool getDescriptionForAnalytics) override;
    bool ShouldEvaluateGoalForState() override { return currentGoalState_ == GoalState::InProgress; }
    // Uses the setter, so reaching the goal also raises onGoalStateChanged.
    void SetGoalStateAchieved() override { setCurrentGoalState(GoalState::Achieved); }

    std::vector<KivoDealDescription> GetRequiredDealDescriptions();
    // Returns the first stat that is a T or derives from it, or null. The goal keeps ownership, so
    // the pointer must not outlive the goal's stat list.
    template <class T>
    T* GetGoalStatOfType() const {
        for (const auto& s : stats)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    bool AreAnyStatsFailed();
    bool MarkGoalAsExtra();
    std::string ToString() const;

  protected:
    /// The stat that drives the progress bar, if any.
    KivoGoalStatBase* ProgressStat() const;
    // Writing this directly skips the state event, as loading does; elsewhere use
    // setCurrentGoalState.
    GoalState currentGoalState_ = GoalState::New;
};
ENUM_NAMES(KivoGoal::GoalDifficulty, Easy, Medium, Hard)
ENUM_NAMES(KivoGoal::GoalState, New, InProgress, Achieved, Awarded, AwardedAndSeen)

/// The card-game layer's goal: kept out of league deals when asked, counts rounds, and drops or
/// suspends its progress at new games, new rounds and league suspensions.
class TavoGoal : public KivoGoal {
    CORVANE_OBJECT(TavoGoal, KivoGoal)
  public:
    static constexpr const char* NUM_ROUNDS_COMPLETED_WHILE_IN_PROGRESS_KEY = "NumRoundsWhileInProgress";

    // Either reset flag also makes a league suspension clear the progress instead of setting it
    // aside.
    bool resetProgressOnNewGame = false;
    bool resetProgressOnNewRound = false;
    bool excludeDuringLeaguesGame = false;
    int numRoundsCompletedWhileInProgress = 0;

    bool IsGoalValidForSettings() override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    virtual void OnLeaguesGameSuspended();
    virtual void OnLeaguesGameResumed();
    void OnNewGameStart();
    void OnRoundStart();

  protected:
    void ResetIncompleteGoal();
};

/// The game's daily goal.
class CorvaneGoal : public TavoGoal {
    CORVANE_OBJECT(CorvaneGoal, TavoGoal)
  public:
    bool IsGoalValidForSettings() override { return TavoGoal::IsGoalValidForSettings(); }
};
