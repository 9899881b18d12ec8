/*
 * Draws a sprite, or a plain white quad without one, in one of four ways: stretched, cut into nine
 * parts, repeated or partly filled. Setters ignore an unchanged value and otherwise mark the
 * vertices dirty; the base class later calls PopulateMesh, which picks the mesh builder by type.
 * Drawing, measuring and hit tests read the sprite through activeSprite, so an override replaces
 * it for all of them. Pixels become canvas units through spritePixelsPerUnit.
 */
#include "engine/ui/Image.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

REFLECT(Image) {
    r.Property("sprite", &Image::sprite, &Image::setSprite);
    r.Property("type", &Image::type, &Image::setType);
    r.Property("preserveAspect", &Image::preserveAspect, &Image::setPreserveAspect);
    r.Property("fillCenter", &Image::fillCenter, &Image::setFillCenter);
    r.Property("fillMethod", &Image::fillMethod, &Image::setFillMethod);
    r.Property("fillOrigin", &Image::fillOrigin, &Image::setFillOrigin);
    r.Property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
    r.Property("fillClockwise", &Image::fillClockwise, &Image::setFillClockwise);
    r.Property("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier, &Image::setPixelsPerUnitMultiplier);
    r.Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
    r.Op("SetNativeSize", &Image::SetNativeSize);
}

void Image::setSprite(Shared<Sprite> s) {
    if (s == sprite_) return;
    // The preferred size comes from the sprite's pixels, so swapping frames of equal size costs a
    // new mesh but no layout pass. A sprite missing before or after counts as a change.
    bool sizeChanged = !sprite_ || !s || !(sprite_->rect().size() == s->rect().size());
    sprite_ = std::move(s);
    SetVerticesDirty();
    if (sizeChanged) SetLayoutDirty();
}

const Shared<Sprite>& Image::overrideSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

void Image::setOverrideSprite(Shared<Sprite> s) {
    if (s == overrideSprite_) return;
    overrideSprite_ = std::move(s);
    SetVerticesDirty();
}

void Image::setType(ImageType t) {
    if (t == type_) return;
    type_ = t;
    SetVerticesDirty();
}
void Image::setPreserveAspect(bool on) {
    if (on == preserveAspect_) return;
    preserveAspect_ = on;
    SetVerticesDirty();
}
void Image::setFillCenter(bool on) {
    if (on == fillCenter_) return;
    fillCenter_ = on;
    SetVerticesDirty();
}
void Image::setFillMethod(FillMethod m) {
    if (m == fillMethod_) return;
    fillMethod_ = m;
    // An origin means a different side or corner for each method, so the old one is dropped. Set
    // the method before the origin, or the origin is lost.
    fillOrigin_ = 0;
    SetVerticesDirty();
}
void Image::setFillOrigin(int origin) {
    // The radial fills use this as an index into tables of four.
    origin = std::clamp(origin, 0, 3);
    if (origin == fillOrigin_) return;
    fillOrigin_ = origin;
    SetVerticesDirty();
}
void Image::setFillAmount(float amount) {
    amount = Mathf::Clamp01(amount);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}
void Image::setFillClockwise(bool on) {
    if (on == fillClockwise_) return;
    fillClockwise_ = on;
    SetVerticesDirty();
}
void Image::setPixelsPerUnitMultiplier(float m) {
    // Kept above zero because border and tile sizes are divided by it.
    m = std::max(0.01f, m);
    if (m == pixelsPerUnitMultiplier_) return;
    pixelsPerUnitMultiplier_ = m;
    SetVerticesDirty();
}

const Sprite* Image::activeSprite() const { return overrideSprite().get(); }

float Image::spritePixelsPerUnit() const {
    const Sprite* s = activeSprite();
    float spritePpu = s ? s->pixelsPerUnit() : 100.0f;
    float ref = 100.0f;
    if (auto* c = canvas()) ref = c->referencePixelsPerUnit;
    // A sprite of 200 pixels per unit on a canvas of 100 gives 2, so 64 pixels span 32 units.
    // Without a sprite or a canvas, 100 is used in its place.
    return spritePpu / (ref > 0 ? ref : 100.0f);
}

const Shared<Texture>& Image::mainTexture() const {
    const Sprite* s = activeSprite();
    if (s && s->texture()) return s->texture();
    return Texture::White();
}

float Image::preferredWidth() const {
    const Sprite* s = activeSprite();
    return s ? s->rect().width / spritePixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    const Sprite* s = activeSprite();
    return s ? s->rect().height / spritePixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !activeSprite()) return;
    // With both anchors on one point, the size delta is the size itself and not an addition to a
    // stretched span.
    rt->setAnchors(rt->anchorMin(), rt->anchorMin());
    rt->setSizeDelta({preferredWidth(), preferredHeight()});
}

