// The daily tournament's screens for `show` and the tour, opened through its manager as the hub's
// buttons would: the statistics (`show tourneyStats [played]`, the second with a few tournaments behind
// the user), the announcement of a new tournament (`show tourneyAnnouncement`) and the notice of a
// tournament that ended before its match was played (`show tourneyExpired`), and the play menu with
// the tournament's entry (`show tourneyPlayMenu [completed]`, the second counting down to the next).
#include "DriveShow.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "ui/manager/KivoUIManager.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates = R"({"_args": ["--dormant", "dynamic"]})";
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(tourneyStats, "dynamic", kGates, kClosePages, ({"played"}), [](DriveShowContext& c) {
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    if (!tourney) return c.Fail("the dynamic events are not laid (--dormant dynamic)");
    if (c.variant == "played") tourney->collectedRewardsPerPlacement = {2, 3, 7};
    auto definition = tourney->scheduleDefinition ? tourney->scheduleDefinition->eventDefinition : nullptr;
    if (!definition || !definition->eventStatsPopupController) return c.Fail("the tournament has no statistics popup");
    tourney->ShowEventStatsPopup({});
    c.frames(30);
    return true;
});

CORVANE_DRIVE_SHOW(tourneyAnnouncement, "dynamic", kGates, kClosePages, [](DriveShowContext& c) {
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    if (!tourney) return c.Fail("the dynamic events are not laid (--dormant dynamic)");
    Shared<TavoTimedTourneyEventInstance> active = tourney->activeEvent();
    if (!active) return c.Fail("no tournament is running");
    active->ShowEventAnnouncementPopup({}, true, {});
    c.frames(30);
    return true;
});

CORVANE_DRIVE_SHOW(tourneyExpired, "dynamic", kGates, kClosePages, [](DriveShowContext& c) {
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    if (!tourney) return c.Fail("the dynamic events are not laid (--dormant dynamic)");
    tourney->ShowEventExpirationPopup();
    c.frames(30);
    return true;
});

CORVANE_DRIVE_SHOW_VARIANTS(tourneyPlayMenu, "dynamic", kGates, kClosePages, ({"completed"}), [](DriveShowContext& c) {
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!tourney || !ui) return c.Fail("the dynamic events are not laid (--dormant dynamic)");
    if (!tourney->focusedEvent()) return c.Fail("no tournament is running");
    // A tournament lost in its qualifier, as a lost game would leave it.
    if (c.variant == "completed") tourney->OnTimedTourneyGameCompleted(false);
    ui->ShowPlayMenu();
    c.frames(30);
    return true;
});
