// The picture-puzzle collection's screens for `show` and the tour: the arrival of a won game's
// piece (`show puzzleAward`, and `complete` for the piece that finishes a picture, with its
// buttons), the gallery (`show puzzleGallery`) and the detail of a puzzle (`show puzzleDetail`:
// the one in progress, `waiting` for it once the day's piece is placed, `finished` for a done one).
#include <cmath>
#include <vector>

#include "DriveShow.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "engine/render/Camera.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Label.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/puzzles/KivoPuzzleGallery.h"
#include "weekly/puzzles/KivoPuzzleManager.h"
#include "weekly/puzzles/KivoPuzzlePieceAwardSequence.h"
#include "weekly/puzzles/KivoPuzzleProgressView.h"

namespace {
constexpr const char* kGates = R"({"_args": ["--dormant", "puzzles"], "_settle": 2})";
// The award moves on by itself: its picture is taken at once.
constexpr const char* kAwardGates = R"({"_args": ["--dormant", "puzzles"], "_settle": 0})";

Ref<KivoPuzzleManager> Ready(DriveShowContext& c) {
    Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance();
    if (!puzzles) return (c.Fail("the puzzle collection is not laid (--dormant puzzles)"), puzzles);
    // Over the table alone, not over the first start's help.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
    return puzzles;
}

/// Places pieces of the puzzle in progress until `left` remain, without using up the day's piece.
void PlaceUntil(KivoPuzzleManager& puzzles, int left) {
    const std::optional<DateTime> last = puzzles.lastPieceAwardedDateTime;
    Shared<KivoPuzzleProgress> progress = puzzles.currPuzzleProgress;
    while (progress && progress == puzzles.currPuzzleProgress && progress->puzzleShape() &&
           progress->puzzleShape()->numPieces() - progress->GetNumPiecesCompleted() > left)
        puzzles.AwardNewPiece();
    puzzles.lastPieceAwardedDateTime = last;
}

/// World points as a window rectangle [x, y, width, height] from the top left, as `table` gives its places.
nlohmann::ordered_json OnScreen(Camera& camera, const std::vector<Vector3>& world) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Vector3& w : world) {
        const Vector3 p = camera.WorldToScreenPoint(w);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const float height = static_cast<float>(Camera::screenHeight());
    return {std::lround(minX), std::lround(height - maxY), std::lround(maxX - minX), std::lround(maxY - minY)};
}

/// The award text's lines as drawn, and the picture, on screen.
void PutPlaces(DriveShowContext& c, KivoPuzzleProgressView& view) {
    Camera* camera = view.puzzleCamera.get();
    if (!camera) return;
    const Transform& layout = view.node().transform();
    const float halfWidth = view.puzzleWidth / 2, halfHeight = view.puzzleHeight / 2;
    c.out["picture"] = OnScreen(
        *camera, {layout.TransformPoint({view.puzzleCenterX - halfWidth, view.puzzleCenterY - halfHeight, 0}),
                  layout.TransformPoint({view.puzzleCenterX + halfWidth, view.puzzleCenterY + halfHeight, 0})});
    TextMesh* text = view.awardText.get();
    if (!text || !text->node().activeInHierarchy() || text->text().empty()) return;
    // Layout space starts at the box's top left, y up.
    const Vector2 size = text->size(), pivot = text->pivot();
    const Vector2 corner{-pivot.x * size.x, (1 - pivot.y) * size.y};
    std::vector<Vector3> lines;
    for (const LaidLine& line : text->layout().lines())
        for (float y : {line.top, line.bottom})
            for (float x : {line.left, line.right})
                lines.push_back(text->transform().TransformPoint({corner.x + x, corner.y + y, 0}));
    if (!lines.empty()) c.out["title"] = OnScreen(*camera, lines);
}

