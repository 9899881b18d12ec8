/*
 * Runs a weekly sequence of objective deals shown on a level map and decides when one week ends
 * and the next begins. Loading restores the week's state, the first update builds the objectives
 * and starts a week if one is due, and each later update counts down to the next refresh. A
 * completed deal raises one counter, from which the unlocked level, the badge, the archive entry
 * and the map all follow. Remote values are validated into a separate set of fields and enter a
 * week at its refresh. Time is judged by the latest moment seen, not by the bare clock.
 */
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

#include <algorithm>
#include <string>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/maps/config/KivoSagaMapConfigData.h"
#include "events/framework/maps/config/KivoSagaMapDefinitions.h"
#include "events/framework/maps/screens/KivoSagaMapScreenController.h"
#include "events/framework/maps/scrollview/KivoSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/ui/KivoWeeklyEventsPlayfieldButtonController.h"

// The two level lists are content values here and are later overwritten with the running week's
// levels. LoadMyData copies them into defaultBadgeLevels and defaultDecorationLevels before that
// happens.
REFLECT(KivoWeeklyEventsManager) {
    using M = KivoWeeklyEventsManager;
    r.Field("weeklyEventsData", &M::weeklyEventsData);
    r.Field("sagaMapDefinitions", &M::sagaMapDefinitions);
    r.Field("sagaMapWorldSpaceController", &M::sagaMapWorldSpaceController);
    r.Field("sagaMapWorldSpaceScrollView", &M::sagaMapWorldSpaceScrollView);
    r.Field("defaultHeaderTheme", &M::defaultHeaderTheme);
    r.Field("defaultNumDealObjectivesPerWeek", &M::defaultNumDealObjectivesPerWeek);
    r.Field("dealsToBadgeStatus", &M::dealsToBadgeStatus);
    r.Field("dealsToDecorationNodeStatus", &M::dealsToDecorationNodeStatus);
    r.Field("endingSoonPopupSecondsLeft", &M::endingSoonPopupSecondsLeft);
    r.Field("useOldEventLockout", &M::useOldEventLockout);
    r.Field("tutorialType", &M::tutorialType);
}

const DateTime KivoWeeklyEventsManager::dateFeatureIntroduced = DateTime(2022, 1, 1);

namespace {

// Gives a borrowed pointer, null while there is no game manager, so callers test it before use.
KivoGameLogic* GameLogic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

// Accepts null and answers false as soon as a link in the chain is absent, so callers may pass
// GameLogic() straight in.
bool IsWeeklyDealInPlay(KivoGameLogic* logic) {
    KivoGameLogicState* state = logic ? logic->logicStateBase() : nullptr;
    Shared<KivoDealBase> deal = state ? state->currDealBase() : nullptr;
    return deal && deal->type == KivoDealBase::Type::WeeklyEvent;
}

// SaveMyData and LoadMyData share these names. A changed string makes the value stored under the
// old one unreadable, so the spellings have to stay as they are.
constexpr const char* DEALS_COMPLETED_KEY = "WeeklyEventDealsCompleted";
constexpr const char* EVENT_STARTED_KEY = "WeeklyEventStarted";
constexpr const char* CURRENT_OBJECTIVE_PREFIX = "KivoWeeklyEventsManager.CurrentDealObjective.";
constexpr const char* NEXT_OBJECTIVE_PREFIX = "KivoWeeklyEventsManager.NextDealObjective.";
constexpr const char* REFRESH_KEY = "WeeklyEventRefresh";
constexpr const char* TUTORIAL_END_KEY = "TutorialEndDate";
constexpr const char* NUM_REPLAYS_KEY = "NumReplaysCurrentObjective";
constexpr const char* PACE_PREV_KEY = "PaceOfPrevWeeklyEvent";
constexpr const char* PACE_TWICE_PREV_KEY = "PaceOfTwicePrevWeeklyEvent";
constexpr const char* DEALS_IN_EVENT_KEY = "DealsInCurrentlyWeeklyEvent";
constexpr const char* BADGE_LEVELS_KEY = "EventBadgeLevels";
constexpr const char* DECORATION_LEVELS_KEY = "EventDecorationLevels";
constexpr const char* NEW_EVENT_POPUP_KEY = "HasShownNewEventPopupForCurrWeeklyEvent";
constexpr const char* END_EVENT_POPUP_KEY = "HasShownEndEventPopupForCurrWeeklyEvent";
constexpr const char* ENDING_SOON_POPUP_KEY = "HasShownEndingSoonPopupForCurrentEvent";
constexpr const char* ENDING_SOON_HIGH_PRIORITY_KEY = "EndingSoonPopupHighPriority";
constexpr const char* LATEST_DATE_TIME_KEY = "WeeklyEventsLatestDateTimeEver";
constexpr const char* SESSION_START_KEY = "WeeklyEventSessionStartDate";
constexpr const char* DELAY_START_KEY = "DelayStartDateForNewUsers";
constexpr const char* DELAY_PASSED_KEY = "DelayStartHasPassed";
constexpr const char* ACTIVE_OBJECTIVE_TYPE_KEY = "ActiveEventObjectiveType";
// The same text also names a remote config parameter in LoadFirebaseRemoteConfigData. This one is
// the key in the save, which holds the running week's distance.
constexpr const char* BLOCKER_DISTANCE_KEY = "saga_map_blocker_level_distance";

// Produces the stored form of a level list: {5, 25, 50} becomes "5,25,50", and an empty list
// becomes an empty string.
std::string JoinLevels(const std::vector<int32_t>& levels) {
    std::string out;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(levels[i]);
    }
    return out;
}

