/*
 * Supplies the two paths along which emote buttons are placed, an arc and a straight segment. Both
 * turn a position value t into a world point, reading the scene's reference points at each call,
 * so moved points take effect on the next call. Missing reference points lead to fallbacks rather
 * than failure.
 */
#include "social/emotes/TavoEmoteMenuShapes.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

REFLECT(TavoEmoteWheelElement) {
    r.OwnNode(false);
    using W = TavoEmoteWheelElement;
    r.Field("centerPoint", &W::centerPoint);
    r.Field("arcRadiusReferencePoint", &W::arcRadiusReferencePoint);
    r.Field("arcCenterInDegrees", &W::arcCenterInDegrees);
    r.Field("arcSpanInDegrees", &W::arcSpanInDegrees);
}

REFLECT(TavoEmoteBarElement) {
    r.OwnNode(false);
    r.Field("startButtonPoint", &TavoEmoteBarElement::startButtonPoint);
    r.Field("endButtonPoint", &TavoEmoteBarElement::endButtonPoint);
}

float TavoEmoteWheelElement::GetWorldSpaceRadius() const {
    // With either point missing the radius is 0, which puts every button of the wheel on the
    // centre.
    if (!centerPoint || !arcRadiusReferencePoint) return 0;
    const Vector3 a = centerPoint->position(), b = arcRadiusReferencePoint->position();
    // Only x and y count, so a reference point at another depth does not enlarge the circle.
    return std::hypot(b.x - a.x, b.y - a.y);
}

Vector3 TavoEmoteWheelElement::GetArcPosition(float degrees) const {
    const Vector3 c = centerPoint ? centerPoint->position() : node().transform().position();
    const float r = GetWorldSpaceRadius();
    const float radians = degrees * 3.14159265f / 180.0f;
    // Degrees run anticlockwise from the positive x axis, so 90 is straight up from the centre.
    // The depth is taken from the centre.
    return {c.x + r * std::cos(radians), c.y + r * std::sin(radians), c.z};
}

Vector3 TavoEmoteWheelElement::GetWorldPositionFromInterpolatePosition(float t) const {
    // The arc is centred on arcCenterInDegrees. With the defaults 90 and 120, t = 0 gives 30
    // degrees, 0.5 gives 90 and 1 gives 150, so buttons run from right to left.
    return GetArcPosition(arcCenterInDegrees - arcSpanInDegrees / 2 + arcSpanInDegrees * t);
}

Vector3 TavoEmoteBarElement::GetWorldPositionFromInterpolatePosition(float t) const {
    const Vector3 a = startButtonPoint ? startButtonPoint->position() : node().transform().position();
    // Without an end point the segment has no length and every t gives the start.
    const Vector3 b = endButtonPoint ? endButtonPoint->position() : a;
    // From (0, 0) to (10, 0), t = 0.25 gives (2.5, 0).
    return a + (b - a) * t;
}
