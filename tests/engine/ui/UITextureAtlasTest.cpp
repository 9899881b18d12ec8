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
