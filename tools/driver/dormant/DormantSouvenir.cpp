// The souvenir event as a game that ran it would: nothing in the game ticks its manager, so the
// dormant hooks give it its first update (once the remote switch is read) and its frames, and
// supply Corvane's dealing of a souvenir deal. The `souvenir` command reports the week's
// occurrence and plays its levels as the game-won path of such a game would.
#include <nlohmann/json.hpp>

#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "dormant/Dormant.h"
#include "engine/scene/Node.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/souvenir/map/KivoTravelSouvenirEventsHubSagaMapScreenController.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "ui/manager/KivoUIManager.h"

namespace {

Ref<KivoTravelSouvenirEventsManager> Souvenir() { return KivoTravelSouvenirEventsManager::instance(); }

// The objective's deal number seeds the shuffle, so a level's deal is the same for every player.
void DealSouvenirDeal(KivoTravelSouvenirEventsManager& souvenir, KivoGameLogic& logic) {
    if (!souvenir.currentDealObjective) return;
    auto deal = MakeShared<CorvaneDeal>(KivoDealBase::Type::TravelSouvenirEvent, KivoDateTime::Now(), false);
    deal->CreateRandomShuffle(souvenir.currentDealObjective->dealNumber);
    logic.DealGame(deal, false);
}

std::string Iso(const DateTime& date) { return date.ToString("yyyy-MM-dd HH:mm"); }

// A first start's how-to-play stands over the table until it is closed, and its close deals the first
// game: no player reaches the event under it, and a level dealt there would be swept away.
bool FirstStartHelpPending() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    return logic && logic->nextTutorialDealIndex == 0;
}

nlohmann::ordered_json Occurrence(const KivoTravelSouvenirEventsManager& souvenir,
                                  const Shared<KivoTravelSouvenirEventInstance>& week) {
    nlohmann::ordered_json out;
    if (!week) return out;
    Shared<KivoTravelSouvenirEventDefinition> definition = week->eventDefinition();
    out["start"] = Iso(week->GetEventStartTime());
    out["end"] = Iso(week->GetEventEndTime());
    out["definition"] = week->eventDefinitionId();
    out["name"] = definition ? definition->GetEventName().GetEnglish() : std::string();
    out["week"] =
        souvenir.GetWeekIndexForDate(week->GetEventStartTime().AddDays(souvenir.GetOffsetDaysToStartOfWeek()));
    return out;
}

