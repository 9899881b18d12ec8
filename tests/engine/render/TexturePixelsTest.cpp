#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderTestHost.h"
#include "engine/base/Exception.h"
#include "engine/render/FileIO.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "support/Testing.h"

namespace {
// A 3x2 picture with a colour in each pixel, half-transparent and clear ones among them, as a
// decoded image file.
Shared<Texture> DecodedPicture(Shared<Texture>& original) {
    original = Texture::Create(3, 2);
    const Color32 px[] = {{255, 0, 0, 255}, {0, 255, 0, 255},    {0, 0, 255, 128},
                          {10, 20, 30, 0},  {200, 100, 50, 255}, {1, 2, 3, 4}};
    original->SetPixels32(px);
    return Texture::Decode(original->EncodeToPNG());
}

// The texture drawn pixel for pixel onto a target of its size.
std::vector<Color32> Drawn(const Shared<Texture>& t) {
    auto rt = RenderTarget::Create(t->width(), t->height());
    RenderTarget::SetActive(rt);
    Graphics::Clear(true, true, Color(0, 0, 0, 0));
    Graphics::PushPixelMatrix(t->width(), t->height(), false);
    Graphics::DrawTexture(Rect(0, 0, float(t->width()), float(t->height())), t);
    Graphics::PopMatrix();
    RenderTarget::SetActive(nullptr);
    return rt->ReadPixels32();
}
}  // namespace

using TexturePixels = RenderTest;

TEST_F(TexturePixels, ADecodedPictureLetsGoOfItsPixelsOnceUploadedAndReadsThemBackWhenAsked) {
    Shared<Texture> original;
    auto t = DecodedPicture(original);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->cpuBytes(), 3u * 2u * 4u);
    ASSERT_NE(t->Bind(), 0u);
    EXPECT_EQ(t->cpuBytes(), 0u) << "the GPU holds the pixels";
    EXPECT_TRUE(t->isReadable());

    EXPECT_EQ(t->GetPixel32(2, 0), Color32(0, 0, 255, 128));
    EXPECT_EQ(t->GetPixels32(), original->GetPixels32()) << "clear pixels keep their colour too";
    EXPECT_EQ(Texture::Decode(t->EncodeToPNG())->GetPixels32(), original->GetPixels32());
    // Once read, the pixels stay: a reader is likely to come back (hit tests).
    t->Apply();
    EXPECT_EQ(t->cpuBytes(), 3u * 2u * 4u);
}

TEST_F(TexturePixels, ChangingAPictureHeldByTheGpuKeepsItsOtherPixels) {
    Shared<Texture> original;
    auto t = DecodedPicture(original);
    ASSERT_NE(t->Bind(), 0u);
    ASSERT_EQ(t->cpuBytes(), 0u);
    t->SetPixel(1, 1, Color32(9, 9, 9, 255));
    t->Apply();
    auto expected = original->GetPixels32();
    expected[4] = Color32(9, 9, 9, 255);
    EXPECT_EQ(t->GetPixels32(), expected);
    auto drawn = Drawn(t);
    EXPECT_EQ(drawn[0], expected[0]);
    EXPECT_EQ(drawn[4], expected[4]);
}

TEST_F(TexturePixels, ABlockOfAPictureHeldOnlyByTheGpuReadsBackItsOwnPixels) {
    auto t = Texture::CreateOnGpu(3, 2);
    const Color32 px[] = {{1, 2, 3, 4},     {5, 6, 7, 8},     {9, 10, 11, 12},
                          {13, 14, 15, 16}, {17, 18, 19, 20}, {21, 22, 23, 24}};
    t->WritePixels32(0, 0, 3, 2, px);
    ASSERT_EQ(t->cpuBytes(), 0u);
    EXPECT_EQ(t->ReadPixels32(1, 0, 2, 2), (std::vector<Color32>{px[1], px[2], px[4], px[5]}));
    EXPECT_EQ(t->ReadPixels32(0, 1, 3, 1), (std::vector<Color32>{px[3], px[4], px[5]}));
    EXPECT_TRUE(t->ReadPixels32(2, 0, 2, 1).empty()) << "a block past the edge";
}

