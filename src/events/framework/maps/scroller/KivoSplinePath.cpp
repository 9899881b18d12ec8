/*
 * Turns the live positions of scene points into a chain of cubic Bézier curves that passes through
 * them. Missing points are dropped first, tangents are then derived from the positions that
 * remain, and neighbouring pairs become one curve each. Fewer than two positions give no path.
 */
#include "events/framework/maps/scroller/KivoSplinePath.h"

#include "engine/scene/Transform.h"

REFLECT(KivoSplinePath) {
    r.Field("points", &KivoSplinePath::points);
    r.Field("curvature", &KivoSplinePath::curvature);
}

std::vector<Vector3> KivoSplinePath::CalculateHermiteTangents(const std::vector<Vector3>& positions) const {
    std::vector<Vector3> tangents(positions.size());
    size_t n = positions.size();
    // With 0 or 1 positions, the indices 1 and n - 2 used below would fall outside the list.
    if (n < 2) return tangents;
    tangents[0] = (positions[1] - positions[0]) * curvature;
    tangents[n - 1] = (positions[n - 1] - positions[n - 2]) * curvature;
    // An inner tangent spans both neighbours: heights 0, 2, 6 with curvature 0.5 give the middle
    // point (6 - 0) * 0.5 = 3. The ends have one neighbour, hence their own formulas.
    for (size_t i = 1; i + 1 < n; ++i) tangents[i] = (positions[i + 1] - positions[i - 1]) * curvature;
    return tangents;
}

KivoBezierCurve KivoSplinePath::HermiteSplineToCubicBezierCurve(Vector3 startPoint, Vector3 startTangent,
                                                                Vector3 endTangent, Vector3 endPoint) {
    // A cubic Bézier leaves its end at three times the offset to the control point, so a third of
    // the tangent restores it. Adjacent curves use the same tangent at their joint, which keeps
    // the path free of kinks there.
    return KivoBezierCurve(startPoint, startPoint + startTangent / 3.0f, endPoint - endTangent / 3.0f, endPoint);
}

std::optional<KivoBezierPath> KivoSplinePath::GetBezierSplinePath() const {
    std::vector<Vector3> positions;
    positions.reserve(points.size());
    // A point that is gone leaves the curve shorter rather than throwing mid-frame.
    for (const Ref<Transform>& p : points)
        if (p) positions.push_back(p->position());
    if (positions.size() < 2) return std::nullopt;
    KivoBezierPath path;
    if (positions.size() == 2) {
        path.AddBezierCurve(KivoBezierCurve(positions[0], positions[1]));
        return path;
    }
    std::vector<Vector3> tangents = CalculateHermiteTangents(positions);
    for (size_t i = 0; i + 1 < positions.size(); ++i)
        path.AddBezierCurve(
            HermiteSplineToCubicBezierCurve(positions[i], tangents[i], tangents[i + 1], positions[i + 1]));
    return path;
}
