/*
 * Builds one textured quad for each piece of each puzzle in a jigsaw event and lays the quads out
 * on a board grid or a holding grid. InitializePuzzle must come first: it takes the instance and
 * creates the pieces hidden. ShowPuzzleView then measures the two screen areas, caches the grid
 * numbers in each puzzle's view data and positions the pieces, and Clear undoes all of it. Two
 * puzzle indices are at work: displayingPuzzleIndex_ picks whose placed pieces lie on the board,
 * while the instance's currentPuzzleIndex picks whose waiting pieces fill the holding area. A tap
 * goes to the instance first and reaches the listener only when the instance accepts the
 * placement.
 */
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"

#include <algorithm>
#include <cmath>

#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "events/jigsaw/KivoJigsawEventInstance.h"
#include "events/jigsaw/KivoJigsawPuzzleAssets.h"
#include "events/jigsaw/KivoJigsawPuzzleData.h"
#include "events/jigsaw/ui/KivoJigsawWorldSpaceButton2D.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoJigsawEventProgressView) {
    using V = KivoJigsawEventProgressView;
    r.Field("puzzlePieceMaterial", &V::puzzlePieceMaterial).Required();
    r.Field("puzzlePiecePrefab", &V::puzzlePiecePrefab).Required();
    // Not marked required: without this template PlayPiecePlacedEffect returns 0 and plays
    // nothing.
    r.Field("piecePlacedEffect", &V::piecePlacedEffect);
    // Written in its text form: "time,value;time,value".
    r.Property(
        "puzzlePieceWiggleCurve", [](const V& v) { return v.puzzlePieceWiggleCurve.ToString(); },
        [](V& v, const std::string& t) { v.puzzlePieceWiggleCurve = AnimationCurve::Parse(t); });
    r.Field("holdingAreaSpacingRatio", &V::holdingAreaSpacingRatio);
    r.Field("holdingAreaRandomizationRatio", &V::holdingAreaRandomizationRatio);
    r.Field("holdingAreaRotations", &V::holdingAreaRotations);
    r.Field("puzzleContainer", &V::puzzleContainer).Required();
    r.Field("puzzleCamera", &V::puzzleCamera).Required();
    // GetHoldingAreaTargetRotation cycles through this list by slot; an empty one is reported here
    // and leaves the waiting pieces unrotated at run time.
    r.Check([](const V& v, auto& problems) {
        if (v.holdingAreaRotations.empty()) problems.push_back("holdingAreaRotations needs at least one entry");
    });
}

// ---------------------------------------------------------------- one puzzle's drawing data

namespace {
// puzzleLayout returns a reference, so the empty fallback needs static storage; a local vector
// would be gone before the caller reads it.
const std::vector<int32_t>& NoLayout() {
    static const std::vector<int32_t> empty;
    return empty;
}
}  // namespace

// Gives 0 rows without puzzle data, and puzzleCols does the same, so code that divides by either
// count clamps it to at least 1 first.
int32_t KivoJigsawEventProgressViewData::puzzleRows() const { return puzzleData ? puzzleData->eventPuzzleRows() : 0; }

int32_t KivoJigsawEventProgressViewData::puzzleCols() const { return puzzleData ? puzzleData->eventPuzzleCols() : 0; }

const std::vector<int32_t>& KivoJigsawEventProgressViewData::puzzleLayout() const {
    return puzzleData ? puzzleData->eventPuzzleLayout() : NoLayout();
}

// Works out the picture window shared by all pieces of the puzzle; GetPieceImageWindow later only
// shifts it by whole cells. With 4 columns, an overlap of 1.5 and an offset ratio of 1/6, the cell
// is 0.25 wide, the window 0.375 wide, and the first window starts at -0.0625. Windows of border
// pieces therefore reach outside the picture's 0 to 1 range.
void KivoJigsawEventProgressViewData::CachePuzzleImageData(float pieceOverlapRatio, float edgePieceOffsetRatio) {
    imageCropRect = puzzleUVRect;
    const int32_t n = std::max(1, puzzleCols());
    const int32_t rows = std::max(1, puzzleRows());
    imageUVSpacingX = imageCropRect.width / float(n);
    imageUVSpacingY = imageCropRect.height / float(rows);
    imageUVPieceWidth = imageUVSpacingX * pieceOverlapRatio;
    imageUVPieceHeight = imageUVSpacingY * pieceOverlapRatio;
    // The window reaches a quarter cell past its cell on each side, for the tabs.
    imageUVStartX = imageCropRect.xMin() - imageUVSpacingX * pieceOverlapRatio * edgePieceOffsetRatio;
    imageUVStartY = imageCropRect.yMin() - imageUVSpacingY * pieceOverlapRatio * edgePieceOffsetRatio;
}