TEST_F(TexturePixels, APictureMadeOnTheGpuFromABlockOfRowsHoldsThatBlock) {
    // A 4 x 3 picture; the texture takes the 2 x 2 block from (1, 1) out of its rows.
    std::vector<Color32> picture;
    for (uint8_t i = 0; i < 12; ++i) picture.push_back({i, uint8_t(i * 2), uint8_t(i * 3), 255});
    auto block = Texture::CreateOnGpu(2, 2, std::span(picture).subspan(5), 4);
    EXPECT_EQ(block->cpuBytes(), 0u);
    EXPECT_EQ(block->ReadPixels32(0, 0, 2, 2), (std::vector<Color32>{picture[5], picture[6], picture[9], picture[10]}));
    auto drawn = Drawn(block);
    EXPECT_EQ(drawn[0], picture[5]);
    EXPECT_EQ(drawn[3], picture[10]);
    // Whole rows, and a texture written later as any kept on the GPU alone.
    auto whole = Texture::CreateOnGpu(4, 3, picture, 4);
    EXPECT_EQ(whole->GetPixels32(), picture);
    EXPECT_THROW(Texture::CreateOnGpu(2, 2, std::span(picture).subspan(7), 4), ArgumentException) << "too few rows";
    EXPECT_THROW(Texture::CreateOnGpu(4, 1, picture, 2), ArgumentException) << "rows overlapping";
}

TEST_F(TexturePixels, PixelsMadeOrWrittenInMemoryStay) {
    // Made textures are usually written again (glyphs, curves): they keep their copy.
    auto made = Texture::Create(4, 4);
    made->Apply();
    ASSERT_NE(made->Bind(), 0u);
    EXPECT_EQ(made->cpuBytes(), 64u);

    // A non-readable one has no reader left but the GPU.
    made->Apply(false, true);
    EXPECT_EQ(made->cpuBytes(), 0u);

    // Raw data or a new size make it a texture of the CPU's again.
    std::vector<uint8_t> raw(64, 7);
    made->LoadRawData(raw);
    made->Apply();
    EXPECT_EQ(made->cpuBytes(), 64u);
    EXPECT_TRUE(std::ranges::equal(made->rawData(), raw));
}

TEST_F(TexturePixels, APngLoadedOnDemandDecodesAtItsFirstDrawingOrReading) {
    TempFolder temp;
    Shared<Texture> original;
    DecodedPicture(original);
    const auto png = original->EncodeToPNG();
    const std::string path = (temp / "picture.png").string();
    ASSERT_TRUE(original->SavePNG(path));

    for (bool drawFirst : {true, false}) {
        SCOPED_TRACE(drawFirst ? "drawn first" : "read first");
        auto t = Texture::LoadOnDemand(path);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->name, "picture");
        EXPECT_EQ(t->size(), Vector2(3, 2));
        EXPECT_EQ(t->cpuBytes(), png.size()) << "only the file's bytes until it is used";
        if (drawFirst) {
            EXPECT_EQ(Drawn(t)[0], Color32(255, 0, 0, 255));
            EXPECT_EQ(t->cpuBytes(), 0u);
        }
        EXPECT_EQ(t->GetPixels32(), original->GetPixels32());
    }
}

TEST_F(TexturePixels, LoadingOnDemandRefusesWhatIsNoWholePngAndDecodesOtherImagesAtOnce) {
    TempFolder temp;
    Shared<Texture> original;
    DecodedPicture(original);
    auto png = original->EncodeToPNG();
    png.resize(png.size() - 5);  // cut short
    const std::string cut = (temp / "cut.png").string(), jpeg = (temp / "photo.jpg").string();
    ASSERT_TRUE(FileIO::WriteAtomic(cut, {reinterpret_cast<const char*>(png.data()), png.size()}, nullptr));
    ASSERT_TRUE(original->SaveJPG(jpeg));
    {
        ExpectErrors errors({"Cannot load image file", "Cannot read image file"});
        EXPECT_FALSE(Texture::LoadOnDemand(cut));
        EXPECT_FALSE(Texture::LoadOnDemand((temp / "none.png").string()));
    }
    auto photo = Texture::LoadOnDemand(jpeg);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->cpuBytes(), 3u * 2u * 4u);
}

