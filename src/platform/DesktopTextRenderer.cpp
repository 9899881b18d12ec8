/*
 * Turns a list of strings into one ARGB atlas, working back and forth with the caller's callback
 * object. RenderText decodes the strings, has Draw make a bitmap of each, and asks the callback to
 * pack their sizes; it then copies the bitmaps to the places it got and hands the finished atlas
 * to the same callback. All of this happens before RenderText returns. Sizes and places are in
 * pixels until the copying is done and become fractions of the atlas afterwards. Index k means the
 * same string in every list. Register has to run before the class can be found by name.
 */
#include "platform/DesktopTextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Base64.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "platform/JavaBridge.h"

namespace {

// Widened to double, because a JavaValue has no float kind.
JavaValue Floats(const std::vector<float>& values) {
    JavaValue::Array a;
    for (float v : values) a.emplace_back(static_cast<double>(v));
    return a;
}

// Null gives an empty list. The elements must be doubles: AsDouble throws for an integer.
std::vector<float> FloatsOf(const JavaValue& v) {
    std::vector<float> out;
    if (v.isNull()) return out;
    for (const JavaValue& e : v.AsArray()) out.push_back(static_cast<float>(e.AsDouble()));
    return out;
}

JavaValue RenderText(const JavaArgs& a) {
    // The arguments are, in order, the array of strings, the font size, the greatest width, the
    // callback and the colour as an ARGB int.
    if (a.size() < 5) throw JavaException("java.lang.IllegalArgumentException: RenderText takes five arguments");
    std::vector<std::string> strings;
    for (const JavaValue& s : a[0].AsArray()) {
        // Each string travels as the Base64 text of its UTF-8 bytes; a null one stays empty.
        std::optional<std::string> bytes = s.isNull() ? std::string() : Base64::Decode(s.AsString());
        // Text that does not decode becomes an empty string instead of being left out, so the
        // results keep the positions of the input.
        strings.push_back(bytes.value_or(std::string()));
    }
    float fontSize = static_cast<float>(a[1].AsDouble());
    float maxWidth = static_cast<float>(a[2].AsDouble());
    Shared<JavaObject> callback = a[3].AsObject();
    // The cast keeps the bits of the signed Java int: -1 becomes 0xFFFFFFFF, opaque white.
    auto color = static_cast<uint32_t>(a[4].AsInt());
    if (!callback) throw JavaException("java.lang.NullPointerException: no callback");

    std::vector<DesktopTextRenderer::Bitmap> bitmaps;
    std::vector<float> widths, heights;
    for (const std::string& s : strings) {
        bitmaps.push_back(DesktopTextRenderer::Draw(s, fontSize, maxWidth, color));
        widths.push_back(static_cast<float>(bitmaps.back().width));
        heights.push_back(static_cast<float>(bitmaps.back().height));
    }
    // The caller packs: the dimensions go out as "X" widths and "Y" heights.
    auto dims = MakeShared<JavaObject>("com.quenby.kivonativeandroidutils.KivoTextDimensions");
    // The lambdas hold copies in pixels; the local lists are divided by the atlas size further
    // down.
    dims->Define("GetPackedX", [widths](const JavaArgs&) { return Floats(widths); });
    dims->Define("GetPackedY", [heights](const JavaArgs&) { return Floats(heights); });
    Shared<JavaObject> packed = callback->Call("PackRectangles", {dims}).AsObject();
    if (!packed) throw JavaException("java.lang.NullPointerException: no packing");
    int atlasWidth = packed->Call("GetWidth").AsInt(), atlasHeight = packed->Call("GetHeight").AsInt();
    std::vector<float> x = FloatsOf(packed->Call("GetPackedTextureX"));
    std::vector<float> y = FloatsOf(packed->Call("GetPackedTextureY"));

    // The packer's places count from the bottom; the bitmap's rows run from the top.
    std::vector<int32_t> pixels(static_cast<size_t>(std::max(0, atlasWidth) * std::max(0, atlasHeight)), 0);
    // Stops at the shortest list, so a string the packer returned no place for is not drawn.
    for (size_t k = 0; k < bitmaps.size() && k < x.size() && k < y.size(); ++k) {
        const auto& b = bitmaps[k];
        // Flips the vertical place: in an atlas 64 high, a bitmap 20 high packed at y 10 gets top
        // = 64 - 10 - 20 = 34, which leaves 10 rows beneath it.
        int left = static_cast<int>(x[k]), top = atlasHeight - static_cast<int>(y[k]) - b.height;
        for (int row = 0; row < b.height; ++row)
            for (int col = 0; col < b.width; ++col) {
                int px = left + col, py = top + row;
                // A bitmap placed partly outside the atlas is cut at the edge; without this the
                // index would leave the array or wrap into a neighbouring row.
                if (px < 0 || py < 0 || px >= atlasWidth || py >= atlasHeight) continue;
                pixels[static_cast<size_t>(py * atlasWidth + px)] = b.argb[static_cast<size_t>(row * b.width + col)];
            }
    }
    // The strings' rectangles go back in texture coordinates (0..1), as the device's renderer reports them.
    const float fw = static_cast<float>(std::max(1, atlasWidth)), fh = static_cast<float>(std::max(1, atlasHeight));
    // Only now, since the copying above needs pixels: an x of 32 in an atlas 128 wide becomes
    // 0.25. The divisors are at least 1, so an atlas of size 0 causes no division by zero.
    for (size_t k = 0; k < x.size(); ++k) x[k] /= fw;
    for (size_t k = 0; k < y.size(); ++k) y[k] /= fh;
    for (float& v : widths) v /= fw;
    for (float& v : heights) v /= fh;
    auto atlas = MakeShared<JavaObject>("com.quenby.kivonativeandroidutils.KivoTextAtlas");
    atlas->Define("GetAtlasWidth", [atlasWidth](const JavaArgs&) { return JavaValue(int32_t(atlasWidth)); });
    atlas->Define("GetAtlasHeight", [atlasHeight](const JavaArgs&) { return JavaValue(int32_t(atlasHeight)); });
    // Gives one int per pixel, the top row first, and builds the array anew on each call.
    atlas->Define("GetAtlasColors", [pixels](const JavaArgs&) {
        JavaValue::Array out;
        out.reserve(pixels.size());
        for (int32_t p : pixels) out.emplace_back(p);
        return JavaValue(std::move(out));
    });
    atlas->Define("GetPackedX", [x](const JavaArgs&) { return Floats(x); });
    atlas->Define("GetPackedY", [y](const JavaArgs&) { return Floats(y); });
    atlas->Define("GetPackedWidths", [widths](const JavaArgs&) { return Floats(widths); });
    atlas->Define("GetPackedHeights", [heights](const JavaArgs&) { return Floats(heights); });
    // Must come after all the Define calls, as the callback may read the atlas at once.
    callback->Call("OnNativeTextRendered", {atlas});
    return {};
}

}  // namespace

