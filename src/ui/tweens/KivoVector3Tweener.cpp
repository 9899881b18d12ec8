/*
 * Interpolates between two vectors and applies each step to a callback, a transform or a UI rect.
 * Init stores the settings of a run; PerformTween then takes an eased factor, computes the new
 * value (through StepValue, except in quaternion mode) and writes it to the target. The transform
 * and rect layers add a target to the same state, and their steps do nothing while it is empty.
 * ReturnToPool cleans a tweener up before handing it back, so Init has to run again before its
 * next use.
 */
#include "ui/tweens/KivoVector3Tweener.h"

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

KivoVector3Tweener::KivoVector3Tweener(Vector3 argFrom, Vector3 argTo, float argDuration, float argDelay,
                                       TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete,
                                       PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve) {
    Init(argFrom, argTo, argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
         std::move(argAnimCurve));
}

KivoVector3Tweener::KivoVector3Tweener(Vector3 argFrom, Vector3 argTo, OnTweenAction argOnTween, float argDuration,
                                       float argDelay, TweenEasing argEasingStyle,
                                       OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle,
                                       Shared<AnimationCurve> argAnimCurve) {
    Init(argFrom, argTo, std::move(argOnTween), argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
         argPlayStyle, std::move(argAnimCurve));
}

Shared<KivoVector3Tweener> KivoVector3Tweener::GetPooledTween(Vector3 argFrom, Vector3 argTo, float argDuration,
                                                              float argDelay, TweenEasing argEasingStyle,
                                                              OnTweenCompletedCallback argOnComplete,
                                                              PlayStyle argPlayStyle,
                                                              Shared<AnimationCurve> argAnimCurve) {
    auto t = pool().Fetch();
    // A fetched tweener may have served an earlier run, so its ends and settings must be replaced
    // before the caller sees it.
    t->Init(argFrom, argTo, argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
            std::move(argAnimCurve));
    return t;
}

Shared<KivoVector3Tweener> KivoVector3Tweener::GetPooledTween(Vector3 argFrom, Vector3 argTo, OnTweenAction argOnTween,
                                                              float argDuration, float argDelay,
                                                              TweenEasing argEasingStyle,
                                                              OnTweenCompletedCallback argOnComplete,
                                                              PlayStyle argPlayStyle,
                                                              Shared<AnimationCurve> argAnimCurve) {
    auto t = pool().Fetch();
    t->Init(argFrom, argTo, std::move(argOnTween), argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
            argPlayStyle, std::move(argAnimCurve));
    return t;
}

void KivoVector3Tweener::Init(Vector3 argFrom, Vector3 argTo, float argDuration, float argDelay,
                              TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete,
                              PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve) {
    KivoTweenerBase::Init(argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
                          std::move(argAnimCurve));
    // Each setter recomputes the delta, so after the first one it still mixes the new start with
    // the old end. With an old end of 10, a new start of 1 gives 9 for a moment; setting the end
    // to 4 then gives the final 3. Swapping the two calls gives the same result.
    setFrom(argFrom);
    setTo(argTo);
}

void KivoVector3Tweener::Init(Vector3 argFrom, Vector3 argTo, OnTweenAction argOnTween, float argDuration,
                              float argDelay, TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete,
                              PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve) {
    // The float in third place selects the overload without a step callback, so this call does not
    // recurse.
    Init(argFrom, argTo, argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
         std::move(argAnimCurve));
    setOnTween(std::move(argOnTween));
}

// The factor is used as it comes: from 0 to 10, a factor of 0.5 gives 5 and 1.1 gives 11. The
// value is stored before the callback runs, so a listener that reads value() sees the new one. In
// the subclasses the listener runs before the target is written.
void KivoVector3Tweener::StepValue(float f) {
    _value = _from + deltaPos_ * f;
    if (_onTween.isSet()) _onTween(_value);
}

// The finished flag is ignored, so nothing snaps to the end value: the last factor decides where
// the tween stops.
void KivoVector3Tweener::PerformTween(float argTweenFactor, bool) { StepValue(argTweenFactor); }

void KivoVector3Tweener::ReturnToPool() {
    CleanupTweenForReuse();
    // Here pool() is the pool of plain vector tweeners, which is why the concrete subclasses
    // override this method to reach their own pool.
    if (auto me = self().As<KivoVector3Tweener>()) pool().Return(me);
}