// A piece that does not parse becomes 0 instead of being dropped, so the levels after it keep
// their places. For badges the place in the list decides which badge a level earns.
std::vector<int32_t> SplitLevels(std::string_view text) {
    std::vector<int32_t> out;
    for (const std::string& piece : Str::Split(text, ',')) out.push_back(ParseInt(piece).value_or(0));
    return out;
}

}  // namespace

KivoWeeklyEventsManager::KivoWeeklyEventsManager() = default;
KivoWeeklyEventsManager::~KivoWeeklyEventsManager() = default;

void KivoWeeklyEventsManager::OnCreated() { RegisterSingleton(); }

bool KivoWeeklyEventsManager::IsFeatureAvailable() {
    // Asked at every frame's update: the manager is taken as it stands, without a handle's copy.
    KivoWeeklyEventsManager* m = current();
    return m && m->IsFeatureEnabled();
}

// The events hub and this manager exclude each other. The answer is computed at each call, so it
// follows the hub if that appears later.
bool KivoWeeklyEventsManager::IsFeatureEnabled() { return !KivoEventsHubManager::IsFeatureAvailable(); }

// ---- the week

int32_t KivoWeeklyEventsManager::GetWeekIndexForDate(const DateTime& date) {
    // Turns a week number counted from 1 into an index from 0, used to look up the event
    // definition. The remainder keeps it below the year's week count: week 1 gives 0, and a week
    // 53 in a year counted as 52 weeks gives 52 % 52 = 0.
    const int32_t week = KivoUtil::GetWeekOfYear(date, CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday);
    const int32_t weeksInYear =
        KivoUtil::GetTotalNumberOfWeeksInYear(date.year(), CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday);
    return (week - 1) % weeksInYear;
}

DateTime KivoWeeklyEventsManager::GetNextRefreshDate(const DateTime& date) {
    // The time of day is dropped first, so each moment of one day leads to the same refresh:
    // Wednesday 15:30 and Wednesday 00:00 both give the coming Sunday at the refresh hour.
    return KivoUtil::FindNextDayAfterDate(date.date(), DayOfWeek::Sunday).AddHours(WEEKLY_EVENT_REFRESH_HOUR);
}

Shared<KivoWeeklyEventDefinition> KivoWeeklyEventsManager::GetWeeklyEventDefinitionById(int32_t id) const {
    // The sign is tested before the cast, because a negative id turned into size_t would become a
    // huge index. A week whose index lies beyond the list has no definition, and callers have to
    // cope with the empty result.
    if (!weeklyEventsData || id < 0 || size_t(id) >= weeklyEventsData->eventDefinitions.size()) return {};
    return weeklyEventsData->eventDefinitions[size_t(id)];
}

// Closes the running week and opens the next one. The order matters: the first half reads the old
// week's counters and refresh time, the second half overwrites them, and the map and listeners are
// told last.
void KivoWeeklyEventsManager::RefreshEventIfNeeded(bool forceRefreshEvent) {
    if (!IsFeatureEnabled()) return;
    // True when the stored refresh lies beyond the one that latestDateTimeEver leads to. With
    // latestDateTimeEver on Wednesday the 10th the next refresh is Sunday the 14th, so a stored
    // Sunday the 21st starts the week anew.
    const bool clockWentBack = nextEventRefreshTime > GetNextRefreshDate();
    const bool weekOver = latestDateTimeEver >= nextEventRefreshTime;
    if (!clockWentBack && !weekOver && !forceRefreshEvent) return;

    // Taken before eventStarted and dealsCompleted are reset. A week that was never begun or was
    // fully completed leads straight to the new event popup; one left half done gets the end
    // popup, so exactly one of the two flags is set.
    const bool finished = !eventStarted || eventCompleted();
    shouldShowNewEventPopupForCurrEvent = finished;
    shouldShowEndEventPopupForCurrEvent = !finished;
    hasShownEndingSoonPopupForCurrentEvent = false;
    // The objectives of the new week are chosen by this date, so it has to be set before
    // AssignNextDealObjective runs.
    sessionStartDate = latestDateTimeEver;
    // A completed week recorded its pace when it was completed.
    if (!eventCompleted()) RecordPaceOfCurrentEvent();

    // eventCompleted() compares against dealsInCurrentEvent, so the old length must survive until
    // the checks above are done.
    dealsInCurrentEvent = GetNumDealsForNextEvent();
    dealsToBadgeStatus = GetBadgeLevelsForNextEvent();
    dealsToDecorationNodeStatus = GetDecorationLevelsForNextEvent();
    eventStarted = false;
    dealsCompleted = 0;
    // The distance is copied into the week and saved with it, so a remote value that is read in
    // midweek leaves currentBlockerLevelDistance alone until the next refresh.
    currentBlockerLevelDistance = firebaseBlockerDistance;
    currentDealObjective.reset();
    nextDealObjective.reset();
    // A game between its rounds is in progress too: left alone, its next round would be dealt as the
    // ended week's level, under the new week's objective.
    if (KivoGameLogic* logic = GameLogic();
        logic && (logic->IsGameInProgress() || !logic->HasGameBeenWon()) && IsWeeklyDealInPlay(logic)) {
        ClearCurrDeal();
        // Its cards left the table under the running round: the game goes on as an ordinary one.
        logic->OnCurrentDealCleared();
    }
    // currentEventStartDate() is derived from this value, seven days back. It must be set before
    // the map data is created below, or the map would be given the ended week's definition.
    nextEventRefreshTime = GetNextRefreshDate();
    AssignNextDealObjective();
    if (sagaMapWorldSpaceController) {
        sagaMapWorldSpaceController->UpdateSagaMapConfigData(CreateSagaMapConfigData());
        sagaMapWorldSpaceController->UpdateSagaMapCurrentLevel(highestUnlockedLevel());
    }
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->RefreshScrollerThemedVisuals();
    // Fired last, so listeners find the new week's counters, objective and map already in place.
    OnEventRefreshed();
}

