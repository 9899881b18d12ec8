// The jigsaw event's calendar: its weeks, parameters, definitions, run of puzzles and the restore
// of past weeks.
#include <climits>

#include "ads/KivoAdManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Culture.h"
#include "engine/base/Format.h"
#include "events/framework/model/KivoMultiRestoreWeeks.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"

namespace {
// The first week any jigsaw definition may stand for, when the content names none.
const DateTime FALLBACK_FIRST_DEFINITION_DATE(2023, 1, 1);

// Gives 0 for a missing event, so an id other than 0 never matches an empty slot.
int32_t IdOf(const Shared<KivoJigsawEventInstance>& instance) { return instance ? instance->eventDefinitionId() : 0; }

// Both bounds are strict: at the exact start or end instant the event does not count as in
// progress.
bool IsInProgressAt(const Shared<KivoJigsawEventInstance>& instance, const DateTime& now) {
    return instance && instance->GetEventStartTime() < now && now < instance->GetEventEndTime();
}
}  // namespace

// ---------------------------------------------------------------- parameters

int32_t KivoJigsawEventsManager::GetPuzzleSizeForPuzzleNumber(int32_t number) const {
    // 0 stands for "no size" and logs nothing; GetPuzzleDataForNextEvent answers it with a default
    // size.
    if (number < 0 || size_t(number) >= firebasePuzzleSize.size()) return 0;
    return firebasePuzzleSize[size_t(number)];
}

// Puzzle numbers count from 0 here: with three default sizes, 0 to 2 are valid and 3 logs the
// error and gives 0.
int32_t KivoJigsawEventsManager::GetDefaultPuzzleSizeForPuzzleNumber(int32_t number) const {
    const std::vector<int32_t>& sizes = GetDefaultPuzzleSizes();
    if (number < 0 || size_t(number) >= sizes.size()) {
        KivoLogger::LogErrorFormat(
            "Unable to find puzzle size for puzzle number {0}! Index out of range - We only have {1} puzzle sizes "
            "data!",
            number, sizes.size());
        return 0;
    }
    return sizes[size_t(number)];
}

// Draws a shape anew on each call, so the cut returned here need not be the one
// GetPuzzleDataForNextEvent draws for the same puzzle later.
Shared<KivoPuzzleShape> KivoJigsawEventsManager::GetPuzzleShapeForPuzzleNumberNextEvent(int32_t number) const {
    if (!jigsawEventsData) return nullptr;
    const int32_t size = GetPuzzleSizeForPuzzleNumber(number);
    return jigsawEventsData->GetPuzzleShapeForSize(size, size);
}

// A day outside 0 to 6, such as 7 or -1, falls back to the default day instead of being wrapped.
DayOfWeek KivoJigsawEventsManager::FireBaseIntToDayOfWeek(int32_t day) const {
    return day >= 0 && day <= 6 ? DayOfWeek(day) : GetDefaultEventRefreshDayOfWeek();
}

void KivoJigsawEventsManager::UpdateDataWithFirebaseRemoteConfigValues() {
    UpdateDataWithFirebaseRemoteConfigValues(firebaseRemoteConfig());
}

