// What the weekly event's screens and the framework ask of it: which prompt shows, the time left,
// where its playfield button stands, its analytics columns and the link to its map.
#include <algorithm>
#include <cmath>

#include "ads/KivoAdManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/render/Texture.h"
#include "events/framework/maps/screens/KivoSagaMapScreenController.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/views/KivoLayout.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/texts/KivoWeeklyEventsTexts.h"

namespace {
// Null while no game manager exists, so callers must test the pointer before using it.
KivoGameLogic* Logic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

// Each step of the chain may be missing, and any gap gives a null deal. Callers therefore can't
// tell "no game yet" from "no deal in play".
Shared<KivoDealBase> CurrentDeal() {
    KivoGameLogic* logic = Logic();
    KivoGameLogicState* state = logic ? logic->logicStateBase() : nullptr;
    return state ? state->currDealBase() : nullptr;
}

// Having no current deal counts as not weekly.
bool IsWeeklyDeal() {
    Shared<KivoDealBase> deal = CurrentDeal();
    return deal && deal->type == KivoDealBase::Type::WeeklyEvent;
}

// A missing game manager or missing settings reads as events switched off, so prompts and the
// playfield button stay hidden until the settings can be read.
bool EventsEnabled() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    return settings && settings->eventsEnabled;
}

// The year comes from the event's start, so an event that runs past New Year keeps one name
// throughout. A location "Harbor" that started in 2023 gives "Harbor-2023".
std::string EventName(const KivoWeeklyEventDefinition& definition, const DateTime& start) {
    return Format("{0}-{1}", definition.GetEnglishEventLocationName(), start.year());
}
// Analytics reads the status by these names, so they stay fixed whatever the enum is called.
std::string StatusName(KivoWeeklyEventsManager::ObjectiveEventStatus status) {
    using Status = KivoWeeklyEventsManager::ObjectiveEventStatus;
    switch (status) {
        case Status::STARTED:
            return "STARTED";
        case Status::MIDWAY:
            return "MIDWAY";
        case Status::COMPLETE:
            return "COMPLETE";
        case Status::NONE:
            break;
    }
    // Reached by NONE and by any value outside the enum, so the column is never empty.
    return "NONE";
}
}  // namespace

// ---- start-up prompts

bool KivoWeeklyEventsManager::AttemptToShowStartupPrompt() {
    // At most one prompt shows per call. When the new event prompt shows, the ending soon check
    // doesn't run at all, nor does its refresh of the time left.
    return AttemptToShowNewEventPrompt() || AttemptToShowWeeklyEventsEndingSoonPopup();
}

// The flag is cleared only once the popup has been requested. A call refused because events are
// off or there is no UI leaves it set, so a later call can still show the prompt. Unlike the other
// two prompts, this one doesn't look at the delay.
bool KivoWeeklyEventsManager::AttemptToShowEndEventPrompt() {
    if (!shouldShowEndEventPopupForCurrEvent || !EventsEnabled()) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return false;
    ui->ShowEndEventPopup();
    shouldShowEndEventPopupForCurrEvent = false;
    return true;
}

// Shows once per raised flag. A refusal for delay, settings or missing UI keeps the flag for the
// next attempt.
bool KivoWeeklyEventsManager::AttemptToShowNewEventPrompt() {
    if (ShouldWeeklyEventsBeDelayed() || !EventsEnabled() || !shouldShowNewEventPopupForCurrEvent) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return false;
    ui->ShowWeeklyEventsNewEventPrompt();
    shouldShowNewEventPopupForCurrEvent = false;
    return true;
}