TEST_F(TexturePixels, BytesDecodedOnDemandAndMadeNonReadableDecodeOnlyWhenDrawn) {
    Shared<Texture> original;
    auto eager = DecodedPicture(original);
    const auto png = original->EncodeToPNG();
    eager->Apply(false, true);

    auto lazy = Texture::DecodeOnDemand(png);
    ASSERT_TRUE(lazy);
    EXPECT_EQ(lazy->size(), Vector2(3, 2));
    lazy->Apply(false, true);
    EXPECT_FALSE(lazy->isReadable());
    EXPECT_EQ(lazy->cpuBytes(), png.size()) << "not decoded, nor uploaded, before it is drawn";
    EXPECT_EQ(Drawn(lazy), Drawn(eager));
    EXPECT_EQ(lazy->cpuBytes(), 0u);

    // Other images, and a PNG without its closing chunk, are decoded at once, as Decode takes them.
    TempFolder temp;
    const std::string jpeg = (temp / "photo.jpg").string();
    ASSERT_TRUE(original->SaveJPG(jpeg));
    const auto jpegBytes = FileIO::Read(jpeg);
    ASSERT_TRUE(jpegBytes);
    auto photo = Texture::DecodeOnDemand({reinterpret_cast<const uint8_t*>(jpegBytes->data()), jpegBytes->size()});
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->cpuBytes(), 3u * 2u * 4u);
    auto cut = png;
    cut.resize(cut.size() - 5);
    auto open = Texture::DecodeOnDemand(cut);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->cpuBytes(), 3u * 2u * 4u);
    EXPECT_EQ(open->GetPixels32(), original->GetPixels32());
    const std::vector<uint8_t> noImage(64, uint8_t(7));
    ExpectErrors errors({"Cannot decode image"});
    EXPECT_FALSE(Texture::DecodeOnDemand(noImage));
}

TEST_F(TexturePixels, PicturesDecodedAtTheirDrawingInTurnEachUploadTheirOwnPixels) {
    // A larger picture first, so that the smaller ones are decoded into room that held it.
    uint32_t seed = 7;
    std::vector<std::vector<Color32>> originals;
    std::vector<Shared<Texture>> lazy;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{40, 30}, {7, 5}, {40, 30}}) {
        std::vector<Color32> px(size_t(w) * size_t(h));
        for (auto& p : px) {
            seed = seed * 1664525u + 1013904223u;
            p = Color32(uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), 255);
        }
        lazy.push_back(Texture::DecodeOnDemand(Texture::FromPixels(w, h, px)->EncodeToPNG()));
        originals.push_back(std::move(px));
        ASSERT_NE(lazy.back()->Bind(), 0u);
        EXPECT_EQ(lazy.back()->cpuBytes(), 0u);
    }
    for (size_t i = 0; i < lazy.size(); ++i) EXPECT_EQ(lazy[i]->GetPixels32(), originals[i]) << i;
}

TEST_F(TexturePixels, PixelsReadForOneUseLeaveNoDecodedCopyBehind) {
    TempFolder temp;
    Shared<Texture> original;
    DecodedPicture(original);
    const std::string path = (temp / "picture.png").string();
    ASSERT_TRUE(original->SavePNG(path));
    const std::vector<uint8_t> expected(original->rawData().begin(), original->rawData().end());

    auto t = Texture::LoadOnDemand(path);
    ASSERT_TRUE(t);
    const size_t fileBytes = t->cpuBytes();
    PixelBytes scratch;
    auto read = t->PixelsForOneRead(scratch);
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.end()), expected);
    EXPECT_EQ(t->cpuBytes(), fileBytes) << "still only the file's bytes";
    // Into a larger scratch used before: its first bytes, whatever they held.
    PixelBytes used(expected.size() + 64, uint8_t(0xAB));
    read = t->PixelsForOneRead(used);
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.end()), expected);
    EXPECT_EQ(Drawn(t)[0], Color32(255, 0, 0, 255));
    ASSERT_EQ(t->cpuBytes(), 0u);

    // Held by the GPU alone: read back, and still not kept.
    read = t->PixelsForOneRead(scratch);
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.end()), expected);
    EXPECT_EQ(t->cpuBytes(), 0u);
}

