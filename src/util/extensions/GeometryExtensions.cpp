/*
 * Computes overlaps and sizes of rectangles, and projects or recentres boxes, without keeping any
 * state. Intersection relies on Intersects to rule out negative sizes.
 */
#include "util/extensions/GeometryExtensions.h"

#include <cmath>

#include "engine/render/Camera.h"

bool RectExtensions::Intersects(const Rect& a, const Rect& b) {
    return a.y < b.y + b.height && b.x < a.x + a.width && a.x < b.x + b.width && b.y < a.y + a.height;
}

Rect RectExtensions::Intersection(const Rect& a, const Rect& b) {
    if (!Intersects(a, b)) return Rect::zero();
    // The overlap runs from the larger start to the smaller end: x spans 0 to 4 and 3 to 6 give x
    // 3 and width 1.
    float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    float right = std::min(a.x + a.width, b.x + b.width), top = std::min(a.y + a.height, b.y + b.height);
    return {x, y, right - x, top - y};
}

bool RectExtensions::Contains(const Rect& a, const Rect& b) {
    return a.x <= b.x && a.y <= b.y && a.x + a.width >= b.x + b.width && a.y + a.height >= b.y + b.height;
}

float RectExtensions::SmallerDimension(const Rect& r) { return std::min(r.width, r.height); }

float RectExtensions::LargerDimension(const Rect& r) { return std::max(r.width, r.height); }

float RectExtensions::Diagonal(const Rect& r) { return std::sqrt(r.width * r.width + r.height * r.height); }

float RectExtensions::AspectRatio(const Rect& r) {
    float smaller = SmallerDimension(r);
    return smaller == 0 ? 0 : LargerDimension(r) / smaller;
}

Rect BoundsExtensions::ToScreenSpace(const Bounds& bounds, const Camera* camera) {
    if (!camera) camera = Camera::main();
    if (!camera) return Rect::zero();
    Vector3 min = bounds.min(), max = bounds.max();
    // Both corners are projected at world z 0, so the depth of the box has no effect on the
    // result.
    Vector3 topLeft = camera->WorldToScreenPoint({min.x, max.y, 0});
    Vector3 bottomRight = camera->WorldToScreenPoint({max.x, min.y, 0});
    // Screen points count y from the bottom, so y is flipped: on a 1080 pixel high camera, a top
    // edge at 1000 becomes 80.
    return {topLeft.x, static_cast<float>(camera->pixelHeight()) - topLeft.y, bottomRight.x - topLeft.x,
            topLeft.y - bottomRight.y};
}

Bounds BoundsExtensions::ExpandToZeroCenter(const Bounds& bounds) {
    // The length is squared, so a centre within about 1e-5 of the origin counts as centred and the
    // box returns unchanged.
    if (bounds.center.sqrMagnitude() < 1e-10f) return bounds;
    Vector3 min = bounds.min(), max = bounds.max();
    // The farther face on each axis sets the half size: x from -1 to 3 gives 3, hence a width of
    // 6.
    Vector3 extents{std::max(std::abs(min.x), std::abs(max.x)), std::max(std::abs(min.y), std::abs(max.y)),
                    std::max(std::abs(min.z), std::abs(max.z))};
    return Bounds(Vector3::zero(), extents * 2);
}
