/*
 * Keeps a decoration and its grass hidden until the active board has all its pieces revealed, then
 * shows them outright or through a reveal tween. A finished garden on show skips that test and
 * goes straight to the completed look. GetRevealDecorationTween builds the tween for both
 * PerformRevealTween and GetBoardCompletedTween; the first stores and starts it, the second hands
 * it over unstarted.
 */
#include "events/garden/board/KivoRoyalGardenDecorationCellView.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoSequenceTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"

REFLECT(KivoRoyalGardenDecorationCellView) {
    using T = KivoRoyalGardenDecorationCellView;
    r.Field("decorationLayerContainer", &T::decorationLayerContainer);
    r.Field("decorationLayerSpriteRenderer", &T::decorationLayerSpriteRenderer);
    r.Field("grassLayerContainer", &T::grassLayerContainer);
    r.Field("gridOffsetPositions", &T::gridOffsetPositions);
    r.Field("flipDecorationForSymmetryX", &T::flipDecorationForSymmetryX);
    r.Field("flipDecorationForSymmetryY", &T::flipDecorationForSymmetryY);
    r.Field("decorationLayerAnimationController", &T::decorationLayerAnimationController);
    r.Field("revealDecorationAnimClip", &T::revealDecorationAnimClip);
    r.Field("grassLayerAnimationControllers", &T::grassLayerAnimationControllers);
    r.Field("revealGrassAnimClip", &T::revealGrassAnimClip);
}

void KivoRoyalGardenDecorationCellView::ResetVisualState() {
    if (IsCompletedGardenOnShow()) {
        ForceCellToCompletedState();
        return;
    }
    // Without an active board this stays false and both layers are hidden.
    bool complete = false;
    if (auto board = GetActiveBoard()) {
        complete = board->AreAllPiecesRevealed();
        UpdateDecorationSymmetry();
    }
    SetShown(decorationLayerContainer, complete);
    SetShown(grassLayerContainer, complete);
}

void KivoRoyalGardenDecorationCellView::UpdateDecorationSymmetry() {
    // The active board's size, also while a finished garden shows.
    auto board = GetActiveBoard();
    const int32_t w = board ? board->gridWidth : 0;
    const int32_t h = board ? board->gridHeight : 0;
    // The cell is counted from 1 against half the width, rounded down. With a width of 8, x 3
    // gives 4 > 4 and stays unmirrored, while x 4 gives 5 > 4 and is mirrored; with 7 the half is
    // 3, so the middle column x 3 is mirrored too.
    const float sx = flipDecorationForSymmetryX && gridPos.x + 1 > w / 2 ? -1.0f : 1.0f;
    const float sy = flipDecorationForSymmetryY && gridPos.y + 1 > h / 2 ? -1.0f : 1.0f;
    if (decorationLayerContainer) decorationLayerContainer->transform().setLocalScale({sx, sy, 1});
}

void KivoRoyalGardenDecorationCellView::ForceCellToCompletedState() {
    UpdateDecorationSymmetry();
    SetShown(decorationLayerContainer, true);
    SetShown(grassLayerContainer, true);
}

std::vector<Vector2Int> KivoRoyalGardenDecorationCellView::GetAllOccupyingGridPositions() {
    // The view's own cell comes first. Offsets are added as they stand, mirrored or not: cell (2,
    // 3) with offset (1, 0) also takes (3, 3).
    std::vector<Vector2Int> cells{gridPos};
    for (auto offset : gridOffsetPositions) cells.push_back(gridPos + offset);
    return cells;
}

Shared<KivoTweenerBase> KivoRoyalGardenDecorationCellView::GetRevealDecorationTween(float delay) {
    if (!revealDecorationAnimClip) return nullptr;
    // Hidden at once and not when the tween begins, so nothing shows during the delay. The clip
    // check comes first, so a view without the clip keeps its look.
    SetShown(decorationLayerContainer, false);
    SetShown(grassLayerContainer, false);
    auto sequence = MakeShared<KivoTweenSequenceController>();
    if (auto decoration = MakeClipTween(decorationLayerAnimationController, revealDecorationAnimClip, 0)) {
        decoration->onTweenBegan += {this, [this] { SetShown(decorationLayerContainer, true); }};
        sequence->AddTweener(decoration);
    }
    for (auto& patch : grassLayerAnimationControllers)
        if (auto grass = MakeClipTween(patch, revealGrassAnimClip, 0)) sequence->AddTweener(grass);
    // The inner tweens have delay 0 because the whole wait sits here.
    auto tween = MakeShared<KivoSequenceTweener>(sequence, delay);
    tween->onTweenBegan += {this, [this] { SetShown(grassLayerContainer, true); }};
    return tween;
}

void KivoRoyalGardenDecorationCellView::PerformRevealTween(float delay) {
    // Has to come before the tween is made: the reset inside may show both layers, and
    // GetRevealDecorationTween then hides them.
    CancelCurrentStateTween();
    auto tween = GetRevealDecorationTween(delay);
    if (!tween) return;
    currentStateTweener = tween;
    tween->Start();
}

Shared<KivoTweenerBase> KivoRoyalGardenDecorationCellView::GetBoardCompletedTween(float delay) {
    CancelCurrentStateTween();
    return GetRevealDecorationTween(delay);
}

void KivoRoyalGardenDecorationCellView::OnReturnedToPool() {
    SetShown(decorationLayerContainer, true);
    SetShown(grassLayerContainer, false);
    // Clears the mirroring, so the next cell does not start with the scale of this one.
    if (decorationLayerContainer) decorationLayerContainer->transform().setLocalScale({1, 1, 1});
}