TEST_F(TexturePixels, APngReadsBackPixelForPixelWhateverItsSizeAndContent) {
    // Noise compresses to more than one stored chunk; a single column has no left neighbours.
    struct Case {
        int w, h;
        bool noise;
    } cases[] = {{1, 1, false}, {1, 7, true}, {5, 3, true}, {640, 480, true}, {512, 512, false}};
    uint32_t seed = 12345;
    for (const Case& c : cases) {
        auto t = Texture::Create(c.w, c.h);
        std::vector<Color32> px(size_t(c.w) * size_t(c.h));
        for (size_t i = 0; i < px.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            px[i] = c.noise ? Color32(uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), uint8_t(seed))
                            : Color32(uint8_t(i % 7 * 30), 40, uint8_t(i / size_t(c.w)), i % 3 ? 255 : 0);
        }
        t->SetPixels32(px);
        // The rows against their left neighbours, and as they stand.
        for (bool leftFilter : {true, false}) {
            const auto png = leftFilter ? t->EncodeToPNG() : t->EncodeToPNG(false);
            auto back = Texture::Decode(png);
            ASSERT_TRUE(back) << c.w << "x" << c.h << " " << leftFilter;
            EXPECT_EQ(back->width(), c.w);
            EXPECT_EQ(back->height(), c.h);
            EXPECT_EQ(back->GetPixels32(), px) << c.w << "x" << c.h << " " << leftFilter;
        }
    }
}

namespace {
// The IDAT chunks' bytes of a PNG, one string each.
std::vector<std::string> IdatChunks(const std::vector<uint8_t>& png) {
    std::vector<std::string> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t size =
            uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | uint32_t(png[at + 3]);
        if (std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8) == "IDAT")
            chunks.emplace_back(png.begin() + long(at) + 8, png.begin() + long(at) + 8 + long(size));
        at += 12 + size;
    }
    return chunks;
}
}  // namespace

// A picture is written as one zlib stream in IDAT chunks of 64 KiB but the last, its checksum
// worked out beside it: against its left neighbours the same bytes as zlib's own level 1, and as
// the rows stand a stream of our own that zlib inflates, checksum checked, to the rows. At every
// size, whole rows of 255 (the largest sums) and a checksum that straddles two chunks included.
TEST(PngWriting, TheStreamIsOneZlibStreamAtEverySize) {
    struct Case {
        int width, height, clear;  // clear: that many leading pixels are clear; -1, every pixel white
        bool left;
    } cases[] = {{1, 1, 0, false},      {3, 2, 0, true},      {4018, 5, 3745, false}, {4014, 5, 3738, true},
                 {2048, 64, -1, false}, {2048, 64, -1, true}, {700, 300, 0, true},    {700, 300, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " clear " << c.clear
                                        << (c.left ? " left" : ""));
        uint32_t seed = 3;
        std::vector<Color32> px(size_t(c.width) * size_t(c.height), Color32(255, 255, 255, 255));
        if (c.clear >= 0) {
            for (auto& p : px) {
                seed = seed * 1664525u + 1013904223u;
                p = Color32(uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), uint8_t(seed >> 3));
            }
            std::fill(px.begin(), px.begin() + c.clear, Color32(0, 0, 0, 0));
        }
        auto t = Texture::FromPixels(c.width, c.height, px);
        const std::vector<uint8_t> png = t->EncodeToPNG(c.left);
        const auto chunks = IdatChunks(png);
        ASSERT_FALSE(chunks.empty());
        std::string stream;
        for (size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].size(), i + 1 < chunks.size() ? 65536u : chunks[i].size());
            EXPECT_FALSE(chunks[i].empty());
            stream += chunks[i];
        }
        // The rows as the file holds them, top row first, each after its filter byte.
        const size_t rowBytes = size_t(c.width) * 4;
        std::vector<uint8_t> rows;
        for (int y = c.height - 1; y >= 0; --y) {
            const auto* src = reinterpret_cast<const uint8_t*>(px.data() + size_t(y) * size_t(c.width));
            rows.push_back(c.left ? 1 : 0);
            for (size_t i = 0; i < rowBytes; ++i)
                rows.push_back(c.left && i >= 4 ? uint8_t(src[i] - src[i - 4]) : src[i]);
        }
        if (c.left) {
            z_stream z{};
            ASSERT_EQ(deflateInit(&z, 1), Z_OK);
            std::string want(deflateBound(&z, uLong(rows.size())), '\0');
            z.next_in = rows.data();
            z.avail_in = uInt(rows.size());
            z.next_out = reinterpret_cast<Bytef*>(want.data());
            z.avail_out = uInt(want.size());
            ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
            want.resize(z.total_out);
            deflateEnd(&z);
            EXPECT_TRUE(stream == want);
        } else {
            z_stream z{};
            ASSERT_EQ(inflateInit(&z), Z_OK);
            std::vector<uint8_t> got(rows.size() + 1);
            z.next_in = reinterpret_cast<Bytef*>(stream.data());
            z.avail_in = uInt(stream.size());
            z.next_out = got.data();
            z.avail_out = uInt(got.size());
            EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
            EXPECT_EQ(z.avail_in, 0u) << "bytes after the checksum";
            got.resize(z.total_out);
            inflateEnd(&z);
            EXPECT_TRUE(got == rows);
        }
        EXPECT_EQ(Texture::Decode(png)->GetPixels32(), px);
        // The straddling cases straddle: the checksum's last byte alone begins the last chunk.
        if (c.height == 5) EXPECT_EQ(chunks.back().size(), 1u);
    }
}

