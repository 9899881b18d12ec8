#pragma once
#include "events/garden/board/KivoRoyalGardenCellViewBase.h"

/// The weeds that cover a cell until a can clears it, and the grass of a finished garden.
class KivoRoyalGardenDirtCellView : public KivoRoyalGardenCellViewBase {
    CORVANE_OBJECT(KivoRoyalGardenDirtCellView, KivoRoyalGardenCellViewBase)
  public:
    Ref<Node> weedsLayerContainer;
    Ref<Node> grassLayerContainer;
    Ref<ClipPlayer> weedsLayerAnimationController;
    Shared<AnimationClip> clearWeedsAnimClip;
    Shared<AnimationClip> invalidTapAnimClip;
    Shared<AnimationClip> hintAnimClip;
    Ref<ClipPlayer> grassLayerAnimationController;
    Shared<AnimationClip> boardCompletedGrassAnimClip;

    void ResetVisualState() override;
    void ForceCellToCompletedState() override;
    void PerformRevealTween(float delay) override;
    Shared<KivoTweenerBase> GetBoardCompletedTween(float delay) override;
    void PerformInvalidTapTween(float delay) override;
    void OnReturnedToPool() override;

    /// None without the clearing clip.
    Shared<KivoTweenerBase> GetClearWeedsTween(float delay);
    Shared<KivoTweenerBase> GetHintTween(float delay);
};