bool KivoWeeklyEventsManager::AttemptToShowWeeklyEventsEndingSoonPopup() {
    // The threshold test below reads approxSecondsToRefreshTime, so it has to be refreshed first
    // or the decision would rest on an old value.
    UpdateApproxSecondsToRefreshTime();
    // High priority overrides only the delay. The settings and the shown-once flag below still
    // apply.
    if (ShouldWeeklyEventsBeDelayed() && !endingSoonPopupHighPriority) return false;
    if (!EventsEnabled() || hasShownEndingSoonPopupForCurrentEvent) return false;
    // The comparison is strict: with a threshold of 3600, the popup stays away at 3600 seconds
    // left and shows at 3599. An unknown time left, held as the largest float, also fails here.
    if (!(approxSecondsToRefreshTime < GetEndingSoonPopupSecondsLeft())) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return false;
    ui->ShowWeeklyEventsEndingSoonPopup();
    hasShownEndingSoonPopupForCurrentEvent = true;
    return true;
}

// ---- the time left

std::string KivoWeeklyEventsManager::GetTimeLeftString(bool addLabel, bool eventButtonTimer) {
    using namespace kivo_weekly_events_texts;
    // Before the first update the time left is unknown (the largest float): it reads as far off.
    const int64_t s = int64_t(std::clamp(double(approxSecondsToRefreshTime), -1.0, 1e12));
    // The clamp keeps the cast within int64_t range, and the cast drops the fraction. So -0.5
    // becomes 0 and still reads as running, while -1 or less reads as over. The label is skipped
    // in that case.
    if (s < 0) return KivoLocalization::Get(EVENT_OVER);
    std::string text;
    if (addLabel) text = KivoLocalization::Get(eventCompleted() ? COMPLETED_LABEL : RUNNING_LABEL) + " ";
    // Each unit is the remainder of the next larger one. For 93784 seconds this gives 1 day, 2
    // hours, 3 minutes and 4 seconds.
    const int64_t days = s / 86400, hours = (s % 86400) / 3600, minutes = (s % 3600) / 60, seconds = s % 60;
    // The button shows no more than two units, chosen by size: 59 gives seconds alone, 3599 gives
    // 59 minutes 59 seconds, 86399 gives 23 hours 59 minutes, and 86400 gives 1 day 0 hours.
    if (eventButtonTimer) {
        if (s < 60)
            text += KivoLocalization::Get(TIME_SECONDS, s);
        else if (s < 3600)
            text += KivoLocalization::Get(TIME_MINUTES_SECONDS, minutes, seconds);
        else if (days >= 1)
            text += KivoLocalization::Get(TIME_DAYS_HOURS, days, hours);
        else
            text += KivoLocalization::Get(TIME_HOURS_MINUTES, hours, minutes);
    } else {
        // The long form writes all four units even when the larger ones are zero, so 45 seconds
        // reads as 0 days, 0 hours, 0 minutes and 45 seconds.
        text += KivoLocalization::Get(TIME_DAYS_HOURS, days, hours) + " " +
                KivoLocalization::Get(TIME_MINUTES_SECONDS, minutes, seconds);
    }
    return text;
}

// ---- the playfield button's rules

bool KivoWeeklyEventsManager::ShouldShowPlayfieldButton() {
    if (!IsFeatureAvailable() || eventCompleted() || !EventsEnabled()) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // An open cross-promo tray hides the button unless the current layout may show both. A missing
    // UI passes this test and is turned down in the final return.
    if (ui && !ui->IsCrossPromoTrayClosed() &&
        !ShouldShowPlayfieldButtonWithCrossPromo(KivoUIManagerBase::currentLayout()))
        return false;
    Shared<KivoDealBase> deal = CurrentDeal();
    // With no deal in play the button is allowed; only tutorial and multi deals rule it out.
    const bool dealAllows =
        !deal || (deal->type != KivoDealBase::Type::Tutorial && deal->type != KivoDealBase::Type::Multi);
    return dealAllows && !ShouldWeeklyEventsBeDelayed() && ui && ui->IsHUDSetToShow();
}

bool KivoWeeklyEventsManager::ShouldShowPlayfieldButtonWithCrossPromo(const KivoLayout& layout) {
    return layout.IsOrientationMatch(int32_t(LayoutOrientations::Landscape));
}

