#include "engine/text/TextMesh.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

REFLECT(TextMesh) {
    r.Property("text", &TextMesh::text, [](TextMesh& t, const std::string& s) { t.setText(s); });
    r.Property("size", &TextMesh::size, &TextMesh::setSize);
    r.Property("pivot", &TextMesh::pivot, &TextMesh::setPivot);
    r.Property("color", &TextMesh::color, &TextMesh::setColor);
    r.Property("fontSize", &TextMesh::fontSize, &TextMesh::setFontSize);
    r.Property("font", &TextMesh::font, &TextMesh::setFont);
    r.Field("material", &TextMesh::material);
    r.Field("sortingOrder", &TextMesh::sortingOrder);
    // Left, Center, Right or Justified; Top, Middle or Bottom.
    r.Property(
        "alignment",
        [](const TextMesh& t) {
            static const char* names[] = {"Left", "Center", "Right", "Justified"};
            return std::string(names[int(t.settings().align) & 3]);
        },
        [](TextMesh& t, const std::string& name) {
            TextSettings s = t.settings();
            s.align = name == "Center"      ? TextAlign::Center
                      : name == "Right"     ? TextAlign::Right
                      : name == "Justified" ? TextAlign::Justified
                                            : TextAlign::Left;
            t.setSettings(s);
        });
    r.Property(
        "verticalAlignment",
        [](const TextMesh& t) {
            static const char* names[] = {"Top", "Middle", "Bottom"};
            return std::string(names[std::min(int(t.settings().verticalAlign), 2)]);
        },
        [](TextMesh& t, const std::string& name) {
            TextSettings s = t.settings();
            s.verticalAlign = name == "Middle"   ? TextVerticalAlign::Middle
                              : name == "Bottom" ? TextVerticalAlign::Bottom
                                                 : TextVerticalAlign::Top;
            t.setSettings(s);
        });
}

void TextMesh::setText(std::string_view text) {
    if (text == text_) return;
    text_ = std::string(text);
    layoutStale_ = true;
    Graphics::SetDirty();
}

void TextMesh::setSettings(const TextSettings& s) {
    settings_ = s;
    layoutStale_ = true;
    Graphics::SetDirty();
}

void TextMesh::setFontSize(float size) {
    settings_.fontSize = std::max(0.001f, size);
    layoutStale_ = true;
    Graphics::SetDirty();
}

void TextMesh::setFont(Shared<Font> font) {
    settings_.font = std::move(font);
    layoutStale_ = true;
    Graphics::SetDirty();
}

void TextMesh::setSize(Vector2 size) {
    if (size == size_) return;
    size_ = size;
    layoutStale_ = true;
    Graphics::SetDirty();
}

void TextMesh::setPivot(Vector2 pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    meshStale_ = true;
    Graphics::SetDirty();
}

void TextMesh::setColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    meshStale_ = true;
    Graphics::SetDirty();
}

const TextLayout& TextMesh::layout() {
    if (layoutStale_) {
        TextSettings s = settings_;
        if (!s.font) s.font = Font::Default();
        s.color = Color::white();
        layout_.Layout(text_, s, size_);
        layoutStale_ = false;
        meshStale_ = true;
    }
    return layout_;
}

