/*
 * Shows a stretch of path as an unfilled and a filled sprite, switching between them at once or
 * through a tween. SetLockedState sets the resting look. GetPathFillTween prepares a fill in which
 * a trail runs along the spline while sprite masking divides the two sprites. When that tween
 * completes, HandleCleanupPathFillTween puts the trail away and leaves the segment unlocked, and
 * only then is the caller's callback run.
 */
#include "events/framework/maps/scroller/KivoSagaMapPathSegmentBase.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/scroller/KivoSplinePath.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoSagaMapPathSegmentBase) {
    using S = KivoSagaMapPathSegmentBase;
    // The trail alone is not marked as required: without it the fill still runs its course and
    // completes, only with no moving head.
    r.Field("trailRenderer", &S::trailRenderer);
    r.Field("unlockedPathSprite", &S::unlockedPathSprite).Required();
    r.Field("lockedPathSprite", &S::lockedPathSprite).Required();
    r.Field("splinePath", &S::splinePath).Required();
}

void KivoSagaMapPathSegmentBase::Init() { SetLockedState(true); }

void KivoSagaMapPathSegmentBase::SetLockedState(bool locked) {
    // Normally just one of the two sprites is active. When KeepsLockedPath is true, unlocking
    // leaves the unfilled one active beneath the filled one.
    if (lockedPathSprite) lockedPathSprite->node().SetActive(locked || KeepsLockedPath());
    if (unlockedPathSprite) unlockedPathSprite->node().SetActive(!locked);
}

void KivoSagaMapPathSegmentBase::SetPathColors(Color baseColor, Color filledColor) {
    if (lockedPathSprite) lockedPathSprite->color = baseColor;
    if (unlockedPathSprite) unlockedPathSprite->color = filledColor;
}

std::optional<KivoBezierPath> KivoSagaMapPathSegmentBase::GetBezierPath() const {
    if (!splinePath) return std::nullopt;
    return splinePath->GetBezierSplinePath();
}

Shared<KivoGenericTweener> KivoSagaMapPathSegmentBase::GetPathFillTween(float duration, float delay,
                                                                        KivoTweenerBase::TweenEasing easing,
                                                                        Delegate<void()> onComplete) {
    // The path is fetched once, when the tween is built, and shared by the step and begin
    // callbacks. If there is no spline it stays empty and the trail is never moved.
    auto path = std::make_shared<std::optional<KivoBezierPath>>(GetBezierPath());
    Ref<KivoSagaMapPathSegmentBase> self(this);
    auto tween = MakeShared<KivoGenericTweener>(
        [self, path](float factor, bool) {
            // This callback is registered without an owner, unlike the other two, so it tests its
            // own reference to the segment at each step.
            if (!self || !*path || !self->trailRenderer) return;
            self->trailRenderer->transform().setPosition((*path)->GetPointOnPath(factor));
        },
        duration, delay, easing,
        KivoTweenerBase::OnTweenCompletedCallback{this, [this, onComplete] {
                                                      // Cleanup comes first, so the callback finds the
                                                      // segment in its filled resting state and nothing it
                                                      // starts on this segment is undone afterwards.
                                                      HandleCleanupPathFillTween();
                                                      DelegateExtensions::InvokeNullCheck(onComplete);
                                                  }});
    // The set-up waits for the tween to begin because the tween is handed back unstarted; until
    // then the segment keeps its present look.
    tween->onTweenBegan.Add({this, [this, duration, path] {
                                 if (trailRenderer) {
                                     // The trail is moved to the start before it is cleared, so
                                     // the jump from its old position leaves no streak.
                                     if (*path) trailRenderer->transform().setPosition((*path)->GetPointOnPath(0));
                                     trailRenderer->Clear();
                                     // Trail points live as long as the fill lasts, so the first
                                     // ones are still there when the head nears the end.
                                     trailRenderer->time = duration;
                                     trailRenderer->emitting = true;
                                     trailRenderer->node().SetActive(true);
                                 }
                                 if (lockedPathSprite) {
                                     // The unfilled sprite is drawn only outside the mask and the
                                     // filled one only inside it, so one gives way to the other as
                                     // the mask grows. If the unfilled path is to be kept, it is
                                     // drawn whole.
                                     lockedPathSprite->maskInteraction =
                                         KeepsLockedPath() ? SpriteMaskInteraction::None
                                                           : SpriteMaskInteraction::VisibleOutsideMask;
                                     lockedPathSprite->node().SetActive(true);
                                 }
                                 if (unlockedPathSprite) {
                                     unlockedPathSprite->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
                                     unlockedPathSprite->node().SetActive(true);
                                 }
                             }});
    return tween;
}

void KivoSagaMapPathSegmentBase::HandleCleanupPathFillTween() {
    if (trailRenderer) {
        trailRenderer->Clear();
        trailRenderer->time = 0;
        trailRenderer->emitting = false;
        trailRenderer->node().SetActive(false);
    }
    // Both sprites were made active for the fill, so the unfilled one is hidden again here unless
    // KeepsLockedPath holds.
    SetLockedState(false);
    // Masking is lifted for the resting state; otherwise the filled sprite would go on being drawn
    // only where a mask covers it.
    if (lockedPathSprite) lockedPathSprite->maskInteraction = SpriteMaskInteraction::None;
    if (unlockedPathSprite) unlockedPathSprite->maskInteraction = SpriteMaskInteraction::None;
}
