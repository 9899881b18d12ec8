/*
 * Checks how users are placed into the buckets of a test, how that placement is kept, and how a
 * collapse or a launch link changes it. Most tests go through Run, which stands for one app start:
 * it builds a new manager, loads the store and places the user. Nothing but the store and the
 * shared asset passes from one start to the next, so a test must call SaveMyData before the Run
 * that should remember something. Changes to the asset have to come before Run as well.
 */
#include "../core/CoreTestSupport.h"
#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/abtests/KivoABTestDataAsset.h"
#include "analytics/abtests/KivoABTestManager.h"
#include "analytics/remote/FirebaseRemoteConfig.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/threading/KivoThreadManager.h"
#include "engine/base/Random.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Node.h"
#include "platform/DesktopPlugins.h"
#include "platform/PlatformSettings.h"

namespace {

class ABTestTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        asset = DataAsset::Create<KivoABTestDataAsset>();
        asset->testName = "Deal Speed";
        asset->bucketSelectedAnalyticEvent = "ab_DealSpeed";
        asset->testCollapsedAnalyticEvent = "ab_DealSpeedCollapse";
        // Two buckets with ids 0 and 1 and equal weights. The last text, slow or fast, is the one
        // that shows up in the player columns and the support texts.
        asset->buckets = {{0, 0.5f, "Slow", "slow"}, {1, 0.5f, "Fast", "fast"}};
        node = Node::Create("tests");
        manager = node->AddComponent<KivoABTestManager>();
        manager->dataAssetConfigs = {asset};
    }

    // One start: load what the last one saved, then place.
    KivoABTest& Run(bool isNewUser, KivoDictionaryStorage& store, int segment = 50,
                    const std::function<void()>& beforeLoad = {}) {
        // The old manager goes away with its node, so a reference returned by an earlier Run must
        // not be used after this. Tests copy the bucket ids they need first.
        if (node) DestroyImmediate(node);
        node = Node::Create("tests");
        manager = node->AddComponent<KivoABTestManager>();
        manager->dataAssetConfigs = {asset};
        // Written on every start, over whatever segment the store held, and before LoadMyData so
        // that the manager reads it.
        store.SetInt("user_remote_segment", segment);
        // Runs on a manager that has loaded nothing yet, which is how a launch link can arrive
        // early.
        if (beforeLoad) beforeLoad();
        manager->LoadMyData(store);
        manager->InitializeTests(isNewUser);
        return *manager->GetTestByName("Deal Speed");
    }

    Shared<KivoABTestDataAsset> asset;
    Node* node = nullptr;
    KivoABTestManager* manager = nullptr;
};

TEST(ABTestPick, WeightsSplitTheDrawAndTheTopEndPicksTheFirst) {
    KivoABTest::Config config;
    config.testName = "Pick";
    config.buckets = {{0, 0.5f, "A"}, {1, 0.5f, "B"}};
    KivoABTest test(&config);
    // Find draws on either side of one half through the shared generator.
    int picks[2] = {};
    for (uint64_t seed = 1; seed < 200; ++seed) {
        Random::shared().SetSeed(seed);
        // A separate generator with the same seed predicts the draw without using up a number of
        // the shared one. A draw of 0.3 must pick bucket 0 and a draw of 0.5 bucket 1.
        float u = Random(seed).Value01();
        const KivoABTest::Bucket* b = test.PickRandomBucketForUser();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->id, u < 0.5f ? 0 : 1) << u;
        ++picks[b->id];
    }
    // Both counts must be above zero, or the seeds would have tested one side only.
    EXPECT_GT(picks[0], 0);
    EXPECT_GT(picks[1], 0);
    // With no weight at all no bucket can take the draw, and the pick falls back to the first
    // bucket instead of null.
    config.buckets = {{0, 0.0f, "A"}, {1, 0.0f, "B"}};
    KivoABTest zero(&config);
    EXPECT_EQ(zero.PickRandomBucketForUser()->id, 0);
}

TEST(ABTestValidity, InvalidConfigsAreLoggedAndInert) {
    KivoABTest::Config named;
    named.testName = "T";
    named.buckets = {{0, 1.0f, "A"}};
    KivoABTest::Config nameless = named;
    nameless.testName.clear();
    // The second bucket makes the count valid, so the missing name is the one thing wrong here.
    // The next config gets its name back and breaks the audience instead.
    nameless.buckets.push_back({1, 1.0f, "B"});
    KivoABTest::Config noAudience = nameless;
    noAudience.testName = "T";
    noAudience.targetedUserDevices = UserDevices::Invalid;
    struct Case {
        const KivoABTest::Config* config;
        const char* message;
    } cases[] = {{nullptr, "null config"},
                 {&nameless, "invalid test name"},
                 {&named, "invalid number of buckets"},
                 {&noAudience, "invalid targeted users"}};
    for (auto& c : cases) {
        ExpectErrors expected(c.message);
        KivoABTest test(c.config);
        EXPECT_EQ(test.GetConfig(), nullptr);
        // Forcing and starting a test without a config must do nothing, not fail on the missing
        // config.
        test.ForceUserIntoTestAndBucket(1);
        test.Init(true, nullptr);
        EXPECT_EQ(test.GetBucket(), nullptr);
        EXPECT_FALSE(test.IsUserEligibleForTest());
    }
}

