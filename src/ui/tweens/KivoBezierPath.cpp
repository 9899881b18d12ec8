#include "ui/tweens/KivoBezierPath.h"

#include "engine/base/Exception.h"

KivoBezierPath::KivoBezierPath(std::vector<KivoBezierCurve> curves) : bezierCurves_(std::move(curves)) {
    totalCurves_ = static_cast<int>(bezierCurves_.size());
    for (auto& c : bezierCurves_) totalCurveLength_ += c.GetLengthOfCurve();
}

void KivoBezierPath::AddBezierCurve(const KivoBezierCurve& curve) {
    bezierCurves_.push_back(curve);
    ++totalCurves_;
    totalCurveLength_ += curve.GetLengthOfCurve();
}

const KivoBezierCurve& KivoBezierPath::Locate(float t, float& localTime) const {
    if (bezierCurves_.empty()) throw InvalidOperationException("A Bezier path without curves has no points");
    // Every walk clamps, so t above 1 lands on the last curve rather than on none.
    float target = Mathf::Clamp(t * totalCurveLength_, 0.0f, totalCurveLength_);
    float sum = 0;
    for (auto& curve : bezierCurves_) {
        float length = curve.GetLengthOfCurve();
        sum += length;
        if (target <= sum) {
            // A degenerate curve of length 0 is at its start everywhere.
            localTime = length > 0 ? Mathf::Clamp01((length - (sum - target)) / length) : 0.0f;
            return curve;
        }
    }
    localTime = 1;
    return bezierCurves_.back();
}

Vector3 KivoBezierPath::GetPointOnPath(float t) const {
    float local = 0;
    auto& curve = Locate(t, local);
    return curve.GetPointAlongCurve(local);
}

Vector3 KivoBezierPath::GetTangentAlongPath(float t) const {
    float local = 0;
    auto& curve = Locate(t, local);
    return curve.GetTangentAlongCurve(local);
}

void KivoBezierPath::GetPointAndTanAlongPath(float t, Vector3& point, Vector3& tangent) const {
    float local = 0;
    auto& curve = Locate(t, local);
    point = curve.GetPointAlongCurve(local);
    tangent = curve.GetTangentAlongCurve(local);
}

std::vector<Vector2> KivoBezierPath::GetPointsAlongPath(int n) const {
    std::vector<Vector2> points;
    if (n <= 0) return points;
    points.reserve(n);
    float step = 1.0f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        Vector3 p = GetPointOnPath(static_cast<float>(i) * step);
        points.emplace_back(p.x, p.y);
    }
    return points;
}
