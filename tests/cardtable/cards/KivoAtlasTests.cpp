#include <filesystem>
#include <fstream>

#include "cardtable/cards/KivoAtlas.h"
#include "engine/host/Files.h"
#include "engine/render/Texture.h"
#include "support/SharedHost.h"
#include "support/Testing.h"

namespace {

Shared<Texture> Solid(const char* name, int w, int h, Color32 c) {
    std::vector<Color32> px(size_t(w * h), c);
    auto t = Texture::FromPixels(w, h, px);
    t->name = name;
    return t;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Packing draws through an offscreen GL context.
class KivoAtlasTest : public TempFolderTest {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void Build(KivoAtlas& atlas) {
        atlas.RegenerateAtlas({Solid("s1", 30, 40, {255, 0, 0, 255}), Solid("back01", 20, 20, {0, 0, 255, 255})});
        atlas.SetValidationString("2.4.0-9-0-0-102x152");
    }
    std::string Base() const { return (temp / "CardAtlas.png").string(); }
};

TEST_F(KivoAtlasTest, PackedSpritesSurviveSaveAndLoad) {
    KivoAtlas atlas;
    Build(atlas);
    ASSERT_EQ(atlas.spriteCount(), 2);
    Rect s1 = atlas.Item("s1")->spriteRect;
    EXPECT_GT(s1.width, 0);
    EXPECT_LE(s1.x + s1.width, 1.0f);
    ASSERT_TRUE(atlas.SaveToFile(Base()));

    KivoAtlas loaded;
    ASSERT_TRUE(loaded.LoadFromFile(Base(), "2.4.0-9-0-0-102x152"));
    ASSERT_TRUE(loaded.atlasTexture);
    EXPECT_EQ(loaded.atlasTexture->width(), atlas.atlasTexture->width());
    EXPECT_TRUE(loaded.ContainsSprite("back01"));
    EXPECT_EQ(loaded.Item("s1")->spriteRect.x, s1.x);
    EXPECT_EQ(loaded.Item("s1")->spriteRect.height, s1.height);
    EXPECT_TRUE(loaded.Validate("2.4.0-9-0-0-102x152"));
}

// A picture that is only saved keeps its memory copy and stays off the GPU; either way the file
// reads back pixel for pixel.
TEST_F(KivoAtlasTest, SavedOnlyOrForDrawingReadsBackTheSame) {
    for (bool forDrawing : {false, true}) {
        SCOPED_TRACE(forDrawing);
        KivoAtlas atlas;
        Build(atlas);
        const std::vector<Color32> drawn = atlas.atlasTexture->GetPixels32();
        ASSERT_TRUE(atlas.SaveToFile(Base(), forDrawing));
        EXPECT_EQ(atlas.atlasTexture->isReadable(), !forDrawing);
        if (!forDrawing) EXPECT_EQ(atlas.atlasTexture->GetPixels32(), drawn);

        const std::string file = ReadAll(Base());
        auto decoded = Texture::Decode(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->GetPixels32(), drawn);
        KivoAtlas loaded;
        EXPECT_TRUE(loaded.LoadFromFile(Base(), "2.4.0-9-0-0-102x152"));
    }
}

TEST_F(KivoAtlasTest, TableLayout) {
    KivoAtlas atlas(nullptr, {});
    atlas.SetValidationString("v");
    std::string t = atlas.EncodeTable();
    // version 1, one-byte length 1, "v", count 0
    EXPECT_EQ(t, std::string("\x01\x00\x00\x00\x01v\x00\x00\x00\x00", 10));

    // A 200-byte name takes a two-byte length: low seven bits first, high bit on the first byte.
    OrderedMap<std::string, KivoAtlasSprite> sprites;
    std::string longName(200, 'n');
    sprites.Add(longName, KivoAtlasSprite{nullptr, longName, Rect(0, 0, 1, 1)});
    KivoAtlas named(nullptr, std::move(sprites));
    std::string u = named.EncodeTable();
    EXPECT_EQ(uint8_t(u[9]), 200 % 128 + 128);
    EXPECT_EQ(uint8_t(u[10]), 1);
}

TEST_F(KivoAtlasTest, LoadRefusesMismatchesAndDamage) {
    KivoAtlas atlas;
    Build(atlas);
    ASSERT_TRUE(atlas.SaveToFile(Base()));
    const auto dat = temp / "CardAtlas.dat";
    const std::string good = ReadAll(dat);

    KivoAtlas other;
    EXPECT_FALSE(other.LoadFromFile(Base(), "another-code"));
    EXPECT_EQ(other.spriteCount(), 0);  // the table is left as it was
    EXPECT_TRUE(other.DoesFileExist(Base(), "2.4.0-9-0-0-102x152"));
    EXPECT_EQ(other.spriteCount(), 2);
    EXPECT_FALSE(other.atlasTexture);  // only the table was read

    struct Case {
        const char* what;
        std::string table;
    } cases[] = {
        {"another version", std::string("\x02\x00\x00\x00", 4) + good.substr(4)},
        {"cut short", good.substr(0, good.size() - 3)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        std::ofstream(dat, std::ios::binary | std::ios::trunc) << c.table;
        KivoAtlas a;
        EXPECT_FALSE(a.LoadFromFile(Base(), "2.4.0-9-0-0-102x152")) << c.what;
    }
    std::filesystem::remove(temp / "CardAtlas.png");
    std::ofstream(dat, std::ios::binary | std::ios::trunc) << good;
    KivoAtlas a;
    EXPECT_FALSE(a.LoadFromFile(Base(), "2.4.0-9-0-0-102x152"));
}

TEST_F(KivoAtlasTest, FailedPictureWriteLeavesNoTable) {
    // An older atlas is on disk; the new picture cannot be written. The old table must not survive
    // to vouch for a picture it does not describe, and the failure is reported.
    KivoAtlas old;
    Build(old);
    ASSERT_TRUE(old.SaveToFile(Base()));
    std::filesystem::remove(temp / "CardAtlas.png");
    std::filesystem::create_directory(temp / "CardAtlas.png");  // the picture's path is now a folder

    KivoAtlas fresh;
    fresh.RegenerateAtlas({Solid("s2", 10, 10, {1, 2, 3, 255})});
    fresh.SetValidationString("new");
    ExpectError("CardAtlas.png");
    EXPECT_FALSE(fresh.SaveToFile(Base()));
    EXPECT_FALSE(std::filesystem::exists(temp / "CardAtlas.dat"));
    EXPECT_TRUE(fresh.atlasTexture->isReadable());  // still usable in memory
}

TEST_F(KivoAtlasTest, DeleteAndMissingSprites) {
    KivoAtlas atlas;
    Build(atlas);
    ASSERT_TRUE(atlas.SaveToFile(Base()));
    EXPECT_TRUE(KivoAtlas::DeleteAtlasFilesForPath(Base()));
    EXPECT_FALSE(std::filesystem::exists(temp / "CardAtlas.dat"));
    EXPECT_FALSE(std::filesystem::exists(temp / "CardAtlas.png"));
    EXPECT_TRUE(KivoAtlas::DeleteAtlasFilesForPath(Base()));  // nothing left to delete is fine

    ExpectError("Unable to load sprite name from atlas: h13 Count: 2");
    EXPECT_EQ(atlas.Item("h13"), nullptr);
    atlas.Dispose();
    EXPECT_EQ(atlas.spriteCount(), 0);
    EXPECT_FALSE(atlas.atlasTexture);
}

}  // namespace
