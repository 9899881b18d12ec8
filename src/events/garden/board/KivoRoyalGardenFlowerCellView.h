/*
 * Declares the cell view that shows grass on a revealed cell, with flowers when the cell holds a
 * piece or a decoration. UpdateCellData has to fill those two before looks and tweens are asked
 * for, since they branch on them. The Get methods that answer tweens leave them unstarted, while
 * the Perform methods start their own.
 */
#pragma once
#include <vector>

#include "events/garden/KivoRoyalGardenMiniGamePiece.h"
#include "events/garden/board/KivoRoyalGardenCellViewBase.h"

class Transform;

/// The flowers of one cell of a piece (and the empty look of an index the content lacks).
class KivoRoyalGardenFlowerCellView : public KivoRoyalGardenCellViewBase {
    CORVANE_OBJECT(KivoRoyalGardenFlowerCellView, KivoRoyalGardenCellViewBase)
  public:
    Ref<Node> flowerLayerContainer;
    Ref<Node> grassLayerContainer;
    std::vector<Ref<Transform>> smallFlowerContainers;
    // x is the lower and y the upper bound; Init draws one factor per container.
    Vector2 flowerRandomScaleRange{0.9f, 1.2f};
    // Bounds of the turn about the y axis, drawn by Init per container.
    Vector2 flowerRandomRotationRange{-15.0f, 15.0f};
    Ref<ClipPlayer> flowerLayerAnimationController;
    Shared<AnimationClip> revealFlowerAnimClip;
    Shared<AnimationClip> pieceCompletedFlowerAnimClip;
    Shared<AnimationClip> boardCompletedFlowerAnimClip;
    /// May be left unset: the revealed flower then ignores a tap.
    Shared<AnimationClip> invalidTapFlowerAnimClip;
    Ref<ClipPlayer> grassLayerAnimationController;
    Shared<AnimationClip> revealGrassAnimClip;
    Shared<AnimationClip> boardCompletedGrassAnimClip;

    // ---- runtime
    Shared<KivoRoyalGardenMiniGamePiece> gamePiece;
    // Looked up together with gamePiece from the board on show; either may be none.
    Shared<KivoRoyalGardenMiniGameDecoration> gameDecoration;

    bool isEmptyCell() const { return !gamePiece && !gameDecoration; }

    void Init() override;
    void UpdateCellData(Vector2Int cell) override;
    void ResetVisualState() override;
    void ForceCellToCompletedState() override;
    void PerformRevealTween(float delay) override;
    Shared<KivoTweenerBase> GetBoardCompletedTween(float delay) override;
    void StopAllAnimations() override;
    void PerformInvalidTapTween(float delay) override;

    Shared<KivoTweenerBase> GetRevealGrassTween(float delay);
    Shared<KivoTweenerBase> GetRevealFlowerTween(float delay);
    // Cancels the state tween and takes its place at once; the two above leave it alone.
    Shared<KivoTweenerBase> GetPieceCompletedTween(float delay);
    void PerformBoardCompletedTween(float delay);

  private:
    bool HasContent() const { return gamePiece || gameDecoration; }
};
