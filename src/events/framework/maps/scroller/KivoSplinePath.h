#pragma once
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoBezierPath.h"

class Transform;

/// A smooth curve through a list of points in the world: the shape of one stretch of a level
/// map's path. The curve is built from the points' positions at each call, so it follows them
/// when the map moves.
class KivoSplinePath : public Behaviour {
    CORVANE_OBJECT(KivoSplinePath, Behaviour)
  public:
    std::vector<Ref<Transform>> points;
    /// How far each point's tangent reaches towards its neighbours; 0.5 gives Catmull-Rom.
    float curvature = 0.5f;

    /// One cubic curve per pair of points (a straight one for exactly two); none for fewer.
    std::optional<KivoBezierPath> GetBezierSplinePath() const;
    /// One tangent per world position.
    std::vector<Vector3> CalculateHermiteTangents(const std::vector<Vector3>& positions) const;
    static KivoBezierCurve HermiteSplineToCubicBezierCurve(Vector3 startPoint, Vector3 startTangent, Vector3 endTangent,
                                                           Vector3 endPoint);
};