// Starts from the defaults on every call, so no remote value of an earlier call lingers once
// remote data is switched off. Remote values then replace them one by one, and a null remote
// leaves each at its default.
void KivoJigsawEventsManager::UpdateDataWithFirebaseRemoteConfigValues(FirebaseRemoteConfig* remote) {
    firebaseEventRefreshDayOfWeek = int32_t(GetDefaultEventRefreshDayOfWeek());
    firebaseEventDurationInDays = GetDefaultEventDurationInDays();
    firebaseNumPuzzles = defaultNumPuzzles;
    firebasePuzzleSize = GetDefaultPuzzleSizes();
    firebasePiecesAwarded = defaultPiecesAwarded;
    firebaseAutoPlacementFeatureAvailable = defaultAutoPlacementFeatureAvailable;
    if (!ShouldUseFirebaseDataForEventParameters()) return;

    auto readInt = [remote](const std::string& key, int32_t fallback) {
        return remote ? remote->GetRemoteConfigValueInt(key, fallback) : fallback;
    };
    firebaseEventRefreshDayOfWeek =
        int32_t(FireBaseIntToDayOfWeek(readInt(START_DAY_KEY, int32_t(GetDefaultEventRefreshDayOfWeek()))));
    firebaseEventDurationInDays = readInt(DURATION_KEY, GetDefaultEventDurationInDays());
    // At least one puzzle with or without a remote config, so a count of 0 or less cannot leave an
    // event without a run.
    firebaseNumPuzzles = remote ? remote->GetRemoteConfigValueIntClamped(NUM_PUZZLES_KEY, defaultNumPuzzles, 1, INT_MAX)
                                : std::max(1, defaultNumPuzzles);
    const std::vector<int32_t>& defaults = GetDefaultPuzzleSizes();
    firebasePuzzleSize.clear();
    // The remote keys count puzzles from 1 while the list counts from 0: n = 0 reads the key made
    // with 1. The list ends up as long as the defaults, even if more puzzles are configured.
    for (size_t n = 0; n < defaults.size(); ++n)
        firebasePuzzleSize.push_back(readInt(Format(PUZZLE_SIZE_KEY_FORMAT, n + 1), defaults[n]));
    firebaseAutoPlacementFeatureAvailable =
        remote ? remote->GetRemoteConfigValueBool(AUTO_PLACEMENT_KEY, defaultAutoPlacementFeatureAvailable)
               : defaultAutoPlacementFeatureAvailable;
    firebasePiecesAwarded = readInt(PIECES_AWARDED_KEY, defaultPiecesAwarded);
    // Has to come after all the reads, since it corrects the fields in place.
    ValidateFirebaseParameters();
}

// Brings the duration, the sizes and the pieces per deal into range. The refresh day and the
// number of puzzles were already checked as they were read.
void KivoJigsawEventsManager::ValidateFirebaseParameters() {
    // An event may not outlast the week between two refresh dates. With the next line, 9 days
    // become 7, while 0 and -3 become 1.
    firebaseEventDurationInDays = std::min(firebaseEventDurationInDays, NUM_DAYS_IN_WEEK);
    if (firebaseEventDurationInDays < 2) firebaseEventDurationInDays = 1;
    const std::vector<int32_t>& defaults = GetDefaultPuzzleSizes();
    // A size out of range is replaced by the default of the same puzzle, not moved to the nearest
    // bound.
    for (size_t n = 0; n < firebasePuzzleSize.size(); ++n)
        if (firebasePuzzleSize[n] < MIN_PUZZLE_SIZE || firebasePuzzleSize[n] > MAX_PUZZLE_SIZE)
            firebasePuzzleSize[n] = n < defaults.size() ? defaults[n] : 0;
    // Also a replacement, not a clamp: 7 gives defaultPiecesAwarded, not 6.
    if (firebasePiecesAwarded < 1 || firebasePiecesAwarded > 6) firebasePiecesAwarded = defaultPiecesAwarded;
}

// Reads the new parameters first, then holds the queued event against them. An event already
// running keeps its times.
void KivoJigsawEventsManager::OnRemoteConfigManagerValuesActivated(const RemoteConfigValues&) {
    UpdateDataWithFirebaseRemoteConfigValues();
    if (ShouldUseFirebaseDataForEventParameters()) CheckFireBaseEventDataChanges();
}

// Compares only the weekday of the start and the length in whole days; a queued event that differs
// in its start hour alone is kept.
bool KivoJigsawEventsManager::NeedToUpdateUpcomingEvent() const {
    Shared<KivoJigsawEventInstance> upcoming = upcomingEvent();
    if (!upcoming) return false;
    const DateTime start = upcoming->GetEventStartTime();
    const int32_t days = int32_t((upcoming->GetEventEndTime() - start).totalDays());
    return start.dayOfWeek() != GetEventRefreshDayOfWeek() || days != GetEventDurationInDays();
}

