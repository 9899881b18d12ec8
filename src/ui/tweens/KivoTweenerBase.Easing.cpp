/*
 * Turns a linear progress of 0 to 1 into an eased one. EaseValue picks the curve by style, and
 * KivoTweenerBase::SampleTween calls it with a clamped factor. Out curves mirror their In curve,
 * and InOut curves squeeze one half into each half of the time. The Back and Elastic curves leave
 * the 0 to 1 range on the way, so receivers must accept such values.
 */
#include <cmath>
#include <numbers>

#include "ui/tweens/KivoTweenerBase.h"

// Precision follows the stored animations: polynomials in float, powers and trigonometry in
// double rounded to float, so eased values match bit for bit across builds.
namespace {
constexpr float kBack = 1.70158f;
// Has to stay kBack + 1, so that BackIn(1) = 2.70158 - 1.70158 = 1.
constexpr float kBackPlusOne = 2.70158f;
// Length of one full sine swing, as a share of the progress.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

// Stretches t from 0.5..1 to 0..1 for an Out curve and fits the result into 0.5..1. For QuadOut at
// t = 0.75, x is 0.5, the curve gives 0.75 and the result is 0.875.
float SecondHalf(float t, float (*ease)(float)) {
    float x = static_cast<float>(2.0 * static_cast<double>(t) - 1.0);
    return static_cast<float>(0.5 * static_cast<double>(ease(x)) + 0.5);
}
}  // namespace

float KivoTweenerBase::EaseValue(TweenEasing argEaseStyle, float t) {
    switch (argEaseStyle) {
        case TweenEasing::Linear:
            return t;
        case TweenEasing::BackIn:
            return BackIn(t);
        case TweenEasing::BackOut:
            return BackOut(t);
        case TweenEasing::BackInOut:
            return BackInOut(t);
        case TweenEasing::CubeIn:
            return CubeIn(t);
        case TweenEasing::CubeOut:
            return CubeOut(t);
        case TweenEasing::CubeInOut:
            return CubeInOut(t);
        case TweenEasing::ElasticIn:
            return ElasticIn(t, 1);
        case TweenEasing::ElasticOut:
            return ElasticOut(t, 1);
        case TweenEasing::ElasticInOut:
            return ElasticInOut(t, 1);
        case TweenEasing::ExpoIn:
            return ExpoIn(t);
        case TweenEasing::ExpoOut:
            return ExpoOut(t);
        case TweenEasing::ExpoInOut:
            return ExpoInOut(t);
        case TweenEasing::QuadIn:
            return QuadIn(t);
        case TweenEasing::QuadOut:
            return QuadOut(t);
        case TweenEasing::QuadInOut:
            return QuadInOut(t);
        case TweenEasing::SineIn:
            return SineIn(t);
        case TweenEasing::SineOut:
            return SineOut(t);
        case TweenEasing::SineInOut:
            return SineInOut(t);
        case TweenEasing::IOSEaseIn:
            return IOSEaseIn(t);
        case TweenEasing::IOSEaseOut:
            return IOSEaseOut(t);
        case TweenEasing::IOSEaseInOut:
            return IOSEaseInOut(t);
        case TweenEasing::QuarticIn:
            return QuarticIn(t);
        case TweenEasing::QuarticOut:
            return QuarticOut(t);
        case TweenEasing::QuarticInOut:
            return QuarticInOut(t);
    }
    // A style without a case above eases linearly.
    return t;
}

// Pulls back below zero before moving on: at t = 0.5 it is 0.25 * (1.35079 - 1.70158), about
// -0.088. BackOut therefore peaks above 1.
float KivoTweenerBase::BackIn(float t) {
    double d = t;
    return static_cast<float>(d * d * (static_cast<double>(kBackPlusOne) * d - static_cast<double>(kBack)));
}
float KivoTweenerBase::BackOut(float t) { return 1.0f - BackIn(1.0f - t); }
float KivoTweenerBase::BackInOut(float t) {
    if (t <= 0.5f) return 0.5f * BackIn(2.0f * t);
    return SecondHalf(t, &BackOut);
}

float KivoTweenerBase::CubeIn(float t) { return t * t * t; }
float KivoTweenerBase::CubeOut(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u;
}
float KivoTweenerBase::CubeInOut(float t) {
    if (t <= 0.5f) {
        float x = 2.0f * t;
        return 0.5f * x * x * x;
    }
    return SecondHalf(t, &CubeOut);
}

