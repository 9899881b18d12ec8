/*
 * Chooses the objective for each deal of the week and keeps the current and the next one.
 * LoadDealObjectives must have copied the lists from the data first, since GetActiveObjectives has
 * no set to offer before that. GetDealObjective takes an entry from the tutorial list or from the
 * week's place in the full list, and GetEasyDealObjective draws from the easy list. What they pick
 * passes through ReplaceDealObjectiveIfNeeded, where an ad parameter may swap it.
 * AssignNextDealObjective ties this together: it promotes the next objective, retrieves its goal,
 * picks the one after it and refreshes the header.
 */
#include <cstdlib>

#include "ads/KivoAdManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Random.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

// The lists are copied, so a later change in the data asset reaches the manager only when this
// runs again. A type without an asset still gets an empty set, which keeps position and objective
// type in step.
void KivoWeeklyEventsManager::LoadDealObjectives() {
    dealObjectives.clear();
    if (!weeklyEventsData) return;
    for (int32_t type = 0; type < weeklyEventsData->GetObjectiveTypeCount(); ++type) {
        DealObjectiveSet set;
        if (Shared<KivoWeeklyEventsObjectives> o = weeklyEventsData->allEventObjectives[size_t(type)]) {
            set.tutorialDealObjectives = o->tutorialDealObjectives;
            set.allDealObjectives = o->allDealObjectives;
            set.easyDealObjectives = o->easyDealObjectives;
        }
        dealObjectives.push_back(std::move(set));
    }
    // Each set is measured against set 0. The sizes matter because GetDealObjective takes the
    // week's offset modulo the list size, so lists of different length would put the same week in
    // different places. A mismatch is only logged, and the easy lists may differ.
    for (const DealObjectiveSet& set : dealObjectives)
        if (set.allDealObjectives.size() != dealObjectives[0].allDealObjectives.size() ||
            set.tutorialDealObjectives.size() != dealObjectives[0].tutorialDealObjectives.size())
            KivoLogger::LogError("Weekly Events Data Error: Data sets contain different number of objectives");
}

// The pointer looks into dealObjectives, so do not keep it across a call to LoadDealObjectives.
const DealObjectiveSet* KivoWeeklyEventsManager::GetActiveObjectives() const {
    if (activeObjectiveType < 0 || size_t(activeObjectiveType) >= dealObjectives.size()) return nullptr;
    return &dealObjectives[size_t(activeObjectiveType)];
}

bool KivoWeeklyEventsManager::IsTutorialActive(int32_t dealIndex) {
    const DealObjectiveSet* set = GetActiveObjectives();
    if (!set || set->tutorialDealObjectives.empty()) return false;
    // A default DateTime means that no end has been set yet, so the tutorial is still open. Once
    // the end date is reached, and not just passed, the tutorial is over.
    if (tutorialEndDate != DateTime() && !(tutorialEndDate > latestDateTimeEver)) return false;
    // With the Date type the index plays no part, so true does not prove that dealIndex lies in
    // the list. Otherwise a list of 10 covers indices 0 to 9, and index 10 goes to the full list.
    return tutorialType == TutorialType::Date || dealIndex < int32_t(set->tutorialDealObjectives.size());
}

