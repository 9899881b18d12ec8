// The garden event's calendar: its weeks and their definitions, the status checks, starting and
// ending an occurrence, and the restore of past weeks.
#include <charconv>

#include "cardtable/logic/KivoGameLogic.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"

namespace {
// Both ends are exclusive: at the exact start or end the occurrence is not in progress. A null
// instance is never in progress.
bool IsInProgressAt(const Shared<KivoRoyalGardenEventInstance>& instance, const DateTime& now) {
    return instance && instance->GetEventStartTime() < now && now < instance->GetEventEndTime();
}
}  // namespace

// ---------------------------------------------------------------- weeks

DateTime KivoRoyalGardenEventsManager::GetNextRefreshDate(const DateTime& date) const {
    // The time of day is cut off before the search, so the result depends only on the calendar day
    // of the argument. The refresh hour is added afterwards.
    return KivoUtil::FindNextDayAfterDate(date.date(), GetEventRefreshDayOfWeek()).AddHours(eventRefreshHour);
}

DateTime KivoRoyalGardenEventsManager::GetNextUpcomingEventRefreshDate() const {
    // Searching from seven days back finds the latest refresh day, today included. With a refresh
    // on Thursday at 10:00, Thursday 08:00 still lies before today's refresh and gets it; Thursday
    // 11:00 moves on to the next week.
    const DateTime today = GetNextRefreshDate(latestDateTimeEver.AddDays(-NUM_DAYS_IN_WEEK));
    return latestDateTimeEver < today ? today : GetNextRefreshDate();
}

bool KivoRoyalGardenEventsManager::AreEventsScheduledForTheSameWeek(const KivoRoyalGardenEventInstance* a,
                                                                    const KivoRoyalGardenEventInstance* b) const {
    // Weeks are compared by definition id, not by their dates. If either side is missing the
    // answer is false, so a missing occurrence never blocks another.
    return a && b && a->eventDefinitionId() == b->eventDefinitionId();
}

int32_t KivoRoyalGardenEventsManager::GetWeekIndexForDate(const DateTime& date) {
    const int32_t week = KivoUtil::GetWeekOfYear(date, CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday);
    const int32_t weeks =
        KivoUtil::GetWeekOfYear(DateTime(date.year(), 12, 31), CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday);
    // Wraps week numbers beyond this year's last one: week 53 in a year of 52 becomes ((53 - 1) %
    // 52) + 1 = 1. The result counts from one.
    return weeks > 0 ? ((week - 1) % weeks) + 1 : week;
}

Shared<KivoRoyalGardenEventDefinition> KivoRoyalGardenEventsManager::GetEventDefinitionByDate(
    const DateTime& date, bool includeBadgeCollectionOnly) const {
    const std::vector<Shared<KivoRoyalGardenEventDefinition>> definitions = GetEventDefinitionsTyped();
    // A week is keyed by the Sunday that begins it: for a Wednesday, the next Sunday is found and
    // seven days are taken off. The key packs year, month and day as decimal digits, so month 6
    // and day 8 add 608 to the year times 10000.
    const DateTime sunday = KivoUtil::FindNextDayAfterDate(date.date(), DayOfWeek::Sunday).AddDays(-NUM_DAYS_IN_WEEK);
    const int32_t key = sunday.year() * 10000 + sunday.month() * 100 + sunday.day();
    auto usable = [includeBadgeCollectionOnly](const Shared<KivoRoyalGardenEventDefinition>& d) {
        return d && (includeBadgeCollectionOnly || !d->badgeCollectionOnly);
    };
    // Looked up in the one copy of the list rather than in a fresh copy for each id.
    auto byId = [&definitions](int32_t id) -> const Shared<KivoRoyalGardenEventDefinition>* {
        for (const auto& d : definitions)
            if (d && d->definitionId() == id) return &d;
        return nullptr;
    };
    // A dated entry that exists but is for badge collection only does not end the search when such
    // entries are excluded; the position in the list is tried next.
    if (const auto* found = byId(key); found && usable(*found)) return *found;
    // The week's place in the list stands in; a list shorter than the year has none there.
    const int32_t position = GetWeekIndexForDate(date) - 1;
    if (position < 0 || size_t(position) >= definitions.size() || !definitions[size_t(position)]) return nullptr;
    // Looked up again by id, so if several entries share an id the first one in the list wins. The
    // badge-only rule applies here too.
    const auto* found = byId(definitions[size_t(position)]->definitionId());
    return found && usable(*found) ? *found : nullptr;
}

// ---------------------------------------------------------------- status checks

