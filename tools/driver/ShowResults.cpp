#include "ShowResults.h"

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/views/KivoViewInterfaces.h"

bool PlayUntil(DriveShowContext& c, const std::function<bool()>& reached, int seconds, const char* what) {
    constexpr int kFramesPerSecond = 60;
    // A user's pace, as `play` keeps it.
    constexpr int kTapEvery = 12;
    for (int frame = 0; frame < seconds * kFramesPerSecond; ++frame) {
        if (reached()) return true;
        if (frame % kTapEvery == kTapEvery - 1) c.playStep();
        c.frames(1);
    }
    return reached() || c.Fail(std::string("the game did not reach ") + what);
}

bool ClearOverGameResults(DriveShowContext& c) {
    constexpr int kFramesPerSecond = 60;
    // The prompts after a game wait for the results' own entrance, a couple of seconds.
    constexpr int kSettleSeconds = 5;
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (!ui || !ui->gameResultsController) return c.Fail("the game's results have no controller");
    const KivoIPresentableUIView* results = ui->gameResultsController.get();
    // A popup or a dimmed view stands over them; a running event's banner beside them is theirs.
    auto over = [ui, results]() -> KivoIPresentableUIView* {
        const std::vector<KivoIPresentableUIView*> shown = ui->GetDisplayedViews();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (*it && *it != results && !ui->IsDismissing(*it) &&
                (dynamic_cast<KivoIPopup*>(*it) || dynamic_cast<KivoIDimmableView*>(*it)))
                return *it;
        return nullptr;
    };
    for (int settled = 0, frame = 0; settled < kSettleSeconds * kFramesPerSecond; ++frame) {
        if (frame >= 60 * kFramesPerSecond) return c.Fail("something stays over the game's results");
        KivoIPresentableUIView* top = over();
        settled = top ? 0 : settled + 1;
        if (top && frame % 30 == 29) {
            // What was closed goes in the answer, so that a picture's missing piece can be told.
            auto* shown = dynamic_cast<Component*>(top);
            c.out["closed"].push_back(shown ? shown->typeInfo().name() : std::string("?"));
            // A popup that takes no back key (an event's, the reminders' prompt) is closed as its close
            // button would.
            if (!top->HandleBackButtonPressed()) ui->DismissViewImmediately(top);
        }
        c.frames(1);
    }
    // What stands shown with the results, for a picture that still shows more than them.
    for (KivoIPresentableUIView* view : ui->GetDisplayedViews())
        if (view && view != results) {
            auto* shown = dynamic_cast<Component*>(view);
            c.out["alsoShown"].push_back((shown ? shown->typeInfo().name() : std::string("?")) +
                                         (ui->IsDismissing(view) ? " (closing)" : ""));
        }
    return true;
}
