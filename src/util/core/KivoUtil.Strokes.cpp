/*
 * Measures strokes given as point lists, finds their corners, and tests whether five points form a
 * star or a W. FindShapeVertices walks a stroke by length with GetRayAtDistanceAlongLineSegments
 * and picks the places where its direction turns. IsShapeA5PointedStar first rotates its points to
 * begin at the lower left, while IsShapeAW takes them in the given order. Both shape tests look at
 * x and y and treat larger y as higher.
 */
#include <cmath>

#include "util/core/KivoUtil.h"

namespace {

constexpr float NO_LOWER_BOUND = -2147483648.0f;
constexpr float NO_UPPER_BOUND = 2147483647.0f;

Ray SegmentRay(const std::vector<Vector3>& stroke, int i, int j, float t) {
    int n = static_cast<int>(stroke.size());
    // Callers pass indices unchecked, so a stroke of fewer than two points ends here with a zero
    // ray, not with its single point.
    if (i < 0 || j < 0 || i >= n || j >= n) return {Vector3::zero(), Vector3::zero()};
    Vector3 from = stroke[static_cast<size_t>(i)], delta = stroke[static_cast<size_t>(j)] - from;
    float length = delta.magnitude();
    Vector3 direction = length <= 0.00001f ? Vector3::zero() : delta / length;
    return {from + std::clamp(t, 0.0f, 1.0f) * delta, direction};
}

bool Inside(Vector3 p, float minX, float maxX, float minY, float maxY) {
    return KivoUtil::IsPointInsideRect(p, minX, maxX, minY, maxY);
}

}  // namespace