std::unique_ptr<KivoDealObjective> KivoWeeklyEventsManager::GetDealObjective(int32_t dealIndex) {
    const DealObjectiveSet* set = GetActiveObjectives();
    const KivoDealObjective* chosen = nullptr;
    if (IsTutorialActive(dealIndex)) {
        // Needed because IsTutorialActive can be true for an index past the end of the list, and
        // for a negative one. set is not null here, since a missing set makes the tutorial
        // inactive.
        if (dealIndex < 0 || size_t(dealIndex) >= set->tutorialDealObjectives.size()) {
            KivoLogger::LogError("GetDealObjective() produced an invalid tutorial deal objective index: " +
                                 std::to_string(dealIndex));
            return nullptr;
        }
        chosen = &set->tutorialDealObjectives[size_t(dealIndex)];
    } else {
        const int64_t count = set ? int64_t(set->allDealObjectives.size()) : 0;
        if (count == 0) {
            // No list to take the week's place in.
            KivoLogger::LogError("GetDealObjective() found no deal objectives for objective type " +
                                 std::to_string(activeObjectiveType));
            return nullptr;
        }
        const int64_t n = GetDefaultNumberDealObjectivesPerWeek();
        const int64_t week = GetWeekIndexForDate(sessionStartDate);
        const int64_t year = sessionStartDate.year() - dateFeatureIntroduced.year();
        // Each week takes n entries and each later year starts n * NUM_WEEKS_IN_YEAR further on.
        // With n = 10, week index 3 in the introduction year and 1000 entries, the offset is 30,
        // and deal 4 is entry 34. A session year before the introduction year can make the sum
        // negative, so llabs keeps the offset between 0 and count - 1.
        const int64_t offset = std::llabs(week * n + n * year * NUM_WEEKS_IN_YEAR) % count;
        // Only the offset wraps, not the index. With 100 entries and an offset of 90, deals 0 to 9
        // fit, while deal 10 gives 100 and is refused.
        const int64_t index = offset + dealIndex;
        if (index < 0 || index >= count) {
            KivoLogger::LogError("GetDealObjective() produced an invalid deal objective index: " +
                                 std::to_string(index));
            return nullptr;
        }
        chosen = &set->allDealObjectives[size_t(index)];
    }
    bool replaced = false;
    return ReplaceDealObjectiveIfNeeded(*chosen, replaced);
}

// For the type name "Foo" and deal 42 the key is "replaceObjectiveDealJSONFoo_42". It uses the
// number the objective has now, so an objective already replaced is looked up under its new
// number.
std::string KivoWeeklyEventsManager::GetReplacementKeyForObjectiveJSON(const KivoDealObjective& objective,
                                                                       const std::string& typeName) {
    return Format("replaceObjectiveDealJSON{0}_{1}", typeName, objective.dealNumber);
}

std::string KivoWeeklyEventsManager::GetReplacementKeyForObjectiveDealNumber(const KivoDealObjective& objective,
                                                                             const std::string& typeName) {
    return Format("replaceObjectiveDealNumber{0}_{1}", typeName, objective.dealNumber);
}

// Returns a new object owned by the caller, not null, so the stored lists stay untouched. A whole
// objective given as JSON takes precedence, and the deal number parameter is read only when there
// is no JSON. No goal is retrieved here: a caller that puts a replacement into play calls
// RetrieveBackingGoal on it.
std::unique_ptr<KivoDealObjective> KivoWeeklyEventsManager::ReplaceDealObjectiveIfNeeded(
    const KivoDealObjective& objective, bool& replacementFound) {
    replacementFound = false;
    auto copy = std::make_unique<KivoDealObjective>(objective);
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return copy;
    const std::string typeName = GetObjectiveTypeName(activeObjectiveType);
    const std::string json = ads->GetAdParamString(GetReplacementKeyForObjectiveJSON(objective, typeName), "");
    if (!json.empty()) {
        std::optional<JsonValue> value = JsonValue::TryParse(json);
        // Broken JSON keeps the original objective and does not go on to the deal number
        // parameter.
        if (!value || !value->isObject()) {
            KivoLogger::LogError("Attempted to parse invalid deal objective from adparams");
            return copy;
        }
        // Fields absent from the JSON take the defaults given here, not the values of the
        // objective being replaced, so the JSON has to describe the objective in full.
        auto parsed = std::make_unique<KivoDealObjective>();
        parsed->name = value->GetString("name", "");
        parsed->dealNumber = value->GetInt("dealNumber", 0);
        parsed->goalId = value->GetInt("goalId", 0);
        parsed->statValue = value->GetInt("statValue", -1);
        parsed->statSecondaryValue = value->GetInt("statSecondaryValue", -1);
        parsed->statStringValue = value->GetString("statStringValue", "");
        // A parameter that repeats the original does not count as a replacement; otherwise callers
        // would swap the objective and its goal for an identical one.
        if (parsed->Equals(objective)) return copy;
        replacementFound = true;
        return parsed;
    }
    // -1 marks an absent parameter, so deal number 0 is a valid replacement.
    const int32_t deal = ads->GetAdParamInt(GetReplacementKeyForObjectiveDealNumber(objective, typeName), -1);
    if (deal >= 0 && deal != copy->dealNumber) {
        copy->dealNumber = deal;
        replacementFound = true;
    }
    return copy;
}

