#pragma once
#include <cstdint>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Camera;
class KivoJigsawEventInstance;
class KivoJigsawPuzzleData;
class KivoJigsawWorldSpaceButton2D;
class KivoTweenSequenceController;
class Material;
class ParticleSystem;
class RectTransform;
class Template;
class Texture;
class Transform;
class KivoLayout;

/// The drawing data of one puzzle: its material, its piece objects and the two grids they are
/// laid out on, in the progress view's local space.
class KivoJigsawEventProgressViewData {
  public:
    Shared<KivoJigsawPuzzleData> puzzleData;
    Shared<Material> puzzlePieceMaterial;
    std::vector<Ref<KivoJigsawWorldSpaceButton2D>> pieceObjects;
    Rect puzzleUVRect{0, 0, 1, 1};
    float pieceSpacingX = 0;
    float pieceSpacingY = 0;
    float pieceStartX = 0;
    float pieceStartY = 0;
    float holdingAreaSpacingX = 0;
    float holdingAreaSpacingY = 0;
    float holdingAreaStartX = 0;
    float holdingAreaStartY = 0;
    float holdingAreaScaleX = 0;
    float holdingAreaScaleY = 0;
    Rect imageCropRect{0, 0, 1, 1};
    float imageUVSpacingX = 0;
    float imageUVSpacingY = 0;
    float imageUVPieceWidth = 0;
    float imageUVPieceHeight = 0;
    float imageUVStartX = 0;
    float imageUVStartY = 0;

    int32_t puzzleRows() const;
    int32_t puzzleCols() const;
    const std::vector<int32_t>& puzzleLayout() const;
    bool IsViewConfigured() const { return !pieceObjects.empty(); }

    void CachePuzzleImageData(float pieceOverlapRatio, float edgePieceOffsetRatio);
    void CachePuzzlePositionData(int32_t holdingAreaRows, int32_t holdingAreaCols, const Rect& puzzleAreaRect,
                                 const Rect& holdingAreaRect, float holdingAreaSpacingRatio, float pieceOverlapRatio);
    /// The centre of a board cell; row 0 is at the top.
    Vector3 GetPuzzleTargetPosition(int32_t column, int32_t row) const;
    /// The picture window of a piece: 1.5 cells wide and high, centred on its cell.
    Rect GetPieceImageWindow(int32_t pieceIndex) const;
    void UpdateCompletedPuzzlePieceState();
    void SetAllPuzzlePiecesEnabled(bool isEnabled);
    void SetPuzzlePieceEnabled(int32_t pieceIndex, bool isEnabled);
};

/// Draws the pieces of the active jigsaw event as textured quads in the world, under a camera of
/// its own over the jigsaw screen: the placed pieces of the puzzle being looked at on the board,
/// the waiting pieces of the current puzzle in the holding area. It also keeps the screen's piece
/// flights, so that a layout change or a reset ends them all at once.
class KivoJigsawEventProgressView : public Behaviour {
    CORVANE_OBJECT(KivoJigsawEventProgressView, Behaviour)
  public:
    using PieceTapped = Delegate<void(int32_t puzzleIndex, int32_t pieceIndex)>;

    static constexpr const char* PUZZLE_PIECE_MATERIAL_IMAGE_NAME = "_ImageTex";
    static constexpr float PIECE_OVERLAP_RATIO = 1.5f;
    static constexpr float EDGE_PIECE_OFFSET_RATIO = 0.16666666f;
    static constexpr int32_t ATLAS_ROWS = 5;
    static constexpr int32_t ATLAS_COLS = 5;
    static constexpr float ATLAS_PIECE_UV_WIDTH = 0.2f;
    static constexpr float ATLAS_PIECE_UV_HEIGHT = 0.2f;
    static constexpr float PULSE_SIZE_SCALE = 4.0f;

    Shared<Material> puzzlePieceMaterial;
    Shared<Template> puzzlePiecePrefab;
    Shared<Template> piecePlacedEffect;
    /// Returns to 0, so the piece comes back.
    AnimationCurve puzzlePieceWiggleCurve;
    float holdingAreaSpacingRatio = 1.05f;
    float holdingAreaRandomizationRatio = 0.05f;
    std::vector<float> holdingAreaRotations;
    Ref<Transform> puzzleContainer;
    Ref<Camera> puzzleCamera;
    Shared<KivoJigsawEventInstance> jigsawInstance;
    /// In the container's space.
    Rect puzzleAreaRect;
    Rect holdingAreaRect;
    int32_t holdingAreaRows = 0;
    int32_t holdingAreaCols = 0;
    PieceTapped onPuzzlePieceTapped;
    std::vector<Shared<KivoTweenSequenceController>> activeJigsawPuzzlePieceSequenceControllers;
    std::vector<Shared<KivoTweenSequenceController>> puzzlePiecesAnimatingFromPuzzleBoxToBoardSequenceControllers;
    std::vector<KivoJigsawEventProgressViewData> puzzleViews;

