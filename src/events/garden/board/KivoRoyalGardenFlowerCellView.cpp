/*
 * Draws the grass and flowers of one cell. UpdateCellData caches the piece and the decoration of
 * the board on show, and that pair decides whether a reveal has flowers or just grass.
 * ResetVisualState poses a revealed cell at the last frame of its clips. The reveal and board
 * completed sequences stop all animations when they complete, which leads through
 * CancelCurrentStateTween back to ResetVisualState, so the view comes to rest in the state of the
 * board.
 */
#include "events/garden/board/KivoRoyalGardenFlowerCellView.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/garden/KivoRoyalGardenAudioHooks.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoSequenceTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"

REFLECT(KivoRoyalGardenFlowerCellView) {
    using T = KivoRoyalGardenFlowerCellView;
    r.Field("flowerLayerContainer", &T::flowerLayerContainer);
    r.Field("grassLayerContainer", &T::grassLayerContainer);
    r.Field("smallFlowerContainers", &T::smallFlowerContainers);
    r.Field("flowerRandomScaleRange", &T::flowerRandomScaleRange);
    r.Field("flowerRandomRotationRange", &T::flowerRandomRotationRange);
    r.Field("flowerLayerAnimationController", &T::flowerLayerAnimationController);
    r.Field("revealFlowerAnimClip", &T::revealFlowerAnimClip);
    r.Field("pieceCompletedFlowerAnimClip", &T::pieceCompletedFlowerAnimClip);
    r.Field("boardCompletedFlowerAnimClip", &T::boardCompletedFlowerAnimClip);
    r.Field("invalidTapFlowerAnimClip", &T::invalidTapFlowerAnimClip);
    r.Field("grassLayerAnimationController", &T::grassLayerAnimationController);
    r.Field("revealGrassAnimClip", &T::revealGrassAnimClip);
    r.Field("boardCompletedGrassAnimClip", &T::boardCompletedGrassAnimClip);
}

void KivoRoyalGardenFlowerCellView::Init() {
    auto& random = Random::shared();
    for (auto& container : smallFlowerContainers) {
        if (!container) continue;
        // One factor for all three axes keeps the flower's proportions. UpdateCellData does not
        // draw again, so the values stay until Init next runs.
        const float s = random.Range(flowerRandomScaleRange.x, flowerRandomScaleRange.y);
        container->setLocalScale({s, s, s});
        const float r = random.Range(flowerRandomRotationRange.x, flowerRandomRotationRange.y);
        container->setLocalEulerAngles({0, r, 0});
    }
}

void KivoRoyalGardenFlowerCellView::UpdateCellData(Vector2Int cell) {
    gridPos = cell;
    auto board = GetBoardOnShow();
    // Looked up here and then kept, so this must run again when the cell or the garden on show
    // changes. Without a board both become none and the cell counts as empty.
    gamePiece = board ? board->GetPieceAtPosition(cell.x, cell.y) : nullptr;
    gameDecoration = board ? board->GetDecorationAtPosition(cell.x, cell.y) : nullptr;
}

void KivoRoyalGardenFlowerCellView::ResetVisualState() {
    if (IsCompletedGardenOnShow()) {
        ForceCellToCompletedState();
        return;
    }
    if (!IsCellRevealed()) {
        SetShown(grassLayerContainer, false);
        SetShown(flowerLayerContainer, false);
        return;
    }
    SetShown(grassLayerContainer, true);
    SetShown(flowerLayerContainer, HasContent());
    if (HasContent()) {
        auto board = GetActiveBoard();
        // A decoration counts as complete once its cell is revealed, a piece only when the board
        // calls it fully revealed. A piece with two of three cells open rests at the end of the
        // reveal clip, and with the third at the end of the piece completed clip.
        const bool complete = (board && gamePiece && board->IsPieceFullyRevealed(gamePiece)) || gameDecoration;
        SampleNormalizedTime(flowerLayerAnimationController.get(),
                             complete ? pieceCompletedFlowerAnimClip : revealFlowerAnimClip, 1, false);
    }
    SampleNormalizedTime(grassLayerAnimationController.get(), revealGrassAnimClip, 1, false);
}

void KivoRoyalGardenFlowerCellView::ForceCellToCompletedState() {
    SetShown(grassLayerContainer, true);
    SetShown(flowerLayerContainer, true);
    SampleNormalizedTime(flowerLayerAnimationController.get(), boardCompletedFlowerAnimClip, 1, false);
    SampleNormalizedTime(grassLayerAnimationController.get(), boardCompletedGrassAnimClip, 1, false);
}

