// The results of a game played to its end while a jigsaw week runs (`show jigsawResults`): every
// round brings pieces and their popup, and the game's results carry the jigsaw section in the
// podium's place, with the current puzzle's icon, the pieces still to place and the build button.
#include <functional>

#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/jigsaw/KivoJigsawEventInstance.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/results/CorvaneGameResultsElements.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/views/KivoViewInterfaces.h"

namespace {
constexpr int kFramesPerSecond = 60;
// A user's pace, as `play` keeps it.
constexpr int kTapEvery = 12;

bool OpenResults(DriveShowContext& c) {
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (!jigsaw || !KivoEventsHubManager::IsFeatureAvailable())
        return c.Fail("the events hub and the jigsaw event are not laid (--dormant events,jigsaw)");
    if (!ui || !game) return c.Fail("the app has no game UI manager");
    if (!jigsaw->activeEvent()) return c.Fail("no jigsaw week runs on this date");
    if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    // A returning user who has opened the board before: the pieces are not held back for a new one.
    game->isExistingUser = true;
    jigsaw->hasViewedPuzzleMenu = true;
    // Played by real taps (each round's piece popup collected by its button) until the game's results.
    auto shown = [ui] {
        if (!ui->IsGameResultsShowing() || !ui->gameResultsController) return false;
        const CorvaneGameResultsElements* e = ui->gameResultsController->currentlyDisplayedElement();
        return e && e->IsShowingJigsawResults();
    };
    // Each round's own results are counted, and whether pieces still waited to be shown there.
    auto roundResults = [ui, game] {
        CorvaneGameLogic* logic = game ? game->GetGameLogic<CorvaneGameLogic>() : nullptr;
        return ui->IsRoundResultsShowing() && logic && !logic->IsGameCompleted();
    };
    int rounds = 0, roundsWithPieces = 0;
    for (int frame = 0, wasShowing = 0; !shown(); ++frame) {
        if (frame >= 1200 * kFramesPerSecond)
            return c.Fail("the game did not reach its results with the jigsaw section");
        const bool showing = roundResults();
        if (showing && !wasShowing) {
            ++rounds;
            roundsWithPieces += jigsaw->IsAwardedPuzzlePiecePending() ? 1 : 0;
        }
        wasShowing = showing;
        if (frame % kTapEvery == kTapEvery - 1) c.playStep();
        c.frames(1);
    }
    c.out["roundResults"] = rounds;
    c.out["roundResultsWithPiecesToShow"] = roundsWithPieces;
    c.out["piecesNotPlaced"] = jigsaw->activeEvent()->GetNumPiecesNotPlaced();
    // The prompts after a game follow the podium: the user turns each down with the back key. Other
    // features' screens come a few seconds after the results, so the results are watched for three; one
    // that the back key does not close (another event's farewell) is put away, down to the results.
    KivoIPresentableUIView* results = ui->gameResultsController.get();
    int putAway = 0;
    for (int settled = 0, frame = 0; settled < 3 * kFramesPerSecond && frame < 30 * kFramesPerSecond; ++frame) {
        KivoIPresentableUIView* top = ui->GetTopDisplayedView();
        settled = top == results ? settled + 1 : 0;
        if (top && top != results && frame % 30 == 29 && !top->HandleBackButtonPressed()) {
            ui->DismissToViewImmediately(results);
            ++putAway;
        }
        c.frames(1);
    }
    c.out["putAway"] = putAway;
    return ui->GetTopDisplayedView() == results || c.Fail("a prompt stays over the results");
}
}  // namespace

CORVANE_DRIVE_SHOW(jigsawResults, "events",
                   R"({"_args": ["--dormant", "events,jigsaw", "--date", "2024-03-13T12:00:00"]})", "wait 5\npages",
                   OpenResults);