// Caches the centres and spacing of both grids from rects in the container's space. It has to run
// again whenever a rect, the holding rows or the holding columns change, because the position and
// scale getters read only these cached values.
void KivoJigsawEventProgressViewData::CachePuzzlePositionData(int32_t holdingRows, int32_t holdingCols,
                                                              const Rect& board, const Rect& holding,
                                                              float holdingAreaSpacingRatio, float pieceOverlapRatio) {
    const int32_t cols = std::max(1, puzzleCols());
    const int32_t rows = std::max(1, puzzleRows());
    pieceSpacingX = board.width / float(cols);
    pieceSpacingY = board.height / float(rows);
    pieceStartX = board.xMin() + pieceSpacingX / 2;
    // y grows upwards, so row 0 hangs half a cell below the top edge and later rows subtract from
    // it.
    pieceStartY = board.yMax() - pieceSpacingY / 2;
    // Without a holding grid the division below would be by zero. The board values are already set
    // by now; the holding values keep whatever they had before.
    if (holdingRows < 1 || holdingCols < 1) return;
    holdingAreaSpacingX = holding.width / float(holdingCols);
    holdingAreaSpacingY = holding.height / float(holdingRows);
    holdingAreaStartX = holding.xMin() + holdingAreaSpacingX / 2;
    holdingAreaStartY = holding.yMax() - holdingAreaSpacingY / 2;
    const float aspect = pieceSpacingX != 0 ? pieceSpacingY / pieceSpacingX : 1.0f;
    // The quad mesh is pieceOverlapRatio units wide, so dividing by it makes the drawn piece, tabs
    // included, fit the smaller side of a slot. With a slot side of 157.5 and ratios of 1.05 and
    // 1.5 the scale is 100, and the quad is drawn 150 wide.
    const float fit =
        std::min(holdingAreaSpacingX, holdingAreaSpacingY) / (holdingAreaSpacingRatio * pieceOverlapRatio);
    // Capped at the board's cell size, so a waiting piece is never larger than it will be once
    // placed.
    const float wx = std::min(fit, pieceSpacingX);
    const float wy = std::min(fit, pieceSpacingY);
    // The longer side takes the fitted size and the shorter one follows from the board cell's
    // aspect, so a piece keeps its proportions between the two areas. Board cells of 100 by 80
    // with a fit of 50 give 50 by 40; cells of 80 by 100 give 40 by 50.
    if (aspect < 1) {
        holdingAreaScaleX = wx;
        holdingAreaScaleY = aspect * wx;
    } else {
        holdingAreaScaleX = wy / aspect;
        holdingAreaScaleY = wy;
    }
}

Vector3 KivoJigsawEventProgressViewData::GetPuzzleTargetPosition(int32_t column, int32_t row) const {
    return {pieceStartX + pieceSpacingX * float(column), pieceStartY - pieceSpacingY * float(row), 0};
}

// Example with 4 columns and 3 rows: piece 5 is row 1, column 1, so its window starts at x =
// -0.0625 + 0.25 = 0.1875 and, being 0.375 wide, is centred on 0.375, the middle of that column.
// The index is not range-checked here.
Rect KivoJigsawEventProgressViewData::GetPieceImageWindow(int32_t pieceIndex) const {
    const int32_t n = std::max(1, puzzleCols());
    const int32_t row = pieceIndex / n;
    const int32_t column = pieceIndex % n;
    // UV y grows upwards, so the top row takes the highest band of the picture.
    return {imageUVStartX + imageUVSpacingX * float(column),
            imageUVStartY + imageUVSpacingY * float(std::max(1, puzzleRows()) - 1 - row), imageUVPieceWidth,
            imageUVPieceHeight};
}

// Shows exactly the pieces in the completed list and hides the others, waiting ones included.
// DisplayPuzzleForIndex has to switch the waiting pieces back on afterwards.
void KivoJigsawEventProgressViewData::UpdateCompletedPuzzlePieceState() {
    for (size_t i = 0; i < pieceObjects.size(); ++i)
        SetPuzzlePieceEnabled(int32_t(i), puzzleData && puzzleData->completedPieceList().count(int32_t(i)) > 0);
}

void KivoJigsawEventProgressViewData::SetAllPuzzlePiecesEnabled(bool isEnabled) {
    for (size_t i = 0; i < pieceObjects.size(); ++i) SetPuzzlePieceEnabled(int32_t(i), isEnabled);
}

