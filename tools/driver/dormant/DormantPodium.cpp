// The podium race as a game that offers it would register it with the collection: a week from Monday
// to Sunday, a crown for each won game, the event trophies for the podium places. Won games reach
// its objective through the collection, which this game's goals manager never feeds. `podium`
// reports the race; `podium award N` meets the objective for N crowns; `podium seen` records the
// standings as shown on the screen.
#include <nlohmann/json.hpp>

#include "DriveShow.h"
#include "ShowResults.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoIGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "dormant/Dormant.h"
#include "dormant/DormantDynamic.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionHistoricArchive.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionParticipant.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionHistoryScreenContentView.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionResultsBanner.h"
#include "dynamicevents/ui/TavoDynamicEventResultsBannerController.h"
#include "engine/host/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/objective/TavoObjective.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "goals/screens/toggle/TavoGoalsScreenController.h"
#include "services/notifications/KivoNotification.h"
#include "ui/manager/KivoUIManager.h"

namespace {

constexpr const char* kSchedulePath = "data/dynamicevents/podium/CrownRaceSchedule";
constexpr const char* kGates = R"({"_args": ["--dormant", "dynamic"]})";
constexpr const char* kScript = "wait 1\nnetwork on\nwait 2";
// The standings are pictured once the stands have hopped to their places.
constexpr const char* kSettledGates = R"({"_args": ["--dormant", "dynamic"], "_settle": 5})";

TavoPodiumCompetitionManager* Podium() { return TavoPodiumCompetitionManager::instance(); }

void SetUpPodium() {
    Ref<TavoDynamicEventCollectionManager> collection = TavoDynamicEventCollectionManager::instance();
    if (!collection || Podium()) return;
    Shared<TavoPodiumCompetitionScheduleDefinition> schedule =
        DataAsset::Load<TavoPodiumCompetitionScheduleDefinition>(kSchedulePath);
    if (!schedule || !schedule->eventDefinition) return;
    if (TavoObjective* objective = schedule->eventDefinition->GetObjective()) objective->setRuntimeInstance(true);
    collection->AddEventManager(MakeShared<TavoPodiumCompetitionManager>(schedule));
}

// The game whose win was last passed on, so that each won game meets the objective once.
const KivoDealBase*& CountedDeal() {
    static const KivoDealBase* deal = nullptr;
    return deal;
}

}  // namespace

void PassOnWonGameToPodium(KivoGameLogic& logic, TavoIGameLogic& rounds) {
    // Every ended game has a won result: the user's side must be ahead.
    if (!rounds.IsGameCompleted() || !logic.IsEventDealWon()) return;
    Ref<TavoDynamicEventCollectionManager> collection = TavoDynamicEventCollectionManager::instance();
    if (!collection || !Podium()) return;
    Shared<KivoDealBase> deal = logic.currDealBase();
    if (!deal || deal.get() == CountedDeal()) return;
    CountedDeal() = deal.get();
    collection->GameWon();
}

