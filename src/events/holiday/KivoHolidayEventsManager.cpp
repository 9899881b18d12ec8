/*
 * Runs the holiday event's weekly cycle: weeks are queued, become active and expire, and each
 * change has its own handler. A starting week gets its first objective, then a map layout taken
 * from remote settings that are accepted as one set or replaced by the defaults. A won deal raises
 * the week's progress, from which badge, blocker and map follow. The schedule is computed from
 * latestDateTimeEver, which has to be brought up to date before the weeks are checked. Progress on
 * the current objective, that time and the migration and tutorial state are saved and loaded here
 * too.
 */
#include "events/holiday/KivoHolidayEventsManager.h"

#include <algorithm>

#include "ads/KivoAdManager.h"
#include "analytics/remote/FirebaseRemoteConfig.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/input/KivoTouchInputManager.h"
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
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/holiday/KivoHolidayEventsHubSagaMapScreenController.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

// The strings are the names the data is bound to, separate from the members, so a renamed member
// has to keep its string.
REFLECT(KivoHolidayEventsManager) {
    using T = KivoHolidayEventsManager;
    r.Field("_holidayEventsData", &T::_holidayEventsData);
    r.Field("eventRefreshHour", &T::eventRefreshHour);
    r.Field("eventRefreshDayOfWeek", &T::eventRefreshDayOfWeek);
    r.Field("eventDurationInDays", &T::eventDurationInDays);
    r.Field("endingSoonPopupHoursLeft", &T::endingSoonPopupHoursLeft);
    r.Field("defaultNumberOfNodes", &T::defaultNumberOfNodes);
    r.Field("dealsToBadgeStatus", &T::dealsToBadgeStatus);
    r.Field("dealsToDecorationNodeStatus", &T::dealsToDecorationNodeStatus);
    r.Field("defaultEnableChallengeLevels", &T::defaultEnableChallengeLevels);
    r.Field("challengeLevelIndexes", &T::challengeLevelIndexes);
    r.Field("sagaMapDefinitions", &T::sagaMapDefinitions);
    r.Field("badgeScale", &T::badgeScale);
    r.Field("defaultHeaderTheme", &T::defaultHeaderTheme);
    // Content names the concrete collection; the base holds it by its generic type.
    r.Property(
        "eventDefinitionCollection",
        [](const T& m) { return m.eventDefinitionCollection.As<KivoHolidayEventDefinitionCollectionSO>(); },
        [](T& m, const Shared<KivoHolidayEventDefinitionCollectionSO>& c) { m.eventDefinitionCollection = c; });
}

// The earliest start a restore link may create; HandleMultiRestoreParameters stops at the first
// week before it.
const DateTime KivoHolidayEventsManager::dateFeatureIntroduced(2022, 1, 1);

namespace {
using Status = KivoHolidayEventBadgeStatus;

bool Contains(const std::vector<int32_t>& levels, int32_t level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}
}  // namespace

// Gives the schedule a valid time before any save is read; LoadMyData then puts the stored value
// in its place.
KivoHolidayEventsManager::KivoHolidayEventsManager() : latestDateTimeEver(KivoDateTime::Now()) {}

KivoHolidayEventsManager::~KivoHolidayEventsManager() = default;

FirebaseRemoteConfig* KivoHolidayEventsManager::RemoteConfig() const { return firebaseRemoteConfig(); }

// The pointer is borrowed from the current objective, so it must not be kept across a reset or a
// new assignment.
KivoObjectiveGoal* KivoHolidayEventsManager::currentGoal() const {
    return currentDealObjective ? currentDealObjective->backingGoal().get() : nullptr;
}

// Uses the reference stored by DoFirstUpdate and, before that has run, asks the game manager. The
// result can still be null, which callers have to test.
KivoGameLogic* KivoHolidayEventsManager::GameLogic() const {
    if (kivoGameLogic) return kivoGameLogic.get();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

// Progress counts finished levels and levels are numbered from 1: progress 4 unlocks level 5.
// After the last level the result is one above the level count, and without an active week it is
// 0.
int32_t KivoHolidayEventsManager::highestUnlockedLevel() const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    return active ? active->GetEventProgress() + 1 : 0;
}

// Needs an active week. A negative level means no blocker and is turned into one past the end, 31
// for a week of 30 levels, so that callers can subtract without a special case.
int32_t KivoHolidayEventsManager::currentBlockerLevel() const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    int32_t level = active->blockerDefinition().blockerLevel();
    return level < 0 ? active->GetNumberOfLevelsInEvent() + 1 : level;
}

// ---- queries

bool KivoHolidayEventsManager::IsEventDeal(const Shared<KivoDealBase>& deal) const {
    return deal && deal->type == KivoDealBase::Type::HolidayEvent;
}

