/*
 * Turns a list of strings into one bitmap atlas with the Android plug-in and hands back sprites
 * looked up by string. RenderTextToAtlas stores the strings and the callback in one static state,
 * then asks the current logic to draw. The Android logic passes Java a proxy with two calls: one
 * runs the rectangle packer, the other delivers the finished pixels and rectangles. Those become a
 * texture, then a KivoNativeTextAtlas, and the state is emptied just before the callback runs. The
 * state holds a single request, so a second one made before the answer replaces the strings and
 * callback of the first.
 */
#include "ui/widgets/atlas/KivoNativeText.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Texture.h"
#include "platform/JavaBridge.h"
#include "util/core/KivoUtil.h"

namespace {
// Pairs the lists by index and stops at the shortest: three strings with two rectangles give two
// sprites. It runs before the atlas's base class is constructed, so it may pass the atlas pointer
// on but must not read through it.
OrderedMap<std::string, KivoAtlasSprite> SpritesOf(KivoAtlas* atlas, const std::vector<std::string>& strings,
                                                   const std::vector<float>& x, const std::vector<float>& y,
                                                   const std::vector<float>& w, const std::vector<float>& h) {
    OrderedMap<std::string, KivoAtlasSprite> sprites;
    for (size_t i = 0; i < x.size(); ++i) {
        if (i >= strings.size() || i >= y.size() || i >= w.size() || i >= h.size()) break;
        // A repeated string keeps the later rectangle.
        sprites.Set(strings[i], KivoAtlasSprite{atlas, strings[i], Rect(x[i], y[i], w[i], h[i])});
    }
    return sprites;
}

// A null Java value counts as an empty list, so SpritesOf then makes no sprites instead of
// failing.
std::vector<float> FloatsOf(const JavaValue& v) {
    std::vector<float> out;
    if (v.isNull()) return out;
    for (const JavaValue& e : v.AsArray()) out.push_back(static_cast<float>(e.AsDouble()));
    return out;
}

// Takes the field as a member pointer so that one function serves all four getters. Each array
// keeps the order of the rectangles, so index i means the same rectangle in all of them.
JavaValue ArrayOf(const std::vector<KivoRect>& rects, float KivoRect::*field) {
    JavaValue::Array a;
    for (const KivoRect& r : rects) a.emplace_back(static_cast<double>(r.*field));
    return a;
}

// The strings are kept until the answer because the renderer sends back only a texture and
// rectangles; the sprites get their names by matching index.
struct HandlerState {
    std::unique_ptr<KivoINativeTextRendererLogic> logic;
    KivoNativeTextHandler::OnNativeTextAtlasCreated onCompleteCB;
    std::optional<std::vector<std::string>> lastRenderedStrings;
};
HandlerState& State() {
    static HandlerState state;
    // Registered once, on first use. A reset also drops a logic set through SetLogic, so the next
    // logic() call makes the Android one again.
    static StaticReset::Registration reset([] { state = {}; });
    return state;
}
}  // namespace

KivoNativeTextAtlas::KivoNativeTextAtlas(const std::vector<std::string>& strings, Shared<Texture> texture,
                                         const std::vector<float>& x, const std::vector<float>& y,
                                         const std::vector<float>& widths, const std::vector<float>& heights)
    : KivoAtlas(std::move(texture), SpritesOf(this, strings, x, y, widths, heights)) {}

Shared<JavaObject> KivoTexturePackerResultsAndroidProxy::Create(KivoTexturePackerResults results) {
    auto proxy = MakeShared<JavaObject>(std::string(CLASS_NAME));
    // All the calls below share this one copy, which lives as long as any of them.
    // NormalizePackedRects therefore changes what later getter calls return, and calling it twice
    // would divide twice.
    auto r = std::make_shared<KivoTexturePackerResults>(std::move(results));
    proxy->Define("GetWidth", [r](const JavaArgs&) { return JavaValue(r->width); });
    proxy->Define("GetHeight", [r](const JavaArgs&) { return JavaValue(r->height); });
    proxy->Define("GetPackedTextureX", [r](const JavaArgs&) { return ArrayOf(r->packedRects, &KivoRect::x); });
    proxy->Define("GetPackedTextureY", [r](const JavaArgs&) { return ArrayOf(r->packedRects, &KivoRect::y); });
    proxy->Define("GetPackedTextureWidth", [r](const JavaArgs&) { return ArrayOf(r->packedRects, &KivoRect::width); });
    proxy->Define("GetPackedTextureHeight",
                  [r](const JavaArgs&) { return ArrayOf(r->packedRects, &KivoRect::height); });
    proxy->Define("NormalizePackedRects", [r](const JavaArgs&) {
        r->NormalizePackedRects();
        return JavaValue();
    });
    return proxy;
}

