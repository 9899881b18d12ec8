/*
 * Runs a weekly event in which points from card deals and mini-games fill meters and earn badge
 * tiers. Expiry, activation and queuing move instances between the upcoming, active and expired
 * lists, and their dates come from remote settings or from built-in defaults. Scheduling reads
 * latestDateTimeEver, a clock reading that moves only forward during play, so it has to be
 * refreshed before the event status is checked. The first update loads the remote timing and tier
 * thresholds before any week is made, then hands the start-day reminder to the notification
 * manager. Point awards act on the active instance, and past weeks live in an archive collection
 * that also feeds the totals and the restore.
 */
#include "events/braintraining/KivoBrainTrainingEventsManager.h"

#include <algorithm>
#include <charconv>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/remote/FirebaseRemoteConfig.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Format.h"
#include "events/braintraining/KivoBrainTrainingEventsTexts.h"
#include "events/braintraining/ui/KivoBrainTrainingAnimationConfig.h"
#include "events/braintraining/ui/KivoBrainTrainingEventPageController.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/minigames/KivoMiniGameBase.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/toasts/KivoPlayfieldButtonToast.h"
#include "util/audio/KivoMusicManager.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

namespace texts = kivo_brain_training_events_texts;

// The quoted strings, not the C++ member names, are what content binds to, so a member can be
// renamed freely but a string cannot change without the content changing too.
REFLECT(KivoBrainTrainingEventsManager) {
    using T = KivoBrainTrainingEventsManager;
    r.Field("eventRefreshHour", &T::eventRefreshHour);
    r.Field("eventRefreshDayOfWeek", &T::eventRefreshDayOfWeek);
    r.Field("eventDurationInDays", &T::eventDurationInDays);
    r.Field("cardPointEarnedPerAward", &T::cardPointEarnedPerAward);
    r.Field("numDealsBetweenPlayMiniGameToast", &T::numDealsBetweenPlayMiniGameToast);
    // Content names the concrete collection; the base holds it by its generic type.
    r.Property(
        "eventDefinitionCollection",
        [](const T& m) { return m.eventDefinitionCollection.As<KivoBrainTrainingEventDefinitionCollectionSO>(); },
        [](T& m, const Shared<KivoBrainTrainingEventDefinitionCollectionSO>& c) { m.eventDefinitionCollection = c; });
    r.Field("brainTrainingToastPrefab", &T::brainTrainingToastPrefab);
    r.Field("musicProvider", &T::musicProvider);
    r.Field("warmingUpMusicTrack", &T::warmingUpMusicTrack);
    r.Field("doingWellMusicTrack", &T::doingWellMusicTrack);
    r.Field("animationConfig", &T::animationConfig);
}

// Lower bound for the restore: no week that starts before this date is put into the archive.
const DateTime KivoBrainTrainingEventsManager::dateFeatureIntroduced(2023, 1, 1);

KivoBrainTrainingEventsManager::KivoBrainTrainingEventsManager() : latestDateTimeEver(KivoDateTime::Now()) {}

KivoBrainTrainingEventsManager::~KivoBrainTrainingEventsManager() = default;