void KivoWeeklyEventsManager::UpdateApproxSecondsToRefreshTime() {
    // From the UTC now unless the clock was set back: a local now in the hour a clock goes back names
    // two moments, and one that fell behind with the offset still has the real time ahead of it.
    const DateTime utcNow = KivoDateTime::UtcNow();
    // Both clocks have to be behind for the time to count as set back. When summer time ends, the
    // local clock drops an hour while UTC runs on, so the answer is false. While
    // latestDateTimeEverUtc is still the largest date, its half of the test holds and the local
    // clock alone decides.
    const bool setBack = KivoDateTime::Now() < latestDateTimeEver && utcNow < latestDateTimeEverUtc;
    approxSecondsToRefreshTime = float(
        KivoDateTime::RealTimeBetween(setBack ? latestDateTimeEver : utcNow, nextEventRefreshTime).totalSeconds());
}

void KivoWeeklyEventsManager::BringLatestDateTimeEverUpToNow() {
    const DateTime now = KivoDateTime::Now();
    // A clock that is behind changes neither stamp. The two are replaced together, so they keep
    // describing one and the same moment, which the test in UpdateApproxSecondsToRefreshTime
    // relies on.
    if (now < latestDateTimeEver) return;
    latestDateTimeEver = now;
    latestDateTimeEverUtc = KivoDateTime::UtcNow();
}

// ---- levels and badges

int32_t KivoWeeklyEventsManager::GetNumDealsForNextEvent() {
    // Asked afresh: the flag of the last assignment still speaks of the week that is ending, and the
    // one read at load was taken before the objective lists existed.
    if (tutorialType == TutorialType::Date && weeklyEventsData && IsTutorialActive(0)) {
        const std::vector<KivoDealObjective>* tutorial =
            weeklyEventsData->GetTutorialDealObjectives(activeObjectiveType);
        if (tutorial) return int32_t(tutorial->size());
    }
    const int32_t maxPerWeek = weeklyEventsData ? weeklyEventsData->GetMaxObjectivesPerWeek(activeObjectiveType) : 0;
    if (maxPerWeek < 1) {
        // Nothing to clamp to: the data sets no ceiling, so the event keeps its usual length.
        KivoLogger::LogErrorFormat("Weekly events: no maximum objectives per week for type {0}; using {1} deals.",
                                   activeObjectiveType, GetDefaultNumberDealObjectivesPerWeek());
        return GetDefaultNumberDealObjectivesPerWeek();
    }
    // The check above guarantees an upper bound of at least 1, which std::clamp needs, since a
    // lower bound above the upper one is undefined. With a maximum of 50, a node count of 60 gives
    // 50 and a count still at 0 gives 1.
    return std::clamp(firebaseNumberOfNodes, 1, maxPerWeek);
}

std::vector<int32_t> KivoWeeklyEventsManager::GetBadgeLevelsForNextEvent() { return firebaseBadgeLevels; }

std::vector<int32_t> KivoWeeklyEventsManager::GetDecorationLevelsForNextEvent() { return firebaseDecorationLevels; }

// The default lists are filled by LoadMyData, so this has to run after it; before that it would
// hand out empty badge and decoration lists.
void KivoWeeklyEventsManager::SetFirebaseSagaMapValueToDefaultValue() {
    firebaseNumberOfNodes = GetDefaultNumberDealObjectivesPerWeek();
    firebaseBadgeLevels = defaultBadgeLevels;
    firebaseDecorationLevels = defaultDecorationLevels;
    firebaseBlockerDistance = sagaMapDefinitions ? sagaMapDefinitions->blockerLevelsDistance : 0;
}

void KivoWeeklyEventsManager::LoadFirebaseRemoteConfigData() {
    // Without a config object nothing is touched, and the remote fields keep the values they had.
    if (KivoFirebaseRemoteConfig* config = KivoFirebaseRemoteConfig::current()) LoadFirebaseRemoteConfigData(*config);
}

