// The souvenir event's own moments for `show` and the tour: the airplane crossing before the map
// (`show souvenirAirplane`), a souvenir deal's coins (`show souvenirTokens`), the scrapbook after a shop level (`show
// souvenirScrapbook [stamp|completed]`) and a week's souvenirs in the reward collection (`show souvenirRewards`).
#include "DriveShow.h"
#include "cardtable/cards/KivoCard.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/souvenir/map/KivoTravelSouvenirEventsHubSagaMapScreenController.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvanePlayfield.h"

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

// A souvenir deal with its coins on the token cards; the token card a seat holds nearest the middle of
// the table is turned, and its coin is on its way to the header.
bool OpenTokens(DriveShowContext& c) {
    Ref<KivoTravelSouvenirEventsManager> souvenir = Ready(c);
    if (!souvenir) return false;
    WinUpTo(*souvenir, 3);
    souvenir->AssignNextDealObjective();
    souvenir->DealNextTravelEventGame();
    c.frames(150);
    KivoDealObjectiveFindTravelTokenGoal* goal =
        souvenir->currentDealObjective ? souvenir->currentDealObjective->tokenGoal() : nullptr;
    if (!goal || souvenir->cardTokenInstances.empty()) return c.Fail("the souvenir deal has no tokens");
    // The kitty's buried cards are never turned in play: the coin that flies is one a seat's card hid.
    auto playfield = CorvanePlayfield::instance();
    const CorvaneKittyCardStack* kitty = playfield ? playfield->kittyStack() : nullptr;
    Ref<KivoCard> turned;
    for (const auto& [id, card] : goal->GetTokenCards())
        if (card && card->sideShown() == KivoCard::Side::Back && (!kitty || card->myStack.get() != kitty) &&
            (!turned || card->transform().position().sqrMagnitude() < turned->transform().position().sqrMagnitude()))
            turned = card;
    if (!turned) return c.Fail("no seat holds a face-down token card");
    turned->FlipToSide(KivoCard::Side::Front, false);
    if (KivoDealObjectiveStatFindTravelTokens* stat = goal->tokenStat()) stat->Evaluate(nullptr);
    c.frames(40);
    c.out["tokens"] = int(souvenir->cardTokenInstances.size());
    c.out["flying"] = souvenir->GetNumTokenAnimationsInProgress();
    return souvenir->GetNumTokenAnimationsInProgress() == 1 || c.Fail("no coin is flying");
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