// Returns null while there is no game manager, so callers have to test the result before they use
// it.
KivoGameLogic* KivoBrainTrainingEventsManager::kivoGameLogic() const {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

// ---- the schedule

void KivoBrainTrainingEventsManager::UpdateLatestDateTimeEver() {
    // Keeps the highest clock reading seen. If the stored value is 10 March and the device now
    // says 8 March, it stays at 10 March, so turning the clock back does not make the schedule
    // repeat earlier weeks.
    const DateTime now = KivoDateTime::Now();
    if (now > latestDateTimeEver) latestDateTimeEver = now;
}

// The time of day is dropped before the search and eventRefreshHour added after it, so with an
// hour of 10 the start is 10:00 on the refresh day, whatever time the argument carried.
DateTime KivoBrainTrainingEventsManager::NextDefaultStartAfter(const DateTime& date) const {
    return KivoUtil::FindNextDayAfterDate(date.date(), GetDefaultEventRefreshDayOfWeek()).AddHours(eventRefreshHour);
}

// Same calculation with the weekday taken from the remote settings. The hour still comes from
// eventRefreshHour, so remote data can move the day of a start but not its hour.
DateTime KivoBrainTrainingEventsManager::NextRemoteStartAfter(const DateTime& date) const {
    return KivoUtil::FindNextDayAfterDate(date.date(), firebaseEventStartDayOfWeek).AddHours(eventRefreshHour);
}

// Gives a 1-based week number that stays within the weeks of the date's own year. Under the
// first-full-week rule, early January days can still belong to the last week of the previous year:
// a result of 53 in a year of 52 weeks becomes (53 - 1) % 52 + 1 = 1.
int32_t KivoBrainTrainingEventsManager::GetWeekIndexForDate(const DateTime& date) {
    const int32_t week = KivoUtil::GetWeekOfYear(date, CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday);
    const int32_t weeksInYear =
        KivoUtil::GetWeekOfYear(DateTime(date.year(), 12, 31), CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday);
    return (week - 1) % weeksInYear + 1;
}

// Definitions are used in list order, one per week of the year: week 1 takes position 0, week 10
// takes position 9. A list shorter than the year, or an empty slot in it, gives an empty result,
// which MakeOccurrence turns into a week without an event.
Shared<KivoBrainTrainingEventDefinition> KivoBrainTrainingEventsManager::GetEventDefinitionByDate(
    const DateTime& date) const {
    const std::vector<Shared<KivoBrainTrainingEventDefinition>> definitions = GetEventDefinitionsTyped();
    const size_t position = size_t(GetWeekIndexForDate(date) - 1);
    if (position >= definitions.size() || !definitions[position]) return {};
    return GetEventDefinitionByIdTyped(definitions[position]->definitionId());
}

// Returns null when the definition has no entry for the tier, so the caller needs a value of its
// own to fall back on.
const KivoBrainTrainingEventTierPointsConfig* KivoBrainTrainingEventsManager::GetEventPointsConfigForTier(
    const KivoBrainTrainingEventDefinition& definition, Tier tier) const {
    for (const KivoBrainTrainingEventTierPointsConfig& config : GetBrainTrainingTiers(definition))
        if (config.badgeTierLevel() == tier) return &config;
    return nullptr;
}

// The start counts as inside the event and the end does not, so a week may begin at the very
// moment another ends without the two overlapping. An empty event overlaps nothing.
bool KivoBrainTrainingEventsManager::Overlaps(const Shared<KivoBrainTrainingEventInstance>& event,
                                              const DateTime& date) const {
    return event && event->GetEventStartTime() <= date && date < event->GetEventEndTime();
}

Shared<KivoBrainTrainingEventInstance> KivoBrainTrainingEventsManager::MakeOccurrence(
    const Shared<KivoBrainTrainingEventDefinition>& definition, const DateTime& start, const DateTime& end) const {
    // A week the content has no definition for has no event.
    if (!definition) return {};
    Shared<KivoBrainTrainingEventInstance> instance = MakeShared<KivoBrainTrainingEventInstance>(definition);
    instance->SetEventStartTime(start);
    instance->SetEventEndTime(end);
    return instance;
}

// Builds the next week from the remote weekday and duration without queuing it. An empty result
// means that the start falls inside an event already active or queued, or that the week has no
// definition. CheckForUpcomingEvents then tries the default schedule, while the remote settings
// handler leaves the queue empty.
Shared<KivoBrainTrainingEventInstance> KivoBrainTrainingEventsManager::CreateUpcomingEventInstanceWithFirebaseParams()
    const {
    DateTime start = NextRemoteStartAfter(latestDateTimeEver);
    DateTime end = start.AddDays(firebaseEventDurationInDays);
    if (Overlaps(activeEvent(), start) || Overlaps(upcomingEvent(), start)) return {};
    // Overlaps lets a start through when it equals the active event's end, because the end is
    // exclusive. That start is passed over here, and the next one is computed from it.
    if (Shared<KivoBrainTrainingEventInstance> active = activeEvent(); active && active->GetEventEndTime() == start) {
        start = NextRemoteStartAfter(start);
        end = start.AddDays(firebaseEventDurationInDays);
    }
    // Definitions are chosen by Sunday-based weeks, so the start is first moved back to its
    // Sunday. A Wednesday start has day number 3 and goes back three days, which gives every start
    // day of one week the same definition.
    const DateTime sunday = start.AddDays(-int32_t(start.dayOfWeek()));
    return MakeOccurrence(GetEventDefinitionByDate(sunday), start, end);
}

// Keeps just the most recently ended event in expiredEvents, because CheckForActiveEvents compares
// against it to avoid starting the same week again. The local pointer keeps the instance alive
// after it has left the active list, and the handler runs once the lists are up to date.
void KivoBrainTrainingEventsManager::CheckForExpiredEvents() {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    if (!active || !active->IsEventExpired()) return;
    expiredEvents.clear();
    expiredEvents.push_back(active);
    std::erase(activeEvents, active);
    HandleEventExpired(active);
}

// An event in progress is left alone, and a queued one whose time has come takes over the active
// list. A new instance is made for a week already under way only when there is neither.
void KivoBrainTrainingEventsManager::CheckForActiveEvents() {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    if (active && active->IsEventInProgress()) return;
    // The local pointer owns the instance, so it survives being erased from the upcoming list.
    // HandleEventStarted comes last because it looks up the active event to give it its tiers.
    if (Shared<KivoBrainTrainingEventInstance> upcoming = upcomingEvent(); upcoming && upcoming->IsEventInProgress()) {
        activeEvents.clear();
        activeEvents.push_back(upcoming);
        std::erase(upcomingEvents, upcoming);
        HandleEventStarted(upcoming);
        return;
    }
    if (active) return;
    // Someone arriving while this week's event runs joins it at once.
    DateTime start = NextRemoteStartAfter(latestDateTimeEver.AddDays(-NUM_DAYS_IN_WEEK));
    DateTime end = start.AddDays(firebaseEventDurationInDays);
    // A window with the same end as the event that just expired is that event's own week. Moving
    // on to a later start keeps an identical window from being opened a second time.
    if (Shared<KivoBrainTrainingEventInstance> expired = expiredEvent(); expired && expired->GetEventEndTime() == end) {
        start = NextDefaultStartAfter(start);
        end = start.AddDays(firebaseEventDurationInDays);
    }
    if (!(latestDateTimeEver > start && latestDateTimeEver < end)) return;
    Shared<KivoBrainTrainingEventInstance> instance =
        MakeOccurrence(GetEventDefinitionByDate(start.AddDays(GetOffsetDaysToStartOfWeek())), start, end);
    if (!instance) return;
    activeEvents.push_back(instance);
    HandleEventStarted(instance);
}

// Keeps one week queued ahead. Instances that are no longer upcoming are dropped first, since a
// stale one would make the list look filled and block the next week. The remote schedule is tried
// before the default one.
void KivoBrainTrainingEventsManager::CheckForUpcomingEvents() {
    std::erase_if(upcomingEvents,
                  [](const Shared<KivoBrainTrainingEventInstance>& i) { return !i->IsEventUpcoming(); });
    if (!upcomingEvents.empty()) return;
    Shared<KivoBrainTrainingEventInstance> instance = CreateUpcomingEventInstanceWithFirebaseParams();
    if (!instance) {
        const DateTime start = GetDefaultNextUpcomingEventRefreshDate();
        if (Overlaps(activeEvent(), start) || Overlaps(upcomingEvent(), start)) return;
        instance = MakeOccurrence(GetEventDefinitionByDate(start.AddDays(GetOffsetDaysToStartOfWeek())), start,
                                  start.AddDays(GetDefaultEventDurationInDays()));
    }
    if (!instance) return;
    // The instance has to be in the list before the reminder is rescheduled, because
    // GetLocalNotificationsToSchedule reads the start day from the upcoming event.
    upcomingEvents.push_back(instance);
    HandleEventQueued(instance);
    RescheduleStartDayReminder();
}

// Clears the toast countdown, so a wait left over from the previous event cannot hold back the
// first toast of this one. The tiers are given to the instance here, which is why the remote
// thresholds must be loaded before any event can start.
void KivoBrainTrainingEventsManager::HandleEventStarted(const Shared<KivoBrainTrainingEventInstance>& instance) {
    KivoEventManagerBase::HandleEventStarted(instance);
    numDealsUntilNextToastShown = 0;
    if (Shared<KivoBrainTrainingEventInstance> active = activeEvent()) {
        if (ShouldUseFirebaseDataForEventParameters())
            active->SetBrainTrainingTiers(firebaseEventTierPointsConfig);
        else if (Shared<KivoBrainTrainingEventDefinition> definition = active->eventDefinition())
            active->SetBrainTrainingTiers(GetBrainTrainingTiers(*definition));
    }
}

// While a winning sequence plays, the views stay up, the event page is kept and no expiry prompt
// is attempted. The base handling still runs in both cases, so the expiry itself is never held up
// by the animation.
void KivoBrainTrainingEventsManager::HandleEventExpired(const Shared<KivoBrainTrainingEventInstance>& instance) {
    KivoGameLogic* logic = kivoGameLogic();
    if (!(logic && logic->IsDoingWinningSequence())) {
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        if (ui && ui->IsViewDisplayed()) ui->DismissAllViewsImmediately();
        // Dismissed with the rest, the page is let go, so the next opening makes a new one.
        if (eventPageController) {
            Destroy(&eventPageController->node());
            eventPageController.reset();
        }
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        if (game && game->isInitialized()) AttemptToShowEventExpiredPrompt();
    }
    KivoEventManagerBase::HandleEventExpired(instance);
}

Shared<KivoBrainTrainingEventInstance> KivoBrainTrainingEventsManager::CreateEventInstance(
    const Shared<KivoBrainTrainingEventDefinition>& definition) {
    return MakeShared<KivoBrainTrainingEventInstance>(definition);
}

Shared<KivoBrainTrainingEventInstance> KivoBrainTrainingEventsManager::CreateEventInstance(DefinitionLookup lookup) {
    return MakeShared<KivoBrainTrainingEventInstance>(std::move(lookup));
}

// Ownership goes to the caller with the returned pointer, while archives_ remains as a plain typed
// pointer for the counting methods. It does not keep the collection alive, so it is valid only as
// long as the returned collection is. The string argument is ignored.
Shared<KivoBrainTrainingEventsManager::ArchiveCollection> KivoBrainTrainingEventsManager::CreateEventArchives(
    const std::string&) {
    auto archives = MakeShared<KivoBrainTrainingEventArchiveCollection>();
    archives_ = archives.get();
    return Shared<ArchiveCollection>(archives);
}

int32_t KivoBrainTrainingEventsManager::GetNumMiniGamesCompleted() const {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    return (active ? active->totalMiniGamesCompleted : 0) + (archives_ ? archives_->GetNumMiniGamesCompleted() : 0);
}

// Counts one for the active event if its reward is earned, plus one for each archived event with
// an earned reward. An archive entry without a reward status is skipped.
int32_t KivoBrainTrainingEventsManager::GetNumRewardsEarned() const {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    int32_t count = active && active->rewardsStatus() && active->rewardsStatus()->IsRewardEarned() ? 1 : 0;
    if (archives_)
        for (const Shared<KivoIEventArchive>& archive : archives_->GetEventArchives())
            if (archive && archive->rewardsStatus() && archive->rewardsStatus()->IsRewardEarned()) ++count;
    return count;
}

void KivoBrainTrainingEventsManager::ResetFirebaseEventTimingConfigDataToDefault() {
    firebaseEventStartDayOfWeek = GetDefaultEventRefreshDayOfWeek();
    firebaseEventDurationInDays = GetDefaultEventDurationInDays();
}

// The defaults are set first, so each early return leaves a usable schedule. Day and duration are
// accepted or refused together: day 3 with duration 9 fails the second check, and the day goes
// back to its default as well.
void KivoBrainTrainingEventsManager::ValidateAndUpdateLatestEventTimingRemoteConfigData(FirebaseRemoteConfig* config) {
    ResetFirebaseEventTimingConfigDataToDefault();
    if (!ShouldUseFirebaseDataForEventParameters() || !config) return;
    const int32_t day =
        config->GetRemoteConfigValueInt(START_DAY_OF_WEEK_KEY, int32_t(GetDefaultEventRefreshDayOfWeek()));
    if (day < 0 || day > 6) {
        KivoLogger::LogErrorFormatAsException(
            "Day of week number fetched from Firebase is invalid. Expected: 0-6 Actual:{0}! Returning to default value",
            day);
        ResetFirebaseEventTimingConfigDataToDefault();
        return;
    }
    firebaseEventStartDayOfWeek = DayOfWeek(day);
    const int32_t days = config->GetRemoteConfigValueInt(DURATION_KEY, GetDefaultEventDurationInDays());
    firebaseEventDurationInDays = days;
    if (days < 1 || days > 7) {
        KivoLogger::LogErrorFormatAsException(
            "Event Duration number fetched from firebase is invalid. Expected: 1-7 Actual: {0}! Returning to default "
            "value",
            days);
        ResetFirebaseEventTimingConfigDataToDefault();
    }
}

// Fills the remote tier list completely or leaves it empty. Each tier's thresholds from the
// default definition are passed as the fallback values, and the first value out of range discards
// the tiers already added.
void KivoBrainTrainingEventsManager::ValidateAndLoadBrainTrainingEventPointsParameters(FirebaseRemoteConfig* config) {
    firebaseEventTierPointsConfig.clear();
    Shared<KivoBrainTrainingEventDefinition> definition = GetEventDefinitionByIdTyped(MEMORY_DEFAULT_DEFINITION_ID);
    if (!definition) {
        KivoLogger::LogError("KivoBrainTrainingEventsManager: the definition of the default tiers is missing");
        return;
    }
    for (int32_t t = 1; t <= DEFAULT_NUM_TIERS; ++t) {
        const Tier tier = Tier(t);
        const KivoBrainTrainingEventTierPointsConfig* fallback = GetEventPointsConfigForTier(*definition, tier);
        // Zero stands for a tier the definition lacks. It is below the allowed minimum of 1, so
        // unless the remote configuration supplies a value, the check below refuses the tier and
        // the list is emptied.
        const int32_t defaultCard = fallback ? fallback->cardGamePointsRequired() : 0;
        const int32_t defaultMini = fallback ? fallback->miniGamePointsRequired() : 0;
        const int32_t card = config ? config->GetRemoteConfigValueInt(
                                          Format(CARD_POINT_TIER_KEY, t, MEMORY_MINI_GAME_STRING), defaultCard)
                                    : defaultCard;
        const int32_t mini = config ? config->GetRemoteConfigValueInt(
                                          Format(MINI_GAME_POINT_TIER_KEY, t, MEMORY_MINI_GAME_STRING), defaultMini)
                                    : defaultMini;
        if (card < 1 || card > MAX_POINT_THRESHOLD || mini < 1 || mini > MAX_POINT_THRESHOLD) {
            KivoLogger::LogErrorFormatAsException(
                "Unable to load firebase remote config for Brain Training Point Threshold Tier {0}: points thresholds "
                "must be between 0 and 999!",
                EnumName(tier));
            firebaseEventTierPointsConfig.clear();
            return;
        }
        firebaseEventTierPointsConfig.emplace_back(tier, card, mini);
    }
}

// Replaces the queued week when new remote values change its weekday or length. The active event
// keeps its dates, and a queued week that already matches both values is kept as it is.
void KivoBrainTrainingEventsManager::HandleEventTimingRemoteConfigManagerValuesActivated(FirebaseRemoteConfig* config) {
    if (!ShouldUseFirebaseDataForEventParameters()) return;
    ValidateAndUpdateLatestEventTimingRemoteConfigData(config);
    Shared<KivoBrainTrainingEventInstance> upcoming = upcomingEvent();
    if (upcoming && upcoming->GetEventStartTime().dayOfWeek() == firebaseEventStartDayOfWeek &&
        int32_t((upcoming->GetEventEndTime() - upcoming->GetEventStartTime()).totalDays()) ==
            firebaseEventDurationInDays)
        return;
    // Made while the old week still counts against overlaps; that week goes either way, so a new
    // start inside it is queued by the next status check.
    Shared<KivoBrainTrainingEventInstance> instance = CreateUpcomingEventInstanceWithFirebaseParams();
    upcomingEvents.clear();
    // Nothing can be queued for the new settings, but the old week has been removed, so the hub is
    // told here that the events have changed.
    if (!instance) {
        NotifyHubEventsUpdated();
        return;
    }
    if (KivoEventsHubManager::IsFeatureAvailable())
        if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance()) hub->ClearAllEventsHubEventCards();
    upcomingEvents.push_back(instance);
    HandleEventQueued(instance);
    RescheduleStartDayReminder();
}

