/*
 * Pairs a data asset holding the goal lists with a controller that remembers the next position in
 * each. The controller reads the asset through accessors that tolerate a missing library, so
 * without one each list simply has nothing to give. Callers take goals with GetNextGoal or
 * GetNextExtraGoal, which advance the position themselves.
 */
#pragma once
#include <climits>
#include <vector>

#include "goals/model/KivoGoal.h"

/// The hand-ordered first goals of a new player, one list per difficulty.
class KivoStarterGoalLibrary : public DataAsset {
    CORVANE_OBJECT(KivoStarterGoalLibrary, DataAsset)
  public:
    std::vector<Shared<KivoGoal>> easyGoals, mediumGoals, hardGoals, extraGoals;

    // The easy list sets the count for all three difficulties. With 5 easy, 7 medium and 3 hard
    // goals, 5 medium goals are reachable and the hard list ends at its own 3.
    int numGoalsPerDifficulty() const { return int(easyGoals.size()); }
    bool CheckStarterExtraGoalAvailable() const { return !extraGoals.empty(); }
};

/// How far each starter list has been handed out; saved with the daily goals manager.
class KivoStarterGoalsController : public KivoISaveable {
  public:
    Shared<KivoStarterGoalLibrary> data;
    int nextEasyGoal = 0, nextMediumGoal = 0, nextHardGoal = 0, nextExtraGoal = 0;

    explicit KivoStarterGoalsController(Shared<KivoStarterGoalLibrary> library) : data(std::move(library)) {}

    // The pointer leads into the library, so it is valid only while the library lives and its list
    // is not replaced.
    const std::vector<Shared<KivoGoal>>* easyGoals() const { return data ? &data->easyGoals : nullptr; }
    const std::vector<Shared<KivoGoal>>* mediumGoals() const { return data ? &data->mediumGoals : nullptr; }
    const std::vector<Shared<KivoGoal>>* hardGoals() const { return data ? &data->hardGoals : nullptr; }
    const std::vector<Shared<KivoGoal>>* extraGoals() const { return data ? &data->extraGoals : nullptr; }
    bool isStarterExtraGoalsAvailable() const { return data && data->CheckStarterExtraGoalAvailable(); }
    int numGoalsPerDifficulty() const { return data ? data->numGoalsPerDifficulty() : 0; }

    /// Below the shared count, and below the list's own length.
    bool HasMoreGoalsAvailableForDifficulty(KivoGoal::GoalDifficulty difficulty);
    // Null means either that the list is used up or that the slot was empty;
    // HasMoreGoalsAvailableForDifficulty tells the two apart.
    Shared<KivoGoal> GetNextGoal(KivoGoal::GoalDifficulty difficulty);
    bool HasMoreGoalsAvailableForExtra();
    Shared<KivoGoal> GetNextExtraGoal();
    bool HasAnyRemainingGoals();

    int NextGoalForDifficulty(KivoGoal::GoalDifficulty difficulty);
    int NextGoalForExtra();
    const std::vector<Shared<KivoGoal>>* GetDataArrayForDifficulty(KivoGoal::GoalDifficulty difficulty);
    const std::vector<Shared<KivoGoal>>* GetDataArrayForExtra();
    void IncrementNextGoalForDifficulty(KivoGoal::GoalDifficulty difficulty);
    void IncrementNextGoalForExtra();
    void ResetNextGoalIndexes() { nextEasyGoal = nextMediumGoal = nextHardGoal = nextExtraGoal = 0; }

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};