Shared<KivoIEventInstance> KivoHolidayEventsManager::GetEventForCurrentDeal() const {
    return IsPlayingEventDeal() ? Shared<KivoIEventInstance>(activeEvent()) : Shared<KivoIEventInstance>();
}

// Tells whether the active week still has something to win. It does not look at the clock, unlike
// the instance's own method of the same name.
bool KivoHolidayEventsManager::IsEventInProgress() const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    return active && !active->IsEventCompleted();
}

bool KivoHolidayEventsManager::IsChallengeLevel(int32_t level) const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    return active && active->IsChallengeLevel(level);
}

Shared<KivoHolidayEventDefinition> KivoHolidayEventsManager::GetEventDefinitionFromArchive(
    const KivoHolidayEventArchive& archive) const {
    return GetEventDefinitionByIdTyped(archive.eventDefinitionId());
}

// Adds the running week to the archived ones. Either part may be missing and then counts as 0.
int32_t KivoHolidayEventsManager::GetNumDealsCompleted() const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    return (active ? active->GetEventProgress() : 0) +
           (holidayEventArchiveCollection_ ? holidayEventArchiveCollection_->GetNumDealsCompleted() : 0);
}

int32_t KivoHolidayEventsManager::GetNumRewardsEarned() const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    Shared<KivoHolidayEventRewardsStatus> status = active ? active->rewardsStatus() : nullptr;
    // The running week adds at most one, however high its tier, because a week holds a single
    // badge that is upgraded.
    return (status && status->badgeStatus != Status::NONE ? 1 : 0) +
           (holidayEventArchiveCollection_ ? holidayEventArchiveCollection_->GetNumRewardsEarned() : 0);
}

// Keeps the number steady across a win. While the fourth level is played progress is 3, giving 4;
// once it is won progress is already 4 and is returned as it is. Needs an active week.
int32_t KivoHolidayEventsManager::GetEventDealNumberForAnalytics() const {
    const int32_t progress = activeEvent()->GetEventProgress();
    return HasCompletedCurrentEventDeal() ? progress : progress + 1;
}

bool KivoHolidayEventsManager::NeedsToMigrateDataFromWeeklyEvents() const {
    return KivoWeeklyEventsManager::instance() && !hasMigratedFromWeeklyEvents;
}

KivoHolidayEventBadgeStatus KivoHolidayEventsManager::GetBadgeStatusForLevel(int32_t progress) const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    const std::vector<int32_t>& levels = active ? active->badgeLevels() : dealsToBadgeStatus;
    // Searches from the highest badge down, which relies on ascending levels. With levels 5, 10
    // and 15, progress 12 fails at 15 and passes at 10, index 1, so the result is badge 2. A badge
    // above the fifth is logged and the search goes on down to one the enum can hold.
    for (size_t i = levels.size(); i-- > 0;) {
        if (progress < levels[i]) continue;
        const int32_t badge = int32_t(i) + 1;
        if (badge <= int32_t(Status::FifthBadge)) return Status(badge);
        KivoLogger::LogErrorFormat("KivoHolidayEventBadgeStatus does not support {0} badges", badge);
    }
    return Status::NONE;
}

// A part that is not a number becomes 0 instead of being dropped, so the others keep their
// positions: "5,x,15" gives 5, 0, 15.
std::vector<int32_t> KivoHolidayEventsManager::FormatListOfLevelsFromString(std::string_view text, char divider) {
    std::vector<int32_t> levels;
    for (const std::string& part : Str::Split(text, divider)) levels.push_back(ParseInt(part).value_or(0));
    return levels;
}

// ---- the schedule

void KivoHolidayEventsManager::UpdateLatestDateTimeEver() {
    // The stored time moves forward only. If the device clock is set back, the schedule stays at
    // the latest reading and a finished week does not open again.
    const DateTime now = KivoDateTime::Now();
    if (now > latestDateTimeEver) latestDateTimeEver = now;
}

DateTime KivoHolidayEventsManager::GetNextRefreshDate(const DateTime& date) const {
    // The time of day is cut off first, so all times on one day give the same answer; the refresh
    // hour is then added to the day found.
    return KivoUtil::FindNextDayAfterDate(date.date(), eventRefreshDayOfWeek).AddHours(eventRefreshHour);
}

int32_t KivoHolidayEventsManager::GetWeekIndexForDate(const DateTime& date) {
    const int32_t week = KivoUtil::GetWeekOfYear(date, CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday);
    const int32_t weeksInYear =
        KivoUtil::GetWeekOfYear(DateTime(date.year(), 12, 31), CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday);
    // Wraps a number beyond the year's last week back to the start: week 53 in a year that ends in
    // week 52 gives 52 % 52 + 1 = 1. Week 52 itself stays 52.
    return (week - 1) % weeksInYear + 1;
}

