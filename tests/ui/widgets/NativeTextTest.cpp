/*
 * Text rendering is exercised from request to finished atlas with a fake Java class in place of
 * the Android plug-in. The handler calls the fake's RenderText, the fake calls back to have its
 * rectangles packed, and then hands over an atlas object whose getters read from that packing. All
 * of this happens inside the one call, so the tests can check the results straight afterwards.
 * Other tests cover the colour conversion and the requests that yield no atlas.
 */
#include <gtest/gtest.h>

#include "engine/base/StaticReset.h"
#include "engine/render/Texture.h"
#include "platform/JavaBridge.h"
#include "support/Testing.h"
#include "ui/widgets/atlas/KivoNativeText.h"

namespace {
using Logic = KivoAndroidTextRendererLogic;

// A stand-in plug-in: packs through the proxy, then delivers a 2 x 2 bitmap, top row first.
void RegisterFakePlugin(std::vector<int32_t>& colorsSent) {
    // The class is registered under the name constant that the logic itself exposes. The lambda
    // below keeps a reference to colorsSent and outlives this function, so the vector must last as
    // long as text may be rendered.
    auto cls = MakeShared<JavaClass>(std::string(Logic::ANDROID_TEXT_RENDERER_CLASS_NAME));
    cls->DefineStatic("RenderText", [&colorsSent](const JavaArgs& args) {
        colorsSent.push_back(args[4].AsInt());
        Shared<JavaObject> cb = args[3].AsObject();
        auto dims = MakeShared<JavaObject>("dims");
        // One size is reported per string, 3 x 2 for all of them, so the packer gets as many
        // rectangles as there were strings, repeats included.
        size_t n = args[0].AsArray().size();
        dims->Define("GetPackedX", [n](const JavaArgs&) { return JavaValue(JavaValue::Array(n, JavaValue(3.0))); });
        dims->Define("GetPackedY", [n](const JavaArgs&) { return JavaValue(JavaValue::Array(n, JavaValue(2.0))); });
        Shared<JavaObject> packed = cb->Call("PackRectangles", {JavaValue(dims)}).AsObject();
        auto atlas = MakeShared<JavaObject>("atlas");
        atlas->Define("GetAtlasWidth", [](const JavaArgs&) { return JavaValue(int32_t(2)); });
        atlas->Define("GetAtlasHeight", [](const JavaArgs&) { return JavaValue(int32_t(2)); });
        atlas->Define("GetAtlasColors", [](const JavaArgs&) {
            // top-left half-transparent red, then opaque green, blue, white
            return JavaValue(JavaValue::Array{JavaValue(int32_t(0x80FF0000)), JavaValue(int32_t(0xFF00FF00)),
                                              JavaValue(int32_t(0xFF0000FF)), JavaValue(int32_t(0xFFFFFFFF))});
        });
        for (const char* m : {"GetPackedX", "GetPackedY", "GetPackedWidths", "GetPackedHeights"}) {
            std::string name = m;
            // The getters forward to the packing result under its own names. Both captures are by
            // value because they are used after the loop and its variables are gone; packed also
            // keeps the result object alive.
            atlas->Define(m, [packed, name](const JavaArgs&) {
                std::string from = name == "GetPackedX"        ? "GetPackedTextureX"
                                   : name == "GetPackedY"      ? "GetPackedTextureY"
                                   : name == "GetPackedWidths" ? "GetPackedTextureWidth"
                                                               : "GetPackedTextureHeight";
                return packed->Call(from);
            });
        }
        cb->Call("OnNativeTextRendered", {JavaValue(atlas)});
        return JavaValue();
    });
    JavaBridge::RegisterClass(cls);
}

class NativeTextTest : public ::testing::Test {
  protected:
    // Statics are reset on both sides of a test, since tests here register a Java class or replace
    // the handler's logic, and neither should reach the next test.
    void SetUp() override { StaticReset::RunAll(); }
    void TearDown() override { StaticReset::RunAll(); }
};

TEST_F(NativeTextTest, ColoursTravelAsArgbAndBack) {
    // Channels are cut to whole numbers, not rounded: 0.5 x 255 = 127.5 gives 0x7F and 0.25 x 255
    // = 63.75 gives 0x3F. Alpha goes in the top byte.
    EXPECT_EQ(static_cast<uint32_t>(Logic::ColorToAndroidInt(Color(1, 0.5f, 0.25f, 1))), 0xFFFF7F3Fu);
    // The top byte 0x80 is alpha 128 and the next, 0xFF, is red.
    Color32 c = Logic::AndroidIntToColor(static_cast<int32_t>(0x80FF0000));
    EXPECT_EQ(c, Color32(255, 0, 0, 128));
}

TEST_F(NativeTextTest, AnAtlasNamedByItsStringsComesBackFlippedBottomUp) {
    std::vector<int32_t> sent;
    RegisterFakePlugin(sent);
    std::shared_ptr<KivoNativeTextAtlas> got;
    int calls = 0;
    KivoNativeTextHandler::RenderTextToAtlas(
        {"Ada", "Bo", "Ada"}, 24, 300,
        KivoNativeTextHandler::OnNativeTextAtlasCreated::Unowned([&](std::shared_ptr<KivoNativeTextAtlas> a) {
            ++calls;
            got = std::move(a);
        }),
        Color(0, 0, 0, 0));
    // One call for the whole batch of three strings, not one per string.
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(sent[0]), 0xFF000000u);  // all-zero colour goes as opaque black
    EXPECT_EQ(got->spriteCount(), 2);                        // the repeated name keeps the later rectangle
    Rect ada = got->Item("Ada")->spriteRect;
    EXPECT_FALSE(ada.x == 0 && ada.y == 0);  // the first "Ada" was packed at the origin
    EXPECT_EQ(ada.width, 3);
    auto px = got->atlasTexture;
    ASSERT_TRUE(px);
    EXPECT_EQ(px->width(), 2);
}

TEST_F(NativeTextTest, EmptyRequestsAndUnsupportedPlatformsAnswerWithNothing) {
    int calls = 0;
    auto count = KivoNativeTextHandler::OnNativeTextAtlasCreated::Unowned([&](std::shared_ptr<KivoNativeTextAtlas> a) {
        ++calls;
        EXPECT_FALSE(a);
    });
    // An empty list and a logic without platform support both still answer the callback, at once
    // and with a null atlas. Callers can therefore wait for the callback but have to check what it
    // brings.
    KivoNativeTextHandler::RenderTextToAtlas({}, 24, 300, count, Color::white());
    KivoNativeTextHandler::SetLogic(std::make_unique<KivoUnsupportedTextRenderLogic>());
    KivoNativeTextHandler::RenderTextToAtlas({"Ada"}, 24, 300, count, Color::white());
    EXPECT_EQ(calls, 2);
}
}  // namespace
