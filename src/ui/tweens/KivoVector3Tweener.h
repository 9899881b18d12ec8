/*
 * Declares a family of tweeners layered by what they write to: a bare vector, a transform, then a
 * UI rect. The root class owns the ends, their delta, the current value and the step callback, and
 * the layers below add target references and their own Init. Concrete classes differ mainly in
 * PerformTween, while two local macros give them matching constructors, pooled factories and
 * return-to-pool code. An instance is set up by a constructor or by Init, and a pooled one goes
 * back to the pool of its own concrete type.
 */
#pragma once
#include "engine/base/Math.h"
#include "ui/tweens/KivoTweenerBase.h"

class Transform;
class RectTransform;

/// Moves a vector from `from` to `to`; the eased factor is not clamped, so overshooting easings
/// carry past the ends.
class KivoVector3Tweener : public KivoTweenerBase, public KivoIValueTweener<Vector3> {
  public:
    using OnTweenAction = Delegate<void(Vector3)>;

    // Sets no ends, duration or callbacks, so Init has to follow before the tween is run.
    KivoVector3Tweener() = default;
    KivoVector3Tweener(Vector3 argFrom, Vector3 argTo, float argDuration = 1, float argDelay = 0,
                       TweenEasing argEasingStyle = TweenEasing::Linear,
                       OnTweenCompletedCallback argOnComplete = nullptr, PlayStyle argPlayStyle = PlayStyle::Once,
                       Shared<AnimationCurve> argAnimCurve = nullptr);
    // Takes the step callback in third place, ahead of the duration, so it can be given without
    // spelling out the timing arguments.
    KivoVector3Tweener(Vector3 argFrom, Vector3 argTo, OnTweenAction argOnTween, float argDuration = 1,
                       float argDelay = 0, TweenEasing argEasingStyle = TweenEasing::Linear,
                       OnTweenCompletedCallback argOnComplete = nullptr, PlayStyle argPlayStyle = PlayStyle::Once,
                       Shared<AnimationCurve> argAnimCurve = nullptr);

    // Fetches from the pool and runs Init in one go. The caller gets a configured tweener, but
    // nothing here starts it.
    static Shared<KivoVector3Tweener> GetPooledTween(Vector3 argFrom, Vector3 argTo, float argDuration = 1,
                                                     float argDelay = 0,
                                                     TweenEasing argEasingStyle = TweenEasing::Linear,
                                                     OnTweenCompletedCallback argOnComplete = nullptr,
                                                     PlayStyle argPlayStyle = PlayStyle::Once,
                                                     Shared<AnimationCurve> argAnimCurve = nullptr);
    static Shared<KivoVector3Tweener> GetPooledTween(Vector3 argFrom, Vector3 argTo, OnTweenAction argOnTween,
                                                     float argDuration = 1, float argDelay = 0,
                                                     TweenEasing argEasingStyle = TweenEasing::Linear,
                                                     OnTweenCompletedCallback argOnComplete = nullptr,
                                                     PlayStyle argPlayStyle = PlayStyle::Once,
                                                     Shared<AnimationCurve> argAnimCurve = nullptr);
    // A static function, not a virtual one: which pool is used depends on the class in which the
    // call is written. A subclass that wants its own pool has to declare its own pool().
    static KivoPool<Shared<KivoVector3Tweener>>& pool() { return KivoTweenerPool<KivoVector3Tweener>(); }

    // Replaces the ends and the base settings but does not assign the current value, which changes
    // with the first step or a setValue call.
    void Init(Vector3 argFrom, Vector3 argTo, float argDuration = 1, float argDelay = 0,
              TweenEasing argEasingStyle = TweenEasing::Linear, OnTweenCompletedCallback argOnComplete = nullptr,
              PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr);
    // Does the same as the overload above, then installs the step callback.
    void Init(Vector3 argFrom, Vector3 argTo, OnTweenAction argOnTween, float argDuration = 1, float argDelay = 0,
              TweenEasing argEasingStyle = TweenEasing::Linear, OnTweenCompletedCallback argOnComplete = nullptr,
              PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr);

    Vector3 from() const override { return _from; }
    // Takes effect at the next step, even during a run, because the delta is refreshed at once.
    void setFrom(Vector3 v) override {
        _from = v;
        RecomputeDeltaPos();
    }
    Vector3 to() const override { return _to; }
    // Changing the end during a run makes the value jump, since the factor is kept: from 0 to 10
    // at factor 0.5 gives 5, and after setting the end to 20 the same factor gives 10.
    void setTo(Vector3 v) override {
        _to = v;
        RecomputeDeltaPos();
    }
    Vector3 value() const override { return _value; }
    // Only stores the value. The ends, the listener and the target are left alone, and the next
    // step overwrites it.
    virtual void setValue(Vector3 v) { _value = v; }
    // Returns a reference to the member, so it reflects a callback installed later and must not
    // outlive the tweener.
    virtual const OnTweenAction& onTween() const { return _onTween; }
    virtual void setOnTween(OnTweenAction v) { _onTween = std::move(v); }
    Vector3 deltaPos() const { return deltaPos_; }

