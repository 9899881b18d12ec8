/*
 * Builds the garden board out of pooled views and turns touches into revealed cells. Init makes
 * the pools; SyncBoard then lays the tiles, fetches a view for each cell's contents, places the
 * views and gives them their cell data, in that order. Drawing follows GetBoardOnShow, which may
 * be an older garden, while taps, hints and reveals work on the active board from gameData. A tap
 * passes from OnTouchStarted to OnGridPosTapped, which spends a can, opens the cell and saves. An
 * idle hint and the first-visit pointer share the same views.
 */
#include "events/garden/board/KivoRoyalGardenBoardView.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Format.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/garden/KivoRoyalGardenDefinition.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenEventsTexts.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "events/garden/board/KivoRoyalGardenBoardTileView.h"
#include "events/garden/board/KivoRoyalGardenBoardViewDefinitions.h"
#include "events/garden/board/KivoRoyalGardenDecorationCellView.h"
#include "events/garden/board/KivoRoyalGardenDirtCellView.h"
#include "events/garden/board/KivoRoyalGardenFlowerCellView.h"
#include "events/garden/board/KivoRoyalGardenMoveCounter.h"
#include "events/garden/board/KivoRoyalGardenTapHint.h"
#include "events/garden/board/KivoRoyalGardenUseWateringCanEffect.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "events/garden/screen/KivoRoyalGardenScreenParameters.h"
#include "events/garden/screen/KivoRoyalGardenUIController.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoRoyalGardenBoardView) {
    using T = KivoRoyalGardenBoardView;
    r.Field("_boardViewDefinitions", &T::_boardViewDefinitions);
    r.Field("cellsParentTransform", &T::cellsParentTransform);
    r.Field("tapHint", &T::tapHint);
    r.Field("celebrationAnimationController", &T::celebrationAnimationController);
    r.Field("gardenCompleteCelebrationAnimClip", &T::gardenCompleteCelebrationAnimClip);
    r.Op("SyncBoard", &T::SyncBoard);
    r.Op("ScheduleHint", &T::ScheduleHint);
    r.Op("CancelHintTimer", &T::CancelHintTimer);
    r.Op("EndAllWateringCanEffects", &T::EndAllWateringCanEffects);
    r.Op("SetUpBoardForFTUE", &T::SetUpBoardForFTUE);
}

namespace texts = kivo_royal_garden_texts;

namespace {
/// A board's width and height, within the 8 x 8 that the views' arrays hold.
Vector2Int BoardSize(const Shared<KivoRoyalGardenMiniGameData>& board) {
    // A missing board has size 0 x 0, so loops over the result do not run. Callers rely on this
    // and use the board inside such loops without a null test.
    if (!board) return {0, 0};
    const int32_t side = KivoRoyalGardenBoardView::MAX_BOARD_SIDE;
    return {std::clamp(board->gridWidth, 0, side), std::clamp(board->gridHeight, 0, side)};
}

// A missing rectangle contains nothing. The left and bottom edges belong to the rectangle, the
// right and top edges do not.
bool RectContainsScreenPoint(const RectTransform* rect, Vector2 point, const Camera* camera) {
    if (!rect) return false;
    // A rectangle on an overlay canvas is seen through no camera: mapped through the screen's UI
    // camera it lands far from the touch, and a tap on the header or footer would count as off the board.
    if (Canvas* canvas = rect->GetComponentInParent<Canvas>(true))
        if (canvas->rootCanvas()->renderMode() == CanvasRenderMode::ScreenSpaceOverlay) camera = nullptr;
    Vector2 local;
    if (!rect->ScreenPointToLocalPoint(point, camera, local)) return false;
    const Rect r = rect->rect();
    return local.x >= r.xMin() && local.x < r.xMin() + r.width && local.y >= r.yMin() && local.y < r.yMin() + r.height;
}

void ShowTooltip(const LocKey::Kivo& key) {
    if (auto screen = KivoRoyalGardenScreen::instance())
        screen->TryShowTooltipForTouchInput(KivoLocalization::Get(key));
}
}  // namespace

KivoRoyalGardenBoardView::~KivoRoyalGardenBoardView() = default;

Ref<KivoRoyalGardenBoardView> KivoRoyalGardenBoardView::instance() {
    auto screen = KivoRoyalGardenScreen::instance();
    return screen ? screen->gardenBoardView : Ref<KivoRoyalGardenBoardView>();
}

bool KivoRoyalGardenBoardView::isCelebratingGameWonSequence() const {
    return gameWonCelebrationSequence && gameWonCelebrationSequence->isPlaying();
}

Shared<KivoRoyalGardenMiniGameData> KivoRoyalGardenBoardView::gameData() const {
    return KivoRoyalGardenCellViewBase::GetActiveBoard();
}

// The garden to draw: the one picked on the screen while an older garden is viewed, else the
// active board. Code that changes the board uses gameData instead.
Shared<KivoRoyalGardenMiniGameData> KivoRoyalGardenBoardView::GetBoardOnShow() const {
    auto screen = KivoRoyalGardenScreen::instance();
    if (screen && !screen->isViewingActiveGarden) return screen->GetCurrentlyShownGarden();
    return gameData();
}

