#pragma once
#include <string>
#include <vector>

#include "goals/model/KivoGoal.h"
#include "goals/model/KivoStarterGoals.h"

/// Every daily-goal template, and the starter lists. Rolls a goal for a slot and rebuilds saved
/// goals from their template names.
class KivoGoalLibrary : public DataAsset {
    CORVANE_OBJECT(KivoGoalLibrary, DataAsset)
  public:
    using Filter = std::function<bool(const Shared<KivoGoal>&)>;

    std::vector<Shared<KivoGoal>> _allGoals;
    Shared<KivoStarterGoalLibrary> starterGoals;

    const std::vector<Shared<KivoGoal>>& allGoals() const { return _allGoals; }

    /// A runtime goal of that difficulty; with no template qualifying, the roll goes on without
    /// the excluded ids, then takes the difficulty's first template. Null only for a library
    /// without a template of that difficulty.
    Shared<KivoGoal> RollGoal(KivoGoal::GoalDifficulty difficulty, int numGamesPlayed, uint32_t playerExperience,
                              const std::vector<int>* excludeGoalIDs);
    /// A runtime goal for the extra slot, with the same fallbacks over extra-capable templates.
    Shared<KivoGoal> RollExtraGoal(int numGamesPlayed, uint32_t playerExperience,
                                   const std::vector<int>* excludeGoalIDs);
    Shared<KivoGoal> RollGoal(const Filter& filter);
    std::vector<Shared<KivoGoal>> GetGoalsForFilter(const Filter& filter) const;

    static bool IsGoalExcluded(const KivoGoal& goal, const std::vector<int>* excludeGoalIDs);
    static bool AreAllAdditionalRequirementsMet(KivoGoal& goal) { return goal.AreAllAdditionalRequirementsMet(); }
    static bool CanBeExtraGoal(const KivoGoal& goal) { return goal.canBeExtraGoal; }
    static bool MatchesRequiredDifficulty(const KivoGoal& goal, KivoGoal::GoalDifficulty difficulty) {
        return goal.difficulty == difficulty;
    }
    static bool HasPlayedRequiredNumberOfGames(const KivoGoal& goal, int numGamesPlayed) {
        return numGamesPlayed >= goal.gamesUntilAvailable;
    }
    /// From `minExpRequired` up to `maxExpRequired` inclusive; a negative lower or a non-positive
    /// upper bound switches the condition off.
    static bool HasRequiredXP(const KivoGoal& goal, uint32_t playerExperience);
    static bool IsGoalValidForSettings(KivoGoal& goal) { return goal.IsGoalValidForSettings(); }

    static Shared<KivoGoalBase> CreateRuntimeGoalFromTemplateBase(const Shared<KivoGoalBase>& goalTemplate);
    static Shared<KivoGoal> CreateRuntimeGoalFromTemplate(const Shared<KivoGoal>& goalTemplate);
    Shared<KivoGoal> CreateGoalInstanceForName(const std::string& goalName) const;
    static bool TryCreateGoalInstanceForMatchingTemplate(const std::vector<Shared<KivoGoal>>& templates,
                                                         const std::string& goalName, Shared<KivoGoal>& goal);
};

/// Three goal references; kept for callers that hold sets, the daily manager uses its slot arrays.
class KivoGoalSet : public KivoISaveable {
  public:
    Shared<KivoGoal> slot1, slot2, slot3;
    void TransitionToNewSet(const KivoGoalSet& newSet) {
        slot1 = newSet.slot1;
        slot2 = newSet.slot2;
        slot3 = newSet.slot3;
    }
    void ResetToEmpty() { slot1 = slot2 = slot3 = nullptr; }
    bool HasValues() const { return slot1 && slot2 && slot3; }
    void SaveMyData(KivoIStorageWriter&) override {}
    void LoadMyData(KivoIStorageReader&) override {}
    void UpdateGoals(KivoGameLogic*) {}
};