void TextMesh::Rebuild(float scale) {
    layout();
    GlyphAtlas& atlas = GlyphAtlas::instance();
    vertices_.clear();
    indices_.clear();
    builtScale_ = scale;
    builtGeneration_ = atlas.generation();
    meshStale_ = false;
    // The box's top-left corner, placed so that the pivot sits on the node's origin.
    Vector2 box = size_;
    if (box.x <= 0) box.x = layout_.renderedSize().x;
    if (box.y <= 0) box.y = layout_.renderedSize().y;
    Vector2 origin{-pivot_.x * box.x, (1 - pivot_.y) * box.y};
    auto quad = [&](Vector2 min, Vector2 max, Vector2 uv0, Vector2 uv1, Color32 col, float shear, float baseY) {
        auto base = static_cast<uint32_t>(vertices_.size());
        vertices_.push_back({{min.x + shear * (min.y - baseY), min.y, 0}, col, {uv0.x, uv0.y}});
        vertices_.push_back({{min.x + shear * (max.y - baseY), max.y, 0}, col, {uv0.x, uv1.y}});
        vertices_.push_back({{max.x + shear * (max.y - baseY), max.y, 0}, col, {uv1.x, uv1.y}});
        vertices_.push_back({{max.x + shear * (min.y - baseY), min.y, 0}, col, {uv1.x, uv0.y}});
        for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices_.push_back(base + i);
    };
    auto glyphs = [&](int stroke, Vector2 offset, const Color* fixed) {
        for (auto& g : layout_.glyphs()) {
            int px = std::clamp(Mathf::RoundToInt(g.size * scale), 1, 512);
            const AtlasGlyph& ag = atlas.Get(*g.face, g.glyph, px, stroke, g.synthBold);
            if (ag.empty) continue;
            float k = g.size / px;
            Vector2 pen = origin + g.pen + offset;
            Vector2 mn{pen.x + ag.offset.x * k, pen.y + (ag.offset.y - ag.size.y) * k};
            Vector2 mx{mn.x + ag.size.x * k, pen.y + ag.offset.y * k};
            Color c = fixed
                          ? *fixed
                          : (g.color == Color::white() ? color_
                                                       : Color(g.color.r, g.color.g, g.color.b, g.color.a * color_.a));
            if (ag.color && !fixed) c = Color(1, 1, 1, c.a);  // an emoji keeps its own colours
            quad(mn, mx, ag.uvMin, ag.uvMax, Color32(c), g.synthItalic ? 0.21f : 0.0f, pen.y);
        }
    };
    int outline = effect.hasOutline() ? std::max(1, Mathf::RoundToInt(effect.outlineWidth * scale)) : 0;
    if (effect.hasShadow()) glyphs(outline, effect.shadowOffset, &effect.shadowColor);
    if (outline > 0) glyphs(outline, {0, 0}, &effect.outlineColor);
    glyphs(0, {0, 0}, nullptr);
    Vector2 white = atlas.whiteUv();
    for (auto& u : layout_.underlines()) quad(origin + u.min, origin + u.max, white, white, Color32(color_), 0, 0);
}

int TextMesh::drawLayer() const { return node().layer(); }

void TextMesh::Draw(DrawContext& context) {
    if (!context.list || text_.empty()) return;
    const Matrix4x4& m = transform().localToWorldMatrix();
    // Pixels covered by one unit of text at the node, for this camera.
    Vector3 p0 = m.MultiplyPoint3x4({0, 0, 0}), p1 = m.MultiplyPoint3x4({0, 1, 0});
    Vector4 c0 = context.viewProjection * Vector4(p0, 1), c1 = context.viewProjection * Vector4(p1, 1);
    float scale = 1;
    if (c0.w != 0 && c1.w != 0) {
        float dy = (c1.y / c1.w - c0.y / c0.w) * 0.5f * context.pixelHeight;
        float dx = (c1.x / c1.w - c0.x / c0.w) * 0.5f * context.pixelWidth;
        scale = std::sqrt(dx * dx + dy * dy);
    }
    if (!(scale > 0.01f) || !std::isfinite(scale)) scale = 1;
    layout();
    bool rescale = builtScale_ <= 0 || scale > builtScale_ * 1.15f || scale < builtScale_ * 0.85f;
    if (meshStale_ || rescale || builtGeneration_ != GlyphAtlas::instance().generation()) {
        Rebuild(scale);
        // Cleared midway by a glyph that found no room: the quads before it are stale.
        if (builtGeneration_ != GlyphAtlas::instance().generation()) Rebuild(scale);
    }
    if (indices_.empty()) return;
    world_.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        world_[i] = vertices_[i];
        world_[i].position = m.MultiplyPoint3x4(vertices_[i].position);
    }
    DrawState st;
    st.material = material.get();
    st.texture = GlyphAtlas::instance().texture().get();
    context.list->BeginGroup(3000, sortingOrder, context.DepthOf(p0, 3000));
    context.list->AddTriangles(st, world_, indices_);
    context.list->EndGroup();
}

void TextMesh::OnEnabled() {
    RegisterDrawSource();
    Graphics::SetDirty();
}

void TextMesh::OnDisabled() {
    UnregisterDrawSource();
    Graphics::SetDirty();
}