// The end-of-game step itself, as a won game queues it; the picture is taken while the piece flies to
// its place, or once a finished picture's buttons are up.
bool OpenAward(DriveShowContext& c) {
    Ref<KivoPuzzleManager> puzzles = Ready(c);
    if (!puzzles) return false;
    if (!puzzles->puzzleProgressView) return c.Fail("the puzzle collection has no view");
    const bool complete = c.variant == "complete";
    PlaceUntil(*puzzles, complete ? 1 : 3);
    puzzles->lastPieceAwardedDateTime.reset();
    // Beyond the first piece, as a returning user.
    puzzles->numPiecesEarned = std::max(puzzles->numPiecesEarned, 2);
    KivoGameWonResult won(false, 0, 0, 0, 0, 0, false, false, false);
    won.puzzleResult = puzzles->AwardNewPieceIfPossible();
    if (!won.puzzleResult->pieceAdded) return c.Fail("no piece could be placed");
    auto sequence = MakeShared<KivoPuzzlePieceAwardSequence>(won);
    // The award may end after this opener has returned: its flag outlives the opener.
    auto ended = std::make_shared<bool>(false);
    sequence->StartSequence({puzzles.get(), [ended] { *ended = true; }});
    c.frames(complete ? 270 : 100);
    KivoPuzzleProgressView& view = *puzzles->puzzleProgressView;
    c.out["piece"] = won.puzzleResult->pieceAddedIndex;
    c.out["stage"] = int(view.awardAnimStage);
    c.out["duration"] = sequence->GetDuration();
    c.out["area"] = {view.cameraRect.x, view.cameraRect.y, view.cameraRect.width, view.cameraRect.height};
    if (view.puzzleNameText) {
        const Vector3 at = view.puzzleNameText->node().transform().localPosition();
        c.out["name"] = {{"text", view.puzzleNameText->text()},
                         {"shown", view.puzzleNameText->node().activeInHierarchy()},
                         {"alpha", view.puzzleNameText->color().a},
                         {"at", {at.x, at.y, at.z}}};
    }
    PutPlaces(c, view);
    if (*ended) return c.Fail("the award ended before its picture");
    return true;
}
/// The first picture finished and three pieces of the second placed, the day's piece still to win.
void FinishFirst(KivoPuzzleManager& puzzles) {
    if (puzzles.GetNumPuzzlesCompleted() == 0) PlaceUntil(puzzles, 0);
    if (puzzles.currPuzzleProgress && puzzles.currPuzzleProgress->GetNumPiecesCompleted() < 3) {
        const std::optional<DateTime> last = puzzles.lastPieceAwardedDateTime;
        while (puzzles.currPuzzleProgress && puzzles.currPuzzleProgress->GetNumPiecesCompleted() < 3)
            puzzles.AwardNewPiece();
        puzzles.lastPieceAwardedDateTime = last;
    }
    puzzles.lastPieceAwardedDateTime.reset();
}

KivoPuzzleGalleryElements* OpenGalleryLayout(DriveShowContext& c) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return (c.Fail("there is no UI manager"), nullptr);
    ui->ShowPuzzleGallery("PuzzleGalleryOpened");
    c.frames(20);
    auto* gallery = ui->GetShowingUI<KivoPuzzleGalleryController>();
    if (!gallery) return (c.Fail("the gallery did not open"), nullptr);
    KivoPuzzleGalleryElements* layout = gallery->currentlyDisplayedElement();
    if (!layout) return (c.Fail("the gallery has no layout for this screen"), nullptr);
    c.out["tiles"] = layout->activeViews.size();
    c.out["text"] = layout->inProgressText ? layout->inProgressText->text() : std::string();
    return layout;
}

bool OpenGallery(DriveShowContext& c) {
    Ref<KivoPuzzleManager> puzzles = Ready(c);
    if (!puzzles) return false;
    FinishFirst(*puzzles);
    return OpenGalleryLayout(c) != nullptr;
}

// Through the gallery's tile, as a tap opens it.
bool OpenDetail(DriveShowContext& c) {
    Ref<KivoPuzzleManager> puzzles = Ready(c);
    if (!puzzles) return false;
    FinishFirst(*puzzles);
    if (c.variant == "waiting") puzzles->lastPieceAwardedDateTime = KivoDateTime::Now();
    KivoPuzzleGalleryElements* layout = OpenGalleryLayout(c);
    if (!layout) return false;
    // The in-progress tile comes first, the finished one after it.
    const size_t index = c.variant == "finished" ? 1 : 0;
    if (layout->activeViews.size() <= index || !layout->activeViews[index])
        return c.Fail("the gallery lacks the tile to open");
    layout->HandleItemSelected(layout->activeViews[index].get());
    c.frames(30);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || !ui->GetShowingUI<KivoPuzzleDetailController>()) return c.Fail("the detail screen did not open");
    return true;
}
}  // namespace

CORVANE_DRIVE_SHOW(puzzleGallery, "weekly", kGates, "", OpenGallery);
CORVANE_DRIVE_SHOW_VARIANTS(puzzleDetail, "weekly", kGates, "", ({"waiting", "finished"}), OpenDetail);
CORVANE_DRIVE_SHOW_VARIANTS(puzzleAward, "weekly", kAwardGates, "", ({"complete"}), OpenAward);