// Checks the map values in local variables and stores them together at the end, so one bad
// parameter cannot leave a mix of remote and default levels. The blocker duration and the popup
// timer are settled first and are kept even when a map value is rejected.
void KivoWeeklyEventsManager::LoadFirebaseRemoteConfigData(FirebaseRemoteConfig& config) {
    // Logs the problem and puts the default map values back. It returns nothing, so "return
    // report(...)" also ends the reading at the first invalid parameter.
    auto report = [this](const std::string& message) {
        KivoLogger::LogToCrashReporterCustomException(message);
        SetFirebaseSagaMapValueToDefaultValue();
    };
    constexpr const char* RANGE =
        "Firebase: Remote Config parameter \"{0} : {1}\" is outside the range expected: [{2}, {3}].";
    constexpr const char* ORDER =
        "Firebase: Remote Config parameter \"{0} : {1}\" is invalid! Make sure these values are defined in unique "
        "ascending order.";

    firebaseBlockerDurationHours =
        config.GetRemoteConfigValueInt("sagamap_blocker_duration_hours", DEFAULT_CONFIG_BLOCKER_DURATION);
    // Anything below 2 becomes 1, so a zero or negative setting still gives a blocker of one hour.
    if (firebaseBlockerDurationHours < 2) firebaseBlockerDurationHours = 1;
    firebaseEndingSoonPopupTimerSecondsLeft =
        config.GetRemoteConfigValueInt("ending_soon_popup_timer", int32_t(endingSoonPopupSecondsLeft));
    // The result is at least 1, and GetEndingSoonPopupSecondsLeft prefers this field from 1
    // upwards. The content value is thus its answer only until the config has been read.
    if (firebaseEndingSoonPopupTimerSecondsLeft < 2) firebaseEndingSoonPopupTimerSecondsLeft = 1;
    // Needed before the checks: the default used for the blocker distance further down is the
    // firebaseBlockerDistance set here.
    SetFirebaseSagaMapValueToDefaultValue();

    const int32_t maxPerWeek = weeklyEventsData ? weeklyEventsData->GetMaxObjectivesPerWeek(activeObjectiveType) : 0;
    const char* nodesKey = "saga_map_number_of_nodes";
    const int32_t nodes = config.GetRemoteConfigValueInt(nodesKey, GetDefaultNumberDealObjectivesPerWeek());
    // Without event data the maximum is 0, so no node count passes and the defaults stay.
    if (nodes < 1 || nodes > maxPerWeek) return report(Format(RANGE, nodesKey, nodes, 1, maxPerWeek));

    std::vector<int32_t> badges;
    for (size_t i = 0; i < defaultBadgeLevels.size(); ++i) {
        // Parameter names count from 1. The number of badges is fixed by the content: three
        // default levels read saga_map_badge_1_level to saga_map_badge_3_level, so the remote
        // config can move badges but not add any.
        const std::string key = Format("saga_map_badge_{0}_level", i + 1);
        const int32_t v = config.GetRemoteConfigValueInt(key, defaultBadgeLevels[i]);
        if (v < 1 || v > nodes) return report(Format(RANGE, key, v, 1, nodes));
        // Equal levels are refused as well. GetBadgeStatusForLevel searches from the end of the
        // list and takes the first level reached, which gives the right badge only when the levels
        // ascend.
        if (!badges.empty() && v <= badges.back()) return report(Format(ORDER, key, v));
        badges.push_back(v);
    }
    std::vector<int32_t> decorations;
    for (size_t i = 0; i < defaultDecorationLevels.size(); ++i) {
        const std::string key = Format("saga_map_decoration_{0}_level", i + 1);
        const int32_t v = config.GetRemoteConfigValueInt(key, defaultDecorationLevels[i]);
        // The first and the last node cannot carry a decoration. With 20 nodes the range is 2 to
        // 19; with 2 nodes it is empty, so any decoration level is refused.
        if (v < 2 || v > nodes - 1) return report(Format(RANGE, key, v, 2, nodes - 1));
        if (!decorations.empty() && v <= decorations.back()) return report(Format(ORDER, key, v));
        // A node is either a badge or a decoration, so the badges must already be complete when
        // the decorations are read.
        if (std::find(badges.begin(), badges.end(), v) != badges.end())
            return report(
                Format("Firebase: Remote Config parameter \"{0} : {1}\"  was already assigned to one of the "
                       "badges. Make sure all values only exist once",
                       key, v));
        decorations.push_back(v);
    }

    const std::vector<BlockerExcludeRange> ownRanges =
        sagaMapDefinitions ? sagaMapDefinitions->excludedBlockerLevels : std::vector<BlockerExcludeRange>();
    const char* startKey = "saga_map_blocker_exclude_start_level";
    const char* endKey = "saga_map_blocker_exclude_end_level";
    constexpr const char* OUTSIDE = "Firebase: Remote Config parameter \"{0} : {1}\" is outside the range.";
    // The first range in the content supplies the default. Without one the default is 0, which
    // lies below the allowed 1, so the remote config then has to supply both levels.
    firebaseBlockerExcludeStartLevel =
        config.GetRemoteConfigValueInt(startKey, ownRanges.empty() ? 0 : ownRanges[0].startLevel);
    if (firebaseBlockerExcludeStartLevel < 1 || firebaseBlockerExcludeStartLevel > nodes)
        return report(Format(OUTSIDE, startKey, firebaseBlockerExcludeStartLevel));
    firebaseBlockerExcludeEndLevel =
        config.GetRemoteConfigValueInt(endKey, ownRanges.empty() ? 0 : ownRanges[0].endLevel);
    if (firebaseBlockerExcludeEndLevel < 1 || firebaseBlockerExcludeEndLevel > nodes)
        return report(Format(OUTSIDE, endKey, firebaseBlockerExcludeEndLevel));
    // An end equal to the start passes this check.
    if (firebaseBlockerExcludeEndLevel < firebaseBlockerExcludeStartLevel)
        return report(
            Format("Firebase: Remote Config parameter \"{0} : {1}\" invalid! Value must be greater than "
                   "Start Level value: {2}.",
                   endKey, firebaseBlockerExcludeEndLevel, firebaseBlockerExcludeStartLevel));

    const char* distanceKey = "saga_map_blocker_level_distance";
    const int32_t d = config.GetRemoteConfigValueInt(distanceKey, firebaseBlockerDistance);
    // -1 stands for a map without blockers and skips the range check. 0 is refused, and the loop
    // below could not advance with it.
    if (d != -1 && (d < 1 || d > nodes - 1))
        return report(
            Format("Firebase: Remote Config parameter \"{0} : {1}\" is outside the range expected: -1 for no "
                   "blocker or a value greater than 1.",
                   distanceKey, d));
    // Walks the levels at which blockers fall and refuses a distance that hits a badge or a
    // decoration. With a distance of 5 and 20 nodes these are 6, 11 and 16. For -1 the condition
    // fails at once. Levels inside the exclude range are tested like the others.
    for (int32_t level = d + 1; d >= 1 && level < nodes; level += d) {
        if (std::find(badges.begin(), badges.end(), level) != badges.end())
            return report(
                Format("Firebase: Value for \"{0} : {1}\" was already assigned to one of the badges. Make "
                       "sure all values only exist once.",
                       distanceKey, d));
        if (std::find(decorations.begin(), decorations.end(), level) != decorations.end())
            return report(
                Format("Firebase: Value for \"{0} : {1}\"  was already assigned to one of the decorations. "
                       "Make sure all values only exist once.",
                       distanceKey, d));
    }

    // Reached when all checks have passed. The first four values wait for the next refresh to
    // enter a week, while currentBlockerExcludeRanges is replaced at once.
    firebaseNumberOfNodes = nodes;
    firebaseBadgeLevels = badges;
    firebaseDecorationLevels = decorations;
    firebaseBlockerDistance = d;
    BlockerExcludeRange range;
    range.startLevel = firebaseBlockerExcludeStartLevel;
    range.endLevel = firebaseBlockerExcludeEndLevel;
    currentBlockerExcludeRanges = {range};
}