Rect Image::DrawingRect() const {
    // Needs a RectTransform: PopulateMesh checks for one, and Raycast gets here only after the
    // base test has found one.
    Rect r = rectTransform()->rect();
    const Sprite* s = activeSprite();
    if (!preserveAspect_ || !s || s->rect().height <= 0 || r.height <= 0) return r;
    float spriteRatio = s->rect().width / s->rect().height;
    float rectRatio = r.width / r.height;
    Vector2 pivot = rectTransform()->pivot();
    // A 200 x 100 sprite in a 100 x 100 rectangle compares 2 with 1: the width stays, the height
    // becomes 50, and a pivot of 0.5 moves the bottom up by 25.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::PopulateMesh(UIMesh& mesh) {
    if (!rectTransform()) return;
    Rect r = DrawingRect();
    // Besides drawing nothing for an empty rectangle, this lets FilledMesh divide by its sides.
    if (r.width <= 0 || r.height <= 0) return;
    const Sprite* s = activeSprite();
    switch (type_) {
        case ImageType::Simple:
            SimpleMesh(mesh, r);
            break;
        case ImageType::Sliced:
            // SlicedMesh uses the sprite without a check, so a missing one must go the simple way.
            if (s && s->hasBorder())
                SlicedMesh(mesh, r);
            else
                SimpleMesh(mesh, r);
            break;
        case ImageType::Tiled:
            TiledMesh(mesh, r);
            break;
        case ImageType::Filled:
            FilledMesh(mesh, r);
            break;
    }
}

namespace {
Rect UvOf(const Sprite* s) { return s ? s->uvRect() : Rect{0, 0, 1, 1}; }
}  // namespace

void Image::SimpleMesh(UIMesh& mesh, const Rect& r) {
    Rect uv = UvOf(activeSprite());
    mesh.AddQuad(r.min(), r.max(), uv.min(), uv.max(), vertexColor());
}

void Image::SlicedMesh(UIMesh& mesh, const Rect& r) {
    const Sprite* s = activeSprite();
    Rect uv = s->uvRect();
    Vector4 b = s->border();  // left, bottom, right, top in pixels
    Vector2 texSize = s->texture() ? s->texture()->size() : s->rect().size();
    float ppu = spritePixelsPerUnit() * pixelsPerUnitMultiplier_;
    // Borders in units, shrunk together when the rectangle is smaller than both.
    float bl = b.x / ppu, bb = b.y / ppu, br = b.z / ppu, bt = b.w / ppu;
    // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves the middle
    // column no width.
    if (bl + br > r.width && bl + br > 0) {
        float k = r.width / (bl + br);
        bl *= k, br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float k = r.height / (bb + bt);
        bb *= k, bt *= k;
    }
    float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
    // The texture is cut at the full pixel borders even when the drawn ones were shrunk, so
    // corners are squeezed and not cropped.
    float us[4] = {uv.xMin(), uv.xMin() + b.x / texSize.x, uv.xMax() - b.z / texSize.x, uv.xMax()};
    float vs[4] = {uv.yMin(), uv.yMin() + b.y / texSize.y, uv.yMax() - b.w / texSize.y, uv.yMax()};
    Color32 c = vertexColor();
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) {
            if (xi == 1 && yi == 1 && !fillCenter_) continue;
            // Skips parts without area, such as the column of a zero border.
            if (xs[xi + 1] <= xs[xi] || ys[yi + 1] <= ys[yi]) continue;
            mesh.AddQuad({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi]}, {us[xi + 1], vs[yi + 1]}, c);
        }
}

