// The dynamic events as a game that offers them would register them with the collection: Corvane's
// daily tournament (four qualifier matches of two players, then the final), dealt as tournament
// deals. `network off|on|host` stands in for the machine's network, so that offline paths can be
// driven; `tourney` reports the tournament and plays its matches.
#include <nlohmann/json.hpp>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoIGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "dormant/Dormant.h"
#include "dormant/DormantDynamic.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "engine/host/Application.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/rules/model/CorvaneUtil.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "services/notifications/KivoNotification.h"

/// Eight in the bracket: two players a match, one of them through. The user's partner and the other
/// opponent at the table are plain seats, not participants of the bracket.
class CorvaneTimedTourneyEventDefinition : public TavoTimedTourneyEventDefinition {
    CORVANE_OBJECT(CorvaneTimedTourneyEventDefinition, TavoTimedTourneyEventDefinition)
  public:
    // Seven computer participants besides the user fit a tier of ten; partnerships would need fifteen.
    int GetNumberOfMatchesForQualifier() const override { return 4; }
    int GetNumberOfWinningTeamsPerMatch() const override { return 1; }
    int GetNumberOfPlayersPerTeam() const override { return 1; }
    int GetNumberOfTeamsPerMatch() const override { return 2; }
};
REFLECT(CorvaneTimedTourneyEventDefinition) {}

namespace {

class CorvaneTimedTourneyEventInstance : public TavoTimedTourneyEventInstance {
  public:
    using TavoTimedTourneyEventInstance::TavoTimedTourneyEventInstance;
    // The game on the table ends as a new game of the game's own would end it, forfeit included.
    void OnNewLeaguesGameStarted() override {
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        if (auto* corvane = dynamic_cast<CorvaneGameLogic*>(game ? game->gameLogicBase() : nullptr))
            corvane->OnNewCorvaneGameStarted(CorvaneGameLogic::GameMode::Relaxed, false);
    }
    // The stage, retry and round seed the shuffle, so a match deals the same cards each time it is
    // dealt; later rounds pass the deal on, as a league game's do.
    void DealNewLeaguesRound() override {
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
        if (!logic) return;
        const TavoTimedTourneyProgressArchive& a = GetTypedProgressArchive();
        auto* corvane = dynamic_cast<CorvaneGameLogic*>(logic);
        const CorvaneGameLogicState* state = corvane ? corvane->logicState() : nullptr;
        const bool laterRound = state && state->currentRoundIndex > 0 && !corvane->IsGameCompleted();
        const int round = laterRound ? state->currentRoundIndex : 0;
        auto deal = CorvaneDeal::CreateSeedDeal(
            KivoDealBase::Type::TimedTourneyGame,
            static_cast<int>(a.scheduledStartDate.ticks() % 100000) + a.numberOfStagesCompleted * 7 +
                a.numberOfRetries * 31 + round * 1009,
            corvane ? corvane->currentDealDifficulty : CorvaneUserSettings::BotsDifficulty::Normal, true);
        if (laterRound) deal->dealerIndex = CorvaneUtil::GetNextPlayerIndex(state->currentRoundDealerIndex);
        logic->DealGame(deal, false);
    }
};

// The user's place in the tournament match that ended last: 0 for the side ahead, 1 behind.
int& LastMatchPlacement() {
    static int placement = 0;
    return placement;
}

class CorvaneTimedTourneyManager : public TavoTimedTourneyManager {
  public:
    using TavoTimedTourneyManager::TavoTimedTourneyManager;
    int GetGamePlacementOnLastTournamentGame() override { return LastMatchPlacement(); }
    // A tournament game still being played is cleared off the table; one that has ended stays, as
    // its results would.
    void CancelAndCleanupActiveTournamentGame() override {
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        auto* corvane = dynamic_cast<CorvaneGameLogic*>(game ? game->gameLogicBase() : nullptr);
        if (corvane && IsTournamentGameActive()) corvane->CleanupGameToEmptyState();
    }
    const TavoIModelRules* GetTournamentRules() override { return nullptr; }
    // The banner's title names the match; its line under it names the tournament.
    std::string GetPlayfieldBannerSubText() override {
        TavoTimedTourneyEventInstance* focused = focusedEvent();
        auto definition = focused ? focused->GetTypedEventDefinition() : nullptr;
        return definition ? definition->titleText.Get() : std::string();
    }

