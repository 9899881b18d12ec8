// Atlas building and the start-up check draw through an offscreen GL context.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/SharedHost.h"
#include "support/Testing.h"
#include "ui/widgets/atlas/KivoTexturePacker.h"

namespace {
class AtlasDrawingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override { Resources::SetRoots({SourcePath("content").string()}); }

    static Shared<Texture> Solid(int w, int h, Color32 c) {
        std::vector<Color32> px(static_cast<size_t>(w * h), c);
        return Texture::FromPixels(w, h, px);
    }
};

TEST_F(AtlasDrawingTest, PackedTexturesLandInTheirRectanglesUnblended) {
    Color32 red(255, 0, 0, 255), half(0, 0, 255, 128);
    auto a = Solid(4, 4, red), b = Solid(3, 2, half);
    auto atlas = Texture::Create(1, 1);
    KivoTexturePackerResults r = KivoTexturePacker::PackTextures(*atlas, {a, b}, false);
    ASSERT_EQ(r.packedRects.size(), 2u);
    ASSERT_EQ(atlas->width(), r.width);
    ASSERT_EQ(atlas->height(), r.height);
    for (int i = 0; i < 2; ++i) {
        const KivoRect& k = r.packedRects[static_cast<size_t>(i)];
        int x = static_cast<int>(k.x * r.width), y = static_cast<int>(k.y * r.height);
        Color32 got = atlas->GetPixel32(x, y);
        Color32 want = i == 0 ? red : half;
        EXPECT_EQ(got.r, want.r) << i;
        EXPECT_EQ(got.b, want.b) << i;
        EXPECT_NEAR(got.a, want.a, 1) << i;
    }
    // The gutter stays transparent.
    EXPECT_EQ(atlas->GetPixel32(r.width - 1, r.height - 1).a, 0);
}

// A picture keeps its rows the right way up in the atlas: a card face must not come out flipped.
TEST_F(AtlasDrawingTest, PackedTexturesKeepTheirOrientation) {
    Color32 dark(10, 10, 10, 255), light(240, 240, 240, 255);
    std::vector<Color32> px(8 * 8, light);
    for (int x = 0; x < 8; ++x) px[static_cast<size_t>(7 * 8 + x)] = dark;  // the top row (rows start at the bottom)
    auto picture = Texture::FromPixels(8, 8, px);
    auto filler = Solid(5, 5, light);
    auto atlas = Texture::Create(1, 1);
    KivoTexturePackerResults r = KivoTexturePacker::PackTextures(*atlas, {filler, picture}, false);
    ASSERT_EQ(r.packedRects.size(), 2u);
    const KivoRect& k = r.packedRects[1];
    int x0 = static_cast<int>(k.x * r.width), y0 = static_cast<int>(k.y * r.height);
    int h = static_cast<int>(k.height * r.height);
    EXPECT_EQ(atlas->GetPixel32(x0 + 3, y0 + h - 1).r, dark.r) << "top row of the picture";
    EXPECT_EQ(atlas->GetPixel32(x0 + 3, y0).r, light.r) << "bottom row of the picture";
}

// Readable pictures are copied into the atlas rather than drawn: the copy must hold exactly the
// bytes the drawing makes, clear texels' colours and part-clear alphas included, and leave the
// picture undecoded where it was.
TEST_F(AtlasDrawingTest, CopiedPicturesMatchDrawnOnesByteForByte) {
    uint32_t seed = 7;
    auto noise = [&](int w, int h) {
        std::vector<Color32> px(static_cast<size_t>(w * h));
        for (auto& c : px) {
            seed = seed * 1664525u + 1013904223u;
            c = Color32(uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), uint8_t(seed >> 3));
            if (seed % 5 == 0) c.a = 0;
        }
        return Texture::FromPixels(w, h, px);
    };
    const std::vector<Shared<Texture>> pictures{noise(13, 7), noise(5, 19), noise(9, 9)};
    // Encoded and not yet decoded, as a card face read from its file is.
    TempFolder temp;
    ASSERT_TRUE(pictures[1]->SavePNG((temp / "face.png").string()));
    auto lazy = Texture::LoadOnDemand((temp / "face.png").string());
    ASSERT_TRUE(lazy);
    const size_t encodedBytes = lazy->cpuBytes();
    const std::vector<Shared<Texture>> copied{pictures[0], lazy, pictures[2]};

    auto copy = Texture::Create(1, 1);
    KivoTexturePackerResults a = KivoTexturePacker::PackTextures(*copy, copied, false);
    // A picture kept on the GPU alone cannot be copied: the same set is drawn.
    auto onGpu = noise(9, 9);
    std::vector<Color32> same = pictures[2]->GetPixels32();
    onGpu->SetPixels32(same);
    onGpu->Apply(false, true);
    auto drawn = Texture::Create(1, 1);
    KivoTexturePackerResults b = KivoTexturePacker::PackTextures(*drawn, {pictures[0], pictures[1], onGpu}, false);

    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    ASSERT_EQ(a.packedRects.size(), b.packedRects.size());
    for (size_t i = 0; i < a.packedRects.size(); ++i) {
        EXPECT_EQ(a.packedRects[i].x, b.packedRects[i].x) << i;
        EXPECT_EQ(a.packedRects[i].y, b.packedRects[i].y) << i;
    }
    EXPECT_TRUE(copy->rawData() == drawn->rawData()) << "the copied atlas differs from the drawn one";
    EXPECT_EQ(copy->GetPixel32(a.width - 1, a.height - 1), Color32(0, 0, 0, 0)) << "the ground stays clear";
    EXPECT_EQ(lazy->cpuBytes(), encodedBytes) << "the picture kept the copy it was decoded into";
}

