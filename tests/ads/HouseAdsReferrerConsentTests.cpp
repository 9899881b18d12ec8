// The house-ad catalogue's JSON, the install referrer's retries and hand-over, and the framework's
// consent handler that lets the loading go on a frame later.
#include "AdsTestSupport.h"

#include "ads/banners/KivoInternalAds.h"
#include "ads/consent/KivoConsentManagementHandler.h"
#include "ads/referrer/KivoAndroidInstallReferrer.h"
#include "analytics/consent/ConsentManagementConfig.h"
#include "core/storage/KivoDictionaryStorage.h"

namespace {

// Fills two fields only; the others keep their defaults, and their keys still appear in the JSON.
Shared<KivoInternalAd> Ad(const char* creative, const char* click) {
    auto ad = DataAsset::Create<KivoInternalAd>();
    ad->creative = creative;
    ad->clickurl = click;
    return ad;
}

TEST(HouseAdsJson, ConfigsWithoutBaseDataDropOutAndLinksAreEscaped) {
    KivoInternalAdsConfigs configs;
    // No usable ads gives empty text, not a JSON object with an empty list.
    EXPECT_EQ(configs.ToImageAdsJSONString(), "");
    // The middle slot stays without base data. It must drop out without leaving a stray comma, so
    // slot 2 is read back as ads[1].
    configs.ads.resize(3);
    configs.ads[0].adBaseData = Ad("a.png", "https://a.example");
    configs.ads[0].kochavaurl = "https://k.example/?q=\"x\"";
    configs.ads[0].impressionUrl = "https://i.example";
    configs.ads[2].adBaseData = Ad("c.png", "https://c.example");
    std::string json = configs.ToImageAdsJSONString();
    ASSERT_TRUE(Str::StartsWith(json, "{ \"ads\":["));
    EXPECT_NE(json.find("}, {"), std::string::npos);
    // A quote inside a link stays inside its string: the whole text reads back.
    auto parsed = JsonValue::TryParse(json);
    ASSERT_TRUE(parsed) << json;
    const JsonValue& ads = (*parsed)["ads"];
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].GetString("kochavaurl"), "https://k.example/?q=\"x\"");
    EXPECT_EQ(ads[0].GetString("impurl"), "https://i.example");
    EXPECT_EQ(ads[1].GetString("creative"), "c.png");
    std::vector<std::string> keys = ads[0].Keys();
    // The keys are compared as an ordered list, so adding, dropping or moving a field in the
    // output fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"creative", "lcreative", "creativeTablet", "lcreativeTablet", "clickurl",
                                              "altclickurl", "kochavaurl", "impurl"}));
}

/// The store's plug-in as the test scripts it: each request answers the next code of a list.
class InstallReferrerTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        auto plugin = MakeShared<JavaClass>(KivoAndroidInstallReferrer::ANDROID_INSTALL_REFERRER_CLASS_NAME);
        plugin->DefineStatic("getInstallReferrer", [this](const JavaArgs& a) {
            ++requests;
            // An empty list answers 0, the success code, so a test without codes gets the referrer
            // at the first request.
            int code = codes.empty() ? 0 : codes.front();
            if (!codes.empty()) codes.erase(codes.begin());
            auto details = MakeShared<JavaObject>("ReferrerDetails");
            details->Define("getInstallReferrer", [this](const JavaArgs&) { return JavaValue(referrer); });
            // The answer comes inside the request itself, so retries happen within DoFirstUpdate
            // and the tests need no frames. Details go along with code 0 alone; other codes carry
            // an empty value.
            a[1].AsObject()->Call("OnInstallReferrerDataReceived",
                                  {code == 0 ? JavaValue(details) : JavaValue(), int32_t(code), "description"});
            return JavaValue();
        });
        JavaBridge::RegisterClass(plugin);
    }
    int requests = 0;
    std::vector<int> codes;
    // Percent-encoded, with %3D for = and %26 for &. It decodes to utm_source=Promo&c=Spring and
    // is then lower-cased.
    std::string referrer = "utm_source%3DPromo%26c%3DSpring";
};

TEST_F(InstallReferrerTest, TheReferrerIsDecodedLowerCasedAndHandedOverOnce) {
    KivoAndroidInstallReferrer r;
    std::vector<std::string> heard;
    Lifetime owner;
    r.WaitForInstallReferrerData({&owner, [&](const std::string& text) { heard.push_back(text); }});
    r.DoFirstUpdate();
    EXPECT_EQ(heard, (std::vector<std::string>{"utm_source=promo&c=spring"}));
    // The data has been handed over already, so a second wait hears nothing.
    r.WaitForInstallReferrerData({&owner, [&](const std::string& text) { heard.push_back(text); }});
    EXPECT_EQ(heard.size(), 1u);
    KivoDictionaryStorage store;
    r.SaveMyData(store);
    KivoAndroidInstallReferrer next;
    next.LoadMyData(store);
    next.DoFirstUpdate();
    // Still the one request of the first object: the loaded state tells the next one that the
    // referrer was consumed, and the store is not asked again.
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(next.installReferrerConsumed);
}

TEST_F(InstallReferrerTest, TransientFailuresRetryThriceAndFinalOnesStoreNothingForGood) {
    // Exactly three failures. A fourth request would find the list empty and succeed, which both
    // checks below would notice.
    codes = {1, -1, 1};
    {
        ExpectErrors expected{"description (1)", "description (-1)", "after 3 attempts"};
        KivoAndroidInstallReferrer r;
        r.DoFirstUpdate();
        EXPECT_EQ(requests, 3);
        EXPECT_FALSE(r.HasReceivedReferrerData());
    }
    codes = {2};
    requests = 0;
    ExpectError("Failed to retrieve referrer data: description (2)");
    KivoAndroidInstallReferrer final;
    final.DoFirstUpdate();
    EXPECT_EQ(requests, 1);
    // Present but empty is a settled answer without a referrer. After transient failures
    // HasReceivedReferrerData stays false instead.
    ASSERT_TRUE(final.installReferrerString.has_value());
    EXPECT_EQ(*final.installReferrerString, "");
}

class ConsentHandlerTest : public AdsTest {};

TEST_F(ConsentHandlerTest, WithAConfigurationTheCheckEndsOnTheNextFrameAndOnlyOnce) {
    auto* handler = Node::Create("Consent")->AddComponent<KivoConsentManagementHandler>();
    int completed = 0;
    Lifetime owner;
    handler->CheckConsentManagement({&owner, [&] { ++completed; }});
    EXPECT_EQ(completed, 1);  // no configuration: at once
    Resources::Add<ConsentManagementConfig>("tests/consent", DataAsset::Create<DidomiConfig>());
    // The reference takes the full asset path. Without the Assets/Resources/ prefix and the .asset
    // ending it is the name the config was added under.
    handler->consentConfigReference.setAssetPath("Assets/Resources/tests/consent.asset");
    ASSERT_TRUE(handler->GetConfig());
    handler->CheckConsentManagement({&owner, [&] { ++completed; }});
    // Still 1: with a configuration the callback waits for the next frame and does not run inside
    // the call.
    EXPECT_EQ(completed, 1);
    Frame();
    EXPECT_EQ(completed, 2);
    // Six more seconds of frames must bring no second completion of the same check.
    Run(6.0f);
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(handler->GetTreasureDataDatabaseString().has_value());
    EXPECT_TRUE(KivoConsentNoticeABTest::IsUserInShowNoticeBucket());
}

}  // namespace
