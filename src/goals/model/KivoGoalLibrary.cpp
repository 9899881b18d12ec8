/*
 * Chooses goal templates and turns them into playable copies. A roll filters _allGoals, draws one
 * candidate from a weighted list and clones it; the rolls for a slot loosen their conditions step
 * by step when nothing qualifies. Saved goals come back by template name instead. Every path ends
 * in CreateRuntimeGoalFromTemplateBase, which gives each goal its own stats, so progress in play
 * is kept apart from the template.
 */
#include "goals/model/KivoGoalLibrary.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

REFLECT(KivoGoalLibrary) {
    r.Field("allGoals", &KivoGoalLibrary::_allGoals);
    r.Field("starterGoals", &KivoGoalLibrary::starterGoals);
}

// A null or empty list excludes nothing.
bool KivoGoalLibrary::IsGoalExcluded(const KivoGoal& goal, const std::vector<int>* excludeGoalIDs) {
    return excludeGoalIDs && !excludeGoalIDs->empty() &&
           std::find(excludeGoalIDs->begin(), excludeGoalIDs->end(), goal.goalID()) != excludeGoalIDs->end();
}

bool KivoGoalLibrary::HasRequiredXP(const KivoGoal& goal, uint32_t playerExperience) {
    // This must come before the casts below, where a minimum of -1 would turn into 4294967295.
    // With 100 and 200, players at 100 and 200 pass and 201 fails; with 500 and 0, everyone
    // passes.
    if (goal.minExpRequired < 0 || goal.maxExpRequired < 1) return true;
    return playerExperience >= uint32_t(goal.minExpRequired) && playerExperience <= uint32_t(goal.maxExpRequired);
}

// Returns the shared templates themselves, not copies, so callers must not play or change them.
std::vector<Shared<KivoGoal>> KivoGoalLibrary::GetGoalsForFilter(const Filter& filter) const {
    std::vector<Shared<KivoGoal>> out;
    for (const auto& goal : _allGoals)
        if (goal && filter(goal)) out.push_back(goal);
    return out;
}

Shared<KivoGoal> KivoGoalLibrary::RollGoal(const Filter& filter) {
    KivoWeightedList<Shared<KivoGoal>> candidates(GetGoalsForFilter(filter));
    // Null tells the callers below that nothing matched, and they go on to their next fallback.
    if (candidates.Count() == 0) return nullptr;
    return CreateRuntimeGoalFromTemplate(
        candidates.GetRandomItem(static_cast<const std::vector<Shared<KivoGoal>>*>(nullptr)));
}

Shared<KivoGoal> KivoGoalLibrary::RollGoal(KivoGoal::GoalDifficulty difficulty, int numGamesPlayed,
                                           uint32_t playerExperience, const std::vector<int>* excludeGoalIDs) {
    // If 3 and 7 are the only qualifying ids and both are excluded, the first pass finds nothing
    // and the second draws between them. The other conditions hold in both passes.
    auto qualifies = [&](const Shared<KivoGoal>& g, bool useExcluded) {
        return (!useExcluded || !IsGoalExcluded(*g, excludeGoalIDs)) && AreAllAdditionalRequirementsMet(*g) &&
               MatchesRequiredDifficulty(*g, difficulty) && HasPlayedRequiredNumberOfGames(*g, numGamesPlayed) &&
               HasRequiredXP(*g, playerExperience) && IsGoalValidForSettings(*g);
    };
    if (Shared<KivoGoal> goal = RollGoal([&](const Shared<KivoGoal>& g) { return qualifies(g, true); })) return goal;
    // Every slot needs a goal: a library too small for the exclusions repeats a goal rather than
    // leave the slot empty.
    if (Shared<KivoGoal> goal = RollGoal([&](const Shared<KivoGoal>& g) { return qualifies(g, false); })) return goal;
    // The last resort checks difficulty alone: experience, games played, settings and stat
    // requirements no longer count, and list order decides instead of weight.
    for (const auto& g : _allGoals)
        if (g && MatchesRequiredDifficulty(*g, difficulty)) return CreateRuntimeGoalFromTemplate(g);
    Log::Error(Format("The goal library has no {0} goal", difficulty));
    return nullptr;
}