Shared<KivoHolidayEventDefinition> KivoHolidayEventsManager::GetEventDefinitionByStartDate(
    const DateTime& start) const {
    // Definitions made for a particular week carry its Sunday as their id. A start on Wednesday 5
    // March 2025 finds the next Sunday, 9 March, goes back to 2 March and looks for 20250302.
    const DateTime sunday = KivoUtil::FindNextDayAfterDate(start.date(), DayOfWeek::Sunday).AddDays(-NUM_DAYS_IN_WEEK);
    const int32_t id = sunday.year() * 10000 + sunday.month() * 100 + sunday.day();
    const std::vector<Shared<KivoHolidayEventDefinition>> definitions = GetEventDefinitionsTyped();
    for (const Shared<KivoHolidayEventDefinition>& definition : definitions)
        if (definition && definition->definitionId() == id) return definition;
    // With no dated definition the list position decides: week 1 takes the first entry. A position
    // past the end or an empty slot means that the week has no event.
    const size_t position = size_t(GetWeekIndexForDate(start) - 1);
    if (position >= definitions.size() || !definitions[position]) return {};
    return GetEventDefinitionByIdTyped(definitions[position]->definitionId());
}

// Builds the week's instance without putting it in a list; callers do that, and must expect null.
Shared<KivoHolidayEventInstance> KivoHolidayEventsManager::MakeOccurrence(const DateTime& start) {
    Shared<KivoHolidayEventDefinition> definition = GetEventDefinitionByStartDate(start);
    if (!definition) {
        // A week the content has no definition for has no event.
        KivoLogger::LogErrorFormat("No holiday event definition for the week starting {0}", start.ToString());
        return {};
    }
    Shared<KivoHolidayEventInstance> instance = CreateEventInstance(definition);
    instance->SetEventStartTime(start);
    instance->SetEventEndTime(start.AddDays(eventDurationInDays));
    return instance;
}

void KivoHolidayEventsManager::CheckForExpiredEvents() {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    // Moves the ended week out of the active list before its handler runs, so the handler finds it
    // as the expired event. Only the latest ended week is kept, and the local reference keeps it
    // alive while the lists change.
    if (!active || !active->IsEventExpired()) return;
    expiredEvents.clear();
    expiredEvents.push_back(active);
    std::erase(activeEvents, active);
    HandleEventExpired(active);
}

void KivoHolidayEventsManager::CheckForActiveEvents() {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    // Three cases follow. A running week stays; a queued week whose time has come takes over; with
    // neither, the current week is built for a player who arrives in the middle of it.
    if (active && active->IsEventInProgress()) return;
    if (Shared<KivoHolidayEventInstance> upcoming = upcomingEvent(); upcoming && upcoming->IsEventInProgress()) {
        activeEvents.clear();
        activeEvents.push_back(upcoming);
        std::erase(upcomingEvents, upcoming);
        HandleEventStarted(upcoming);
        return;
    }
    // A week that has ended but still sits in the active list blocks the mid-week join, so two
    // weeks cannot be active together.
    if (active) return;
    // Someone arriving mid-week joins that week.
    const DateTime start = GetNextRefreshDate(latestDateTimeEver.AddDays(-NUM_DAYS_IN_WEEK));
    const DateTime end = start.AddDays(eventDurationInDays);
    // Both ends are exclusive. If events last less than a week, the time between an end and the
    // next start falls outside and no event is active.
    if (!(latestDateTimeEver > start && latestDateTimeEver < end)) return;
    Shared<KivoHolidayEventInstance> instance = MakeOccurrence(start);
    if (!instance) return;
    activeEvents.push_back(instance);
    HandleEventStarted(instance);
}

void KivoHolidayEventsManager::CheckForUpcomingEvents() {
    // Weeks that have started or gone by leave the queue first. One entry is enough, so a new one
    // is made only when the queue is then empty.
    std::erase_if(upcomingEvents, [](const Shared<KivoHolidayEventInstance>& i) { return !i->IsEventUpcoming(); });
    if (!upcomingEvents.empty()) return;
    Shared<KivoHolidayEventInstance> instance = MakeOccurrence(GetNextRefreshDate());
    if (!instance) return;
    upcomingEvents.push_back(instance);
    HandleEventQueued(instance);
}

