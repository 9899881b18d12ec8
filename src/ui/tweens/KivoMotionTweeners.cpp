/*
 * Animates a Transform or RectTransform with movements that aren't a plain run between two values:
 * a scale bounce, shakes, a spin and paths along curves. Each GetPooledTween takes an object from
 * its class's pool and calls Init, which also starts the base timing. The bounce and the shakes
 * read the target's scale or position in Init and work from that stored start, so the target
 * should be at rest by then. PerformTween places the target from the eased factor.
 */
#include "ui/tweens/KivoMotionTweeners.h"

#include <cmath>

#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#define KIVO_TIMING_PARAMS                                                                                 \
    float argDuration, float argDelay, TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete, \
        PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve
#define KIVO_TIMING_PASS \
    argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle, std::move(argAnimCurve)

// ---- bounce

const KivoBounceTweener::BounceTable& KivoBounceTweener::DEFAULT_KEYS_AND_VALUES() {
    // Keys are points in the eased 0 to 1 range, values are multipliers for the starting scale.
    // The last one is 1 on each axis, so the bounce ends at the scale it started with. The static
    // is built on the first call and the reference stays valid after it.
    static const BounceTable table{
        {0.0f, Vector3(1.2f, 0.9f, 1)},   {0.35f, Vector3(0.9f, 1.2f, 1)}, {0.7f, Vector3(1.1f, 0.933f, 1)},
        {0.9f, Vector3(0.933f, 1.1f, 1)}, {1.0f, Vector3(1, 1, 1)},
    };
    return table;
}

Shared<KivoBounceTweener> KivoBounceTweener::GetPooledTween(BounceTable argTable, Ref<Transform> argTarget,
                                                            KIVO_TIMING_PARAMS) {
    auto t = pool().Fetch();
    t->Init(std::move(argTable), std::move(argTarget), KIVO_TIMING_PASS);
    return t;
}

void KivoBounceTweener::Init(BounceTable argTable, Ref<Transform> argTarget, KIVO_TIMING_PARAMS) {
    KivoTweenerBase::Init(KIVO_TIMING_PASS);
    bounceValues = std::move(argTable);
    target_ = std::move(argTarget);
    // Read here and not at the first step, so a scale set during the delay is overwritten once the
    // bounce runs.
    if (target_) startingScale = target_->localScale();
}

void KivoBounceTweener::CleanupTweenForReuse() {
    KivoTweenerBase::CleanupTweenForReuse();
    bounceValues.clear();
    target_.reset();
    // Init leaves this alone when there is no target, so it goes back to 1 here rather than keep
    // the last target's scale.
    startingScale = Vector3::one();
}

void KivoBounceTweener::PerformTween(float f, bool) {
    if (!target_ || bounceValues.empty()) return;
    Vector3 multiplier = bounceValues.back().item2;
    for (size_t i = 1; i < bounceValues.size(); ++i) {
        float key = bounceValues[i].item1;
        // Finds the first segment whose end key is at or above f, so keys must rise through the
        // table. In the default table f = 0.525 lies between 0.35 and 0.7, and (0.525 - 0.35) /
        // 0.35 = 0.5 goes into SineInOut. An end key of 0 is skipped.
        if (f <= key && key != 0) {
            float previous = bounceValues[i - 1].item1;
            float s = Mathf::Clamp01(SineInOut((f - previous) / (key - previous)));
            multiplier = Vector3::LerpUnclamped(bounceValues[i - 1].item2, bounceValues[i].item2, s);
            break;
        }
    }
    // Past the last key (an overshooting easing) the table's last entry holds.
    target_->setLocalScale(Vector3::Scale(multiplier, startingScale));
}

// ---- shakes

namespace {
/// 0 -> 1 -> 0 over each pair of units.
float Triangle(int shakeCount, float f) {
    // With shakeCount 2, f = 0.25 gives t = 1 and a result of 1; f = 0.125 and f = 0.375 give 0.5,
    // and f = 0.5 is back at 0.
    float t = 2.0f * static_cast<float>(shakeCount) * f;
    // This is t modulo 2. Using floor keeps the result positive for a negative t too: -0.5 becomes
    // 1.5.
    float r = Mathf::Clamp(t - 2.0f * std::floor(t / 2.0f), 0.0f, 2.0f);
    return Mathf::Clamp01(1.0f - std::fabs(r - 1.0f));
}
}  // namespace

