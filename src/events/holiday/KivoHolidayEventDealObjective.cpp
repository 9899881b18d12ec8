/*
 * Describes the goal of one holiday deal by its ids and stat values, and builds a live goal from
 * the matching template when asked. The value -1 marks a stat number as unset. Saving writes the
 * plain fields and then the live goal's own data; loading must follow the same order, because the
 * goal can only be rebuilt once goalId and the stat values are known.
 */
#include "events/holiday/KivoHolidayEventDealObjective.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "events/holiday/KivoHolidayEventsData.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "goals/model/KivoGoalLibrary.h"
#include "goals/model/KivoGoalStatBase.h"
#include "goals/objective/KivoObjectiveGoal.h"

REFLECT_STRUCT(KivoHolidayEventDealObjective) {
    using T = KivoHolidayEventDealObjective;
    r.Field("name", &T::name);
    r.Field("dealNumber", &T::dealNumber);
    r.Field("goalId", &T::goalId);
    r.Field("statValue", &T::statValue);
    r.Field("statSecondaryValue", &T::statSecondaryValue);
    r.Field("statStringValue", &T::statStringValue);
}

// The backing goal is left out, so a copy never shares live progress with its source and has to
// build its own goal.
KivoHolidayEventDealObjective::KivoHolidayEventDealObjective(const KivoHolidayEventDealObjective& other)
    : KivoISaveable(),
      name(other.name),
      dealNumber(other.dealNumber),
      goalId(other.goalId),
      statValue(other.statValue),
      statSecondaryValue(other.statSecondaryValue),
      statStringValue(other.statStringValue),
      objectiveInfo(other.objectiveInfo) {}

KivoHolidayEventDealObjective& KivoHolidayEventDealObjective::operator=(const KivoHolidayEventDealObjective& other) {
    if (this == &other) return *this;
    name = other.name;
    dealNumber = other.dealNumber;
    goalId = other.goalId;
    statValue = other.statValue;
    statSecondaryValue = other.statSecondaryValue;
    statStringValue = other.statStringValue;
    objectiveInfo = other.objectiveInfo;
    // The old goal was built from the previous goalId. If it stayed, RetrieveBackingGoal would
    // find it and return early, leaving the new fields without effect.
    backingGoal_ = {};
    return *this;
}

KivoHolidayEventDealObjective::KivoHolidayEventDealObjective(int32_t deal, int32_t goal, int32_t value)
    : KivoHolidayEventDealObjective(deal, goal, value, -1, {}) {}

KivoHolidayEventDealObjective::KivoHolidayEventDealObjective(int32_t deal, int32_t goal, int32_t value,
                                                             int32_t secondaryValue, std::string text)
    : dealNumber(deal),
      goalId(goal),
      statValue(value),
      statSecondaryValue(secondaryValue),
      statStringValue(std::move(text)) {
    // Set in the body because ToString reads the fields initialised above.
    name = ToString();
}

KivoHolidayEventDealObjective::~KivoHolidayEventDealObjective() = default;

// Compares the definition only: name, objectiveInfo and the live goal don't count.
bool KivoHolidayEventDealObjective::Equals(const KivoHolidayEventDealObjective& other) const {
    return goalId == other.goalId && dealNumber == other.dealNumber && statValue == other.statValue &&
           statSecondaryValue == other.statSecondaryValue && statStringValue == other.statStringValue;
}

// Unset numbers are dropped: goal 12, deal 4, value 30 and secondary -1 give "Goal ID: 12, Deal
// #4, X: 30".
std::string KivoHolidayEventDealObjective::ToString() const {
    std::string x = statValue != -1 ? Format(", X: {0}", statValue) : std::string();
    std::string y = statSecondaryValue != -1 ? Format(", Y: {0}", statSecondaryValue) : std::string();
    return Format("Goal ID: {0}, Deal #{1}{2}{3}", goalId, dealNumber, x, y);
}

