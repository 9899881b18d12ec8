// The weekly objective event as a game that ran it would: nothing in the game starts or ticks its
// manager, so the dormant hooks give it its first update and its frames, and the `weekly` command
// reports the week, deals the current objective's deal and completes an objective deal as the
// game-won path of such a game would. Corvane's own dealing of a weekly deal lives here: the
// framework's only prepares the header.
#include <nlohmann/json.hpp>

#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "dormant/Dormant.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "game/logic/CorvaneDeal.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {

Ref<KivoWeeklyEventsManager> Weekly() { return KivoWeeklyEventsManager::instance(); }

// The objective's deal number seeds the shuffle, so a week's deal is the same deal for every player.
void DealWeeklyDeal(KivoWeeklyEventsManager& weekly, KivoGameLogic& logic) {
    // A won objective has been counted: the next level plays the week's next objective.
    if (weekly.HasCompletedCurrentEventDeal()) weekly.AssignNextDealObjective();
    if (!weekly.currentDealObjective) return;
    auto deal = MakeShared<CorvaneDeal>(KivoDealBase::Type::WeeklyEvent, KivoDateTime::Now(), false);
    deal->CreateRandomShuffle(weekly.currentDealObjective->dealNumber);
    logic.DealGame(deal, false);
}

// `weekly` reports the current week; `weekly win` completes the current objective deal and opens
// the map on it; `weekly deal` deals the current objective's deal.
bool WeeklyCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    auto weekly = Weekly();
    if (!weekly) return (error = "there is no weekly events manager", false);
    if (!args.empty()) {
        if (args.size() != 1 || (args[0] != "win" && args[0] != "deal"))
            return (error = "usage: weekly [win|deal]", false);
        if (!KivoWeeklyEventsManager::IsFeatureAvailable()) return (error = "the weekly events are off", false);
        if (args[0] == "win") {
            // As the game-won path of a weekly deal: the deal counts, then the map shows the level won.
            weekly->OnDealComplete();
            if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowWeeklyEventsGameWonPopup({}, {});
        } else
            weekly->DealNextWeeklyEventsGame();
    }
    auto definition = weekly->GetCurrentEventDefinition();
    out["available"] = KivoWeeklyEventsManager::IsFeatureAvailable();
    out["weekIndex"] = KivoWeeklyEventsManager::GetWeekIndexForDate(weekly->currentEventStartDate());
    out["location"] = definition ? definition->GetEnglishEventLocationName() : std::string();
    out["level"] = weekly->highestUnlockedLevel();
    out["deals"] = weekly->dealsInCurrentEvent;
    out["completed"] = weekly->dealsCompleted;
    out["deal"] = weekly->currentDealObjective ? weekly->currentDealObjective->dealNumber : -1;
    // The current objective's goal and how far it stands: in progress 1, met 2, counted 3.
    const KivoObjectiveGoal* goal =
        weekly->currentDealObjective ? weekly->currentDealObjective->backingGoal.get() : nullptr;
    out["goal"] = goal ? goal->goalID() : -1;
    out["goalState"] = goal ? int(goal->currentGoalState()) : -1;
    out["badge"] = int(weekly->GetCurrentBadgeStatus());
    out["refresh"] = weekly->nextEventRefreshTime.ToIsoString();
    // The map's blocker and whether it holds the level reached, as the play button reads it.
    if (const KivoSagaMapWorldSpaceController* map = weekly->sagaMapWorldSpaceController.get()) {
        out["blockerLevel"] = map->GetBlockerLevel();
        out["blocked"] = weekly->IsHighestUnlockedLevelBlocked();
    }
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) out["mapShown"] = ui->IsSagaMapEnabled();
    // Whether the table's game is a level of the week's.
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    out["playing"] = deal && deal->type == KivoDealBase::Type::WeeklyEvent;
    return true;
}

}  // namespace

CORVANE_DORMANT(weekly, {
                            .firstUpdate =
                                [] {
                                    if (auto weekly = Weekly()) {
                                        weekly->weeklyDealDealer = &DealWeeklyDeal;
                                        weekly->DoFirstUpdate();
                                    }
                                },
                            .update =
                                [](KivoTimeVals t) {
                                    if (KivoWeeklyEventsManager* weekly = KivoWeeklyEventsManager::current())
                                        weekly->DoUpdate(t);
                                },
                            .commands = {{"weekly", &WeeklyCommand}},
                            .present = [] { return static_cast<bool>(Weekly()); },
                        });
