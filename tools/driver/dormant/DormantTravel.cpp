// The travel event as a game that ran it would: nothing in the game ticks its manager, so the
// dormant hooks give it its first update and its frames, and supply Corvane's dealing of a travel
// deal, which the framework leaves to a concrete game. The `travel` command reports the week's
// occurrence and plays its levels as the game-won path of such a game would.
#include <nlohmann/json.hpp>

#include "cardtable/logic/KivoGameLogic.h"
#include "core/time/KivoDateTime.h"
#include "dormant/Dormant.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "game/logic/CorvaneDeal.h"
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
    out["archives"] = travel->travelEventArchiveCollection().GetEventArchivesTyped().size();
    out["mapShown"] = travel->IsEventViewDisplayed();
    return true;
}

}  // namespace

CORVANE_DORMANT(travel, {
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
                                    if (Ref<KivoMusicManager> music = KivoMusicManager::instance()) music->DoUpdate(t);
                                    if (Ref<KivoTravelEventsManager> travel = Travel()) travel->DoUpdate(t);
                                },
                            .commands = {{"travel", &TravelCommand}},
                            .present = [] { return static_cast<bool>(Travel()); },
                        });
