/*
 * Turns a string with optional rich-text tags into textured quads on a canvas, and reports how
 * much room it would like. Setters store a value and mark what it made stale; the work waits until
 * a layout pass, a mesh build or a query asks for it. Measuring for the layout pass and placing
 * glyphs inside the current rectangle are cached separately, so moving text about does not measure
 * it again. Mesh building places the text first if needed, then takes every glyph from one atlas
 * shared by all labels, whose generation number tells when finished quads have gone out of date. A
 * companion behaviour turns clicks into link events through the same placed text.
 */
#include "engine/ui/Label.h"

#include "engine/base/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSheet.h"

namespace {
// A function-local static is built on first use, so code that runs during static initialisation
// can already reach it.
Label::SpriteResolver& Resolver() {
    static Label::SpriteResolver r;
    return r;
}
// Dropping the function also releases whatever it captured.
StaticReset::Registration resetResolver{[] { Resolver() = nullptr; }};

Shared<Font> FontOrDefault(const Shared<Font>& f) { return f ? f : Font::Default(); }
}  // namespace

REFLECT(Label) {
    r.Property("text", &Label::text, [](Label& l, const std::string& t) { l.setText(t); }).TextKey();
    r.Property("font", &Label::font, &Label::setFont);
    r.Property("fontSize", &Label::fontSize, &Label::setFontSize);
    r.Property("bold", &Label::bold, &Label::setBold);
    r.Property("italic", &Label::italic, &Label::setItalic);
    r.Property("richText", &Label::richText, &Label::setRichText);
    r.Property("wrap", &Label::wrap, &Label::setWrap);
    r.Property("autoSize", &Label::autoSize, &Label::setAutoSize);
    r.Property("minSize", &Label::minSize, &Label::setMinSize);
    r.Property("maxSize", &Label::maxSize, &Label::setMaxSize);
    r.Property("lineSpacing", &Label::lineSpacing, &Label::setLineSpacing);
    r.Property("characterSpacing", &Label::characterSpacing, &Label::setCharacterSpacing);
    r.Property("alignment", &Label::alignment, &Label::setAlignment);
    r.Property("verticalAlignment", &Label::verticalAlignment, &Label::setVerticalAlignment);
    r.Property("overflow", &Label::overflow, &Label::setOverflow);
    // The label keeps the values of a preset, not its name, so reading gives an empty string, and
    // writing that back changes nothing. A preset replaces the whole effect: outline and shadow
    // values have to be set after it to survive.
    r.Property(
        "effect", [](const Label&) { return std::string(); },
        [](Label& l, const std::string& name) {
            if (!name.empty()) l.setEffectPreset(name);
        });
    r.Property(
        "outlineWidth", [](const Label& l) { return l.effect().outlineWidth; },
        [](Label& l, float v) {
            TextEffect e = l.effect();
            e.outlineWidth = v;
            l.setEffect(e);
        });
    r.Property(
        "outlineColor", [](const Label& l) { return l.effect().outlineColor; },
        [](Label& l, const Color& v) {
            TextEffect e = l.effect();
            e.outlineColor = v;
            l.setEffect(e);
        });
    r.Property(
        "shadowOffset", [](const Label& l) { return l.effect().shadowOffset; },
        [](Label& l, Vector2 v) {
            TextEffect e = l.effect();
            e.shadowOffset = v;
            l.setEffect(e);
        });
    r.Property(
        "shadowColor", [](const Label& l) { return l.effect().shadowColor; },
        [](Label& l, const Color& v) {
            TextEffect e = l.effect();
            e.shadowColor = v;
            l.setEffect(e);
        });
    r.Property("maxVisibleCharacters", &Label::maxVisibleCharacters, &Label::setMaxVisibleCharacters);
}

REFLECT(LabelLinks) { r.Field("onLinkClicked", &LabelLinks::onLinkClicked); }

Label::Label() {
    // Text lets taps through to the control it sits on.
    raycastTarget = false;
}

void Label::SetSpriteResolver(SpriteResolver resolver) { Resolver() = std::move(resolver); }

// A full change, since another sheet can give inline sprites other proportions and so move the
// text around them.
void Label::setSpriteSheet(Shared<SpriteSheet> sheet) {
    if (sheet == spriteSheet_) return;
    spriteSheet_ = std::move(sheet);
    Changed();
}