KivoWeeklyEventBadgeStatus KivoWeeklyEventsManager::GetBadgeStatusForLevel(int32_t dealsComplete) const {
    // Searches from the highest badge down, and the badge's number is its place in the list
    // counted from 1. With levels 5, 25 and 50, 30 completed deals fail at 50 and pass at 25,
    // which gives status 2; 4 deals give NONE. A place above the fifth is logged and the search
    // goes on to the next lower badge.
    for (int32_t i = int32_t(dealsToBadgeStatus.size()); i >= 1; --i) {
        if (dealsComplete < dealsToBadgeStatus[size_t(i - 1)]) continue;
        if (i <= int32_t(KivoWeeklyEventBadgeStatus::FifthBadge)) return KivoWeeklyEventBadgeStatus(i);
        KivoLogger::LogErrorFormat("KivoWeeklyEventBadgeStatus does not support {0} badges", i);
    }
    return KivoWeeklyEventBadgeStatus::NONE;
}

KivoWeeklyEventBadgeStatus KivoWeeklyEventsManager::GetCurrentBadgeStatus() const {
    // Reads the archived result instead of recomputing it. OnDealComplete writes that entry, so a
    // week without an archive reports NONE.
    Shared<KivoWeeklyEventsWeekArchive> week = archives.GetArchiveForWeek(currentEventStartDate());
    return week ? week->badgeEarnedStatus : KivoWeeklyEventBadgeStatus::NONE;
}

void KivoWeeklyEventsManager::RecordPaceOfCurrentEvent() {
    // A week without a completed deal leaves both recorded paces as they were.
    if (dealsCompleted < 1) return;
    // Whole days, with the fraction cut off. Ten deals with 4.5 days left count as 4 days and give
    // a pace of 14; with 3.9 days left they count as 3 and give 12; below 2 days, or after the
    // week's end, the pace is the plain 10.
    const int64_t daysLeft = (nextEventRefreshTime - latestDateTimeEver).ticks() / TimeSpan::TicksPerDay;
    float pace = float(dealsCompleted);
    if (daysLeft > 3)
        pace *= 1.4f;
    else if (daysLeft >= 2)
        pace *= 1.2f;
    // The previous pace has to move back before it is overwritten, or both fields would hold the
    // new one.
    paceOfTwicePrevEvent = paceOfPrevEvent;
    paceOfPrevEvent = pace;
}

int32_t KivoWeeklyEventsManager::GetCurrentDealNumber() const {
    // Without a current objective this logs an error and returns -1, which callers must not use as
    // a deal number.
    if (!currentDealObjective) {
        KivoLogger::LogError("Error: KivoWeeklyEventsManager returned an invalid deal number.");
        return -1;
    }
    return currentDealObjective->dealNumber;
}

void KivoWeeklyEventsManager::OnDealComplete() {
    // The count stops at the week's length, so a further deal after the last one does not raise
    // it. The inner max keeps the upper bound from falling below 0, which std::clamp would not
    // allow.
    dealsCompleted = std::clamp(dealsCompleted + 1, 0, std::max(0, dealsInCurrentEvent));
    if (currentDealObjective && currentDealObjective->backingGoal)
        currentDealObjective->backingGoal->setCurrentGoalState(KivoGoal::GoalState::Awarded);
    const DateTime start = currentEventStartDate();
    const bool completed = dealsCompleted >= dealsInCurrentEvent;
    // Runs after the increment, so the final deal counts, and at the moment of completion, so the
    // days still left raise the pace. The refresh at the week's end skips a completed week for
    // this reason.
    if (completed) RecordPaceOfCurrentEvent();
    // The archived week ends one second before the refresh, so a refresh at Sunday 00:00 gives
    // Saturday 23:59:59 and two neighbouring weeks share no moment. An unfinished week is archived
    // too, with the count and badge reached so far.
    archives.SetDataForWeek(start, nextEventRefreshTime.AddSeconds(-1), GetWeekIndexForDate(start),
                            GetBadgeStatusForLevel(dealsCompleted), false, dealsCompleted, completed,
                            KivoWeeklyEventType::HOLIDAY);
    // Adds up the status numbers over the archived weeks. A week at its second badge adds 2, since
    // a status is the number of badge levels reached. The current week is included because its
    // entry was written just above.
    int32_t badges = 0;
    for (const Shared<KivoWeeklyEventsWeekArchive>& week : archives.GetWeekArchives())
        if (week) badges += int32_t(week->badgeEarnedStatus);
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
        if (KivoConversionValueAnalytics* conversion = analytics->conversionAnalytics())
            conversion->LogEvent(KivoConversionEventType::EventsBadgeEarned, badges);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->weeklyEventsPlayfieldButton)
        ui->weeklyEventsPlayfieldButton->SetButtonVisible(true);
    if (sagaMapWorldSpaceController)
        sagaMapWorldSpaceController->OnDealCompleted(highestUnlockedLevel(), GetNextUnblockTime());
}