void KivoJigsawEventsManager::CheckFireBaseEventDataChanges() {
    if (!NeedToUpdateUpcomingEvent()) return;
    // The old event goes before the new one is made. If none can be made, or it shares its
    // definition with the active or expired event, the queue stays empty and
    // CheckForUpcomingEvents can fill it later.
    upcomingEvents.clear();
    Shared<KivoJigsawEventInstance> made = AttemptToCreateUpcomingEvent();
    if (!made || IdOf(made) == IdOf(activeEvent()) || IdOf(made) == IdOf(expiredEvent())) return;
    upcomingEvents.push_back(made);
    HandleEventQueued(made);
}

// ---------------------------------------------------------------- weeks

DateTime KivoJigsawEventsManager::GetNextRefreshDate(const DateTime& date) const {
    // The time of day in the argument is dropped. With a Friday refresh at hour 4, a Wednesday
    // morning and a Wednesday night both give that Friday at 04:00.
    return KivoUtil::FindNextDayAfterDate(date.date(), GetEventRefreshDayOfWeek()).AddHours(eventRefreshHour);
}

// Going back a week first lets the refresh day name itself. With a Friday refresh at 04:00, Friday
// 02:00 gives 04:00 the same day; at 05:00 that moment has passed, and the following refresh date
// is taken.
DateTime KivoJigsawEventsManager::GetNextUpcomingEventRefreshDate() const {
    const DateTime today = GetNextRefreshDate(latestDateTimeEver.AddDays(-NUM_DAYS_IN_WEEK));
    return latestDateTimeEver < today ? today : GetNextRefreshDate();
}

// The definition id stands for the week. A missing event matches nothing, so having no expired
// event never holds back a queued one.
bool KivoJigsawEventsManager::AreEventsScheduledForTheSameWeek(const KivoJigsawEventInstance* a,
                                                               const KivoJigsawEventInstance* b) const {
    return a && b && a->eventDefinitionId() == b->eventDefinitionId();
}

// Gives a week number counted from 1, wrapped into the year's own number of weeks: week 53 in a
// year of 52 becomes (52 % 52) + 1 = 1. A total of 0 skips the modulo, which would divide by zero.
int32_t KivoJigsawEventsManager::GetWeekIndexForDate(const DateTime& date) {
    const int32_t week = KivoUtil::GetWeekOfYear(date, CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday);
    const int32_t weeks =
        KivoUtil::GetTotalNumberOfWeeksInYear(date.year(), CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday);
    return weeks > 0 ? ((week - 1) % weeks) + 1 : week;
}

// Looks first for a definition whose id is the Sunday that begins the date's week, then falls back
// to the list position given by the week of the year. Definitions for badge collection only are
// passed over unless asked for: the schedule leaves them out, the restore takes them in.
Shared<KivoJigsawEventDefinition> KivoJigsawEventsManager::GetEventDefinitionByDate(
    const DateTime& date, bool includeBadgeCollectionOnly) const {
    const std::vector<Shared<KivoJigsawEventDefinition>> definitions = GetEventDefinitionsTyped();
    const DateTime sunday = KivoUtil::FindNextDayAfterDate(date.date(), DayOfWeek::Sunday).AddDays(-NUM_DAYS_IN_WEEK);
    // Packs the date into one number in the form of the ids: year 2023, month 1, day 1 gives
    // 20230000 + 100 + 1 = 20230101.
    const int32_t key = sunday.year() * 10000 + sunday.month() * 100 + sunday.day();
    auto usable = [includeBadgeCollectionOnly](const Shared<KivoJigsawEventDefinition>& d) {
        return d && (includeBadgeCollectionOnly || !d->badgeCollectionOnly);
    };
    for (const Shared<KivoJigsawEventDefinition>& definition : definitions)
        if (definition && definition->definitionId() == key) {
            if (usable(definition)) return definition;
            // The week's own definition exists but may not be used: the search ends and the lookup
            // by position takes over.
            break;
        }
    // Week numbers count from 1 and list positions from 0, so week 1 is the first definition.
    const int32_t position = GetWeekIndexForDate(date) - 1;
    if (position < 0 || size_t(position) >= definitions.size() || !definitions[size_t(position)]) return nullptr;
    Shared<KivoJigsawEventDefinition> found =
        GetEventDefinitionByIdTyped(definitions[size_t(position)]->definitionId());
    return usable(found) ? found : nullptr;
}