namespace {

nlohmann::ordered_json Instance(TavoPodiumCompetitionEventInstance* instance) {
    if (!instance) return nullptr;
    TavoPodiumCompetitionProgressArchive& a = instance->GetTypedProgressArchive();
    nlohmann::ordered_json out;
    out["start"] = a.scheduledStartDate.ToIsoString();
    out["end"] = a.scheduledEndDate.ToIsoString();
    out["crowns"] = a.collectionAmount;
    out["rank"] = a.humanParticipant ? a.humanParticipant->rank : 0;
    out["lastIncrement"] = a.humanParticipant ? a.humanParticipant->lastCollectionIncrement : 0;
    out["startPopupShown"] = a.hasShownStartPopup;
    out["screenOpened"] = a.hasViewedEventHub;
    out["viewedFinished"] = a.viewedFinishedEvent == DateTime() ? std::string() : a.viewedFinishedEvent.ToIsoString();
    out["botRangeMaximum"] = a.botRangeMaximum;
    out["widgetDot"] = a.ShouldShowNotificationOnEventWidget();
    auto participants = nlohmann::ordered_json::array();
    for (const auto& p : a.GetSortedParticipants(true))
        participants.push_back({{"id", p->participantId()},
                                {"type", p->IsHuman() ? "H" : "B"},
                                {"rank", p->rank},
                                {"crowns", p->GetCollectionAmount()},
                                {"seenRank", p->lastScreenViewedRank},
                                {"title", p->GetSelectedProgressionTitle()}});
    out["participants"] = std::move(participants);
    return out;
}

nlohmann::ordered_json Report() {
    nlohmann::ordered_json out;
    TavoPodiumCompetitionManager* podium = Podium();
    out["present"] = podium != nullptr;
    out["online"] = TavoDynamicEventCollectionConfiguration::HasAccessToOnlineEvents();
    if (!podium) return out;
    out["viewable"] = podium->AreEventsViewable();
    out["active"] = Instance(podium->activeEvent().get());
    out["finished"] = Instance(podium->finishedEvent().get());
    out["nextStart"] =
        podium->GetStartDateOfNextEvent(TavoDynamicEventCollectionConfiguration::CurrentServerTime()).ToIsoString();
    auto history = nlohmann::ordered_json::array();
    if (TavoDynamicEventHistoricArchiveBase* archive = podium->GetHistory()) {
        for (const auto& [date, record] : archive->completedArchives) {
            auto* podiumRecord = dynamic_cast<TavoPodiumCompetitionCompletedArchive*>(record.get());
            history.push_back({{"completed", date.ToIsoString()},
                               {"placement", podiumRecord ? podiumRecord->finalPlacement : -1},
                               {"crowns", podiumRecord ? podiumRecord->collectionAmount : 0},
                               {"engaged", record->engagedWithEvent}});
        }
        auto stats = nlohmann::ordered_json::array();
        for (const auto& line : archive->GetStatList()) stats.push_back({{"name", line.name}, {"value", line.value}});
        out["statistics"] = std::move(stats);
    }
    out["history"] = std::move(history);
    auto reminders = nlohmann::ordered_json::array();
    std::vector<KivoNotification> list;
    podium->AddEventNotifications(list);
    for (const KivoNotification& n : list)
        reminders.push_back({{"code", n.requestCode}, {"body", n.body}, {"fire", n.fireDate.ToIsoString()}});
    out["reminders"] = std::move(reminders);
    return out;
}

bool PodiumCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    TavoPodiumCompetitionManager* podium = Podium();
    if (!args.empty()) {
        Shared<TavoPodiumCompetitionEventInstance> active = podium ? podium->activeEvent() : nullptr;
        if (!active) return (error = "there is no running podium race", false);
        if (args[0] == "award" && args.size() == 2) {
            int crowns = 0;
            try {
                crowns = std::stoi(args[1]);
            } catch (const std::exception&) {
                return (error = "usage: podium award CROWNS", false);
            }
            if (TavoObjective* objective = active->GetObjective())
                objective->awardPointsForMetObjective(crowns);
            else
                active->AwardPointsForMetObjective(crowns);
        } else if (args[0] == "seen" && args.size() == 1) {
            for (const auto& p : active->GetTypedProgressArchive().GetSortedParticipants(true))
                p->UpdateLastScreenViewedValues();
        } else {
            return (error = "usage: podium [award CROWNS|seen]", false);
        }
    }
    nlohmann::ordered_json report = Report();
    for (auto& [key, value] : report.items()) out[key] = value;
    return true;
}

Shared<TavoPodiumCompetitionEventInstance> Running(DriveShowContext& c) {
    TavoPodiumCompetitionManager* podium = Podium();
    if (!podium) return (c.Fail("there is no podium manager"), nullptr);
    Shared<TavoPodiumCompetitionEventInstance> active = podium->activeEvent();
    if (!active) return (c.Fail("no podium race is running (is the network on?)"), nullptr);
    c.out["rank"] = active->GetTypedProgressArchive().humanParticipant->rank;
    return active;
}

// The end popups come once a week is over: the race is run out (Saturday noon to a minute past
// Sunday's midnight) and the week that ended is the one they speak of.
constexpr const char* kEndedGates = R"({"_args": ["--dormant", "dynamic", "--date", "2026-01-31T12:00:00"]})";
constexpr const char* kEndedScript = "wait 1\nnetwork on\nwait 2\nclock 43260\npause\nresume\nwait 4";

Shared<TavoPodiumCompetitionEventInstance> Ended(DriveShowContext& c) {
    TavoPodiumCompetitionManager* podium = Podium();
    if (!podium) return (c.Fail("there is no podium manager"), nullptr);
    Shared<TavoPodiumCompetitionEventInstance> finished = podium->finishedEvent();
    if (!finished || podium->activeEvent()) return (c.Fail("no podium race has just ended"), nullptr);
    c.out["rank"] = finished->GetTypedProgressArchive().humanParticipant->rank;
    return finished;
}