    void ReturnToPool() override;

  protected:
    // The subclasses override this to choose where the value goes. The implementations here ignore
    // the finished flag.
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
    /// value = from + deltaPos * f, then onTween.
    void StepValue(float f);
    // Must follow any write to either end. Subclasses can reach the fields directly, and StepValue
    // would otherwise keep using the old distance.
    void RecomputeDeltaPos() { deltaPos_ = _to - _from; }

    Vector3 _from;
    Vector3 _to;
    // Always derived from the two ends and never set on its own; StepValue scales it rather than
    // reading the end again.
    Vector3 deltaPos_;
    // Result of the latest step. In quaternion mode it holds the Euler angles of the blended
    // rotation.
    Vector3 _value;
    // May be unset, so it is tested before each call.
    OnTweenAction _onTween;
};

/// A vector tweener that writes to a transform.
class KivoTransformTweenerBase : public KivoVector3Tweener, public KivoITargetTweener<Transform> {
  public:
    // Hides the vector-only Init overloads, so calls on a transform tweener name a target. Space
    // defaults to local.
    void Init(Vector3 argFrom, Vector3 argTo, Ref<Transform> argTarget, bool argTweenInWorldSpace = false,
              float argDuration = 1, float argDelay = 0, TweenEasing argEasingStyle = TweenEasing::Linear,
              OnTweenCompletedCallback argOnComplete = nullptr, PlayStyle argPlayStyle = PlayStyle::Once,
              Shared<AnimationCurve> argAnimCurve = nullptr);
    // An override has to call the version of its base class as well, since each layer releases
    // only the references it added.
    void CleanupTweenForReuse() override;
    Ref<Transform> target() const override { return target_; }

    // Read at every step by the position and rotation tweeners, so a change during a run switches
    // how the same numbers are applied from the next step on. The ends are not converted between
    // spaces.
    bool tweenInWorldSpace = false;

  protected:
    // Set by Init and cleared by cleanup. The PerformTween overrides test it first and skip the
    // step when it is empty.
    Ref<Transform> target_;
};

// Gives a concrete transform tweener its constructors, pooled factory and ReturnToPool. The using
// class must declare pool() itself: otherwise the name would resolve to the inherited pool of
// plain vector tweeners, whose Init takes no target. Keeping pool() outside also lets a class pass
// its own pool argument, as the rotation tweener does. The macro leaves the access level at
// public.
#define KIVO_TRANSFORM_TWEENER(Name)                                                                               \
  public:                                                                                                          \
    Name() = default;                                                                                              \
    Name(Vector3 argFrom, Vector3 argTo, Ref<Transform> argTarget, bool argTweenInWorldSpace = false,              \
         float argDuration = 1, float argDelay = 0, TweenEasing argEasingStyle = TweenEasing::Linear,              \
         OnTweenCompletedCallback argOnComplete = nullptr, PlayStyle argPlayStyle = PlayStyle::Once,               \
         Shared<AnimationCurve> argAnimCurve = nullptr) {                                                          \
        Init(argFrom, argTo, std::move(argTarget), argTweenInWorldSpace, argDuration, argDelay, argEasingStyle,    \
             std::move(argOnComplete), argPlayStyle, std::move(argAnimCurve));                                     \
    }                                                                                                              \
    static Shared<Name> GetPooledTween(                                                                            \
        Vector3 argFrom, Vector3 argTo, Ref<Transform> argTarget, bool argTweenInWorldSpace = false,               \
        float argDuration = 1, float argDelay = 0, TweenEasing argEasingStyle = TweenEasing::Linear,               \
        OnTweenCompletedCallback argOnComplete = nullptr, PlayStyle argPlayStyle = PlayStyle::Once,                \
        Shared<AnimationCurve> argAnimCurve = nullptr) {                                                           \
        auto t = pool().Fetch();                                                                                   \
        t->Init(argFrom, argTo, std::move(argTarget), argTweenInWorldSpace, argDuration, argDelay, argEasingStyle, \
                std::move(argOnComplete), argPlayStyle, std::move(argAnimCurve));                                  \
        return t;                                                                                                  \
    }                                                                                                              \
    void ReturnToPool() override {                                                                                 \
        CleanupTweenForReuse();                                                                                    \
        if (auto me = self().As<Name>()) pool().Return(me);                                                        \
    }

/// Local or world position.
class KivoPositionTweener : public KivoTransformTweenerBase {
    KIVO_TRANSFORM_TWEENER(KivoPositionTweener)
    static KivoPool<Shared<KivoPositionTweener>>& pool() { return KivoTweenerPool<KivoPositionTweener>(); }

