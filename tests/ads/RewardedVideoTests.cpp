// Rewarded videos: the desktop's own video pays only when watched to the end, every stage is
// reported in order, and a result that never came cannot pay a later request.
#include "AdsTestSupport.h"

#include "ads/rewarded/KivoIAdEventParams.h"
#include "engine/host/Application.h"
#include "platform/DesktopAdControl.h"

#include <thread>

namespace {

// Plays the desktop's own video, so these tests act on its screen the way a player would. The four
// counters record which of the callbacks given to a request ran, and how often.
class RewardedVideoTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        StartAds();
        Frame();
    }
    bool Request() {
        auto params = std::make_shared<KivoRewardedAdEventParams>("Results", "Rematch", 1);
        return ads->DisplayRewardedVideo([this] { ++started; }, [this] { ++rewarded; }, [this] { ++skipped; },
                                         [this] { ++noAd; }, params);
    }
    // Gives null while no screen is up. The plain pointer is fetched again for each use instead of
    // being kept while frames run.
    DesktopAdScreen* Screen() {
        Ref<DesktopAdScreen> screen = DesktopAdControl::CurrentScreen();
        return screen ? screen.get() : nullptr;
    }
    int started = 0, rewarded = 0, skipped = 0, noAd = 0;
};

TEST_F(RewardedVideoTest, AVideoWatchedToTheEndPaysOnceAfterTheScreenCloses) {
    ASSERT_TRUE(Request());
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(DesktopAdControl::IsShowingAd());
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->finished());
    // Running 5.2 seconds must take the video past its end; OnCollect is pressed once finished()
    // is true.
    Run(5.2f);
    ASSERT_TRUE(Screen()->finished());
    Screen()->OnCollect();
    EXPECT_EQ(rewarded, 0);  // the result comes later, as the device's would
    Run(0.1f);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(skipped, 0);
    EXPECT_FALSE(ads->isShowingAd);
    EXPECT_FALSE(ads->isRewardProcessing);
    EXPECT_EQ(ads->rvsWatchedInCurrentSession, 1);
    EXPECT_EQ(Names("treasuredata", "RV"),
              (std::vector<std::string>{"RVRequested", "RVStarted", "RVRewarded", "RVCompleted"}));
    auto startedEvent = Events("treasuredata", "RVStarted");
    EXPECT_EQ(startedEvent[0]["parameters"].GetString("parameter_rv_event_tier"), DesktopAdControl::REWARD_TIER);
    EXPECT_EQ(startedEvent[0]["parameters"].GetString("parameter_Entry_Point"), "Results");
    // The pause after a reward holds the next interstitial back.
    EXPECT_FALSE(ads->ShouldShowInterstitial());
}

TEST_F(RewardedVideoTest, LeavingEarlyPaysNothingAndKeepsInterstitialsDue) {
    ASSERT_TRUE(Request());
    Run(1.0f);
    // One second in, the video is still running, so leaving now is a skip and not a collect.
    Screen()->OnSkip();
    Run(0.1f);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(skipped, 1);
    // No reward time is recorded, so the pause that follows a paid video does not start and an
    // interstitial stays due.
    EXPECT_EQ(ads->lastTimeRVRewarded, DateTime::MinValue);
    EXPECT_TRUE(ads->ShouldShowInterstitial());
    EXPECT_EQ(Names("treasuredata", "RV"),
              (std::vector<std::string>{"RVRequested", "RVStarted", "RVSkipped", "RVCompleted"}));
}

TEST_F(RewardedVideoTest, ASecondTapWithinASecondIsIgnored) {
    ASSERT_TRUE(Request());
    // Half a second is inside the window of one second. The second request returns false and is
    // turned away before it is reported, so RVRequested stays at one.
    clock_->AdvanceSeconds(0.5);
    EXPECT_FALSE(Request());
    EXPECT_EQ(Events("treasuredata", "RVRequested").size(), 1u);
}

// Replaces the ad library with a scripted one: the answers map decides what its calls return, and
// Report plays the part of its callbacks.
class ScriptedRewardedTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The script must be in place before StartAds, so that the ads start against it.
        library.Install();
        StartAds();
        library.Report("adParamsReady");
        Frame();
        library.answers["getRewardedTierNames"] = JavaValue(R"({"arraydata":["A","B"]})");
    }
    // The lambda keeps a reference to the caller's counter, so that counter must live as long as a
    // result can still arrive. The null start callback and null parameters are accepted too.
    bool Request(int& paid) {
        return ads->DisplayRewardedVideo(
            nullptr, [&paid] { ++paid; }, [] {}, [this] { ++noAd; }, nullptr);
    }
    ScriptedAdLibrary library;
    int noAd = 0;
};

TEST_F(ScriptedRewardedTest, AResultThatNeverCameCannotPayTheNextRequest) {
    library.answers["displayRewardedAdWithTierName"] = JavaValue(true);
    int first = 0, second = 0;
    ASSERT_TRUE(Request(first));
    // Two activations, as many as the tiers A and B in the scripted answer.
    EXPECT_EQ(library.Count("activateRewardedAd"), 2);
    // The library never reports; once the ad is stale a new video starts.
    clock_->AdvanceSeconds(10);
    ASSERT_TRUE(Request(second));
    // One reward arrives after two requests. It belongs to the video now showing, so the second
    // counter goes up and the first request's callback stays uncalled.
    library.Report("adRewarded", {int32_t(0)});
    Frame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ScriptedRewardedTest, AResultReportedTwiceBeforeItIsHandledPaysOnce) {
    library.answers["displayRewardedAdWithTierName"] = JavaValue(true);
    int paid = 0;
    ASSERT_TRUE(Request(paid));
    // All three come on the library's thread before the main thread takes the first.
    std::thread([this] {
        library.Report("adRewarded", {int32_t(0)});
        library.Report("adRewarded", {int32_t(0)});
        library.Report("adClick", {"Source", "Net", "Placement"});
    }).join();
    // This frame handles all three reports. The first pays; the repeat adds neither a payment nor
    // an RVRewarded event, and the click behind it is not logged because the video is over by
    // then.
    Frame();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(ads->rvsWatchedInCurrentSession, 1);
    EXPECT_EQ(Events("treasuredata", "RVRewarded").size(), 1u);
    EXPECT_TRUE(Events("treasuredata", "RVClicked").empty());
}

