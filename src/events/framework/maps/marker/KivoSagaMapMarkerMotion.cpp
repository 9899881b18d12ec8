/*
 * Moves a marker between stops using two flags: isBlocked remembers whether it was last placed on
 * the blocker level, and animationInProgress keeps refreshes from pulling it off a running move.
 * FollowStop is the one place that reparents the marker, and both kinds of move end in it. They
 * must clear animationInProgress first, or it would return before placing anything.
 */
#include "events/framework/maps/marker/KivoSagaMapMarkerMotion.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/extensions/DelegateExtensions.h"

void KivoSagaMapMarkerMotion::ResetMotion() {
    self_.transform().setLocalScale(Vector3::zero());
    isBlocked = true;
    animationInProgress = false;
}

void KivoSagaMapMarkerMotion::ScaleTo(float scale, TweenEasing easing, OnCompleteCallback onComplete) {
    // Starting from the present scale avoids a jump when an earlier change is cut short.
    Transform& t = self_.transform();
    KivoScaleTweener::GetPooledTween(t.localScale(), {scale, scale, scale}, Ref<Transform>(&t), false, scaleTime, 0,
                                     easing, std::move(onComplete))
        ->Start();
}

void KivoSagaMapMarkerMotion::FollowStop(const std::optional<Stop>& stop, int blockerLevel) {
    if (!stop) {
        self_.node().SetActive(false);
        return;
    }
    self_.node().SetActive(true);
    // A refresh during a move may still show or hide the marker, but leaves its parent, position
    // and blocked flag alone.
    if (animationInProgress) return;
    // The parent goes first, so the world position set next holds whatever the reparenting did.
    self_.transform().SetParent(stop->parent);
    self_.transform().setPosition(stop->position);
    const bool onBlocker = stop->level == blockerLevel;
    // Only a change of state starts a tween. With blocker level 20, a reset marker grows at its
    // first refresh on 19, repeated refreshes there do nothing, and one on 20 shrinks it.
    if (isBlocked && !onBlocker) {
        isBlocked = false;
        ScaleTo(1, easingIn, nullptr);
    } else if (!isBlocked && onBlocker) {
        isBlocked = true;
        ScaleTo(0, easingOut, nullptr);
    }
}

void KivoSagaMapMarkerMotion::AppearAtStop(const std::optional<Stop>& stop, int blockerLevel, bool animate,
                                           OnCompleteCallback onComplete) {
    // LeaveStop shrinks the marker without touching isBlocked, so FollowStop may see no change and
    // start no tween. The scale is therefore set explicitly below.
    FollowStop(stop, blockerLevel);
    if (stop && stop->level != blockerLevel) {
        if (animate) {
            ScaleTo(1, easingIn, std::move(onComplete));
            return;
        }
        self_.transform().setLocalScale(Vector3::one());
    } else {
        self_.transform().setLocalScale(Vector3::zero());
    }
    DelegateExtensions::InvokeNullCheck(onComplete);
}

void KivoSagaMapMarkerMotion::LeaveStop(bool animate, OnCompleteCallback onComplete) {
    if (animate) {
        ScaleTo(0, easingOut, std::move(onComplete));
        return;
    }
    self_.transform().setLocalScale(Vector3::zero());
    DelegateExtensions::InvokeNullCheck(onComplete);
}

void KivoSagaMapMarkerMotion::MoveToStop(StopSource next, int blockerLevel,
                                         const std::optional<KivoBezierPath>& animationPath, float animationDuration,
                                         TweenEasing animationEasing, float animationDelay,
                                         OnCompleteCallback onComplete) {
    animationInProgress = true;
    Behaviour* owner = &self_;
    if (!animationPath || animationPath->totalCurves() == 0) {
        LeaveStop(true, nullptr);
        auto appear = [this, next, blockerLevel, onComplete] {
            animationInProgress = false;
            AppearAtStop(next(), blockerLevel, true, onComplete);
        };
        // Without a timer manager the marker appears at once, so the flag is still cleared and
        // onComplete is not lost.
        if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
            timers->StartCountdownTimer(animationDuration, {owner, [appear](KivoTimerBase&) { appear(); }});
        else
            appear();
        return;
    }
    // The tween outlives this call, so it needs its own copy of the path.
    const KivoBezierPath path = *animationPath;
    const std::optional<Stop> target = next();
    // The two offsets bend the path to fit the real ends. With x values, a marker at 12, a path
    // from 10 to 50 and a node at 53 give a start offset of 2 and a difference of 1: t = 0 yields
    // 12, t = 1 yields 50 + 2 + 1 = 53. Without a target the difference is zero.
    pathStartOffset = self_.transform().position() - path.GetPointOnPath(0);
    const Vector3 end = target ? target->position : path.GetPointOnPath(1) + pathStartOffset;
    pathOffsetDiff = (end - path.GetPointOnPath(1)) - pathStartOffset;
    auto move = MakeShared<KivoGenericTweener>(
        [self = Ref<Behaviour>(owner), this, path](float t, bool) {
            if (self) self_.transform().setPosition(path.GetPointOnPath(t) + pathStartOffset + pathOffsetDiff * t);
        },
        additionalPathTime + animationDuration, animationDelay, animationEasing,
        KivoTweenerBase::OnTweenCompletedCallback{owner, [this, next, blockerLevel, onComplete] {
                                                      animationInProgress = false;
                                                      // The stop is read afresh, since the node may have
                                                      // moved or gone during the travel.
                                                      FollowStop(next(), blockerLevel);
                                                      DelegateExtensions::InvokeNullCheck(onComplete);
                                                  }});
    move->Start();
}