void KivoBrainTrainingEventsManager::RescheduleStartDayReminder() {
    // The device keeps the reminder of the week queued when it was last asked: a week queued while
    // the app runs (a resume's refresh comes before the once-a-second check moves the weeks on)
    // would otherwise go without one until the next start or resume.
    if (!remindersHandedOver_) return;
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RefreshLocalNotifications();
}

void KivoBrainTrainingEventsManager::OnRemoteValuesActivated(bool) {
    HandleEventTimingRemoteConfigManagerValuesActivated(firebaseRemoteConfig());
}

// ---- hooks

void KivoBrainTrainingEventsManager::DoFirstUpdate() {
    FirebaseRemoteConfig* config = firebaseRemoteConfig();
    // Runs at once only when the configuration has already started; before that the status check
    // below makes the weeks alone.
    if (config)
        config->SetOnRemoteConfigManagerValuesActivated(
            {this, [this](const RemoteConfigValues&) { OnRemoteValuesActivated(false); }});
    ValidateAndUpdateLatestEventTimingRemoteConfigData(config);
    ValidateAndLoadBrainTrainingEventPointsParameters(config);
    KivoEventManagerBase::DoFirstUpdate();
    UpdateLatestDateTimeEver();
    CheckEventsStatus();
    // Registration follows the status check, so a week queued by that check is already there when
    // reminders are asked for. Until the flag is set, RescheduleStartDayReminder does nothing,
    // which keeps the check from refreshing notifications too early.
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance()) {
        notifications->RegisterNotificationProvider(this);
        remindersHandedOver_ = true;
    }
}