void Image::TiledMesh(UIMesh& mesh, const Rect& r) {
    const Sprite* s = activeSprite();
    if (!s) {
        SimpleMesh(mesh, r);
        return;
    }
    Rect uv = s->uvRect();
    float ppu = spritePixelsPerUnit() * pixelsPerUnitMultiplier_;
    float tw = s->rect().width / ppu, th = s->rect().height / ppu;
    if (tw <= 0 || th <= 0) return;
    // Bounded so that a tiny sprite in a huge rectangle cannot flood the canvas.
    constexpr int kMaxTiles = 4096;
    int nx = Mathf::CeilToInt(r.width / tw), ny = Mathf::CeilToInt(r.height / th);
    // Multiplied in 64 bits, as the product of two large counts could overflow an int.
    if (static_cast<int64_t>(nx) * ny > kMaxTiles) {
        // Both sides grow by one factor, so tiles keep their shape: 100 x 100 tiles give 1.5625,
        // and 64 x 64 larger ones then cover the same rectangle.
        float k = std::sqrt(static_cast<float>(nx) * ny / kMaxTiles);
        tw *= k, th *= k;
        nx = Mathf::CeilToInt(r.width / tw), ny = Mathf::CeilToInt(r.height / th);
    }
    Color32 c = vertexColor();
    for (int yi = 0; yi < ny; ++yi)
        for (int xi = 0; xi < nx; ++xi) {
            float x0 = r.xMin() + xi * tw, y0 = r.yMin() + yi * th;
            // The last column and row stop at the rectangle's edge and show a matching share of
            // the sprite: with tiles of 40 in a width of 100, the third is 20 wide and shows half.
            float x1 = std::min(x0 + tw, r.xMax()), y1 = std::min(y0 + th, r.yMax());
            float fu = (x1 - x0) / tw, fv = (y1 - y0) / th;
            mesh.AddQuad({x0, y0}, {x1, y1}, uv.min(), {uv.xMin() + uv.width * fu, uv.yMin() + uv.height * fv}, c);
        }
}

namespace {
// A convex polygon clipped to the half plane left of the ray from c along angle a (degrees).
std::vector<Vector2> ClipLeftOf(const std::vector<Vector2>& poly, Vector2 c, float degrees, bool keepLeft) {
    float rad = degrees * Mathf::Deg2Rad;
    Vector2 d{std::cos(rad), std::sin(rad)};
    auto side = [&](Vector2 p) {
        // The cross product of the ray's direction and the way from c to p is positive on the
        // left, negative on the right and zero on the line.
        float v = d.x * (p.y - c.y) - d.y * (p.x - c.x);
        return keepLeft ? v : -v;
    };
    std::vector<Vector2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        if ((sa >= 0) != (sb >= 0)) {
            // An edge that changes sides adds its crossing point: sides of 3 and -1 put it at 0.75
            // of the way. Only one of the two can be negative here, so the divisor is never zero.
            float t = sa / (sa - sb);
            out.push_back(a + (b - a) * t);
        }
    }
    return out;
}
}  // namespace