  protected:
    Shared<TavoTimedTourneyEventInstance> CreateRunner(const std::string& eventId) override {
        Shared<TavoTimedTourneyEventDefinition> definition = GetEventDefinitionById(eventId);
        if (!definition) return {};
        return MakeShared<CorvaneTimedTourneyEventInstance>(this, definition, scheduleDefinition);
    }
};

TavoTimedTourneyManager* Tourney() { return TavoTimedTourneyManager::instance(); }

void SetUpTourney() {
    Ref<TavoDynamicEventCollectionManager> collection = TavoDynamicEventCollectionManager::instance();
    if (!collection || Tourney()) return;
    auto definition = DataAsset::Create<CorvaneTimedTourneyEventDefinition>();
    definition->eventId = "CorvaneDailyTournament";
    definition->titleText = LocString(LocKey::TavoKey("Tavo_TTO_TITLE"));
    definition->minimumLeaguesTierRequirement = 0;
    auto schedule = DataAsset::Create<TavoTimedTourneyScheduleDefinition>();
    schedule->eventDefinition = definition;
    // A tournament from each midnight to the next.
    schedule->originalSchedule = DayEventSchedule(0, 0);
    schedule->currentSchedule = schedule->originalSchedule;
    collection->AddEventManager(MakeShared<CorvaneTimedTourneyManager>(schedule));
}

// The content is read once the game has loaded it, at the first update.
void LoadTourneyContent() {
    TavoTimedTourneyManager* tourney = Tourney();
    auto definition = tourney && tourney->scheduleDefinition ? tourney->scheduleDefinition->eventDefinition : nullptr;
    if (!definition) return;
    definition->eventStatsPopupController = Template::Load("dynamicevents/tourney/StatsPopup");
    definition->eventStartPopupController = Template::Load("dynamicevents/tourney/Announcement");
    definition->eventScreenControllerPrefab = Template::Load("dynamicevents/tourney/Screen");
    definition->eventBannerView = Template::Load("dynamicevents/tourney/Banner");
    definition->eventVSViewsByLayout = {Template::Load("dynamicevents/tourney/VersusPortrait"),
                                        Template::Load("dynamicevents/tourney/VersusLandscape")};
}

// The tournament deal whose end was last counted, so that each game moves the bracket once.
const KivoDealBase*& CountedDeal() {
    static const KivoDealBase* deal = nullptr;
    return deal;
}

// The deal of the game last seen in play.
const KivoDealBase*& PlayedDeal() {
    static const KivoDealBase* deal = nullptr;
    return deal;
}

// A tournament game that has ended moves the bracket, as the game-won and game-lost paths of a game
// that offers the tournament would.
void CountEndedTournamentGame(KivoGameLogic& logic) {
    Shared<KivoDealBase> deal = logic.currDealBase();
    if (!deal || deal->type != KivoDealBase::Type::TimedTourneyGame) return;
    TavoTimedTourneyManager* tourney = Tourney();
    if (!tourney || !tourney->IsCurrentDealTournamentGame()) return;
    if (deal.get() == CountedDeal()) return;
    CountedDeal() = deal.get();
    if (auto* corvane = dynamic_cast<CorvaneGameLogic*>(&logic))
        LastMatchPlacement() = corvane->GetHumanPlayerGamePlacement();
    // A game that ends has a won result whichever side got there: the match is the user's when the
    // user's side is ahead.
    tourney->OnTimedTourneyGameCompleted(logic.IsEventDealWon());
}

// Both the bracket and the podium race wait on a game's end, which is asked once a frame for both:
// a game in play is the common frame. The bracket moves first, as it did while each asked alone.
// Only a game seen in play in this run counts when it ends: a start that brings back a game that had
// already ended, its results on the table, must not count it again.
void CountEndedGames(KivoTimeVals) {
    KivoGameManagerBase* game = KivoGameManagerBase::current();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    auto* rounds = Dormant::KeptCast<TavoIGameLogic>(logic);
    if (!rounds) return;
    if (!rounds->IsGameCompleted()) {
        if (logic->IsGameInProgress()) PlayedDeal() = logic->currDealBase().get();
        return;
    }
    if (!PlayedDeal() || logic->currDealBase().get() != PlayedDeal()) return;
    PlayedDeal() = nullptr;
    CountEndedTournamentGame(*logic);
    PassOnWonGameToPodium(*logic, *rounds);
    // Saved at once, as the ended game was: a run that ends during the game's end keeps the count.
    game->SavePreferences(true);
}

// The user's match ends with the given result, as its last round would end it: the bracket moves
// once, the game on the table is over, and the tournament is free to go on or to finish.
void EndUsersMatch(TavoTimedTourneyManager& tourney, bool won) {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    if (logic && tourney.IsTournamentGameActive()) CountedDeal() = logic->currDealBase().get();
    LastMatchPlacement() = won ? 0 : 1;
    tourney.OnTimedTourneyGameCompleted(won);
    tourney.CancelAndCleanupActiveTournamentGame();
}

nlohmann::ordered_json Participants(const Team& team) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& p : team.participants) out.push_back(p ? p->uniqueId : -1);
    return out;
}