void KivoBrainTrainingEventsManager::DoUpdate(KivoTimeVals timeVals) {
    // The status check schedules from the latest reading: taken first, it is this frame's, so a clock
    // moved on past the queued week does not start the week that just ended again.
    UpdateLatestDateTimeEver();
    KivoEventManagerBase::DoUpdate(timeVals);
    // Without the page shown nothing else is looked up.
    if (!eventPageController) return;
    if (Shared<KivoBrainTrainingEventInstance> active = activeEvent()) {
        Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
        eventPageController->UpdateTimeLeftLabel(
            int32_t(active->GetTimeRemainingInEvent().totalSeconds()),
            hub ? hub->GetTimeLeftString(Shared<KivoIEventInstance>(active), true, false) : std::string());
        eventPageController->HandleEventPageInteractivity();
    }
}

void KivoBrainTrainingEventsManager::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventManagerBase::SaveMyData(writer);
    writer.SetDateTime(LATEST_DATE_TIME_EVER_KEY, latestDateTimeEver);
    writer.SetInt(NUM_DEALS_UNTIL_NEXT_TOAST_KEY, numDealsUntilNextToastShown);
    writer.SetBool(HAS_VIEWED_FTUE_OVERLAY_KEY, hasViewedFTUEOverlay);
}

void KivoBrainTrainingEventsManager::LoadMyData(KivoIStorageReader& reader) {
    KivoEventManagerBase::LoadMyData(reader);
    // With no saved reading the current time is used. A saved one is then raised to the present by
    // the update at the end, but not lowered if the device clock has gone back since the save.
    latestDateTimeEver = reader.GetDateTime(LATEST_DATE_TIME_EVER_KEY, KivoDateTime::Now());
    numDealsUntilNextToastShown = reader.GetInt(NUM_DEALS_UNTIL_NEXT_TOAST_KEY, 0);
    hasViewedFTUEOverlay = reader.GetBool(HAS_VIEWED_FTUE_OVERLAY_KEY, false);
    UpdateLatestDateTimeEver();
}