// Takes the first definition in the list as the earliest and reads its id as a date, 20230101 for
// example. An empty list, a null entry or an id that is no date gives the fallback.
DateTime KivoJigsawEventsManager::GetFirstDefinitionDateTime() const {
    const std::vector<Shared<KivoJigsawEventDefinition>> definitions = GetEventDefinitionsTyped();
    if (definitions.empty() || !definitions.front()) return FALLBACK_FIRST_DEFINITION_DATE;
    const std::optional<DateTime> date = DateTime::TryParseExact(
        std::to_string(definitions.front()->definitionId()), "yyyyMMdd", Culture::Invariant(), DateTimeStyles::None);
    return date ? *date : FALLBACK_FIRST_DEFINITION_DATE;
}

// ---------------------------------------------------------------- status checks

void KivoJigsawEventsManager::CheckForExpiredEvents() {
    // Goes by the current clock, not by latestDateTimeEver, and the end instant itself is not yet
    // past.
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active || !(KivoDateTime::Now() > active->GetEventEndTime())) return;
    // Only the event that ended last is kept; the other checks compare against it so as not to run
    // its week again.
    expiredEvents.clear();
    expiredEvents.push_back(active);
    std::erase(activeEvents, active);
    // Called once the lists are changed, so activeEvent() no longer gives this event to the code
    // run from here. The local pointer keeps it alive.
    HandleEventExpired(active);
}

// Keeps a running event, else promotes the queued one, else builds this week's event from the
// calendar, as is needed when nothing was queued in time.
void KivoJigsawEventsManager::CheckForActiveEvents() {
    const DateTime now = KivoDateTime::Now();
    if (IsInProgressAt(activeEvent(), now)) return;
    Shared<KivoJigsawEventInstance> upcoming = upcomingEvent();
    if (IsInProgressAt(upcoming, now) && !AreEventsScheduledForTheSameWeek(upcoming.get(), expiredEvent().get())) {
        activeEvents.clear();
        activeEvents.push_back(upcoming);
        std::erase(upcomingEvents, upcoming);
        HandleEventStarted(upcoming);
        return;
    }
    // An active event outside its window, for instance after the clock was set back, is left in
    // place; CheckForExpiredEvents moves it on once its end has passed.
    if (activeEvent()) return;

    DateTime start = GetNextRefreshDate(latestDateTimeEver.AddDays(-NUM_DAYS_IN_WEEK));
    // The refresh date goes by the day alone: on the refresh day before its hour it names the week about
    // to start, and the week still running began a week before it.
    if (latestDateTimeEver < start) start = start.AddDays(-NUM_DAYS_IN_WEEK);
    DateTime end = start.AddDays(GetEventDurationInDays());
    Shared<KivoJigsawEventInstance> expired = expiredEvent();
    if (expired && expired->GetEventEndTime() == end) {
        // This week's event has run: the window is next week's.
        start = GetNextRefreshDate(start);
        end = start.AddDays(GetEventDurationInDays());
    }
    // An event shorter than a week leaves days on which this fails: with 5 days, nothing is built
    // on the last two before the next refresh.
    if (start < latestDateTimeEver && latestDateTimeEver < end) {
        Shared<KivoJigsawEventDefinition> definition = GetEventDefinitionByDate(start, false);
        // The id catches an ended event of this week whose end differs from the one computed here,
        // as after a change of duration.
        if (definition && (!expired || expired->eventDefinitionId() != definition->definitionId())) {
            Shared<KivoJigsawEventInstance> occurrence = CreateEventInstance(definition);
            occurrence->SetEventStartTime(start);
            occurrence->SetEventEndTime(end);
            activeEvents.push_back(occurrence);
            HandleEventStarted(occurrence);
        }
    }
    Shared<KivoJigsawEventInstance> active = activeEvent();
    upcoming = upcomingEvent();
    // A queued event for the week that is now active would only run it a second time.
    if ((active && upcoming && active->eventDefinitionId() == upcoming->eventDefinitionId()) || (!active && !upcoming))
        upcomingEvents.clear();
}