// Points to default values while there is no screen, so callers need no null test.
const KivoRoyalGardenScreenAnimationParameters* KivoRoyalGardenBoardView::animationParameters() const {
    static const KivoRoyalGardenScreenAnimationParameters defaults;
    auto screen = KivoRoyalGardenScreen::instance();
    return screen ? &screen->animationParameters() : &defaults;
}

bool KivoRoyalGardenBoardView::IsScreenShowingActiveGarden() const {
    auto screen = KivoRoyalGardenScreen::instance();
    return screen && screen->isViewingActiveGarden;
}

// ---------------------------------------------------------------- set-up

void KivoRoyalGardenBoardView::Init() {
    if (auto screen = KivoRoyalGardenScreen::instance()) {
        screen->OnInfoScreenShown.Add({this, &KivoRoyalGardenBoardView::OnInfoScreenShown});
        screen->OnInfoScreenDismissed.Add({this, &KivoRoyalGardenBoardView::OnInfoScreenDismissed});
    }
    InitializeBoardTilePools();
    InitializeCellViewPools();
    if (tapHint) tapHint->CancelTapHint();
    // Set last, because the tile and cell code uses the pools as soon as it sees this flag.
    isInitialized = true;
}

void KivoRoyalGardenBoardView::OnInfoScreenShown() {
    auto manager = KivoRoyalGardenEventsManager::instance();
    // Outside the first-visit walkthrough there is no pointer to hide or bring back.
    if (manager && manager->isShowingRoyalGardenFTUE) HideTapHintForFTUE();
}

void KivoRoyalGardenBoardView::OnInfoScreenDismissed() {
    auto manager = KivoRoyalGardenEventsManager::instance();
    // Hiding forgot the chosen cell, so the pointer is set up afresh with a new search.
    if (manager && manager->isShowingRoyalGardenFTUE) ShowTapHintForFTUE();
}

// Renews the pools without subscribing to the screen's events again, as a second Init would.
void KivoRoyalGardenBoardView::InitializePools() {
    InitializeBoardTilePools();
    InitializeCellViewPools();
}

void KivoRoyalGardenBoardView::InitializeBoardTilePools() {
    boardTiles.clear();
    borderTiles.clear();
    // Each kind of tile gets its own container with its own depth, so the tiles themselves can
    // stay at z = 0 and still lie in front of or behind one another.
    auto makeContainer = [this](const char* name, float z) {
        Node* made = Node::Create(name, cellsParentTransform ? &cellsParentTransform->node() : &node());
        made->transform().setLocalPosition({0, 0, z});
        return Ref<Transform>(&made->transform());
    };
    boardTileContainer = makeContainer("[Board Tiles]", TILE_BACKGROUND_Z_POS);
    borderTileContainer = makeContainer("[Border Tiles]", TILE_BORDER_Z_POS);

    // The pool's functions capture these copies rather than the view, and so do not depend on its
    // members later.
    auto definitions = _boardViewDefinitions;
    Ref<Transform> boardContainer = boardTileContainer;
    // A tile stays hidden when it is made, fetched or returned. GenerateBoardTiles shows it after
    // placing it, so it does not appear at its old position first.
    boardTilePool.Init(
        [definitions, boardContainer]() -> Ref<KivoRoyalGardenBoardTileView> {
            auto source = definitions ? definitions->boardTileTemplate() : nullptr;
            Node* made = source && boardContainer ? Instantiate(source, &boardContainer->node()) : nullptr;
            if (!made) return nullptr;
            made->SetActive(false);
            return Ref<KivoRoyalGardenBoardTileView>(made->GetComponent<KivoRoyalGardenBoardTileView>());
        },
        [](Ref<KivoRoyalGardenBoardTileView>& tile) {
            if (tile) Destroy(&tile->node());
        },
        [](Ref<KivoRoyalGardenBoardTileView>& tile) {
            if (tile) tile->node().SetActive(false);
        },
        [boardContainer](Ref<KivoRoyalGardenBoardTileView>& tile) {
            if (!tile) return;
            tile->node().SetActive(false);
            if (boardContainer) tile->node().SetParent(&boardContainer->node(), false);
        });
    // The limit is out of the way while the pool is filled, and is then set to the number made
    // ahead.
    boardTilePool.maxPoolSize = INT_MAX;
    boardTilePool.Prepopulate(BOARD_TILES_MADE_AHEAD);
    boardTilePool.maxPoolSize = BOARD_TILES_MADE_AHEAD;

    Ref<Transform> borderContainer = borderTileContainer;
    borderTilePool.Init(
        [definitions, borderContainer]() -> Ref<KivoRoyalGardenBorderTileView> {
            auto source = definitions ? definitions->borderTileTemplate() : nullptr;
            Node* made = source && borderContainer ? Instantiate(source, &borderContainer->node()) : nullptr;
            if (!made) return nullptr;
            made->SetActive(false);
            return Ref<KivoRoyalGardenBorderTileView>(made->GetComponent<KivoRoyalGardenBorderTileView>());
        },
        [](Ref<KivoRoyalGardenBorderTileView>& tile) {
            if (tile) Destroy(&tile->node());
        },
        [](Ref<KivoRoyalGardenBorderTileView>& tile) {
            if (tile) tile->node().SetActive(false);
        },
        [borderContainer](Ref<KivoRoyalGardenBorderTileView>& tile) {
            if (!tile) return;
            tile->node().SetActive(false);
            if (borderContainer) tile->node().SetParent(&borderContainer->node(), false);
        });
    borderTilePool.Prepopulate(BORDER_TILES_MADE_AHEAD);
}