// ---- points

bool KivoBrainTrainingEventsManager::IsEventDeal(const Shared<KivoDealBase>& deal) const {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    if (!deal || !active || (active->IsEventCompleted() && !active->hasPendingBadgeAnimation)) return false;
    return deal->type == KivoDealBase::Type::Random || deal->type == KivoDealBase::Type::Winning ||
           deal->type == KivoDealBase::Type::Numbered;
}

Shared<KivoIEventInstance> KivoBrainTrainingEventsManager::GetEventForCurrentDeal() const {
    return IsPlayingEventDeal() ? Shared<KivoIEventInstance>(activeEvent()) : Shared<KivoIEventInstance>();
}

// Unlike the instance's method of the same name, this asks whether there is still something to
// complete and does not itself look at the clock. The award methods use the instance's version.
bool KivoBrainTrainingEventsManager::IsEventInProgress() const {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    return active && !active->IsEventCompleted();
}

// Returns true only when the points were counted. Once the card meter is full, the points are
// added to cardGamePendingInvalidPoints and the event's progress does not change. Completion is
// tested after the tier step, since that step can be the one that finishes the event.
bool KivoBrainTrainingEventsManager::AttemptToAwardCardPoint() {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    if (!active || !active->IsEventInProgress()) return false;
    if (active->HasCollectedAllCardGamePoints()) {
        active->cardGamePendingInvalidPoints += cardPointEarnedPerAward;
        return false;
    }
    active->MarkEventAttempted();
    active->IncrementCardGamePoints(cardPointEarnedPerAward);
    active->AttemptToProgressToNextTier();
    if (active->IsEventCompleted()) HandleGameCompleted();
    return true;
}

