// Interstitials through the ad manager over a scripted library: the counters by session, day and
// install, the pause after a reward, stale ads and touches, and the revenue reports.
#include "AdsTestSupport.h"

#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"

namespace {

class AdManagerTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        library.Install();
        StartAds();
        library.Report("adParamsReady");
        Frame();
    }
    /// An interstitial request; answers whether it showed, and counts the callbacks.
    bool Interstitial() {
        return ads->DisplayAd([this] { ++started; }, [this] { ++finished; }, [this] { ++noAd; });
    }
    ScriptedAdLibrary library;
    int started = 0, finished = 0, noAd = 0;
};

TEST_F(AdManagerTest, CountersFollowSessionDayAndInstallAndInternalAdsAreNotPaid) {
    library.answers["displayAd"] = JavaValue(true);
    library.answers["getLastDisplayAdNetworkName"] = JavaValue("SomeNet");
    ASSERT_TRUE(Interstitial());
    library.Report("adDismissed");
    Frame();
    library.answers["getLastDisplayAdNetworkName"] = JavaValue("Internal Demo");
    ASSERT_TRUE(Interstitial());
    library.Report("adDismissed");
    Frame();
    EXPECT_EQ(started, 2);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(ads->adsShownInSession, 2u);
    EXPECT_EQ(ads->adsShownToday, 2u);
    EXPECT_EQ(ads->interstitialAdsShownLifetime, 2);
    EXPECT_EQ(ads->paidInterstitialAndRVAdsShownLifetime, 1);
    clock_->Advance(TimeSpan::FromDays(1));
    ASSERT_TRUE(Interstitial());
    EXPECT_EQ(ads->adsShownToday, 1u);
    EXPECT_EQ(ads->adsShownInSession, 3u);
}

TEST_F(AdManagerTest, ASecondRequestWhileAnAdShowsFailsUntilTheFirstIsStale) {
    library.answers["displayAd"] = JavaValue(true);
    ASSERT_TRUE(Interstitial());
    library.calls.clear();
    EXPECT_FALSE(Interstitial());
    EXPECT_EQ(noAd, 1);
    EXPECT_EQ(library.Count("displayAd"), 0);
    EXPECT_TRUE(ads->ShouldIgnoreInputBelowAd());
    // Touches stay blocked for the window and a retry is allowed once it is past: the two meet.
    clock_->AdvanceSeconds(6.9);
    EXPECT_FALSE(ads->IsRetryAfterPriorIncompleteAd());
    EXPECT_TRUE(ads->ShouldIgnoreInputBelowAd());
    clock_->AdvanceSeconds(0.6);
    EXPECT_TRUE(ads->IsRetryAfterPriorIncompleteAd());
    EXPECT_FALSE(ads->ShouldIgnoreInputBelowAd());
    // The first touch after the window ends the ad whose end never came.
    ads->OnTouchCheckCancelAdShowing();
    EXPECT_FALSE(ads->isShowingAd);
    EXPECT_EQ(finished, 1);
}

TEST_F(AdManagerTest, TheLoadingViewEndsAnAdThatNeverAppeared) {
    library.answers["displayAd"] = JavaValue(true);
    ASSERT_TRUE(Interstitial());
    ASSERT_TRUE(ads->adLoadingScreen);
    EXPECT_TRUE(ads->adLoadingScreen->activeSelf());
    Run(7.2f);
    EXPECT_FALSE(ads->adLoadingScreen->activeSelf());
    EXPECT_FALSE(ads->isShowingAd);
    EXPECT_EQ(finished, 1);
}

TEST_F(AdManagerTest, NoInterstitialIsDueForAWhileAfterAReward) {
    EXPECT_TRUE(ads->ShouldShowInterstitial());
    ads->lastTimeRVRewarded = KivoDateTime::UtcNow();
    struct Case {
        double after;
        bool due;
    } cases[] = {{29.4, false}, {0.2, true}};  // 29.4 s rounds to 29, 29.6 s to 30
    for (const Case& c : cases) {
        clock_->AdvanceSeconds(c.after);
        EXPECT_EQ(ads->ShouldShowInterstitial(), c.due) << c.after;
    }
}