void ClearViews() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
}

}  // namespace

CORVANE_DORMANT(dynamic, {
                             .setUp =
                                 [](Node&) {
                                     CountedDeal() = nullptr;
                                     SetUpPodium();
                                 },
                             .commands = {{"podium", PodiumCommand}},
                             .present = [] { return Podium() != nullptr; },
                         });

CORVANE_DRIVE_SHOW(podiumScreen, "dynamic", kSettledGates, kScript, [](DriveShowContext& c) {
    // A week that has just ended is shown as its first viewing: the trophy award, then its popup.
    TavoPodiumCompetitionManager* podium = Podium();
    Shared<TavoPodiumCompetitionEventInstance> finished = podium ? podium->finishedEvent() : nullptr;
    Shared<TavoPodiumCompetitionEventInstance> active = finished && !podium->activeEvent() ? finished : Running(c);
    if (!active) return false;
    ClearViews();
    Podium()->MarkStartPopupShown(active.get(), false);
    c.out["finished"] = active == finished;
    active->ShowEventScreen("Driver", {}, {}, true);
    c.frames(3);
    return true;
});

CORVANE_DRIVE_SHOW(podiumHistory, "dynamic", kGates, kScript, [](DriveShowContext& c) {
    TavoPodiumCompetitionManager* podium = Podium();
    Shared<TavoPodiumCompetitionEventInstance> finished = podium ? podium->finishedEvent() : nullptr;
    Shared<TavoPodiumCompetitionEventInstance> active = finished && !podium->activeEvent() ? finished : Running(c);
    if (!active) return false;
    ClearViews();
    Podium()->MarkStartPopupShown(active.get(), false);
    Podium()->ShowEventScreenAtPageType(TavoPodiumCompetitionHistoryScreenContentView::StaticType(),
                                        Podium()->GetPodiumEventDefinition(), active.get(), "Statistics", {}, {}, true);
    c.frames(3);
    return true;
});

CORVANE_DRIVE_SHOW(podiumStart, "dynamic", kGates, kScript, [](DriveShowContext& c) {
    Shared<TavoPodiumCompetitionEventInstance> active = Running(c);
    if (!active) return false;
    ClearViews();
    active->ShowEventStartScreen(false, true, {}, {});
    return true;
});

CORVANE_DRIVE_SHOW(podiumWon, "dynamic", kEndedGates, kEndedScript, [](DriveShowContext& c) {
    Shared<TavoPodiumCompetitionEventInstance> active = Ended(c);
    if (!active) return false;
    Shared<TavoPodiumCompetitionEventDefinition> definition = active->GetTypedEventDefinition();
    if (!definition || definition->topXTrophies.empty()) return c.Fail("the race has no trophies");
    ClearViews();
    // The popup reads the place from the field: put the user first for the picture.
    active->GetTypedProgressArchive().collectionAmount = 100000;
    active->GetTypedProgressArchive().GetSortedParticipants(true);
    Shared<TavoAvatarTrophyReward> trophy = definition->topXTrophies.front();
    trophy->SetExpirationTime(TavoDynamicEventCollectionConfiguration::CurrentServerTime().AddDays(5));
    active->ShowEventResultsPopup(trophy, {});
    return true;
});

CORVANE_DRIVE_SHOW(podiumLost, "dynamic", kEndedGates, kEndedScript, [](DriveShowContext& c) {
    Shared<TavoPodiumCompetitionEventInstance> active = Ended(c);
    if (!active) return false;
    ClearViews();
    active->ShowEventResultsPopup(nullptr, {});
    return true;
});

// Past the first start's pages the first deal is on the table: the widget is seen beside a game in
// play, and the opponents it seats are those whose faces the results show.
constexpr const char* kResultsScript = "wait 1\nnetwork on\nwait 4\npages\nwait 6";

CORVANE_DRIVE_SHOW(podiumWidget, "dynamic", kGates, kResultsScript, [](DriveShowContext& c) {
    Shared<TavoPodiumCompetitionEventInstance> active = Running(c);
    if (!active) return false;
    // The playfield's tracker shows the widget already; what came up over the table is put away, and
    // the new goals' toast that follows it passes over the table's corner before the picture.
    ClearViews();
    c.frames(240);
    c.out["dot"] = active->GetTypedProgressArchive().ShouldShowNotificationOnEventWidget();
    return true;
});