// This label's sheet is tried when the tag names no sheet or names this very one. A tag that does
// name a sheet ends at that sheet: if it is not found, or lacks the sprite, the result is null and
// the default sheet is not asked.
Shared<Sprite> Label::ResolveSprite(std::string_view sheet, std::string_view name) const {
    if (Resolver())
        if (auto s = Resolver()(sheet, name)) return s;
    bool own = spriteSheet_ && (sheet.empty() || sheet == spriteSheet_->name);
    if (own)
        if (auto s = spriteSheet_->Get(name)) return s;
    if (!sheet.empty()) {
        auto named = SpriteSheet::Find(sheet);
        return named ? named->Get(name) : Shared<Sprite>();
    }
    auto fallback = SpriteSheet::Find({});
    return fallback ? fallback->Get(name) : Shared<Sprite>();
}

// Placement and mesh are redone after every call. Pass false for values that only move or cut the
// text within its rectangle: the preferred size stays valid and the surrounding layout is left
// alone.
void Label::Changed(bool layoutToo) {
    layoutStale_ = true;
    if (layoutToo) preferredStale_ = true;
    SetVerticesDirty();
    if (layoutToo) SetLayoutDirty();
}

void Label::setText(std::string_view text) {
    if (text == text_) return;
    text_ = std::string(text);
    Changed();
}
void Label::setFont(Shared<Font> font) {
    if (font == settings_.font) return;
    settings_.font = std::move(font);
    Changed();
}
void Label::setFontSize(float size) {
    // Clamped before the comparison, so asking for 0 when the size is already 1 counts as no
    // change.
    size = std::max(1.0f, size);
    if (size == settings_.fontSize) return;
    settings_.fontSize = size;
    Changed();
}
void Label::setBold(bool on) {
    if (on == bold_) return;
    bold_ = on;
    Changed();
}
void Label::setItalic(bool on) {
    if (on == italic_) return;
    italic_ = on;
    Changed();
}
void Label::setRichText(bool on) {
    if (on == settings_.richText) return;
    settings_.richText = on;
    Changed();
}
void Label::setWrap(bool on) {
    if (on == settings_.wrap) return;
    settings_.wrap = on;
    Changed();
}
void Label::setAutoSize(bool on) {
    if (on == settings_.autoSize) return;
    settings_.autoSize = on;
    Changed();
}
void Label::setMinSize(float size) {
    if (size == settings_.minSize) return;
    settings_.minSize = std::max(1.0f, size);
    Changed();
}
void Label::setMaxSize(float size) {
    if (size == settings_.maxSize) return;
    settings_.maxSize = std::max(1.0f, size);
    Changed();
}
void Label::setLineSpacing(float spacing) {
    if (spacing == settings_.lineSpacing) return;
    settings_.lineSpacing = spacing;
    Changed();
}
void Label::setCharacterSpacing(float spacing) {
    if (spacing == settings_.characterSpacing) return;
    settings_.characterSpacing = spacing;
    Changed();
}
void Label::setAlignment(TextAlign a) {
    if (a == settings_.align) return;
    settings_.align = a;
    Changed(false);
}
void Label::setVerticalAlignment(TextVerticalAlign a) {
    if (a == settings_.verticalAlign) return;
    settings_.verticalAlign = a;
    Changed(false);
}
void Label::setOverflow(TextOverflow o) {
    if (o == settings_.overflow) return;
    settings_.overflow = o;
    Changed(false);
}
void Label::setEffect(const TextEffect& e) {
    // Compared field by field: a field added to the effect must be added here too, or a change to
    // it alone is dropped.
    if (e.outlineWidth == effect_.outlineWidth && e.outlineColor == effect_.outlineColor &&
        e.shadowOffset == effect_.shadowOffset && e.shadowColor == effect_.shadowColor &&
        e.shadowSoftness == effect_.shadowSoftness)
        return;
    effect_ = e;
    // The effect is applied while quads are built and never reaches the placement, so a new mesh
    // is enough.
    SetVerticesDirty();
}
void Label::setEffectPreset(std::string_view name) { setEffect(TextEffect::Preset(name)); }
// Hidden characters keep their places in the layout, so text revealed step by step does not
// reflow; only the mesh is rebuilt.
void Label::setMaxVisibleCharacters(int count) {
    if (count == maxVisible_) return;
    maxVisible_ = count;
    SetVerticesDirty();
}