void Image::FilledMesh(UIMesh& mesh, const Rect& r) {
    if (fillAmount_ <= 0) return;
    Rect uv = UvOf(activeSprite());
    Color32 c = vertexColor();
    // Gives a point the UV it would have in the full picture, so a partial fill uncovers the
    // sprite instead of squeezing it.
    auto uvAt = [&](Vector2 p) {
        return Vector2{uv.xMin() + (p.x - r.xMin()) / r.width * uv.width,
                       uv.yMin() + (p.y - r.yMin()) / r.height * uv.height};
    };
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        Rect f = r;
        if (fillMethod_ == FillMethod::Horizontal) {
            f.width = r.width * fillAmount_;
            // Only origin 1 fills from the far side: 0.25 of a width of 200 is then the rightmost
            // 50 units, and otherwise the leftmost.
            if (fillOrigin_ == 1) f.x = r.xMax() - f.width;
        } else {
            f.height = r.height * fillAmount_;
            if (fillOrigin_ == 1) f.y = r.yMax() - f.height;
        }
        mesh.AddQuad(f.min(), f.max(), uvAt(f.min()), uvAt(f.max()), c);
        return;
    }
    Vector2 center;
    float lo = 0, span = 360;
    int o = fillOrigin_;
    switch (fillMethod_) {
        case FillMethod::Radial90: {
            // Angles run counterclockwise from the right. Seen from the bottom left corner, the
            // rectangle lies between 0 and 90 degrees; from the top left, between 270 and 360.
            static const float kLo[4] = {0, 270, 180, 90};
            Vector2 corners[4] = {
                {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
            center = corners[o];
            lo = kLo[o];
            span = 90;
            break;
        }
        case FillMethod::Radial180: {
            // From the middle of the bottom side the rectangle spans 0 to 180 degrees; from the
            // left side, 270 to 450, which sine and cosine take without wrapping.
            static const float kLo[4] = {0, 270, 180, 90};
            Vector2 mids[4] = {
                {r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
            center = mids[o];
            lo = kLo[o];
            span = 180;
            break;
        }
        default: {
            static const float kStart[4] = {270, 180, 90, 0};
            center = r.center();
            // The full turn starts at the origin's direction; clockwise runs towards smaller angles.
            lo = fillClockwise_ ? kStart[o] - 360 : kStart[o];
            span = 360;
            break;
        }
    }
    float sweep = span * fillAmount_;
    // A clockwise fill grows down from the upper end of the range: half of 0 to 90 covers 45 to
    // 90, while the other way covers 0 to 45.
    float a0 = fillClockwise_ ? lo + span - sweep : lo;
    if (fillMethod_ == FillMethod::Radial360) a0 = fillClockwise_ ? lo + 360 - sweep : lo;
    std::vector<Vector2> rectPoly = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    // Wedges of at most 90 degrees are each the rectangle cut by two half planes.
    for (float a = a0; a < a0 + sweep - 1e-4f; a += 90) {
        // A sweep of 200 from 0 gives wedges of 0 to 90, 90 to 180 and 180 to 200. The loop's
        // small tolerance keeps rounding from adding a sliver at the end.
        float b = std::min(a + 90, a0 + sweep);
        auto poly = ClipLeftOf(rectPoly, center, a, true);
        poly = ClipLeftOf(poly, center, b, false);
        if (poly.size() < 3) continue;
        uint32_t base = mesh.vertexCount();
        for (auto& p : poly) mesh.AddVertex({p.x, p.y, 0}, c, uvAt(p));
        // A fan from the first corner works because clipping keeps the polygon convex; four
        // corners give the triangles 0-1-2 and 0-2-3.
        for (uint32_t k = 1; k + 1 < poly.size(); ++k) mesh.AddTriangle(base, base + k, base + k + 1);
    }
}

bool Image::Raycast(Vector2 screenPoint, const Camera* camera) const {
    if (!Graphic::Raycast(screenPoint, camera)) return false;
    const Sprite* s = activeSprite();
    // Without a threshold, or without pixels that can be read, the padded rectangle alone decides.
    if (alphaHitTestMinimumThreshold <= 0 || !s || !s->texture() || !s->texture()->isReadable()) return true;
    Vector2 local;
    if (!rectTransform()->ScreenPointToLocalPoint(screenPoint, camera, local)) return false;
    // With the aspect preserved the picture may fill only part of the rectangle, so the point is
    // measured against the drawn part.
    Rect r = DrawingRect();
    if (r.width <= 0 || r.height <= 0) return false;
    Rect uv = s->uvRect();
    float u = uv.xMin() + (local.x - r.xMin()) / r.width * uv.width;
    float v = uv.yMin() + (local.y - r.yMin()) / r.height * uv.height;
    return s->texture()->GetPixelBilinear(u, v).a >= alphaHitTestMinimumThreshold;
}