// Hours of real time: a summer-time change while the blocker stands moves the clock faces.
DateTime KivoWeeklyEventsManager::GetNextUnblockTime() const {
    // Starts from latestDateTimeEver and not from the clock, so setting the clock back does not
    // bring the end of the blocker nearer.
    return KivoDateTime::RealTimeAfter(latestDateTimeEver, TimeSpan::FromHours(firebaseBlockerDurationHours));
}

Shared<KivoSagaMapWeeklyEventsConfigData> KivoWeeklyEventsManager::CreateSagaMapConfigData() const {
    // A week without a definition still gets a map: its lengths and levels are passed on, with a
    // null definition and null resources.
    Shared<KivoWeeklyEventDefinition> definition = GetCurrentEventDefinition();
    return MakeShared<KivoSagaMapWeeklyEventsConfigData>(dealsInCurrentEvent, dealsToBadgeStatus,
                                                         dealsToDecorationNodeStatus, sagaMapDefinitions, definition,
                                                         definition ? definition->eventResources : nullptr);
}

// ---- the new-user delay

bool KivoWeeklyEventsManager::ShouldWeeklyEventsBeDelayed() const {
    // Once delayedStartHasPassed is set it outweighs the date, so a clock turned back before the
    // start date does not bring the delay back.
    return KivoDateTime::Now() < delayedStartDate && !delayedStartHasPassed;
}

void KivoWeeklyEventsManager::ApplyNewUserDelay() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // An installation that is not fresh keeps the date that LoadMyData restored.
    if (!game || !game->isFreshInstall) return;
    if (useOldEventLockout) {
        DateTime from = delayedStartDate;
        // A Saturday install would see a day of its event: it waits for the week after.
        if (from.dayOfWeek() == KivoUtil::GetDayOfWeekBefore(WEEKLY_EVENT_REFRESH_DAY_OF_WEEK()))
            from = GetNextRefreshDate(from);
        // Counts from the date loaded, by default the install time. A Tuesday install starts on
        // the coming Sunday. A Saturday install is first moved to the next day's Sunday and from
        // there to the Sunday a week later.
        delayedStartDate = GetNextRefreshDate(from);
    } else {
        // Exactly seven days from the install with the time of day kept, so the start need not
        // fall on a Sunday: Tuesday 15:00 leads to the next Tuesday 15:00.
        delayedStartDate = game->freshInstallDateTime.AddDays(EVENT_LOCKOUT_DAYS);
    }
}

// ---- hooks

void KivoWeeklyEventsManager::DoFirstUpdate() {
    // The refresh below assigns an objective and compares against latestDateTimeEver, so the
    // objectives must be loaded and the time brought up to now before it.
    LoadDealObjectives();
    if (weeklyEventsData) weeklyEventsData->LoadDealMetadata();
    BringLatestDateTimeEverUpToNow();
    RefreshEventIfNeeded(false);
    ApplyNewUserDelay();
    KivoGameLogic* logic = GameLogic();
    // Asked after the refresh, which clears a deal whose week has ended. A weekly deal still in
    // play therefore belongs to the running week, and its header and progress are restored.
    if (IsWeeklyDealInPlay(logic)) {
        InitializeUIForCurrentDealObjective();
        EvaluateDealObjective(false);
    }
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->CreateWeeklyEventsPlayfieldButton();
    if (logic) logic->onCardFlipped.AddUnique({this, &KivoWeeklyEventsManager::OnCardFlipped});
    // Switched off, the manager never refreshed a week: there is no week for the map to show.
    if (sagaMapWorldSpaceController && IsFeatureEnabled()) {
        // Placed after the refresh, because the unlocked level and the config data are taken from
        // the week as it now stands.
        sagaMapWorldSpaceController->Configure(highestUnlockedLevel(), CreateSagaMapConfigData(),
                                               {this, &KivoWeeklyEventsManager::OnSagaMapNodeClicked});
        sagaMapWorldSpaceController->onLevelBlockerStateUpdated.AddUnique(
            {this, &KivoWeeklyEventsManager::OnSagaMapBlockerLevelUpdated});
    }
}