// Keeps at most one event queued. One whose start has come is dropped here, so
// CheckForActiveEvents must run earlier if that same instance is to be promoted.
void KivoJigsawEventsManager::CheckForUpcomingEvents() {
    const DateTime now = KivoDateTime::Now();
    std::erase_if(upcomingEvents,
                  [&](const Shared<KivoJigsawEventInstance>& i) { return !i || !(now < i->GetEventStartTime()); });
    if (!upcomingEvents.empty()) return;
    Shared<KivoJigsawEventInstance> made = AttemptToCreateUpcomingEvent();
    if (!made || IdOf(made) == IdOf(activeEvent()) || IdOf(made) == IdOf(expiredEvent())) return;
    upcomingEvents.push_back(made);
    HandleEventQueued(made);
}

// Only builds the event; the callers compare it with the active and expired ones before queueing
// it. Null when the week has no definition the schedule may use.
Shared<KivoJigsawEventInstance> KivoJigsawEventsManager::AttemptToCreateUpcomingEvent() {
    const DateTime start = GetNextUpcomingEventRefreshDate();
    Shared<KivoJigsawEventDefinition> definition = GetEventDefinitionByDate(start, false);
    if (!definition) return nullptr;
    Shared<KivoJigsawEventInstance> occurrence = CreateEventInstance(definition);
    occurrence->SetEventStartTime(start);
    occurrence->SetEventEndTime(start.AddDays(GetEventDurationInDays()));
    return occurrence;
}

// ---------------------------------------------------------------- starting and ending

std::vector<Shared<KivoJigsawPuzzleData>> KivoJigsawEventsManager::GetPuzzleDataForNextEvent(
    const KivoJigsawEventDefinition& definition) {
    std::vector<Shared<KivoJigsawPuzzleData>> puzzles;
    const int32_t assets = int32_t(definition.jigsawPuzzleAssets().size());
    for (int32_t n = 0; n < GetNumOfPuzzlesForNextEvent(); ++n) {
        // The run cannot go past the artwork: with 3 puzzles configured and 2 assets, n = 2 logs
        // the error and the event gets 2 puzzles.
        if (n == assets) {
            KivoLogger::LogErrorFormat("Unable to populate puzzle {0} for id: {1} - not enough puzzle assets!", assets,
                                       definition.definitionId());
            break;
        }
        int32_t size = GetPuzzleSizeForPuzzleNumber(n);
        if (size == 0) {
            KivoLogger::LogErrorFormat(
                "Unable to find puzzle size number for puzzle {0} for id: {1} - falling back to default puzzle size "
                "instead",
                n, definition.definitionId());
            // Uses the default size of the first puzzle, whatever n is, because n may lie beyond
            // the default list as well.
            size = GetDefaultPuzzleSizeForPuzzleNumber(0);
        }
        Shared<KivoPuzzleShape> shape =
            jigsawEventsData ? jigsawEventsData->GetPuzzleShapeForSize(size, size) : nullptr;
        if (!shape) {
            KivoLogger::LogErrorFormat(
                "Unable to populate puzzle {0} for id: {1} - puzzle shape for size {2} not found!", n,
                definition.definitionId(), size);
            continue;
        }
        puzzles.push_back(MakeShared<KivoJigsawPuzzleData>(size, size, shape->pieceArray));
    }
    return puzzles;
}

