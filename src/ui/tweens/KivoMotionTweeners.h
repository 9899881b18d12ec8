/*
 * Declares tweeners that bounce, shake, spin or move a target, in a straight line or along a
 * curve. Constructors pass their own arguments and a shared tail of timing arguments to Init,
 * which sets a tween up whether it was just built or fetched from a pool. From then on
 * PerformTween applies a progress factor to the target. ReturnToPool runs CleanupTweenForReuse
 * before the object goes back, so a fetched tween needs a new Init before it runs. The macros that
 * supply this plumbing are undefined again once used.
 */
#pragma once
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "ui/tweens/KivoBezierCurve.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/containers/KivoTuple.h"

// Names are enough here: the header passes Ref handles around and does not look inside either
// type.
class RectTransform;
class Transform;

// The timing tail of the parameter lists below. Every entry has a default, so the macro can only
// stand at the end of a list, and callers fill it from the left: 0.3f, 0.1f sets duration and
// delay and leaves Linear, Once and the rest. KIVO_MOTION_TIMING_PASS refers to these parameter
// names, so a new entry has to go into both macros in the same order.
#define KIVO_MOTION_TIMING_ARGS                                                                       \
    float argDuration = 1, float argDelay = 0, TweenEasing argEasingStyle = TweenEasing::Linear,      \
          OnTweenCompletedCallback argOnComplete = nullptr, PlayStyle argPlayStyle = PlayStyle::Once, \
          Shared<AnimationCurve> argAnimCurve = nullptr
// Moves the callback and the curve out of the parameters, so a function may use this once and must
// not read either of them afterwards.
#define KIVO_MOTION_TIMING_PASS \
    argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle, std::move(argAnimCurve)
// Name must be the class that uses the macro, since it picks both the pool and the cast; if the
// cast fails, nothing is returned to the pool. The cleanup is a virtual call and comes first, so
// the pool receives a tween already cleared by its most derived override. Access stays public
// after the macro, which is what exposes the constructors and methods written below it.
#define KIVO_MOTION_POOL(Name)                                                \
  public:                                                                     \
    static KivoPool<Shared<Name>>& pool() { return KivoTweenerPool<Name>(); } \
    void ReturnToPool() override {                                            \
        CleanupTweenForReuse();                                               \
        if (auto me = self().As<Name>()) pool().Return(me);                   \
    }

/// Squash and stretch of a scale through a table of keyed multipliers.
class KivoBounceTweener : public KivoTweenerBase, public KivoITargetTweener<Transform> {
    KIVO_MOTION_POOL(KivoBounceTweener)
    using BounceTable = std::vector<KivoTuple<float, Vector3>>;
    // Returned by const reference, while Init takes its table by value: the constructor without a
    // table therefore hands over a copy, and changes to that tween's bounceValues cannot reach the
    // defaults.
    static const BounceTable& DEFAULT_KEYS_AND_VALUES();

    KivoBounceTweener() = default;
    KivoBounceTweener(BounceTable argTable, Ref<Transform> argTarget, KIVO_MOTION_TIMING_ARGS) {
        Init(std::move(argTable), std::move(argTarget), KIVO_MOTION_TIMING_PASS);
    }
    // Only the target is required, so without explicit a bare Ref<Transform> would convert to a
    // tween unasked.
    explicit KivoBounceTweener(Ref<Transform> argTarget, KIVO_MOTION_TIMING_ARGS) {
        Init(DEFAULT_KEYS_AND_VALUES(), std::move(argTarget), KIVO_MOTION_TIMING_PASS);
    }
    static Shared<KivoBounceTweener> GetPooledTween(BounceTable argTable, Ref<Transform> argTarget,
                                                    KIVO_MOTION_TIMING_ARGS);
    // Public and separate from the constructors because a pooled tween is built once and can be
    // set up many times.
    void Init(BounceTable argTable, Ref<Transform> argTarget, KIVO_MOTION_TIMING_ARGS);
    // Reached through the virtual call in ReturnToPool, so whatever it clears is gone before the
    // pool can hand the tween out again.
    void CleanupTweenForReuse() override;
    Ref<Transform> target() const override { return target_; }