Vector3 KivoUtil::FindMidpointOfPoints(const std::vector<Vector3>& points) {
    Vector3 sum;
    for (const Vector3& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

float KivoUtil::GetTotalLengthOfAllLineSegments(const std::vector<Vector3>& stroke) {
    float total = 0;
    for (size_t i = 1; i < stroke.size(); ++i) total += (stroke[i] - stroke[i - 1]).magnitude();
    return total;
}

Ray KivoUtil::GetRayAtDistanceAlongLineSegments(const std::vector<Vector3>& stroke, float distance) {
    if (distance <= 0) return SegmentRay(stroke, 0, 1, 0);
    float walked = 0;
    int segments = static_cast<int>(stroke.size()) - 1;
    for (int i = 0; i < segments; ++i) {
        float c = (stroke[static_cast<size_t>(i + 1)] - stroke[static_cast<size_t>(i)]).magnitude();
        // For (0,0), (3,0), (3,4) and distance 5, the second segment has c = 4 and t = (5 - 3) / 4
        // = 0.5, giving (3,2). On a zero-length segment t is infinite but goes unused, because
        // walked does not grow.
        float t = (distance - walked) / c;
        walked += c;
        if (distance <= walked) return SegmentRay(stroke, i, i + 1, t);
    }
    return SegmentRay(stroke, segments - 1, segments, 1);
}

std::vector<Vector3> KivoUtil::FindShapeVertices(const std::vector<Vector3>& stroke,
                                                 float minAngleDegreesToBeConsideredVertex,
                                                 int numLineSegmentsToDivideInto, float findVertexWindowSizeRatio) {
    std::vector<Vector3> corners;
    if (stroke.empty()) return corners;
    corners.push_back(stroke.front());
    float total = GetTotalLengthOfAllLineSegments(stroke);
    float w = total * findVertexWindowSizeRatio;
    float step = total / static_cast<float>(numLineSegmentsToDivideInto);
    float m = std::cos(minAngleDegreesToBeConsideredVertex * 0.017453292f);
    // A step of nothing would never end the scan.
    if (total > 2 * w && step > 0) {
        float d = w, e = 2 * w;
        do {
            Vector3 a = GetRayAtDistanceAlongLineSegments(stroke, d).direction;
            Vector3 b = GetRayAtDistanceAlongLineSegments(stroke, e).direction;
            // The dot product of unit directions falls as the turn widens, so a value at or below
            // m is a turn of at least the minimum angle: for 60 degrees m is about 0.5, and a
            // right angle gives 0.
            if (Vector3::Dot(a, b) <= m) {
                corners.push_back(GetRayAtDistanceAlongLineSegments(stroke, d + w / 2).origin);
                // Jumps past the window just used, so that one bend is not recorded again at the
                // next step.
                d = e;
            }
            d += step;
            e = d + w;
        } while (e < total);
    }
    corners.push_back(stroke.back());
    return corners;
}

// Judges by direction, not distance: with the midpoint at (0,0), the point (-1,-1) has angle 0 and
// (1,-1) has 90. Ties keep the earlier point; an empty list answers -1.
int KivoUtil::FindBottomLeftMostVertexIndex(const std::vector<Vector3>& points, Vector3 midpoint) {
    const Vector3 lowerLeft{0.70710677f, 0.70710677f, 0};
    int best = -1;
    float bestAngle = 9999;
    for (size_t i = 0; i < points.size(); ++i) {
        Vector3 toMid = midpoint - points[i];
        float length = toMid.magnitude();
        Vector3 direction = length < 0.00001f ? Vector3::zero() : toMid / length;
        float product = direction.sqrMagnitude() * lowerLeft.sqrMagnitude();
        float angle = 0;
        if (product >= 1e-15f) {
            // Rounding can push the quotient just past 1, where acos would return NaN.
            float cosine = std::clamp(Vector3::Dot(direction, lowerLeft) / std::sqrt(product), -1.0f, 1.0f);
            angle = std::acos(cosine) * 57.29578f;
        }
        if (angle < bestAngle) {
            bestAngle = angle;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void KivoUtil::ReorderListStartingWithIndex(std::vector<Vector3>& points, int index) {
    size_t n = points.size();
    if (n == 0) return;
    std::vector<Vector3> rotated(n);
    // For A B C D, index 2 gives C D A B. The index must not be negative.
    for (size_t i = 0; i < n; ++i) rotated[i] = points[(static_cast<size_t>(index) + i) % n];
    points = std::move(rotated);
}

bool KivoUtil::IsShapeA5PointedStar(const std::vector<Vector3>& points) {
    if (points.size() < 5) return false;
    std::vector<Vector3> p(points.begin(), points.begin() + 5);
    // Rotating lets the star start at any corner; the tests then expect lower left, top, lower
    // right, left arm, right arm. Working on a copy of five points keeps the caller's order and
    // ignores a closing sixth point.
    ReorderListStartingWithIndex(p, FindBottomLeftMostVertexIndex(p, FindMidpointOfPoints(p)));
    float lo = NO_LOWER_BOUND, hi = NO_UPPER_BOUND;
    return Inside(p[0], lo, p[1].x, lo, p[3].y) && Inside(p[1], p[0].x, p[2].x, std::max(p[3].y, p[4].y), hi) &&
           Inside(p[2], p[1].x, hi, lo, std::min(p[3].y, p[4].y)) &&
           Inside(p[3], lo, p[1].x, std::max(p[0].y, p[2].y), p[1].y) &&
           Inside(p[4], p[1].x, hi, std::max(p[0].y, p[2].y), p[1].y);
}

bool KivoUtil::IsShapeAW(const std::vector<Vector3>& p) {
    if (p.size() < 5) return false;
    float lo = NO_LOWER_BOUND, hi = NO_UPPER_BOUND;
    // With outer ends at 10 and 9 and low points at 0 and 1, a is 4: the last point may lie
    // between 6 and 14, and the middle peak may reach 10 + 1.5 = 11.5.
    float a = (std::max(p[0].y, p[4].y) - std::min(p[1].y, p[3].y)) * 0.4f;
    return Inside(p[1], p[0].x, p[2].x, lo, p[2].y) &&
           Inside(p[2], p[1].x, p[3].x, std::max(p[1].y, p[3].y),
                  std::max(p[0].y, p[4].y) + (p[0].y - p[1].y) * 0.15f) &&
           Inside(p[3], p[2].x, p[4].x, lo, p[2].y) && Inside(p[4], p[3].x, hi, p[0].y - a, p[0].y + a);
}
