/*
 * Holds the state of one board on screen: pooled tiles and cell views, the hint and celebration
 * sequences, and the two callbacks for a won board. Ground and border tiles live in maps keyed by
 * grid point, while cell and dirt views live in fixed arrays indexed by column and row. A press
 * arrives through OnTouchStarted in screen coordinates, and OnGridPosTapped and RevealCellAt work
 * in grid coordinates. Lifting the finger leads only to ScheduleHint.
 */
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "events/garden/board/KivoRoyalGardenCellViewBase.h"
#include "util/containers/KivoPool.h"

class AnimationClip;
class ClipPlayer;
class KivoCountdownTimer;
class KivoRoyalGardenBoardTileView;
class KivoRoyalGardenBoardViewDefinitions;
class KivoRoyalGardenBorderTileView;
class KivoRoyalGardenDirtCellView;
class KivoRoyalGardenMiniGameData;
class KivoRoyalGardenScreenAnimationParameters;
class KivoRoyalGardenTapHint;
class KivoRoyalGardenUseWateringCanEffect;
class KivoTweenSequenceController;
class Transform;
struct KivoRoyalGardenMiniGamePiece;

/// One garden board in the garden screen's world: ground tiles, a border that follows the grid's
/// outline, and on each cell a dirt view with a flower or decoration view above it. Taps spend the
/// active occurrence's watering cans; the idle hint, the first-visit pointer and the finished-garden
/// celebration play here too. Everything is pooled: a tap makes no scene object.
class KivoRoyalGardenBoardView : public Behaviour {
    CORVANE_OBJECT(KivoRoyalGardenBoardView, Behaviour)
  public:
    static constexpr int32_t DECORATION_START_INDEX = 100;
    static constexpr float TILE_SIZE = 1.0f;
    // The three depths must stay distinct and in this order: 10 for cells, 20 for the border and
    // 25 for the ground, so the border lies between the other two. Moving one value past another
    // swaps those layers.
    static constexpr float CELL_VIEW_Z_POS = 10.0f;
    static constexpr float TILE_BORDER_Z_POS = 20.0f;
    static constexpr float TILE_BACKGROUND_Z_POS = 25.0f;
    static constexpr float SECONDS_TO_WAIT_BEFORE_TRIGGERING_HINT = 5;
    // Sizes both dimensions of Grid, so valid indices run from 0 to 7. The arrays' operator[] does
    // no bounds check, so a coordinate must be tested before it is used as an index.
    static constexpr int32_t MAX_BOARD_SIDE = 8;
    // Equals 8 * 8, one ground tile for each cell of the largest board. It is written as a plain
    // number, so it does not follow a change to MAX_BOARD_SIDE.
    static constexpr int32_t BOARD_TILES_MADE_AHEAD = 64;
    static constexpr int32_t BORDER_TILES_MADE_AHEAD = 50;

    // Orders points by x and then by y, so (1, 5) comes before (2, 0), which comes before (2, 3).
    // Equal points compare false both ways, which lets the maps treat them as one key. Iteration
    // therefore runs column by column.
    struct GridPointLess {
        bool operator()(Vector2Int a, Vector2Int b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
    };
    // The storage is 64 slots whatever the current board measures, so a smaller board leaves slots
    // that belong to no cell.
    template <class T>
    using Grid = std::array<std::array<Ref<T>, MAX_BOARD_SIDE>, MAX_BOARD_SIDE>;
    using BoardTilePool = KivoPool<Ref<KivoRoyalGardenBoardTileView>>;
    using BorderTilePool = KivoPool<Ref<KivoRoyalGardenBorderTileView>>;

    // ---- set in the template
    Shared<KivoRoyalGardenBoardViewDefinitions> _boardViewDefinitions;
    Ref<Transform> cellsParentTransform;
    Ref<KivoRoyalGardenTapHint> tapHint;
    Ref<ClipPlayer> celebrationAnimationController;
    Shared<AnimationClip> gardenCompleteCelebrationAnimClip;

    // ---- runtime
    Ref<Transform> boardTileContainer;
    Ref<Transform> borderTileContainer;
    BoardTilePool boardTilePool;
    BorderTilePool borderTilePool;
    // Pools for the views above the dirt, one per integer key; dirt has a single pool of its own.
    // Looking up an unknown key with operator[] would insert an empty entry, so use find where a
    // missing key is possible.
    std::map<int32_t, Shared<KivoRoyalGardenCellViewPool>> objectViewPoolTable;
    Shared<KivoRoyalGardenCellViewPool> dirtCellViewPool;
    // Holds at most one tile per point. Assigning to a point already present drops the reference
    // to the earlier tile, so that tile has to go back to its pool first.
    std::map<Vector2Int, Ref<KivoRoyalGardenBoardTileView>, GridPointLess> boardTiles;
    std::map<Vector2Int, Ref<KivoRoyalGardenBorderTileView>, GridPointLess> borderTiles;
    /// Indexed [x][y].
    Grid<KivoRoyalGardenCellViewBase> cellViews;
    // Uses the same [x][y] as cellViews, so one pair of indices reaches both views of a cell.
    Grid<KivoRoyalGardenDirtCellView> dirtCellViews;
    bool hasCellViewsBeenCreated = false;
    // Doubles as the state flag: isShowingPointerFTUE is true exactly while this reference is set,
    // so there is no separate bool to keep in step.
    Ref<KivoRoyalGardenCellViewBase> ftueCellView;
    Shared<KivoTweenSequenceController> gameWonCelebrationSequence;
    std::vector<Ref<KivoRoyalGardenUseWateringCanEffect>> activeWateringCanEffects;
    Shared<KivoCountdownTimer> hintTimer;
    Shared<KivoTweenSequenceController> hintSequence;
    // A list, unlike the single hintSequence, so the reveals of several pieces can be held at the
    // same time.
    std::vector<Shared<KivoTweenSequenceController>> pieceRevealSequences;
    bool isInitialized = false;
    // Each of these two callbacks is a single slot: setting it again replaces the earlier callback
    // instead of adding a listener.
    Delegate<void()> onBoardWonImmediate;
    Delegate<void()> onBoardWon;

