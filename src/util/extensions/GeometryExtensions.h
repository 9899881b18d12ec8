#pragma once
#include "engine/base/Math.h"

class Camera;

/// Rectangle arithmetic; rectangles that only touch do not intersect.
class RectExtensions {
  public:
    static bool Intersects(const Rect& a, const Rect& b);
    /// The zero rectangle when they do not intersect.
    static Rect Intersection(const Rect& a, const Rect& b);
    /// Edges may coincide.
    static bool Contains(const Rect& a, const Rect& b);
    static float Area(const Rect& r) { return r.width * r.height; }
    static float SmallerDimension(const Rect& r);
    static float LargerDimension(const Rect& r);
    static float Diagonal(const Rect& r);
    /// Larger over smaller dimension; 0 when the smaller is 0.
    static float AspectRatio(const Rect& r);
};

/// Screen rectangles of boxes, and boxes about the origin.
class BoundsExtensions {
  public:
    /// With the main camera when none is given; origin at the screen's top-left, y down.
    static Rect ToScreenSpace(const Bounds& bounds, const Camera* camera = nullptr);
    /// The smallest origin-centred box that holds this one.
    static Bounds ExpandToZeroCenter(const Bounds& bounds);
};

/// The screen rectangle of anything drawn with world bounds.
class RendererExtensions {
  public:
    template <class R>
    static Rect ToScreenSpace(const R& renderer, const Camera* camera = nullptr) {
        return BoundsExtensions::ToScreenSpace(renderer.bounds(), camera);
    }
};

/// Copies of vectors with components replaced, and the same in place (the Ref forms).
class Vector3Extensions {
  public:
    static Vector3 SetX(Vector3 v, float x) { return {x, v.y, v.z}; }
    static Vector3 SetY(Vector3 v, float y) { return {v.x, y, v.z}; }
    static Vector3 SetZ(Vector3 v, float z) { return {v.x, v.y, z}; }
    static Vector3 SetXY(Vector3 v, float x, float y) { return {x, y, v.z}; }
    static Vector3 SetXY(Vector3 v, Vector2 xy) { return {xy.x, xy.y, v.z}; }
    static void SetXRef(Vector3& v, float x) { v.x = x; }
    static void SetYRef(Vector3& v, float y) { v.y = y; }
    static void SetZRef(Vector3& v, float z) { v.z = z; }
    static void SetXYRef(Vector3& v, float x, float y) { v.x = x, v.y = y; }
    static void SetXYRef(Vector3& v, Vector2 xy) { v.x = xy.x, v.y = xy.y; }
};

class ColorExtensions {
  public:
    static Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
};