void KivoRoyalGardenBoardView::InitializeCellViewPools() {
    // The table is filled again as GetObjectViewPool meets each key, while the pool for dirt is
    // made at once, since every cell of a board needs dirt.
    objectViewPoolTable.clear();
    InitializeDirtCellViewPool();
}

void KivoRoyalGardenBoardView::InitializeDirtCellViewPool() { dirtCellViewPool = MakeCellViewPool(INT32_MIN); }

// One number selects what a pool makes. INT32_MIN stands for dirt, keys from
// DECORATION_START_INDEX up for decorations, and the rest are passed on as shape indices.
// Decoration 2 is therefore kept under DECORATION_START_INDEX + 2 and looked up as 2 again. Shape
// indices must stay below DECORATION_START_INDEX, or they would be read as decorations.
Shared<KivoRoyalGardenCellViewPool> KivoRoyalGardenBoardView::MakeCellViewPool(int32_t key) {
    const bool dirt = key == INT32_MIN;
    std::string name = dirt ? "[Pool (Dirt)]" : key < 0 ? "[Pool (Grass)]" : Format("[Pool {0}]", key);
    Node* container = Node::Create(std::move(name), cellsParentTransform ? &cellsParentTransform->node() : &node());
    container->transform().setLocalPosition({0, 0, CELL_VIEW_Z_POS});
    Ref<Node> containerRef(container);

    // Stays null without a definition. The pool is still made but then has no template to make
    // views from, so users of the cell arrays test each view for null.
    Shared<Template> source;
    if (auto definition = KivoRoyalGardenDefinition::instance()) {
        if (dirt)
            source = definition->dirtCellViewTemplate();
        else if (key >= DECORATION_START_INDEX)
            source = definition->GetCellViewTemplateForDecorationIndex(key - DECORATION_START_INDEX);
        else
            source = definition->GetCellViewTemplateForShapeIndex(key);
    }

    auto pool = MakeShared<KivoRoyalGardenCellViewPool>();
    // The function below is stored in the pool, so a strong reference in it would keep the pool
    // alive for good.
    WeakShared<KivoRoyalGardenCellViewPool> weakPool = pool;
    pool->Init(
        [source, containerRef, weakPool]() -> Ref<KivoRoyalGardenCellViewBase> {
            Node* made = source && containerRef ? Instantiate(source, containerRef.get()) : nullptr;
            auto* view = made ? made->GetComponent<KivoRoyalGardenCellViewBase>() : nullptr;
            // A template without a cell view component is of no use here, and its node is
            // destroyed so that it does not stay behind in the scene.
            if (!view) {
                if (made) Destroy(made);
                return nullptr;
            }
            made->SetActive(false);
            // Tells the view where it belongs; ResetAndPopulateBoardObjects later sends it back
            // through ReturnToPool.
            view->sourcePool = weakPool.lock();
            view->Init();
            return Ref<KivoRoyalGardenCellViewBase>(view);
        },
        [](Ref<KivoRoyalGardenCellViewBase>& view) {
            if (view) Destroy(&view->node());
        },
        [](Ref<KivoRoyalGardenCellViewBase>& view) {
            if (view) view->node().SetActive(true);
        },
        [containerRef](Ref<KivoRoyalGardenCellViewBase>& view) {
            if (!view) return;
            view->node().SetActive(false);
            if (containerRef) view->node().SetParent(containerRef.get(), false);
        });
    return pool;
}

// Pools are made on first use, so a shape or decoration that no board has shown costs nothing.
Shared<KivoRoyalGardenCellViewPool> KivoRoyalGardenBoardView::GetObjectViewPool(int32_t key) {
    auto found = objectViewPoolTable.find(key);
    if (found != objectViewPoolTable.end()) return found->second;
    auto pool = MakeCellViewPool(key);
    objectViewPoolTable.emplace(key, pool);
    return pool;
}

void KivoRoyalGardenBoardView::OnDestroyed() {
    // The timer's callback uses this view, so it must not fire after the view is gone.
    CancelHintTimer();
    // The views may outlive this component for a frame; they must not return into its pools.
    for (auto& column : cellViews)
        for (auto& view : column)
            if (view) view->sourcePool = nullptr;
    for (auto& column : dirtCellViews)
        for (auto& view : column)
            if (view) view->sourcePool = nullptr;
}

// ---------------------------------------------------------------- showing the board

void KivoRoyalGardenBoardView::SetVisible(bool visible) {
    node().SetActive(visible);
    if (visible) SyncBoard();
}

// The order matters: positions and cell data can only be given to views that have been fetched,
// and the fetch itself comes after the old views have gone back.
void KivoRoyalGardenBoardView::SyncBoard() {
    GenerateBoardTiles();
    ResetAndPopulateBoardObjects();
    PositionAllCells();
    UpdateAllCells();
}

// Does the first half of SyncBoard. The fetched views have neither position nor data for this
// board until PositionAllCells and UpdateAllCells have run.
void KivoRoyalGardenBoardView::GenerateBoardFromCurrentState() {
    GenerateBoardTiles();
    ResetAndPopulateBoardObjects();
}

