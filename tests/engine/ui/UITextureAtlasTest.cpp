// A picture shared into the glyph atlas lands whole, with its edge pixels repeated around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/UITextureAtlas.h"
#include "support/Testing.h"

TEST(UITextureAtlasTest, APictureIsCopiedWithItsEdgesRepeatedAroundIt) {
    UITextureAtlas::Reset();
    // Three by two, every pixel its own colour.
    auto picture = Texture::Create(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture->SetPixel(x, y, Color32(uint8_t(40 * x + 10), uint8_t(100 * y + 20), 7, 255));
    Rect uv;
    ASSERT_TRUE(UITextureAtlas::Find(picture, uv));
    const Texture& page = *GlyphAtlas::instance().texture();
    const int x0 = int(std::lround(uv.x * float(page.width()))), y0 = int(std::lround(uv.y * float(page.height())));
    constexpr int p = UITextureAtlas::kPadding;
    for (int y = -p; y < 2 + p; ++y)
        for (int x = -p; x < 3 + p; ++x) {
            const int sx = std::clamp(x, 0, 2), sy = std::clamp(y, 0, 1);
            EXPECT_EQ(page.GetPixel32(x0 + x, y0 + y), picture->GetPixel32(sx, sy)) << "at " << x << "," << y;
        }
    UITextureAtlas::Reset();
}

TEST(UITextureAtlasTest, APictureDrawnSmallIsCopiedReducedAndWholeOnceDrawnLarger) {
    struct Case {
        float magnification;
        int width, height, level;
    };
    for (const Case& c : {Case{Mathf::Infinity, 120, 120, 0}, Case{1, 120, 120, 0}, Case{0.6f, 120, 120, 0},
                          Case{0.5f, 120, 120, 1}, Case{0.25f, 120, 120, 2}, Case{0.05f, 120, 120, 2},
                          Case{0.25f, 122, 120, 1}, Case{0.25f, 121, 120, 0}, Case{0.1f, 1, 1, 0}})
        EXPECT_EQ(UITextureAtlas::LevelFor(c.magnification, c.width, c.height), c.level)
            << c.magnification << " " << c.width << "x" << c.height;

    UITextureAtlas::Reset();
    // Half of it opaque red, half clear black: a plain average would darken the reduced pixel.
    auto picture = Texture::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) picture->SetPixel(x, y, x < 2 ? Color32(255, 0, 0, 255) : Color32(0, 0, 0, 0));
    const Texture& page = *GlyphAtlas::instance().texture();
    auto corner = [&](const Rect& uv) {
        return Vector2Int(int(std::lround(uv.x * float(page.width()))), int(std::lround(uv.y * float(page.height()))));
    };
    Rect uv;
    float growth = 0;
    ASSERT_TRUE(UITextureAtlas::Find(picture, uv, 0.25f, &growth));
    EXPECT_NEAR(uv.width * float(page.width()), 1, 1e-3) << "a quarter of its side";
    EXPECT_FLOAT_EQ(growth, 1) << "its copy shows one window pixel for each of its own";
    EXPECT_EQ(page.GetPixel32(corner(uv).x, corner(uv).y), Color32(255, 0, 0, 128));

    // Drawn at its size, the coarse copy no longer does: it is copied whole.
    ASSERT_TRUE(UITextureAtlas::Find(picture, uv, 1, &growth));
    EXPECT_NEAR(uv.width * float(page.width()), 4, 1e-3);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(page.GetPixel32(corner(uv).x + x, corner(uv).y + 1), picture->GetPixel32(x, 1));
    // And it stays whole when drawn small again.
    ASSERT_TRUE(UITextureAtlas::Find(picture, uv, 0.25f, &growth));
    EXPECT_NEAR(uv.width * float(page.width()), 4, 1e-3);
    EXPECT_FLOAT_EQ(growth, 4);
    UITextureAtlas::Reset();
}

TEST(UITextureAtlasTest, SmallPicturesTakeAShelfOfTheirOwnBesideTallOnes) {
    GlyphAtlas::Reset();
    auto& glyphs = GlyphAtlas::instance();
    ASSERT_EQ(glyphs.width(), 1024);
    int x = 0, y = 0;
    ASSERT_TRUE(glyphs.PlaceImage(500, 240, x, y));
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(glyphs.PlaceImage(30, 30, x, y)) << i;
    ASSERT_TRUE(glyphs.PlaceImage(500, 240, x, y));
    EXPECT_EQ(y, 1) << "the second tall one joins the first";
    // One row of tall pictures and one of small ones, not two tall rows.
    EXPECT_LE(glyphs.imageRows(), 1 + 241 + 31);
    GlyphAtlas::Reset();
}