// Does nothing once a goal exists, so a later call with updateStatValues true does not refresh its
// stats. It also leaves the goal empty when the feature, the data or the template is unavailable.
void KivoHolidayEventDealObjective::RetrieveBackingGoal(bool updateStatValues) {
    if (backingGoal_ || !KivoHolidayEventsManager::IsFeatureAvailable()) return;
    Ref<KivoHolidayEventsManager> manager = KivoHolidayEventsManager::instance();
    const Shared<KivoHolidayEventsData>& data = manager->holidayEventsData();
    if (!data) return;
    Shared<KivoObjectiveGoal> goalTemplate = data->GetObjectiveGoalFromGoalID(goalId);
    if (!goalTemplate) return;
    backingGoal_ =
        Shared<KivoGoal>(KivoGoalLibrary::CreateRuntimeGoalFromTemplate(goalTemplate)).As<KivoObjectiveGoal>();
    // With no primary value the goal keeps its template stats, even if a secondary value is set.
    if (!backingGoal_ || statValue == -1) return;
    using Selection = KivoGoalStatBase::StatValueSelection;
    for (const Shared<KivoGoalStatBase>& stat : backingGoal_->stats) {
        if (!stat || !stat->ShouldUseForGoalProgress()) continue;
        // Both numbers restart from the stored fields for each stat, so the manager's adjustment
        // for one stat is not carried into the next.
        int32_t value = statValue, secondary = statSecondaryValue;
        if (updateStatValues) {
            value = manager->UpdateDealObjectiveStatValue(backingGoal_, value);
            secondary = manager->UpdateDealObjectiveSecondaryStatValue(backingGoal_, secondary);
            manager->UpdateDealObjectiveStringValue(backingGoal_, statStringValue);
        }
        const int32_t set = manager->activeDealObjectiveSetIndex();
        // With 30 and 5 as the numbers, a Primary stat receives (30, -1), a Secondary one (5, -1)
        // and a Both one (30, 5). The secondary number thus moves into the first argument when it
        // is used alone.
        switch (stat->GetStatValueSelection()) {
            case Selection::Primary:
                stat->ImportStatValueFromDealObjective(value, -1, statStringValue, set);
                break;
            case Selection::Secondary:
                stat->ImportStatValueFromDealObjective(secondary, -1, statStringValue, set);
                break;
            case Selection::Both:
                stat->ImportStatValueFromDealObjective(value, secondary, statStringValue, set);
                break;
        }
    }
}

void KivoHolidayEventDealObjective::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(DEAL_NUMBER, dealNumber);
    writer.SetInt(GOAL_ID, goalId);
    writer.SetInt(STAT_VALUE, statValue);
    writer.SetInt(STAT_SECONDARY_VALUE, statSecondaryValue);
    writer.SetString(STAT_SOLUTION, statStringValue);
    writer.SetInt(OBJECTIVE_TYPE_KEY, int32_t(objectiveInfo));
    if (backingGoal_) backingGoal_->SaveMyData(writer);
}

void KivoHolidayEventDealObjective::LoadMyData(KivoIStorageReader& reader) {
    dealNumber = reader.GetInt(DEAL_NUMBER, 0);
    goalId = reader.GetInt(GOAL_ID, 0);
    // Missing stat numbers fall back to -1, the unset mark, since 0 would count as a real value.
    statValue = reader.GetInt(STAT_VALUE, -1);
    statSecondaryValue = reader.GetInt(STAT_SECONDARY_VALUE, -1);
    statStringValue = reader.GetString(STAT_SOLUTION, "");
    objectiveInfo = HolidayEventObjectiveInfo(reader.GetInt(OBJECTIVE_TYPE_KEY, 0));
    // Passing false imports the stored numbers without the manager's adjustments. This must come
    // before the goal's own load, which needs an existing goal; if none could be built, that data
    // is not read.
    RetrieveBackingGoal(false);
    if (backingGoal_) backingGoal_->LoadMyData(reader);
}