TEST_F(ABTestTest, TheSegmentBandIncludesBothEnds) {
    asset->targetSegmentMin = 1;
    asset->targetSegmentMax = 50;
    // With the band 1 to 50, segments 1 and 50 are in and 51 is out. Each case gets an empty
    // store, so no earlier placement decides it.
    for (auto [segment, inTest] : {std::pair{50, true}, {51, false}, {1, true}}) {
        KivoDictionaryStorage store;
        EXPECT_EQ(Run(true, store, segment).IsUserInTest(), inTest) << segment;
    }
}

TEST_F(ABTestTest, PlacementHappensOnceAndSurvivesRestarts) {
    asset->targetedUserTypes = UserTypes::New;
    KivoDictionaryStorage outsider;
    EXPECT_FALSE(Run(false, outsider).IsUserInTest());
    manager->SaveMyData(outsider);
    // A later start as a "new" user does not place them: the placement was done.
    EXPECT_FALSE(Run(true, outsider).IsUserInTest());

    KivoDictionaryStorage store;
    KivoABTest& first = Run(true, store);
    ASSERT_TRUE(first.IsUserInTest());
    int bucket = first.GetBucket()->id;
    AnalyticsEvent columns;
    manager->PopulatePlayerData(columns);
    EXPECT_EQ(AnalyticsValueToText(columns.Get("abtest_bucket")), bucket == 0 ? "slow" : "fast");
    EXPECT_EQ(AnalyticsValueToText(columns.Get("user_remote_segment")), "50");
    manager->SaveMyData(store);
    // The user is no longer new, yet stays in a test meant for new users, because the saved
    // placement is used and not decided again.
    KivoABTest& second = Run(false, store);
    EXPECT_TRUE(second.IsUserInTest());
    EXPECT_EQ(second.GetBucket()->id, bucket);
}

TEST_F(ABTestTest, CollapsesForFutureUsersMoveOnlyNewPlacements) {
    KivoDictionaryStorage store;
    KivoABTest& placed = Run(true, store);
    int own = placed.GetUserBucket()->id;
    // The ids are 0 and 1, so one minus the own id is the other bucket.
    int other = 1 - own;
    // The first flag limits the collapse to users placed later, and the second would make it take
    // effect at once. This user was placed already and keeps the own bucket after the restart.
    placed.CollapseToBucket(other, true, false, CollapseSource::AdParams);
    manager->SaveMyData(store);
    KivoABTest& later = Run(false, store);
    EXPECT_FALSE(later.IsCollapsed());
    EXPECT_EQ(later.GetBucket()->id, own);

    // A new user placed after the collapse lands in the collapsed state.
    KivoDictionaryStorage fresh;
    KivoABTest& newcomer = Run(true, fresh);
    newcomer.CollapseToBucket(other, true, false, CollapseSource::AdParams);
    manager->SaveMyData(fresh);
    // Removing the three placement keys makes the next start place the user anew, while the saved
    // collapse stays in the store.
    for (auto key : {"Deal Speed.InitialTestPlacement", "Deal Speed.IsUserInTest", "Deal Speed.UserBucketID"})
        fresh.DeleteKey(key);
    KivoABTest& placedAfter = Run(true, fresh);
    EXPECT_TRUE(placedAfter.IsCollapsed());
    EXPECT_EQ(placedAfter.GetBucket()->id, other);
}

TEST_F(ABTestTest, RemoteValuesCollapseOnlyThroughAListedEntry) {
    KivoDictionaryStorage store;
    KivoABTest& test = Run(true, store);
    FirebaseRemoteConfig remote;
    // The remote value counts buckets from one: 2 names the second bucket, id 1. With two buckets,
    // 0 and 3 name none and change nothing.
    for (int value : {0, 3}) {
        remote.fallbackCache.Set("TestName_AB", AnalyticsValue(std::to_string(value)));
        manager->HandleFirebaseRemoteConfigValuesActivated(remote);
        EXPECT_EQ(test.GetCollapsedBucket(), nullptr) << value;
    }
    remote.fallbackCache.Set("TestName_AB", AnalyticsValue(int32_t{2}));
    manager->HandleFirebaseRemoteConfigValuesActivated(remote);
    ASSERT_NE(test.GetCollapsedBucket(), nullptr);
    EXPECT_EQ(test.GetCollapsedBucket()->id, 1);
    EXPECT_EQ(test.collapseSourceValue(), CollapseSource::FirebaseRemoteConfig);
    EXPECT_FALSE(test.IsCollapsed());  // not immediately: at the next start
}

