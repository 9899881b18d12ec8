// History made without playing: completed past weeks from a restore link, and the weekly
// events' history taken over once.
#include <algorithm>
#include <stdexcept>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "engine/base/Format.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/model/KivoMultiRestoreWeeks.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

// True means that the restore parameter was found and understood, not that weeks were recorded; a
// link whose weeks have no definitions still returns true.
bool KivoHolidayEventsManager::HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) {
    const std::optional<int32_t> restore = KivoParseMultiRestoreWeeks(parameters, MULTI_RESTORE_KEY);
    if (!restore) return false;
    const int32_t weeks = *restore;
    // Starts the search one event length plus one week back. With seven-day events that is 14
    // days, so the date found is normally the start of the latest week that has already ended.
    DateTime first = GetNextRefreshDate(latestDateTimeEver.AddDays(-(eventDurationInDays + NUM_DAYS_IN_WEEK)));
    // The refresh date goes by the day alone: on a week's last morning, before the refresh hour,
    // it names the week still running, which is no past week.
    while (!(first.AddDays(eventDurationInDays) < latestDateTimeEver)) first = first.AddDays(-NUM_DAYS_IN_WEEK);
    // The highest badge; a layout with more badge levels than tiers still tops out at the fifth,
    // which is also the last tier a stored record may carry.
    const auto badge = KivoHolidayEventBadgeStatus(
        std::min(int32_t(GetBadgeLevelsForCurrentEvent().size()), int32_t(KivoHolidayEventBadgeStatus::FifthBadge)));
    // Each step goes one more week into the past: i = 2 starts 14 days before the first. A week
    // without a definition is skipped but uses up its turn, so fewer weeks than requested may be
    // recorded.
    for (int32_t i = 0; i < weeks; ++i) {
        const DateTime start = first.AddDays(-double(NUM_DAYS_IN_WEEK) * i);
        // Later steps only go further back, so the first start that is too early ends the loop.
        if (start < dateFeatureIntroduced) break;
        Shared<KivoHolidayEventDefinition> definition = GetEventDefinitionByStartDate(start);
        if (!definition) continue;
        Shared<KivoHolidayEventInstance> week = CreateEventInstance(definition);
        week->SetEventStartTime(start);
        week->SetEventEndTime(start.AddDays(eventDurationInDays));
        // Full progress makes the week count as completed.
        week->SetEventProgress(week->GetNumberOfLevelsInEvent());
        if (Shared<KivoHolidayEventRewardsStatus> status = week->rewardsStatus()) status->badgeStatus = badge;
        RecordEventArchive(week);
    }
    return true;
}

// Turns each weekly archive into a holiday archive, then carries the running week over and
// replaces a weekly deal left on the table. Does nothing once the flag is set. It can throw, and
// DoFirstUpdate catches that.
void KivoHolidayEventsManager::MigrateDataFromWeeklyEvents() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!weekly || hasMigratedFromWeeklyEvents) return;
    Shared<KivoHolidayEventInstance> active = activeEvent();
    int32_t dealsCompleted = 0;
    for (const Shared<KivoWeeklyEventsWeekArchive>& archive : weekly->archives.GetWeekArchives()) {
        if (!archive) continue;
        // Added before the active week is skipped, so its deals also count when deciding whether
        // the player is new.
        dealsCompleted += archive->dealsCompleted;
        // Holiday definition ids are one above the weekly ones: weekly 4 is holiday 5.
        // MigrateActiveEventDataFromWeeklyEvents uses the same shift.
        const int32_t definitionId = archive->definitionId + 1;
        // The active week is carried over below, not archived.
        if (active && definitionId == active->eventDefinitionId() && archive->startDate == active->GetEventStartTime())
            continue;
        Shared<KivoHolidayEventDefinition> definition = GetEventDefinitionByIdTyped(definitionId);
        if (!definition)
            throw std::runtime_error(Format("no holiday event definition {0} for the weekly week starting {1}",
                                            definitionId, archive->startDate.ToString()));
        Shared<KivoHolidayEventInstance> week = CreateEventInstance(definition);
        week->SetEventStartTime(archive->startDate);
        week->SetEventEndTime(archive->endDate);
        // A completed week gets the level count of its holiday layout, even if the weekly deal
        // count differs; an unfinished one keeps its deal count.
        week->SetEventProgress(archive->hasBeenCompleted ? week->GetNumberOfLevelsInEvent() : archive->dealsCompleted);
        if (Shared<KivoHolidayEventRewardsStatus> status = week->rewardsStatus()) {
            // Converted by number, so the tiers of both enums must keep matching values.
            status->badgeStatus = KivoHolidayEventBadgeStatus(int32_t(archive->badgeEarnedStatus));
            status->useLegacyTravelBadge = archive->eventType == KivoWeeklyEventType::TRAVEL;
        }
        RecordEventArchive(week);
    }
    // Whoever has finished a deal before is no newcomer: the tutorials and the waiting period for
    // new users are dropped.
    if (dealsCompleted > 0) {
        tutorialsAreActive = false;
        if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance()) hub->RemoveEventLockoutForNewUsers();
    }
    MigrateActiveEventDataFromWeeklyEvents();
    KivoGameLogic* logic = GameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    // A deal of the old type has to go. The next holiday level replaces it if the active week is
    // running and unfinished, otherwise a random game does.
    if (deal && deal->type == KivoDealBase::Type::WeeklyEvent) {
        logic->SetDontShowNextInterstitial();
        hasReplacedWeeklyEventsDealAfterMigration = true;
        active = activeEvent();
        if (active && !active->IsEventCompleted() && active->IsEventInProgress())
            DealNextHolidayEventGame();
        else
            logic->DealNewRandomGame();
    }
    // Set last, so an exception anywhere above leaves the migration pending.
    hasMigratedFromWeeklyEvents = true;
}

void KivoHolidayEventsManager::MigrateActiveEventDataFromWeeklyEvents() {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!active || !weekly) return;
    Shared<KivoWeeklyEventsWeekArchive> archive = weekly->archives.GetArchiveForWeek(latestDateTimeEver);
    // The week is matched by date and by shifted id; if either does not fit, the active week keeps
    // its own progress.
    if (!archive || archive->definitionId + 1 != active->eventDefinitionId()) return;
    active->SetEventProgress(archive->dealsCompleted);
    // The player already knows this week from the weekly events, so the new-event prompt is held
    // back.
    active->MarkEventStartedPopupSeen();
    if (archive->dealsCompleted > 0) active->MarkEventAttempted();
    if (Shared<KivoHolidayEventRewardsStatus> status = active->rewardsStatus())
        status->badgeStatus = KivoHolidayEventBadgeStatus(int32_t(archive->badgeEarnedStatus));
    // The progress has just changed, so the objective chosen for the earlier level is dropped
    // before one is assigned for the new level.
    currentDealObjective.reset();
    AssignNextDealObjective();
}