    // One is the neutral start for a scale that gets multiplied: a key of 1.2 gives 1.2, where a
    // start of zero would give zero for every key.
    Vector3 startingScale = Vector3::one();
    // Each entry pairs a float key with one multiplier per axis, so an axis can stretch while
    // another squashes: (1.2, 0.8, 1) on a scale of (2, 2, 2) gives (2.4, 1.6, 2).
    BounceTable bounceValues;

  protected:
    void PerformTween(float f, bool finished) override;
    Ref<Transform> target_;
};

/// Back and forth between two extents around the start, ending where it began.
class KivoShakeTween : public KivoTweenerBase, public KivoITargetTweener<Transform> {
    KIVO_MOTION_POOL(KivoShakeTween)
    KivoShakeTween() = default;
    KivoShakeTween(int argShakeCount, Vector3 argDistance, Ref<Transform> argTarget, KIVO_MOTION_TIMING_ARGS) {
        Init(argShakeCount, argDistance, std::move(argTarget), KIVO_MOTION_TIMING_PASS);
    }
    static Shared<KivoShakeTween> GetPooledTween(int argShakeCount, Vector3 argDistance, Ref<Transform> argTarget,
                                                 KIVO_MOTION_TIMING_ARGS);
    void Init(int argShakeCount, Vector3 argDistance, Ref<Transform> argTarget, KIVO_MOTION_TIMING_ARGS);
    Ref<Transform> target() const override { return target_; }

    // A default-built tween has no shakes and no target, so Init has to come before the start.
    int shakeCount = 0;
    // The start is kept apart from the extents because the tween has to finish on it and not on
    // either extent.
    Vector3 startingPoint, maxExtent, minExtent;

  protected:
    void PerformTween(float f, bool finished) override;
    Ref<Transform> target_;
};

/// The shake on a UI rect's anchored position.
class KivoUIShakeTween : public KivoTweenerBase, public KivoITargetTweener<RectTransform> {
    KIVO_MOTION_POOL(KivoUIShakeTween)
    KivoUIShakeTween() = default;
    // Takes a Vector2 distance, as an anchored position has two axes; the order of the arguments
    // matches KivoShakeTween.
    KivoUIShakeTween(int argShakeCount, Vector2 argDistance, Ref<RectTransform> argTarget, KIVO_MOTION_TIMING_ARGS) {
        Init(argShakeCount, argDistance, std::move(argTarget), KIVO_MOTION_TIMING_PASS);
    }
    static Shared<KivoUIShakeTween> GetPooledTween(int argShakeCount, Vector2 argDistance, Ref<RectTransform> argTarget,
                                                   KIVO_MOTION_TIMING_ARGS);
    void Init(int argShakeCount, Vector2 argDistance, Ref<RectTransform> argTarget, KIVO_MOTION_TIMING_ARGS);
    // KivoITargetTweener is bound to one target type, so a RectTransform target needs a class of
    // its own and cannot share KivoShakeTween.
    Ref<RectTransform> target() const override { return target_; }

    int shakeCount = 0;
    Vector2 startingPoint, maxExtent, minExtent;

  protected:
    void PerformTween(float f, bool finished) override;
    Ref<RectTransform> target_;
};

/// Sets the chosen axes to an absolute angle that turns `revolutions` times over the tween.
class KivoSpinTween : public KivoTweenerBase, public KivoITargetTweener<Transform> {
    KIVO_MOTION_POOL(KivoSpinTween)
    KivoSpinTween() = default;
    // Four flags sit between the target and the timing arguments, and a number converts to bool
    // silently: KivoSpinTween(2, t, 0.5f) turns on the x axis and leaves the duration at 1. To set
    // a duration, all four flags have to be spelled out.
    KivoSpinTween(float argRevolutions, Ref<Transform> argTarget, bool argRotateX = false, bool argRotateY = false,
                  bool argRotateZ = true, bool argTweenInWorldSpace = false, KIVO_MOTION_TIMING_ARGS) {
        Init(argRevolutions, std::move(argTarget), argRotateX, argRotateY, argRotateZ, argTweenInWorldSpace,
             KIVO_MOTION_TIMING_PASS);
    }
    static Shared<KivoSpinTween> GetPooledTween(float argRevolutions, Ref<Transform> argTarget, bool argRotateX = false,
                                                bool argRotateY = false, bool argRotateZ = true,
                                                bool argTweenInWorldSpace = false, KIVO_MOTION_TIMING_ARGS);
    // The flag defaults are repeated in the constructor, GetPooledTween, Init and the fields.
    // Change them together, or the same call turns different axes depending on how the tween was
    // obtained.
    void Init(float argRevolutions, Ref<Transform> argTarget, bool argRotateX = false, bool argRotateY = false,
              bool argRotateZ = true, bool argTweenInWorldSpace = false, KIVO_MOTION_TIMING_ARGS);
    Ref<Transform> target() const override { return target_; }

