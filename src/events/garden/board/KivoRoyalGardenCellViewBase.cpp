/*
 * Carries what the views of garden cells share: one state tween at a time, the return to the pool,
 * posing from animation clips and lookups of the board. Cancelling ends the state tween and then
 * calls the virtual ResetVisualState, so the look is rebuilt from the board record instead of
 * being left halfway through a clip. The lookups go through the screen and the events manager at
 * each call, and no board is kept here.
 */
#include "events/garden/board/KivoRoyalGardenCellViewBase.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"

REFLECT(KivoRoyalGardenCellViewBase) {
    using T = KivoRoyalGardenCellViewBase;
    r.Field("gridPos", &T::gridPos);
    r.Op("ResetVisualState", &T::ResetVisualState);
    r.Op("ForceCellToCompletedState", &T::ForceCellToCompletedState);
    r.Op("CancelCurrentStateTween", &T::CancelCurrentStateTween);
    r.Op("StopAllAnimations", &T::StopAllAnimations);
}

void KivoRoyalGardenCellViewBase::CancelCurrentStateTween() {
    // Taken out first: the tween's own completion may stop this view's animations again.
    if (auto tween = std::move(currentStateTweener)) {
        currentStateTweener = nullptr;
        tween->EndTween(false, true);
    }
    // The tween's callbacks may change the look, so the reset comes after them. It runs even when
    // there was no tween, which makes a cancel a refresh too.
    if (isAlive()) ResetVisualState();
}

void KivoRoyalGardenCellViewBase::ReturnToPool() {
    if (auto pool = sourcePool) pool->Return(Ref<KivoRoyalGardenCellViewBase>(this));
    StopAllAnimations();
    CancelCurrentStateTween();
    // Last, because the cancel before it resets the view to the look of its old cell; the hook
    // then puts the pooled look over that.
    OnReturnedToPool();
}

void KivoRoyalGardenCellViewBase::SampleNormalizedTime(ClipPlayer* component, const Shared<AnimationClip>& clip,
                                                       float normalizedTime, bool playAfterSample) {
    SampleAnimationClipState(
        component, clip, [normalizedTime](ClipState& state) { state.setNormalizedTime(normalizedTime); },
        playAfterSample);
}

void KivoRoyalGardenCellViewBase::SampleAnimationClipState(ClipPlayer* component, const Shared<AnimationClip>& clip,
                                                           const AnimationStateAction& action, bool playAfterSample) {
    if (!action || !component || !clip) return;
    component->Stop();
    component->clip = clip;
    component->AddClip(clip);
    ClipState* state = component->state(clip->name());
    if (!state) return;
    action(*state);
    state->enabled = true;
    state->weight = 1;
    component->Sample();
    // The state is enabled at full weight for the sample; false here holds the pose. Normalized
    // time 1 without play leaves the clip's last frame.
    state->enabled = playAfterSample;
}

bool KivoRoyalGardenCellViewBase::IsCompletedGardenOnShow() {
    auto screen = KivoRoyalGardenScreen::instance();
    // Without a board view the answer is false, so callers fall back to the active board.
    return screen && screen->gardenBoardView && !screen->isViewingActiveGarden;
}

Shared<KivoRoyalGardenMiniGameData> KivoRoyalGardenCellViewBase::GetActiveBoard() {
    auto manager = KivoRoyalGardenEventsManager::instance();
    if (!manager) return nullptr;
    auto active = manager->activeEvent();
    return active ? active->gardenGameData : nullptr;
}

Shared<KivoRoyalGardenMiniGameData> KivoRoyalGardenCellViewBase::GetBoardOnShow() {
    // A true answer already proves that the screen exists, so it is not checked again.
    if (IsCompletedGardenOnShow()) return KivoRoyalGardenScreen::instance()->GetCurrentlyShownGarden();
    return GetActiveBoard();
}

bool KivoRoyalGardenCellViewBase::IsCellRevealed() const {
    auto board = GetActiveBoard();
    return board && board->revealedSpots.SafeGetOrDefault(gridPos.x, gridPos.y, 0) != 0;
}

Shared<KivoEngineAnimationTweener> KivoRoyalGardenCellViewBase::MakeClipTween(const Ref<ClipPlayer>& component,
                                                                              const Shared<AnimationClip>& clip,
                                                                              float delay) {
    if (!clip) return nullptr;
    return MakeShared<KivoEngineAnimationTweener>(component, clip, delay);
}

void KivoRoyalGardenCellViewBase::TakeChargeWhenBegun(const Shared<KivoTweenerBase>& tween) {
    if (!tween) return;
    // A strong pointer in the handler would make the tween own itself and never be freed.
    WeakShared<KivoTweenerBase> weak = tween;
    tween->onTweenBegan += {this, [this, weak] {
                                auto me = weak.lock();
                                if (!me || currentStateTweener == me) return;
                                // The cancel resets the look, so callers add this handler ahead of
                                // their own onTweenBegan handlers, which then set the layers last.
                                if (currentStateTweener) CancelCurrentStateTween();
                                currentStateTweener = me;
                            }};
}

void KivoRoyalGardenCellViewBase::SetShown(const Ref<Node>& layer, bool shown) {
    if (layer) layer->SetActive(shown);
}