TextSettings Label::EffectiveSettings() const {
    TextSettings s = settings_;
    s.font = FontOrDefault(settings_.font);
    // White stands for a glyph without a colour of its own. FillMesh tests for it and puts the
    // label's colour there, so a colour change needs no new layout.
    s.color = Color::white();
    if (bold_ || italic_) {
        // Whole-label styles are the same as tags around all of it.
    }
    // Gives the layout a sprite's width over height: a 64 by 32 sprite yields 2. A missing sprite
    // or one of no height yields 0, which also avoids dividing by zero. The function holds this
    // label's pointer, so it must not be called after the label is gone.
    s.spriteAspect = [this](std::string_view sheet, std::string_view name) {
        auto sp = ResolveSprite(sheet, name);
        return sp && sp->rect().height > 0 ? sp->rect().width / sp->rect().height : 0.0f;
    };
    return s;
}

void Label::EnsureLayout() {
    auto* rt = rectTransform();
    Vector2 box = rt ? rt->rect().size() : Vector2{0, 0};
    // The box is compared as well as the flag, so a resized rectangle is noticed without any
    // setter having run.
    if (!layoutStale_ && box == layoutBox_) return;
    layoutStale_ = false;
    layoutBox_ = box;
    RichText rich = RichText::Parse(text_, settings_.richText);
    if (bold_ || italic_)
        for (auto& run : rich.runs) {
            // Joined with the tags' own styles: a bold label stays bold throughout, and tags can
            // only add to it.
            run.style.bold = run.style.bold || bold_;
            run.style.italic = run.style.italic || italic_;
        }
    TextSettings s = EffectiveSettings();
    // A rectangle of no size on an axis leaves the text unbounded on it.
    layout_.Layout(rich, s, box);
}

const TextLayout& Label::layout() {
    EnsureLayout();
    return layout_;
}

Vector2 Label::renderedSize() { return layout().renderedSize(); }

float Label::appliedFontSize() { return layout().appliedFontSize(); }

// Parses the text anew at each call and needs no layout, so keep the result when it is wanted
// often.
size_t Label::characterCount() { return RichText::Parse(text_, settings_.richText).CharacterCount(); }

std::string Label::LinkAt(Vector2 screenPoint, const Camera* camera) {
    auto* rt = rectTransform();
    if (!rt) return {};
    Vector2 local;
    if (!rt->ScreenPointToLocalPoint(screenPoint, camera, local)) return {};
    Rect r = rt->rect();
    // The layout counts from the rectangle's top left corner with y going negative downwards. For
    // a rectangle from -50 to 50 across and -20 to 20 up, the local point (-40, 10) becomes (10,
    // -10).
    return layout().LinkAt({local.x - r.xMin(), local.y - r.yMax()});
}

const Shared<Texture>& Label::mainTexture() const { return GlyphAtlas::instance().texture(); }

void Label::OnRectResized() {
    Graphic::OnRectResized();
    // Only wrapped text has a height that depends on its width; otherwise the preferred size is
    // the same in any rectangle.
    if (settings_.wrap) SetLayoutDirty();
}

void Label::CalculateLayoutInputHorizontal() {
    // Shaping is the expensive part: measured again only after a change.
    if (!preferredStale_) {
        preferred_.x = preferredWidth_;
        return;
    }
    TextSettings s = EffectiveSettings();
    std::string t = text_;
    if (bold_ || italic_) t = std::string(bold_ ? "<b>" : "") + (italic_ ? "<i>" : "") + text_;
    Vector2 size = TextLayout::PreferredSize(t, s);
    preferredWidth_ = preferred_.x = size.x;
    unwrappedHeight_ = size.y;
    preferredStale_ = false;
    // No real width equals -1, so the next wrapped height is measured again for the changed text.
    heightForWidth_ = -1;
}

