// Built avatars: the text form and its migration, the catalogue's lists, random fills, the render
// hash and the per-seat render cache; the bundle pictures' names and cache.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/avatars/TavoOnlineAvatarData.h"

namespace {

// Builds one catalogue entry of type T with the given id, display order and flags, naming it after
// its id. An entry is active and not a default unless the caller says otherwise.
template <class T>
Shared<T> Part(int id, int order, bool isDefault = false, bool active = true) {
    auto d = DataAsset::Create<T>();
    d->_uniqueId = id;
    d->_displayOrder = order;
    d->_isDefault = isDefault;
    d->_isActive = active;
    d->name = "part" + std::to_string(id);
    return d;
}

// The lists are stored out of display order on purpose, so that a sorted read and a raw read
// differ. The hats are stored as 41, 40, 50, 60 but display as 60, 40, 41, 50. Hats 40 and 41
// share overlay 5 so that a tie must be settled, and hat 60 is the only inactive entry.
Shared<TavoOnlineAvatarDefinitions> Catalogue() {
    auto c = DataAsset::Create<TavoOnlineAvatarDefinitions>();
    c->bases = {Part<TavoAvatarBase>(3, 1), Part<TavoAvatarBase>(4, 0, true)};
    c->hairstyles = {Part<TavoAvatarHairstyle>(12, 0), Part<TavoAvatarHairstyle>(13, 1, true)};
    c->hairColors = {Part<TavoAvatarHairColor>(1, 0)};
    c->overlays = {Part<TavoAvatarOverlay>(5, 0), Part<TavoAvatarOverlay>(7, 1)};
    auto paired = Part<TavoAvatarHat>(40, 2);
    paired->pairedOverlayForMigration = 5;
    auto later = Part<TavoAvatarHat>(41, 3);
    later->pairedOverlayForMigration = 5;
    auto unpaired = Part<TavoAvatarHat>(50, 4);
    auto locked = Part<TavoAvatarHat>(60, 1, false, false);
    c->hats = {later, paired, unpaired, locked};
    return c;
}

using Data = TavoOnlineAvatarData;

// The version is written even for an empty record, while a part whose id is still unset leaves no
// key at all.
TEST(AvatarData, TheTextFormRoundTripsAndSkipsUnsetParts) {
    Data record;
    EXPECT_EQ(record.ToString(), "{\"vers\":2}");
    record.baseId = 3;
    record.hairstyleId = 12;
    record.hairColorId = 1;
    record.overlayId = 7;
    EXPECT_EQ(record.ToString(), "{\"vers\":2,\"base\":3,\"hair\":12,\"hairc\":1,\"overlay\":7}");
    {
        // The extremes of int must survive as text. The minimum is spelled as a subtraction
        // because 2147483648 alone does not fit an int before its sign is applied.
        Data wide = record;
        wide.baseId = 2147483647;
        wide.hatId = -2147483647 - 1;
        EXPECT_EQ(wide.ToString(),
                  "{\"vers\":2,\"base\":2147483647,\"hair\":12,\"hairc\":1,\"overlay\":7,\"hat\":-2147483648}");
    }
    auto catalogue = Catalogue();
    // The text carries version 2, so no hat is filled in on the way back and the ids match
    // exactly. The record is valid without a hat, but a hat id that is set must exist in the
    // catalogue.
    auto back = Data::AvatarDataFromString(record.ToString(), catalogue.get());
    EXPECT_TRUE(back->DoIdsMatch(&record));
    EXPECT_TRUE(back->IsValid(*catalogue));
    EXPECT_FALSE(back->DoIdsMatch(nullptr));
    back->hatId = 99;
    EXPECT_FALSE(back->IsValid(*catalogue)) << "a hat that names no hat";
    EXPECT_FALSE(Data::AvatarDataFromString("{\"vers\":2}", catalogue.get())->IsValid(*catalogue));
}

// Reading never fails outright: a value of the wrong type leaves its id at -1, and text that is
// not a JSON object gives a wholly unset record. Ids are not checked against the catalogue here,
// so base 1 and hat 7 are kept though neither exists in it.
TEST(AvatarData, BadTextsReadUnsetAndOldTextsTakeTheirOverlaysHat) {
    auto catalogue = Catalogue();
    struct Case {
        std::string text;
        int base, hat;
    };
    // Migration runs for version 1 or a missing version, and only when the text names no hat.
    // Overlay 5 is paired with hats 40 and 41, and 40 wins with display order 2 against 3. With
    // the overlay at -1, hat 60 comes first in display order even though it is inactive.
    // 4294967299 is 2^32 + 3, so its low 32 bits give 3.
    for (const Case& c : std::vector<Case>{
             {"{\"vers\":1,\"base\":1,\"hair\":2,\"hairc\":3,\"overlay\":5}", 1, 40},  // first paired in display order
             {"{\"vers\":2,\"base\":1,\"hair\":2,\"hairc\":3,\"overlay\":5}", 1, -1},
             {"{\"vers\":1,\"base\":1,\"overlay\":5,\"hat\":7}", 1, 7},
             {"{\"base\":\"3\"}", -1, 60},  // no version, no overlay: the first hat paired with -1
             {"{\"base\":3.5}", -1, 60},
             {"{\"base\":4294967299}", 3, 60},  // the low 32 bits
             {"not json", -1, -1},
             {"[1,2]", -1, -1},
             {"", -1, -1}}) {
        SCOPED_TRACE(c.text);
        auto record = Data::AvatarDataFromString(c.text, catalogue.get());
        EXPECT_EQ(record->baseId, c.base);
        EXPECT_EQ(record->hatId, c.hat);
    }
    EXPECT_EQ(Data::AvatarDataFromString("{\"overlay\":5}", nullptr)->hatId, -1) << "no catalogue, no migration";
}

TEST(AvatarData, CachedDefinitionsFollowTheIdsAndTheHashSeparatesThem) {
    auto catalogue = Catalogue();
    Data record;
    // Setting a definition also writes its id. Writing the id directly leaves the cached
    // definition behind, so the getter has to compare the two before handing it out.
    record.setBaseDefinition(catalogue->bases[0]);
    EXPECT_EQ(record.baseId, 3);
    record.baseId = 4;
    EXPECT_EQ(record.baseDefinition(), nullptr) << "a cache for another id is dropped";
    record.setBaseDefinition(nullptr);
    EXPECT_EQ(record.baseId, 4) << "clearing the cache keeps the id";

    Data a, b;
    // Ids 1 and 23 against 12 and 3 both read as 123 when run together, so the hash must keep the
    // parts apart and not merely join their digits.
    a.setBaseDefinition(Part<TavoAvatarBase>(1, 0));
    a.setHairstyleDefinition(Part<TavoAvatarHairstyle>(23, 0));
    b.setBaseDefinition(Part<TavoAvatarBase>(12, 0));
    b.setHairstyleDefinition(Part<TavoAvatarHairstyle>(3, 0));
    EXPECT_NE(a.GetHashFromComponentDefinitions(), b.GetHashFromComponentDefinitions());
    Data c;
    // Only the id is set here, with no definition resolved, and the hash looks at definitions
    // alone. It therefore equals the hash of an empty record.
    c.baseId = 1;
    EXPECT_EQ(c.GetHashFromComponentDefinitions(), Data().GetHashFromComponentDefinitions())
        << "unresolved parts count as unset";
}

TEST(AvatarDefinitions, ListsAreSortedOnceAndTheActiveHatsFollowUnlocksOnlyWhenRefreshed) {
    auto catalogue = Catalogue();
    // Passing false includes inactive hats, so hat 60 with display order 1 leads. The second
    // argument skips the sorting, and the stored order then puts 41 first.
    auto sorted = catalogue->GetHats(false);
    EXPECT_EQ(sorted.front()->UniqueId(), 60);
    EXPECT_EQ(catalogue->GetHats(false, true).front()->UniqueId(), 41) << "raw keeps the catalogue order";
    EXPECT_EQ(catalogue->GetHats(true).size(), 3u);
    // Hat 60 becomes active, yet clearing the sorted cache leaves the separate active list at its
    // old three hats. Only the third argument rebuilds that list.
    catalogue->hats[3]->setIsActive(true);
    catalogue->ClearAndRefreshCachedSortedHats();
    EXPECT_EQ(catalogue->GetHats(true).size(), 3u) << "not refreshed yet";
    EXPECT_EQ(catalogue->GetHats(true, false, true).size(), 4u);
    EXPECT_EQ(catalogue->GetBases(false).front()->UniqueId(), 4);
}

TEST(AvatarData, RandomFillsKeepSetPartsAndTheSpecialLogicPrefersDefaultsAndAvoidsOthers) {
    auto catalogue = Catalogue();
    std::vector<std::pair<int, int>> draws;
    // Returning the lower bound makes every pick the first candidate, so the results below depend
    // only on which candidates are offered and in what order.
    auto first = [&draws](int min, int max) {
        draws.emplace_back(min, max);
        return min;
    };
    Data record;
    record.overlayId = 7;
    auto other = MakeShared<Data>();
    other->hairstyleId = 12;
    std::vector<Shared<Data>> ignore{other};
    // Style 13 is a default, which leaves 12 as the only non-default one, and the other seat holds
    // it. The fill then falls back to all active styles, where 12 is first in display order, so a
    // duplicate is accepted rather than leaving the part unset.
    record.RandomizeUnsetComponentIds(*catalogue, first, true, &ignore, false);
    EXPECT_EQ(record.baseId, 4) << "the default base";
    EXPECT_EQ(record.hairstyleId, 12) << "the only non-default style is taken by another seat: any active one";
    EXPECT_EQ(record.overlayId, 7);
    EXPECT_EQ(record.hatId, -1) << "hats are optional";

    // The podium bot's hat draw is one short of the candidate count (40, 41 and 50 are active).
    Data bot;
    int lastMax = 0;
    // Answering 99 to the draw out of 100 misses the 24-or-less chance, so the bot draws from the
    // catalogue. The stub keeps the bound of the latest draw, which has to be the hat's: three
    // candidates give 3 - 1 = 2. The lowest draw then picks hat 40, the first active one in
    // display order.
    bot.GenerateRandomizedAvatarWithRecentSpecialOpponents(*catalogue, [&lastMax](int min, int max) {
        lastMax = max;
        return max == 100 ? 99 : min;
    });
    EXPECT_EQ(lastMax, 2);
    EXPECT_EQ(bot.hatId, 40);
    Data lucky;
    // Hat 77 is not in the catalogue, which shows that an opponent's hat is taken by id without a
    // lookup.
    lucky.GenerateRandomizedAvatarWithRecentSpecialOpponents(*catalogue, [](int min, int) { return min; }, 77, {});
    EXPECT_EQ(lucky.hatId, 77) << "a draw of 24 or less takes the newest opponent's hat";
}

// ---- bundle pictures

// Bundles of pictures made on the spot, counting the loads.
class CountingAssets : public TavoAssetBundleAssetManager {
    CORVANE_OBJECT(CountingAssets, TavoAssetBundleAssetManager)
  public:
    int loads = 0;
    std::string lastBundle;
    // A failed load is counted too. The bundle name is recorded as it arrives, after the asset
    // type has been turned into a bundle.
    Shared<Texture> LoadTextureFromBundle(const std::string& bundle, const std::string& name) override {
        ++loads;
        lastBundle = bundle;
        return name == "missing" ? Shared<Texture>() : Texture::Create(4, 4);
    }
};
REFLECT(CountingAssets) {}

class BundleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Shared state is reset before the component is created, so nothing left by an earlier
        // test can affect the load counts.
        StaticReset::RunAll();
        assets = Node::Create("assets")->AddComponent<CountingAssets>();
    }
    void TearDown() override { StaticReset::RunAll(); }
    CountingAssets* assets = nullptr;
};