void KivoJigsawEventProgressViewData::SetPuzzlePieceEnabled(int32_t pieceIndex, bool isEnabled) {
    // Out-of-range indices and slots whose piece was never made or is already gone are ignored, so
    // callers can pass indices straight from the instance.
    if (pieceIndex < 0 || pieceIndex >= int32_t(pieceObjects.size())) return;
    if (KivoJigsawWorldSpaceButton2D* piece = pieceObjects[size_t(pieceIndex)].get())
        piece->node().SetActive(isEnabled);
}

// ---------------------------------------------------------------- the view

Rect KivoJigsawEventProgressView::AtlasCellForShape(int32_t shape) {
    // Cells are 0.2 wide; starting 0.0005 in and spanning 0.199 leaves the same margin on the far
    // side, which keeps texture filtering from picking up the neighbouring shape. Shape 7 is
    // column 2, row 1, so its cell starts at (0.4005, 0.6005).
    constexpr float inset = 0.0005f;
    return {ATLAS_PIECE_UV_WIDTH * float(shape % ATLAS_COLS) + inset,
            ATLAS_PIECE_UV_HEIGHT * float(ATLAS_ROWS - 1 - shape / ATLAS_COLS) + inset, 0.199f, 0.199f};
}

void KivoJigsawEventProgressView::OnCreated() {
    HidePuzzle();
    puzzlePiecesFlyingToHoldingAreaSequenceController_ = MakeShared<KivoTweenSequenceController>();
    activeJigsawPuzzlePieceSequenceControllers.clear();
    puzzlePiecesAnimatingFromPuzzleBoxToBoardSequenceControllers.clear();
}

void KivoJigsawEventProgressView::OnDestroyed() {
    // Removes the same object and method pair that InitializePuzzle added, so the UI manager is
    // not left with a callback into a destroyed view. The manager may already be gone at shutdown,
    // hence the check.
    if (subscribedToScreenSize_)
        if (Ref<KivoUIManager> ui = KivoUIManager::instance())
            ui->onScreenSizeChanged.Remove({this, &KivoJigsawEventProgressView::HandleScreenSizeChanged});
    subscribedToScreenSize_ = false;
}

void KivoJigsawEventProgressView::InitializePuzzle(const Shared<KivoJigsawEventInstance>& instance) {
    // Drops the previous event's pieces, flights and subscription before anything new is built. A
    // null instance therefore leaves the view empty.
    Clear();
    if (!instance) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->onScreenSizeChanged.AddUnique({this, &KivoJigsawEventProgressView::HandleScreenSizeChanged});
        subscribedToScreenSize_ = true;
    }
    // There are no piece views yet, so this call only brings the puzzle camera's size in line with
    // the UI camera; the pieces are positioned later by ShowPuzzleView.
    HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    jigsawInstance = instance;
    BuildPuzzleViews();
    // Set directly and not through DisplayPuzzleForIndex, since all the new pieces are still
    // hidden and ShowPuzzleView does the first showing.
    displayingPuzzleIndex_ = instance->currentPuzzleIndex();
}

// Creates the view data and pieces of every puzzle up front, so switching puzzles later only
// toggles visibility. It clears the list without destroying any piece nodes, so Clear must have
// run before it.
void KivoJigsawEventProgressView::BuildPuzzleViews() {
    puzzleViews.clear();
    if (!jigsawInstance) return;
    const int32_t count = jigsawInstance->numPuzzles();
    puzzleViews.resize(size_t(count));
    for (int32_t p = 0; p < count; ++p) {
        KivoJigsawEventProgressViewData& view = puzzleViews[size_t(p)];
        view.puzzleData = jigsawInstance->GetPuzzleDataForIndex(p);
        view.puzzleUVRect = Rect{0, 0, 1, 1};
        if (puzzlePieceMaterial) {
            // Each puzzle gets its own copy because the picture is set on the material; setting it
            // on the shared original would give all puzzles the same picture.
            view.puzzlePieceMaterial = Material::Copy(*puzzlePieceMaterial);
            Shared<KivoJigsawPuzzleAssets> assets = jigsawInstance->GetPuzzleAssetsForIndex(p);
            if (assets) view.puzzlePieceMaterial->SetTexture(PUZZLE_PIECE_MATERIAL_IMAGE_NAME, assets->puzzleImage());
        }
        // Must come before the pieces are created: CreatePiece reads the cached window to set each
        // mesh's UVs.
        view.CachePuzzleImageData(PIECE_OVERLAP_RATIO, EDGE_PIECE_OFFSET_RATIO);
        const int32_t pieces = view.puzzleData ? view.puzzleData->GetNumberOfPieces() : 0;
        // Sized in advance and filled by index, so a piece that could not be made leaves a null
        // entry and the position in the list still equals the piece index.
        view.pieceObjects.assign(size_t(std::max(0, pieces)), Ref<KivoJigsawWorldSpaceButton2D>());
        for (int32_t i = 0; i < pieces; ++i) CreatePiece(view, p, i);
    }
}

