// The weekly event's button on the table for `show` and the tour: the week's badge and time left
// above the toolbar, as a user past the new-user week with the events switched on sees it while
// playing (`show weeklyButton deal`: the week's deal, with its objective in the header).
#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/ui/KivoWeeklyEventsPlayfieldButtonController.h"

namespace {
constexpr const char* kAfterTheTutorial = "wait 5\npages\nplay 6";
constexpr const char* kGates = R"({"_args": ["--dormant", "weekly"]})";
}  // namespace

// The first game of a fresh install is the tutorial's, which keeps the button away: it is played out first.
CORVANE_DRIVE_SHOW_VARIANTS(weeklyButton, "weekly", kGates, kAfterTheTutorial, {"deal"}, [](DriveShowContext& c) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!weekly || !ui) return c.Fail("the weekly events are not laid (--dormant weekly)");
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    weekly->ForceDelayedStartHasPassed();
    // With `deal` the week's own deal is on the table, its objective in the header.
    if (c.variant == "deal") {
        weekly->DealNextWeeklyEventsGame();
        c.frames(90);
    }
    ui->CreateWeeklyEventsPlayfieldButton();
    KivoWeeklyEventsPlayfieldButtonController* button = ui->weeklyEventsPlayfieldButton.get();
    if (!button) return c.Fail("no weekly button");
    button->SetButtonVisible(true);
    c.frames(20);
    c.out["completed"] = weekly->eventCompleted();
    c.out["delayed"] = weekly->ShouldWeeklyEventsBeDelayed();
    c.out["hud"] = ui->IsHUDSetToShow();
    c.out["crossPromoClosed"] = ui->IsCrossPromoTrayClosed();
    return weekly->ShouldShowPlayfieldButton() || c.Fail("the weekly button may not show");
});