void KivoHolidayEventsManager::HandleEventStarted(const Shared<KivoHolidayEventInstance>& instance) {
    // Comes first because the layout getters used below read the values that this call fills in.
    TryLoadSagaMapRemoteConfigValues();
    if (IsPlayingEventDeal()) {
        ClearCurrDeal();
        // The stacks were emptied under the running round: the game deals on from an empty table.
        if (KivoGameLogic* logic = GameLogic()) logic->OnCurrentDealCleared();
    }
    // Tutorials belong to the week they were begun in and stop when another one starts. An id of
    // -1 means that they have not begun, so they stay on for the new week.
    if (tutorialsAreActive && tutorialStartedDefinitionID != -1 &&
        tutorialStartedDefinitionID != instance->eventDefinitionId())
        tutorialsAreActive = false;
    // The first level's objective is chosen before the week takes its layout.
    currentDealObjective.reset();
    AssignNextDealObjective();
    instance->HandleEventStarted(GetNumDealsForNextEvent(), GetBadgeLevelsForNextEvent(),
                                 GetDecorationLevelsForNextEvent(), GetChallengeLevelsForNextEvent(),
                                 firebaseBlockerDefinition);
    // Built after the instance has received its layout, because the map data describes that
    // layout.
    sagaMapConfigData = CreateSagaMapConfigData();
    KivoEventManagerBase::HandleEventStarted(instance);
}

void KivoHolidayEventsManager::HandleEventExpired(const Shared<KivoHolidayEventInstance>& instance) {
    KivoGameLogic* logic = GameLogic();
    // During the winning sequence the screens are left alone, and only the base class handles the
    // end of the week.
    if (!(logic && logic->IsDoingWinningSequence())) {
        if (sagaMapUIController()) {
            DismissSagaMap();
            // The map is gone now, so without a running game the screen has to be set up again for
            // the time after a game.
            if (!(logic && logic->IsGameInProgress()))
                if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetUIForAfterGame();
        }
        const bool resultScreenShown = HandleExpiredEventResultScreen();
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        // Views are cleared before the expired prompt is requested; the other way round the prompt
        // would be dismissed with them.
        if (ui && ui->IsViewDisplayed()) ui->DismissAllViewsImmediately();
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        // Before the game is initialized the prompt is left to the start-up chain.
        if (game && game->isInitialized()) AttemptToShowEventExpiredPrompt();
        if (resultScreenShown && ui) ui->ShowPlayMenu();
    }
    KivoEventManagerBase::HandleEventExpired(instance);
}

Shared<KivoHolidayEventInstance> KivoHolidayEventsManager::CreateEventInstance(
    const Shared<KivoHolidayEventDefinition>& definition) {
    return MakeShared<KivoHolidayEventInstance>(definition);
}

Shared<KivoHolidayEventInstance> KivoHolidayEventsManager::CreateEventInstance(DefinitionLookup lookup) {
    return MakeShared<KivoHolidayEventInstance>(std::move(lookup));
}

Shared<KivoHolidayEventsManager::ArchiveCollection> KivoHolidayEventsManager::CreateEventArchives(
    const std::string& prefix) {
    auto archives = MakeShared<KivoHolidayEventArchiveCollection>(prefix);
    // Keeps access to the concrete collection, because the method returns it under its generic
    // type and the completed-event count is read through the concrete one.
    holidayEventArchiveCollection_ = archives.get();
    return Shared<ArchiveCollection>(archives);
}

// ---- the layout

std::vector<int32_t> KivoHolidayEventsManager::GetBadgeLevelsForCurrentEvent() const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    // An active week answers with the layout it was given at its start, so later changes to the
    // configuration do not move its badges.
    return active ? active->badgeLevels() : dealsToBadgeStatus;
}

std::vector<int32_t> KivoHolidayEventsManager::GetDecorationLevelsForCurrentEvent() const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    return active ? active->decorationLevels() : dealsToDecorationNodeStatus;
}

std::vector<int32_t> KivoHolidayEventsManager::GetChallengeLevelsForCurrentEvent() {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    // Without an active week this goes through the remote switch, where the badge and decoration
    // getters return their fixed defaults.
    return active ? active->GetChallengeLevels() : GetChallengeLevelsForNextEvent();
}

KivoSagaMapBlockerDefinition KivoHolidayEventsManager::GetBlockerDefinitionForCurrentEvent() const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    return active ? active->blockerDefinition() : defaultBlockerDefinition;
}

// The result is at least 1 and, when an objective set is known, at most what that set provides: 30
// configured nodes with a maximum of 25 give 25.
int32_t KivoHolidayEventsManager::GetNumDealsForNextEvent() {
    if (firebaseNumberOfNodes < 1) return 1;
    const DealObjectiveSet* set = GetActiveObjectives();
    return set ? std::min(firebaseNumberOfNodes, set->maxObjectivesPerWeek) : firebaseNumberOfNodes;
}

std::vector<int32_t> KivoHolidayEventsManager::GetChallengeLevelsForNextEvent() {
    // The switch is all or nothing: the configured indexes or an empty list.
    return AreChallengeLevelsEnabled() ? challengeLevelIndexes : std::vector<int32_t>{};
}