// Reads the rectangle's current width, so the width has to be settled before this runs for the
// height to fit it.
void Label::CalculateLayoutInputVertical() {
    if (preferredStale_) CalculateLayoutInputHorizontal();
    auto* rt = rectTransform();
    float width = rt ? rt->rect().width : 0;
    // Text that fits needs no second measuring. With a preferred width of 180, a rectangle 200
    // wide takes the unwrapped height, while one 120 wide goes on to measure the wrapped text.
    if (!settings_.wrap || width <= 0 || width >= preferredWidth_) {
        preferred_.y = unwrappedHeight_;
        return;
    }
    // The wrapped height is kept for one width, so repeated passes at the same width cost nothing.
    if (width != heightForWidth_) {
        TextSettings s = EffectiveSettings();
        std::string t = text_;
        if (bold_ || italic_) t = std::string(bold_ ? "<b>" : "") + (italic_ ? "<i>" : "") + text_;
        wrappedHeight_ = TextLayout::PreferredHeight(t, s, width);
        heightForWidth_ = width;
    }
    preferred_.y = wrappedHeight_;
}

bool Label::MeshOutdated() const { return atlasGeneration_ != GlyphAtlas::instance().generation(); }

void Label::PopulateMesh(UIMesh& mesh) {
    GlyphAtlas& atlas = GlyphAtlas::instance();
    // Noted before filling, so that a clearing of the atlas during the fill shows up as a
    // difference afterwards.
    atlasGeneration_ = atlas.generation();
    FillMesh(mesh);
    // A glyph that found no room cleared the atlas midway: the quads before it point at places
    // that other glyphs now hold. Once more on the fresh atlas, which holds this text.
    if (MeshOutdated()) {
        atlasGeneration_ = atlas.generation();
        mesh.Clear();
        FillMesh(mesh);
        // A text larger than the whole atlas would clear it at every build: it keeps this one.
        atlasGeneration_ = atlas.generation();
    }
}

