// The weekly event's button on the table for `show` and the tour: the week's badge and time left
// above the toolbar, as a user past the new-user week with the events switched on sees it while
// playing (`show weeklyButton deal`: the week's deal, with its objective in the header).
#include "DriveShow.h"
#include "DriveTable.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/ui/KivoWeeklyEventsPlayfieldButtonController.h"

namespace {
constexpr const char* kAfterTheTutorial = "wait 5\npages\nplay 6";
// The weekly event stands aside while the events hub runs, so a tour that lays every feature lays
// these screens without the hub and the timed events under it.
constexpr const char* kGates = R"({"_args": ["--dormant", "weekly"], "_apart": ["events"]})";

// Plays on to the next round's bidding, its cards in the hands: the scored round's experience award,
// which floats over the score boxes, and its results screen have gone by then.
void PlayToTheBidding(DriveShowContext& c) {
    for (int i = 0; i < 120; ++i) {
        nlohmann::ordered_json table;
        std::string error;
        if (DriveTable::Read(table, error) && table["phase"] == "Bidding") break;
        c.playStep();
        c.frames(10);
    }
    c.frames(20);
}
}  // namespace

// The first game of a fresh install is the tutorial's, which keeps the button away: it is played out first.
CORVANE_DRIVE_SHOW_VARIANTS(weeklyButton, "weekly", kGates, kAfterTheTutorial, {"deal"}, [](DriveShowContext& c) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!weekly || !ui) return c.Fail("the weekly events are not laid (--dormant weekly)");
    if (!KivoWeeklyEventsManager::IsFeatureAvailable())
        return c.Fail("the weekly events are off while the events hub is laid");
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    weekly->ForceDelayedStartHasPassed();
    PlayToTheBidding(c);
    // With `deal` the week's own deal is on the table, its objective in the header, dealt from a
    // round in play as the weekly map's Play deals it.
    if (c.variant == "deal") {
        weekly->DealNextWeeklyEventsGame();
        c.frames(30);
        PlayToTheBidding(c);
        // The objective flies in over the table before it rises into the header.
        for (int i = 0; i < 60 && ui->inGameHeader && ui->inGameHeader->IsObjectiveHeaderAnimationPlaying(); ++i)
            c.frames(10);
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