bool KivoHolidayEventsManager::AreChallengeLevelsEnabled() {
    FirebaseRemoteConfig* config = RemoteConfig();
    return config ? config->GetRemoteConfigValueBool("saga_map_enable_challenge_levels", defaultEnableChallengeLevels)
                  : defaultEnableChallengeLevels;
}

void KivoHolidayEventsManager::SetFirebaseSagaMapValueToDefaultValue() {
    firebaseNumberOfNodes = GetDefaultNumberOfDealsPerEvent();
    firebaseBadgeLevels = dealsToBadgeStatus;
    firebaseDecorationLevels = dealsToDecorationNodeStatus;
    firebaseBlockerDefinition = defaultBlockerDefinition;
}

// Reads and checks all values into locals and stores them at the very end. The first bad value
// logs its reason and puts the defaults back, so a half-applied layout cannot occur.
void KivoHolidayEventsManager::TryLoadSagaMapRemoteConfigValues(FirebaseRemoteConfig* config) {
    SetFirebaseSagaMapValueToDefaultValue();
    // Without a config object each value is its own fallback, and the defaults then pass through
    // the same checks as remote values.
    auto remote = [config](const std::string& key, int32_t fallback) {
        return config ? config->GetRemoteConfigValueInt(key, fallback) : fallback;
    };
    auto fail = [this](const std::string& message) {
        KivoLogger::LogToCrashReporterCustomException(message);
        SetFirebaseSagaMapValueToDefaultValue();
    };
    constexpr const char* RANGE =
        "Firebase: Remote Config parameter \"{0} : {1}\" is outside the range expected: [{2}, {3}].";
    constexpr const char* ORDER =
        "Firebase: Remote Config parameter \"{0} : {1}\" is invalid! Make sure these values are defined in unique "
        "ascending order.";
    constexpr const char* OUTSIDE = "Firebase: Remote Config parameter \"{0} : {1}\" is outside the range.";

    // Without event data the maximum is 0, which no node count can meet, so the defaults stay in
    // force.
    const int32_t maxPerWeek =
        _holidayEventsData ? _holidayEventsData->GetMaxObjectivesPerWeek(activeDealObjectiveSetIndex_) : 0;
    const std::string nodesKey = "saga_map_number_of_nodes";
    const int32_t nodes = remote(nodesKey, GetDefaultNumberOfDealsPerEvent());
    if (nodes < 1 || nodes > maxPerWeek) return fail(Format(RANGE, nodesKey, nodes, 1, maxPerWeek));

    std::vector<int32_t> badges;
    for (size_t i = 0; i < dealsToBadgeStatus.size(); ++i) {
        const std::string key = Format("saga_map_badge_{0}_level", i + 1);
        // The number of badges is fixed by the default list; the configuration can move them but
        // not add or remove any.
        const int32_t level = remote(key, dealsToBadgeStatus[i]);
        if (level < SAGA_MAP_BADGE_LEVEL_MIN || level > nodes)
            return fail(Format(RANGE, key, level, SAGA_MAP_BADGE_LEVEL_MIN, nodes));
        // Equal levels are refused as well: 5, 10, 10 fails at the third. GetBadgeStatusForLevel
        // depends on this order.
        if (!badges.empty() && level <= badges.back()) return fail(Format(ORDER, key, level));
        badges.push_back(level);
    }
    std::vector<int32_t> decorations;
    for (size_t i = 0; i < dealsToDecorationNodeStatus.size(); ++i) {
        const std::string key = Format("saga_map_decoration_{0}_level", i + 1);
        const int32_t level = remote(key, dealsToDecorationNodeStatus[i]);
        // A decoration has to come before the last level, so with 20 nodes the highest allowed is
        // 19, while a badge may sit on 20.
        if (level < SAGA_MAP_DECORATION_LEVEL_MIN || level > nodes - 1)
            return fail(Format(RANGE, key, level, SAGA_MAP_DECORATION_LEVEL_MIN, nodes - 1));
        if (!decorations.empty() && level <= decorations.back()) return fail(Format(ORDER, key, level));
        // One node can play one part, so a level already taken by a badge is refused here.
        if (Contains(badges, level))
            return fail(
                Format("Firebase: Remote Config parameter \"{0} : {1}\"  was already assigned to one of the "
                       "badges. Make sure all values only exist once",
                       key, level));
        decorations.push_back(level);
    }

    const std::string distanceKey = "saga_map_blocker_level_distance";
    const int32_t distance = remote(distanceKey, defaultBlockerDefinition.blockerLevelsDistance);
    // -1 switches blockers off. Any other distance must leave at least one level behind it: with
    // 20 nodes, 1 to 19.
    if (distance != -1 && (distance < 1 || distance > nodes - 1))
        return fail(
            Format("Firebase: Remote Config parameter \"{0} : {1}\" is outside the range expected: -1 for no "
                   "blocker or a value greater than 1.",
                   distanceKey, distance));
    KivoSagaMapBlockerDefinition blocker(distance, defaultBlockerDefinition.blockerExclusionMode, {});
    const bool hasRange = !defaultBlockerDefinition.excludedBlockerLevels.empty();
    const std::string startKey = "saga_map_blocker_exclude_start_level";
    // The fallback is the first excluded range of the default definition, or 0 if there is none.
    const int32_t start =
        remote(startKey, hasRange ? defaultBlockerDefinition.excludedBlockerLevels.front().startLevel : 0);
    // The range matters only when blockers are on, so with distance -1 even a 0 passes.
    if (distance != -1 && (start < 1 || start > nodes)) return fail(Format(OUTSIDE, startKey, start));
    const std::string endKey = "saga_map_blocker_exclude_end_level";
    const int32_t end = remote(endKey, hasRange ? defaultBlockerDefinition.excludedBlockerLevels.front().endLevel : 0);
    if (distance != -1) {
        if (end < 1 || end > nodes) return fail(Format(OUTSIDE, endKey, end));
        if (end < start)
            return fail(
                Format("Firebase: Remote Config parameter \"{0} : {1}\" invalid! Value must be greater than "
                       "Start Level value: {2}.",
                       endKey, end, start));
    }
    // Replaces the whole list by this single range; further default ranges are not carried over.
    blocker.excludedBlockerLevels = {BlockerExcludeRange{start, end}};
    // Blocker levels follow from distance, exclusion mode and range, so they can be compared with
    // badges and decorations only once all of those are known.
    for (int level : blocker.GetBlockerLevelsForFiniteSagaMap(nodes)) {
        if (Contains(badges, level))
            return fail(
                Format("Firebase: Value for \"{0} : {1}\" was already assigned to one of the badges. Make sure "
                       "all values only exist once.",
                       distanceKey, distance));
        if (Contains(decorations, level))
            return fail(
                Format("Firebase: Value for \"{0} : {1}\"  was already assigned to one of the decorations. "
                       "Make sure all values only exist once.",
                       distanceKey, distance));
    }
    // Nothing can fail from here on, so the four values change together.
    firebaseNumberOfNodes = nodes;
    firebaseBadgeLevels = std::move(badges);
    firebaseDecorationLevels = std::move(decorations);
    firebaseBlockerDefinition = blocker;
}

