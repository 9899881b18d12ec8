#pragma once
#include <vector>

#include "engine/base/Math.h"
#include "ui/tweens/KivoBezierCurve.h"

/// A chain of curves walked by distance: t = 0.5 is half-way along the total length.
/// The walks need at least one curve.
class KivoBezierPath {
  public:
    KivoBezierPath() = default;
    explicit KivoBezierPath(std::vector<KivoBezierCurve> curves);

    int totalCurves() const { return totalCurves_; }
    /// The start of the current subpath while parsing.
    Vector2 startPoint;
    const std::vector<KivoBezierCurve>& bezierCurves() const { return bezierCurves_; }
    float totalCurveLength() const { return totalCurveLength_; }

    void AddBezierCurve(const KivoBezierCurve& curve);
    Vector3 GetPointOnPath(float t) const;
    Vector3 GetTangentAlongPath(float t) const;
    void GetPointAndTanAlongPath(float t, Vector3& point, Vector3& tangent) const;
    /// n points at t = i / n; the end point itself is not included.
    std::vector<Vector2> GetPointsAlongPath(int n) const;

  private:
    /// The curve at a fraction of the length, and the local time on it.
    const KivoBezierCurve& Locate(float t, float& localTime) const;

    int totalCurves_ = 0;
    std::vector<KivoBezierCurve> bezierCurves_;
    float totalCurveLength_ = 0;
};