void KivoRoyalGardenBoardView::ClearBoardTiles() {
    if (!isInitialized) return;
    // Tiles go back before the map is cleared, as the map is what tells which tiles are in use.
    for (auto& [cell, tile] : boardTiles) boardTilePool.Return(tile);
    boardTiles.clear();
    for (auto& [corner, tile] : borderTiles) borderTilePool.Return(tile);
    borderTiles.clear();
}

void KivoRoyalGardenBoardView::GenerateBoardTiles() {
    if (!isInitialized) return;
    ClearBoardTiles();
    const Vector2Int size = BoardSize(GetBoardOnShow());
    const int32_t w = size.x, h = size.y;
    if (cellsParentTransform) {
        const float z = cellsParentTransform->localPosition().z;
        // Centres the board on the parent's origin. A 5 x 4 board moves to (-2, 1.5), so its
        // columns lie from -2 to 2 and its rows from 1.5 down to -1.5. The depth is kept as it
        // was.
        cellsParentTransform->setLocalPosition({(1 - w) * 0.5f, (h - 1) * 0.5f, z});
    }
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            auto tile = boardTilePool.Fetch();
            if (!tile) continue;
            boardTiles[{x, y}] = tile;
            // Rows are counted downwards in the data but y points up in the scene, hence the minus
            // sign.
            tile->transform().setLocalPosition({float(x), float(-y), 0});
            tile->node().SetActive(true);
        }
    auto onBoard = [w, h](int32_t cx, int32_t cy) { return cx >= 0 && cx < w && cy >= 0 && cy < h; };
    // Border tiles sit on the corners between cells, so there is one more of them than cells in
    // each direction: a 3 x 2 board has 4 x 3 = 12.
    for (int32_t x = 0; x <= w; ++x)
        for (int32_t y = 0; y <= h; ++y) {
            // Each of the four cells around the corner adds its own bit, if it is on the board:
            // upper left 8, upper right 4, lower left 2, lower right 1. The board's top left
            // corner touches only cell (0,0) and gives 1, the next corner along the top edge of a
            // wider board gives 2 + 1 = 3, and an inner corner gives 15. The values of the edge
            // type have to follow these bits.
            const int32_t mask = (onBoard(x - 1, y - 1) ? 8 : 0) + (onBoard(x, y - 1) ? 4 : 0) +
                                 (onBoard(x - 1, y) ? 2 : 0) + (onBoard(x, y) ? 1 : 0);
            auto tile = borderTilePool.Fetch();
            if (!tile) continue;
            borderTiles[{x, y}] = tile;
            // Corner (x, y) is the upper left corner of cell (x, y), half a unit to the left of
            // its centre and half a unit above.
            tile->transform().setLocalPosition({x - 0.5f, 0.5f - y, 0});
            tile->node().SetActive(true);
            tile->SetBorderEdgeType(KivoRoyalGardenGridBorderEdgeType(mask));
        }
}

void KivoRoyalGardenBoardView::ResetAndPopulateBoardObjects() {
    // Walks the whole arrays and not just the current size, since the board shown before may have
    // been larger. Clearing the arrays first would lose the views without returning them.
    for (auto& column : cellViews)
        for (auto& view : column)
            if (view) view->ReturnToPool();
    for (auto& column : dirtCellViews)
        for (auto& view : column)
            if (view) view->ReturnToPool();
    ClearAllCellViews();
    PopulateBoardObjects();
}

void KivoRoyalGardenBoardView::ClearAllCellViews() {
    for (auto& column : cellViews) column.fill(nullptr);
    for (auto& column : dirtCellViews) column.fill(nullptr);
    // Lets PopulateBoardObjects work again; while the flag is set it returns at once.
    hasCellViewsBeenCreated = false;
}

void KivoRoyalGardenBoardView::PopulateBoardObjects() {
    if (hasCellViewsBeenCreated) return;
    hasCellViewsBeenCreated = true;
    if (!isInitialized) return;
    auto board = GetBoardOnShow();
    const Vector2Int size = BoardSize(board);
    for (int32_t x = 0; x < size.x; ++x)
        for (int32_t y = 0; y < size.y; ++y) {
            // A flower takes the cell before a decoration does. A cell with neither has no entry
            // in cellViews, only its dirt.
            auto piece = board->GetPieceAtPosition(x, y);
            auto decoration = board->GetDecorationAtPosition(x, y);
            if (piece) {
                cellViews[x][y] = GetObjectViewPool(piece->shapeIndex)->Fetch();
                if (decoration)
                    KivoLogger::LogErrorFormatAsException(
                        "Dozor Uvevoz Board Population: Attempting to place a decoration at ({0},{1}) when a flower "
                        "already exists there! Skipping placing this decoration!",
                        x, y);
            } else if (decoration) {
                // The offset keeps decoration numbers apart from shape numbers in the shared table
                // of pools.
                cellViews[x][y] = GetObjectViewPool(decoration->decorationIndex + DECORATION_START_INDEX)->Fetch();
            }
            dirtCellViews[x][y] = dirtCellViewPool->Fetch().As<KivoRoyalGardenDirtCellView>();
        }
}