namespace {
// A picture as SDL decodes it, turned into RGBA rows from the bottom up as a texture holds them.
std::vector<uint8_t> DecodedBySdl(std::span<const uint8_t> bytes) {
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::vector<uint8_t> out(size_t(rgba->w) * size_t(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.data() + size_t(rgba->h - 1 - y) * size_t(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}
}  // namespace

// The game's own decoding of its baked art gives SDL's pixels, every filter of every picture, and
// so does a picture read on demand; a damaged picture is refused as SDL refuses it.
TEST(PngReading, EveryBakedPictureReadsAsSdlReadsIt) {
    const auto baked = SourcePath("build/content/art");
    ASSERT_TRUE(std::filesystem::is_directory(baked)) << "bake the art first";
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(baked)) {
        if (entry.path().extension() != ".png") continue;
        const auto bytes = Bytes(entry.path());
        const auto want = DecodedBySdl(bytes);
        ASSERT_FALSE(want.empty()) << entry.path();
        auto decoded = Texture::Decode(bytes);
        ASSERT_TRUE(decoded) << entry.path();
        ASSERT_TRUE(std::ranges::equal(decoded->rawData(), want)) << entry.path();
        if (pictures++ % 16 == 0) {
            auto lazy = Texture::LoadOnDemand(entry.path().string());
            PixelBytes scratch;
            const auto once = lazy->PixelsForOneRead(scratch);
            ASSERT_TRUE(std::equal(once.begin(), once.end(), want.begin(), want.end())) << entry.path();
            ASSERT_TRUE(std::ranges::equal(lazy->rawData(), want)) << entry.path();
        }
    }
    EXPECT_GT(pictures, 1000);

    // Pictures of other kinds and sizes, written by the game, read back whole.
    uint32_t seed = 9;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {7, 3}, {300, 200}, {1100, 1000}}) {
        std::vector<Color32> px(size_t(w) * size_t(h));
        for (auto& p : px) {
            seed = seed * 1664525u + 1013904223u;
            p = Color32(uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), uint8_t(seed >> 3));
        }
        for (bool left : {false, true}) {
            const auto png = Texture::FromPixels(w, h, px)->EncodeToPNG(left);
            EXPECT_EQ(Texture::Decode(png)->GetPixels32(), px) << w << "x" << h;
        }
    }
    // A changed byte in the pixels' stream is refused, as SDL refuses it.
    auto damaged = Bytes(SourcePath("build/content/art/cards/2x/faces/bigindex/s1.png"));
    ASSERT_GT(damaged.size(), 200u);
    damaged[damaged.size() - 40] ^= 0x55;
    ExpectErrors e{"Cannot decode image"};
    EXPECT_FALSE(Texture::Decode(damaged));
    EXPECT_TRUE(DecodedBySdl(damaged).empty());
}

