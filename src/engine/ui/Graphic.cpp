/*
 * Holds a graphic's mesh, colour and cross-fade, and tells the canvas above when they change. The
 * colour setter and the fades only mark the vertices dirty; the next call of mesh() fills the mesh
 * through PopulateMesh, which subclasses may replace. Fades change the tint and leave the colour
 * alone, and the vertices get the product of both. CrossFadeColor registers a timed fade with
 * Canvas, and StepCrossFade moves it on.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

REFLECT(Graphic) {
    r.Property("color", &Graphic::color, &Graphic::setColor);
    r.Property("material", &Graphic::material, &Graphic::setMaterial);
    r.Field("raycastTarget", &Graphic::raycastTarget);
    r.Field("raycastPadding", &Graphic::raycastPadding);
    r.RequireTransform<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return node().transformAs<RectTransform>(); }

Canvas* Graphic::canvas() const {
    if (auto* rt = rectTransform()) return rt->canvas();
    return Canvas::OnOrAbove(node());
}

void Graphic::setColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::setMaterial(Shared<Material> m) {
    if (m == material_) return;
    material_ = std::move(m);
    // The geometry stays valid, so the canvas is told but the vertices are not marked.
    if (auto* c = canvas()) c->SetDirty();
}

const Shared<Texture>& Graphic::mainTexture() const { return Texture::White(); }

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
    if (auto* c = canvas()) c->SetGraphicDirty(this);
}

void Graphic::SetLayoutDirty() {
    if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

Color32 Graphic::vertexColor() const { return Color32(color_ * tint_); }

namespace {
// Shared by all graphics so that no two builds get the same stamp. It is raised before use, which
// leaves 0 for a mesh never built.
uint64_t g_meshStamps = 0;
}  // namespace

const UIMesh& Graphic::mesh() {
    if (verticesDirty_ || MeshOutdated()) {
        // Cleared before the build, so that a change made during PopulateMesh marks the mesh dirty
        // again and is not lost.
        verticesDirty_ = false;
        meshStamp_ = ++g_meshStamps;
        mesh_.Clear();
        PopulateMesh(mesh_);
    }
    return mesh_;
}

void Graphic::PopulateMesh(UIMesh& mesh) {
    auto* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    mesh.AddQuad(r.min(), r.max(), {0, 0}, {1, 1}, vertexColor());
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* camera) const {
    auto* rt = rectTransform();
    if (!rt) return false;
    Vector2 local;
    if (!rt->ScreenPointToLocalPoint(screenPoint, camera, local)) return false;
    Rect r = rt->rect();
    // Padding is in local units: left, bottom, right, top; positive shrinks.
    float x0 = r.xMin() + raycastPadding.x, y0 = r.yMin() + raycastPadding.y;
    // Edges count as hits: a rectangle from -50 to 50 with 10 of padding on both sides is hit from
    // -40 to 40.
    float x1 = r.xMax() - raycastPadding.z, y1 = r.yMax() - raycastPadding.w;
    return local.x >= x0 && local.x <= x1 && local.y >= y0 && local.y <= y1;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    Color to = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
    // While a fade runs, a tint that equals the new target is only passing through it, so the old
    // fade must still be replaced.
    if (to == tint_ && !fading_) return;
    if (duration <= 0) {
        fading_ = false;
        tint_ = to;
        SetVerticesDirty();
        return;
    }
    // Starting from the present tint avoids a jump when a fade is cut short. A graphic has one
    // fade at a time, so a new colour fade without alpha holds the alpha where it is.
    fadeFrom_ = tint_;
    fadeTo_ = to;
    fadeTime_ = 0;
    fadeDuration_ = duration;
    fadeUnscaled_ = ignoreTimeScale;
    fading_ = true;
    Canvas::RegisterCrossFade(this);
    if (auto* c = canvas()) c->SetGraphicDirty(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(tint_.r, tint_.g, tint_.b, alpha), duration, ignoreTimeScale, true);
}

bool Graphic::StepCrossFade(float deltaTime, float unscaledDeltaTime) {
    if (!fading_) return false;
    fadeTime_ += fadeUnscaled_ ? unscaledDeltaTime : deltaTime;
    float t = fadeDuration_ > 0 ? Mathf::Clamp01(fadeTime_ / fadeDuration_) : 1.0f;
    tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
    // The step that reaches the end still marks the vertices for the final tint, but answers
    // false.
    if (t >= 1) fading_ = false;
    SetVerticesDirty();
    return fading_;
}

void Graphic::OnEnabled() {
    verticesDirty_ = true;
    if (auto* c = canvas()) c->SetDirty();
    SetLayoutDirty();
}

void Graphic::OnDisabled() {
    depth_ = -1;
    if (auto* c = canvas()) c->SetDirty();
    SetLayoutDirty();
}

void Graphic::OnRectResized() { SetVerticesDirty(); }

void Graphic::OnParentChanged() {
    if (auto* c = canvas()) c->SetDirty();
}