void KivoRoyalGardenBoardView::PositionAllCells() {
    const Vector2Int size = BoardSize(GetBoardOnShow());
    for (int32_t x = 0; x < size.x; ++x)
        for (int32_t y = 0; y < size.y; ++y) {
            const Vector3 at{float(x), float(-y), 0};
            if (auto& view = cellViews[x][y]) view->transform().setLocalPosition(at);
            if (auto& dirt = dirtCellViews[x][y]) dirt->transform().setLocalPosition(at);
        }
}

void KivoRoyalGardenBoardView::UpdateAllCells() {
    auto board = GetBoardOnShow();
    // With a missing or invalid board the views are left as they are.
    if (!board || !board->IsValid() || !hasCellViewsBeenCreated) return;
    const Vector2Int size = BoardSize(board);
    for (int32_t x = 0; x < size.x; ++x)
        for (int32_t y = 0; y < size.y; ++y) {
            if (auto view = cellViews[x][y]) {
                // A pooled view may have served another cell or board, so it learns its new cell
                // first and then resets its look to match.
                view->UpdateCellData({x, y});
                view->ResetVisualState();
            }
            if (auto dirt = dirtCellViews[x][y]) {
                dirt->UpdateCellData({x, y});
                dirt->ResetVisualState();
            }
        }
}

// ---------------------------------------------------------------- queries

int32_t KivoRoyalGardenBoardView::GetNumIncompleteCells() const {
    auto board = gameData();
    if (!board) return 0;
    const auto& spots = board->revealedSpots;
    // Counts every covered cell, whether or not a flower lies under it. A spot that cannot be read
    // defaults to 1 and so counts as open.
    int32_t count = 0;
    for (int32_t x = 0; x < spots.width(); ++x)
        for (int32_t y = 0; y < spots.height(); ++y)
            if (!spots.SafeGetOrDefault(x, y, 1)) ++count;
    return count;
}

// Gives the size as saved, without the limit that BoardSize applies.
Vector2Int KivoRoyalGardenBoardView::GetCurrentGridSize() const {
    auto board = gameData();
    return board ? Vector2Int{board->gridWidth, board->gridHeight} : Vector2Int{0, 0};
}

Vector3 KivoRoyalGardenBoardView::GetCellLocalPositionForGridPosition(Vector2Int cell) const {
    return {float(cell.x) * TILE_SIZE, float(-cell.y) * TILE_SIZE, 0};
}

Vector3 KivoRoyalGardenBoardView::GetWorldPositionForGridPosition(Vector2Int cell) const {
    const Vector3 local = GetCellLocalPositionForGridPosition(cell);
    // The parent's transform includes the centring done in GenerateBoardTiles, so this holds for
    // any board size once the tiles are laid.
    return cellsParentTransform ? cellsParentTransform->TransformPoint(local) : transform().TransformPoint(local);
}

// Tests against the unlimited size, so a true result alone does not allow an index into the view
// arrays; OnGridPosTapped checks MAX_BOARD_SIDE for that.
bool KivoRoyalGardenBoardView::PositionAppearsPlayable(int32_t x, int32_t y) const {
    const Vector2Int size = GetCurrentGridSize();
    return x >= 0 && y >= 0 && x < size.x && y < size.y;
}

// Finds the flower views that refer to this same piece object; a copy with equal cells would match
// none of them.
std::vector<Ref<KivoRoyalGardenCellViewBase>> KivoRoyalGardenBoardView::GetCellViewsForPiece(
    const Shared<KivoRoyalGardenMiniGamePiece>& piece) const {
    std::vector<Ref<KivoRoyalGardenCellViewBase>> views;
    if (!piece) return views;
    for (int32_t x = 0; x < MAX_BOARD_SIDE; ++x)
        for (int32_t y = 0; y < MAX_BOARD_SIDE; ++y)
            if (auto flower = cellViews[x][y].As<KivoRoyalGardenFlowerCellView>())
                if (flower->gamePiece == piece) views.push_back(cellViews[x][y]);
    return views;
}

// Returns the cells above, below, left and right, in that order. Some may lie off the board, and
// the caller has to sort those out.
std::array<Vector2Int, 4> KivoRoyalGardenBoardView::GetOrthogonalNeighborsOf(Vector2Int p) {
    return {Vector2Int{p.x, p.y - 1}, Vector2Int{p.x, p.y + 1}, Vector2Int{p.x - 1, p.y}, Vector2Int{p.x + 1, p.y}};
}

// Opens the cells one by one but does not go through OnPieceFullyRevealed, so no piece animation
// or win follows from it.
void KivoRoyalGardenBoardView::RevealAllCells() {
    const Vector2Int size = BoardSize(gameData());
    for (int32_t x = 0; x < size.x; ++x)
        for (int32_t y = 0; y < size.y; ++y) RevealCellAt(x, y);
}

void KivoRoyalGardenBoardView::SetLayer(Node* object, int layer, bool recursive) {
    if (!object) return;
    object->setLayer(layer);
    if (recursive)
        for (Node* child : object->children()) SetLayer(child, layer, true);
}

// ---------------------------------------------------------------- touches