// An atlas that is only saved is packed row by row into the file that the copied atlas encodes
// to, with the same rectangles and the alphas it holds; what would be drawn gives none.
TEST_F(AtlasDrawingTest, AFileForAnAtlasIsTheCopiedAtlasEncoded) {
    uint32_t seed = 11;
    auto noise = [&](int w, int h, bool opaque = false) {
        std::vector<Color32> px(static_cast<size_t>(w * h));
        for (auto& c : px) {
            seed = seed * 1664525u + 1013904223u;
            c = Color32(uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), uint8_t(seed >> 3));
            if (seed % 5 == 0) c.a = opaque ? 255 : 0;
        }
        return Texture::FromPixels(w, h, px);
    };
    // Pictures that begin and end on rows in between the others', some decoded only for the
    // packing, so that a picture's room is taken again by one further down, and one wide enough
    // for the file's rows to be written into the rooms of rows further up again.
    auto encoded = [&](int w, int h) { return Texture::DecodeOnDemand(noise(w, h, true)->EncodeToPNG()); };
    const std::vector<Shared<Texture>> pictures{noise(13, 7),   noise(5, 19),   encoded(9, 9),   noise(30, 2),
                                                encoded(17, 3), encoded(4, 40), encoded(22, 11), noise(1, 1, true),
                                                encoded(8, 8),  noise(1100, 3)};
    auto atlas = Texture::Create(1, 1);
    const KivoTexturePackerResults a = KivoTexturePacker::PackTextures(*atlas, pictures, false);
    KivoTexturePackerResults b;
    const auto png = KivoTexturePacker::PackTexturesIntoPng(pictures, 4, 4, 1, Texture::maxSize(), b);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, a.width);
    ASSERT_EQ(png->height, a.height);
    ASSERT_GT(png->height, 20);
    ASSERT_EQ(b.width, a.width);
    EXPECT_EQ(b.packedRects, a.packedRects);
    EXPECT_TRUE(png->bytes == atlas->EncodeToPNG(false)) << "the file differs from the copied atlas's";
    const auto& raw = atlas->rawData();
    bool clear = false, opaque = false;
    for (size_t i = 3; i < raw.size(); i += 4) clear = clear || raw[i] == 0, opaque = opaque || raw[i] == 255;
    EXPECT_EQ(png->anyClear, clear);
    EXPECT_EQ(png->anyOpaque, opaque);
    EXPECT_TRUE(opaque);

    auto onGpu = noise(4, 4);
    onGpu->Apply(false, true);
    KivoTexturePackerResults none;
    EXPECT_FALSE(KivoTexturePacker::PackTexturesIntoPng({pictures[0], onGpu}, 4, 4, 1, Texture::maxSize(), none));
    EXPECT_TRUE(none.packedRects.empty());
    // A failed pack: the file of clear pixels of the size the atlas's own texture is left at.
    ExpectErrors e{"cannot pack"};
    const auto failed = KivoTexturePacker::PackTexturesIntoPng({noise(40, 40)}, 4, 4, 1, 32, none);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->width, 2);
    EXPECT_EQ(failed->height, 2);
    EXPECT_TRUE(failed->bytes == Texture::EncodeRowsToPNG(std::vector<uint8_t>(16, 0), 2, 2, false));
    EXPECT_TRUE(failed->anyClear);
    EXPECT_FALSE(failed->anyOpaque);
    EXPECT_TRUE(none.packedRects.empty());
}

TEST_F(AtlasDrawingTest, AFailedPackLeavesTheAtlasAlone) {
    auto atlas = Texture::Create(2, 2);
    ExpectErrors e{"cannot pack"};
    KivoTexturePackerResults r =
        KivoTexturePacker::PackTextures(*atlas, {Solid(40, 40, Color32(1, 2, 3, 4))}, 4, 4, 1, 32, false);
    EXPECT_EQ(r.width, 0);
    EXPECT_TRUE(r.packedRects.empty());
    EXPECT_EQ(atlas->width(), 2);
}

TEST_F(AtlasDrawingTest, StartUpCheckSeesItsPixelOnTheFirstTry) {
    int calls = 0;
    KivoTexturePacker::TexturePackerFunctionalityCheckResults got;
    KivoTexturePacker::PerformTexturePackerFunctionalityCheck(
        20, KivoTexturePacker::OnFunctionalityChecked::Unowned(
                [&](const KivoTexturePacker::TexturePackerFunctionalityCheckResults& r) {
                    ++calls;
                    got = r;
                }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got.isFunctionalityAvailable);
    EXPECT_EQ(got.numTries, 1);
    SceneManager::instance().Reset();
}
}  // namespace