void KivoWeeklyEventsManager::DoUpdate(KivoTimeVals timeVals) {
    if (!IsFeatureAvailable()) return;
    KivoGameLogic* logic = GameLogic();
    KivoObjectiveGoal* goal = currentDealObjective ? currentDealObjective->backingGoal.get() : nullptr;
    // Goals that depend on time passing have to be judged between moves. Those that ask to be
    // judged only at the game's end or after a move are left out here.
    if (goal && logic && logic->IsGameInProgress() && IsWeeklyDealInPlay(logic) && !goal->onlyEvaluateOnGameOver() &&
        !goal->onlyEvaluatePostMovePerformed())
        EvaluateDealObjective(true);
    // A running estimate for this frame; the exact value is computed again at the end of the
    // update. It begins at the largest float, so the first frame cannot trigger a refresh by
    // itself.
    approxSecondsToRefreshTime -= timeVals._deltaRealTime;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // While a winning sequence runs the change of week waits, so that the won deal is not cleared
    // under it. The refresh time stays in the past, so a later frame catches up.
    if (approxSecondsToRefreshTime <= 0 && !(logic && logic->IsDoingWinningSequence())) {
        // The map of a week that just ended must not stay open on the new week.
        if (ui && ui->sagaMapController) {
            ui->DismissSagaMap();
            if (!logic || !logic->IsGameInProgress()) ui->SetUIForAfterGame();
        }
        // Judged by latestDateTimeEver, which still holds the moment taken in an earlier frame, so
        // the new week can begin a frame or so after the countdown reaches zero.
        RefreshEventIfNeeded(false);
        AttemptToShowEndEventPrompt();
    }
    // Has to come before the countdown is recomputed, which compares the clock with this stamp to
    // tell whether it was set back.
    BringLatestDateTimeEverUpToNow();
    UpdateApproxSecondsToRefreshTime();
    if (ui && ui->sagaMapController)
        ui->sagaMapController->UpdateTimeLeftLabel(int(std::clamp(approxSecondsToRefreshTime, -1.0f, 1e9f)),
                                                   GetTimeLeftString(true, false));
    if (sagaMapWorldSpaceController)
        sagaMapWorldSpaceController->DoUpdate(timeVals._deltaGameTime, timeVals._deltaRealTime);
}

void KivoWeeklyEventsManager::SaveMyData(KivoIStorageWriter& writer) {
    // Written at each save, because LoadMyData takes this key's presence as the sign that there
    // are objectives to read.
    writer.SetInt(DEALS_COMPLETED_KEY, dealsCompleted);
    writer.SetBool(EVENT_STARTED_KEY, eventStarted);
    // An absent objective writes nothing. On loading it comes back without a goal and is dropped.
    if (currentDealObjective) writer.SaveMyDataWithPrefix(*currentDealObjective, CURRENT_OBJECTIVE_PREFIX);
    if (nextDealObjective) writer.SaveMyDataWithPrefix(*nextDealObjective, NEXT_OBJECTIVE_PREFIX);
    // Stored as raw ticks, unlike the dates further down that use SetDateTime. The loader reads
    // each in the matching form, so the two have to change together.
    writer.SetLong(REFRESH_KEY, nextEventRefreshTime.ticks());
    writer.SetLong(TUTORIAL_END_KEY, tutorialEndDate.ticks());
    writer.SetInt(NUM_REPLAYS_KEY, numReplaysOfCurrentObjective);
    archives.SaveMyData(writer);
    writer.SetFloat(PACE_PREV_KEY, paceOfPrevEvent);
    writer.SetFloat(PACE_TWICE_PREV_KEY, paceOfTwicePrevEvent);
    writer.SetInt(DEALS_IN_EVENT_KEY, dealsInCurrentEvent);
    writer.SetString(BADGE_LEVELS_KEY, JoinLevels(dealsToBadgeStatus));
    writer.SetString(DECORATION_LEVELS_KEY, JoinLevels(dealsToDecorationNodeStatus));
    writer.SetBool(NEW_EVENT_POPUP_KEY, shouldShowNewEventPopupForCurrEvent);
    writer.SetBool(END_EVENT_POPUP_KEY, shouldShowEndEventPopupForCurrEvent);
    writer.SetBool(ENDING_SOON_POPUP_KEY, hasShownEndingSoonPopupForCurrentEvent);
    writer.SetBool(ENDING_SOON_HIGH_PRIORITY_KEY, endingSoonPopupHighPriority);
    writer.SetDateTime(LATEST_DATE_TIME_KEY, latestDateTimeEver);
    writer.SetDateTime(SESSION_START_KEY, sessionStartDate);
    writer.SetDateTime(DELAY_START_KEY, delayedStartDate);
    // Saving after the start date has come stores the flag as true even if it was never set in
    // memory, so from the next load on the delay stays over.
    writer.SetBool(DELAY_PASSED_KEY, delayedStartHasPassed || delayedStartDate <= KivoDateTime::Now());
    writer.SetInt(ACTIVE_OBJECTIVE_TYPE_KEY, activeObjectiveType);
    if (sagaMapWorldSpaceController) sagaMapWorldSpaceController->SaveMyData(writer);
    writer.SetInt(BLOCKER_DISTANCE_KEY, currentBlockerLevelDistance);
}