    // Counted in full turns and may be fractional: 2.5 at a factor of 0.4 is exactly one turn.
    float revolutions = 0;
    bool rotateX = false, rotateY = false, rotateZ = true, tweenInWorldSpace = false;

  protected:
    void PerformTween(float f, bool finished) override;
    Ref<Transform> target_;
};

/// Shared by the curve tweeners: from and to are the curve's ends and cannot be set; value is the
/// curve point at the linear progress.
#define KIVO_BEZIER_TWEENER(Name, Base)                                                                                \
    KIVO_MOTION_POOL(Name)                                                                                             \
    Name() = default;                                                                                                  \
    Name(Vector3 argStart, Vector3 argControl, Vector3 argEnd, Ref<Transform> argTarget,                               \
         bool argTweenInWorldSpace = false, KIVO_MOTION_TIMING_ARGS) {                                                 \
        Init(KivoBezierCurve(argStart, argControl, argEnd), std::move(argTarget), argTweenInWorldSpace,                \
             KIVO_MOTION_TIMING_PASS);                                                                                 \
    }                                                                                                                  \
    Name(Vector3 argStart, Vector3 argControlA, Vector3 argControlB, Vector3 argEnd, Ref<Transform> argTarget,         \
         bool argTweenInWorldSpace = false, KIVO_MOTION_TIMING_ARGS) {                                                 \
        Init(KivoBezierCurve(argStart, argControlA, argControlB, argEnd), std::move(argTarget), argTweenInWorldSpace,  \
             KIVO_MOTION_TIMING_PASS);                                                                                 \
    }                                                                                                                  \
    Name(KivoBezierCurve argCurve, Ref<Transform> argTarget, bool argTweenInWorldSpace = false,                        \
         KIVO_MOTION_TIMING_ARGS) {                                                                                    \
        Init(std::move(argCurve), std::move(argTarget), argTweenInWorldSpace, KIVO_MOTION_TIMING_PASS);                \
    }                                                                                                                  \
    static Shared<Name> GetPooledTween(KivoBezierCurve argCurve, Ref<Transform> argTarget,                             \
                                       bool argTweenInWorldSpace = false, KIVO_MOTION_TIMING_ARGS) {                   \
        auto t = pool().Fetch();                                                                                       \
        t->Init(std::move(argCurve), std::move(argTarget), argTweenInWorldSpace, KIVO_MOTION_TIMING_PASS);             \
        return t;                                                                                                      \
    }                                                                                                                  \
    static Shared<Name> GetPooledTween(Vector3 argStart, Vector3 argControl, Vector3 argEnd, Ref<Transform> argTarget, \
                                       bool argTweenInWorldSpace = false, KIVO_MOTION_TIMING_ARGS) {                   \
        return GetPooledTween(KivoBezierCurve(argStart, argControl, argEnd), std::move(argTarget),                     \
                              argTweenInWorldSpace, KIVO_MOTION_TIMING_PASS);                                          \
    }                                                                                                                  \
    void Init(KivoBezierCurve argCurve, Ref<Transform> argTarget, bool argTweenInWorldSpace = false,                   \
              KIVO_MOTION_TIMING_ARGS) {                                                                               \
        Base::Init(argCurve.GetStartPoint(), argCurve.GetEndPoint(), std::move(argTarget), argTweenInWorldSpace,       \
                   KIVO_MOTION_TIMING_PASS);                                                                           \
        bezierCurve = std::move(argCurve);                                                                             \
    }                                                                                                                  \
    void CleanupTweenForReuse() override {                                                                             \
        Base::CleanupTweenForReuse();                                                                                  \
        bezierCurve.reset();                                                                                           \
    }                                                                                                                  \
    Vector3 from() const override { return bezierCurve ? bezierCurve->GetStartPoint() : Vector3(); }                   \
    void setFrom(Vector3) override {}                                                                                  \
    Vector3 to() const override { return bezierCurve ? bezierCurve->GetEndPoint() : Vector3(); }                       \
    void setTo(Vector3) override {}                                                                                    \
    Vector3 value() const override { return bezierCurve ? (*bezierCurve)[tweenFactor()] : Vector3(); }                 \
    void setValue(Vector3) override {}                                                                                 \
                                                                                                                       \
    std::optional<KivoBezierCurve> bezierCurve;                                                                        \
    bool clampPointAlongCurve = true;                                                                                  \
                                                                                                                       \
  protected:                                                                                                           \
    Vector3 CurvePoint(float f) const {                                                                                \
        return clampPointAlongCurve ? (*bezierCurve)[f] : bezierCurve->GetPointAlongCurve(f);                          \
    }

