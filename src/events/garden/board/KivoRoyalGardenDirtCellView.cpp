/*
 * Shows weeds on a cell until the active board flags it as revealed, and grass once the garden is
 * finished. The looks at rest come from ResetVisualState and ForceCellToCompletedState; the tweens
 * switch their layer on as they begin, and the clearing and invalid tap tweens switch the weeds
 * off at cleanup. A tween handed to a caller becomes the state tween either at once, as the hint
 * does, or when it begins.
 */
#include "events/garden/board/KivoRoyalGardenDirtCellView.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "events/garden/KivoRoyalGardenAudioHooks.h"
#include "events/garden/KivoRoyalGardenDefinition.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"

REFLECT(KivoRoyalGardenDirtCellView) {
    using T = KivoRoyalGardenDirtCellView;
    r.Field("weedsLayerContainer", &T::weedsLayerContainer);
    r.Field("grassLayerContainer", &T::grassLayerContainer);
    r.Field("weedsLayerAnimationController", &T::weedsLayerAnimationController);
    r.Field("clearWeedsAnimClip", &T::clearWeedsAnimClip);
    r.Field("invalidTapAnimClip", &T::invalidTapAnimClip);
    r.Field("hintAnimClip", &T::hintAnimClip);
    r.Field("grassLayerAnimationController", &T::grassLayerAnimationController);
    r.Field("boardCompletedGrassAnimClip", &T::boardCompletedGrassAnimClip);
}

namespace {
void PlayRandomEntry(KivoRoyalGardenAudioHooks::HookList list) {
    auto hooks = KivoRoyalGardenAudioHooks::instance();
    if (!hooks) return;
    // The list is a pointer to member, so one helper serves whichever hook list the caller names;
    // an empty list plays nothing.
    const int count = static_cast<int>(((*hooks).*list).size());
    if (count > 0) KivoRoyalGardenAudioHooks::PlayEntry(list, Random::shared().Range(0, count));
}
}  // namespace

void KivoRoyalGardenDirtCellView::ResetVisualState() {
    if (IsCompletedGardenOnShow()) {
        ForceCellToCompletedState();
        return;
    }
    // Sets the weeds only; the grass stays as it was.
    SetShown(weedsLayerContainer, !IsCellRevealed());
}

void KivoRoyalGardenDirtCellView::ForceCellToCompletedState() {
    SetShown(weedsLayerContainer, false);
    // Grass is the default: a missing board, decoration, definition or config leaves this false,
    // and only a decoration of the path group hides the grass.
    bool pathCorner = false;
    if (auto board = GetBoardOnShow())
        if (auto decoration = board->GetDecorationAtPosition(gridPos.x, gridPos.y))
            if (auto definition = KivoRoyalGardenDefinition::instance())
                if (auto* config = definition->GetConfigDataForDecorationIndex(decoration->decorationIndex))
                    pathCorner = config->groupID == KivoRoyalGardenDecorationConfig::PATH_DECORATION_GROUP_ID;
    SetShown(grassLayerContainer, !pathCorner);
}

void KivoRoyalGardenDirtCellView::PerformRevealTween(float delay) {
    CancelCurrentStateTween();
    auto tween = GetClearWeedsTween(delay);
    if (!tween) return;
    // In charge before the start, so the handler from TakeChargeWhenBegun finds its own tween here
    // and cancels nothing.
    currentStateTweener = tween;
    tween->Start();
}

Shared<KivoTweenerBase> KivoRoyalGardenDirtCellView::GetClearWeedsTween(float delay) {
    Shared<KivoTweenerBase> tween = MakeClipTween(weedsLayerAnimationController, clearWeedsAnimClip, delay);
    if (!tween) return nullptr;
    // Added before the handler below: taking charge may cancel another tween and reset the look,
    // which hides the weeds of a revealed cell. The next handler shows them again for the clip.
    TakeChargeWhenBegun(tween);
    tween->onTweenBegan += {this, [this] {
                                SetShown(weedsLayerContainer, true);
                                PlayRandomEntry(&KivoRoyalGardenAudioHooks::royalGardenGrassGrow);
                            }};
    tween->onTweenCleanup += {this, [this](KivoTweenerBase&) { SetShown(weedsLayerContainer, false); }};
    return tween;
}

void KivoRoyalGardenDirtCellView::PerformInvalidTapTween(float delay) {
    CancelCurrentStateTween();
    Shared<KivoTweenerBase> tween = MakeClipTween(weedsLayerAnimationController, invalidTapAnimClip, delay);
    if (!tween) return;
    tween->onTweenBegan += {this, [this] { SetShown(weedsLayerContainer, true); }};
    // Cleanup hides the weeds without asking the board, which fits a cell that is already cleared.
    tween->onTweenCleanup += {this, [this](KivoTweenerBase&) { SetShown(weedsLayerContainer, false); }};
    currentStateTweener = tween;
    tween->Start();
}

Shared<KivoTweenerBase> KivoRoyalGardenDirtCellView::GetHintTween(float delay) {
    CancelCurrentStateTween();
    Shared<KivoTweenerBase> tween = MakeClipTween(weedsLayerAnimationController, hintAnimClip, delay);
    if (!tween) return nullptr;
    tween->onTweenBegan += {this, [this] { SetShown(weedsLayerContainer, true); }};
    // In charge before it starts, so a cancel also reaches a hint that is still waiting. With no
    // cleanup handler, the weeds stay shown after the clip.
    currentStateTweener = tween;
    return tween;
}

Shared<KivoTweenerBase> KivoRoyalGardenDirtCellView::GetBoardCompletedTween(float delay) {
    // Hidden from the request on, so the grass does not show during the delay.
    SetShown(grassLayerContainer, false);
    Shared<KivoTweenerBase> tween = MakeClipTween(grassLayerAnimationController, boardCompletedGrassAnimClip, delay);
    if (!tween) return nullptr;
    TakeChargeWhenBegun(tween);
    tween->onTweenBegan += {this, [this] { SetShown(grassLayerContainer, true); }};
    return tween;
}

void KivoRoyalGardenDirtCellView::OnReturnedToPool() {
    // Time 0 of the clearing clip, not played on, undoes the pose that a finished clearing left
    // behind.
    SampleNormalizedTime(weedsLayerAnimationController.get(), clearWeedsAnimClip, 0, false);
    SetShown(weedsLayerContainer, true);
    SetShown(grassLayerContainer, false);
}