// Packs alpha into the top byte, then red, green and blue. Clamping to -1..256 before the cast
// keeps huge values inside int range, where the conversion is defined; NaN would pass through the
// clamp, so it becomes 0 first. A channel of 0.5 gives 127.5 and so 127; opaque red gives
// 0xFFFF0000.
int32_t KivoAndroidTextRendererLogic::ColorToAndroidInt(const Color& c) {
    auto channel = [](float v) {
        float scaled = v * 255.0f;
        if (std::isnan(scaled)) return 0u;
        return static_cast<uint32_t>(
            std::clamp(static_cast<int>(std::trunc(std::clamp(scaled, -1.0f, 256.0f))), 0, 255));
    };
    uint32_t argb = (channel(c.a) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
    return static_cast<int32_t>(argb);
}

Color32 KivoAndroidTextRendererLogic::AndroidIntToColor(int32_t argb) {
    // An opaque colour is a negative int because alpha fills the sign bit; the unsigned copy makes
    // the shifts bring in zeros.
    auto u = static_cast<uint32_t>(argb);
    return Color32(static_cast<uint8_t>((u >> 16) & 0xFF), static_cast<uint8_t>((u >> 8) & 0xFF),
                   static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>((u >> 24) & 0xFF));
}

void KivoAndroidTextRendererLogic::RenderText(const std::vector<std::string>& strings, float fontSize, float maxWidth,
                                              OnNativeTextRendered callback, const Color& color) {
    Shared<JavaObject> cb = KivoAndroidTextRendererLogicCB::Create(std::move(callback));
    Color c = color;
    // Compares the squared length of all four channels with a tiny threshold, so a colour of all
    // zeros is drawn as opaque black, while black with a visible alpha stays as given.
    if (c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 9.99999944e-11f) c = Color(0, 0, 0, 1);
    JavaValue::Array encoded;
    for (const std::string& s : strings) {
        auto e = KivoUtil::EncodeStringForAndroidJava(s);
        // A string that cannot be encoded still takes a slot as null, so the array keeps its
        // length and later entries keep their index.
        encoded.push_back(e ? JavaValue(*e) : JavaValue(nullptr));
    }
    JavaBridge::CallStatic(ANDROID_TEXT_RENDERER_CLASS_NAME, "RenderText",
                           {JavaValue(std::move(encoded)), JavaValue(static_cast<double>(fontSize)),
                            JavaValue(static_cast<double>(maxWidth)), JavaValue(cb), JavaValue(ColorToAndroidInt(c))});
}

Shared<JavaObject> KivoAndroidTextRendererLogicCB::Create(
    KivoINativeTextRendererLogic::OnNativeTextRendered textRenderedCB) {
    auto proxy = MakeShared<JavaObject>(std::string(TEXT_RENDERER_ANDROID_CLASS_NAME));
    // The values of GetPackedX are taken as widths and those of GetPackedY as heights. With no
    // argument both lists are empty and a bin without rectangles is the answer.
    proxy->Define("PackRectangles", [](const JavaArgs& args) {
        Shared<JavaObject> dims = args.empty() ? Shared<JavaObject>{} : args[0].AsObject();
        std::vector<float> widths, heights;
        if (dims) {
            widths = FloatsOf(dims->Call("GetPackedX"));
            heights = FloatsOf(dims->Call("GetPackedY"));
        }
        // The packer throws when there are fewer heights than widths, so missing heights become 0
        // here and surplus ones are dropped.
        heights.resize(widths.size(), 0.0f);
        return JavaValue(
            KivoTexturePackerResultsAndroidProxy::Create(KivoTexturePacker::PackRectangles(widths, heights)));
    });
    proxy->Define("OnNativeTextRendered", [textRenderedCB](const JavaArgs& args) {
        Shared<JavaObject> atlas = args.empty() ? Shared<JavaObject>{} : args[0].AsObject();
        if (atlas) OnNativeTextRendered(*atlas, textRenderedCB);
        return JavaValue();
    });
    return proxy;
}

void KivoAndroidTextRendererLogicCB::OnNativeTextRendered(
    JavaObject& atlasObject, const KivoINativeTextRendererLogic::OnNativeTextRendered& textRenderedCB) {
    int w = atlasObject.Call("GetAtlasWidth").AsInt();
    int h = atlasObject.Call("GetAtlasHeight").AsInt();
    if (w <= 0 || h <= 0) throw ArgumentException("the native text atlas has no pixels");
    auto texture = Texture::Create(w, h, TextureFormat::RGBA32, false);
    texture->name = "KivoAndroidTextRendererAtlas";
    JavaValue pixels = atlasObject.Call("GetAtlasColors");
    const JavaValue::Array& src = pixels.AsArray();
    std::vector<Color32> colors(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        int x = static_cast<int>(i % static_cast<size_t>(w));
        // The source counts rows from the top, the texture from the bottom. In a 4 x 3 atlas,
        // pixel 0 goes to index 8 and pixel 5 (second row, second column) to row 1, index 5.
        // Pixels beyond w * h get a negative row and are skipped below.
        int row = h - 1 - static_cast<int>(i / static_cast<size_t>(w));
        long target = static_cast<long>(row) * w + x;
        if (target < 0 || target >= static_cast<long>(colors.size())) {
            Log::Error(Format("[{0}, {1}, {2}]", i, row, target));
            continue;
        }
        colors[static_cast<size_t>(target)] = KivoAndroidTextRendererLogic::AndroidIntToColor(src[i].AsInt());
    }
    // A short array leaves the rest transparent rather than reading past it.
    colors.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    texture->SetPixels32(colors);
    texture->Apply(false, true);
    std::vector<float> x = FloatsOf(atlasObject.Call("GetPackedX"));
    std::vector<float> y = FloatsOf(atlasObject.Call("GetPackedY"));
    std::vector<float> widths = FloatsOf(atlasObject.Call("GetPackedWidths"));
    std::vector<float> heights = FloatsOf(atlasObject.Call("GetPackedHeights"));
    // The pointers refer to local vectors, so the receiver must copy what it needs before it
    // returns.
    textRenderedCB(texture, &x, &y, &widths, &heights);
}

void KivoUnsupportedTextRenderLogic::RenderText(const std::vector<std::string>&, float, float,
                                                OnNativeTextRendered callback, const Color&) {
    // The empty texture makes OnNativeTextHasRendered call the requester back with null.
    callback({}, nullptr, nullptr, nullptr, nullptr);
}

// Creates the Android logic on first need, also after SetLogic was given null. The reference holds
// only until the logic is replaced or reset.
KivoINativeTextRendererLogic& KivoNativeTextHandler::logic() {
    HandlerState& s = State();
    if (!s.logic) s.logic = std::make_unique<KivoAndroidTextRendererLogic>();
    return *s.logic;
}

void KivoNativeTextHandler::SetLogic(std::unique_ptr<KivoINativeTextRendererLogic> l) { State().logic = std::move(l); }

void KivoNativeTextHandler::RenderTextToAtlas(const std::vector<std::string>& strings, float fontSize, float maxWidth,
                                              OnNativeTextAtlasCreated callback, const Color& color) {
    if (strings.empty()) {
        if (callback) callback(nullptr);
        return;
    }
    HandlerState& s = State();
    // The state must be filled before the logic is called, since a logic may answer inside
    // RenderText. The strings go out as a reference into that state, which OnAtlasCreated resets,
    // so such a logic must not read them after answering.
    s.lastRenderedStrings = strings;
    s.onCompleteCB = std::move(callback);
    logic().RenderText(*s.lastRenderedStrings, fontSize, maxWidth,
                       KivoINativeTextRendererLogic::OnNativeTextRendered::Unowned(&OnNativeTextHasRendered), color);
}

void KivoNativeTextHandler::OnNativeTextHasRendered(Shared<Texture> texture, const std::vector<float>* x,
                                                    const std::vector<float>* y, const std::vector<float>* widths,
                                                    const std::vector<float>* heights) {
    HandlerState& s = State();
    if (texture) {
        static const std::vector<float> none;
        std::vector<std::string> strings = s.lastRenderedStrings.value_or(std::vector<std::string>{});
        // Missing arrays count as empty, which yields an atlas with a texture but no sprites.
        auto atlas = std::make_shared<KivoNativeTextAtlas>(strings, texture, x ? *x : none, y ? *y : none,
                                                           widths ? *widths : none, heights ? *heights : none);
        OnAtlasCreated(std::move(atlas));
        return;
    }
    auto callback = s.onCompleteCB;
    if (callback) callback(nullptr);
}

// Empties the state before calling back, so that a callback may start the next RenderTextToAtlas
// at once without its strings and callback being wiped afterwards.
void KivoNativeTextHandler::OnAtlasCreated(std::shared_ptr<KivoNativeTextAtlas> atlas) {
    HandlerState& s = State();
    s.lastRenderedStrings.reset();
    auto callback = s.onCompleteCB;
    s.onCompleteCB = {};
    if (callback) callback(std::move(atlas));
}