Shared<KivoShakeTween> KivoShakeTween::GetPooledTween(int argShakeCount, Vector3 argDistance, Ref<Transform> argTarget,
                                                      KIVO_TIMING_PARAMS) {
    auto t = pool().Fetch();
    t->Init(argShakeCount, argDistance, std::move(argTarget), KIVO_TIMING_PASS);
    return t;
}

void KivoShakeTween::Init(int argShakeCount, Vector3 argDistance, Ref<Transform> argTarget, KIVO_TIMING_PARAMS) {
    KivoTweenerBase::Init(KIVO_TIMING_PASS);
    target_ = std::move(argTarget);
    shakeCount = argShakeCount;
    // The rest position, read once. Each step is placed around it and not around the current
    // position, so steps don't add up to a drift.
    startingPoint = target_ ? target_->localPosition() : Vector3();
    maxExtent = startingPoint + argDistance;
    minExtent = startingPoint - argDistance;
}

void KivoShakeTween::PerformTween(float f, bool finished) {
    if (!target_) return;
    // Needed to end at rest: Triangle is 0 at f = 1 for any count, which would leave the target at
    // minExtent.
    if (finished) {
        target_->setLocalPosition(startingPoint);
        return;
    }
    // A Triangle of 0 is minExtent, 0.5 the starting point and 1 maxExtent, so the swing begins at
    // minExtent.
    target_->setLocalPosition(Vector3::Lerp(minExtent, maxExtent, Triangle(shakeCount, f)));
}

Shared<KivoUIShakeTween> KivoUIShakeTween::GetPooledTween(int argShakeCount, Vector2 argDistance,
                                                          Ref<RectTransform> argTarget, KIVO_TIMING_PARAMS) {
    auto t = pool().Fetch();
    t->Init(argShakeCount, argDistance, std::move(argTarget), KIVO_TIMING_PASS);
    return t;
}

void KivoUIShakeTween::Init(int argShakeCount, Vector2 argDistance, Ref<RectTransform> argTarget, KIVO_TIMING_PARAMS) {
    KivoTweenerBase::Init(KIVO_TIMING_PASS);
    target_ = std::move(argTarget);
    shakeCount = argShakeCount;
    // The start is an anchored position, so PerformTween has to write that same property and not
    // localPosition.
    startingPoint = target_ ? target_->anchoredPosition() : Vector2();
    maxExtent = startingPoint + argDistance;
    minExtent = startingPoint - argDistance;
}

void KivoUIShakeTween::PerformTween(float f, bool finished) {
    if (!target_) return;
    if (finished) {
        target_->setAnchoredPosition(startingPoint);
        return;
    }
    // Starting at x = 100 with a distance of 10, the element swings between 90 and 110.
    target_->setAnchoredPosition(Vector2::Lerp(minExtent, maxExtent, Triangle(shakeCount, f)));
}

// ---- spin

Shared<KivoSpinTween> KivoSpinTween::GetPooledTween(float argRevolutions, Ref<Transform> argTarget, bool argRotateX,
                                                    bool argRotateY, bool argRotateZ, bool argTweenInWorldSpace,
                                                    KIVO_TIMING_PARAMS) {
    auto t = pool().Fetch();
    t->Init(argRevolutions, std::move(argTarget), argRotateX, argRotateY, argRotateZ, argTweenInWorldSpace,
            KIVO_TIMING_PASS);
    return t;
}

void KivoSpinTween::Init(float argRevolutions, Ref<Transform> argTarget, bool argRotateX, bool argRotateY,
                         bool argRotateZ, bool argTweenInWorldSpace, KIVO_TIMING_PARAMS) {
    KivoTweenerBase::Init(KIVO_TIMING_PASS);
    revolutions = argRevolutions;
    target_ = std::move(argTarget);
    rotateX = argRotateX;
    rotateY = argRotateY;
    rotateZ = argRotateZ;
    tweenInWorldSpace = argTweenInWorldSpace;
}