// The banner on the results of a game that the user's side has just won, played to its end by real
// taps: the won game's crown lifts the user one place, and the banner is pictured once its crowns have
// flown and the user has hopped. "offline" is the display when the network has gone by the game's end,
// "relaxed" the one after a game that does not count for the leagues. Sideways on a phone the results
// have no room for it and show none.
CORVANE_DRIVE_SHOW_VARIANTS(
    podiumBanner, "dynamic", kSettledGates, kResultsScript, ({"offline", "relaxed"}), [](DriveShowContext& c) {
        Shared<TavoPodiumCompetitionEventInstance> active = Running(c);
        if (!active) return false;
        CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        auto* logic = game ? game->GetGameLogic<CorvaneGameLogic>() : nullptr;
        if (!ui || !logic) return c.Fail("the app has no game UI manager or game logic");
        ClearViews();
        Podium()->MarkStartPopupShown(active.get(), false);
        // A relaxed game in place of the league game on the table, which is put aside, as the toolbar's
        // new game deals one.
        if (c.variant == "relaxed") logic->DealNewGame();
        auto& archive = active->GetTypedProgressArchive();
        // To the last round's results of a game the user's side has won: the game's crown is awarded
        // as that round is scored.
        auto won = [ui, logic] {
            return ui->IsRoundResultsShowing() && logic->model && logic->model->HasGameBeenWonBySpecificTeam(0);
        };
        if (!PlayUntil(c, won, 6000, "a won game's last round")) return false;
        if (!archive.humanParticipant || archive.humanParticipant->lastCollectionIncrement <= 0)
            return c.Fail("the won game awarded no crown");
        const auto& sorted = archive.GetSortedParticipants(true);
        const int rank = archive.humanParticipant->rank;
        if (rank > 1) {
            // Before the game the user stood one crown behind the participant above, who is now tied
            // and led by the user; the last banner showed the user below them.
            archive.collectionAmount = sorted[static_cast<size_t>(rank - 2)]->GetCollectionAmount();
            archive.humanParticipant->lastBannerViewedRank = rank;
            archive.GetSortedParticipants(true);
        }
        if (c.variant == "offline") Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
        if (!PlayUntil(
                c, [ui] { return ui->IsGameResultsShowing(); }, 120, "the game's results") ||
            !ClearOverGameResults(c))
            return false;
        TavoDynamicEventResultsBannerController* banner =
            ui->gameResultsController ? ui->gameResultsController->specialEventBanner.get() : nullptr;
        c.out["banner"] = banner != nullptr;
        c.out["shown"] = banner && banner->node().activeInHierarchy();
        if (banner) c.out["template"] = banner->node().name();
        if (auto* content =
                banner ? dynamic_cast<TavoPodiumCompetitionResultsBanner*>(
                             banner->currentlyDisplayedElement() ? banner->currentlyDisplayedElement()->GetContentView()
                                                                 : nullptr)
                       : nullptr) {
            c.out["hop"] = content->hasAHop;
            c.out["offline"] = content->isOfflineDisplay;
        }
        c.out["rank"] = archive.humanParticipant->rank;
        return true;
    });

// The race's card on the goals screen's Special tab, which this game shows only while an event is
// registered; the tabbed goals screen is turned on first, as `goals achievements` does.
constexpr const char* kGoalsScript = "wait 1\nnetwork on\ngoals achievements\nwait 2";

CORVANE_DRIVE_SHOW(podiumGoalsCard, "dynamic", kGates, kGoalsScript, [](DriveShowContext& c) {
    Shared<TavoPodiumCompetitionEventInstance> active = Running(c);
    if (!active) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance()) {
        goals->OnGoalsTutorialWasShown();
        goals->OnGoalsAchievementsTutorialWasShown();
    }
    ClearViews();
    ui->ShowGoalsUI();
    auto* screen = dynamic_cast<TavoGoalsScreenController*>(ui->goalController.get());
    if (!screen) return c.Fail("the goals screen is not the tabbed one");
    screen->UpdateViewFromToggleChange(TavoGoalsScreenController::Options::Special);
    c.frames(2);
    return true;
});
