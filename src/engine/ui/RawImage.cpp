/*
 * Draws one texture as a single quad over the node's rectangle. The setters ignore an equal value
 * and otherwise mark the vertices dirty.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

REFLECT(RawImage) {
    r.Property("texture", &RawImage::texture, &RawImage::setTexture);
    r.Property("uvRect", &RawImage::uvRect, &RawImage::setUvRect);
    r.Op("SetNativeSize", &RawImage::SetNativeSize);
}

void RawImage::setTexture(Shared<Texture> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    SetVerticesDirty();
}

void RawImage::setUvRect(const Rect& r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    SetVerticesDirty();
}

// Without a texture the white one stands in.
const Shared<Texture>& RawImage::mainTexture() const { return texture_ ? texture_ : Texture::White(); }

void RawImage::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !texture_) return;
    // Anchors that meet take nothing from the parent, so the size delta below is the whole size.
    rt->setAnchors(rt->anchorMin(), rt->anchorMin());
    // A flipped UV rectangle has a negative extent: 200 pixels at a UV width of -0.5 still give
    // 100.
    rt->setSizeDelta({std::fabs(texture_->width() * uvRect_.width), std::fabs(texture_->height() * uvRect_.height)});
}

void RawImage::PopulateMesh(UIMesh& mesh) {
    auto* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    // The UV rectangle may run backwards (flipped) or beyond 0..1 (repeating textures).
    Vector2 uv0{uvRect_.x, uvRect_.y}, uv1{uvRect_.x + uvRect_.width, uvRect_.y + uvRect_.height};
    mesh.AddQuad(r.min(), r.max(), uv0, uv1, vertexColor());
}
