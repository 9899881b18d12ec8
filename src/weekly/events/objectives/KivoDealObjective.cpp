/*
 * Holds one objective of the weekly event as plain values and turns it, on demand, into a live
 * goal. The values come from a constructor or from LoadMyData, and RetrieveBackingGoal uses goalId
 * to find a template in the manager's weekly data, makes a runtime goal from it and hands the
 * values to the goal's progress stats. Saving writes the values first and then the goal's own data
 * into the same writer. Loading has to rebuild the goal between those two steps, because the goal
 * must exist before its data can be read.
 */
#include "weekly/events/objectives/KivoDealObjective.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "goals/model/KivoGoalLibrary.h"
#include "goals/model/KivoGoalStatBase.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

REFLECT_STRUCT(KivoDealObjective) {
    using T = KivoDealObjective;
    r.Field("name", &T::name);
    r.Field("dealNumber", &T::dealNumber);
    r.Field("goalId", &T::goalId);
    r.Field("statValue", &T::statValue);
    r.Field("statSecondaryValue", &T::statSecondaryValue);
    r.Field("statStringValue", &T::statStringValue);
}

namespace {
// These names are the save format: after a rename, LoadMyData would find nothing under the new key
// and fall back to its defaults.
constexpr const char* DEAL_NUMBER_KEY = "DealNumber";
constexpr const char* GOAL_ID_KEY = "GoalId";
constexpr const char* STAT_VALUE_KEY = "StatValue";
constexpr const char* STAT_SECONDARY_VALUE_KEY = "StatSecondaryValue";
constexpr const char* STAT_SOLUTION_KEY = "StatSolution";
}  // namespace

KivoDealObjective::KivoDealObjective(const KivoDealObjective& other)
    : KivoISaveable(),
      name(other.name),
      dealNumber(other.dealNumber),
      goalId(other.goalId),
      statValue(other.statValue),
      statSecondaryValue(other.statSecondaryValue),
      statStringValue(other.statStringValue) {}

KivoDealObjective& KivoDealObjective::operator=(const KivoDealObjective& other) {
    // Without this check, assigning an objective to itself would drop its live goal at the end.
    if (this == &other) return *this;
    name = other.name;
    dealNumber = other.dealNumber;
    goalId = other.goalId;
    statValue = other.statValue;
    statSecondaryValue = other.statSecondaryValue;
    statStringValue = other.statStringValue;
    // The old goal was made for the old goalId. RetrieveBackingGoal returns at once while a goal
    // is set, so keeping it would pair the new values with the wrong goal.
    backingGoal = {};
    return *this;
}

KivoDealObjective::KivoDealObjective(int32_t deal, int32_t goal, int32_t value)
    : KivoDealObjective(deal, goal, value, -1, {}) {}

KivoDealObjective::KivoDealObjective(int32_t deal, int32_t goal, int32_t value, int32_t secondaryValue,
                                     std::string text)
    : dealNumber(deal),
      goalId(goal),
      statValue(value),
      statSecondaryValue(secondaryValue),
      statStringValue(std::move(text)) {
    // Built in the body because ToString reads the members initialised above.
    name = ToString();
}

bool KivoDealObjective::Equals(const KivoDealObjective& other) const {
    return goalId == other.goalId && dealNumber == other.dealNumber && statValue == other.statValue &&
           statSecondaryValue == other.statSecondaryValue && statStringValue == other.statStringValue;
}

std::string KivoDealObjective::ToString() const {
    // A value of -1 means unset and is left out, while 0 is printed. Goal 12 on deal 345 with
    // values 3 and -1 gives "Goal ID: 12, Deal #345, X: 3".
    std::string x = statValue != -1 ? Format(", X: {0}", statValue) : std::string();
    std::string y = statSecondaryValue != -1 ? Format(", Y: {0}", statSecondaryValue) : std::string();
    return Format("Goal ID: {0}, Deal #{1}{2}{3}", goalId, dealNumber, x, y);
}

void KivoDealObjective::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(DEAL_NUMBER_KEY, dealNumber);
    writer.SetInt(GOAL_ID_KEY, goalId);
    writer.SetInt(STAT_VALUE_KEY, statValue);
    writer.SetInt(STAT_SECONDARY_VALUE_KEY, statSecondaryValue);
    writer.SetString(STAT_SOLUTION_KEY, statStringValue);
    if (backingGoal) backingGoal->SaveMyData(writer);
}

// The five values are read first because RetrieveBackingGoal needs goalId for the lookup and the
// stat values for the import. The goal's saved data is read last, over the freshly imported state.
// If no goal can be made, that part is skipped and the plain values still stand.
void KivoDealObjective::LoadMyData(KivoIStorageReader& reader) {
    dealNumber = reader.GetInt(DEAL_NUMBER_KEY, 0);
    goalId = reader.GetInt(GOAL_ID_KEY, 0);
    statValue = reader.GetInt(STAT_VALUE_KEY, -1);
    statSecondaryValue = reader.GetInt(STAT_SECONDARY_VALUE_KEY, -1);
    statStringValue = reader.GetString(STAT_SOLUTION_KEY, "");
    RetrieveBackingGoal(false);
    if (backingGoal) backingGoal->LoadMyData(reader);
}

void KivoDealObjective::RetrieveBackingGoal(bool updateStatValue) {
    // Once a goal exists, further calls change nothing, so the first successful call decides
    // whether the manager's hooks were applied.
    if (backingGoal || !KivoWeeklyEventsManager::IsFeatureAvailable()) return;
    Ref<KivoWeeklyEventsManager> manager = KivoWeeklyEventsManager::instance();
    if (!manager->weeklyEventsData) return;
    Shared<KivoObjectiveGoal> goalTemplate = manager->weeklyEventsData->GetObjectiveGoalFromGoalID(goalId);
    if (!goalTemplate) return;
    backingGoal =
        Shared<KivoGoal>(KivoGoalLibrary::CreateRuntimeGoalFromTemplate(goalTemplate)).As<KivoObjectiveGoal>();
    // With no primary value the goal is kept as the template made it, even if a secondary value is
    // set.
    if (!backingGoal || statValue == -1) return;
    for (const Shared<KivoGoalStatBase>& stat : backingGoal->stats) {
        if (!stat || !stat->ShouldUseForGoalProgress()) continue;
        // Fresh copies for each stat keep the hooks from adding up: if a hook turns 5 into 6, the
        // second stat also gets 6, not 7.
        int32_t value = statValue, secondary = statSecondaryValue;
        if (updateStatValue) {
            value = manager->UpdateDealObjectiveStatValue(backingGoal, value);
            secondary = manager->UpdateDealObjectiveSecondaryStatValue(backingGoal, secondary);
            manager->UpdateDealObjectiveStringValue(backingGoal, statStringValue);
        }
        // With value 3 and secondary 7, Primary receives (3, -1), Secondary receives (7, -1) with
        // its figure in the first position, and Both receives (3, 7).
        switch (stat->statValueToUse) {
            case KivoGoalStatBase::StatValueSelection::Primary:
                stat->ImportStatValueFromDealObjective(value, -1, statStringValue, manager->activeObjectiveType);
                break;
            case KivoGoalStatBase::StatValueSelection::Secondary:
                stat->ImportStatValueFromDealObjective(secondary, -1, statStringValue, manager->activeObjectiveType);
                break;
            case KivoGoalStatBase::StatValueSelection::Both:
                stat->ImportStatValueFromDealObjective(value, secondary, statStringValue, manager->activeObjectiveType);
                break;
        }
    }
}
