/*
 * Checks the shipped card catalogue against the pictures on disk, and the definition classes
 * behind it against small objects built in memory. The fixture resets static state and sets the
 * resource roots before each test, so Load can fetch the catalogue by its asset path. From there
 * the tests follow a lookup: by id with a fallback, then to a layout and a file name. Two pieces
 * of shared state steer results and must be set before the call that depends on them: the current
 * Files object and KivoCardLayoutDefinition::matchWidthHeight.
 */
#include <filesystem>
#include <fstream>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/scene/Resources.h"
#include "support/Testing.h"

namespace {

namespace fs = std::filesystem;

class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset here as well as in TearDown, so a test does not depend on the suite before it
        // having tidied up.
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    }
    void TearDown() override { StaticReset::RunAll(); }
    static Shared<KivoCustomizationOptions> Load() {
        return DataAsset::Load<KivoCustomizationOptions>("data/cards/CardCatalogue");
    }
};

TEST_F(CatalogueTest, ShippedCatalogueHasItsDefaultsAndEveryPicture) {
    auto options = Load();
    ASSERT_TRUE(options);
    // No entry has id 12345, so these four lookups show the fallback: face 9, and id 0 for the
    // other kinds.
    EXPECT_EQ(options->GetCardFaceForIdOrDefault(12345)->UniqueId(), 9);
    EXPECT_EQ(options->GetCardBackForIdOrDefault(12345)->UniqueId(), 0);
    EXPECT_EQ(options->GetBackgroundForIdOrDefault(12345)->UniqueId(), 0);
    EXPECT_EQ(options->GetCardSpotBackgroundForIdOrDefault(12345)->UniqueId(), 0);
    // Faces have a lower bound but backs and backgrounds an exact count, so adding a back or a
    // background means changing the number here.
    EXPECT_GE(options->cardFaces.size(), 3u);
    EXPECT_EQ(options->cardBacks.size(), 12u);
    EXPECT_EQ(options->backgrounds.size(), 10u);
    ASSERT_FALSE(options->GetShadowDefinitions().empty());
    EXPECT_TRUE(options->IsDarkModeAvailable());
    EXPECT_TRUE(
        std::any_of(options->cardFaces.begin(), options->cardFaces.end(), [](auto& f) { return f->is4ColorCardFace; }));

    // Every picture the catalogue names exists, in every resolution, trump faces included.
    const fs::path art = SourcePath("content/art/cards");
    for (auto& face : options->cardFaces) {
        auto names = face->GetResourceFileNames();
        ASSERT_EQ(names.size(), 52u) << face->name;
        for (auto& layout : face->definitions)
            for (auto& n : names) {
                // Card pictures are kept per resolution: layout folder, then bundle folder, then
                // name, so a face with three layouts needs 156 plain files.
                auto folder = art / layout.layoutSubFolder / face->assetBundleName;
                EXPECT_TRUE(fs::exists(folder / (n + ".svg"))) << folder / n;
                // Drops the one-character prefix, so "h12" gives 12. A name without a number after
                // it makes stoi throw, which fails the test.
                int rank = std::stoi(n.substr(1));
                // Ace and nine upwards also need a "_T" picture; those are the ranks of the
                // 24-card deck, so 6 of 13 ranks.
                if (rank == 1 || rank >= 9) EXPECT_TRUE(fs::exists(folder / (n + "_T.svg"))) << folder / n;
            }
    }
    for (auto& back : options->cardBacks)
        for (auto& layout : back->definitions)
            EXPECT_TRUE(
                fs::exists(art / layout.layoutSubFolder / back->assetBundleName / (back->resourceName + ".svg")));
    for (auto& bg : options->backgrounds) {
        // Backgrounds have no layout folder in their path, but each needs a second, small picture
        // beside the full one.
        EXPECT_TRUE(fs::exists(art / bg->assetBundleName / (bg->resourceName + ".svg"))) << bg->name;
        EXPECT_TRUE(fs::exists(art / bg->assetBundleName / (bg->miniAsset + ".svg"))) << bg->name;
    }
}