void KivoRoyalGardenBoardView::OnTouchStarted(float screenX, float screenY) {
    auto screen = KivoRoyalGardenScreen::instance();
    auto board = gameData();
    // Touches count only while the active garden is on view and still unfinished. This also
    // ensures that the views on screen belong to the board that gameData returns.
    if (!screen || !screen->isViewingActiveGarden || !hasCellViewsBeenCreated || !board ||
        board->AreAllPiecesRevealed() || screen->isPerformingBoardTransition())
        return;
    // The timer goes first: cancelling a playing hint runs its cleanup, which may schedule the
    // next hint, and that new timer should survive.
    CancelHintTimer();
    CancelHintAnimationSequence();

    const Vector2 point{screenX, screenY};
    if (screen->screenCamera) {
        // Only x and y of this point are compared with the cells, so its depth does not matter.
        const Vector3 p = screen->screenCamera->ScreenToWorldPoint({screenX, screenY, 0});
        const Vector2Int size = BoardSize(board);
        for (int32_t x = 0; x < size.x; ++x)
            for (int32_t y = 0; y < size.y; ++y) {
                const Vector3 c = GetWorldPositionForGridPosition({x, y});
                // Half-open squares of one world unit: a shared edge belongs to one cell only.
                if (c.x - 0.5f <= p.x && p.x < c.x + 0.5f && c.y - 0.5f <= p.y && p.y < c.y + 0.5f) {
                    OnGridPosTapped(x, y);
                    return;
                }
            }
    }

    // The touch hit no cell. If it lies on one of the screen's own controls it is meant for that
    // control, and no advice about tapping cells is shown.
    if (auto* controller = screen->GetUIController())
        if (auto* element = controller->currentlyDisplayedElement()) {
            const Camera* uiCamera = screen->uiCamera.get();
            if (RectContainsScreenPoint(element->GetHeaderAreaContainerRectTransform(), point, uiCamera) ||
                RectContainsScreenPoint(element->GetFooterAreaContainerRectTransform(), point, uiCamera) ||
                RectContainsScreenPoint(element->GetExitButtonRectTransform(), point, uiCamera) ||
                RectContainsScreenPoint(element->GetPlayButtonRectTransform(), point, uiCamera))
                return;
        }
    if (screen->moveCounter && screen->moveCounter->DoesMoveCounterButtonContainScreenPoint(point)) return;

    auto manager = KivoRoyalGardenEventsManager::instance();
    auto active = manager ? manager->activeEvent() : nullptr;
    ShowTooltip(active && active->unusedWateringCans > 0 ? texts::TAP_A_CELL : texts::NO_WATERING_CANS);
}

void KivoRoyalGardenBoardView::OnGridPosTapped(int32_t x, int32_t y) {
    // Guards the view arrays, which are read by index from here on.
    if (x < 0 || y < 0 || x >= MAX_BOARD_SIDE || y >= MAX_BOARD_SIDE) return;
    // During the walkthrough only the cell under the pointer can be tapped.
    if (isShowingPointerFTUE() && cellViews[x][y] != ftueCellView) return;
    if (tapHint) tapHint->CancelTapHint();

    auto manager = KivoRoyalGardenEventsManager::instance();
    auto active = manager ? manager->activeEvent() : nullptr;
    auto board = gameData();
    if (!manager || !active || !board) return;
    auto screen = KivoRoyalGardenScreen::instance();

    const bool done = board->IsRevealed(x, y) || board->AreAllPiecesRevealed();
    const int32_t cans = active->unusedWateringCans;
    // An open cell costs no can. A flower gets a tooltip, and other cells also shake their dirt to
    // show that the tap did nothing.
    if (done) {
        if (cellViews[x][y].As<KivoRoyalGardenFlowerCellView>()) {
            ShowTooltip(cans > 0 ? texts::FLOWER_REVEALED : texts::NO_WATERING_CANS);
        } else if (auto dirt = dirtCellViews[x][y]) {
            dirt->PerformInvalidTapTween(0);
            ShowTooltip(cans > 0 ? texts::CELL_CLEARED : texts::NO_WATERING_CANS);
        }
    }
    // A saved count below 1 holds no can to spend.
    if (cans <= 0) {
        if (screen && screen->moveCounter)
            if (auto wiggle = screen->moveCounter->GetMoveCounterWiggle(0, nullptr)) wiggle->Start();
        // An open cell has had its tooltip above, so this one is for covered cells only.
        if (!done && manager->IsEventActive() && dirtCellViews[x][y]) ShowTooltip(texts::NO_WATERING_CANS);
    }
    if (done || cans <= 0) return;

    // The can is taken before anything is opened, and counter and button are refreshed from the
    // new number: with 3 cans the player now sees 2.
    active->unusedWateringCans = cans - 1;
    if (screen) {
        screen->SyncMoveCounter();
        screen->UpdatePlayButtonForCurrentWateringCanCount();
    }
    manager->SyncNumWateringCansSeenCollected();
    manager->OnWateringCanSpent();

    if (auto effect = KivoRoyalGardenUseWateringCanEffect::FetchEffectInstance()) {
        const Vector3 at =
            dirtCellViews[x][y] ? dirtCellViews[x][y]->transform().position() : GetWorldPositionForGridPosition({x, y});
        effect->PlayEffect(at, nullptr);
        // Kept in the list until the effect reports its end through WateringCanEffectFinished, or
        // until all effects are ended together.
        activeWateringCanEffects.push_back(effect);
    }

    if (!board->IsRevealed(x, y)) {
        RevealCellAt(x, y);
        auto piece = board->GetPieceAtPosition(x, y);
        // The cell was covered until just now, so this is true only for the tap that opens the
        // piece's last cell. A piece of three cells gets here on the third.
        if (piece && board->IsPieceFullyRevealed(piece)) OnPieceFullyRevealed(piece);
    }

    if (active->totalCansUsedCurrentEvent > 0) {
        active->MarkEventAttempted();
        active->SetEventProgress(active->currentTierIndex);
    }
    // Saved after both the can count and the open cell have changed, so that one is not stored
    // without the other.
    manager->SaveProgress();

    // The first can spent ends the walkthrough. The highlighted cell goes back to its normal
    // layer, and the idle hint begins its wait.
    if (isShowingPointerFTUE()) {
        HideTapHintForFTUE();
        manager->OnFTUEEnded();
        ScheduleHint();
    }
}

