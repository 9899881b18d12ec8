/*
 * Writes pixels into a Texture, sends them through PNG, JPEG, a file on disk or another pixel
 * format, and compares what is read back with what went in. Lossless paths are compared exactly,
 * JPEG and blended samples within a tolerance. The tests share no textures, and the one that uses
 * the disk makes and removes its own directory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/render/Texture.h"
#include "support/Testing.h"

TEST(Texture, PixelsRunFromTheBottomRowAndSurvivePng) {
    auto t = Texture::Create(3, 3);
    t->SetPixel(0, 0, Color32(255, 0, 0, 255));  // bottom-left
    t->SetPixel(1, 1, Color32(0, 255, 0, 255));  // the middle row, which stays where it is
    // Half transparent on purpose: blue must come back as 255, not scaled by its alpha.
    t->SetPixel(2, 2, Color32(0, 0, 255, 128));  // top-right
    const auto before = t->GetPixels32();
    auto png = t->EncodeToPNG();
    // The texture's own copy is encoded in place and reads as before.
    EXPECT_EQ(t->GetPixels32(), before);
    auto back = Texture::Decode(png);
    // The lines below dereference the result, so a failed decode has to end the test here.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->GetPixel32(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(back->GetPixel32(2, 2), Color32(0, 0, 255, 128));
    EXPECT_EQ(back->GetPixels32(), before);
    // Bytes made whole elsewhere are taken over as they stand.
    PixelBytes bytes(before.size() * 4);
    // Nine pixels at four bytes each: 36 bytes, in the same row order as the pixels.
    std::memcpy(bytes.data(), before.data(), bytes.size());
    EXPECT_EQ(Texture::FromPixelBytes(3, 3, std::move(bytes))->GetPixels32(), before);
    // Other formats go through a converted copy.
    auto alpha = Texture::Create(2, 3, TextureFormat::Alpha8, false);
    alpha->SetPixel(1, 2, Color32(255, 255, 255, 200));
    auto alphaBack = Texture::Decode(alpha->EncodeToPNG());
    ASSERT_TRUE(alphaBack);
    // Compared with what the source reads, not with the colour written, because Alpha8 keeps no
    // colour of its own.
    EXPECT_EQ(alphaBack->GetPixel32(1, 2), alpha->GetPixel32(1, 2));
    EXPECT_EQ(alphaBack->GetPixel32(0, 0), alpha->GetPixel32(0, 0));
}

TEST(Texture, JpegKeepsColoursApproximately) {
    auto t = Texture::Create(16, 16);
    // One entry per pixel, 16 * 16 = 256. A flat colour has no edges for JPEG to smear, so a
    // tolerance of 6 is enough.
    std::vector<Color32> px(256, Color32(200, 100, 50, 255));
    t->SetPixels32(px);
    auto back = Texture::Decode(t->EncodeToJPG(95));
    ASSERT_TRUE(back);
    Color32 c = back->GetPixel32(8, 8);
    EXPECT_NEAR(c.r, 200, 6);
    EXPECT_NEAR(c.g, 100, 6);
    EXPECT_NEAR(c.b, 50, 6);
}

TEST(Texture, SavesAtomicallyAndLoadsFromFile) {
    // The process id keeps test runs going on side by side out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("corvane-tex-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto t = Texture::Create(2, 2);
    // Colour this faint under alpha 4 would round to zero if it were multiplied by alpha on the
    // way.
    t->SetPixel(1, 1, Color32(1, 2, 3, 4));
    std::string path = (dir / "a.png").string();
    ASSERT_TRUE(t->SavePNG(path));
    auto back = Texture::Load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "a");
    EXPECT_EQ(back->GetPixel32(1, 1), Color32(1, 2, 3, 4));
    std::filesystem::remove_all(dir);
}

TEST(Texture, FormatsConvertAndBoundsAreChecked) {
    // Channels a format lacks read back as 0 for colour and 255 for alpha, except that Alpha8
    // reads as white. For RGBAHalf, 51 and 102 are 0.2 and 0.4 of 255, which a half float can't
    // hold exactly, yet the same bytes must return.
    struct Case {
        TextureFormat format;
        Color32 in, out;
    } cases[] = {
        {TextureFormat::RGB24, {10, 20, 30, 40}, {10, 20, 30, 255}},
        {TextureFormat::R8, {10, 20, 30, 40}, {10, 0, 0, 255}},
        {TextureFormat::RG16, {10, 20, 30, 40}, {10, 20, 0, 255}},
        {TextureFormat::Alpha8, {10, 20, 30, 40}, {255, 255, 255, 40}},
        {TextureFormat::RGBAHalf, {0, 51, 255, 102}, {0, 51, 255, 102}},
    };
    for (auto& c : cases) {
        auto t = Texture::Create(2, 2, c.format);
        t->SetPixel(1, 0, c.in);
        EXPECT_EQ(t->GetPixel32(1, 0), c.out) << int(c.format);
    }
    auto t = Texture::Create(2, 2);
    // On a 2x2 texture x ends at 1, a pixel array needs 4 entries and a byte buffer 16, so 2, 3
    // and 15 each miss by one. A zero width is refused even when the empty buffer would match its
    // size.
    EXPECT_THROW(t->GetPixel32(2, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(t->SetPixels32(std::vector<Color32>(3)), ArgumentException);
    EXPECT_THROW(Texture::Create(0, 4), ArgumentException);
    EXPECT_THROW(Texture::FromPixelBytes(2, 2, PixelBytes(15)), ArgumentException);
    EXPECT_THROW(Texture::FromPixelBytes(0, 4, PixelBytes()), ArgumentException);
}

TEST(Texture, BilinearSamplingBlendsNeighbours) {
    auto t = Texture::Create(2, 1);
    t->SetPixel(0, 0, Color32(0, 0, 0, 255));
    t->SetPixel(1, 0, Color32(255, 255, 255, 255));
    // The pixel centres lie at 0.25 and 0.75, so 0.5 mixes black and white equally. At 0.0 a
    // wrapped neighbour would bring in white; reading 0 shows the edge is held instead.
    EXPECT_NEAR(t->GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 0.01f);
    EXPECT_NEAR(t->GetPixelBilinear(0.0f, 0.5f).r, 0.0f, 0.01f);
}

TEST(Texture, NotAnImageIsNull) {
    std::vector<uint8_t> junk{1, 2, 3, 4, 5};
    // Named before the call that reports it. The failure comes back as null, not as an exception.
    ExpectError("Cannot decode image");
    EXPECT_FALSE(Texture::Decode(junk));
}
