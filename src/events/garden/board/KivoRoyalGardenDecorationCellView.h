#pragma once
#include <vector>

#include "events/garden/board/KivoRoyalGardenCellViewBase.h"

class SpriteRenderer;

/// A decoration, placed on its top-left cell; it shows only once the garden is finished.
class KivoRoyalGardenDecorationCellView : public KivoRoyalGardenCellViewBase {
    CORVANE_OBJECT(KivoRoyalGardenDecorationCellView, KivoRoyalGardenCellViewBase)
  public:
    /// Its local scale carries the mirroring.
    Ref<Node> decorationLayerContainer;
    Ref<SpriteRenderer> decorationLayerSpriteRenderer;
    Ref<Node> grassLayerContainer;
    std::vector<Vector2Int> gridOffsetPositions;
    bool flipDecorationForSymmetryX = false;
    bool flipDecorationForSymmetryY = false;
    Ref<ClipPlayer> decorationLayerAnimationController;
    Shared<AnimationClip> revealDecorationAnimClip;
    std::vector<Ref<ClipPlayer>> grassLayerAnimationControllers;
    Shared<AnimationClip> revealGrassAnimClip;

    void ResetVisualState() override;
    void ForceCellToCompletedState() override;
    std::vector<Vector2Int> GetAllOccupyingGridPositions() override;
    void PerformRevealTween(float delay) override;
    Shared<KivoTweenerBase> GetBoardCompletedTween(float delay) override;
    void PerformInvalidTapTween(float) override {}
    void OnReturnedToPool() override;

    /// Mirrors on the right and lower halves of the active board, as the flags ask.
    void UpdateDecorationSymmetry();
    /// None without the reveal clip; does not take charge of the view.
    Shared<KivoTweenerBase> GetRevealDecorationTween(float delay);
};
