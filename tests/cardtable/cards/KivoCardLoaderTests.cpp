/*
 * Runs the card atlas through its whole life against a temporary folder: built from the baked art,
 * saved as a picture and a table, read back, judged valid or not, and deleted. A loader logic
 * either loads an atlas and puts it in its material, or renders one ahead, which leaves just the
 * files. The tests compare these two ways by sprite count, by file bytes or by pixels. What one
 * logic saves is there for the next, so several tests delete the files between logics to force a
 * new build. The loader's retry flags and the layout size are static, and the tests that change
 * them set them back.
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cardtable/cards/KivoAtlas.h"
#include "cardtable/cards/KivoBackground.h"
#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/cards/KivoCardLoaderLogic.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "support/CardCatalogueFixture.h"
#include "support/SharedHost.h"
#include "support/Testing.h"
#include "util/core/KivoUtil.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so two pictures can be compared as strings. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Atlases pack through an offscreen GL context, from the baked card art.
class CardLoaderTest : public CardCatalogueFixture {
  protected:
    // The base has to run first, because options is read on the next line. Without options the
    // face stays null.
    void SetUp() override {
        CardCatalogueFixture::SetUp();
        if (options) face = options->GetCardFaceForIdOrDefault(9);
    }
    // Each call gives a new logic that has loaded nothing yet but writes to the same folder, so a
    // second one can stand for a second start of the game.
    std::unique_ptr<KivoCardAtlasLoaderLogic> MakeLogic() {
        return std::make_unique<KivoCardAtlasLoaderLogic>(Vector2(102, 152), Vector2(102, 152), material, nullptr,
                                                          1.17f);
    }
    Shared<KivoCardFaceDefinition> face;
};

TEST_F(CardLoaderTest, BuildsSavesAndReloadsTheSharedAtlas) {
    auto logic = MakeLogic();
    int configured = 0, changed = 0;
    logic->onCardAtlasChanged += Delegate<void()>::Unowned([&changed] { ++changed; });
    // Adding the bool counts successful callbacks, so 1 means called once with true. The checks
    // follow directly, so the load must finish before it returns.
    logic->LoadForLayout(1, face.get(), back.get(), shadow.get(), nullptr, [&](bool ok) { configured += ok; });
    EXPECT_EQ(configured, 1);
    EXPECT_EQ(changed, 1);
    // One design in one folder for both orientations: one shared atlas on disk.
    EXPECT_TRUE(fs::exists(temp / "CardAtlas.png"));
    EXPECT_TRUE(fs::exists(temp / "CardAtlas.dat"));
    auto& atlas = logic->cardAtlas;
    // The 9 is the id of the face picked in SetUp. The size is one more each way than the 102x152
    // given in MakeLogic.
    EXPECT_EQ(atlas.GetValidationString(), KivoUtil::versionFull() + "-9-0-0-103x153");
    // The 24 trump faces are the ace and the nine to king, six ranks in four suits.
    EXPECT_EQ(atlas.spriteCount(), 52 + 24 + 2);  // faces, trump faces, back and shadow
    EXPECT_TRUE(atlas.ContainsSprite("h13_T"));
    EXPECT_TRUE(atlas.ContainsSprite("back01"));
    ASSERT_TRUE(atlas.atlasTexture);
    EXPECT_GE(atlas.atlasTexture->width(), 64);

    // A card takes its face's rectangle on the front and the back's on the back.
    Node* n = Node::Create("card");
    auto* card = n->AddComponent<KivoCard>();
    card->Init(KivoCard::Rank::Queen, KivoCard::Suit::Hearts);
    logic->CreateCard(*card, face.get(), back.get(), 0.67f, 1);
    // Corners 0 to 3 are the front and 4 to 7 the back. Corner 0 is the front's lower left and
    // corner 2 its upper right, so together they pin both ends of the rectangle.
    const auto& uv = card->cardComponents.filter->uv(0);
    Rect q = atlas.Item("h12")->spriteRect;
    EXPECT_FLOAT_EQ(uv[0].x, q.x);
    EXPECT_FLOAT_EQ(uv[2].y, q.y + q.height);
    Rect b = atlas.Item("back01")->spriteRect;
    EXPECT_FLOAT_EQ(uv[4].x, b.x);
    // Half of the card width 0.67 is 0.335, as the quad is centred on its node.
    EXPECT_NEAR(card->cardComponents.filter->vertices()[2].x, 0.335f, 1e-5f);
    EXPECT_NEAR(card->cardComponents.filter->vertices()[6].x, -0.335f, 1e-5f);  // the back is mirrored
    logic->UpdateSharedCardShadowMesh(shadow.get(), 0.67f, 1);
    EXPECT_EQ(logic->sharedShadowMesh->vertexCount(), 8);
    // The shadow's frame reaches under the card's edges: it draws first, at the card's depth or not.
    ASSERT_TRUE(card->shadowComponents.renderer);
    EXPECT_LT(card->shadowComponents.renderer->sortingOrder, card->cardComponents.renderer->sortingOrder);

    // A second start reads the files instead of building.
    auto again = MakeLogic();
    // Removing a file that is not there is no error, so this works whether or not a temporary was
    // left.
    fs::remove(temp / "CardAtlas.png.tmp");
    // Orientation 3 is the one whose file is CardAtlas.png, the picture that the load for
    // orientation 1 saved above.
    EXPECT_TRUE(again->LoadAtlasFromFile(3, face.get(), back.get(), shadow.get()));
    EXPECT_EQ(again->cardAtlas.spriteCount(), atlas.spriteCount());
    // Another face makes the stored atlas stale.
    auto four = options->GetCardFaceForIdOrDefault(10);
    // The stored atlas was made for face 9, and asking with face 10 has to turn it down although
    // both files still exist.
    EXPECT_FALSE(again->DoestAtlasFileExist(3, four.get(), back.get(), shadow.get()));
}

// Cards that show no trump faces have an atlas that leaves the trump faces' room clear, made or
// rendered ahead and read back: every other picture keeps its place and its pixels, and only the
// trump faces make no sprite.
TEST_F(CardLoaderTest, AnAtlasWithoutTrumpFacesKeepsEveryOtherPictureInPlace) {
    // Decodes whatever picture is on disk at the moment of the call, so it has to run after a
    // build and before the files are deleted.
    auto decoded = [&] {
        const std::string file = ReadAll(temp / "CardAtlas.png");
        return Texture::Decode(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    };
    auto full = MakeLogic();
    full->Configure(face.get(), back.get(), shadow.get(), nullptr, nullptr);
    const auto all = decoded();
    ASSERT_TRUE(all);
    // With the files gone the next logic has to make its own atlas and cannot read this one back.
    KivoCardAtlasLoaderLogic::DeleteAllSaveFiles();

    auto made = MakeLogic();
    made->drawsTrumpFaces = false;
    made->Configure(face.get(), back.get(), shadow.get(), nullptr, nullptr);
    const auto madeFile = decoded();
    KivoCardAtlasLoaderLogic::DeleteAllSaveFiles();
    auto ahead = MakeLogic();
    ahead->drawsTrumpFaces = false;
    ahead->RenderAheadForLayout(1, face.get(), back.get(), shadow.get());
    const auto aheadFile = decoded();
    // Rendering ahead leaves cardAtlas empty, so this load is needed before the sprites can be
    // compared below.
    ahead->LoadForLayout(1, face.get(), back.get(), shadow.get(), nullptr, nullptr);
    ASSERT_TRUE(ahead->cardAtlas.atlasTexture);

    const struct {
        KivoCardAtlasLoaderLogic* logic;
        const Shared<Texture>& file;
    } cases[] = {{made.get(), madeFile}, {ahead.get(), aheadFile}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.file);
        ASSERT_EQ(c.file->width(), all->width());
        ASSERT_EQ(c.file->height(), all->height());
        // Without the 24 trump faces there remain the 52 faces, the back and the shadow.
        EXPECT_EQ(c.logic->cardAtlas.spriteCount(), 52 + 2);
        const size_t w = size_t(all->width());
        for (const auto& [name, sprite] : full->cardAtlas.sprites()) {
            SCOPED_TRACE(name);
            const Rect r = sprite.spriteRect;
            // Sprite rectangles are fractions of the texture. Rounding matters here: a product of
            // 102.9999 has to become pixel 103, where plain truncation would give 102 and shift
            // the whole comparison.
            const size_t x0 = size_t(std::lround(r.x * float(all->width()))),
                         y0 = size_t(std::lround(r.y * float(all->height())));
            const size_t rw = size_t(std::lround(r.width * float(all->width()))),
                         rh = size_t(std::lround(r.height * float(all->height())));
            const bool trump = name.ends_with("_T");
            EXPECT_EQ(c.logic->cardAtlas.ContainsSprite(name), !trump);
            if (!trump) EXPECT_EQ(c.logic->cardAtlas.Item(name)->spriteRect, r);
            bool same = true, clear = true;
            for (size_t y = y0; y < y0 + rh; ++y)
                for (size_t x = x0; x < x0 + rw; ++x)
                    for (size_t k = 0; k < 4; ++k) {
                        // A pixel takes four bytes and rows follow one another without padding. In
                        // a picture 8 wide, the pixel at x 2, y 1 starts at byte (1 * 8 + 2) * 4 =
                        // 40.
                        const uint8_t got = c.file->rawData()[(y * w + x) * 4 + k];
                        same = same && got == all->rawData()[(y * w + x) * 4 + k];
                        // Clear means that all four channels are zero, so colour left under a zero
                        // alpha would fail too.
                        clear = clear && got == 0;
                    }
            EXPECT_TRUE(trump ? clear : same);
        }
    }
}

// Rendered ahead, the atlas is only saved: nothing of it stays in the logic or its material, and
// the next load reads what a load that builds it would have made.
TEST_F(CardLoaderTest, RenderingAheadSavesTheAtlasAndKeepsNone) {
    auto built = MakeLogic();
    built->LoadForLayout(1, face.get(), back.get(), shadow.get(), nullptr, nullptr);
    ASSERT_TRUE(built->cardAtlas.atlasTexture);
    // Both files are kept in memory as the reference, since they are removed next to make the
    // other logic render its own.
    const auto pictureBuilt = ReadAll(temp / "CardAtlas.png"), tableBuilt = ReadAll(temp / "CardAtlas.dat");
    fs::remove(temp / "CardAtlas.png");
    fs::remove(temp / "CardAtlas.dat");

    auto ahead = MakeLogic();
    // Holds the texture the material shows before rendering, to prove afterwards that it was not
    // swapped.
    const Shared<Texture> shown = ahead->cardDefaultMaterial->mainTexture();
    int changed = 0;
    ahead->onCardAtlasChanged += Delegate<void()>::Unowned([&changed] { ++changed; });
    ahead->RenderAheadForLayout(1, face.get(), back.get(), shadow.get());
    // The change is announced once even though the logic keeps no atlas.
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(ahead->cardAtlas.atlasTexture);
    EXPECT_EQ(ahead->cardAtlas.spriteCount(), 0);
    EXPECT_EQ(ahead->cardDefaultMaterial->mainTexture(), shown);
    EXPECT_EQ(ReadAll(temp / "CardAtlas.png"), pictureBuilt);
    EXPECT_EQ(ReadAll(temp / "CardAtlas.dat"), tableBuilt);

    ahead->LoadForLayout(1, face.get(), back.get(), shadow.get(), nullptr, nullptr);
    ASSERT_TRUE(ahead->cardAtlas.atlasTexture);
    // The load, unlike the rendering ahead, does put the atlas in the material.
    EXPECT_EQ(ahead->cardDefaultMaterial->mainTexture(), ahead->cardAtlas.atlasTexture);
    EXPECT_EQ(ahead->cardAtlas.spriteCount(), built->cardAtlas.spriteCount());
}

// An atlas of every face and trump face, as one rendered ahead is saved, is the file of the same
// atlas made as a texture, and reads back from it pixel for pixel (a picture larger than the
// quick decoding takes, read through SDL).
TEST_F(CardLoaderTest, AnAtlasOfEveryFaceReadsBackFromItsFilePixelForPixel) {
    auto logic = MakeLogic();
    // The layout size is static and shared with other code, so it is put back right after the two
    // atlases are made. That happens before the first ASSERT, which would leave the function on
    // failure and skip the restore.
    const Vector2 saved = KivoCardLayoutDefinition::matchWidthHeight;
    KivoCardLayoutDefinition::matchWidthHeight =
        KivoCardAtlasLoaderLogic::GetTargetCardSizeForOrientation(KivoCardAtlasLoaderLogic::sharedAtlasOrientation);
    KivoAtlas atlas, made;
    // The first atlas yields PNG data and the second a texture, from the same assets in the same
    // order, so that the two can be compared.
    auto png = atlas.RegeneratePngFromAssetBundleInPath("every face", {face.get(), back.get(), shadow.get()});
    made.RegenerateAltasFromAssetBundleInPath(nullptr, "every face", {face.get(), back.get(), shadow.get()});
    KivoCardLayoutDefinition::matchWidthHeight = saved;
    ASSERT_TRUE(png);
    ASSERT_TRUE(made.atlasTexture);
    EXPECT_EQ(atlas.spriteCount(), 52 + 24 + 2);
    // The limit is 4194304 bytes. A 1024 by 1024 picture at four bytes a pixel comes to exactly
    // that and would not pass, so the atlas must be larger.
    EXPECT_GT(size_t(png->width) * size_t(png->height) * 4, size_t(4) << 20);
    EXPECT_TRUE(png->anyClear && png->anyOpaque);
    EXPECT_TRUE(png->bytes == made.atlasTexture->EncodeToPNG(false)) << "not the file of the atlas made";
    // The PNG is moved into the save, so everything that looks at its size, flags or bytes comes
    // before this line.
    ASSERT_TRUE(atlas.SaveToFile((temp / "CardAtlas.png").string(), std::move(*png)));
    const std::string file = ReadAll(temp / "CardAtlas.png");
    auto read = Texture::Decode(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->width(), made.atlasTexture->width());
    ASSERT_EQ(read->height(), made.atlasTexture->height());
    EXPECT_TRUE(read->rawData() == made.atlasTexture->rawData());
}

TEST_F(CardLoaderTest, AFolderThatCannotBeWrittenLeavesTheAtlasInMemory) {
    // A directory under the picture's name makes opening the file for writing fail.
    fs::create_directory(temp / "CardAtlas.png");  // the picture cannot be written
    auto logic = MakeLogic();
    bool configured = false;
    ExpectError("CardAtlas.png: Is a directory");
    ExpectError("Unable to save the card atlas");
    // Failing to save does not fail the load: the callback still gets true and the atlas is used
    // from memory.
    logic->Configure(face.get(), back.get(), shadow.get(), nullptr, [&](bool ok) { configured = ok; });
    EXPECT_TRUE(configured);
    EXPECT_TRUE(logic->cardAtlas.ContainsSprite("s1"));
    EXPECT_EQ(material->mainTexture(), nullptr);  // the content's material is untouched
    EXPECT_EQ(logic->cardDefaultMaterial->mainTexture(), logic->cardAtlas.atlasTexture);
    // No table may be left without its picture.
    EXPECT_FALSE(fs::exists(temp / "CardAtlas.dat"));
}

TEST_F(CardLoaderTest, ShippedArtMakesAValidAtlas) {
    // The switch is static and outlives this test, so it is turned off at the end. The checks in
    // between are EXPECTs, which go on after a failure, so that line is reached.
    KivoCardLoader::optInInvalidAtlasDetection = true;
    auto logic = MakeLogic();
    logic->Configure(face.get(), back.get(), shadow.get(), nullptr, nullptr);
    EXPECT_FALSE(KivoCardLoader::needsRetryOfGeneratingCardAtlas);  // opaque paper and clear gaps
    EXPECT_TRUE(fs::exists(temp / "CardAtlas.dat"));
    // Rendered ahead, it is judged from its rows and saved the same.
    const auto picture = ReadAll(temp / "CardAtlas.png");
    // Forces the next logic to render instead of finding a stored atlas.
    KivoCardAtlasLoaderLogic::DeleteAllSaveFiles();
    MakeLogic()->RenderAheadForLayout(1, face.get(), back.get(), shadow.get());
    EXPECT_FALSE(KivoCardLoader::needsRetryOfGeneratingCardAtlas);
    EXPECT_TRUE(fs::exists(temp / "CardAtlas.dat"));
    EXPECT_EQ(ReadAll(temp / "CardAtlas.png"), picture);
    KivoCardLoader::optInInvalidAtlasDetection = false;
}

// Every shipped face holds all 52 cards and the trump-marked nine to ace of each suit, at the size
// of a card in a hand; the atlases are kept in build/pictures/card_faces_<id>.png to be looked at.
TEST_F(CardLoaderTest, EveryShippedFaceHoldsAllCardsAndTheTrumpFaces) {
    const auto& faces = options->GetCustomizationCardFaces();
    ASSERT_GE(faces.size(), 3u);
    fs::create_directories(SourcePath("build/pictures"));
    for (const auto& f : faces) {
        ASSERT_TRUE(f);
        auto logic = MakeLogic();
        logic->Configure(f.get(), back.get(), shadow.get(), nullptr, nullptr);
        const auto& atlas = logic->cardAtlas;
        for (auto suit :
             {KivoCard::Suit::Spades, KivoCard::Suit::Diamonds, KivoCard::Suit::Clubs, KivoCard::Suit::Hearts}) {
            for (int rank = 1; rank <= 13; ++rank) {
                const auto r = KivoCard::Rank(rank);
                // The face's resource name is the pattern for its sprite names, so faces with
                // different patterns are looked up correctly.
                const std::string name = KivoCardLoaderLogic::FormatCardFaceName(suit, r, f->resourceName);
                ASSERT_TRUE(atlas.ContainsSprite(name)) << f->UniqueId() << " " << name;
                if (rank == 1 || rank >= 9)
                    EXPECT_TRUE(atlas.ContainsSprite(name + "_T")) << f->UniqueId() << " " << name;
            }
        }
        const fs::path picture = temp / "CardAtlas.png";
        ASSERT_TRUE(fs::exists(picture));
        // The copy has to come before the files are deleted at the end of the round.
        fs::copy_file(picture, SourcePath("build/pictures/card_faces_" + std::to_string(f->UniqueId()) + ".png"),
                      fs::copy_options::overwrite_existing);
        KivoCardAtlasLoaderLogic::DeleteAllSaveFiles();
    }
}

// Puts textures straight into the atlas, without building one, to try the size check and the
// content check apart.
TEST_F(CardLoaderTest, ValidityAndRetries) {
    auto logic = MakeLogic();
    {
        // The braces end the list of expected errors with its case, so a message from one case
        // cannot count for another.
        ExpectErrors e({"too small", "Card Atlas Invalid: texture is too small!"});
        logic->cardAtlas.atlasTexture = Texture::FromPixels(8, 8, std::vector<Color32>(64, Color32(0, 0, 0, 255)));
        EXPECT_FALSE(logic->IsAtlasValid());
    }
    {
        ExpectErrors e({"hasFullyTransparentPixel:T, hasFullyOpaquePixel:F", "content checks failed"});
        logic->cardAtlas.atlasTexture = Texture::FromPixels(64, 64, std::vector<Color32>(4096, Color32(0, 0, 0, 0)));
        EXPECT_FALSE(logic->IsAtlasValid());
    }
    std::vector<Color32> mixed(4096, Color32(0, 0, 0, 0));
    // One opaque pixel among 4096 clear ones is enough: the check asks that both kinds occur, not
    // how many there are.
    mixed[100] = Color32(9, 9, 9, 255);
    logic->cardAtlas.atlasTexture = Texture::FromPixels(64, 64, mixed);
    EXPECT_TRUE(logic->IsAtlasValid());
    // The file of an atlas that is only saved, alike, by the alphas it holds.
    auto pngOf = [](int side, bool clear, bool opaque) {
        KivoPackedPng png;
        png.width = png.height = side;
        png.anyClear = clear;
        png.anyOpaque = opaque;
        return png;
    };
    {
        ExpectErrors e({"too small", "Card Atlas Invalid: texture is too small!"});
        EXPECT_FALSE(KivoCardAtlasLoaderLogic::IsAtlasPngValid(pngOf(8, true, true)));
    }
    // Without an opaque pixel the atlas is refused whether or not it has clear ones.
    for (const bool clear : {false, true}) {
        ExpectErrors e({std::string("hasFullyTransparentPixel:") + (clear ? "T" : "F") + ", hasFullyOpaquePixel:F",
                        "content checks failed"});
        EXPECT_FALSE(KivoCardAtlasLoaderLogic::IsAtlasPngValid(pngOf(64, clear, false)));
    }
    {
        ExpectErrors e({"hasFullyTransparentPixel:F, hasFullyOpaquePixel:T", "content checks failed"});
        EXPECT_FALSE(KivoCardAtlasLoaderLogic::IsAtlasPngValid(pngOf(64, false, true)));
    }
    EXPECT_TRUE(KivoCardAtlasLoaderLogic::IsAtlasPngValid(pngOf(64, true, true)));

    KivoCardLoader::optInInvalidAtlasDetection = true;
    KivoCardLoader::needsRetryOfGeneratingCardAtlas = true;
    KivoCardLoader::timeStampOfLastInvalidCardAtlasGeneration = -100;
    int retries = 0;
    // A true adds 1, so of five calls in a row three ask for a retry and two do not.
    for (int i = 0; i < 5; ++i) retries += KivoCardLoader::CheckIfShouldRetryGeneratingAtlasToFixInvalidTexture();
    EXPECT_EQ(retries, 3);
    // These statics would carry over into later tests, the count of attempts included.
    KivoCardLoader::optInInvalidAtlasDetection = false;
    KivoCardLoader::needsRetryOfGeneratingCardAtlas = false;
    KivoCardLoader::generatingCardAtlasNumberOfAttemptedRetries = 0;
}

TEST_F(CardLoaderTest, FileNamesAndFaceNames) {
    auto logic = MakeLogic();
    EXPECT_EQ(logic->GetAtlasFileNameForOrientation(3), (temp / "CardAtlas.png").string());
    EXPECT_EQ(logic->GetAtlasFileNameForOrientation(1), (temp / "CardAtlasPortrait.png").string());
    EXPECT_EQ(logic->GetAtlasFileNameForOrientation(2), (temp / "CardAtlasLandscape.png").string());
    ExpectError("All atlas filenames must be prefaced with CardAtlas");
    // The names go in the order landscape, portrait, shared. The missing prefix is reported as an
    // error, yet the names are taken, as the next check shows.
    logic->SetAtlasFileNames("MemoryL.png", "MemoryP.png", "Memory.png");
    EXPECT_EQ(logic->GetAtlasFileNameForOrientation(3), (temp / "Memory.png").string());
    EXPECT_EQ(KivoCardLoaderLogic::FormatCardFaceName(KivoCard::Suit::Diamonds, KivoCard::Rank::Ten, "{0}{1}_T"),
              "d10_T");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the deletion runs.
    std::ofstream(temp / "CardAtlasOld.dat") << "x";
    std::ofstream(temp / "keep.txt") << "x";
    // Goes by name and not by what a logic has saved: CardAtlasOld.dat was written by hand and
    // goes too, while keep.txt stays.
    KivoCardAtlasLoaderLogic::DeleteAllSaveFiles();
    EXPECT_FALSE(fs::exists(temp / "CardAtlasOld.dat"));
    EXPECT_TRUE(fs::exists(temp / "keep.txt"));
}

TEST_F(CardLoaderTest, BackgroundTakesItsPictureAndCrop) {
    Node* n = Node::Create("background");
    auto* renderer = n->AddComponent<MeshRenderer>();
    // The renderer needs its material before the background changes, because the picture is put
    // into this very material.
    renderer->setSharedMaterial(material);
    auto* bg = n->AddComponent<KivoBackground>();
    auto definition = options->GetBackgroundForIdOrDefault(0);
    bg->ChangeBackground(definition, 1080, 1920);
    ASSERT_TRUE(bg->picture());
    EXPECT_EQ(material->mainTexture(), bg->picture());
    const auto& uv = bg->meshFilter->uv(0);
    ASSERT_FALSE(uv.empty());
    // Starting from the opposite ends of the 0 to 1 range lets the first point replace both
    // values.
    float uMin = 1, uMax = 0;
    for (auto& p : uv) uMin = std::min(uMin, p.x), uMax = std::max(uMax, p.x);
    // The width is 1080 / 1920 = 0.5625 of the picture.
    EXPECT_NEAR(uMax - uMin, 0.5625f, 1e-4f);  // a portrait band of the square picture

    // A definition whose picture is missing is dropped and the quad keeps its shape.
    auto broken = definition->CloneAs<KivoBackgroundDefinition>();
    // The name is changed on a clone, so the definition that options handed out keeps its own
    // picture.
    broken->resourceName = "no_such_picture";
    ExpectError("no_such_picture");
    bg->ChangeBackground(broken, 1920, 1080);
    EXPECT_FALSE(bg->bgDefinition);
}

}  // namespace