TEST_F(ScriptedRewardedTest, NoVideoFromAnyTierOrTheBuiltInOneIsAFailureNamingTheTiers) {
    int paid = 0;
    // No display call is scripted to succeed. The request tries both tiers, then the built-in
    // video once, and then returns false, calls the no-ad callback and logs one RVFailed.
    EXPECT_FALSE(Request(paid));
    EXPECT_EQ(noAd, 1);
    EXPECT_EQ(library.Count("displayRewardedAdWithTierName"), 2);
    EXPECT_EQ(library.Count("displayInternalRewardedAd"), 1);
    auto failed = Events("treasuredata", "RVFailed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["parameters"].GetString("parameter_Failed_Reason"), "Tiers: A, B failed.");
    EXPECT_FALSE(ads->isRewardProcessing);
}

TEST_F(ScriptedRewardedTest, ARequestAfterTheClockWasSetBackIsNotTakenForASecondTap) {
    int paid = 0;
    EXPECT_FALSE(Request(paid));
    // The time since the last request is now minus one hour, which is also less than one second. A
    // negative gap must not count as a quick second tap; noAd reaching 2 shows that both requests
    // went through.
    clock_->SetUtcNow(clock_->UtcNow() - TimeSpan::FromHours(1));
    EXPECT_FALSE(Request(paid));
    EXPECT_EQ(noAd, 2);
    EXPECT_EQ(Events("treasuredata", "RVRequested").size(), 2u);
}

TEST_F(ScriptedRewardedTest, TheBuiltInVideoCountsButIsNeverAPaidImpression) {
    // Without tier names the request goes to the built-in video, which the next line lets succeed.
    library.answers["getRewardedTierNames"] = JavaValue("");
    library.answers["displayInternalRewardedAd"] = JavaValue(true);
    auto params = std::make_shared<KivoRewardedAdEventParams>("Goals", "NewGoals", 3);
    ASSERT_TRUE(ads->DisplayRewardedVideo(nullptr, nullptr, nullptr, nullptr, params));
    EXPECT_TRUE(ads->isInternalAdShowing);
    EXPECT_EQ(ads->adsShownLifetime, 1);
    EXPECT_EQ(ads->paidInterstitialAndRVAdsShownLifetime, 0);
    auto startedEvent = Events("treasuredata", "RVStarted");
    ASSERT_EQ(startedEvent.size(), 1u);
    EXPECT_EQ(startedEvent[0]["parameters"].GetString("parameter_AdSource"), "InternalVideo");
    EXPECT_EQ(startedEvent[0]["parameters"].GetString("parameter_rv_event_tier"), "InternalVideo");
    // The detail joins the second and third event parameters: NewGoals and 3 give NewGoals_3.
    EXPECT_EQ(startedEvent[0]["parameters"].GetString("parameter_Reward_Detail"), "NewGoals_3");
}

// A start without internet whose first client already had its parameters: once online, the tiers
// asked for before the late start must reach the client it makes, not only the one it replaces.
class OfflineStartTest : public AdsTest {
  protected:
    void TearDown() override {
        // The reachability override is static and would outlast this test, so it is taken away
        // here.
        Application::setInternetReachabilityOverride(std::nullopt);
        AdsTest::TearDown();
    }
    static void Online(bool online) {
        Application::setInternetReachabilityOverride(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : NetworkReachability::NotReachable);
    }
    /// Starts offline, asks for tier "A" (online or not), then comes online and gains the focus.
    void LateStartAfterAskingFor(bool askedOnline) {
        library.Install();
        Online(false);
        StartAds();
        library.Report("adParamsReady");
        Frame();
        ASSERT_TRUE(ads->adParamsReceived());
        Online(askedOnline);
        // The call succeeds only when asked online. Asked offline, the tier has to wait for a
        // client made later.
        EXPECT_EQ(ads->ActivateRewardedAdTier("A"), askedOnline);
        Online(true);
        EngineLoop::instance().Focus(true);
        // Gaining the focus while online makes the second client. Index 0 is the offline client
        // from here on and index 1 the new one.
        ASSERT_EQ(library.clientsMade, 2);
        library.Report("adParamsReady");
        Frame();
        EXPECT_EQ(library.CountOn(1, "activateRewardedAd"), 1);
        // The tier is listed once, even when both clients were asked to load it.
        EXPECT_EQ(ads->activatedRewardedTiers, std::vector<std::string>{"A"});
        EXPECT_TRUE(ads->pendingNoInternetRewardedTiers.empty());
    }
    ScriptedAdLibrary library;
};

TEST_F(OfflineStartTest, ATierAskedForOfflineIsLoadedByTheNewClientOnly) {
    LateStartAfterAskingFor(false);
    EXPECT_EQ(library.CountOn(0, "activateRewardedAd"), 0);
}

TEST_F(OfflineStartTest, ATierTheOfflineClientLoadedIsLoadedAgainByTheNewClient) {
    LateStartAfterAskingFor(true);
    EXPECT_EQ(library.CountOn(0, "activateRewardedAd"), 1);
}

}  // namespace
