// The souvenir event's map for `show` and the tour, opened through its manager as a game that ran
// it would: at the level reached (`show souvenirMap`), after a won level (`unlock`), after the
// tenth level with its shop (`badge`) and on a blocked level (`blocked`, level 5); and the box of a
// level's deal that has no moves left (`show souvenirBox`).
#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates =
    R"({"_args": ["--dormant", "travel,souvenir", "--date", "2026-03-11T10:00:00"], "travel_souvenir_events_enabled": true})";

Ref<KivoTravelSouvenirEventsManager> Ready(DriveShowContext& c) {
    Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance();
    if (!souvenir) return (c.Fail("the souvenir event is not laid (--dormant souvenir)"), souvenir);
    // A user who keeps the events switched on, past the new-user week.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    if (!souvenir->activeEvent())
        return (c.Fail("no souvenir week runs on this date"), Ref<KivoTravelSouvenirEventsManager>());
    return souvenir;
}

void WinUpTo(KivoTravelSouvenirEventsManager& souvenir, int progress) {
    while (souvenir.activeEvent()->GetEventProgress() < progress) souvenir.OnDealComplete();
}

bool OpenMap(DriveShowContext& c, const std::string& variant) {
    Ref<KivoTravelSouvenirEventsManager> souvenir = Ready(c);
    if (!souvenir) return false;
    souvenir->DismissSagaMap();
    c.frames(2);
    if (variant == "unlock" || variant == "badge" || variant == "blocked") {
        WinUpTo(*souvenir, variant == "badge" ? 9 : variant == "blocked" ? 3 : 6);
        // The blocker stands on its level only once a showing has placed it, as after every won deal.
        souvenir->ShowSagaMap(false, false);
        souvenir->DismissSagaMap();
        c.frames(2);
        souvenir->OnDealComplete();
        souvenir->ShowSagaMap(true, true);
    } else {
        WinUpTo(*souvenir, 3);
        souvenir->ShowSagaMap(false, false);
    }
    c.frames(variant.empty() ? 30 : 75);
    c.out["level"] = souvenir->highestUnlockedLevel();
    c.out["badge"] = int(souvenir->activeEvent()->rewardsStatus()->badgeStatus);
    return souvenir->IsEventViewDisplayed() || c.Fail("the souvenir map screen did not open");
}

// The game logic asks for this box on a level's deal with no moves left, which a trick game never
// reports: it is asked for here as that path would, over the level's objective.
bool OpenBox(DriveShowContext& c) {
    Ref<KivoTravelSouvenirEventsManager> souvenir = Ready(c);
    if (!souvenir) return false;
    souvenir->AssignNextDealObjective();
    KivoMessageBoxController* box = souvenir->ShowEventNoMoreMovesPopup("TravelEventTryAgain_NoMoreMove");
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && box) ui->ShowMessageBox(box);
    c.frames(30);
    return box || c.Fail("the souvenir box was not made");
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(souvenirMap, "souvenir", kGates, kClosePages, ({"unlock", "badge", "blocked"}),
                            [](DriveShowContext& c) { return OpenMap(c, c.variant); });
CORVANE_DRIVE_SHOW(souvenirBox, "souvenir", kGates, kClosePages, [](DriveShowContext& c) { return OpenBox(c); });
