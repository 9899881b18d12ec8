#include "ShowResults.h"

#include "engine/scene/Component.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/ui/CorvaneUIManager.h"

bool ClearOverGameResults(DriveShowContext& c) {
    constexpr int kFramesPerSecond = 60;
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (!ui || !ui->gameResultsController) return c.Fail("the game's results have no controller");
    const KivoIPresentableUIView* results = ui->gameResultsController.get();
    for (int settled = 0, frame = 0; settled < 2 * kFramesPerSecond; ++frame) {
        if (frame >= 40 * kFramesPerSecond) return c.Fail("something stays over the game's results");
        KivoIPresentableUIView* top = ui->GetTopDisplayedView();
        settled = top == results ? settled + 1 : 0;
        if (!top || top == results || frame % 30 != 29) {
            c.frames(1);
            continue;
        }
        // What was closed goes in the answer, so that a picture's missing piece can be told.
        auto* shown = dynamic_cast<Component*>(top);
        c.out["closed"].push_back(shown ? shown->typeInfo().name() : std::string("?"));
        // A popup that takes no back key (an event's, the reminders' prompt) is closed as its close
        // button would.
        if (!top->HandleBackButtonPressed()) ui->DismissViewImmediately(top);
        c.frames(1);
    }
    return true;
}