void KivoJigsawEventProgressView::CreatePiece(KivoJigsawEventProgressViewData& view, int32_t p, int32_t i) {
    if (!puzzlePiecePrefab || !puzzleContainer) return;
    const int32_t n = std::max(1, view.puzzleCols());
    const int32_t row = i / n;
    const int32_t column = i % n;
    const std::vector<int32_t>& layout = view.puzzleLayout();
    // The layout comes from saved data: a short or bad one draws shape 0.
    const int32_t shape =
        i < int32_t(layout.size()) && layout[size_t(i)] >= 0 && layout[size_t(i)] < ATLAS_ROWS * ATLAS_COLS
            ? layout[size_t(i)]
            : 0;
    Node* made = Instantiate(puzzlePiecePrefab, &puzzleContainer->node());
    if (!made) return;
    made->setName(Format("Puzzle_{0}_Piece_({1},{2})_{3}", p, row, column, shape));
    auto* renderer = made->GetComponent<MeshRenderer>();
    if (!renderer) renderer = made->AddComponent<MeshRenderer>();
    // The mesh spans 1.5 units and the node is later scaled to one cell, so neighbouring quads
    // overlap by the room their tabs need. Each piece needs a mesh of its own because its UVs
    // differ, while the material is shared across the puzzle.
    Shared<Mesh> mesh = KivoUtil::CreateSimpleQuadMesh(PIECE_OVERLAP_RATIO, PIECE_OVERLAP_RATIO);
    renderer->mesh = mesh;
    renderer->setSharedMaterial(view.puzzlePieceMaterial);
    auto* button = made->GetComponent<KivoJigsawWorldSpaceButton2D>();
    if (button) button->Configure(p, i, {this, &KivoJigsawEventProgressView::OnPuzzlePieceTapped}, true);
    if (mesh) {
        // Channel 0 holds the piece's part of the picture and channel 2 its outline in the shape
        // atlas.
        KivoUtil::SetQuadMeshUVs(*mesh, view.GetPieceImageWindow(i), 0);
        KivoUtil::SetQuadMeshUVs(*mesh, AtlasCellForShape(shape), 2);
    }
    made->setLayer(node().layer());
    // Pieces start hidden; PositionPuzzlePieces or DisplayPuzzleForIndex decides which ones
    // appear.
    made->SetActive(false);
    view.pieceObjects[size_t(i)] = button;
}

void KivoJigsawEventProgressView::ShowPuzzleView(RectTransform* puzzleArea, RectTransform* holdingArea,
                                                 int32_t holdingRows) {
    // Nothing changes, not even the node's active state, when the displayed puzzle has no pieces.
    // So InitializePuzzle has to come first.
    if (!IsPuzzleConfigured(displayingPuzzleIndex_)) return;
    if (puzzleArea) puzzleAreaRect = WorldRectOf(*puzzleArea);
    if (holdingRows > 0 && holdingArea && jigsawInstance) {
        holdingAreaRows = holdingRows;
        const int32_t slots = int32_t(jigsawInstance->holdingAreaPieces().size());
        // Rounds up so that every slot finds a cell: 10 slots in 3 rows give (10 + 2) / 3 = 4
        // columns. No slots give 0 columns, which CachePuzzlePositionData and
        // GetHoldingAreaTargetPosition both check for.
        holdingAreaCols = (slots + holdingRows - 1) / holdingRows;
        holdingAreaRect = WorldRectOf(*holdingArea);
    } else {
        // Zero rows mark the holding area as unused; PositionPuzzlePieces and
        // DisplayPuzzleForIndex then leave the waiting pieces hidden.
        holdingAreaRows = 0;
        holdingAreaCols = 0;
    }
    for (KivoJigsawEventProgressViewData& view : puzzleViews)
        view.CachePuzzlePositionData(holdingAreaRows, holdingAreaCols, puzzleAreaRect, holdingAreaRect,
                                     holdingAreaSpacingRatio, PIECE_OVERLAP_RATIO);
    // The node must be active before the pieces are positioned, because PositionPuzzlePieces
    // returns at once while the view is not showing.
    node().SetActive(true);
    PositionPuzzlePieces();
    if (puzzleCamera) puzzleCamera->setEnabled(true);
}