TEST_F(AdManagerTest, TheClockSetBackEndsTheWindowsMeasuredFromTheLastAdAndReward) {
    // A reward just paid, then the clock set back an hour: the pause must not last the hour.
    ads->lastTimeRVRewarded = KivoDateTime::UtcNow();
    clock_->SetUtcNow(clock_->UtcNow() - TimeSpan::FromHours(1));
    EXPECT_TRUE(ads->ShouldShowInterstitial());
    // An ad whose end never came, then the clock set back: neither touches nor new ads wait for it.
    library.answers["displayAd"] = JavaValue(true);
    ASSERT_TRUE(Interstitial());
    clock_->SetUtcNow(clock_->UtcNow() - TimeSpan::FromHours(1));
    EXPECT_FALSE(ads->ShouldIgnoreInputBelowAd());
    EXPECT_TRUE(ads->IsRetryAfterPriorIncompleteAd());
    EXPECT_TRUE(Interstitial());
    EXPECT_EQ(noAd, 0);
}

TEST_F(AdManagerTest, AFirstLoadMigratesTheLifetimeCountersAndSavesTheFlag) {
    KivoDictionaryStorage store;
    store.SetInt(KivoAdManager::ADS_SHOWN_LIFETIME_KEY, 12);
    ads->LoadMyData(store);
    EXPECT_EQ(ads->interstitialAdsShownLifetime, 12);
    EXPECT_EQ(ads->paidInterstitialAndRVAdsShownLifetime, 12);
    KivoDictionaryStorage saved;
    ads->SaveMyData(saved);
    EXPECT_TRUE(saved.GetBool(KivoAdManager::PAID_ADS_MIGRATION_KEY, false));
    EXPECT_EQ(saved.GetInt(KivoAdManager::ADS_SHOWN_LIFETIME_KEY, 0), 12);
}

TEST_F(AdManagerTest, AdDataReportsTheEventAndItsRevenue) {
    struct Case {
        const char* price;
        const char* revenue;
        const char* source;
        const char* raw;
    } cases[] = {{"1.5", "0.0015", "price", "1.5"}, {"0", "0.", "None", "0"}, {"lots", "0.", "None", "0"}};
    // The attribution client sends once it knows the user.
    analytics->appsFlyerManager->StartSDK();
    for (const Case& c : cases) {
        DesktopAnalyticsLog::CaptureForTests(true);
        JsonValue data = JsonValue::Parse(
            Format(R"({{"eventdata":[{{"key":"td_session_event","value":"Ad"}},{{"key":"price","value":"{0}"}},)"
                   R"({{"key":"placementId","value":"P1"}},{{"key":"qnx_global_id","value":"secret"}}]}})",
                   c.price));
        library.Report("logAdData", {data.Dump()});
        Frame();
        auto td = Events("treasuredata", "Ad");
        ASSERT_EQ(td.size(), 1u) << c.price;
        EXPECT_EQ(td[0]["parameters"].GetString("parameter_placementid"), "P1");
        EXPECT_FALSE(td[0]["parameters"].Has("parameter_qnx_global_id"));
        auto view = Events("appsflyer", "af_ad_view");
        ASSERT_EQ(view.size(), 1u);
        const JsonValue& p = view[0]["parameters"];
        EXPECT_EQ(p.GetString("af_adrev_ad_type"), "INT");
        EXPECT_EQ(p.GetString("placement_id"), "P1");
        EXPECT_EQ(p.GetString("af_revenue"), c.revenue) << c.price;
        EXPECT_EQ(p.GetString("revenue_source"), c.source);
        EXPECT_EQ(p.GetString("revenue_ac2"), c.raw);
    }
    ExpectError("Failed to log Ad Data!");
    library.Report("logAdData", {"not json"});
    Frame();
}

TEST_F(AdManagerTest, TheCrossAppIdIsRetriedTenTimesThenTheDelegatesHearNothingOnce) {
    JavaBridge::FindClass("com.quenby.advertising.AdControl2")->DefineStatic("getQNXGlobalID", [](const JavaArgs&) {
        return JavaValue("");
    });
    std::vector<std::string> heard;
    ads->cachedQNXID.clear();
    Lifetime owner;
    ads->onQNXIDCached.Add({&owner, [&](const std::string& id) { heard.push_back(id); }});
    EXPECT_EQ(ads->GetQNXID(), "");
    Run(12.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{""}));
}

}  // namespace
