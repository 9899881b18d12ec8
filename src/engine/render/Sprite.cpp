/*
 * Checks a sprite's texture, rectangle and scale once, at creation, so that the UV and size
 * getters can divide by them without tests of their own.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

Shared<Sprite> Sprite::Create(Shared<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border) {
    if (!texture) throw ArgumentNullException("A sprite needs a texture");
    if (rect.xMin() < 0 || rect.yMin() < 0 || rect.xMax() > float(texture->width()) ||
        rect.yMax() > float(texture->height()) || rect.width <= 0 || rect.height <= 0)
        throw ArgumentException("Sprite rectangle " + rect.ToString() + " lies outside its texture");
    // Written as a negation so that NaN, which is not greater than anything, is refused too.
    if (!(pixelsPerUnit > 0)) throw ArgumentException("Pixels per unit must be positive");
    auto s = MakeShared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    s->border_ = border;
    // Read through the sprite, since `texture` has been moved from by now.
    s->name = s->texture_->name;
    return s;
}

Shared<Sprite> Sprite::Create(Shared<Texture> texture, float pixelsPerUnit) {
    if (!texture) throw ArgumentNullException("A sprite needs a texture");
    Rect r(0, 0, float(texture->width()), float(texture->height()));
    return Create(std::move(texture), r, {0.5f, 0.5f}, pixelsPerUnit);
}

// A 16x16 rectangle at (32, 0) of a 64x64 texture gives (0.5, 0, 0.25, 0.25).
Rect Sprite::uvRect() const {
    float w = float(texture_->width()), h = float(texture_->height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Vector2 Sprite::bounds() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