namespace {
// An opaque picture of `w` x `h` as libpng writes RGB rows for SDL, its filters chosen row by row:
// smooth runs and noise, so that every filter comes up.
// With `alpha`, an RGBA picture the same way, its alpha varied too.
std::vector<uint8_t> RgbPng(int w, int h, uint32_t seed, bool alpha = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, alpha ? 32 : 24,
                                                    alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    const size_t bpp = alpha ? 4 : 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * bpp;
            const bool noisy = (y / 7 + x / 13) % 3 == 0;
            p[0] = noisy ? uint8_t(seed >> 24) : uint8_t(x * 3 + y);
            p[1] = noisy ? uint8_t(seed >> 16) : uint8_t(y * 2);
            p[2] = noisy ? uint8_t(seed >> 8) : uint8_t(x ^ y);
            if (alpha) p[3] = noisy ? uint8_t(seed >> 4) : uint8_t(255 - x);
        }
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    EXPECT_EQ(IMG_SavePNG_RW(s, rw, 0), 0) << IMG_GetError();
    out.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}
}  // namespace

// An RGB picture (the puzzles, the backgrounds, the ads) reads as SDL reads it, opaque, whole or on
// demand, at any size (a whole screen's ad among them), narrow or wide; one whose colour key makes
// a colour transparent too.
TEST(PngReading, RgbPicturesReadAsSdlReadsThem) {
    TempFolder temp;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{
             {1, 1}, {5, 3}, {1, 40}, {300, 200}, {1024, 1024}, {1080, 1920}, {1920, 1080}}) {
        const auto png = RgbPng(w, h, uint32_t(w + h));
        ASSERT_GT(png.size(), 33u);
        ASSERT_EQ(png[25], 2) << "an RGB file";
        const auto want = DecodedBySdl(png);
        ASSERT_FALSE(want.empty());
        auto decoded = Texture::Decode(png);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(std::ranges::equal(decoded->rawData(), want)) << w << "x" << h;
        const auto file = temp / "picture.png";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        auto lazy = Texture::LoadOnDemand(file.string());
        ASSERT_TRUE(lazy);
        EXPECT_TRUE(std::ranges::equal(lazy->rawData(), want)) << w << "x" << h << " on demand";

        // A transparent colour (the first pixel's) after the header.
        const uint8_t* first = want.data() + size_t(h - 1) * size_t(w) * 4;
        std::vector<uint8_t> chunk = {0, 0, 0, 6, 't', 'R', 'N', 'S', 0, first[0], 0, first[1], 0, first[2]};
        const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), chunk.data() + 4, 10));
        for (int shift : {24, 16, 8, 0}) chunk.push_back(uint8_t(crc >> shift));
        auto keyed = png;
        keyed.insert(keyed.begin() + 33, chunk.begin(), chunk.end());
        const auto wantKeyed = DecodedBySdl(keyed);
        ASSERT_EQ(wantKeyed[size_t(h - 1) * size_t(w) * 4 + 3], 0) << "SDL keys the colour out";
        auto keyedDecoded = Texture::Decode(keyed);
        ASSERT_TRUE(keyedDecoded);
        EXPECT_TRUE(std::ranges::equal(keyedDecoded->rawData(), wantKeyed)) << w << "x" << h << " keyed";
    }
}