    ~KivoRoyalGardenBoardView() override;

    // Returns a reference to the member, so it is valid only while this view lives. Copy the
    // Shared to keep the definitions longer.
    const Shared<KivoRoyalGardenBoardViewDefinitions>& boardViewDefinitions() const { return _boardViewDefinitions; }
    /// The board view of the garden screen's instance, or none.
    static Ref<KivoRoyalGardenBoardView> instance();

    bool isShowingPointerFTUE() const { return static_cast<bool>(ftueCellView); }
    bool isCelebratingGameWonSequence() const;
    /// The active occurrence's current board, or none.
    Shared<KivoRoyalGardenMiniGameData> gameData() const;
    /// The finished garden the screen shows, else the active board.
    Shared<KivoRoyalGardenMiniGameData> GetBoardOnShow() const;
    const KivoRoyalGardenScreenAnimationParameters* animationParameters() const;

    // ---- called by the screen and the mini game
    void Init();
    void SetOnBoardWonImmediate(Delegate<void()> callback) { onBoardWonImmediate = std::move(callback); }
    void SetOnBoardWon(Delegate<void()> callback) { onBoardWon = std::move(callback); }
    void SetVisible(bool visible);
    void SyncBoard();
    void UpdateLayout() { PositionAllCells(); }
    void OnTouchStarted(float screenX, float screenY);
    // The release position is ignored, so lifting the finger schedules the hint wherever it
    // happens.
    void OnTouchEnded(float, float) { ScheduleHint(); }
    void ScheduleHint();
    void CancelHintTimer();
    void EndAllWateringCanEffects();
    void SetUpBoardForFTUE();
    // Differs from the onBoardWon member only in the case of its first letter. The callback passed
    // here is a separate one from those stored by the setters.
    void OnBoardWon(Delegate<void()> onComplete);
    void WateringCanEffectFinished(KivoRoyalGardenUseWateringCanEffect* effect);

    // ---- queries
    int32_t GetNumIncompleteCells() const;
    Vector2Int GetCurrentGridSize() const;
    Vector3 GetCellLocalPositionForGridPosition(Vector2Int cell) const;
    Vector3 GetWorldPositionForGridPosition(Vector2Int cell) const;
    bool PositionAppearsPlayable(int32_t x, int32_t y) const;
    std::vector<Ref<KivoRoyalGardenCellViewBase>> GetCellViewsForPiece(
        const Shared<KivoRoyalGardenMiniGamePiece>& piece) const;
    // Always returns four points and takes no grid size, so it cannot clip at the edges: (0, 0)
    // has (-1, 0) and (0, -1) among its neighbours. Check each point against the board before
    // indexing a Grid with it.
    static std::array<Vector2Int, 4> GetOrthogonalNeighborsOf(Vector2Int point);
    void RevealAllCells();
    void GenerateBoardFromCurrentState();
    void InitializePools();
    static void SetLayer(Node* object, int layer, bool recursive);

    // ---- steps, public for the tests
    void GenerateBoardTiles();
    void ClearBoardTiles();
    void ResetAndPopulateBoardObjects();
    void ClearAllCellViews();
    void PopulateBoardObjects();
    void PositionAllCells();
    void UpdateAllCells();
    // Takes grid indices, unlike OnTouchStarted, so a test can tap a chosen cell without working
    // out a screen position.
    void OnGridPosTapped(int32_t x, int32_t y);
    void RevealCellAt(int32_t x, int32_t y);
    void OnPieceFullyRevealed(const Shared<KivoRoyalGardenMiniGamePiece>& piece);
    void PerformPieceEntirelyRevealedAnimation(const Shared<KivoRoyalGardenMiniGamePiece>& piece,
                                               Delegate<void()> onComplete);
    void PerformAllPiecesEntirelyRevealedAnimation(Delegate<void()> onComplete);
    void PerformHintAnimationSequence(Delegate<void()> onComplete);
    void CancelHintAnimationSequence();
    void ShowTapHintForFTUE();
    void HideTapHintForFTUE();
    Ref<KivoRoyalGardenCellViewBase> GetCentermostCellViewForFTUE() const;
    /// The positions the first-visit search looks at, in order.
    static std::vector<Vector2Int> FTUESpiralPositions(int32_t width, int32_t height);

  protected:
    void OnDestroyed() override;

  private:
    void InitializeBoardTilePools();
    void InitializeCellViewPools();
    void InitializeDirtCellViewPool();
    Shared<KivoRoyalGardenCellViewPool> MakeCellViewPool(int32_t key);
    Shared<KivoRoyalGardenCellViewPool> GetObjectViewPool(int32_t key);
    void SetFTUEObjectsLayer(int layer);
    bool IsScreenShowingActiveGarden() const;

    // The screen's info notifications this view listens to while it lives.
    void OnInfoScreenShown();
    void OnInfoScreenDismissed();
};