DateTime KivoHolidayEventsManager::GetNextUnblockTime() {
    FirebaseRemoteConfig* config = RemoteConfig();
    int32_t hours = config
                        ? config->GetRemoteConfigValueInt(CONFIG_BLOCKER_DURATION_KEY, DEFAULT_CONFIG_BLOCKER_DURATION)
                        : DEFAULT_CONFIG_BLOCKER_DURATION;
    // A remote value of 0 or less is raised to one hour, so a blocker holds for at least that
    // long. The wait is counted from the schedule's own time.
    return KivoDateTime::RealTimeAfter(latestDateTimeEver, TimeSpan::FromHours(std::max(hours, 1)));
}

int32_t KivoHolidayEventsManager::GetEndingSoonPopupHoursLeft() {
    FirebaseRemoteConfig* config = RemoteConfig();
    int32_t hours = config
                        ? config->GetRemoteConfigValueInt(CONFIG_ENDING_SOON_POPUP_TIMER_KEY, endingSoonPopupHoursLeft)
                        : endingSoonPopupHoursLeft;
    // The lower limit of 1 keeps the ending-soon prompt possible when the remote value is 0 or
    // negative.
    return std::max(hours, 1);
}

// ---- a won deal

void KivoHolidayEventsManager::OnDealComplete() {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (active) {
        // Must come first: the badge, the end of the tutorials and highestUnlockedLevel are all
        // worked out from the new progress.
        active->IncrementEventProgress();
        const int32_t progress = active->GetEventProgress();
        if (Shared<KivoHolidayEventRewardsStatus> status = active->rewardsStatus())
            status->badgeStatus = GetBadgeStatusForLevel(progress);
        if (hub) hub->LogRewardEarnedAnalytics();
        const DealObjectiveSet* set = GetActiveObjectives();
        // Ends the tutorials with the last tutorial level: with three tutorial objectives, the
        // third win makes progress 3 and switches them off.
        if (tutorialsAreActive && tutorialStartedDefinitionID == active->eventDefinitionId() && set &&
            progress >= int32_t(set->tutorialDealObjectives.size()))
            tutorialsAreActive = false;
        // A win shows interest, so prompts the player had turned off are allowed again and the
        // ignored count starts over.
        if (ShouldTrackEngagement()) {
            eventPopupSuppression().SetDoNotShowEventPromptsChecked(false);
            eventPopupSuppression().ResetEventIgnoredCounter();
        }
    }
    if (KivoObjectiveGoal* goal = currentGoal()) goal->setCurrentGoalState(KivoGoal::GoalState::Awarded);
    if (hub && hub->eventsPlayfieldButton()) hub->eventsPlayfieldButton()->SetButtonVisible(true);
    // Starts the blocker's timer at the moment the player reaches it: with a blocker at 8, winning
    // level 7 makes 8 the highest unlocked level. A negative level, meaning no blocker, cannot
    // match because the highest level is at least 1 here.
    if (active && highestUnlockedLevel() == active->blockerDefinition().blockerLevel()) {
        active->blockerDefinition().SetBlockerState(KivoSagaMapBlockerDefinition::BlockerState::InProgress);
        active->blockerDefinition().SetBlockerUnblockTime(GetNextUnblockTime());
    }
    // Comes before the map is told about the win, since the blocker level passed on is read from
    // this data.
    ConfigureSagaMapDataIfNeeded();
    if (sagaMapWorldSpaceController)
        sagaMapWorldSpaceController->OnDealCompleted(highestUnlockedLevel(), GetNextUnblockTime(),
                                                     sagaMapConfigData && sagaMapConfigData->blockerDefinition
                                                         ? sagaMapConfigData->blockerDefinition->blockerLevel()
                                                         : -1);
}