void KivoTransformTweenerBase::Init(Vector3 argFrom, Vector3 argTo, Ref<Transform> argTarget, bool argTweenInWorldSpace,
                                    float argDuration, float argDelay, TweenEasing argEasingStyle,
                                    OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle,
                                    Shared<AnimationCurve> argAnimCurve) {
    // The qualified name is needed because this class's own Init hides the inherited ones.
    KivoVector3Tweener::Init(argFrom, argTo, argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
                             argPlayStyle, std::move(argAnimCurve));
    target_ = std::move(argTarget);
    tweenInWorldSpace = argTweenInWorldSpace;
}

// Drops the target so that a tweener waiting in the pool keeps no reference to it. The world-space
// flag stays as it was, since the next Init assigns it.
void KivoTransformTweenerBase::CleanupTweenForReuse() {
    KivoVector3Tweener::CleanupTweenForReuse();
    target_.reset();
}

void KivoPositionTweener::PerformTween(float f, bool) {
    // Leaving before StepValue means that without a target the value stays put and the step
    // callback is not called either.
    if (!target_) return;
    StepValue(f);
    if (tweenInWorldSpace)
        target_->setPosition(_value);
    else
        target_->setLocalPosition(_value);
}

void KivoScaleTweener::PerformTween(float f, bool) {
    if (!target_) return;
    StepValue(f);
    target_->setLocalScale(_value);
}

// Has an effect only before the tween starts and only when the setting changes. The ends must be
// in place first, because they are converted to quaternions here: a later setFrom or setTo does
// not reach the stored pair. To capture new ends, switch the mode off and on again.
void KivoRotationTweener::SetQuaternionInterpolationEnabled(bool enabled) {
    if (tweenStarted() || useQuaternionInterpolation == enabled) return;
    useQuaternionInterpolation = enabled;
    if (enabled) {
        fromQuaternion = Quaternion::Euler(_from);
        toQuaternion = Quaternion::Euler(_to);
    }
}

void KivoRotationTweener::PerformTween(float f, bool) {
    if (!target_) return;
    Quaternion rotation;
    if (useQuaternionInterpolation) {
        // The blend stays within its ends, so an overshooting factor of 1.1 counts as 1 and -0.1
        // as 0. The Euler branch below lets both through.
        float t = f < 0 ? 0 : (f > 1 ? 1 : f);
        rotation = Quaternion::Lerp(fromQuaternion, toQuaternion, t);
        // This branch bypasses StepValue, so it has to keep value() current and notify the
        // listener itself. The angles are read back from the blended rotation and need not lie on
        // the straight line between the Euler ends.
        _value = rotation.eulerAngles();
        if (_onTween.isSet()) _onTween(_value);
    } else {
        // Angles are blended as plain numbers with no wrapping: from 350 to 10 degrees the halfway
        // point is 180, not 0.
        StepValue(f);
        rotation = Quaternion::Euler(_value);
    }
    if (tweenInWorldSpace)
        target_->setRotation(rotation);
    else
        target_->setLocalRotation(rotation);
}

void KivoRectTweenerBase::Init(Vector2 argFrom, Vector2 argTo, Ref<RectTransform> argTarget, float argDuration,
                               float argDelay, TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete,
                               PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve) {
    // The pointer is read here, before argTarget is moved from below; reversing the two steps
    // would pass on an emptied reference. The base keeps the rect as a plain transform and this
    // class keeps it with its own type, so both refer to one object.
    KivoTransformTweenerBase::Init(Vector3(argFrom.x, argFrom.y, 0), Vector3(argTo.x, argTo.y, 0),
                                   Ref<Transform>(argTarget.get()), false, argDuration, argDelay, argEasingStyle,
                                   std::move(argOnComplete), argPlayStyle, std::move(argAnimCurve));
    rectTransform = std::move(argTarget);
}

void KivoRectTweenerBase::CleanupTweenForReuse() {
    KivoTransformTweenerBase::CleanupTweenForReuse();
    rectTransform.reset();
}

void KivoAnchoredPositionTweener::PerformTween(float f, bool) {
    // Both references are tested because they are stored and reset separately, and rectTransform
    // is public.
    if (!target_ || !rectTransform) return;
    StepValue(f);
    rectTransform->setAnchoredPosition(Vector2(_value.x, _value.y));
}

void KivoSizeDeltaTweener::PerformTween(float f, bool) {
    if (!target_ || !rectTransform) return;
    StepValue(f);
    rectTransform->setSizeDelta(Vector2(_value.x, _value.y));
}