Shared<KivoTweenerBase> KivoRoyalGardenFlowerCellView::GetRevealGrassTween(float delay) {
    return MakeClipTween(grassLayerAnimationController, revealGrassAnimClip, delay);
}

Shared<KivoTweenerBase> KivoRoyalGardenFlowerCellView::GetRevealFlowerTween(float delay) {
    return MakeClipTween(flowerLayerAnimationController, revealFlowerAnimClip, delay);
}

void KivoRoyalGardenFlowerCellView::PerformRevealTween(float delay) {
    // This is also what shows the layers: the reset inside reads the board's flag, and no handler
    // below switches a layer on. On the active garden the flag must be set before this call, or
    // the clips run on hidden layers.
    CancelCurrentStateTween();
    auto sequence = MakeShared<KivoTweenSequenceController>();
    if (auto grass = GetRevealGrassTween(0)) sequence->AddTweener(grass);
    if (HasContent())
        if (auto flower = GetRevealFlowerTween(0)) sequence->AddTweener(flower);
    auto tween = MakeShared<KivoSequenceTweener>(sequence, delay);
    // Copied for the handler, so the sound matches the tweens chosen now even if the cell data
    // changes during the delay.
    const bool withFlowers = HasContent();
    tween->onTweenBegan += {this, [withFlowers] {
                                auto list = withFlowers ? &KivoRoyalGardenAudioHooks::royalGardenFlowerGrow
                                                        : &KivoRoyalGardenAudioHooks::royalGardenGrassGrow;
                                auto hooks = KivoRoyalGardenAudioHooks::instance();
                                const int count = hooks ? static_cast<int>(((*hooks).*list).size()) : 0;
                                if (count > 0)
                                    KivoRoyalGardenAudioHooks::PlayEntry(list, Random::shared().Range(0, count));
                            }};
    // If the piece was completed meanwhile, the reset inside picks the piece completed pose over
    // the reveal pose.
    tween->onTweenCompleted += {this, [this] { StopAllAnimations(); }};
    currentStateTweener = tween;
    tween->Start();
}

Shared<KivoTweenerBase> KivoRoyalGardenFlowerCellView::GetPieceCompletedTween(float delay) {
    CancelCurrentStateTween();
    Shared<KivoTweenerBase> tween = MakeClipTween(flowerLayerAnimationController, pieceCompletedFlowerAnimClip, delay);
    // In charge before the caller starts it. Without the clip this stores and answers none, after
    // the old tween has been cancelled.
    currentStateTweener = tween;
    return tween;
}

Shared<KivoTweenerBase> KivoRoyalGardenFlowerCellView::GetBoardCompletedTween(float delay) {
    // Neither cancels nor takes charge, unlike GetPieceCompletedTween; PerformBoardCompletedTween
    // wraps the tween and stores the wrapper.
    if (HasContent()) return MakeClipTween(flowerLayerAnimationController, boardCompletedFlowerAnimClip, delay);
    return MakeClipTween(grassLayerAnimationController, boardCompletedGrassAnimClip, delay);
}

void KivoRoyalGardenFlowerCellView::PerformBoardCompletedTween(float delay) {
    auto sequence = MakeShared<KivoTweenSequenceController>();
    if (auto inner = GetBoardCompletedTween(0)) sequence->AddTweener(inner);
    auto tween = MakeShared<KivoSequenceTweener>(sequence, delay);
    tween->onTweenCompleted += {this, [this] { StopAllAnimations(); }};
    currentStateTweener = tween;
    tween->Start();
}

void KivoRoyalGardenFlowerCellView::PerformInvalidTapTween(float delay) {
    // Checked before the cancel, so a tap without the clip leaves a running tween alone. It also
    // means that the tween below is never none.
    if (!invalidTapFlowerAnimClip) return;
    CancelCurrentStateTween();
    Shared<KivoTweenerBase> tween = MakeClipTween(flowerLayerAnimationController, invalidTapFlowerAnimClip, delay);
    currentStateTweener = tween;
    tween->Start();
}

void KivoRoyalGardenFlowerCellView::StopAllAnimations() {
    // Goes first because its reset samples the clips; the players are stopped after that. A
    // completion handler that comes back here finds the state tween already taken out, so the
    // calls do not circle.
    CancelCurrentStateTween();
    if (flowerLayerAnimationController) flowerLayerAnimationController->Stop();
    if (grassLayerAnimationController) grassLayerAnimationController->Stop();
}