// Takes the running deal apart: hints, recorded state and cards held by touch go first, then the
// cards. It does not tell the game logic that the table is empty; HandleEventStarted does that
// afterwards.
void KivoHolidayEventsManager::ClearCurrDeal() {
    KivoGameLogic* logic = GameLogic();
    if (!logic) return;
    if (KivoHintManager* hints = logic->hintManagerBase()) hints->ClearHints();
    if (KivoGameLogicState* state = logic->logicStateBase()) state->ResetToBeginning();
    if (Ref<KivoTouchInputManager> touch = KivoTouchInputManager::instance()) touch->CancelTouchingCardGroup();
    for (KivoCardStack* stack : logic->allStacks())
        if (stack) stack->RemoveAllCards();
    logic->StopAutoComplete();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetUIForAfterGame();
}

// ---- hooks

void KivoHolidayEventsManager::DoFirstUpdate() {
    KivoEventManagerBase::DoFirstUpdate();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // Stored once here because DoUpdate and the evaluation use it every frame.
    kivoGameLogic = Ref<KivoGameLogic>(game ? game->gameLogicBase() : nullptr);
    // Objectives and deal data have to be loaded before the status check, which may start a week
    // and pick its first objective.
    LoadDealObjectives();
    if (_holidayEventsData) _holidayEventsData->LoadDealMetadata();
    UpdateLatestDateTimeEver();
    CheckEventsStatus();
    // Runs after the status check so that there can be an active week to receive the weekly
    // progress.
    if (NeedsToMigrateDataFromWeeklyEvents()) {
        // A failed migration stays pending for the next start; the rest of the start-up goes on, so
        // that the map has its configuration and the deal its listeners.
        try {
            MigrateDataFromWeeklyEvents();
        } catch (const std::exception& e) {
            hasMigratedFromWeeklyEvents = false;
            KivoLogger::LogErrorFormat("KivoHolidayEventsManager: the weekly events' history was not taken over: {0}",
                                       e.what());
        }
    }
    // The switch may have been turned off while the week was running, so the saved week is
    // adjusted at each start.
    if (Shared<KivoHolidayEventInstance> active = activeEvent(); active && !AreChallengeLevelsEnabled())
        active->DisableChallengeLevels();
    if (currentDealObjective && currentDealObjective->objectiveInfo == HolidayEventObjectiveInfo::Unknown) {
        // Saved before objectives carried their kind.
        int32_t level = highestUnlockedLevel();
        // Without a running game the objective belongs to the level before the next one: progress
        // 4 gives 5 during a game and 4 without.
        if (!(kivoGameLogic && kivoGameLogic->IsGameInProgress())) --level;
        currentDealObjective->objectiveInfo =
            IsChallengeLevel(level) ? HolidayEventObjectiveInfo::Challenge : HolidayEventObjectiveInfo::Normal;
    }
    if (IsPlayingEventDeal()) {
        InitializeUIForCurrentDealObjective();
        // Brings the objective up to date with the restored table. The update loop passes true
        // instead.
        EvaluateDealObjective(false);
    }
    // AddUnique keeps the handler from being registered a second time.
    if (kivoGameLogic) kivoGameLogic->onCardFlipped.AddUnique({this, &KivoHolidayEventsManager::OnCardFlipped});
    // Built after the migration, which may have changed the active week's progress.
    sagaMapConfigData = CreateSagaMapConfigData();
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, [this] { HandleAdParamsReady(); }});
}

