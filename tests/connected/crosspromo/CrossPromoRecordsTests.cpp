// The promotion records built from document entries: which entries are valid, which addresses
// of the document are ever used, and what counts as a significant change of a popup.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "connected/crosspromo/KivoCrossPromoConfig.h"
#include "connected/crosspromo/KivoCrossPromoGetXData.h"
#include "connected/crosspromo/KivoCrossPromoSpotData.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/StaticReset.h"
#include "platform/DesktopPlugins.h"

namespace {

// Builds promotion records straight from document entries, with no manager or server, and checks
// what they accept. Spot() and GetX() return complete entries by value; a test changes a field and
// builds a record from the result, so a failure points at that field. Popups are checked twice:
// ValidConfig() looks at the entry, and isValid() at the finished record, which can be stricter.
// Other tests parse whole documents from JSON text, or use a built record to open a store page and
// load a picture.
class CrossPromoRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // Comes after the reset, so that the reset cannot undo it.
        DesktopPlugins::Install();
    }
    void TearDown() override { StaticReset::RunAll(); }

    // These five fields are enough for a valid placement; the id, the impression tracker and the
    // analytics name may stay unset.
    static SpotPromoJsonObject Spot() {
        SpotPromoJsonObject s;
        s.titleText = "Larkspur";
        s.imageUrl = "https://cdn.example/larkspur.png";
        s.androidStoreUrl = "https://store.example/larkspur";
        s.iOsStoreId = "123";
        s.kochavaAttribution = "https://attr.example/c";
        return s;
    }
    static GetXPromoJsonObject GetX() {
        GetXPromoJsonObject g;
        g.getXId = "g1";
        g.titleText = "Try";
        g.descriptionText = "Larkspur is here";
        g.startDate = "2024-03-01T00:00:00";
        g.endDate = "2024-03-31T23:59:59";
        g.imageUrl = "https://cdn.example/g.png";
        g.kochavaAttribution = "https://attr.example/g";
        g.analyticsAppName = "larkspur";
        g.androidStoreUrl = "https://store.example/larkspur";
        // Every popup here carries this video creative, so the validity check of the unchanged
        // entry also shows that it does not spoil the record.
        g.creative = CreativeJsonObject{7, "https://cdn.example/clip.MOV"};
        return g;
    }
};

TEST_F(CrossPromoRecordsTest, PlacementEntriesNeedTheirFieldsAndWebAddresses) {
    struct Case {
        const char* what;
        std::function<void(SpotPromoJsonObject&)> change;
        bool valid;
    } cases[] = {
        {"complete", [](auto&) {}, true},
        {"no attribution link", [](auto& s) { s.kochavaAttribution.clear(); }, false},
        {"no iOS store id, even on Android", [](auto& s) { s.iOsStoreId.clear(); }, false},
        {"a picture that is a local file", [](auto& s) { s.imageUrl = "file:///etc/passwd"; }, false},
        {"a picture over plain http", [](auto& s) { s.imageUrl = "http://cdn.example/a.png"; }, true},
        {"an address that breaks its line", [](auto& s) { s.imageUrl = "https://cdn.example/a\r\nX: y"; }, false},
        {"an address without a host", [](auto& s) { s.imageUrl = "https:///a.png"; }, false},
    };
    for (const Case& c : cases) {
        // A fresh entry for each case, so that changes do not add up.
        SpotPromoJsonObject json = Spot();
        c.change(json);
        KivoCrossPromoSpotData spot(json, nullptr);
        EXPECT_EQ(spot.isValid(), c.valid) << c.what;
    }
    // A record can be built from no entry at all; it is invalid but does not throw.
    EXPECT_FALSE(KivoCrossPromoSpotData(std::nullopt, nullptr).isValid());
}