bool KivoWeeklyEventsManager::ShouldPlayfieldButtonMatchToolbarHeight(const KivoLayout& layout) {
    return layout.IsOrientationMatch(int32_t(LayoutOrientations::Portrait));
}

// ---- status and analytics

bool KivoWeeklyEventsManager::IsPlayingEvent() {
    // A weekly deal settles the answer without any UI. Otherwise the event counts as being played
    // while its map is on display.
    if (IsWeeklyDeal()) return true;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui && ui->sagaMapController && ui->IsViewDisplayed(ui->sagaMapController.get());
}

// The order of tests matters: level 2 reads as STARTED before completion is looked at. Level 3 or
// higher is MIDWAY until the event completes, and level 1 or lower is NONE unless it has
// completed.
KivoWeeklyEventsManager::ObjectiveEventStatus KivoWeeklyEventsManager::GetCurrentEventStatus() const {
    const int32_t level = highestUnlockedLevel();
    if (level == 2) return ObjectiveEventStatus::STARTED;
    if (level > 2 && !eventCompleted()) return ObjectiveEventStatus::MIDWAY;
    if (eventCompleted()) return ObjectiveEventStatus::COMPLETE;
    return ObjectiveEventStatus::NONE;
}

// Without an event definition no column is added. The columns in the IsPlayingEvent block depend
// on a weekly deal or the open map; the totals, status and past weeks after it are written either
// way.
void KivoWeeklyEventsManager::PopulatePlayerData(AnalyticsEvent& d) {
    Shared<KivoWeeklyEventDefinition> definition = GetCurrentEventDefinition();
    if (!definition) return;
    const DateTime start = currentEventStartDate();
    if (IsPlayingEvent()) {
        KivoObjectiveGoal* goal = currentDealObjective ? currentDealObjective->backingGoal.get() : nullptr;
        Ref<KivoAdManager> ads = KivoAdManager::instance();
        d.TryAdd("parameter_current_event", EventName(*definition, start));
        d.TryAdd("parameter_current_event_type", std::string("objective event"));
        // The index counts from zero and the column from one, so index 0 is reported as deal 1.
        // The week column below does the same.
        d.TryAdd("parameter_objective_event_deal_number", int32_t(GetCurrDealObjectiveIndex() + 1));
        d.TryAdd("parameter_is_objective_event_tutorial_deal", isTutorialActive);
        d.TryAdd("parameter_rv_watched_current_session", int32_t(ads ? ads->rvsWatchedInCurrentSession : 0));
        d.Set("parameter_deal_objective_type", goal ? goal->name() : std::string());
        d.Set("parameter_current_event_week", Format("Week {0}", GetCurrentWeekIndex() + 1));
        d.Set("parameter_deal_objective_details", goal ? goal->GetGoalDisplayDescription(true) : std::string());
        // A map without a blocker answers a negative level: every level of the week is then open.
        int32_t blockerLevel = sagaMapWorldSpaceController ? sagaMapWorldSpaceController->GetBlockerLevel() : -1;
        // One past the last deal, so the subtraction counts the highest unlocked level too. With
        // 10 deals and level 4 unlocked, 11 - 4 gives 7, levels 4 to 10. A blocker at level 6
        // would give 2, levels 4 and 5.
        if (blockerLevel < 0) blockerLevel = dealsInCurrentEvent + 1;
        d.Set("parameter_objective_event_deals_available", int32_t(blockerLevel - highestUnlockedLevel()));
    }
    d.Set("stat_totalobjectiveeventscompleted", int32_t(archives.GetTotalNumCompletedEvents()));
    d.Set("stat_badges", int32_t(archives.GetNumBadgesEarned()));
    d.Set("stat_totalobjectivedealscompleted", int32_t(archives.GetNumDealsCompleted()));
    d.Set("parameter_objective_event_status", StatusName(GetCurrentEventStatus()));
    d.TryAdd("parameter_num_objectives_in_event", int32_t(dealsInCurrentEvent));
    if (IsWeeklyDeal()) d.Set("parameter_is_weekly_event_tutorial_deal", isTutorialActive);
    // Looks up the archive by a start date counted back from this event's start. A week without an
    // archive reports "0", and the value is sent as text, not as a number.
    auto dealsOfWeekBefore = [this, &start](int32_t days) {
        Shared<KivoWeeklyEventsWeekArchive> week = archives.GetArchiveForWeek(start.AddDays(-days));
        return std::to_string(week ? week->dealsCompleted : 0);
    };
    d.Set("parameter_last_one_event_objs_completed", dealsOfWeekBefore(7));
    d.Set("parameter_last_two_event_objs_completed", dealsOfWeekBefore(14));
}