void KivoRoyalGardenEventsManager::CheckForExpiredEvents() {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    if (!active || !active->IsEventExpired()) return;
    // At most one expired occurrence is kept, and it replaces the one before. CheckForActiveEvents
    // and CheckForUpcomingEvents compare against it to avoid running the same week again.
    expiredEvents.clear();
    expiredEvents.push_back(active);
    // Taken off the active list before the handler runs; the local reference keeps the occurrence
    // alive meanwhile.
    std::erase(activeEvents, active);
    HandleEventExpired(active);
}

// Fills an empty active slot, first from the queued occurrence and then from the calendar. Running
// occurrences are judged by the current clock, but the calendar window uses latestDateTimeEver,
// which never goes back, so a clock set back does not reopen an earlier week.
void KivoRoyalGardenEventsManager::CheckForActiveEvents() {
    const DateTime now = KivoDateTime::Now();
    if (IsInProgressAt(activeEvent(), now)) return;
    Shared<KivoRoyalGardenEventInstance> upcoming = upcomingEvent();
    Shared<KivoRoyalGardenEventInstance> expired = expiredEvent();
    if (IsInProgressAt(upcoming, now) && !AreEventsScheduledForTheSameWeek(upcoming.get(), expired.get())) {
        activeEvents.clear();
        activeEvents.push_back(upcoming);
        std::erase(upcomingEvents, upcoming);
        HandleEventStarted(upcoming);
        return;
    }
    // An occurrence that is active but not in progress by the clock still holds the slot, so no
    // second one is made beside it.
    if (activeEvent()) return;

    DateTime start = GetNextRefreshDate(latestDateTimeEver.AddDays(-NUM_DAYS_IN_WEEK));
    // The refresh date goes by the day alone: on the refresh day before its hour it names the week about
    // to start, and the week still running began a week before it.
    if (latestDateTimeEver < start) start = start.AddDays(-NUM_DAYS_IN_WEEK);
    DateTime end = start.AddDays(GetEventDurationInDays());
    if (expired && expired->GetEventEndTime() == end) {
        // This week's occurrence has run: the window is next week's.
        start = GetNextRefreshDate(start);
        end = start.AddDays(GetEventDurationInDays());
    }
    // The week must have begun and not ended by the latest time, and must not start before the
    // feature came in. The very moment of the start is still too early, since the comparison is
    // strict.
    if (start < latestDateTimeEver && latestDateTimeEver < end && !(start < dateFeatureIntroduced())) {
        Shared<KivoRoyalGardenEventDefinition> definition = GetEventDefinitionByDate(start, false);
        if (definition && (!expired || expired->eventDefinitionId() != definition->definitionId())) {
            Shared<KivoRoyalGardenEventInstance> occurrence = CreateEventInstance(definition);
            occurrence->SetEventStartTime(start);
            occurrence->SetEventEndTime(end);
            // Checked before the occurrence enters the list, so a week that has already expired is
            // never announced as started.
            if (AreEventsScheduledForTheSameWeek(occurrence.get(), expired.get())) return;
            activeEvents.push_back(occurrence);
            HandleEventStarted(occurrence);
        }
    }
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    upcoming = upcomingEvent();
    const int32_t activeId = active ? active->eventDefinitionId() : 0;
    const int32_t upcomingId = upcoming ? upcoming->eventDefinitionId() : 0;
    // If the week just started from the calendar was also waiting in the queue, the queued copy is
    // dropped so that it cannot start a second time.
    if (bool(active) == bool(upcoming) && activeId == upcomingId) upcomingEvents.clear();
}

void KivoRoyalGardenEventsManager::CheckForUpcomingEvents() {
    const DateTime now = KivoDateTime::Now();
    // Entries whose start has come are removed here. CheckForActiveEvents can promote a queued
    // occurrence only if it runs before this; otherwise it has to build the week from the
    // calendar.
    std::erase_if(upcomingEvents,
                  [&](const Shared<KivoRoyalGardenEventInstance>& i) { return !i || !(now < i->GetEventStartTime()); });
    // One queued occurrence is enough; another is made only when the list is empty.
    if (!upcomingEvents.empty()) return;
    Shared<KivoRoyalGardenEventInstance> made = AttemptToCreateUpcomingEvent();
    if (!made || AreEventsScheduledForTheSameWeek(made.get(), activeEvent().get()) ||
        AreEventsScheduledForTheSameWeek(made.get(), expiredEvent().get()))
        return;
    upcomingEvents.push_back(made);
    HandleEventQueued(made);
}

