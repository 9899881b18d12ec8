// The holiday event as a game that ran it would: nothing in the game ticks its manager, so the
// dormant hooks give it its first update and its frames, and supply Corvane's dealing of a holiday
// deal, which the framework leaves to a concrete game. The `holiday` command reports the week and
// plays its levels as the game-won path of such a game would.
#include <nlohmann/json.hpp>

#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "dormant/Dormant.h"
#include "engine/scene/Node.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "game/logic/CorvaneDeal.h"
#include "goals/objective/KivoObjectiveGoal.h"

namespace {

Ref<KivoHolidayEventsManager> Holiday() { return KivoHolidayEventsManager::instance(); }

// The objective's deal number seeds the shuffle, so a level's deal is the same for every player.
// The manager only chooses the first level's objective itself: a won one is traded for the next
// level's here, and one still to win is set going again.
void DealHolidayDeal(KivoHolidayEventsManager& holiday, KivoGameLogic& logic) {
    holiday.AssignNextDealObjective();
    if (!holiday.currentDealObjective) return;
    auto deal = MakeShared<CorvaneDeal>(KivoDealBase::Type::HolidayEvent, KivoDateTime::Now(), false);
    deal->CreateRandomShuffle(holiday.currentDealObjective->dealNumber);
    logic.DealGame(deal, false);
    holiday.OnEventGameDealt();
}

std::string Iso(const DateTime& date) { return date.ToString("yyyy-MM-dd HH:mm"); }

nlohmann::ordered_json Week(const Shared<KivoHolidayEventInstance>& week) {
    nlohmann::ordered_json out;
    if (!week) return out;
    Shared<KivoHolidayEventDefinition> definition = week->eventDefinition();
    out["start"] = Iso(week->GetEventStartTime());
    out["end"] = Iso(week->GetEventEndTime());
    out["definition"] = week->eventDefinitionId();
    out["name"] = definition ? definition->GetEventName().GetEnglish() : std::string();
    out["week"] = KivoHolidayEventsManager::GetWeekIndexForDate(week->GetEventStartTime());
    out["progress"] = week->GetEventProgress();
    return out;
}

// `holiday` reports the weeks; `holiday win` completes the level in play and shows the map as a won
// deal does, `holiday deal` deals the level, `holiday map` shows the map, `holiday play` presses its
// play button, `holiday restore N` restores N past weeks.
bool HolidayCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoHolidayEventsManager> holiday = Holiday();
    if (!holiday) return (error = "there is no holiday events manager", false);
    if (!args.empty()) {
        const std::string& verb = args[0];
        if (verb == "win" && args.size() == 1) {
            if (Shared<KivoHolidayEventInstance> active = holiday->activeEvent()) active->MarkEventAttempted();
            // A real win has met the objective during the deal and ended the level's game; left in
            // play, the next deal would only return to it and never reach the next level.
            if (KivoHolidayEventDealObjective* objective = holiday->currentDealObjective.get())
                if (const Shared<KivoObjectiveGoal>& goal = objective->backingGoal())
                    goal->setCurrentGoalState(KivoGoal::GoalState::Achieved);
            Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
            KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
            if (logic && holiday->IsPlayingEventDeal() && logic->IsGameInProgress()) logic->HandleDataForGameWon();
            holiday->OnDealComplete();
            holiday->ShowSagaMap(true);
        } else if (verb == "deal" && args.size() == 1) {
            holiday->DealNextHolidayEventGame();
        } else if (verb == "map" && args.size() == 1) {
            holiday->ShowSagaMap(false);
        } else if (verb == "play" && args.size() == 1) {
            // As the map's play button: the level, or the blocker's video when the level waits.
            holiday->OnSagaMapPlayButtonClicked();
        } else if (verb == "restore" && args.size() == 2) {
            out["restored"] =
                holiday->HandleMultiRestoreParameters({{KivoHolidayEventsManager::MULTI_RESTORE_KEY, args[1]}});
        } else {
            return (error = "usage: holiday [win|deal|map|play|restore N]", false);
        }
    }
    Shared<KivoHolidayEventInstance> active = holiday->activeEvent();
    out["available"] = KivoHolidayEventsManager::IsFeatureAvailable();
    out["active"] = Week(active);
    out["upcoming"] = Week(holiday->upcomingEvent());
    out["expired"] = Week(holiday->expiredEvent());
    out["level"] = holiday->highestUnlockedLevel();
    out["levels"] = active ? active->GetNumberOfLevelsInEvent() : 0;
    Shared<KivoHolidayEventRewardsStatus> status = active ? active->rewardsStatus() : nullptr;
    out["badge"] = status ? int(status->badgeStatus) : 0;
    out["blockerLevel"] = active ? active->blockerDefinition().blockerLevel() : -1;
    out["blockerState"] = active ? int(active->blockerDefinition().blockerTimerState()) : 0;
    out["unblock"] = active ? Iso(active->blockerDefinition().blockerUnblockTime()) : std::string();
    out["badgeAnimating"] = holiday->IsBadgeEarnedAnimationPlaying();
    out["deal"] = holiday->currentDealObjective ? holiday->currentDealObjective->dealNumber : -1;
    // The current objective's goal and how far it stands: in progress 1, met 2, counted 3.
    const KivoObjectiveGoal* goal =
        holiday->currentDealObjective ? holiday->currentDealObjective->backingGoal().get() : nullptr;
    out["goal"] = goal ? goal->goalID() : -1;
    out["goalState"] = goal ? int(goal->currentGoalState()) : -1;
    out["archives"] = holiday->holidayEventArchiveCollection()
                          ? holiday->holidayEventArchiveCollection()->GetEventArchivesTyped().size()
                          : 0;
    // Each finished week: its definition and the levels it won.
    nlohmann::ordered_json archived = nlohmann::ordered_json::array();
    if (holiday->holidayEventArchiveCollection())
        for (const auto& archive : holiday->holidayEventArchiveCollection()->GetEventArchivesTyped())
            if (archive)
                archived.push_back(
                    {{"definition", archive->eventDefinitionId()}, {"progress", archive->eventProgress()}});
    out["archived"] = archived;
    out["mapShown"] = holiday->IsEventViewDisplayed();
    return true;
}

}  // namespace

CORVANE_DORMANT(holiday, {
                             // Under the hub's node, where the hub hands on a restore link.
                             .setUp =
                                 [](Node& node) {
                                     if (KivoEventsHubManager::IsFeatureAvailable())
                                         node.SetParent(&KivoEventsHubManager::instance()->node(), false);
                                 },
                             .firstUpdate =
                                 [] {
                                     if (Ref<KivoHolidayEventsManager> holiday = Holiday()) {
                                         holiday->holidayDealDealer = &DealHolidayDeal;
                                         holiday->DoFirstUpdate();
                                     }
                                 },
                             .update =
                                 [](KivoTimeVals t) {
                                     if (KivoHolidayEventsManager* holiday = KivoHolidayEventsManager::current())
                                         holiday->DoUpdate(t);
                                 },
                             .commands = {{"holiday", &HolidayCommand}},
                             .present = [] { return static_cast<bool>(Holiday()); },
                         });