TEST_F(CrossPromoRecordsTest, PopupEntriesAndTheirChanges) {
    GetXPromoJsonObject json = GetX();
    KivoCrossPromoGetXData base(json, nullptr);
    ASSERT_TRUE(base.isValid()) << "a video creative is never built on Android, whatever its extension";
    // The time of day is kept: the popup ends at 23:59:59, not at the start of its last day.
    EXPECT_EQ(base.dateEnd, DateTime(2024, 3, 31, 23, 59, 59));

    GetXPromoJsonObject noStore = GetX();
    noStore.androidStoreUrl.clear();
    // The entry passes and the record fails, because the store address is checked only when the
    // record judges itself.
    EXPECT_TRUE(noStore.ValidConfig());
    EXPECT_FALSE(KivoCrossPromoGetXData(noStore, nullptr).isValid()) << "needed on Android only";
    GetXPromoJsonObject badDate = GetX();
    badDate.startDate = "soon";
    // A date that cannot be parsed makes the record invalid and raises no exception.
    EXPECT_FALSE(KivoCrossPromoGetXData(badDate, nullptr).isValid());

    GetXPromoJsonObject nonce = GetX();
    nonce.skAdNetwork.skAdNetworkNonce = "n2";
    // Only the attribution nonce differs, which does not count as a change. The temporary record
    // lives until the whole statement ends, so the raw pointer holds for the call.
    EXPECT_FALSE(base.HasSignificantDifference(std::make_unique<KivoCrossPromoGetXData>(nonce, nullptr).get()));
    GetXPromoJsonObject text = GetX();
    text.descriptionText = "Larkspur is back";
    // One changed text field is enough to count.
    EXPECT_TRUE(base.HasSignificantDifference(std::make_unique<KivoCrossPromoGetXData>(text, nullptr).get()));
    // Having no counterpart to compare with counts as a change too.
    EXPECT_TRUE(base.HasSignificantDifference(nullptr));
}

TEST_F(CrossPromoRecordsTest, TheAttributionValuesAndTheDocumentsShape) {
    // The eighth value, the signature, is empty, and a partial set must give an empty string, not
    // JSON with a gap. Once it is set, all eight keys appear.
    KivoSKAdNetworkValues sk{"1", "net", "c", "it", "n", "src", "ts", ""};
    EXPECT_EQ(sk.ToJson(), "") << "seven of eight give nothing";
    sk.skAdNetworkAttributionSignature = "sig";
    EXPECT_EQ(JsonValue::Parse(sk.ToJson()).Keys().size(), 8u);

    // A null promotion keeps its place as an empty item, so id 4 stays at index 1, and the unknown
    // key "other" is ignored.
    auto config =
        CrossPromoJsonConfigObject::FromJson(R"({"validationId":"v","tray":{"promotions":[null,{"id":4}]},"other":1})");
    ASSERT_TRUE(config);
    ASSERT_TRUE(config->tray && config->tray->promotions);
    EXPECT_FALSE((*config->tray->promotions)[0]);
    EXPECT_EQ((*config->tray->promotions)[1]->id, 4);
    EXPECT_FALSE(config->getx) << "an absent section means no promotions of that kind";
    // A literal null gives no config, while a section or document of the wrong shape throws, so
    // callers must handle both.
    EXPECT_FALSE(CrossPromoJsonConfigObject::FromJson("null"));
    EXPECT_THROW(CrossPromoJsonConfigObject::FromJson(R"({"tray":{"promotions":{}}})"), FormatException);
    EXPECT_THROW(CrossPromoJsonConfigObject::FromJson("[1]"), FormatException);
}

TEST_F(CrossPromoRecordsTest, AStorePageThatIsNoWebAddressIsRefusedAndAMissingPictureLoadsNothing) {
    std::vector<std::string> warnings;
    // The delegate refers to the local list of warnings, so it has to be removed before the test
    // returns.
    auto listener =
        Delegate<void(const std::string&)>::Unowned([&warnings](const std::string& t) { warnings.push_back(t); });
    KivoLogger::onWarningLogged.Add(listener);
    KivoCrossPromoGetXData popup(GetX(), nullptr);
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", ""}) {
        warnings.clear();
        // The address is replaced after the record was built, so the check has to happen on
        // navigation and not just on construction.
        popup.androidStoreUrl = url;
        popup.NavigateToStorePage();
        // Exactly one warning for each address; the next line reads the first, so an empty list
        // must stop the test.
        ASSERT_EQ(warnings.size(), 1u) << url;
        EXPECT_NE(warnings[0].find("not an http or https address"), std::string::npos) << url;
    }
    KivoLogger::onWarningLogged.Remove(listener);

    KivoCrossPromoSpotData spot(Spot(), nullptr);
    EXPECT_FALSE(spot.LoadImageTexture()) << "no cache, no picture";
    TempFolder temp;
    // The path is now set but no file exists there, a different failure from having no path.
    spot.imageCacheFilepath = (temp / "missing.png").string();
    EXPECT_FALSE(spot.LoadImageTexture());
    // Unloading must also cope with a record that never loaded a picture.
    spot.UnloadResources();
}

}  // namespace
