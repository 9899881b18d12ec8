/*
 * Turns sprites and sprite masks into textured quads for the draw list. Both kinds of component
 * share one path: BuildQuads lays the quads out around the pivot in local units, and Submit moves
 * them to world space inside a sorted group. They differ in the draw state: a sprite may test the
 * stencil, while a mask writes only to it. Each registers as a draw source when enabled and
 * unregisters when disabled.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

REFLECT(SpriteRenderer) {
    r.Field("sprite", &SpriteRenderer::sprite);
    r.Field("color", &SpriteRenderer::color);
    r.Field("drawMode", &SpriteRenderer::drawMode);
    r.Field("size", &SpriteRenderer::size);
    r.Field("flipX", &SpriteRenderer::flipX);
    r.Field("flipY", &SpriteRenderer::flipY);
    r.Field("material", &SpriteRenderer::material);
    r.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    r.Field("maskInteraction", &SpriteRenderer::maskInteraction);
}

REFLECT(SpriteMask) {
    r.Field("sprite", &SpriteMask::sprite);
    r.Field("alphaCutoff", &SpriteMask::alphaCutoff);
    r.Field("sortingOrder", &SpriteMask::sortingOrder);
}

namespace {
Material* DefaultSpriteMaterial() {
    static Shared<Material> m;
    // The shader is looked up once. A failed lookup is remembered too, so later calls return null
    // without searching again, and Draw then skips the sprite.
    static bool tried = false;
    if (!m && !tried) {
        tried = true;
        if (auto s = Shader::Find("Sprites/Default")) m = Material::Create(s);
    }
    return m.get();
}
Material* MaskMaterial() {
    static Shared<Material> m;
    static bool tried = false;
    if (!m && !tried) {
        tried = true;
        if (auto s = Shader::Find("Sprites/Mask")) m = Material::Create(s);
    }
    return m.get();
}

// Quads of a sprite in local units: one for simple, nine (less the empty ones) for sliced.
void BuildQuads(const Sprite& sprite, SpriteDrawMode mode, Vector2 size, bool flipX, bool flipY, Color32 color,
                std::vector<DrawVertex>& out) {
    Rect uv = sprite.uvRect();
    float ppu = sprite.pixelsPerUnit();
    Vector2 full = mode == SpriteDrawMode::Sliced ? size : sprite.bounds();
    // The pivot lands on the local origin: a pivot of (0.5, 0.5) and a size of (2, 1) start the
    // quads at (-1, -0.5).
    Vector2 origin{-sprite.pivot().x * full.x, -sprite.pivot().y * full.y};
    Vector4 b = mode == SpriteDrawMode::Sliced ? sprite.border() : Vector4::zero();
    float tw = float(sprite.texture()->width()), th = float(sprite.texture()->height());
    // Borders in local units, shrunk evenly when the size is smaller than both borders.
    float bl = b.x / ppu, bb = b.y / ppu, br = b.z / ppu, bt = b.w / ppu;
    // A width of 1 with borders 1.5 and 0.5 gives k = 0.5, so they become 0.75 and 0.25 and the
    // middle column vanishes. The UV cuts below keep the full borders, so corners are squeezed
    // rather than cropped. The test for a positive sum keeps the division from meeting zero.
    if (bl + br > full.x && bl + br > 0) {
        float k = full.x / (bl + br);
        bl *= k, br *= k;
    }
    if (bb + bt > full.y && bb + bt > 0) {
        float k = full.y / (bb + bt);
        bb *= k, bt *= k;
    }
    float xs[4] = {0, bl, full.x - br, full.x};
    float ys[4] = {0, bb, full.y - bt, full.y};
    float us[4] = {uv.xMin(), uv.xMin() + b.x / tw, uv.xMax() - b.z / tw, uv.xMax()};
    float vs[4] = {uv.yMin(), uv.yMin() + b.y / th, uv.yMax() - b.w / th, uv.yMax()};
    int cells = mode == SpriteDrawMode::Sliced ? 3 : 1;
    // A simple sprite has one cell, between cuts 0 and 1, so cut 1 is moved to the far edge.
    if (cells == 1) xs[1] = xs[3], ys[1] = ys[3], us[1] = us[3], vs[1] = vs[3];
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // A missing border leaves its row or column with no extent; without any borders, only
            // the middle cell of the nine remains. A sliced size of zero or less yields no quads
            // at all.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            // Negating the whole coordinate mirrors about the pivot, not the sprite's centre: with
            // the pivot at the left edge, a sprite spanning 0 to 2 flips to -2 to 0.
            auto px = [&](float x) { return flipX ? -(origin.x + x) : origin.x + x; };
            auto py = [&](float y) { return flipY ? -(origin.y + y) : origin.y + y; };
            DrawVertex q[4] = {{{px(xs[i]), py(ys[j]), 0}, color, {us[i], vs[j]}},
                               {{px(xs[i]), py(ys[j + 1]), 0}, color, {us[i], vs[j + 1]}},
                               {{px(xs[i + 1]), py(ys[j + 1]), 0}, color, {us[i + 1], vs[j + 1]}},
                               {{px(xs[i + 1]), py(ys[j]), 0}, color, {us[i + 1], vs[j]}}};
            // One flip reverses the winding and two cancel out. Each corner carries its own UV, so
            // swapping changes the order but not the picture.
            if (flipX != flipY) std::swap(q[1], q[3]);  // keep the winding facing the camera
            out.insert(out.end(), q, q + 4);
        }
}

void Submit(DrawContext& ctx, const Transform& t, const std::vector<DrawVertex>& local, const DrawState& st, int queue,
            int order) {
    const Matrix4x4& m = t.localToWorldMatrix();
    // Depth comes from the node's position, so all quads of a sliced sprite sort as one.
    ctx.list->BeginGroup(queue, order, ctx.DepthOf(t.position(), queue));
    DrawVertex* out = ctx.list->AddQuads(st, int(local.size() / 4));
    for (size_t i = 0; i < local.size(); ++i) {
        out[i] = local[i];
        out[i].position = m.MultiplyPoint3x4(local[i].position);
    }
    ctx.list->EndGroup();
}
}  // namespace

void SpriteRenderer::BuildLocalQuads(std::vector<DrawVertex>& out) const {
    out.clear();
    if (!sprite || !sprite->texture()) return;
    BuildQuads(*sprite, drawMode, size, flipX, flipY, Color32(color), out);
}

int SpriteRenderer::drawLayer() const { return node().layer(); }
void SpriteRenderer::OnEnabled() { RegisterDrawSource(); }
void SpriteRenderer::OnDisabled() { UnregisterDrawSource(); }

void SpriteRenderer::Draw(DrawContext& context) {
    // Kept between calls to reuse its memory; BuildLocalQuads empties it first, even when there is
    // no sprite.
    thread_local std::vector<DrawVertex> quads;
    BuildLocalQuads(quads);
    if (quads.empty()) return;
    Material* mat = material ? material.get() : DefaultSpriteMaterial();
    if (!mat) return;
    DrawState st;
    st.material = mat;
    st.texture = sprite->texture().get();
    if (maskInteraction == SpriteMaskInteraction::VisibleInsideMask)
        st.stencilLevel = 1;
    else if (maskInteraction == SpriteMaskInteraction::VisibleOutsideMask) {
        // Outside uses the same level as inside, with the comparison turned round.
        st.stencilLevel = 1;
        st.stencilOp = StencilOp::NotEqual;
    }
    Submit(context, transform(), quads, st, mat->renderQueue(), sortingOrder);
}

int SpriteMask::drawLayer() const { return node().layer(); }
void SpriteMask::OnEnabled() { RegisterDrawSource(); }
void SpriteMask::OnDisabled() { UnregisterDrawSource(); }

void SpriteMask::Draw(DrawContext& context) {
    if (!sprite || !sprite->texture()) return;
    Material* mat = MaskMaterial();
    if (!mat) return;
    thread_local std::vector<DrawVertex> quads;
    // BuildQuads only appends, so the last mask's quads have to go first.
    quads.clear();
    BuildQuads(*sprite, SpriteDrawMode::Simple, {}, false, false, Color32(255, 255, 255, 255), quads);
    // All masks share this material, so each puts its own cutoff in place before submitting.
    if (mat->GetFloat("_Cutoff") != alphaCutoff) mat->SetFloat("_Cutoff", alphaCutoff);
    DrawState st;
    st.material = mat;
    st.texture = sprite->texture().get();
    st.colorWrite = false;
    st.stencilOp = StencilOp::Push;
    st.stencilLevel = 0;
    Submit(context, transform(), quads, st, mat->renderQueue(), sortingOrder);
}