void KivoHolidayEventsManager::DoUpdate(KivoTimeVals timeVals) {
    // The status check schedules from the latest reading: taken first, it is this frame's, so a clock
    // moved on past the queued week does not start the week that just ended again.
    UpdateLatestDateTimeEver();
    KivoEventManagerBase::DoUpdate(timeVals);
    // Goals that are judged at the end of the game or after a move are left out of the evaluation
    // done each frame.
    KivoObjectiveGoal* goal = currentGoal();
    // The goal's own flags are the cheapest part of the test, the deal's type the dearest.
    if (goal && !goal->onlyEvaluateOnGameOver() && !goal->onlyEvaluatePostMovePerformed() && kivoGameLogic &&
        kivoGameLogic->IsGameInProgress() && IsPlayingEventDeal())
        EvaluateDealObjective(true);
    // The time label is refreshed only while the map is open, and its text is empty when the hub
    // is unavailable.
    if (KivoEventsHubSagaMapScreenController* screen = sagaMapUIController())
        if (Shared<KivoHolidayEventInstance> active = activeEvent()) {
            Ref<KivoEventsHubManager> hub = KivoEventsHubManager::IsFeatureAvailable()
                                                ? KivoEventsHubManager::instance()
                                                : Ref<KivoEventsHubManager>();
            screen->UpdateTimeLeftLabel(
                int(active->GetTimeRemainingInEvent().totalSeconds()),
                hub ? hub->GetTimeLeftString(Shared<KivoIEventInstance>(active), true, false) : std::string());
        }
    // The world-space map is driven from here and stands still when no week is active.
    if (sagaMapWorldSpaceController && activeEvent())
        sagaMapWorldSpaceController->DoUpdate(timeVals.deltaGameTime(), timeVals.deltaRealTime());
}

void KivoHolidayEventsManager::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventManagerBase::SaveMyData(writer);
    // Written only if there is one. Every key used here is read again in LoadMyData, so both
    // methods have to change together.
    if (currentDealObjective) writer.SaveMyDataWithPrefix(*currentDealObjective, CURRENT_DEAL_OBJECTIVE_PREFIX);
    writer.SetInt(NUM_REPLAYS_KEY, numReplaysOfCurrentObjective);
    writer.SetDateTime(LATEST_DATE_TIME_EVER_KEY, latestDateTimeEver);
    writer.SetInt(DEAL_OBJECTIVE_SET_INDEX_KEY, activeDealObjectiveSetIndex_);
    writer.SetBool(HAS_MIGRATED_KEY, hasMigratedFromWeeklyEvents);
    writer.SetBool(TUTORIALS_ARE_ACTIVE_KEY, tutorialsAreActive);
    writer.SetInt(TUTORIAL_STARTED_DEFINITION_ID_KEY, tutorialStartedDefinitionID);
}

void KivoHolidayEventsManager::LoadMyData(KivoIStorageReader& reader) {
    // The base class comes first because it restores the weeks, and the next step asks for the
    // active one.
    KivoEventManagerBase::LoadMyData(reader);
    currentDealObjective.reset();
    // An objective belongs to a week, so without an active week the saved one is left unread.
    if (activeEvent()) {
        auto objective = std::make_unique<Objective>();
        reader.LoadMyDataWithPrefix(*objective, CURRENT_DEAL_OBJECTIVE_PREFIX);
        // Without its goal the objective cannot be judged; the next start assigns another.
        if (objective->backingGoal()) currentDealObjective = std::move(objective);
    }
    // A save without this entry starts from the present. The update that follows moves an older
    // saved time up to now and leaves a later one as it is.
    latestDateTimeEver = reader.GetDateTime(LATEST_DATE_TIME_EVER_KEY, KivoDateTime::Now());
    UpdateLatestDateTimeEver();
    numReplaysOfCurrentObjective = reader.GetInt(NUM_REPLAYS_KEY, 0);
    activeDealObjectiveSetIndex_ = reader.GetInt(DEAL_OBJECTIVE_SET_INDEX_KEY, 0);
    // The fallbacks describe a new player: migration still to be done, tutorials on, and no
    // tutorial week chosen yet.
    hasMigratedFromWeeklyEvents = reader.GetBool(HAS_MIGRATED_KEY, false);
    tutorialsAreActive = reader.GetBool(TUTORIALS_ARE_ACTIVE_KEY, true);
    tutorialStartedDefinitionID = reader.GetInt(TUTORIAL_STARTED_DEFINITION_ID_KEY, -1);
}