// A block read for one use is that block of the whole picture as SDL reads it, whatever its filters
// and kind (RGB, RGBA, RGBA too large for the quick decoding, an RGB picture with a transparent
// colour), wherever the block lies and wherever the picture is held (its file's bytes, the GPU
// alone, decoded), into a scratch used before or not; the file's bytes are all that stay.
TEST_F(TexturePixels, ABlockReadForOneUseIsThatBlockOfTheWholePicture) {
    struct Block {
        int x, y, w, h;
    };
    auto expectBlocks = [](const Texture& t, const std::vector<uint8_t>& whole, const std::string& what) {
        const int w = t.width(), h = t.height();
        const std::vector<Block> blocks = {{0, 0, w, h},         {0, 0, 1, 1},
                                           {w - 1, h - 1, 1, 1}, {w / 4, h / 4, (w + 1) / 2, (h + 1) / 2},
                                           {0, h - 1, w, 1},     {w / 3, 0, w - w / 3, (h + 2) / 3}};
        PixelBytes scratch(7, uint8_t(0xAB));
        for (const Block& b : blocks) {
            std::vector<uint8_t> want;
            for (int row = 0; row < b.h; ++row) {
                const auto* from = whole.data() + (size_t(b.y + row) * size_t(w) + size_t(b.x)) * 4;
                want.insert(want.end(), from, from + size_t(b.w) * 4);
            }
            const auto got = t.BlockForOneRead(b.x, b.y, b.w, b.h, scratch);
            EXPECT_TRUE(std::ranges::equal(got, want))
                << what << ": " << b.w << "x" << b.h << " at " << b.x << "," << b.y;
        }
    };
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {5, 3}, {300, 200}, {1024, 1024}}) {
        for (bool alpha : {false, true}) {
            const std::string what = std::to_string(w) + "x" + std::to_string(h) + (alpha ? " RGBA" : " RGB");
            const auto png = RgbPng(w, h, uint32_t(w * 3 + h), alpha);
            ASSERT_EQ(png[25], alpha ? 6 : 2) << what;
            const auto want = DecodedBySdl(png);
            ASSERT_FALSE(want.empty()) << what;
            auto lazy = Texture::DecodeOnDemand(png);
            ASSERT_TRUE(lazy) << what;
            ASSERT_EQ(lazy->cpuBytes(), png.size()) << what;
            expectBlocks(*lazy, want, what);
            EXPECT_EQ(lazy->cpuBytes(), png.size()) << what << ": still only the file's bytes";
            if (w > 300) continue;
            ASSERT_NE(lazy->Bind(), 0u);
            ASSERT_EQ(lazy->cpuBytes(), 0u);
            expectBlocks(*lazy, want, what + " on the GPU alone");
            EXPECT_EQ(lazy->cpuBytes(), 0u);
            expectBlocks(*Texture::Decode(png), want, what + " decoded");
        }
    }
    // A transparent colour leaves the picture to SDL: its block is still the block of SDL's.
    const auto rgb = RgbPng(40, 30, 5);
    const auto want = DecodedBySdl(rgb);
    const uint8_t* first = want.data() + size_t(29) * 40 * 4;
    std::vector<uint8_t> chunk = {0, 0, 0, 6, 't', 'R', 'N', 'S', 0, first[0], 0, first[1], 0, first[2]};
    const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), chunk.data() + 4, 10));
    for (int shift : {24, 16, 8, 0}) chunk.push_back(uint8_t(crc >> shift));
    auto keyed = rgb;
    keyed.insert(keyed.begin() + 33, chunk.begin(), chunk.end());
    auto keyedLazy = Texture::DecodeOnDemand(keyed);
    ASSERT_TRUE(keyedLazy);
    expectBlocks(*keyedLazy, DecodedBySdl(keyed), "keyed");

    PixelBytes scratch;
    EXPECT_THROW(keyedLazy->BlockForOneRead(39, 0, 2, 1, scratch), ArgumentException);
    EXPECT_THROW(keyedLazy->BlockForOneRead(0, -1, 1, 1, scratch), ArgumentException);
    EXPECT_THROW(keyedLazy->BlockForOneRead(0, 0, 0, 1, scratch), ArgumentException);
}

