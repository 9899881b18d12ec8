#pragma once
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class Texture;

/// A rectangle of a texture to draw: its pixel rectangle, pivot (0..1 of its size), border for
/// nine-slicing (left, bottom, right, top in pixels) and how many pixels make one world unit.
class Sprite {
  public:
    /// Throws ArgumentException when the rectangle lies outside the texture.
    static Shared<Sprite> Create(Shared<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                 float pixelsPerUnit = 100.0f, Vector4 border = {0, 0, 0, 0});
    /// The whole texture.
    static Shared<Sprite> Create(Shared<Texture> texture, float pixelsPerUnit = 100.0f);

    std::string name;

    const Shared<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector4 border() const { return border_; }
    bool hasBorder() const { return border_ != Vector4::zero(); }
    /// The rectangle in UV units (0..1 of the texture).
    Rect uvRect() const;
    /// Size in world units (pixels / pixelsPerUnit).
    Vector2 bounds() const;

  private:
    Shared<Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_;
};