TEST_F(ABTestTest, AnImmediateCollapseShowsInTheSupportTexts) {
    KivoDictionaryStorage store;
    KivoABTest& test = Run(true, store);
    int other = 1 - test.GetUserBucket()->id;
    test.CollapseToBucket(other, false, true, CollapseSource::Debug);
    EXPECT_TRUE(test.IsCollapsed());
    EXPECT_EQ(test.GetBucket()->id, other);
    // The text names the bucket collapsed to, not the one the user was placed in.
    EXPECT_EQ(manager->GetActiveABTestServiceData(),
              std::string("(collapsed)Deal Speed-") + (other == 0 ? "slow" : "fast"));
    EXPECT_NE(manager->GetDescriptionOfABTest(0).find("(Collapsed)"), std::string::npos);
    // One test is configured, so index 3 is past the end.
    EXPECT_EQ(manager->GetDescriptionOfABTest(3), "(None)");
}

TEST_F(ABTestTest, ALaunchLinkForcesTheNamedBucketAtTheNextPlacementUnlessRemotelyCollapsed) {
    // A new user is outside this audience, so being in the test below can come only from the link.
    asset->targetedUserTypes = UserTypes::Existing;
    KivoDictionaryStorage store;
    // Before loading the link is kept for the placement.
    KivoABTest& forced = Run(true, store, 50, [&] { manager->HandleLaunchUrl("AB_DEALSPEED", "FAST"); });
    ASSERT_TRUE(forced.IsUserInTest());  // a forced bucket overrides the audience
    EXPECT_EQ(forced.GetUserBucket()->id, 1);
    // The collapse link drops the user's bucket at once, and the named bucket is taken at the next
    // start. Both names match whatever their case.
    manager->HandleLaunchUrl("ab_dealspeedcollapse", "slow");
    EXPECT_EQ(forced.GetUserBucket(), nullptr);
    manager->SaveMyData(store);
    EXPECT_EQ(Run(false, store).GetUserBucket()->id, 0);

    KivoDictionaryStorage collapsed;
    KivoABTest& test = Run(false, collapsed);
    int own = test.GetUserBucket()->id;
    // A collapse from the ad parameters counts as remote, even one onto the user's own bucket, and
    // the link that follows is then ignored.
    test.CollapseToBucket(own, false, false, CollapseSource::AdParams);
    manager->HandleLaunchUrl("ab_DealSpeed", own == 0 ? "fast" : "slow");
    EXPECT_EQ(test.GetUserBucket()->id, own);
}

TEST(ABUserPropertyCondition, MatchesIgnoringCaseAndCachesUntilAChange) {
    auto condition = DataAsset::Create<KivoABUserPropertyCondition>();
    KivoSerializablePropertyString country;
    country.key = "Country";
    country.value = "US";
    condition->userConditions = {country};
    EXPECT_FALSE(condition->targetedUserAdditionalCheck());
    EXPECT_FALSE(condition->ShouldInitializeWithProperty("other", "x"));
    // Key and value both match in another case, and the result is kept, which clears isDirty. A
    // new value for the same key is judged afresh, so DE fails afterwards.
    EXPECT_TRUE(condition->ShouldInitializeWithProperty("COUNTRY", "us"));
    EXPECT_FALSE(condition->isDirty);
    EXPECT_FALSE(condition->ShouldInitializeWithProperty("country", "DE"));
}

TEST_F(ABTestTest, AnAdParameterCollapsesTheTestOnceTheParametersArrive) {
    PlatformSettings::SetCurrent(
        PlatformSettings::FromText(R"({"saveCipherKey": "Cv8kQ2pZ", "adParams": {"ABTestState": 2}})"));
    MainThread::SetMainThread();
    DesktopPlugins::Install();
    KivoDictionaryStorage store;
    KivoABTest& test = Run(true, store);
    auto* ads = node->AddComponent<KivoAdManager>();
    auto* threads = node->AddComponent<KivoThreadManager>();
    // The manager is already running when the ads start, so it is there when the parameters
    // arrive.
    manager->DoFirstUpdate();
    ads->InitializeAds(false, false);
    // The parameters arrive over several steps, so the main thread's queue and the thread manager
    // take turns for a few rounds.
    for (int i = 0; i < 5; ++i) {
        MainThread::RunPending();
        threads->DoUpdate(KivoTimeVals::ZERO);
    }
    ASSERT_TRUE(ads->adParamsReceived());
    ASSERT_NE(test.GetCollapsedBucket(), nullptr);
    // The parameter ABTestState is 2 and counts from one like the remote value, so it gives bucket
    // id 1.
    EXPECT_EQ(test.GetCollapsedBucket()->id, 1);
    EXPECT_EQ(test.collapseSourceValue(), CollapseSource::AdParams);
    MainThread::Clear();
}

}  // namespace
