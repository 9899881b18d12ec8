// The souvenir event's own moments for `show` and the tour: the airplane crossing before the map
// (`show souvenirAirplane`), a souvenir deal's coins (`show souvenirTokens`), the scrapbook after a shop level (`show
// souvenirScrapbook [stamp|completed]`) and a week's souvenirs in the reward collection (`show souvenirRewards`).
#include <set>

#include "DriveShow.h"
#include "ShowResults.h"
#include "cardtable/cards/KivoCard.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/souvenir/map/KivoTravelSouvenirEventsHubSagaMapScreenController.h"
#include "events/souvenir/tokens/KivoTravelSouvenirCardToken.h"
#include "game/table/CorvaneCardStack.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates =
    R"({"_args": ["--dormant", "travel,souvenir", "--date", "2026-03-11T10:00:00"], "travel_souvenir_events_enabled": true})";

// Moments in motion are taken at once, while the airplane or a coin is on its way.
constexpr const char* kGatesInFlight =
    R"({"_args": ["--dormant", "travel,souvenir", "--date", "2026-03-11T10:00:00"], "travel_souvenir_events_enabled": true, "_settle": 0})";

Ref<KivoTravelSouvenirEventsManager> Ready(DriveShowContext& c) {
    Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance();
    if (!souvenir) return (c.Fail("the souvenir event is not laid (--dormant souvenir)"), souvenir);
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    if (!souvenir->activeEvent())
        return (c.Fail("no souvenir week runs on this date"), Ref<KivoTravelSouvenirEventsManager>());
    return souvenir;
}

void WinUpTo(KivoTravelSouvenirEventsManager& souvenir, int progress) {
    while (souvenir.activeEvent()->GetEventProgress() < progress) souvenir.OnDealComplete();
}

// The airplane over the table, its sky covering the right third: once the sky covers the whole
// screen, the map opens behind it.
bool OpenAirplane(DriveShowContext& c) {
    Ref<KivoTravelSouvenirEventsManager> souvenir = Ready(c);
    if (!souvenir) return false;
    WinUpTo(*souvenir, 3);
    souvenir->ShowSagaMap(false, true);
    c.frames(50);
    c.out["transition"] = souvenir->IsTransitionPlaying();
    return souvenir->IsTransitionPlaying() || c.Fail("the airplane is not crossing");
}

// A souvenir deal played on until a seat plays a token card: the card has landed on the seat's trick
// spot, still showing its back, and its coin is leaving it for the header.
bool OpenTokens(DriveShowContext& c) {
    Ref<KivoTravelSouvenirEventsManager> souvenir = Ready(c);
    if (!souvenir) return false;
    WinUpTo(*souvenir, 3);
    souvenir->AssignNextDealObjective();
    souvenir->DealNextTravelEventGame();
    c.frames(150);
    if (!souvenir->currentDealObjective || !souvenir->currentDealObjective->tokenGoal() ||
        souvenir->cardTokenInstances.empty())
        return c.Fail("the souvenir deal has no tokens");
    // A coin that flies already (one of the user's cards, found once the upcard showed) does not
    // count, even when its card is played meanwhile: only one that a trick card starts.
    std::set<int32_t> flying;
    auto playedTokenFlies = [&souvenir, &flying] {
        bool started = false;
        std::set<int32_t> now;
        for (const auto& [id, token] : souvenir->cardTokenInstances) {
            if (!token || !token->IsAnimating()) continue;
            now.insert(id);
            const KivoCard* card = token->attachedCard.get();
            if (!flying.contains(id) && card && dynamic_cast<const CorvaneTrickCardStack*>(card->myStack.get()))
                started = true;
        }
        flying = std::move(now);
        return started;
    };
    if (!PlayUntil(c, playedTokenFlies, 180, "a token card played to a trick")) return false;
    // Past the flash the coin pops off the card, before the trick is won and the seats react.
    c.frames(40);
    c.out["tokens"] = int(souvenir->cardTokenInstances.size());
    c.out["flying"] = souvenir->GetNumTokenAnimationsInProgress();
    return souvenir->GetNumTokenAnimationsInProgress() >= 1 || c.Fail("no coin is flying");
}

// After the tenth level (the sticker), the twentieth (`stamp`) or the last (`completed`, with its banner).
bool OpenScrapbook(DriveShowContext& c, const std::string& variant) {
    Ref<KivoTravelSouvenirEventsManager> souvenir = Ready(c);
    if (!souvenir) return false;
    const int won = variant == "completed" ? 30 : variant == "stamp" ? 20 : 10;
    WinUpTo(*souvenir, won - 1);
    souvenir->ShowSagaMap(false, false);
    souvenir->DismissSagaMap();
    c.frames(2);
    souvenir->OnDealComplete();
    souvenir->ShowSagaMap(true, false);
    c.frames(variant == "completed" ? 260 : 200);
    KivoTravelSouvenirEventsHubSagaMapScreenController* screen = souvenir->sagaMapUIController.get();
    c.out["badge"] = int(souvenir->activeEvent()->rewardsStatus()->badgeStatus);
    c.out["scrapbook"] = screen && screen->IsScrapbookShowing();
    return (screen && screen->IsScrapbookShowing()) || c.Fail("the scrapbook is not showing");
}

bool OpenRewards(DriveShowContext& c) {
    Ref<KivoTravelSouvenirEventsManager> souvenir = Ready(c);
    if (!souvenir || !KivoEventsHubManager::IsFeatureAvailable()) return c.Fail("the events hub is not laid");
    WinUpTo(*souvenir, 30);
    if (Shared<KivoTravelSouvenirEventRewardsStatus> status = souvenir->activeEvent()->rewardsStatus())
        status->SetRewardEarnedDateTime(souvenir->activeEvent()->GetEventStartTime());
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    hub->ShowEventsHub(true, {});
    auto* collection = hub->ShowEventsRewardCollection(souvenir->activeEvent()->GetEventStartTime());
    c.frames(40);
    return collection || c.Fail("the reward collection did not open");
}
}  // namespace

CORVANE_DRIVE_SHOW(souvenirAirplane, "souvenir", kGatesInFlight, "wait 5\npages\nwait 3",
                   [](DriveShowContext& c) { return OpenAirplane(c); });
CORVANE_DRIVE_SHOW(souvenirTokens, "souvenir", kGatesInFlight, kClosePages,
                   [](DriveShowContext& c) { return OpenTokens(c); });
CORVANE_DRIVE_SHOW_VARIANTS(souvenirScrapbook, "souvenir", kGates, kClosePages, ({"stamp", "completed"}),
                            [](DriveShowContext& c) { return OpenScrapbook(c, c.variant); });
CORVANE_DRIVE_SHOW(souvenirRewards, "souvenir", kGates, kClosePages,
                   [](DriveShowContext& c) { return OpenRewards(c); });