    const Shared<KivoTweenSequenceController>& puzzlePiecesFlyingToHoldingAreaSequenceController() const {
        return puzzlePiecesFlyingToHoldingAreaSequenceController_;
    }
    void setPuzzlePiecesFlyingToHoldingAreaSequenceController(Shared<KivoTweenSequenceController> v) {
        puzzlePiecesFlyingToHoldingAreaSequenceController_ = std::move(v);
    }
    int32_t displayingPuzzleIndex() const { return displayingPuzzleIndex_; }
    void setDisplayingPuzzleIndex(int32_t v) { displayingPuzzleIndex_ = v; }

    void InitializePuzzle(const Shared<KivoJigsawEventInstance>& instance);
    /// Measures the areas, lays the pieces out and shows the view.
    void ShowPuzzleView(RectTransform* puzzleArea, RectTransform* holdingArea, int32_t holdingRows);
    void HidePuzzle();
    void Clear();
    bool IsPuzzleShowing() const;
    bool IsPuzzleConfigured(int32_t puzzleIndex) const;
    void PositionPuzzlePieces();
    void DisplayPuzzleForIndex(int32_t puzzleIndex, bool forceRefresh);

    KivoJigsawWorldSpaceButton2D* GetPieceObject(int32_t puzzleIndex, int32_t pieceIndex) const;
    const std::vector<Ref<KivoJigsawWorldSpaceButton2D>>* GetPieceObjectsForPuzzleIndex(int32_t puzzleIndex) const;
    Vector3 GetPuzzleTargetPosition(int32_t puzzleIndex, int32_t pieceIndex) const;
    Vector3 GetPuzzleTargetRotation() const { return Vector3{}; }
    Vector3 GetPuzzleTargetScale(int32_t puzzleIndex) const;
    /// A fresh random offset on every call.
    Vector3 GetHoldingAreaTargetPosition(int32_t puzzleIndex, int32_t holdingSlot) const;
    Vector3 GetHoldingAreaTargetRotation(int32_t holdingSlot) const;
    Vector3 GetHoldingAreaTargetScale(int32_t puzzleIndex) const;
    Vector3 GetPuzzleContainerPosition() const;

    void ConfigurePuzzlePieceTapped(PieceTapped callback) { onPuzzlePieceTapped = std::move(callback); }
    /// The seconds the effect plays; 0 when nothing plays.
    float PlayPiecePlacedEffect(int32_t puzzleIndex, int32_t pieceIndex);
    void WigglePuzzlePiece(int32_t puzzleIndex, int32_t pieceIndex);
    /// The piece cut out of its picture, as the board draws it; none for a bad index.
    Shared<Texture> RenderPuzzlePiecePreviewImage(int32_t puzzleIndex, int32_t pieceIndex) const;

    /// Ends the flights at their end values with their callbacks, so the pieces land at once.
    void CancelAllJigsawPiecesFromHoldingToBoardSequenceController();
    void CancelAllJigsawPiecesFromPuzzleBoxToBoardSequenceController();

    void OnPuzzlePieceTapped(int32_t puzzleIndex, int32_t pieceIndex);
    void HandleScreenSizeChanged(const KivoLayout& layout);

    /// The atlas cell of a shape, counted row by row from the top-left and inset on every side.
    static Rect AtlasCellForShape(int32_t shape);

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void BuildPuzzleViews();
    void CreatePiece(KivoJigsawEventProgressViewData& view, int32_t puzzleIndex, int32_t pieceIndex);
    Rect WorldRectOf(RectTransform& rect) const;
    static void EndSequences(std::vector<Shared<KivoTweenSequenceController>>& list);

    Shared<KivoTweenSequenceController> puzzlePiecesFlyingToHoldingAreaSequenceController_;
    int32_t displayingPuzzleIndex_ = 0;
    bool subscribedToScreenSize_ = false;
};
