// The travel event as a game that ran it would: nothing in the game ticks its manager, so the
// dormant hooks give it its first update and its frames, and supply Corvane's dealing of a travel
// deal, which the framework leaves to a concrete game. The `travel` command reports the week's
// occurrence and plays its levels as the game-won path of such a game would.
#include <nlohmann/json.hpp>

#include <cmath>

#include "cardtable/logic/KivoGameLogic.h"
#include "core/time/KivoDateTime.h"
#include "dormant/Dormant.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/scrollview/KivoEventsHubSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "game/logic/CorvaneDeal.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "ui/manager/KivoUIManager.h"
#include "util/audio/KivoMusicManager.h"

namespace {

Ref<KivoTravelEventsManager> Travel() { return KivoTravelEventsManager::instance(); }

// The objective's deal number seeds the shuffle, so a level's deal is the same for every player.
void DealTravelDeal(KivoTravelEventsManager& travel, KivoGameLogic& logic) {
    if (!travel.currentDealObjective) return;
    auto deal = MakeShared<CorvaneDeal>(KivoDealBase::Type::TravelEvent, KivoDateTime::Now(), false);
    deal->CreateRandomShuffle(travel.currentDealObjective->dealNumber);
    logic.DealGame(deal, false);
}

std::string Iso(const DateTime& date) { return date.ToString("yyyy-MM-dd HH:mm"); }

nlohmann::ordered_json Occurrence(const KivoTravelEventsManager& travel, const Shared<KivoTravelEventInstance>& week) {
    nlohmann::ordered_json out;
    if (!week) return out;
    Shared<KivoTravelEventDefinition> definition = week->eventDefinition();
    out["start"] = Iso(week->GetEventStartTime());
    out["end"] = Iso(week->GetEventEndTime());
    out["definition"] = week->eventDefinitionId();
    out["name"] = definition ? definition->GetEventName().GetEnglish() : std::string();
    out["week"] = travel.GetWeekIndexForDate(week->GetEventStartTime().AddDays(travel.GetOffsetDaysToStartOfWeek()));
    return out;
}

// Where a level's node stands on the open map, as window pixels to tap; null off screen.
nlohmann::ordered_json NodePoint(const KivoTravelEventsManager& travel, int level) {
    KivoEventsHubSagaMapWorldSpaceController* map = travel.sagaMapWorldSpaceController.get();
    if (!travel.IsEventViewDisplayed() || !map || !map->sagaMapCamera || !map->sagaMapWorldSpaceScrollView) return {};
    Ref<KivoEventsHubSagaMapLevelNode> node = map->sagaMapWorldSpaceScrollView->GetNodeForLevel(level);
    if (!node) return {};
    const Vector3 at = map->sagaMapCamera->WorldToScreenPoint(node->transform().position());
    const float height = static_cast<float>(Camera::screenHeight());
    if (at.x < 0 || at.y < 0 || at.x > Camera::screenWidth() || at.y > height) return {};
    return {std::lround(at.x), std::lround(height - at.y)};
}

// `travel` reports the occurrences; `travel win` completes the level in play, `travel deal` deals it,
// `travel map` shows the map, `travel restore N` restores N past weeks.
bool TravelCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoTravelEventsManager> travel = Travel();
    if (!travel) return (error = "there is no travel events manager", false);
    if (!args.empty()) {
        const std::string& verb = args[0];
        if (verb == "win" && args.size() == 1) {
            travel->OnDealComplete();
            travel->ShowSagaMap(true);
        } else if (verb == "deal" && args.size() == 1) {
            travel->DealNextTravelEventGame();
        } else if (verb == "map" && args.size() == 1) {
            travel->ShowSagaMap(false);
        } else if (verb == "restore" && args.size() == 2) {
            out["restored"] =
                travel->HandleMultiRestoreParameters({{KivoTravelEventsManager::MULTI_RESTORE_KEY, args[1]}});
        } else {
            return (error = "usage: travel [win|deal|map|restore N]", false);
        }
    }
    Shared<KivoTravelEventInstance> active = travel->activeEvent();
    out["available"] = KivoTravelEventsManager::IsFeatureAvailable();
    out["active"] = Occurrence(*travel, active);
    out["upcoming"] = Occurrence(*travel, travel->upcomingEvent());
    out["expired"] = Occurrence(*travel, travel->expiredEvent());
    out["level"] = travel->highestUnlockedLevel();
    out["levels"] = active ? active->numberOfNodes : 0;
    out["progress"] = active ? active->GetEventProgress() : 0;
    Shared<KivoTravelEventRewardsStatus> status = active ? active->rewardsStatus() : nullptr;
    out["badge"] = status ? int(status->badgeStatus) : 0;
    out["blockerLevel"] = active ? active->blockerDefinition()->blockerLevel() : -1;
    out["deal"] = travel->currentDealObjective ? travel->currentDealObjective->dealNumber : -1;
    // The current objective's goal and how far it stands: in progress 1, met 2, counted 3.
    const KivoObjectiveGoal* goal =
        travel->currentDealObjective ? travel->currentDealObjective->backingGoal.get() : nullptr;
    out["goal"] = goal ? goal->goalID() : -1;
    out["goalState"] = goal ? int(goal->currentGoalState()) : -1;
    out["archives"] = travel->travelEventArchiveCollection().GetEventArchivesTyped().size();
    nlohmann::ordered_json archived = nlohmann::ordered_json::array();
    for (const auto& archive : travel->travelEventArchiveCollection().GetEventArchivesTyped())
        if (archive)
            archived.push_back({{"start", Iso(archive->startTime())},
                                {"completed", archive->eventCompleted()},
                                {"progress", archive->eventProgress()}});
    out["archived"] = archived;
    out["mapShown"] = travel->IsEventViewDisplayed();
    out["badgeFlying"] = travel->IsBadgeEarnedAnimationPlaying();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    out["input"] = ui && ui->IsInputEnabled();
    out["levelAt"] = NodePoint(*travel, travel->highestUnlockedLevel());
    return true;
}

}  // namespace

CORVANE_DORMANT(travel, {
                            // A game keeps its event managers under the hub's node, where the hub
                            // looks for a restore link's takers.
                            .setUp =
                                [](Node& node) {
                                    if (KivoEventsHubManager::IsFeatureAvailable())
                                        node.SetParent(&KivoEventsHubManager::instance()->node(), false);
                                },
                            .firstUpdate =
                                [] {
                                    if (Ref<KivoMusicManager> music = KivoMusicManager::instance())
                                        music->DoFirstUpdate();
                                    if (Ref<KivoTravelEventsManager> travel = Travel()) {
                                        travel->travelDealDealer = &DealTravelDeal;
                                        travel->DoFirstUpdate();
                                        travel->LoadMusicProviderIfAny();
                                    }
                                },
                            .update =
                                [](KivoTimeVals t) {
                                    if (KivoMusicManager* music = KivoMusicManager::current()) music->DoUpdate(t);
                                    if (KivoTravelEventsManager* travel = KivoTravelEventsManager::current())
                                        travel->DoUpdate(t);
                                },
                            .commands = {{"travel", &TravelCommand}},
                            .present = [] { return static_cast<bool>(Travel()); },
                        });