// Unlike PopulatePlayerData, this doesn't ask whether the event is being played. Without a
// definition the returned event has no columns.
AnalyticsEvent KivoWeeklyEventsManager::GetWeeklyEventsRVTreasureData() {
    AnalyticsEvent d;
    Shared<KivoWeeklyEventDefinition> definition = GetCurrentEventDefinition();
    if (!definition) return d;
    d.Set("parameter_current_event", EventName(*definition, currentEventStartDate()));
    d.Set("parameter_current_event_type", std::string("objective event"));
    d.Set("parameter_objective_event_deal_number", int32_t(GetCurrentWeekIndex() + 1));
    d.Set("parameter_is_objective_event_tutorial_deal", isTutorialActive);
    return d;
}

// ---- the link

LinkStatus KivoWeeklyEventsManager::AttemptHandleLink(const PendingLink&, HandlingContext) {
    // Runs before every check, so the delayed start date is cleared even when the link is then
    // cancelled or told to wait.
    delayedStartDate = DateTime::MinValue;
    if (!IsFeatureAvailable()) return LinkStatus::Cancel;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return LinkStatus::Cancel;
    if (ui->IsSagaMapEnabled() && ui->sagaMapController->isShowing()) return LinkStatus::Cancel;
    const LinkStatus may = ui->CanDeepLinkToView();
    // Wait or Cancel from the UI is passed back unchanged; only Handle goes on.
    if (may != LinkStatus::Handle) return may;
    KivoIPresentableUIView* top = ui->GetTopDisplayedView();
    // The map may open over an empty screen or the play menu; any other view on top makes the link
    // wait. The cast gives both pointers the same type for the comparison.
    if (top && top != static_cast<KivoIPresentableUIView*>(ui->playMenu.get())) return LinkStatus::Wait;
    ui->DismissPlayMenu();
    ui->ShowWeeklyEventSagaMap(false);
    return LinkStatus::Handle;
}

// ---- decorations

bool KivoWeeklyEventsManager::IsDecorationLevel(int32_t level) const {
    return std::find(dealsToDecorationNodeStatus.begin(), dealsToDecorationNodeStatus.end(), level) !=
           dealsToDecorationNodeStatus.end();
}

// The position of the level in dealsToDecorationNodeStatus doubles as the decoration's index. With
// levels {3, 6, 9}, level 6 gives index 1. The loop doesn't stop at a match, so a repeated level
// takes its last position. A level not in the list gives null.
Shared<Texture> KivoWeeklyEventsManager::GetDecorationTextureByLevel(int32_t level) const {
    int32_t position = -1;
    for (size_t i = 0; i < dealsToDecorationNodeStatus.size(); ++i)
        if (dealsToDecorationNodeStatus[i] == level) position = int32_t(i);
    Shared<KivoWeeklyEventDefinition> definition = GetCurrentEventDefinition();
    if (position < 0 || !definition || !definition->eventResources) return nullptr;
    return definition->eventResources->GetRevealedDecorationByIndex(position);
}