void KivoSpinTween::PerformTween(float f, bool) {
    if (!target_) return;
    // Keeps the angle within one turn: 1.5 revolutions at f = 1 are 540, so 180, and whole
    // revolutions end at 0. A negative count keeps its sign and turns the other way.
    float angle = std::fmod(revolutions * 360.0f * f, 360.0f);
    // Read back on every step so that the axes not chosen keep their current angles. The chosen
    // ones are set to the angle outright, not added to the starting rotation.
    Vector3 euler = tweenInWorldSpace ? target_->eulerAngles() : target_->localEulerAngles();
    if (rotateX) euler.x = angle;
    if (rotateY) euler.y = angle;
    if (rotateZ) euler.z = angle;
    if (tweenInWorldSpace)
        target_->setEulerAngles(euler);
    else
        target_->setLocalEulerAngles(euler);
}

// ---- curve paths

void KivoBezierCurvePositionTweener::PerformTween(float f, bool) {
    // A missing curve makes the step a no-op, just as a missing target does.
    if (!target_ || !bezierCurve) return;
    Vector3 p = CurvePoint(f);
    if (tweenInWorldSpace)
        target_->setPosition(p);
    else
        target_->setLocalPosition(p);
}

void KivoBezierCurveScaleTweener::PerformTween(float f, bool) {
    if (!target_ || !bezierCurve) return;
    // tweenInWorldSpace isn't consulted here: the curve's points are local scales.
    target_->setLocalScale(CurvePoint(f));
}

Shared<KivoPositionAlongCurveTweener> KivoPositionAlongCurveTweener::GetPooledTween(
    Vector3 argFrom, Vector3 argTo, Ref<Transform> argTarget, Shared<AnimationCurve> argPositionCurve,
    bool argTweenInWorldSpace, KIVO_TIMING_PARAMS) {
    auto t = pool().Fetch();
    t->Init(argFrom, argTo, std::move(argTarget), std::move(argPositionCurve), argTweenInWorldSpace, KIVO_TIMING_PASS);
    return t;
}

void KivoPositionAlongCurveTweener::Init(Vector3 argFrom, Vector3 argTo, Ref<Transform> argTarget,
                                         Shared<AnimationCurve> argPositionCurve, bool argTweenInWorldSpace,
                                         KIVO_TIMING_PARAMS) {
    KivoTransformTweenerBase::Init(argFrom, argTo, std::move(argTarget), argTweenInWorldSpace, KIVO_TIMING_PASS);
    if (argPositionCurve) {
        positionCurve = std::move(argPositionCurve);
    } else {
        positionCurve = MakeShared<AnimationCurve>(std::vector<Keyframe>{{0, 0, 0, 1}, {1, 1, 1, 0}});
    }
}

void KivoPositionAlongCurveTweener::PerformTween(float f, bool) {
    if (!target_) return;
    Vector3 d = _to - _from;
    float length = d.magnitude();
    // The curve gets the raw factor while the distance below is clamped, so an overshooting easing
    // can change the height but not the way along the line. The path meets _to only if the curve
    // gives 0 at the end.
    float h = positionCurve ? positionCurve->Evaluate(f) : 0.0f;
    // Laid out as if the path ran along x, with the curve's height on y, then turned towards the
    // real direction. From (0, 0, 0) to (10, 0, 0), a factor of 0.5 and a height of 2 give (5, 2,
    // 0).
    Vector3 local(Mathf::Clamp01(f) * length, h, 0);
    // Without a length there is no direction to turn to, so the identity is used and the height
    // goes straight along y.
    Quaternion r = length > 0 ? Quaternion::FromToRotation(Vector3(length, 0, 0), d) : Quaternion::identity();
    _value = r * local + _from;
    if (tweenInWorldSpace)
        target_->setPosition(_value);
    else
        target_->setLocalPosition(_value);
}