  protected:
    // Uses the step callback like the base, then sets the position in the space chosen by the
    // flag.
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

/// Local scale, whatever the world-space flag says.
class KivoScaleTweener : public KivoTransformTweenerBase {
    KIVO_TRANSFORM_TWEENER(KivoScaleTweener)
    static KivoPool<Shared<KivoScaleTweener>>& pool() { return KivoTweenerPool<KivoScaleTweener>(); }

  protected:
    // Writes all three components of the value as the scale.
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

/// Euler angles in degrees, or a normalised blend of quaternions once switched over.
class KivoRotationTweener : public KivoTransformTweenerBase {
    KIVO_TRANSFORM_TWEENER(KivoRotationTweener)
    // Its pool does not mark what it hands out: rotation tweeners keep their state after a run.
    static KivoPool<Shared<KivoRotationTweener>>& pool() { return KivoTweenerPool<KivoRotationTweener>(false); }

    // Call it after the ends are set and before the tween starts.
    void SetQuaternionInterpolationEnabled(bool enabled);

    // Switch it through SetQuaternionInterpolationEnabled: writing the flag directly would leave
    // the two quaternions below unset or out of date.
    bool useQuaternionInterpolation = false;
    // Converted from the Euler ends when quaternion mode is switched on, and read only in that
    // mode.
    Quaternion fromQuaternion;
    Quaternion toQuaternion;

  protected:
    // Picks the Euler or quaternion path anew at each step, then writes the rotation in the chosen
    // space.
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

#undef KIVO_TRANSFORM_TWEENER

// The counterpart for rect tweeners: ends are two-component vectors and there is no space
// argument. Here pool() is part of the macro, so a class needs only its name and a PerformTween.
// Each expansion returns an instance to the pool of exactly that class, after its references have
// been dropped.
#define KIVO_RECT_TWEENER(Name)                                                                                        \
  public:                                                                                                              \
    Name() = default;                                                                                                  \
    Name(Vector2 argFrom, Vector2 argTo, Ref<RectTransform> argTarget, float argDuration = 1, float argDelay = 0,      \
         TweenEasing argEasingStyle = TweenEasing::Linear, OnTweenCompletedCallback argOnComplete = nullptr,           \
         PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr) {                    \
        Init(argFrom, argTo, std::move(argTarget), argDuration, argDelay, argEasingStyle, std::move(argOnComplete),    \
             argPlayStyle, std::move(argAnimCurve));                                                                   \
    }                                                                                                                  \
    static Shared<Name> GetPooledTween(                                                                                \
        Vector2 argFrom, Vector2 argTo, Ref<RectTransform> argTarget, float argDuration = 1, float argDelay = 0,       \
        TweenEasing argEasingStyle = TweenEasing::Linear, OnTweenCompletedCallback argOnComplete = nullptr,            \
        PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr) {                     \
        auto t = pool().Fetch();                                                                                       \
        t->Init(argFrom, argTo, std::move(argTarget), argDuration, argDelay, argEasingStyle, std::move(argOnComplete), \
                argPlayStyle, std::move(argAnimCurve));                                                                \
        return t;                                                                                                      \
    }                                                                                                                  \
    static KivoPool<Shared<Name>>& pool() { return KivoTweenerPool<Name>(); }                                          \
    void ReturnToPool() override {                                                                                     \
        CleanupTweenForReuse();                                                                                        \
        if (auto me = self().As<Name>()) pool().Return(me);                                                            \
    }

/// A two-component tween on a UI rect; the world-space flag is always off.
class KivoRectTweenerBase : public KivoTransformTweenerBase {
  public:
    // Widens both ends to three components with z at 0, so the shared vector code can be used
    // unchanged. A step callback therefore still receives a Vector3.
    void Init(Vector2 argFrom, Vector2 argTo, Ref<RectTransform> argTarget, float argDuration = 1, float argDelay = 0,
              TweenEasing argEasingStyle = TweenEasing::Linear, OnTweenCompletedCallback argOnComplete = nullptr,
              PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr);
    void CleanupTweenForReuse() override;

    // The same object as the base's target, kept with its rect type so that the steps need no
    // cast. Replacing only this one leaves target() pointing at the former rect.
    Ref<RectTransform> rectTransform;
};

// Moves a rect by its anchored position; the z component of the value is dropped when it is
// written.
class KivoAnchoredPositionTweener : public KivoRectTweenerBase {
    KIVO_RECT_TWEENER(KivoAnchoredPositionTweener)

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

// Animates the size delta of a rect, with x and y taken from the value. An overshooting easing can
// carry the size past its end: from 100 to 200, a factor of 1.1 writes 210.
class KivoSizeDeltaTweener : public KivoRectTweenerBase {
    KIVO_RECT_TWEENER(KivoSizeDeltaTweener)

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override;
};

#undef KIVO_RECT_TWEENER