// `souvenir` reports the occurrences; `souvenir win` completes the level in play, `souvenir deal`
// deals it, `souvenir map [unlock]` shows the map (after a won level, as the results would),
// `souvenir restore N` restores N past weeks.
bool SouvenirCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoTravelSouvenirEventsManager> souvenir = Souvenir();
    if (!souvenir) return (error = "there is no souvenir events manager", false);
    if (!args.empty()) {
        const std::string& verb = args[0];
        if (verb == "win" && args.size() == 1) {
            souvenir->OnDealComplete();
            souvenir->AssignNextDealObjective();
        } else if (verb == "deal" && args.size() == 1) {
            if (FirstStartHelpPending())
                return (error =
                            "the first start's how-to-play is still to be closed (pages): its close deals "
                            "the first game over a souvenir level",
                        false);
            souvenir->StartDealWithoutSagaMap();
        } else if (verb == "map" && (args.size() == 1 || (args.size() == 2 && args[1] == "unlock"))) {
            souvenir->ShowSagaMap(args.size() == 2, true);
        } else if (verb == "restore" && args.size() == 2) {
            out["restored"] =
                souvenir->HandleMultiRestoreParameters({{KivoTravelSouvenirEventsManager::MULTI_RESTORE_KEY, args[1]}});
        } else {
            return (error = "usage: souvenir [win|deal|map [unlock]|restore N]", false);
        }
    }
    Shared<KivoTravelSouvenirEventInstance> active = souvenir->activeEvent();
    out["available"] = KivoTravelSouvenirEventsManager::IsFeatureAvailable();
    out["active"] = Occurrence(*souvenir, active);
    out["upcoming"] = Occurrence(*souvenir, souvenir->upcomingEvent());
    out["expired"] = Occurrence(*souvenir, souvenir->expiredEvent());
    out["level"] = souvenir->highestUnlockedLevel();
    out["levels"] = active ? active->numberOfNodes : 0;
    out["progress"] = active ? active->GetEventProgress() : 0;
    Shared<KivoTravelSouvenirEventRewardsStatus> status = active ? active->rewardsStatus() : nullptr;
    out["badge"] = status ? int(status->badgeStatus) : 0;
    out["blockerLevel"] = active ? active->blockerDefinition()->blockerLevel() : -1;
    out["deal"] = souvenir->currentDealObjective ? souvenir->currentDealObjective->dealNumber : -1;
    out["tokens"] = souvenir->currentDealObjective ? souvenir->currentDealObjective->tokenCardsValue : std::string();
    out["schedule"] = souvenir->GetCurrentDealSchedule();
    out["archives"] = souvenir->travelSouvenirEventArchiveCollection().GetEventArchivesTyped().size();
    nlohmann::ordered_json archived = nlohmann::ordered_json::array();
    for (const auto& archive : souvenir->travelSouvenirEventArchiveCollection().GetEventArchivesTyped())
        if (archive)
            archived.push_back({{"start", Iso(archive->startTime())},
                                {"completed", archive->eventCompleted()},
                                {"progress", archive->eventProgress()}});
    out["archived"] = archived;
    out["mapShown"] = souvenir->IsEventViewDisplayed();
    KivoTravelSouvenirEventsHubSagaMapScreenController* screen = souvenir->sagaMapUIController.get();
    out["scrapbook"] = screen && screen->IsScrapbookShowing();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    out["input"] = ui && ui->IsInputEnabled();
    out["transition"] = souvenir->IsTransitionPlaying();
    KivoDealObjectiveFindTravelTokenGoal* goal =
        souvenir->currentDealObjective ? souvenir->currentDealObjective->tokenGoal() : nullptr;
    out["found"] = goal ? goal->GetFoundTokens().size() : 0;
    // How far the objective stands: in progress 1, met 2, counted 3.
    out["goalState"] = goal ? int(goal->currentGoalState()) : -1;
    out["flying"] = souvenir->GetNumTokenAnimationsInProgress();
    out["playing"] = souvenir->IsPlayingEventDeal();
    out["attached"] = souvenir->cardTokenInstances.size();
    return true;
}

}  // namespace

CORVANE_DORMANT(souvenir, {
                              // Under the hub's node, where a restore link reaches it.
                              .setUp =
                                  [](Node& node) {
                                      if (KivoEventsHubManager::IsFeatureAvailable())
                                          node.SetParent(&KivoEventsHubManager::instance()->node(), false);
                                  },
                              .firstUpdate =
                                  [] {
                                      if (Ref<KivoTravelSouvenirEventsManager> souvenir = Souvenir()) {
                                          souvenir->souvenirDealDealer = &DealSouvenirDeal;
                                          if (souvenir->defaultBlockerDefinition.blockedLevels.empty())
                                              souvenir->defaultBlockerDefinition.blockedLevels = {5, 15, 25};
                                          // The game manager has read the remote values by now.
                                          souvenir->LoadFirebaseRemoteConfigData();
                                          souvenir->DoFirstUpdate();
                                      }
                                  },
                              .update =
                                  [](KivoTimeVals t) {
                                      if (auto* souvenir = KivoTravelSouvenirEventsManager::current())
                                          souvenir->DoUpdate(t);
                                  },
                              .commands = {{"souvenir", &SouvenirCommand}},
                              .present = [] { return static_cast<bool>(Souvenir()); },
                          });