void Label::FillMesh(UIMesh& mesh) {
    auto* rt = rectTransform();
    if (!rt) return;
    EnsureLayout();
    Canvas* c = canvas();
    float scale = c ? c->pixelScale() : 1.0f;
    // Written this way round so that NaN is caught along with zero and negative scales.
    if (!(scale > 0)) scale = 1;
    builtPixelScale_ = scale;
    GlyphAtlas& atlas = GlyphAtlas::instance();
    Rect r = rt->rect();
    Vector2 origin{r.xMin(), r.yMax()};
    Color base = color() * tint();
    auto tinted = [&](const Color& glyphColor, bool rich) {
        // A glyph with its own colour ignores the label's colour but follows its alpha and the
        // tint: a blue glyph in a red label at half alpha comes out blue at half alpha. The tint's
        // alpha is already in base.a, hence the 1 in the second factor.
        Color col = rich ? Color(glyphColor.r, glyphColor.g, glyphColor.b, glyphColor.a * base.a) *
                               Color(tint().r, tint().g, tint().b, 1)
                         : base;
        return Color32(col);
    };
    // At least one pixel, so a thin outline does not vanish: a width of 0.2 at scale 1.5 is 0.3
    // pixels and would round to 0.
    int outlinePx = effect_.hasOutline() ? std::max(1, Mathf::RoundToInt(effect_.outlineWidth * scale)) : 0;

    auto glyphQuad = [&](const LaidGlyph& g, int strokePx, Vector2 offset, Color32 col, bool face = false) {
        int px = std::max(1, Mathf::RoundToInt(g.size * scale));
        const AtlasGlyph& ag = atlas.Get(*g.face, g.glyph, px, strokePx, g.synthBold);
        if (ag.empty) return;
        // An emoji keeps its own colours; the shadow beneath it still takes the shadow's.
        if (ag.color && face) col = Color32(255, 255, 255, col.a);
        // Rasterised at the pixel size, placed back in units: the pixel grid matches the screen's.
        float k = g.size * scale / px / scale;
        Vector2 pen = origin + g.pen + offset;
        float x0 = pen.x + ag.offset.x * k, y1 = pen.y + ag.offset.y * k;
        float x1 = x0 + ag.size.x * k, y0 = y1 - ag.size.y * k;
        // Slants around the pen's height: a corner 10 units above it moves 2.1 to the right, one 2
        // units below moves 0.42 to the left.
        float shear = g.synthItalic ? 0.21f : 0.0f;
        Vector3 corners[4] = {{x0 + shear * (y0 - pen.y), y0, 0},
                              {x0 + shear * (y1 - pen.y), y1, 0},
                              {x1 + shear * (y1 - pen.y), y1, 0},
                              {x1 + shear * (y0 - pen.y), y0, 0}};
        Vector2 uvs[4] = {
            {ag.uvMin.x, ag.uvMin.y}, {ag.uvMin.x, ag.uvMax.y}, {ag.uvMax.x, ag.uvMax.y}, {ag.uvMax.x, ag.uvMin.y}};
        mesh.AddQuad(corners, uvs, col);
    };
    // A limit of 3 shows indices 0, 1 and 2. A negative limit shows everything, and a negative
    // index is shown whatever the limit.
    auto visible = [&](int charIndex) { return maxVisible_ < 0 || charIndex < 0 || charIndex < maxVisible_; };
    // Underlines sample this one spot of the atlas, so they need no texture of their own between
    // the glyphs.
    Vector2 white = atlas.whiteUv();
    auto box = [&](const LaidBox& b, Vector2 offset, Color32 col) {
        mesh.AddQuad(origin + b.min + offset, origin + b.max + offset, white, white, col);
    };

    const auto& glyphs = layout_.glyphs();
    // Shadows beneath everything, then outlines, then the faces.
    if (effect_.hasShadow()) {
        Color sc = effect_.shadowColor;
        sc.a *= base.a;
        Color32 col(sc);
        // The shadow's stroke grows by half the softness on top of the outline: an outline of 2
        // pixels with softness 3 at scale 2 gives 2 + 3 = 5.
        int px =
            outlinePx + (effect_.shadowSoftness > 0 ? Mathf::RoundToInt(effect_.shadowSoftness * scale * 0.5f) : 0);
        for (auto& g : glyphs)
            if (visible(g.charIndex)) glyphQuad(g, px, effect_.shadowOffset, col);
        for (auto& u : layout_.underlines()) box(u, effect_.shadowOffset, col);
    }
    if (outlinePx > 0) {
        Color oc = effect_.outlineColor;
        oc.a *= base.a;
        Color32 col(oc);
        for (auto& g : glyphs)
            if (visible(g.charIndex)) glyphQuad(g, outlinePx, {0, 0}, col);
    }
    for (auto& g : glyphs) {
        if (!visible(g.charIndex)) continue;
        bool rich = !(g.color == Color::white());
        glyphQuad(g, 0, {0, 0}, tinted(g.color, rich), true);
    }
    for (auto& u : layout_.underlines()) box(u, {0, 0}, tinted(u.color, !(u.color == Color::white())));

    // Inline sprites draw from their own textures.
    if (!layout_.sprites().empty()) {
        for (auto& s : layout_.sprites()) {
            if (!visible(s.charIndex)) continue;
            auto sprite = ResolveSprite(s.sheet, s.name);
            // A sprite that does not resolve is left out and the rest of the text still draws.
            if (!sprite || !sprite->texture()) continue;
            mesh.BeginTexture(sprite->texture());
            Rect uv = sprite->uvRect();
            mesh.AddQuad(origin + s.min, origin + s.max, uv.min(), uv.max(), Color32(base * s.color));
        }
        // Later quads go to the atlas texture again, not to the last sprite's.
        mesh.BeginTexture(atlas.texture());
    }
}

// ---------------------------------------------------------------------------------------------

void LabelLinks::OnEnabled() {
    // The Label constructor turns this off, and without it the label would not be hit by pointer
    // rays.
    if (auto* l = GetComponent<Label>()) l->raycastTarget = true;
}

void LabelLinks::OnPointerClick(PointerEvent& e) {
    auto* l = GetComponent<Label>();
    if (!l) return;
    std::string link = l->LinkAt(e.position, e.pressRaycast.camera.get());
    // A click beside any link leaves the event unused.
    if (link.empty()) return;
    e.Use();
    // The id is a copy, so a handler may change the label's text while it runs.
    onLinkClicked.Invoke(link);
}