void KivoRoyalGardenBoardView::RevealCellAt(int32_t x, int32_t y) {
    auto board = gameData();
    if (!board || !board->revealedSpots.Inside(x, y) || board->IsRevealed(x, y)) return;
    board->revealedSpots.Set(x, y, 1);
    // The saved grid may be larger than the view arrays. Such a cell is still marked as open but
    // has no view to animate.
    if (x >= MAX_BOARD_SIDE || y >= MAX_BOARD_SIDE) return;
    // A decoration does not react when its cell is opened; its own tween comes with the
    // celebration of the whole board.
    if (auto view = cellViews[x][y])
        if (!view.As<KivoRoyalGardenDecorationCellView>()) view->PerformRevealTween(0);
    if (auto dirt = dirtCellViews[x][y]) dirt->PerformRevealTween(0);
}

// ---------------------------------------------------------------- the idle hint

void KivoRoyalGardenBoardView::ScheduleHint() {
    auto manager = KivoRoyalGardenEventsManager::instance();
    auto active = manager ? manager->activeEvent() : nullptr;
    auto board = gameData();
    // There is no point in a hint without cans, without covered flowers, during the celebration or
    // over an older garden. These tests also end the cycle in which a finished hint schedules the
    // next one.
    if (!IsScreenShowingActiveGarden() || !active || active->unusedWateringCans < 1 || !board ||
        board->AreAllPiecesRevealed() || isCelebratingGameWonSequence())
        return;
    // A call during the wait starts the wait over, so that two timers cannot run side by side.
    CancelHintTimer();
    hintTimer =
        MakeShared<KivoCountdownTimer>(SECONDS_TO_WAIT_BEFORE_TRIGGERING_HINT,
                                       KivoTimerBase::OnTimerCompleteCallback{
                                           this, [this](KivoTimerBase&) { PerformHintAnimationSequence(nullptr); }});
    hintTimer->Start();
}

void KivoRoyalGardenBoardView::CancelHintTimer() {
    // Moved out of the member before it is stopped, so a call back into this method meanwhile
    // finds no timer.
    if (auto timer = std::move(hintTimer)) {
        hintTimer = nullptr;
        timer->Stop();
    }
}

void KivoRoyalGardenBoardView::PerformHintAnimationSequence(Delegate<void()> onComplete) {
    auto sequence = MakeShared<KivoTweenSequenceController>();
    hintSequence = sequence;
    auto board = gameData();
    std::vector<Ref<KivoRoyalGardenDirtCellView>> pulsed;
    const Vector2Int size = BoardSize(board);
    for (int32_t x = 0; x < size.x; ++x)
        for (int32_t y = 0; y < size.y; ++y) {
            // All covered cells pulse together with no delay, so the hint does not give away where
            // the flowers are.
            auto dirt = dirtCellViews[x][y];
            if (!dirt || board->IsRevealed(x, y)) continue;
            if (auto tween = dirt->GetHintTween(0)) sequence->AddTweener(tween);
            pulsed.push_back(dirt);
        }
    WeakShared<KivoTweenSequenceController> weak = sequence;
    sequence->onSequenceCleanup = {this, [this, pulsed, onComplete, weak](bool isCancelled, bool) {
                                       // A hint that runs to its end needs no tidying, but a
                                       // cancelled one leaves its cells in the middle of a pulse.
                                       if (isCancelled)
                                           for (auto& dirt : pulsed)
                                               if (dirt) dirt->CancelCurrentStateTween();
                                       DelegateExtensions::InvokeNullCheck(onComplete);
                                       // Starts the wait for the next hint, so hints repeat for as
                                       // long as ScheduleHint's conditions hold.
                                       ScheduleHint();
                                       if (hintSequence == weak.lock()) hintSequence = nullptr;
                                   }};
    sequence->StartSequence();
}

void KivoRoyalGardenBoardView::CancelHintAnimationSequence() {
    // This copy keeps the sequence alive while its cleanup clears the member.
    auto sequence = hintSequence;
    if (!sequence) return;
    if (sequence->isPlaying()) sequence->CancelSequence();
    if (hintSequence == sequence) hintSequence = nullptr;
}

// ---------------------------------------------------------------- the first-visit pointer

void KivoRoyalGardenBoardView::SetUpBoardForFTUE() {
    // The idle hint would compete with the pointer for the player's attention.
    CancelHintTimer();
    ShowTapHintForFTUE();
}

