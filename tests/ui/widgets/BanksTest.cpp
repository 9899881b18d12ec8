/*
 * Checks sprite banks, the swapper that shows one bank entry on an Image, the conversions between
 * two trophy enumerations, and the loader that fills a RawImage from a sprite or a path. The bank
 * tests compare sprite pointers, so they depend on TrophyBank giving its slots distinct sprites.
 * LoaderReferencesTest goes further: it writes a real PNG, points the resource roots at it and
 * follows the per-path reference count while the loader's node is shown and hidden. Its roots and
 * counts are process-wide, so that fixture sets them up and puts them back around its test.
 */
#include "WidgetTestKit.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"
#include "ui/widgets/banks/KivoHotSwappers.h"
#include "ui/widgets/banks/KivoRawImageLoaders.h"
#include "util/assets/KivoAssetLoaders.h"

namespace {
// Initialize has to run before the loop, which fills whatever slots already exist. The sprites
// share one white texture but are separate objects, so a pointer comparison tells one slot from
// another.
Shared<KivoTrophyImageBank> TrophyBank() {
    auto bank = DataAsset::Create<KivoTrophyImageBank>();
    bank->Initialize();
    for (auto& s : bank->items) s = Sprite::Create(Texture::White());
    return bank;
}

using BanksTest = WidgetTest;

TEST_F(BanksTest, TypedBankIsIndexedByTheEnumeration) {
    auto bank = TrophyBank();
    EXPECT_EQ(bank->count(), 5);
    EXPECT_EQ((*bank)[TrophyImages::Gold].get(), bank->items[4].get());
    // Five slots give the indexes 0 to 4, so 5 is the first one past the end.
    EXPECT_THROW((*bank)[5], ArgumentOutOfRangeException);
}

TEST_F(BanksTest, SwapperChecksItsIndexAndClampsOnANewBank) {
    RectTransform* rt = Rt("Trophy");
    auto* image = rt->node().AddComponent<Image>();
    auto* swapper = rt->node().AddComponent<KivoHotSwapImage>();
    auto bank = TrophyBank();
    swapper->setBank(bank);
    swapper->SwapTo(TrophyImages::Silver);
    EXPECT_EQ(image->sprite().get(), bank->items[3].get());
    EXPECT_EQ(swapper->GetCurrentHotSwapImageIndex(), 3);
    // These are the values just outside 0 to 4 on either side. A refused swap logs an error
    // starting with the node's name and leaves the Silver sprite in place.
    for (int bad : {-1, 5}) {
        ExpectErrors e{"Trophy can not swap to index"};
        swapper->SwapTo(bad);
        EXPECT_EQ(image->sprite().get(), bank->items[3].get());
    }
    // Writing the field directly skips the check in SwapTo and leaves an index that no slot has.
    // The next setBank must bring it back into range: a bank of 3 clamps 5 to 2, and no bank at
    // all gives 0.
    swapper->currentHotSwapIndex = 5;
    auto small = DataAsset::Create<KivoHotSwapImageBank>();
    small->Initialize(3);
    swapper->setBank(small);
    EXPECT_EQ(swapper->currentHotSwapIndex, 2);
    swapper->setBank({});
    EXPECT_EQ(swapper->currentHotSwapIndex, 0);
}

TEST_F(BanksTest, TrophyConversions) {
    using M = KivoDailyChallengeTrophyType;
    // The flag picks between the two pictures for an unearned trophy. The way back drops that
    // difference, as SelectedNone converts to plain None.
    EXPECT_EQ(TrophyImagesMethods::GetTrophyImageType(M::None, true), TrophyImages::SelectedNone);
    EXPECT_EQ(TrophyImagesMethods::GetTrophyImageType(M::None, false), TrophyImages::None);
    EXPECT_EQ(TrophyImagesMethods::GetTrophyImageType(M::Gold, false), TrophyImages::Gold);
    EXPECT_EQ(TrophyImagesMethods::ToDailyChallengeTrophyType(TrophyImages::SelectedNone), M::None);
    EXPECT_EQ(TrophyImagesMethods::ToDailyChallengeTrophyType(TrophyImages::Bronze), M::Bronze);
    // A cast can carry a number that no enumerator has. Both directions must throw on it instead
    // of falling through to some picture.
    EXPECT_THROW(TrophyImagesMethods::GetTrophyImageType(static_cast<M>(9), false), ArgumentOutOfRangeException);
    EXPECT_THROW(TrophyImagesMethods::ToDailyChallengeTrophyType(static_cast<TrophyImages>(9)),
                 ArgumentOutOfRangeException);
}

TEST_F(BanksTest, LoaderShowsASpriteAndWarnsOfAMissingPath) {
    RectTransform* rt = Rt("Picture");
    auto* raw = rt->node().AddComponent<RawImage>();
    auto* loader = rt->node().AddComponent<KivoRawImageResourceLoader>();
    Frame();
    auto sprite = Sprite::Create(Texture::Black());
    loader->ChangeTexture(sprite);
    EXPECT_TRUE(loader->isInSpriteMode);
    // A RawImage shows a texture, so the loader hands on the sprite's texture and not the sprite
    // itself.
    EXPECT_EQ(raw->texture().get(), Texture::Black().get());
    {
        // The inner scope ties the expected error to this one load.
        ExpectErrors e{"Unable to load asset"};
        loader->ChangeTexture(std::string("Assets/Resources/NoSuchPicture.png"));
    }
    // A failed load still leaves sprite mode and clears the black picture, so a stale image does
    // not stay up. Nothing was loaded, so nothing is noted for unloading.
    EXPECT_FALSE(loader->isInSpriteMode);
    EXPECT_FALSE(raw->texture());
    EXPECT_FALSE(loader->assetToUnload);
}

// A picture on disk, found through the resource roots as "Resources/page.png".
class LoaderReferencesTest : public WidgetTest {
  protected:
    void SetUp() override {
        // The reference counter is static, so counts left by an earlier test would otherwise carry
        // over into this one.
        StaticReset::RunAll();
        WidgetTest::SetUp();
        std::vector<Color32> pixels(4, Color32{200, 10, 10, 255});
        ASSERT_TRUE(Texture::FromPixels(2, 2, pixels)->SavePNG((temp / "page.png").string()));
        Resources::SetRoots({temp.path().string()});
    }
    void TearDown() override {
        WidgetTest::TearDown();
        // The roots outlive the fixture, so they are put back for the tests that run later.
        Resources::SetRoots({"content", "build/content"});
        StaticReset::RunAll();
    }
    // A path without an entry counts as 0, so a released picture and one never loaded look the
    // same here.
    int References() {
        auto ref = KivoResourcesAssetLoader::resourcesRefCounter().assetReferences.Get(kPath);
        return ref ? ref->refCount : 0;
    }
    // A frame with its routines, where released pictures go.
    void Step() {
        Frame();
        SceneManager::instance().RunRoutines();
    }
    // The counter is keyed by this whole path, while the file itself lies directly in the
    // temporary root as page.png.
    static constexpr const char* kPath = "Art/Resources/page.png";
    TempFolder temp;
};

TEST_F(LoaderReferencesTest, APictureGivenWhileHiddenIsHeldOnceWhenShown) {
    RectTransform* rt = Rt("Page");
    rt->node().SetActive(false);
    auto* raw = rt->node().AddComponent<RawImage>();
    auto* loader = rt->node().AddComponent<KivoRawImageResourceLoader>();
    loader->ChangeTexture(std::string(kPath));
    ASSERT_EQ(References(), 1);
    rt->node().SetActive(true);  // shown: it loads its path again
    Step();
    // The second step gives a reference dropped during the first one time to go before the count
    // is read. A count of 2 here would mean that showing the node added a reference without giving
    // back the one taken while hidden.
    Step();
    EXPECT_EQ(References(), 1);
    EXPECT_TRUE(raw->texture());
    rt->node().SetActive(false);
    Step();
    Step();
    EXPECT_EQ(References(), 0);
}
}  // namespace