bool KivoBrainTrainingEventsManager::AttemptToAwardMiniGamePoints(int32_t points) {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    if (!active || !active->IsEventInProgress()) return false;
    // A completed event keeps its last meters full, so later awards would find the last badge earned
    // again: only the award that completes it earns the badge, pends its animation and reports it.
    const bool wasCompleted = active->IsEventCompleted();
    // The instance reports how many points it accepted, and the rest is recorded as surplus. If 30
    // are awarded and 20 fit, miniGamePendingInvalidPoints grows by 10. The method returns true
    // even when nothing fits, unlike the card version.
    const int32_t added = active->IncrementMiniGamePoints(points);
    active->miniGamePendingInvalidPoints += points - added;
    if (wasCompleted) return true;
    active->AttemptToProgressToNextTier();
    if (active->IsEventCompleted()) HandleGameCompleted();
    return true;
}

void KivoBrainTrainingEventsManager::HandleGameCompleted() {
    OnEventDealReset();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "CompletedPassiveEvent");
}

// Counts down one step per deal and stops at zero, the value at which ShouldShowPlayMiniGameToast
// allows the toast. From 2, the toast becomes possible after two deals.
void KivoBrainTrainingEventsManager::OnEventGameDealt() {
    numDealsUntilNextToastShown = std::max(0, numDealsUntilNextToastShown - 1);
}