// Moves everything that makes up the chosen cell, its view, dirt and ground tile, to one layer.
// The cell is found through the view's gridPos, so the view must have its cell data by now.
void KivoRoyalGardenBoardView::SetFTUEObjectsLayer(int layer) {
    if (!ftueCellView) return;
    const Vector2Int cell = ftueCellView->gridPos;
    SetLayer(&ftueCellView->node(), layer, true);
    if (cell.x >= 0 && cell.y >= 0 && cell.x < MAX_BOARD_SIDE && cell.y < MAX_BOARD_SIDE)
        if (auto dirt = dirtCellViews[cell.x][cell.y]) SetLayer(&dirt->node(), layer, true);
    auto tile = boardTiles.find(cell);
    if (tile != boardTiles.end() && tile->second) SetLayer(&tile->second->node(), layer, true);
}

void KivoRoyalGardenBoardView::ShowTapHintForFTUE() {
    ftueCellView = GetCentermostCellViewForFTUE();
    if (!ftueCellView) {
        // A board whose flowers the search misses would leave the walkthrough, and every header
        // button with it, waiting for a tap that cannot come.
        auto manager = KivoRoyalGardenEventsManager::instance();
        if (manager && manager->isShowingRoyalGardenFTUE) manager->OnFTUEEnded();
        return;
    }
    // HideTapHintForFTUE is the counterpart of these two steps and has to run before another cell
    // is chosen, or this one would stay in the foreground.
    if (tapHint) tapHint->PlayTapHintForCell(ftueCellView.get());
    SetFTUEObjectsLayer(KivoRoyalGardenScreen::FOREGROUND_LAYER_INDEX);
}

void KivoRoyalGardenBoardView::HideTapHintForFTUE() {
    if (!ftueCellView) return;
    // Must come before the cell is forgotten, as the method finds its objects through
    // ftueCellView.
    SetFTUEObjectsLayer(KivoRoyalGardenScreen::DEFAULT_LAYER_INDEX);
    ftueCellView = nullptr;
    if (tapHint) tapHint->CancelTapHint();
}

// Lists cells from the middle outwards in legs of length 1, 1, 2, 2, 3, 3 and so on, turning
// right, down, left, up. On a 3 x 3 board this gives (1,1), (2,1), (2,2), (1,2), (0,2), (0,1),
// (0,0), (1,0), (2,0). With an even side it starts at the lower numbered of the two middle cells:
// a width of 4 starts in column 1.
std::vector<Vector2Int> KivoRoyalGardenBoardView::FTUESpiralPositions(int32_t width, int32_t height) {
    std::vector<Vector2Int> examined;
    if (width <= 0 || height <= 0) return examined;
    Vector2Int position{(width - 1) / 2, (height - 1) / 2};
    Vector2Int direction{1, 0};
    const int32_t total = width * height;
    int32_t legLength = 1;
    int32_t legsAtLength = 0;
    while (int32_t(examined.size()) < total) {
        for (int32_t step = 0; step < legLength && int32_t(examined.size()) < total; ++step) {
            examined.push_back(position);
            // At an edge the clamp can list a cell again. Repeats count towards the total, which
            // is what ends the loop.
            position.x = std::clamp(position.x + direction.x, 0, width - 1);
            position.y = std::clamp(position.y + direction.y, 0, height - 1);
        }
        // A quarter turn: (1,0) becomes (0,1), then (-1,0), then (0,-1). The length grows after
        // every second turn.
        direction = {-direction.y, direction.x};
        if (++legsAtLength == 2) {
            legsAtLength = 0;
            ++legLength;
        }
    }
    return examined;
}

Ref<KivoRoyalGardenCellViewBase> KivoRoyalGardenBoardView::GetCentermostCellViewForFTUE() const {
    auto board = gameData();
    const Vector2Int size = BoardSize(board);
    // The first flower cell along the spiral is taken. Its view may be null if the views have not
    // been made, and the caller treats that like no flower at all.
    for (Vector2Int p : FTUESpiralPositions(size.x, size.y))
        if (board->GetPieceAtPosition(p.x, p.y)) return cellViews[p.x][p.y];
    KivoLogger::LogError("Unable to find a cell with a flower for the Dozor Uvevoz FTUE!");
    return nullptr;
}

// ---------------------------------------------------------------- can effects

void KivoRoyalGardenBoardView::WateringCanEffectFinished(KivoRoyalGardenUseWateringCanEffect* effect) {
    // Looked up by address. An effect that is no longer in the list is ignored, so a late report
    // does no harm.
    auto found = std::find_if(activeWateringCanEffects.begin(), activeWateringCanEffects.end(),
                              [effect](const auto& e) { return e.get() == effect; });
    if (found != activeWateringCanEffects.end()) activeWateringCanEffects.erase(found);
}

void KivoRoyalGardenBoardView::EndAllWateringCanEffects() {
    // Last to first: an effect that takes itself out while it ends must not make the walk skip one.
    for (size_t i = activeWateringCanEffects.size(); i-- > 0;) {
        // Ending one effect may remove more than one entry, so the index is tested against the
        // current size.
        if (i >= activeWateringCanEffects.size()) continue;
        // A copy, because the entry itself may be erased while the tween ends.
        auto effect = activeWateringCanEffects[i];
        if (effect && effect->animTweener) effect->animTweener->EndTween(true, true);
    }
    // Drops the effects that did not take themselves out, among them those without a tween.
    activeWateringCanEffects.clear();
}