// Follows a Bezier curve in position. Init reads both curve ends for the base class before it
// moves the curve into bezierCurve; the other order would read a moved-from curve. The setters are
// empty, so code that holds the tween as its base class cannot shift the path: on a curve from (0,
// 0, 0) to (2, 0, 0), setTo leaves to() at (2, 0, 0).
class KivoBezierCurvePositionTweener : public KivoPositionTweener {
    // CurvePoint dereferences bezierCurve unchecked, so it may be called only between Init and
    // cleanup, while from(), to() and value() fall back to a default Vector3 when there is no
    // curve. clampPointAlongCurve affects CurvePoint alone; value() reads through the index
    // operator whatever the flag says. The macro ends under protected, so PerformTween below it is
    // protected too.
    KIVO_BEZIER_TWEENER(KivoBezierCurvePositionTweener, KivoPositionTweener)
    void PerformTween(float f, bool finished) override;
};

// The same plumbing over KivoScaleTweener, with the curve's points taken as scales: a curve that
// starts at (1, 1, 1) starts at a scale of one.
class KivoBezierCurveScaleTweener : public KivoScaleTweener {
    // The second argument must be the base class, because Init and CleanupTweenForReuse call its
    // versions by name. The pooled overload for three points builds the curve itself; a curve with
    // two control points has to be passed in ready made.
    KIVO_BEZIER_TWEENER(KivoBezierCurveScaleTweener, KivoScaleTweener)
    void PerformTween(float f, bool finished) override;
};

#undef KIVO_BEZIER_TWEENER

/// Travels the straight line from `from` to `to` while a height curve lifts it off the line.
class KivoPositionAlongCurveTweener : public KivoPositionTweener {
    KIVO_MOTION_POOL(KivoPositionAlongCurveTweener)
    KivoPositionAlongCurveTweener() = default;
    // Two curves can be passed: argPositionCurve shapes the path, while argAnimCurve belongs to
    // the timing arguments at the end. The first has no default and comes before the world-space
    // flag.
    KivoPositionAlongCurveTweener(Vector3 argFrom, Vector3 argTo, Ref<Transform> argTarget,
                                  Shared<AnimationCurve> argPositionCurve, bool argTweenInWorldSpace = false,
                                  KIVO_MOTION_TIMING_ARGS) {
        Init(argFrom, argTo, std::move(argTarget), std::move(argPositionCurve), argTweenInWorldSpace,
             KIVO_MOTION_TIMING_PASS);
    }
    static Shared<KivoPositionAlongCurveTweener> GetPooledTween(Vector3 argFrom, Vector3 argTo,
                                                                Ref<Transform> argTarget,
                                                                Shared<AnimationCurve> argPositionCurve,
                                                                bool argTweenInWorldSpace = false,
                                                                KIVO_MOTION_TIMING_ARGS);
    // The extra curve parameter makes this a new function that hides the inherited Init, so a call
    // on this type cannot leave the height curve out by accident.
    void Init(Vector3 argFrom, Vector3 argTo, Ref<Transform> argTarget, Shared<AnimationCurve> argPositionCurve,
              bool argTweenInWorldSpace = false, KIVO_MOTION_TIMING_ARGS);

    // Lifts the point off the line: halfway from (0, 0, 0) to (10, 0, 0) the line gives (5, 0, 0),
    // and the height is applied from there. The curve is held by a shared pointer, so editing it
    // affects every tween that holds the same one.
    Shared<AnimationCurve> positionCurve;

  protected:
    void PerformTween(float f, bool finished) override;
};

#undef KIVO_MOTION_POOL
#undef KIVO_MOTION_TIMING_ARGS
#undef KIVO_MOTION_TIMING_PASS