std::unique_ptr<KivoDealObjective> KivoWeeklyEventsManager::GetEasyDealObjective() {
    // When the active type changes, the objectives held were chosen under the former type and are
    // dropped.
    if (UpdateActiveObjectiveType()) {
        currentDealObjective.reset();
        nextDealObjective.reset();
    }
    const DealObjectiveSet* set = GetActiveObjectives();
    if (!set || set->easyDealObjectives.empty()) {
        // Nothing to ease to: the caller replays the objective it has.
        KivoLogger::LogError("GetEasyDealObjective() found no easy deal objectives.");
        return nullptr;
    }
    const std::vector<KivoDealObjective>& easy = set->easyDealObjectives;
    bool replaced = false;
    // The list size only limits the number of draws: five entries give at most five, and a draw
    // may repeat an earlier one.
    for (size_t attempt = 0; attempt < easy.size(); ++attempt) {
        auto candidate =
            ReplaceDealObjectiveIfNeeded(easy[size_t(Random::shared().Range(0, int(easy.size())))], replaced);
        bool clash = false;
        // Both sides are compared after replacement, so a deal number swapped in by an ad
        // parameter is also kept from appearing twice in the week.
        for (int32_t i = 0; i < dealsInCurrentEvent && !clash; ++i) {
            auto week = GetDealObjective(i);
            clash = week && week->dealNumber == candidate->dealNumber;
        }
        if (!clash) return candidate;
    }
    KivoLogger::LogError("No unique easy deals found! Make sure the objective lists contain unique deals.");
    // A deal that repeats one of the week's is accepted here in preference to none at all.
    return ReplaceDealObjectiveIfNeeded(easy[size_t(Random::shared().Range(0, int(easy.size())))], replaced);
}

// Clears the stats but does not set the goal's own state; callers that need it back at InProgress
// do that themselves.
void KivoWeeklyEventsManager::ResetDealObjectiveProgress() {
    if (!currentDealObjective || !currentDealObjective->backingGoal) return;
    for (const Shared<KivoGoalStatBase>& stat : currentDealObjective->backingGoal->stats)
        if (stat) stat->ResetGoalStatProgress();
}

void KivoWeeklyEventsManager::AssignNextDealObjective() {
    if (UpdateActiveObjectiveType()) {
        currentDealObjective.reset();
        nextDealObjective.reset();
    }
    isTutorialActive = IsTutorialActive(dealsCompleted);
    const bool awarded = currentDealObjective && currentDealObjective->backingGoal &&
                         currentDealObjective->backingGoal->currentGoalState() == KivoGoal::GoalState::Awarded;
    // The current objective gives way only when there is none or its reward has been given. In any
    // other state it is kept and started over.
    if (!currentDealObjective || awarded) {
        if (nextDealObjective) {
            bool replaced = false;
            // Checked again because the parameters may have changed since this objective was
            // picked as the next one.
            auto replacement = ReplaceDealObjectiveIfNeeded(*nextDealObjective, replaced);
            if (replaced) {
                replacement->RetrieveBackingGoal(true);
                currentDealObjective = std::move(replacement);
            } else {
                currentDealObjective = std::move(nextDealObjective);
            }
            nextDealObjective.reset();
        } else {
            currentDealObjective = GetDealObjective(dealsCompleted);
            if (currentDealObjective) currentDealObjective->RetrieveBackingGoal(true);
        }
        numReplaysOfCurrentObjective = 0;
    } else {
        bool replaced = false;
        auto replacement = ReplaceDealObjectiveIfNeeded(*currentDealObjective, replaced);
        if (replaced) {
            replacement->RetrieveBackingGoal(true);
            currentDealObjective = std::move(replacement);
        }
        // Comes after the possible swap, so that the stats cleared are those of the objective that
        // will be played.
        ResetDealObjectiveProgress();
    }
    if (currentDealObjective && currentDealObjective->backingGoal)
        currentDealObjective->backingGoal->setCurrentGoalState(KivoGoal::GoalState::InProgress);
    // With 5 deals in the event, the last objective picked ahead is index 4, when 3 deals are
    // done. At 4 there is no next one.
    if (!nextDealObjective && dealsCompleted < dealsInCurrentEvent - 1) {
        nextDealObjective = GetDealObjective(dealsCompleted + 1);
        if (nextDealObjective) nextDealObjective->RetrieveBackingGoal(true);
    }
    InitializeUIForCurrentDealObjective();
    if (ShouldHideToolbarToShowHeaderObjective())
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetToolbarShowing(false);
}