TEST_F(CatalogueTest, CardNamesHaveEnglishTexts) {
    EXPECT_EQ(KivoCard::GetCardSuitName(KivoCard::Suit::Hearts), "Hearts");
    EXPECT_EQ(KivoCard::GetCardRankName(KivoCard::Rank::Queen), "Queen");
    // Total is not the rank of a card and has no word, so its number comes back as text.
    EXPECT_EQ(KivoCard::GetCardRankName(KivoCard::Rank::Total), "14");
}

TEST_F(CatalogueTest, DarkModeIsTheRunTimeClone) {
    auto options = Load();
    ASSERT_TRUE(options);
    // Two face definitions carry id 12: the authored one in cardFaces and the one returned here.
    // The id cannot tell them apart, so code that needs to know must ask
    // IsResourceDefinitionForDarkMode.
    auto dark = options->GetDarkModeCardFaceDefinition();
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->UniqueId(), 12);
    EXPECT_TRUE(options->IsResourceDefinitionForDarkMode(dark.get()));
    auto authored =
        std::find_if(options->cardFaces.begin(), options->cardFaces.end(), [](auto& f) { return f->UniqueId() == 12; });
    // Must stop the test on failure, because the iterator is dereferenced next.
    ASSERT_NE(authored, options->cardFaces.end());
    EXPECT_FALSE(options->IsResourceDefinitionForDarkMode(authored->get()));
}

TEST_F(CatalogueTest, PhotoBackIsChosenOnlyOnceItsFileExists) {
    TempFolder folder;
    Files files(folder.path().string());
    Files::SetCurrent(&files);
    auto options = Load();
    ASSERT_TRUE(options);
    // The folder is still empty, so the photo back gives way to the default back, id 0.
    EXPECT_EQ(options->GetCustomCardBack()->UniqueId(), 0);
    // The temporary stream closes at the end of this statement, so the file is there for the next
    // call. One letter is no real PNG: the choice rests on the file's existence, and the same
    // options object notices it without a reload.
    std::ofstream(folder / "CustomBack.png") << "x";
    EXPECT_EQ(options->GetCustomCardBack()->UniqueId(), KivoCustomCardBackDefinition::CUSTOM_CARD_BACK_ID);
    // The current pointer refers to a local object, so it is cleared before that object goes out
    // of scope.
    Files::SetCurrent(nullptr);
}

TEST_F(CatalogueTest, IdOrDefaultFallbacks) {
    auto make = [](int id, bool isDefault, bool active) {
        auto d = MakeShared<KivoCardBackDefinition>();
        d->_uniqueId = id;
        d->_isDefault = isDefault;
        d->_isActive = active;
        return d;
    };
    using O = KivoCustomizationOptions;
    std::vector<Shared<KivoCardBackDefinition>> list = {make(1, false, true), make(2, true, true),
                                                        make(3, false, false)};
    EXPECT_EQ(O::GetDefinitionForIdOrDefault(list, 1)->UniqueId(), 1);
    EXPECT_EQ(O::GetDefinitionForIdOrDefault(list, 3)->UniqueId(), 2);  // inactive: the default
    EXPECT_EQ(O::GetDefinitionForIdOrDefault(list, 9)->UniqueId(), 2);
    list[1]->_isDefault = false;
    EXPECT_EQ(O::GetDefinitionForIdOrDefault(list, 9)->UniqueId(), 1);  // no default: the first
    // With nothing to fall back on the result is null, so callers with a possibly empty list have
    // to check.
    EXPECT_EQ(O::GetDefinitionForIdOrDefault(std::vector<Shared<KivoCardBackDefinition>>{}, 1), nullptr);

    KivoCustomizationOptions options;
    options.backgrounds = {MakeShared<KivoBackgroundDefinition>()};
    options.LoadRuntimeDefinitions();
    auto replacement = MakeShared<KivoBackgroundDefinition>();
    auto added = MakeShared<KivoBackgroundDefinition>();
    added->_uniqueId = 44;
    // After loading, the run-time list holds the background and the photo item. The replacement
    // has the same default id as the first entry and takes its slot; id 44 is new and goes to the
    // end, at index 2.
    options.AddDynamicBackgrounds({replacement, added});
    ASSERT_EQ(options.runTimeBackgrounds.size(), 3u);
    EXPECT_EQ(options.runTimeBackgrounds[0], replacement);
    EXPECT_EQ(options.runTimeBackgrounds[2], added);  // after the photo item
}

