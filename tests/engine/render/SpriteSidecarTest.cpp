/*
 * Loads a sprite from a PNG with an optional JSON file of the same name beside it, and checks
 * which border, pivot and scale result and that bad JSON makes the load fail. The content roots
 * and the cache are shared state, so the fixture points them at a temporary folder before each
 * test and restores the roots afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "support/Testing.h"

namespace {
// A 40x20 picture in a temporary content root, with whatever sidecar a case writes beside it.
class SpriteSidecar : public TempFolderTest {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(temp / "art");
        ASSERT_TRUE(Texture::Create(40, 20)->SavePNG((temp / "art/panel.png").string()));
        Resources::SetRoots({temp.path().string()});
        Resources::ClearCache();
    }
    void TearDown() override {
        Resources::ClearCache();
        Resources::SetRoots({"content", "build/content"});
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // load; a second call replaces the first text.
    void Sidecar(const std::string& json) { std::ofstream(temp / "art/panel.json") << json; }
};
}  // namespace

TEST_F(SpriteSidecar, GivesBorderPivotAndScale) {
    Sidecar(R"({"size": [20.0, 10.0], "pixels": [40, 20], "pixelsPerUnit": 2.0,
                "border": [8.0, 4.0, 6.0, 2.0], "pivot": [0.25, 1.0]})");
    auto s = Resources::Load<Sprite>("art/panel");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->border(), Vector4(8, 4, 6, 2));
    EXPECT_EQ(s->pivot(), Vector2(0.25f, 1.0f));
    // Two pixels a canvas unit: half the size a plain picture of those pixels has.
    EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 200.0f);
    // Stays in pixels, 40x20, not the 20x10 of the sidecar's size.
    EXPECT_EQ(s->rect(), Rect(0, 0, 40, 20));
}

TEST_F(SpriteSidecar, WithoutOneThePictureIsPlain) {
    auto s = Resources::Load<Sprite>("art/panel");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->hasBorder());
    EXPECT_EQ(s->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 100.0f);
}

TEST_F(SpriteSidecar, ABrokenOneIsAContentErrorNamingTheFile) {
    // Among these, 41 disagrees with the picture's width of 40, and borders of 30 and 20 add up to
    // 50, more than that width.
    const char* broken[] = {
        "{not json",
        R"({"pixels": [41, 20]})",
        R"({"border": [30, 0, 20, 0]})",
        R"({"border": [-1, 0, 0, 0]})",
        R"({"border": [1, 2, 3]})",
        R"({"pixelsPerUnit": 0})",
        R"({"pivot": ["a", 0]})",
    };
    for (const char* json : broken) {
        SCOPED_TRACE(json);
        // Keeps an earlier case's load from answering for this one.
        Resources::ClearCache();
        Sidecar(json);
        ExpectErrors e("panel.json");
        // The failure arrives as a null sprite plus a reported error, not as an exception.
        EXPECT_FALSE(Resources::Load<Sprite>("art/panel"));
    }
}