nlohmann::ordered_json Instance(TavoTimedTourneyEventInstance* instance) {
    if (!instance) return nullptr;
    TavoTimedTourneyProgressArchive& a = instance->GetTypedProgressArchive();
    nlohmann::ordered_json out;
    auto definition = instance->GetTypedEventDefinition();
    out["id"] = definition ? definition->eventId : std::string();
    out["start"] = a.scheduledStartDate.ToIsoString();
    out["end"] = a.scheduledEndDate.ToIsoString();
    out["stagesCompleted"] = a.numberOfStagesCompleted;
    out["stagesWon"] = a.numberOfStagesWon;
    out["retries"] = a.numberOfRetries;
    out["entered"] = a.didEnterAnyTournamentGame;
    out["forfeited"] = a.didForfeitTournament;
    out["completed"] = a.IsCompleted();
    out["winner"] = a.IsTournamentWinner();
    out["projectedPlacement"] = a.GetProjectedAwardPlacement();
    auto stages = nlohmann::ordered_json::array();
    for (const Stage& stage : a.allStages) {
        auto matches = nlohmann::ordered_json::array();
        for (const Match& match : stage) {
            auto teams = nlohmann::ordered_json::array();
            for (const auto& team : match.teams) teams.push_back(team ? Participants(*team) : nullptr);
            matches.push_back({{"teams", std::move(teams)}, {"winners", match.winningTeamIndexes}});
        }
        stages.push_back(std::move(matches));
    }
    out["stages"] = std::move(stages);
    return out;
}

nlohmann::ordered_json Report() {
    nlohmann::ordered_json out;
    Ref<TavoDynamicEventCollectionManager> collection = TavoDynamicEventCollectionManager::instance();
    auto managers = nlohmann::ordered_json::array();
    if (collection)
        for (const auto& m : collection->GetAllEventManagers())
            if (m) managers.push_back(m->GetEventTypeId());
    out["managers"] = std::move(managers);
    out["online"] = TavoDynamicEventCollectionConfiguration::HasAccessToOnlineEvents();
    out["serverTime"] = TavoDynamicEventCollectionConfiguration::CurrentServerTime().ToIsoString();
    TavoTimedTourneyManager* tourney = Tourney();
    if (!tourney) return out;
    out["active"] = Instance(tourney->activeEvent().get());
    out["finished"] = Instance(tourney->finishedEvent().get());
    DateTime start = tourney->GetStartDateOfNextEvent(TavoDynamicEventCollectionConfiguration::CurrentServerTime());
    out["nextStart"] = start.ToIsoString();
    out["placements"] = tourney->collectedRewardsPerPlacement;
    out["lastPlacement"] = tourney->lastRewardPlacement;
    out["tournamentDeal"] = tourney->IsCurrentDealTournamentGame();
    auto reminders = nlohmann::ordered_json::array();
    if (collection)
        for (const KivoNotification& n : collection->GetLocalNotificationsToSchedule())
            reminders.push_back({{"code", n.requestCode}, {"body", n.body}, {"fire", n.fireDate.ToIsoString()}});
    out["reminders"] = std::move(reminders);
    return out;
}

// `tourney` reports the managers and the tournament; `tourney play` starts or goes on with the
// user's tournament game; `tourney win` and `tourney lose` end the user's match with that result, as
// its last round would.
bool TourneyCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    TavoTimedTourneyManager* tourney = Tourney();
    if (!args.empty()) {
        if (!tourney) return (error = "there is no tournament manager", false);
        TavoTimedTourneyEventInstance* active = tourney->activeEvent().get();
        const std::string& verb = args[0];
        if (args.size() != 1) return (error = "usage: tourney [play|win|lose]", false);
        if (verb == "play") {
            if (!active || !active->IsEligibleToStartANewTournamentGame())
                return (error = "no tournament game can start now", false);
            active->AttemptToStartNewTournamentGame();
        } else if (verb == "win" || verb == "lose") {
            if (!tourney->focusedEvent()) return (error = "there is no tournament", false);
            EndUsersMatch(*tourney, verb == "win");
        } else {
            return (error = "usage: tourney [play|win|lose]", false);
        }
    }
    nlohmann::ordered_json report = Report();
    for (auto& [key, value] : report.items()) out[key] = value;
    return true;
}

// `network off` and `network on` stand in for the machine's network; `network host` gives it back.
bool NetworkCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    if (args.size() == 1 && args[0] == "off")
        Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    else if (args.size() == 1 && args[0] == "on")
        Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    else if (args.size() == 1 && args[0] == "host")
        Application::setInternetReachabilityOverride(std::nullopt);
    else if (!args.empty())
        return (error = "usage: network [off|on|host]", false);
    out["reachability"] = std::string(EnumName(Application::internetReachability()));
    out["online"] = TavoDynamicEventCollectionConfiguration::HasAccessToOnlineEvents();
    return true;
}

}  // namespace

CORVANE_DORMANT(dynamic, {
                             .setUp =
                                 [](Node&) {
                                     CountedDeal() = nullptr;
                                     PlayedDeal() = nullptr;
                                     LastMatchPlacement() = 0;
                                     SetUpTourney();
                                 },
                             .firstUpdate = LoadTourneyContent,
                             .update = CountEndedGames,
                             .commands = {{"tourney", TourneyCommand}, {"network", NetworkCommand}},
                             .present = [] { return Tourney() != nullptr; },
                         });