TEST_F(CatalogueTest, BackgroundCropRectangles) {
    KivoBackgroundDefinition bg;
    bg.scaleMode = KivoBackgroundDefinition::BgScaleMode::Crop;
    bg.verticalJustification = KivoBackgroundDefinition::BgLandscapeCropMode::Center;
    struct {
        float w, h;
        // A 9 by 16 target shows 9/16 = 0.5625 of the width, and centring halves the remaining
        // 0.4375 into 0.21875 on each side. The 16 by 9 case is the same sum on the height.
        Rect expected;
    } cases[] = {{9, 16, Rect(0.21875f, 0, 0.5625f, 1)}, {16, 9, Rect(0, 0.21875f, 1, 0.5625f)}};
    for (auto& c : cases) {
        Rect r = bg.GetUVRectForBackground(c.w, c.h);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-5f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-5f);
    }
    bg.scaleMode = KivoBackgroundDefinition::BgScaleMode::ScaleToFit;
    EXPECT_EQ(bg.GetUVRectForBackground(9, 16).width, 1);
    bg.rotationMode = KivoBackgroundDefinition::BgRotationMode::RotateInLandscape;
    // 1920 by 1080 is wider than tall, so the landscape mode asks for a turn.
    EXPECT_TRUE(bg.RotateBackgroundIfNeeded(1920, 1080, nullptr));
    bg.rotationMode = KivoBackgroundDefinition::BgRotationMode::DontRotate;
    EXPECT_FALSE(bg.RotateBackgroundIfNeeded(1920, 1080, nullptr));
}

TEST_F(CatalogueTest, CardLayoutMatchAndNames) {
    auto layout = [](const char* folder, Vector2 custom = {}) {
        KivoCardLayoutDefinition d;
        d.layoutSubFolder = folder;
        d.customCardWidthHeight = custom;
        return d;
    };
    // The score is the largest int less a penalty for differing from the wanted size, so higher is
    // better and an exact match loses nothing. Here 3x loses 154 and 1x loses 188.
    KivoCardLayoutDefinition::matchWidthHeight = KivoCardLoader::CARDSIZE_2X;
    EXPECT_EQ(layout("2x").GetValueOfMatch(), 2147483647);
    EXPECT_EQ(layout("3x").GetValueOfMatch(), 2147483647 - 154);
    EXPECT_EQ(layout("1x").GetValueOfMatch(), 2147483647 - 188);
    KivoCardLayoutDefinition::matchWidthHeight = {150, 220};
    EXPECT_EQ(layout("3x").GetValueOfMatch(), 2147483647 - 71);
    EXPECT_EQ(layout("2x").GetValueOfMatch(), 2147483647 - 250);
    // A custom size counts in place of the folder's: it equals the wanted size, while 3x is 71
    // short.
    EXPECT_GT(layout("x", {150, 220}).GetValueOfMatch(), layout("3x").GetValueOfMatch());

    KivoCardFaceDefinition face;
    face.definitions = {layout("1x"), layout("2x"), layout("3x")};
    KivoCardLayoutDefinition::matchWidthHeight = KivoCardLoader::CARDSIZE_2X;
    EXPECT_EQ(face.GetLayoutForType(KivoLayout())->layoutSubFolder, "2x");
    // Ties the best match to tablets. A phone then has 1x and 3x left, and 3x wins with the
    // smaller penalty, 154 against 188.
    face.definitions[1].targetLayout.device = int(LayoutDevices::Tablet);
    EXPECT_EQ(face.GetLayoutForType(KivoLayout(int(LayoutDevices::Phone), -1, -1, -1))->layoutSubFolder, "3x");

    KivoCardAssetNameList list;
    list.cardAssetNames = {"s1", "h12"};
    // {0} stands for the first character of a name and {1} for the rest, so "h12" splits into "h"
    // and "12".
    EXPECT_EQ(list.GetCardAssetNames("card_{0}{1}"), (std::vector<std::string>{"card_s1", "card_h12"}));
    EXPECT_EQ(list.GetCardAssetNames("{1}"), (std::vector<std::string>{"1", "12"}));
    KivoResourceDefinition empty;
    EXPECT_EQ(empty.GetDefaultAssetName(), "");
}

}  // namespace
