// The ad library's facade and its two clients: what reaches the plug-in for each call, what the
// inactive client answers, and that reports become typed events.
#include "AdsTestSupport.h"

#include "ads/library/AdControl.h"
#include "ads/library/InactiveClient.h"

namespace {

// Gives each test a scripted plug-in that records the calls it receives, returns prepared answers
// and can send reports back.
class AdLibraryTest : public AdsTest {
  protected:
    // The script is installed before a test body builds its AdControl, so the facade finds it from
    // the start.
    void SetUp() override {
        AdsTest::SetUp();
        library.Install();
    }
    ScriptedAdLibrary library;
};

TEST_F(AdLibraryTest, CallsReachThePluginUnderItsJavaNames) {
    AdControl control("corvane", AdControlPlatforms::Android, true, false);
    // Drops whatever building the facade recorded, so that the list below holds only the calls
    // under test.
    library.calls.clear();
    control.displayAd2();
    control.displayAd();
    control.showBanner(QNBannerAdPosition::TopCenter);
    control.showBanner(10, 20);
    control.disableInternalAds();
    control.setAdParamsTimeout(5);
    // Six calls give seven entries: the two display methods share one plug-in name, and the banner
    // at exact coordinates first sets its position and then shows.
    EXPECT_EQ(library.calls, (std::vector<std::string>{"displayAd", "displayAd", "showBanner", "setBannerExactPosition",
                                                       "showBanner", "noInternalAds", "setListenerTimeout"}));
    library.calls.clear();
    // The types 7 and -1 are answered with zero by the facade itself, as the empty call list below
    // confirms.
    EXPECT_EQ(control.getTotalAdsRevenueByType(7), 0.0);
    EXPECT_EQ(control.getTotalAdsDisplayedByType(-1), 0);
    EXPECT_TRUE(library.calls.empty());
    // Neither ready nor failed: nothing shows and nothing is asked for again.
    EXPECT_FALSE(control.displayNativeAd().has_value());
    EXPECT_EQ(library.Count("requestNativeAd"), 0);
}

TEST_F(AdLibraryTest, VersionCarriesTheFacadeAndTrackingAlwaysAnswersAuthorised) {
    library.answers["getVersion"] = JavaValue("2.1");
    AdControl control("corvane", AdControlPlatforms::Android, true, false);
    EXPECT_EQ(control.getVersion(), "2.1-Engine3.0.1.1110");
    // With the iOS platform the plug-in's 2.1 isn't used: the part before the dash is empty, in
    // line with the inactive client's empty version.
    AdControl inactive("corvane", AdControlPlatforms::iOS, true, false);
    EXPECT_EQ(inactive.getVersion(), "-Engine3.0.1.1110");
    EXPECT_EQ(AdControl::getTrackingAuthorizationStatus(), 3);
}

TEST_F(AdLibraryTest, TheInactiveClientShowsNothingAndGivesDefaults) {
    InactiveClient c;
    EXPECT_FALSE(c.displayAd());
    EXPECT_FALSE(c.displayRewardedAdWithTierName("A"));
    EXPECT_FALSE(c.isRewardedAdAvailable());
    // The getters hand back the caller's own default, so game code can read parameters without
    // first asking whether ads are active.
    EXPECT_EQ(c.getAdparamString("k", "d"), "d");
    EXPECT_EQ(c.getAdparamInt("k", 7), 7);
    EXPECT_TRUE(c.getAdparamBool("k", true));
    EXPECT_EQ(c.getAdparamArray("k", "x"), "x");
    EXPECT_EQ(c.getVersion(), "");
    EXPECT_FALSE(c.getAdControlError().has_value());
    EXPECT_FALSE(c.displayNativeAd().has_value());
}

TEST_F(AdLibraryTest, ReportsBecomeTypedEventsAndStopWithTheFacade) {
    // Held by pointer so that the test can destroy the facade midway and then send another report.
    auto control = std::make_unique<AdControl>("corvane", AdControlPlatforms::Android, true, false);
    EXPECT_EQ(control->adRewarded.count(), 1u);  // the do-nothing handler
    std::vector<std::string> heard;
    Lifetime owner;
    control->adRewarded += {&owner, [&](AdControl* sender, const AdEventArgs& args) {
                                EXPECT_EQ(sender, control.get());
                                // Casting to a reference throws if the event has another type, so
                                // a wrongly typed report fails the test.
                                heard.push_back(std::to_string(dynamic_cast<const AdRewardEventArgs&>(args).errCode));
                            }};
    control->adClick += {&owner, [&](AdControl*, const AdEventArgs& args) {
                             auto& click = dynamic_cast<const AdClickEventArgs&>(args);
                             heard.push_back(click.adSource + "/" + click.adNet + "/" + click.placement);
                         }};
    library.Report("adRewarded", {int32_t(1)});
    library.Report("adClick", {"src", "net", "place"});
    // The test adds no handler for this report, so it must leave the list unchanged.
    library.Report("adDismissed");
    EXPECT_EQ(heard, (std::vector<std::string>{"1", "src/net/place"}));
    control.reset();
    // The plug-in may still hold the proxy; a late report has nobody to reach.
    library.Report("adRewarded", {int32_t(0)});
    // Still the two entries from before the reset: the late reward reached no handler.
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