bool KivoBrainTrainingEventsManager::ShouldShowPlayMiniGameToast() const {
    return ToastStillValid() && numDealsUntilNextToastShown == 0;
}

// The toast makes sense only while the card meter is full and the event is unfinished, when
// further card points are refused and mini-game points are what is left to earn.
bool KivoBrainTrainingEventsManager::ToastStillValid() const {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    return active && !active->IsEventCompleted() && active->HasCollectedAllCardGamePoints();
}

// ---- restore and reminder

bool KivoBrainTrainingEventsManager::HandleMultiRestoreParameters(
    const std::map<std::string, std::string>& parameters) {
    auto found = parameters.find(MULTI_RESTORE_KEY);
    if (found == parameters.end()) return false;
    const std::string& text = found->second;
    int32_t weeks = 0;
    // The whole text must be a number. \"3\" is accepted, while \"3x\" stops before the end, \"
    // 3\" does not parse, and a number too large for 32 bits sets the error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), weeks);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        KivoLogger::LogError("Skipping Reward Collection Restore: Number of weeks to restore is not an integer");
        return false;
    }
    if (weeks <= 0) {
        KivoLogger::LogError(
            Format("Skipping Reward Collection Restore: Number of reward collection weeks to restore is out of range. "
                   "Restore weeks = {0}.",
                   weeks));
        return false;
    }
    // Goes back far enough to begin with a week that is over. With a 7-day duration, a Monday
    // refresh day and the clock on Wednesday the 15th, 14 days back is the 1st, and the next
    // Monday is the 6th. That week ended on the 13th.
    const DateTime first = NextDefaultStartAfter(latestDateTimeEver.AddDays(-(GetDefaultEventDurationInDays() + 7)));
    for (int32_t i = 0; i < weeks; ++i) {
        const DateTime start = first.AddDays(-NUM_DAYS_IN_WEEK * i);
        // The loop walks backwards in time, so once one start is too early all later ones are too,
        // and it can stop. This also bounds the work for a very large week count. A missing
        // definition only skips its own week, since an earlier one may have content.
        if (start < dateFeatureIntroduced) break;
        Shared<KivoBrainTrainingEventInstance> instance =
            MakeOccurrence(GetEventDefinitionByDate(start), start, start.AddDays(GetDefaultEventDurationInDays()));
        if (!instance) continue;
        // Progress and badge tier are set before the archive is created from this instance, so
        // that the archived week stands as fully completed.
        instance->SetEventProgress(instance->GetNumberOfLevelsInEvent());
        if (auto status = instance->rewardsStatus()) status->highestCompletedBadgeTier = Tier::Fourth;
        Shared<KivoBrainTrainingEventArchive> archive = CreateEventArchive(instance);
        KivoMiniGameBase* miniGame = GetMiniGame();
        const int32_t perGame = miniGame ? miniGame->GetMaxPointsPerMiniGame() : 0;
        // The number of games is the points needed divided by the most one game can give, rounded
        // down: 95 points at 10 per game give 9. Without a mini-game, or with a maximum of zero,
        // the count is 0 and no division takes place.
        archive->SetMiniGamesCompleted(perGame > 0 ? instance->GetTotalMiniGamePointsNeeded() / perGame : 0);
        eventArchiveCollectionTyped().AddOrUpdateEventArchive(archive);
    }
    // True means that the parameter was present and valid, even if no week ended up in the
    // archive.
    return true;
}