TEST_F(BundleTest, NamesArePaddedPerType) {
    using M = TavoAssetBundleAssetManager;
    // Avatar ids are padded to three digits and emote ids to four. Longer ids are kept whole, and
    // an unknown type gives an empty name.
    EXPECT_EQ(M::GetTextureAssetResourceName(7, M::LEAGUES_AVATAR_ASSET_BUNDLE_TYPE), "img_avatar_007");
    EXPECT_EQ(M::GetTextureAssetResourceName(12345, M::LEAGUES_AVATAR_ASSET_BUNDLE_TYPE), "img_avatar_12345");
    EXPECT_EQ(M::GetTextureAssetResourceName(1014, M::RELAXED_AVATAR_ASSET_BUNDLE_TYPE), "img_avatar_1014");
    EXPECT_EQ(M::GetTextureAssetResourceName(7, M::EMOTES_ASSET_BUNDLE_TYPE), "img_emote_0007");
    EXPECT_EQ(M::GetTextureAssetResourceName(7, "OTHER"), "");
}

TEST_F(BundleTest, APictureLoadsOnceAndUnloadingByTypeLeavesTheOthers) {
    using M = TavoAssetBundleAssetManager;
    auto emote = assets->GetOrCreateSpriteById(1000, M::EMOTES_ASSET_BUNDLE_TYPE, false);
    EXPECT_EQ(assets->GetOrCreateSpriteById(1000, M::EMOTES_ASSET_BUNDLE_TYPE, false), emote);
    auto league = assets->GetOrCreateSpriteById(3, M::LEAGUES_AVATAR_ASSET_BUNDLE_TYPE, false);
    EXPECT_EQ(assets->loads, 2);
    EXPECT_EQ(assets->lastBundle, "avatars_leagues_classic") << "classic without the card-game settings";
    // Only the league picture is dropped. Asking for it again is the third load, while the emote
    // still comes from the cache, so the count ends at 3.
    assets->UnloadAllLeaguesAvatarAssets();
    EXPECT_NE(assets->GetOrCreateSpriteById(3, M::LEAGUES_AVATAR_ASSET_BUNDLE_TYPE, false), league);
    EXPECT_EQ(assets->GetOrCreateSpriteById(1000, M::EMOTES_ASSET_BUNDLE_TYPE, false), emote);
    EXPECT_EQ(assets->loads, 3);
    {
        // An unknown type yields an empty resource name, and that is the error reported.
        ExpectErrors expected{"Texture resource name is null or empty."};
        EXPECT_EQ(assets->GetOrCreateSpriteById(1, "OTHER", false), nullptr);
    }
    {
        ExpectErrors expected{"Unable to load asset: missing out of asset bundle emotes_classic"};
        EXPECT_EQ(assets->GetOrCreateSpriteByName("missing", M::EMOTES_ASSET_BUNDLE_TYPE, false), nullptr);
    }
    // The same failing lookup with true as its last argument still returns null, but no error is
    // expected around it.
    EXPECT_EQ(assets->GetOrCreateSpriteByName("missing", M::EMOTES_ASSET_BUNDLE_TYPE, true), nullptr);
}

}  // namespace
