/*
 * Evaluates points, tangents and lengths of straight, quadratic and cubic Bezier curves. The
 * number of points given to the constructor picks the curve, and the wrapper then works through a
 * common interface. The straight line has an exact length, while the other two are measured by
 * sampling.
 */
#include "ui/tweens/KivoBezierCurve.h"

namespace {
// Adds up straight chords between evenly spaced values of t; 4 steps sample 0, 0.25, 0.5, 0.75 and
// 1. Chords cut corners, so apart from rounding the result does not exceed the true length, and
// more steps bring it closer.
float PolylineLength(const KivoBezierCurve::IBezierCurve& curve, int steps) {
    // Also keeps the division below from dividing by zero.
    if (steps < 1) return 0;
    float length = 0;
    Vector3 previous = curve.GetPointAlongCurve(0);
    for (int i = 1; i <= steps; ++i) {
        Vector3 p = curve.GetPointAlongCurve(static_cast<float>(i) / static_cast<float>(steps));
        length += Vector3::Distance(previous, p);
        previous = p;
    }
    return length;
}
}  // namespace

KivoBezierCurve::KivoBezierCurve(Vector3 start, Vector3 end)
    : bezierCurve(std::make_shared<LinearBezierCurve>(start, end)) {}
KivoBezierCurve::KivoBezierCurve(Vector3 start, Vector3 control, Vector3 end)
    : bezierCurve(std::make_shared<QuadraticBezierCurve>(start, control, end)) {}
KivoBezierCurve::KivoBezierCurve(Vector3 start, Vector3 controlA, Vector3 controlB, Vector3 end)
    : bezierCurve(std::make_shared<CubicBezierCurve>(start, controlA, controlB, end)) {}

// Clamps first, so an index of 1.5 gives the end point; the curve formulas below would run on past
// it.
Vector3 KivoBezierCurve::operator[](float t) const { return GetPointAlongCurve(Mathf::Clamp01(t)); }

Vector3 KivoBezierCurve::LinearBezierCurve::GetPointAlongCurve(float t) const {
    return startPoint * (1 - t) + endPoint * t;
}
float KivoBezierCurve::LinearBezierCurve::GetLengthOfCurve(int) const {
    return Vector3::Distance(endPoint, startPoint);
}
Vector3 KivoBezierCurve::LinearBezierCurve::GetTangentAlongCurve(float) const { return endPoint - startPoint; }

Vector3 KivoBezierCurve::QuadraticBezierCurve::GetPointAlongCurve(float t) const {
    float u = 1 - t;
    // The weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    return startPoint * (u * u) + controlPoint * (2 * u * t) + endPoint * (t * t);
}
float KivoBezierCurve::QuadraticBezierCurve::GetLengthOfCurve(int argNumSteps) const {
    return PolylineLength(*this, argNumSteps);
}
// The derivative, not a unit vector: its length changes along the curve, so normalize it for a
// pure direction.
Vector3 KivoBezierCurve::QuadraticBezierCurve::GetTangentAlongCurve(float t) const {
    float u = 1 - t;
    return (controlPoint - startPoint) * (2 * u) + (endPoint - controlPoint) * (2 * t);
}

Vector3 KivoBezierCurve::CubicBezierCurve::GetPointAlongCurve(float t) const {
    float u = 1 - t;
    // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
    return startPoint * (u * u * u) + controlPointOne * (3 * u * u * t) + controlPointTwo * (3 * u * t * t) +
           endPoint * (t * t * t);
}
float KivoBezierCurve::CubicBezierCurve::GetLengthOfCurve(int argNumSteps) const {
    return PolylineLength(*this, argNumSteps);
}
// At t = 0 this is three times the step from the start to the first control point, so it is zero
// if the two coincide.
Vector3 KivoBezierCurve::CubicBezierCurve::GetTangentAlongCurve(float t) const {
    float u = 1 - t;
    return (controlPointOne - startPoint) * (3 * u * u) + (controlPointTwo - controlPointOne) * (6 * u * t) +
           (endPoint - controlPointTwo) * (3 * t * t);
}
