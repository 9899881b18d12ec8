// The results screen of a won round while a jigsaw week runs (`show jigsawResults`): its jigsaw
// section, with the piece image, the pieces still to place and the build button. A first round of the
// week is played to its end, its pieces awarded as a won deal awards them, and the results are opened
// through the table's own won-deal path.
#include "DriveShow.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoViewInterfaces.h"

namespace {
bool OpenResults(DriveShowContext& c) {
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (!jigsaw || !KivoEventsHubManager::IsFeatureAvailable())
        return c.Fail("the events hub and the jigsaw event are not laid (--dormant events,jigsaw)");
    if (!ui || !game) return c.Fail("the app has no UI manager");
    if (!jigsaw->activeEvent()) return c.Fail("no jigsaw week runs on this date");
    KivoGameLogic* logic = game->GetGameLogic<KivoGameLogic>();
    if (!logic) return c.Fail("the app has no game logic");
    if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    // A returning user who has opened the board before: the section is not held back for a new one.
    game->isExistingUser = true;
    jigsaw->hasViewedPuzzleMenu = true;
    ui->DismissAllViewsImmediately();
    jigsaw->OnDealComplete();
    if (!jigsaw->ShouldShowJigsawWinningSequence(true)) return c.Fail("the won round awarded no pieces to show");
    Shared<KivoGameWonResult> result = logic->gameWonResultBase();
    if (!result) result = MakeShared<KivoGameWonResult>(false, 0, 0, 0, 0, 0, false, false, false);
    logic->KivoGameLogic::ShowCongrats(result);
    if (!ui->IsResultsUIShowing()) return c.Fail("the results screen did not open");
    // The prompts after a won deal follow the results: the user turns each down with the back key.
    const KivoIPresentableUIView* results = ui->GetTopDisplayedView();
    for (int settled = 0, frame = 0; settled < 60 && frame < 20 * 60; ++frame) {
        KivoIPresentableUIView* top = ui->GetTopDisplayedView();
        settled = top == results ? settled + 1 : 0;
        if (top && top != results && frame % 30 == 29) top->HandleBackButtonPressed();
        c.frames(1);
    }
    return ui->GetTopDisplayedView() == results || c.Fail("a prompt stays over the results");
}
}  // namespace

CORVANE_DRIVE_SHOW(jigsawResults, "events",
                   R"({"_args": ["--dormant", "events,jigsaw", "--date", "2024-03-13T12:00:00"]})", "wait 5\npages",
                   OpenResults);