std::vector<KivoNotification> KivoBrainTrainingEventsManager::GetLocalNotificationsToSchedule() {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    Shared<KivoBrainTrainingEventInstance> upcoming = upcomingEvent();
    if (!notifications || !notifications->localNotificationsEnabled() || !upcoming) return {};
    // The reminder uses the calendar day of the start with its own fixed time of day, so it does
    // not follow eventRefreshHour. A time already past on the device clock gives no reminder,
    // which can happen when a week is queued late on its start day.
    const DateTime fire = upcoming->GetEventStartTime()
                              .date()
                              .AddHours(DEFAULT_NOTIFICATION_HOUR)
                              .AddMinutes(DEFAULT_NOTIFICATION_MINUTE);
    if (fire < KivoDateTime::Now()) return {};
    KivoNotificationUserInfo info;
    info[NOTIFICATION_FLAG] = true;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    const std::string appTitle = game ? game->GetAppTitleForNotifications() : std::string();
    return {KivoNotification(int32_t(KivoNotificationManager::KivoRequestCodes::BrainTrainEvent), -1,
                             NOTIFICATION_CHANNEL, KivoLocalization::Get(texts::REMINDER_TITLE),
                             KivoLocalization::Get(texts::REMINDER_BODY, appTitle), fire,
                             notifications->GetDefaultSmallNotificationIconName(), notifications->DefaultIconName(), "",
                             0, KivoNotification::RepeatInterval::NoRepeat, info)};
}