// The instance receives its puzzles before ConfigureActiveEvent hands it to the progress view. An
// instance without a definition starts with no puzzles.
void KivoJigsawEventsManager::HandleEventStarted(const Shared<KivoJigsawEventInstance>& instance) {
    Shared<KivoJigsawEventDefinition> definition = instance->eventDefinition();
    instance->HandleEventStarted(
        definition ? GetPuzzleDataForNextEvent(*definition) : std::vector<Shared<KivoJigsawPuzzleData>>{},
        GetPiecesAwardedPerDeal());
    KivoEventManagerBase::HandleEventStarted(instance);
    ConfigureActiveEvent(instance);
    // The flag belongs to the event, so each new one begins as not yet viewed.
    hasViewedActiveEventPuzzleMenu = false;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, &KivoJigsawEventsManager::HandleAdParamsReady});
}

void KivoJigsawEventsManager::HandleEventExpired(const Shared<KivoJigsawEventInstance>& instance) {
    instance->SetEventProgress(instance->GetNumPiecesAwardedForCurrentPuzzle());
    instance->UpdatePuzzleCompletionState(true);
    // During the winning sequence the puzzle UI is left alone. The after-game UI is set only when
    // no game is in progress, so a running deal is not interrupted.
    if (kivoGameLogic && !kivoGameLogic->IsDoingWinningSequence()) {
        DismissPuzzleUI();
        if (!kivoGameLogic->IsGameInProgress())
            if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetUIForAfterGame();
    }
    KivoEventManagerBase::HandleEventExpired(instance);
}

// ---------------------------------------------------------------- restore

bool KivoJigsawEventsManager::HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) {
    // False means that the parameters ask for no restore; once they do, the answer is true even if
    // no week could be restored.
    const std::optional<int32_t> restore = KivoParseMultiRestoreWeeks(parameters, MULTI_RESTORE_KEY);
    if (!restore) return false;
    const int32_t weeks = *restore;
    const int32_t duration = GetEventDurationInDays();
    // Finds the newest week that is over. On a Wednesday, with a Friday refresh and 7 days, 14
    // days back is a Wednesday, and the Friday after it began the week that ended last Friday.
    DateTime base = GetNextRefreshDate(latestDateTimeEver.AddDays(-(duration + NUM_DAYS_IN_WEEK)));
    // The refresh date goes by the day alone: on a week's last morning, before the refresh hour,
    // it names the week still running, which is no past week.
    while (!(base.AddDays(duration) < latestDateTimeEver)) base = base.AddDays(-NUM_DAYS_IN_WEEK);
    const DateTime first = GetFirstDefinitionDateTime();
    for (int32_t i = 0; i < weeks; ++i) {
        const DateTime date = base.AddDays(-NUM_DAYS_IN_WEEK * i);
        if (date < first) break;
        Shared<KivoJigsawEventDefinition> definition = GetEventDefinitionByDate(date, true);
        // Ends the whole restore at the first week without a definition; older weeks are not
        // tried.
        if (!definition) break;
        Shared<KivoJigsawEventInstance> week = CreateEventInstance(definition);
        // Calls the instance's own method, not the manager's, so no board is built, no ad callback
        // registered and no viewed flag reset for a past week.
        week->HandleEventStarted(GetPuzzleDataForNextEvent(*definition), 0);
        week->SetEventStartTime(date);
        week->SetEventEndTime(date.AddDays(duration));
        // Marks every puzzle as rewarded, before the archive is made from this instance: 3 puzzles
        // give ThirdPuzzle.
        if (Shared<KivoJigsawEventRewardsStatus> rewards = week->rewardsStatus())
            rewards->setPuzzleStatus(week->numPuzzles());
        Shared<KivoJigsawEventArchive> archive = CreateEventArchive(week);
        if (Shared<KivoJigsawEventRewardsStatus> rewards = archive->rewardsStatusTyped())
            rewards->SetTotalNumPiecesCompleted(week->GetTotalNumberOfPieces());
        jigsawEventArchiveCollection().AddOrUpdateEventArchive(archive);
    }
    return true;
}