Shared<KivoGoal> KivoGoalLibrary::RollExtraGoal(int numGamesPlayed, uint32_t playerExperience,
                                                const std::vector<int>* excludeGoalIDs) {
    // Difficulty is not tested, so the extra slot can receive an easy, medium or hard goal. The
    // result is not flagged as extra here; that takes MarkGoalAsExtra or setIsExtraGoal.
    auto qualifies = [&](const Shared<KivoGoal>& g, bool useExcluded) {
        return (!useExcluded || !IsGoalExcluded(*g, excludeGoalIDs)) && AreAllAdditionalRequirementsMet(*g) &&
               CanBeExtraGoal(*g) && HasPlayedRequiredNumberOfGames(*g, numGamesPlayed) &&
               HasRequiredXP(*g, playerExperience) && IsGoalValidForSettings(*g);
    };
    if (Shared<KivoGoal> goal = RollGoal([&](const Shared<KivoGoal>& g) { return qualifies(g, true); })) return goal;
    if (Shared<KivoGoal> goal = RollGoal([&](const Shared<KivoGoal>& g) { return qualifies(g, false); })) return goal;
    for (const auto& g : _allGoals)
        if (g && CanBeExtraGoal(*g)) return CreateRuntimeGoalFromTemplate(g);
    Log::Error("The goal library has no goal for the extra slot");
    return nullptr;
}

Shared<KivoGoalBase> KivoGoalLibrary::CreateRuntimeGoalFromTemplateBase(const Shared<KivoGoalBase>& goalTemplate) {
    if (!goalTemplate) return nullptr;
    // The clone keeps the template's name: that is what a save stores as the goal's type.
    Shared<KivoGoalBase> goal = goalTemplate->CloneAs<KivoGoalBase>();
    goal->setRuntimeInstance(true);
    // Each stat is cloned as well, so two goals made from one template do not share progress.
    std::vector<Shared<KivoGoalStatBase>> runtimeStats;
    for (size_t i = 0; i < goalTemplate->stats.size(); ++i) {
        const auto& stat = goalTemplate->stats[i];
        if (!stat) {
            Log::Error(
                Format("Goal Stat MISSING! stat[{0}] on goal \"{1}\" - please make sure the object is configured "
                       "correctly and is not missing any references.",
                       i, goalTemplate->name()));
            // The missing slot is dropped and later stats move up: a list of stat, null, stat
            // becomes two stats, and the last one saves under "STAT1." instead of "STAT2.".
            continue;
        }
        Shared<KivoGoalStatBase> copy = stat->CloneAs<KivoGoalStatBase>();
        copy->setRuntimeInstance(true);
        runtimeStats.push_back(std::move(copy));
    }
    goal->stats = std::move(runtimeStats);
    // Both calls work on goal->stats, so they must follow the replacement above or they would miss
    // the new copies. The reset comes last, after the dynamic content has been determined.
    goal->DetermineDynamicStatContent();
    goal->ResetGoalStats();
    return goal;
}

Shared<KivoGoal> KivoGoalLibrary::CreateRuntimeGoalFromTemplate(const Shared<KivoGoal>& goalTemplate) {
    Shared<KivoGoalBase> goal = CreateRuntimeGoalFromTemplateBase(goalTemplate);
    return goal ? goal.As<KivoGoal>() : nullptr;
}

// The first template with the name wins. The result says whether a name matched; on false, goal is
// set to null, overwriting what the caller had in it.
bool KivoGoalLibrary::TryCreateGoalInstanceForMatchingTemplate(const std::vector<Shared<KivoGoal>>& templates,
                                                               const std::string& goalName, Shared<KivoGoal>& goal) {
    for (const auto& t : templates) {
        if (t && t->name() == goalName) {
            goal = CreateRuntimeGoalFromTemplate(t);
            return true;
        }
    }
    goal = nullptr;
    return false;
}

// The main list is searched before the starter lists, so a name found in both gives the main
// template. Null means no template has that name, which a caller restoring a save must handle.
Shared<KivoGoal> KivoGoalLibrary::CreateGoalInstanceForName(const std::string& goalName) const {
    Shared<KivoGoal> goal;
    if (TryCreateGoalInstanceForMatchingTemplate(_allGoals, goalName, goal)) return goal;
    if (starterGoals) {
        for (const auto* list : {&starterGoals->easyGoals, &starterGoals->mediumGoals, &starterGoals->hardGoals,
                                 &starterGoals->extraGoals})
            if (TryCreateGoalInstanceForMatchingTemplate(*list, goalName, goal)) return goal;
    }
    return nullptr;
}