namespace {
// An RGBA PNG of the pixels (rows from the top) whose rows are filtered as `filters` names them
// in turn, written here by hand: SDL's writer picks its own filters.
std::vector<uint8_t> FilteredPng(int w, int h, const std::vector<uint8_t>& px, const std::vector<uint8_t>& filters) {
    const size_t rowBytes = size_t(w) * 4;
    std::vector<uint8_t> rows;
    for (int y = 0; y < h; ++y) {
        const uint8_t filter = filters[size_t(y) % filters.size()];
        rows.push_back(filter);
        const uint8_t* row = px.data() + size_t(y) * rowBytes;
        const uint8_t* above = y > 0 ? row - rowBytes : nullptr;
        for (size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= 4 ? row[i - 4] : 0, b = above ? above[i] : 0, c = above && i >= 4 ? above[i - 4] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? (pa <= pb && pa <= pc ? a
                                                   : pb <= pc           ? b
                                                                        : c)
                                                : 0;
            rows.push_back(uint8_t(row[i] - predicted));
        }
    }
    uLongf size = compressBound(uLong(rows.size()));
    std::vector<uint8_t> stream(size);
    EXPECT_EQ(compress(stream.data(), &size, rows.data(), uLong(rows.size())), Z_OK);
    stream.resize(size);
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        for (int s = 24; s >= 0; s -= 8) png.push_back(uint8_t(data.size() >> s));
        const size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        const uLong crc = crc32(0, png.data() + start, uInt(png.size() - start));
        for (int s = 24; s >= 0; s -= 8) png.push_back(uint8_t(crc >> s));
    };
    std::vector<uint8_t> header;
    for (int v : {w, h})
        for (int s = 24; s >= 0; s -= 8) header.push_back(uint8_t(uint32_t(v) >> s));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", stream);
    chunk("IEND", {});
    return png;
}
}  // namespace

// Rows of Paeth's choice read back pixel for pixel alone, in runs of every length, and between
// rows of the other filters, from one pixel wide up.
TEST(PngReading, RowsOfEveryFilterInEveryOrderReadBackAsWritten) {
    const std::vector<std::vector<uint8_t>> orders{{4}, {0, 4, 4, 4}, {4, 2, 4, 4, 1}, {3, 4, 4, 4, 4, 0}, {4, 1}};
    uint32_t seed = 21;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {1, 6}, {2, 5}, {3, 7}, {5, 2}, {101, 30}}) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < px.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Smooth with a little noise, so that each of the three neighbours gets chosen.
            px[i] = uint8_t((i / 4) % size_t(w) * 9 + i / (size_t(w) * 4) * 5 + (seed >> 29) + i % 4 * 60);
        }
        for (const auto& order : orders) {
            SCOPED_TRACE(testing::Message()
                         << w << "x" << h << " first filter " << int(order[0]) << " of " << order.size());
            auto t = Texture::Decode(FilteredPng(w, h, px, order));
            ASSERT_TRUE(t);
            // A texture's rows run from the bottom up.
            const auto& raw = t->rawData();
            const size_t rowBytes = size_t(w) * 4;
            for (int y = 0; y < h; ++y)
                ASSERT_EQ(0, std::memcmp(raw.data() + size_t(h - 1 - y) * rowBytes, px.data() + size_t(y) * rowBytes,
                                         rowBytes))
                    << "row " << y;
        }
    }
}

// A header may claim far more pixels than a texture may hold: such a file is refused before any
// room is made for it (the decoder would otherwise ask for many gigabytes).
TEST_F(TexturePixels, APictureWhoseHeaderClaimsMoreThanATextureMayHoldIsRefusedAtOnce) {
    std::vector<uint8_t> png = Texture::Create(1, 1)->EncodeToPNG();
    ASSERT_GE(png.size(), 33u);
    ASSERT_EQ(std::memcmp(png.data() + 12, "IHDR", 4), 0);
    for (const uint32_t side : {60000u, uint32_t(Texture::maxSize()) + 1}) {
        SCOPED_TRACE(side);
        for (int at : {16, 20})
            for (int i = 0; i < 4; ++i) png[size_t(at + i)] = uint8_t(side >> (8 * (3 - i)));
        // The header's checksum made right, so that only its size is wrong.
        const uLong crc = crc32(0, png.data() + 12, 17);
        for (int i = 0; i < 4; ++i) png[size_t(29 + i)] = uint8_t(crc >> (8 * (3 - i)));
        ExpectErrors error("larger than a texture may be");
        EXPECT_EQ(Texture::Decode(png), nullptr);
    }
}
