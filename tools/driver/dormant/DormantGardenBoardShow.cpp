// The garden's board at its moments for the tour: the first visit's pointing hand, and the
// celebration of a finished garden (the hand-made third one, with its path and bushes), midway or
// at its end. A garden week on its first day.
#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "events/garden/board/KivoRoyalGardenBoardView.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"

namespace {

constexpr const char* kGates = R"({"_args": ["--dormant", "events,garden", "--date", "2025-06-10T10:00:01"]})";

Ref<KivoRoyalGardenEventsManager> Ready(DriveShowContext& c) {
    Ref<KivoRoyalGardenEventsManager> garden = KivoRoyalGardenEventsManager::instance();
    if (!garden) return (c.Fail("the garden event is not laid (--dormant garden)"), garden);
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    if (!garden->activeEvent())
        return (c.Fail("no garden week runs on this date"), Ref<KivoRoyalGardenEventsManager>());
    return garden;
}

/// Opens the garden screen past its first-visit walkthrough; answers its board.
Ref<KivoRoyalGardenBoardView> OpenScreen(DriveShowContext& c, KivoRoyalGardenEventsManager& garden) {
    garden.hasSeenRoyalGardenFTUE = true;
    garden.ShowRoyalGardenScreen("tour");
    c.frames(60);
    Ref<KivoRoyalGardenBoardView> board = KivoRoyalGardenBoardView::instance();
    if (!board) c.Fail("the garden screen did not open");
    return board;
}

bool OpenPointer(DriveShowContext& c) {
    Ref<KivoRoyalGardenEventsManager> garden = Ready(c);
    if (!garden) return false;
    Ref<KivoRoyalGardenBoardView> board = OpenScreen(c, *garden);
    if (!board) return false;
    // What the first visit's info page does as it closes.
    garden->OnFTUEStarted();
    if (auto screen = KivoRoyalGardenScreen::instance())
        if (screen->ftueDimmer) screen->ftueDimmer->node().SetActive(true);
    board->SetUpBoardForFTUE();
    c.frames(40);
    if (board->ftueCellView) {
        const Vector2Int cell = board->ftueCellView->gridPos;
        c.out["cell"] = {cell.x, cell.y};
        c.out["layer"] = board->ftueCellView->node().layer();
    }
    return board->isShowingPointerFTUE() || c.Fail("the board found no flower to point at");
}

// The two generated gardens done, the third laid out by hand with every cell but one cleared; the
// last is tapped on screen.
bool OpenCelebration(DriveShowContext& c) {
    Ref<KivoRoyalGardenEventsManager> garden = Ready(c);
    if (!garden) return false;
    for (int tier = 0; tier < 2; ++tier) {
        garden->PrepareToShow();
        garden->gardenGameData()->revealedSpots.FillArrayWithValue(1);
        garden->OnBoardWonImmediate();
        garden->OnBoardWonAnimationComplete();
    }
    garden->PrepareToShow();
    Shared<KivoRoyalGardenMiniGameData> record = garden->gardenGameData();
    const Vector2Int last{4, 5};
    if (!record->revealedSpots.Inside(last.x, last.y)) return c.Fail("the third garden is not the hand-made one");
    record->revealedSpots.FillArrayWithValue(1);
    record->revealedSpots.Set(last.x, last.y, 0);
    garden->activeEvent()->unusedWateringCans = 5;
    Ref<KivoRoyalGardenBoardView> board = OpenScreen(c, *garden);
    auto screen = KivoRoyalGardenScreen::instance();
    if (!board || !screen || !screen->screenCamera) return false;
    const Vector3 at = screen->screenCamera->WorldToScreenPoint(board->GetWorldPositionForGridPosition(last));
    board->OnTouchStarted(at.x, at.y);
    board->OnTouchEnded(at.x, at.y);
    if (!record->IsRevealed(last.x, last.y)) return c.Fail("the tap missed the last cell");
    // Midway the lawn spreads and the path grows; at the end the burst plays over the finished garden.
    c.frames(c.variant == "end" ? 240 : 105);
    return true;
}

}  // namespace

CORVANE_DRIVE_SHOW(gardenBoardPointer, "events", kGates, "wait 1\npages", OpenPointer);
CORVANE_DRIVE_SHOW_VARIANTS(gardenBoardCelebration, "events", kGates, "wait 1\npages", {"end"}, OpenCelebration);