void DesktopTextRenderer::Register() {
    auto renderer = MakeShared<JavaClass>(CLASS_NAME);
    renderer->DefineStatic("RenderText", &RenderText);
    JavaBridge::RegisterClass(renderer);
}

DesktopTextRenderer::Bitmap DesktopTextRenderer::Draw(const std::string& text, float fontSize, float maxWidth,
                                                      uint32_t argb) {
    TextSettings settings;
    settings.font = Font::Default();
    settings.fontSize = std::max(1.0f, fontSize);
    settings.richText = false;
    // A name takes one line, ended with an ellipsis where it is wider than the room: the screens
    // scale each picture to a row's height, and a long name wrapped onto many lines drew as a sliver
    // and made a picture, and an atlas, thousands of pixels tall.
    settings.wrap = false;
    settings.overflow = TextOverflow::Ellipsis;
    const float lineHeight = settings.font->metrics().lineHeight() * settings.fontSize;
    TextLayout layout;
    layout.Layout(text, settings, {maxWidth > 0 ? maxWidth : 0.0f, lineHeight * 1.5f});
    Vector2 size = layout.renderedSize();
    Bitmap b;
    // Rounded up so that a partly covered last column is kept, 40.2 giving 41, and at least 1, so
    // that a string without visible glyphs still has a rectangle to pack.
    b.width = std::max(1, static_cast<int>(std::ceil(size.x)));
    b.height = std::max(1, static_cast<int>(std::ceil(size.y)));
    b.argb.assign(static_cast<size_t>(b.width * b.height), 0);
    GlyphAtlas& atlas = GlyphAtlas::instance();
    const uint32_t rgb = argb & 0x00FFFFFFu;
    // The top byte of the colour scales each glyph's coverage: 0x80 gives 128 / 255, about 0.5.
    const float alpha = static_cast<float>(argb >> 24) / 255.0f;
    for (const LaidGlyph& g : layout.glyphs()) {
        int px = std::max(1, static_cast<int>(std::lround(g.size)));
        const AtlasGlyph& ag = atlas.Get(*g.face, g.glyph, px, 0, g.synthBold);
        if (ag.empty) continue;
        const Shared<Texture>& sheet = atlas.texture();
        // The glyph's top-left in the bitmap; layout space runs up from its top edge.
        int left = static_cast<int>(std::lround(g.pen.x + ag.offset.x));
        // Layout heights are negative below the top edge, bitmap rows positive: a pen at -20 with
        // an offset of 15 gives row 5.
        int top = static_cast<int>(std::lround(-(g.pen.y + ag.offset.y)));
        int sheetX = static_cast<int>(std::lround(ag.uvMin.x * static_cast<float>(sheet->width())));
        // The sheet's rows count from the bottom, so the glyph's top row lies just under uvMax.y:
        // 0.5 in a sheet 256 high gives 128 - 1 = 127. The loop then steps down with `sheetTop -
        // row`.
        int sheetTop = static_cast<int>(std::lround(ag.uvMax.y * static_cast<float>(sheet->height()))) - 1;
        for (int row = 0; row < static_cast<int>(ag.size.y); ++row)
            for (int col = 0; col < static_cast<int>(ag.size.x); ++col) {
                int bx = left + col, by = top + row;
                if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
                const Color32 texel = sheet->GetPixel32(sheetX + col, sheetTop - row);
                if (!texel.a) continue;
                auto a8 = static_cast<uint32_t>(std::lround(alpha * texel.a));
                // An emoji keeps its own colours; letters take the one asked for.
                const uint32_t own = ag.color ? (uint32_t(texel.r) << 16) | (uint32_t(texel.g) << 8) | texel.b : rgb;
                auto& dst = b.argb[static_cast<size_t>(by * b.width + bx)];
                // Where glyphs overlap, the stronger alpha wins and nothing is blended: 100 over
                // 180 leaves 180. The pixel is made unsigned before the shift, because one with an
                // alpha of 128 or more is negative as an int and would shift in sign bits.
                if (a8 > (static_cast<uint32_t>(dst) >> 24)) dst = static_cast<int32_t>((a8 << 24) | own);
            }
    }
    return b;
}