Shared<KivoRoyalGardenEventInstance> KivoRoyalGardenEventsManager::AttemptToCreateUpcomingEvent() {
    const DateTime start = GetNextUpcomingEventRefreshDate();
    // No week starts before the garden came in: the definitions of those weeks also stand for the
    // same weeks of later years, so they cannot be switched off in the list.
    if (start < dateFeatureIntroduced()) return nullptr;
    // Badge-only definitions are left out, so such a week yields no upcoming event.
    Shared<KivoRoyalGardenEventDefinition> definition = GetEventDefinitionByDate(start, false);
    if (!definition) return nullptr;
    Shared<KivoRoyalGardenEventInstance> occurrence = CreateEventInstance(definition);
    occurrence->SetEventStartTime(start);
    occurrence->SetEventEndTime(start.AddDays(GetEventDurationInDays()));
    return occurrence;
}

// ---------------------------------------------------------------- starting and ending

void KivoRoyalGardenEventsManager::StartOccurrence(KivoRoyalGardenEventInstance& instance) {
    instance.HandleEventStarted();
}

void KivoRoyalGardenEventsManager::HandleEventStarted(const Shared<KivoRoyalGardenEventInstance>& instance) {
    // The instance is started before the base handles the event. The viewed flag is cleared last,
    // because it belongs to a single occurrence and the new board has not been seen.
    StartOccurrence(*instance);
    KivoEventManagerBase::HandleEventStarted(instance);
    hasViewedActiveEventGameScreen = false;
}

void KivoRoyalGardenEventsManager::HandleEventExpired(const Shared<KivoRoyalGardenEventInstance>& instance) {
    // The tier reached is written as the progress before the base handles the expiry;
    // CompareProgress ranks occurrences by that value.
    instance->SetEventProgress(instance->currentTierIndex);
    // During a winning sequence the screen is left alone. Otherwise it closes to the hub, and if
    // no game is running the UI switches to its after-game state.
    if (kivoGameLogic && !kivoGameLogic->IsDoingWinningSequence()) {
        DismissRoyalGardenScreen(true);
        if (!kivoGameLogic->IsGameInProgress())
            if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetUIForAfterGame();
    }
    KivoEventManagerBase::HandleEventExpired(instance);
}

// ---------------------------------------------------------------- restore

bool KivoRoyalGardenEventsManager::HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) {
    // Restores past weeks as fully completed, going back from the last week that has ended.
    // Returns false when the parameter is absent or invalid.
    auto found = parameters.find(MULTI_RESTORE_KEY);
    if (found == parameters.end()) return false;
    const std::string& text = found->second;
    int32_t weeks = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), weeks);
    // The whole text must be one number: "3x", " 3" and "+3" all fail, as does a value too large
    // for 32 bits. "-2" parses and is refused by the range check.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        KivoLogger::LogError("Skipping Reward Collection Restore: Number of weeks to restore is not an integer");
        return false;
    }
    if (weeks <= 0) {
        KivoLogger::LogErrorFormat(
            "Skipping Reward Collection Restore: Number of reward collection weeks to restore is out of range. Restore "
            "weeks = {0}.",
            weeks);
        return false;
    }
    const int32_t duration = GetEventDurationInDays();
    DateTime first = GetNextRefreshDate(latestDateTimeEver.AddDays(-(duration + NUM_DAYS_IN_WEEK)));
    // The refresh date goes by the day alone: on a week's last morning, before the refresh hour,
    // it names the week still running, which is no past week.
    while (!(first.AddDays(duration) < latestDateTimeEver)) first = first.AddDays(-NUM_DAYS_IN_WEEK);
    for (int32_t i = 0; i < weeks; ++i) {
        const DateTime date = first.AddDays(-NUM_DAYS_IN_WEEK * i);
        Shared<KivoRoyalGardenEventDefinition> definition = GetEventDefinitionByDate(date, true);
        // Going further back cannot pass this point: the first week before the feature, or without
        // a definition, ends the loop. Weeks already restored stay, and the method still returns
        // true.
        if (date < dateFeatureIntroduced() || !definition) break;
        Shared<KivoRoyalGardenEventInstance> week = CreateEventInstance(definition);
        // Only the instance itself is started. HandleEventStarted would also run the base's
        // handling and clear the viewed flag of the current event.
        StartOccurrence(*week);
        week->SetEventStartTime(date);
        week->SetEventEndTime(date.AddDays(duration));
        const int32_t tiers = week->maxTier();
        // Every garden of a restored week counts as done, so its archive reads as completed.
        week->currentTierIndex = tiers;
        week->SetEventProgress(tiers);
        if (Shared<KivoRoyalGardenEventRewardsStatus> rewards = week->rewardsStatus())
            rewards->gardenStatus = KivoRoyalGardenEventGardenStatus(tiers);
        royalGardenEventArchiveCollection().AddOrUpdateEventArchive(CreateEventArchive(week));
        RecordEventArchive(week);
    }
    return true;
}