Rect KivoJigsawEventProgressView::WorldRectOf(RectTransform& rect) const {
    // Measured in the container's space, where the pieces are laid out.
    std::array<Vector3, 4> corners = rect.GetWorldCorners();
    if (puzzleContainer)
        for (Vector3& c : corners) c = puzzleContainer->InverseTransformPoint(c);
    // Takes the bounds of all four converted corners and does not rely on their order, so the
    // result stays a proper rect even if the container is rotated or mirrored relative to the UI.
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector3& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// Keeps the instance, the pieces and the cached grids, so ShowPuzzleView can bring the view back
// without a rebuild. The flight lists are emptied here without calling EndTweeners, unlike in
// Clear.
void KivoJigsawEventProgressView::HidePuzzle() {
    node().SetActive(false);
    if (puzzleCamera) puzzleCamera->setEnabled(false);
    activeJigsawPuzzlePieceSequenceControllers.clear();
    puzzlePiecesAnimatingFromPuzzleBoxToBoardSequenceControllers.clear();
}

void KivoJigsawEventProgressView::Clear() {
    if (subscribedToScreenSize_)
        if (Ref<KivoUIManager> ui = KivoUIManager::instance())
            ui->onScreenSizeChanged.Remove({this, &KivoJigsawEventProgressView::HandleScreenSizeChanged});
    subscribedToScreenSize_ = false;
    // Flights end before the pieces are destroyed and the instance is released, because ending
    // them applies their end values and runs callbacks that may still need both.
    CancelAllJigsawPiecesFromHoldingToBoardSequenceController();
    CancelAllJigsawPiecesFromPuzzleBoxToBoardSequenceController();
    for (KivoJigsawEventProgressViewData& view : puzzleViews)
        for (const Ref<KivoJigsawWorldSpaceButton2D>& piece : view.pieceObjects)
            if (piece) Destroy(&piece->node());
    jigsawInstance = nullptr;
    displayingPuzzleIndex_ = 0;
    puzzleViews.clear();
    if (puzzleCamera) puzzleCamera->setEnabled(false);
}

// Looks at the whole hierarchy, so an inactive parent also counts as not showing.
bool KivoJigsawEventProgressView::IsPuzzleShowing() const { return node().activeInHierarchy(); }

bool KivoJigsawEventProgressView::IsPuzzleConfigured(int32_t puzzleIndex) const {
    return jigsawInstance && !puzzleViews.empty() && puzzleIndex >= 0 && puzzleIndex < int32_t(puzzleViews.size()) &&
           puzzleViews[size_t(puzzleIndex)].IsViewConfigured();
}

// Works in two passes. The first puts every piece of every puzzle on its board cell, upright and
// not tappable, and shows only the placed pieces of the displayed puzzle. The second moves the
// current puzzle's waiting pieces to the holding area and makes them visible and tappable. The
// order matters, since the first pass hides and locks those same pieces.
void KivoJigsawEventProgressView::PositionPuzzlePieces() {
    if (!IsPuzzleShowing() || puzzleViews.empty()) return;
    for (int32_t p = 0; p < int32_t(puzzleViews.size()); ++p) {
        KivoJigsawEventProgressViewData& view = puzzleViews[size_t(p)];
        if (!view.IsViewConfigured()) continue;
        const int32_t n = std::max(1, view.puzzleCols());
        const Vector3 scale = GetPuzzleTargetScale(p);
        for (int32_t i = 0; i < int32_t(view.pieceObjects.size()); ++i) {
            KivoJigsawWorldSpaceButton2D* piece = view.pieceObjects[size_t(i)].get();
            if (!piece) continue;
            Transform& t = piece->node().transform();
            t.setLocalPosition(view.GetPuzzleTargetPosition(i % n, i / n));
            t.setLocalRotation(Quaternion::identity());
            t.setLocalScale(scale);
            const bool placed = view.puzzleData && view.puzzleData->completedPieceList().count(i) > 0;
            piece->node().SetActive(p == displayingPuzzleIndex_ && placed);
            piece->SetInteractable(false);
        }
    }
    if (holdingAreaRows < 1 || !jigsawInstance) return;
    // The waiting pieces belong to the current puzzle even while another one is displayed on the
    // board.
    const int32_t current = jigsawInstance->currentPuzzleIndex();
    const std::vector<int32_t> slots = jigsawInstance->holdingAreaPieces();
    for (int32_t k = 0; k < int32_t(slots.size()); ++k) {
        // A negative entry is an empty slot. It is skipped but still counted in k, so the
        // remaining pieces keep their places.
        if (slots[size_t(k)] < 0) continue;
        KivoJigsawWorldSpaceButton2D* piece = GetPieceObject(current, slots[size_t(k)]);
        if (!piece) continue;
        Transform& t = piece->node().transform();
        t.setLocalPosition(GetHoldingAreaTargetPosition(current, k));
        t.setLocalEulerAngles(GetHoldingAreaTargetRotation(k));
        t.setLocalScale(GetHoldingAreaTargetScale(current));
        piece->node().SetActive(true);
        piece->SetInteractable(true);
    }
}

// Changes only which pieces are visible; positions and scales stay as PositionPuzzlePieces left
// them. A bad index leaves the display unchanged, and asking for the puzzle already shown does
// nothing unless forceRefresh is set, for example after its completed list has changed.
void KivoJigsawEventProgressView::DisplayPuzzleForIndex(int32_t p, bool forceRefresh) {
    if (p < 0 || puzzleViews.empty() || p >= int32_t(puzzleViews.size())) return;
    if (p == displayingPuzzleIndex_ && !forceRefresh) return;
    displayingPuzzleIndex_ = p;
    for (int32_t q = 0; q < int32_t(puzzleViews.size()); ++q) {
        if (q == p)
            puzzleViews[size_t(q)].UpdateCompletedPuzzlePieceState();
        else
            puzzleViews[size_t(q)].SetAllPuzzlePiecesEnabled(false);
    }
    // The loop above has hidden every piece that is not placed on the displayed puzzle, so the
    // current puzzle's waiting pieces are switched on again here.
    if (holdingAreaRows < 1 || !jigsawInstance) return;
    const int32_t current = jigsawInstance->currentPuzzleIndex();
    for (int32_t piece : jigsawInstance->holdingAreaPieces())
        if (piece >= 0 && current < int32_t(puzzleViews.size()))
            puzzleViews[size_t(current)].SetPuzzlePieceEnabled(piece, true);
}

// Null for a bad puzzle or piece index, for a puzzle without pieces and for a piece that was not
// made or no longer exists, so callers need just one check.
KivoJigsawWorldSpaceButton2D* KivoJigsawEventProgressView::GetPieceObject(int32_t puzzleIndex,
                                                                          int32_t pieceIndex) const {
    const std::vector<Ref<KivoJigsawWorldSpaceButton2D>>* pieces = GetPieceObjectsForPuzzleIndex(puzzleIndex);
    if (!pieces || pieceIndex < 0 || pieceIndex >= int32_t(pieces->size())) return nullptr;
    return (*pieces)[size_t(pieceIndex)].get();
}

// The pointer leads into puzzleViews and must not be kept across Clear or InitializePuzzle, which
// empty that list.
const std::vector<Ref<KivoJigsawWorldSpaceButton2D>>* KivoJigsawEventProgressView::GetPieceObjectsForPuzzleIndex(
    int32_t puzzleIndex) const {
    if (puzzleIndex < 0 || puzzleIndex >= int32_t(puzzleViews.size())) return nullptr;
    const KivoJigsawEventProgressViewData& view = puzzleViews[size_t(puzzleIndex)];
    return view.IsViewConfigured() ? &view.pieceObjects : nullptr;
}

Vector3 KivoJigsawEventProgressView::GetPuzzleTargetPosition(int32_t puzzleIndex, int32_t pieceIndex) const {
    if (puzzleIndex < 0 || puzzleIndex >= int32_t(puzzleViews.size())) return {};
    const KivoJigsawEventProgressViewData& view = puzzleViews[size_t(puzzleIndex)];
    const int32_t n = std::max(1, view.puzzleCols());
    return view.GetPuzzleTargetPosition(pieceIndex % n, pieceIndex / n);
}

// The scale is the cell size itself, because one mesh unit stands for one cell. A bad index gives
// a scale of one.
Vector3 KivoJigsawEventProgressView::GetPuzzleTargetScale(int32_t puzzleIndex) const {
    if (puzzleIndex < 0 || puzzleIndex >= int32_t(puzzleViews.size())) return Vector3::one();
    const KivoJigsawEventProgressViewData& view = puzzleViews[size_t(puzzleIndex)];
    return {view.pieceSpacingX, view.pieceSpacingY, 1};
}

Vector3 KivoJigsawEventProgressView::GetHoldingAreaTargetPosition(int32_t puzzleIndex, int32_t holdingSlot) const {
    if (puzzleIndex < 0 || puzzleIndex >= int32_t(puzzleViews.size()) || holdingAreaCols < 1) return {};
    const KivoJigsawEventProgressViewData& view = puzzleViews[size_t(puzzleIndex)];
    // Slots fill row by row: with 4 columns, slot 6 lands in column 2, row 1. The column count
    // comes from the last ShowPuzzleView.
    const int32_t column = holdingSlot % holdingAreaCols;
    const int32_t row = holdingSlot / holdingAreaCols;
    const float r = holdingAreaRandomizationRatio;
    // The offset is a share of the slot size: at a ratio of 0.05 a slot 100 wide shifts the piece
    // by at most 5 to either side. Code that needs the same spot twice must keep the result of one
    // call.
    const float jx = Random::shared().Range(-r, r);
    const float jy = Random::shared().Range(-r, r);
    return {view.holdingAreaStartX + view.holdingAreaSpacingX * float(column) + jx * view.holdingAreaSpacingX,
            view.holdingAreaStartY - view.holdingAreaSpacingY * float(row) + jy * view.holdingAreaSpacingY, 0};
}

Vector3 KivoJigsawEventProgressView::GetHoldingAreaTargetRotation(int32_t holdingSlot) const {
    if (holdingAreaRotations.empty()) return {};
    // Depends on the slot alone, so unlike the position it is the same on every call. With 4
    // entries, slot 6 uses entry 2; a negative slot uses the first.
    const size_t k = size_t(std::max(0, holdingSlot)) % holdingAreaRotations.size();
    return {0, 0, holdingAreaRotations[k]};
}

Vector3 KivoJigsawEventProgressView::GetHoldingAreaTargetScale(int32_t puzzleIndex) const {
    if (puzzleIndex < 0 || puzzleIndex >= int32_t(puzzleViews.size())) return Vector3::one();
    const KivoJigsawEventProgressViewData& view = puzzleViews[size_t(puzzleIndex)];
    return {view.holdingAreaScaleX, view.holdingAreaScaleY, 1};
}

Vector3 KivoJigsawEventProgressView::GetPuzzleContainerPosition() const {
    return puzzleContainer ? puzzleContainer->position() : Vector3{};
}

void KivoJigsawEventProgressView::OnPuzzlePieceTapped(int32_t puzzleIndex, int32_t pieceIndex) {
    // The instance decides whether the piece may be placed and the listener hears only of accepted
    // taps. Only the piece index is passed on; PositionPuzzlePieces makes only waiting pieces of
    // the current puzzle tappable.
    if (!jigsawInstance || !jigsawInstance->PlacePieceByPuzzleIndex(pieceIndex)) return;
    // Called through a copy, because the listener may replace onPuzzlePieceTapped through
    // ConfigurePuzzlePieceTapped while it is running.
    PieceTapped tapped = onPuzzlePieceTapped;
    DelegateExtensions::InvokeNullCheck(tapped, puzzleIndex, pieceIndex);
}

// Shifts the piece by -1 in z while the effect plays and lets a timer undo the shift and destroy
// the effect node. The returned duration lets the caller wait for the end.
float KivoJigsawEventProgressView::PlayPiecePlacedEffect(int32_t puzzleIndex, int32_t pieceIndex) {
    KivoJigsawWorldSpaceButton2D* piece = GetPieceObject(puzzleIndex, pieceIndex);
    if (!piece || !piecePlacedEffect) return 0;
    Transform& t = piece->node().transform();
    Vector3 position = t.position();
    position.z -= 1;
    t.setPosition(position);
    Node* made = Instantiate(piecePlacedEffect, &piece->node());
    auto* effect = made ? made->GetComponent<ParticleSystem>() : nullptr;
    if (!effect) {
        if (made) Destroy(made);
        // Without a particle system no timer will start, so the shift is undone right here.
        t.setPosition(position + Vector3{0, 0, 1});
        return 0;
    }
    made->transform().setPosition(position);
    made->transform().setLocalRotation(Quaternion::identity());
    made->transform().setLocalScale(Vector3::one());
    // The effect's size follows the piece's current scale: a piece scaled to 0.5 gets particles of
    // size 2.
    const float size = t.localScale().x * PULSE_SIZE_SCALE;
    effect->startSize = ParticleRange(size, size);
    effect->looping = false;
    effect->Play();
    const float duration = effect->duration;
    // Held as weak references and checked in the callback, because Clear can destroy the piece,
    // and the effect under it, before the timer ends.
    Ref<Transform> pieceTransform = &t;
    Ref<Node> effectNode = made;
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
        timers->StartCountdownTimer(duration, {this, [pieceTransform, effectNode](KivoTimerBase&) {
                                                   if (pieceTransform) {
                                                       // Adds 1 to the position at that moment instead of
                                                       // restoring a stored one, so a move made during the
                                                       // effect is kept.
                                                       Vector3 back = pieceTransform->position();
                                                       back.z += 1;
                                                       pieceTransform->setPosition(back);
                                                   }
                                                   if (effectNode) Destroy(effectNode.get());
                                               }});
    return duration;
}

void KivoJigsawEventProgressView::WigglePuzzlePiece(int32_t puzzleIndex, int32_t pieceIndex) {
    KivoJigsawWorldSpaceButton2D* piece = GetPieceObject(puzzleIndex, pieceIndex);
    if (!piece || !piecePlacedEffect) return;
    const float direction = Random::shared().Range(0, 2) == 0 ? -10.0f : 10.0f;
    Transform& t = piece->node().transform();
    // Starts from the current rotation, so a tilted piece in the holding area swings around its
    // own tilt: one at 15 degrees heads for 5 or 25. The curve then brings it back.
    const Vector3 from = t.localEulerAngles();
    auto wiggle =
        MakeShared<KivoRotationTweener>(from, from + Vector3{0, 0, direction}, Ref<Transform>(&t), false, 0.3f, 0.0f,
                                        KivoTweenerBase::TweenEasing::Linear, nullptr, KivoTweenerBase::PlayStyle::Once,
                                        MakeShared<AnimationCurve>(puzzlePieceWiggleCurve));
    wiggle->Start();
}

// Needs only the image data cached when the views were built, so it also works before
// ShowPuzzleView has run. A piece index beyond the layout uses shape 0.
Shared<Texture> KivoJigsawEventProgressView::RenderPuzzlePiecePreviewImage(int32_t puzzleIndex,
                                                                           int32_t pieceIndex) const {
    if (!jigsawInstance || puzzleIndex < 0 || puzzleViews.empty() || puzzleIndex >= int32_t(puzzleViews.size()))
        return {};
    Shared<KivoJigsawPuzzleAssets> assets = jigsawInstance->GetPuzzleAssetsForIndex(puzzleIndex);
    if (!assets) return {};
    const KivoJigsawEventProgressViewData& view = puzzleViews[size_t(puzzleIndex)];
    const std::vector<int32_t>& layout = view.puzzleLayout();
    const int32_t shape = pieceIndex >= 0 && pieceIndex < int32_t(layout.size()) ? layout[size_t(pieceIndex)] : 0;
    return assets->RenderPuzzlePiecePreviewImage(view.GetPieceImageWindow(pieceIndex), shape);
}

void KivoJigsawEventProgressView::EndSequences(std::vector<Shared<KivoTweenSequenceController>>& list) {
    // Ending a tweener runs callbacks that may change the list, which would break a loop over it.
    // The copy also keeps each controller alive until its turn is over. Whatever the callbacks add
    // to the list is dropped by the clear below.
    std::vector<Shared<KivoTweenSequenceController>> copy = list;
    for (const Shared<KivoTweenSequenceController>& sequence : copy)
        if (sequence) sequence->EndTweeners(true, true, false, false);
    list.clear();
}

void KivoJigsawEventProgressView::CancelAllJigsawPiecesFromHoldingToBoardSequenceController() {
    EndSequences(activeJigsawPuzzlePieceSequenceControllers);
}

void KivoJigsawEventProgressView::CancelAllJigsawPiecesFromPuzzleBoxToBoardSequenceController() {
    EndSequences(puzzlePiecesAnimatingFromPuzzleBoxToBoardSequenceControllers);
}

void KivoJigsawEventProgressView::HandleScreenSizeChanged(const KivoLayout&) {
    // Running flights aim at positions of the old layout, so they are ended before the pieces are
    // positioned again; otherwise they would go on moving the pieces afterwards.
    CancelAllJigsawPiecesFromHoldingToBoardSequenceController();
    CancelAllJigsawPiecesFromPuzzleBoxToBoardSequenceController();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Matching the UI camera's orthographic size keeps the world-space pieces at the same scale as
    // the UI areas they are measured against.
    if (ui && puzzleCamera && ui->GetUICamera()) puzzleCamera->orthographicSize = ui->GetUICamera()->orthographicSize;
    // Uses the grids cached by the last ShowPuzzleView; the areas themselves are not measured
    // again here.
    PositionPuzzlePieces();
}