void KivoWeeklyEventsManager::LoadMyData(KivoIStorageReader& reader) {
    // A save without this key leaves the counter and both objectives as they are.
    if (reader.HasKey(DEALS_COMPLETED_KEY)) {
        dealsCompleted = reader.GetInt(DEALS_COMPLETED_KEY, 0);
        // An objective whose goal the data no longer has is dropped; the next assignment replaces it.
        auto readObjective = [&](const char* prefix) -> std::unique_ptr<KivoDealObjective> {
            auto objective = std::make_unique<KivoDealObjective>();
            reader.LoadMyDataWithPrefix(*objective, prefix);
            if (!objective->backingGoal) return nullptr;
            return objective;
        };
        currentDealObjective = readObjective(CURRENT_OBJECTIVE_PREFIX);
        nextDealObjective = readObjective(NEXT_OBJECTIVE_PREFIX);
    }
    eventStarted = reader.GetBool(EVENT_STARTED_KEY, false);
    const DateTime now = KivoDateTime::Now();
    latestDateTimeEver = reader.GetDateTime(LATEST_DATE_TIME_KEY, now);
    // A stored time ahead of the clock may be a clock set back while the app was closed.
    latestDateTimeEverUtc = DateTime::MaxValue;
    // A stored time not ahead of the clock is replaced by now, together with a real UTC stamp. If
    // it is ahead, it stays, and the largest date remains as the mark of an unknown UTC moment.
    BringLatestDateTimeEverUpToNow();
    sessionStartDate = latestDateTimeEver;

    const bool hasRefresh = reader.HasKey(REFRESH_KEY);
    // Without a stored refresh the time becomes latestDateTimeEver itself, so the week counts as
    // over at the first update and a first week is started.
    nextEventRefreshTime = DateTime(reader.GetLong(REFRESH_KEY, latestDateTimeEver.ticks()));
    if (hasRefresh) {
        // A stored time on another weekday or hour goes back to its week's Sunday at the refresh hour.
        const int day = int(nextEventRefreshTime.dayOfWeek());
        // The weekday is corrected before the hour. A stored Wednesday 14:00 goes back three days
        // to Sunday 14:00 and then 14 hours to Sunday 00:00.
        if (day > int(WEEKLY_EVENT_REFRESH_DAY_OF_WEEK()))
            nextEventRefreshTime = nextEventRefreshTime.AddDays(-(day - int(WEEKLY_EVENT_REFRESH_DAY_OF_WEEK())));
        if (nextEventRefreshTime.hour() > WEEKLY_EVENT_REFRESH_HOUR)
            nextEventRefreshTime =
                nextEventRefreshTime.AddHours(-(nextEventRefreshTime.hour() - WEEKLY_EVENT_REFRESH_HOUR));
    }
    // The week's objectives are chosen by the date its refresh took; a week that spans New Year would
    // otherwise pick another year's objectives after a restart in January. Kept only while that week
    // runs: the next refresh takes the date afresh.
    const DateTime storedSessionStart = reader.GetDateTime(SESSION_START_KEY, DateTime());
    // Relies on the corrected refresh time above. The stored date is kept from the week's start up
    // to, but not including, its refresh. In a week running from Sunday, a stored Monday is kept;
    // the Saturday before is refused, and latestDateTimeEver stands instead.
    if (reader.HasKey(SESSION_START_KEY) && !(storedSessionStart < currentEventStartDate()) &&
        storedSessionStart < nextEventRefreshTime)
        sessionStartDate = storedSessionStart;
    numReplaysOfCurrentObjective = reader.GetInt(NUM_REPLAYS_KEY, 0);
    archives.LoadMyData(reader);
    if (reader.HasKey(TUTORIAL_END_KEY)) tutorialEndDate = DateTime(reader.GetLong(TUTORIAL_END_KEY, 0));
    // The sets are built only at the first update, so before it this answers false.
    if (tutorialType == TutorialType::Date) isTutorialActive = IsTutorialActive(dealsCompleted);
    // -1 cannot be mistaken for a recorded pace, which is at least 1 because weeks without a
    // completed deal are not recorded.
    paceOfPrevEvent = reader.GetFloat(PACE_PREV_KEY, -1);
    paceOfTwicePrevEvent = reader.GetFloat(PACE_TWICE_PREV_KEY, -1);
    dealsInCurrentEvent = reader.GetInt(DEALS_IN_EVENT_KEY, GetDefaultNumberDealObjectivesPerWeek());

    // The content's lists must be copied before the saved ones replace them in the same fields.
    // This relies on one load per instance: a second would take the saved week's levels for the
    // defaults.
    defaultBadgeLevels = dealsToBadgeStatus;
    defaultDecorationLevels = dealsToDecorationNodeStatus;
    dealsToBadgeStatus = SplitLevels(reader.GetString(BADGE_LEVELS_KEY, JoinLevels(defaultBadgeLevels)));
    dealsToDecorationNodeStatus =
        SplitLevels(reader.GetString(DECORATION_LEVELS_KEY, JoinLevels(defaultDecorationLevels)));
    // Needs the week's length read above. A saved count of 12 in a week of 10 deals becomes 10, so
    // the week still counts as completed.
    if (dealsCompleted > dealsInCurrentEvent) dealsCompleted = std::max(0, dealsInCurrentEvent);

    activeObjectiveType = reader.GetInt(ACTIVE_OBJECTIVE_TYPE_KEY, 0);
    shouldShowNewEventPopupForCurrEvent = reader.GetBool(NEW_EVENT_POPUP_KEY, false);
    shouldShowEndEventPopupForCurrEvent = reader.GetBool(END_EVENT_POPUP_KEY, false);
    hasShownEndingSoonPopupForCurrentEvent = reader.GetBool(ENDING_SOON_POPUP_KEY, false);
    endingSoonPopupHighPriority = reader.GetBool(ENDING_SOON_HIGH_PRIORITY_KEY, false);

    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    delayedStartDate = reader.GetDateTime(DELAY_START_KEY, game ? game->freshInstallDateTime : DateTime());
    delayedStartHasPassed = reader.GetBool(DELAY_PASSED_KEY, false);
    // The last run lies ahead of the clock, so the clock was moved back after the delay had ended.
    // Pulling the date to now keeps the start from lying in the future again.
    if (delayedStartHasPassed && game && game->gameLastRanDateTime > now) delayedStartDate = now;

    if (sagaMapWorldSpaceController) sagaMapWorldSpaceController->LoadMyData(reader);
    // A save without a distance falls back to the content's. Without map definitions neither is
    // read, and the field keeps its value.
    if (sagaMapDefinitions)
        currentBlockerLevelDistance =
            reader.GetInt(BLOCKER_DISTANCE_KEY, sagaMapDefinitions->GetBlockerLevelsDistance());
}