float KivoTweenerBase::QuadIn(float t) { return t * t; }
float KivoTweenerBase::QuadOut(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u;
}
float KivoTweenerBase::QuadInOut(float t) {
    if (t <= 0.5f) {
        float x = 2.0f * t;
        return 0.5f * x * x;
    }
    return SecondHalf(t, &QuadOut);
}

float KivoTweenerBase::QuarticIn(float t) { return t * t * t * t; }
float KivoTweenerBase::QuarticOut(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u * u;
}
// At t = 0.25, x is 0.5 and the result 0.03125; at t = 0.75 it is 0.96875, the same distance from
// the other end.
float KivoTweenerBase::QuarticInOut(float t) {
    if (t <= 0.5f) {
        float x = 2.0f * t;
        return 0.5f * x * x * x * x;
    }
    return SecondHalf(t, &QuarticOut);
}

// Starts at 2^-10, about 0.001, rather than at zero, and reaches exactly 1 at t = 1.
float KivoTweenerBase::ExpoIn(float t) {
    float e = 10.0f * (t - 1.0f);
    return static_cast<float>(std::pow(2.0, static_cast<double>(e)));
}
float KivoTweenerBase::ExpoOut(float t) {
    // The formula stops at 1 - 2^-10, about 0.999, so the end is set by hand.
    if (t >= 1) return 1;
    float e = -10.0f * t;
    return static_cast<float>(1.0 - std::pow(2.0, static_cast<double>(e)));
}
float KivoTweenerBase::ExpoInOut(float t) {
    if (t >= 1) return 1;
    // Maps t to -1..1. At t = 0.5 both exponents are 0 and the halves meet at 0.5.
    float a = 2.0f * t - 1.0f;
    float e = 10.0f * a;
    if (t < 0.5f) return static_cast<float>(0.5 * std::pow(2.0, static_cast<double>(e)));
    float n = -10.0f * a;
    return static_cast<float>(0.5 * (2.0 - std::pow(2.0, static_cast<double>(n))));
}

float KivoTweenerBase::SineIn(float t) { return static_cast<float>(1.0 - std::cos(static_cast<double>(t * HALF_PI))); }
float KivoTweenerBase::SineOut(float t) { return static_cast<float>(std::sin(static_cast<double>(t * HALF_PI))); }
float KivoTweenerBase::SineInOut(float t) {
    return static_cast<float>(0.5 - 0.5 * std::cos(static_cast<double>(t) * std::numbers::pi));
}

float KivoTweenerBase::ElasticIn(float t, float p) {
    // The formula would give about -0.0005 here, a small jump at the start.
    if (t == 0) return 0;
    float u = t / p;
    if (u == 1) return 1;
    float a = u - 1.0f;
    float q = kElasticPeriod * p;
    // A quarter swing of phase shift puts the sine at its extreme where u = 1, so the curve lands
    // on 1.
    float r = q / 4.0f;
    float e = 10.0f * a;
    double angle = (static_cast<double>(p) * a - r) * static_cast<double>(TWO_PI) / q;
    return static_cast<float>(-std::pow(2.0, static_cast<double>(e)) * std::sin(angle));
}

float KivoTweenerBase::ElasticOut(float t, float p) {
    if (t == 0) return 0;
    float u = t / p;
    // Without this the last sample would be about 1.0005, as the swing has not quite died out.
    if (u == 1) return 1;
    float q = kElasticPeriod * p;
    float r = q / 4.0f;
    float e = -10.0f * u;
    // Rounded to float before the division, unlike in ElasticIn; dropping the step can change the
    // last bits of the result.
    float numerator = static_cast<float>((static_cast<double>(p) * u - r) * static_cast<double>(TWO_PI));
    double angle = static_cast<double>(numerator) / q;
    return static_cast<float>(std::pow(2.0, static_cast<double>(e)) * std::sin(angle) + 1.0);
}

float KivoTweenerBase::ElasticInOut(float t, float p) {
    if (t == 0) return 0;
    // Runs from 0 to 2 over the tween. At u = 1 the sine is -1, and the growing and the fading
    // branch meet at 0.5.
    float u = t / (0.5f * p);
    if (u == 2) return 1;
    float q = kElasticInOutPeriod * p;
    float r = q / 4.0f;
    float a = u - 1.0f;
    double angle = (static_cast<double>(p) * a - r) * static_cast<double>(TWO_PI) / q;
    if (u < 1) {
        float e = 10.0f * a;
        return static_cast<float>(-0.5 * std::pow(2.0, static_cast<double>(e)) * std::sin(angle));
    }
    float e = -10.0f * a;
    return static_cast<float>(0.5 * std::pow(2.0, static_cast<double>(e)) * std::sin(angle) + 1.0);
}
