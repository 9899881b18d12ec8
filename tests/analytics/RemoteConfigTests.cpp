/*
 * Runs FirebaseRemoteConfig against an in-memory desktop client and checks start-up, failed steps,
 * typed reads and live updates. Start-up answers arrive through the MainThread queue, so a test
 * calls Initialize, then Frames, and only then reads the outcome. Tests of reading alone skip the
 * start and fill fallbackCache directly. The client is a shared instance, which a test sets up
 * before the start that depends on it.
 */
#include "../core/CoreTestSupport.h"
#include "analytics/remote/FirebaseRemoteConfig.h"
#include "engine/base/Culture.h"
#include "engine/net/MainThread.h"
#include "platform/analytics/DesktopRemoteConfig.h"
#include "services/remote/KivoFirebaseHandler.h"

namespace {

// Records what the hooks receive; the network is whatever the test says.
class RecordingRemoteConfig : public FirebaseRemoteConfig {
  public:
    // One entry is added per hook call, so the sizes also tell how often each hook ran.
    // `valueErrors` keeps the key, `rangeErrors` the whole message.
    std::vector<std::string> failures, valueErrors, rangeErrors;
    std::vector<std::string> activations;
    bool network = true;

  protected:
    bool HasNetworkConnection() const override { return network; }
    void OnFirebaseRemoteConfigInitFailed(const std::string& reason) override { failures.push_back(reason); }
    void OnGetValueExceptionsCaught(const std::string& key, const std::exception&) override {
        valueErrors.push_back(key);
    }
    void OnGetValueClampedExceptionsCaught(const std::exception& e) override { rangeErrors.push_back(e.what()); }
    void OnFirebaseRemoteConfigValuesActivated(const RemoteConfigValues& values, const std::string& source) override {
        activations.push_back(source);
        // The base version still runs, so noting the source does not replace its own handling of
        // the activation.
        FirebaseRemoteConfig::OnFirebaseRemoteConfigValuesActivated(values, source);
    }
};

class RemoteConfigTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        MainThread::SetMainThread();
    }
    void TearDown() override {
        MainThread::Clear();
        CoreTest::TearDown();
    }
    // One pass stands for one frame. Start-up is a chain in which a step may queue the next, so a
    // single pass would not finish it.
    static void Frames(int n = 6) {
        for (int i = 0; i < n; ++i) MainThread::RunPending();
    }
    // Called before Initialize in these tests, so that the fetch during start-up finds the values.
    static void Remote(std::initializer_list<std::pair<std::string, std::string>> values) {
        OrderedMap<std::string, std::string> map;
        for (auto& [k, v] : values) map.Set(k, v);
        DesktopRemoteConfigClient::GetInstance().SetRemoteValuesForTests(map);
    }
    KivoRemoteServiceApp app;
};

TEST_F(RemoteConfigTest, StartUpActivatesAndTellsInitialisedListenersOnceWithTheValues) {
    Remote({{"daily_streak_enabled", "true"}, {"bid_delay", "2.5"}});
    RecordingRemoteConfig config;
    int initialised = 0;
    std::string seen;
    config.SetOnRemoteConfigManagerInitialized({&config, [&](const RemoteConfigValues& values) {
                                                    ++initialised;
                                                    // Read inside the callback to prove that the values
                                                    // are already in place when listeners are told.
                                                    seen = values.Get("bid_delay").data;
                                                }});
    config.Initialize(&app, true, false);
    EXPECT_FALSE(config.isInitialized());  // every step answers on a later frame
    Frames();
    EXPECT_TRUE(config.isInitialized());
    EXPECT_FALSE(config.firebaseInstallationId().empty());
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(seen, "2.5");
    EXPECT_EQ(config.activations, std::vector<std::string>{"Initialization"});
    EXPECT_TRUE(config.GetRemoteConfigValueBool("daily_streak_enabled", false));
    EXPECT_DOUBLE_EQ(config.GetRemoteConfigValueDouble("bid_delay", 0), 2.5);
    // A key without a remote value answers the caller's default.
    EXPECT_EQ(config.GetRemoteConfigValueInt("missing", 7), 7);

    config.SetUseLocalDefaults(true);
    // The remote value is still "true", so false shows that it is now passed over.
    EXPECT_FALSE(config.GetRemoteConfigValueBool("daily_streak_enabled", false));
}

TEST_F(RemoteConfigTest, AFailedStepEndsTheStartWithItsReason) {
    struct Case {
        const char* step;
        const char* reason;
    } cases[] = {{"none", "[Firebase] Firebase app is not yet initialized."},
                 {"settings", "[Firebase] Could not configure remote configuration settings: "},
                 {"id", "[Firebase] Could not obtain firebase installation id: "}};
    for (auto& c : cases) {
        // Drops the failure flag set by the previous case. The reference is taken afterwards, so
        // that it belongs to the client this case uses.
        DesktopRemoteConfigClient::Reset();
        auto& client = DesktopRemoteConfigClient::GetInstance();
        client.failSettings = std::string(c.step) == "settings";
        client.failInstallationId = std::string(c.step) == "id";
        RecordingRemoteConfig config;
        int initialised = 0;
        config.SetOnRemoteConfigManagerInitialized({&config, [&](const RemoteConfigValues&) { ++initialised; }});
        // In the "none" case both flags are false and the null app alone makes the start fail.
        config.Initialize(std::string(c.step) == "none" ? nullptr : &app, true, false);
        Frames();
        // Must stop the test on a mismatch, because the next check indexes the first entry.
        ASSERT_EQ(config.failures.size(), 1u) << c.step;
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // "begins with". Further detail may follow the reason.
        EXPECT_EQ(config.failures[0].rfind(c.reason, 0), 0u) << config.failures[0];
        EXPECT_FALSE(config.isInitialized());
        EXPECT_EQ(initialised, 0);
    }
    RecordingRemoteConfig off;
    // No frames are run here: with the second argument false, the failure is reported during the
    // call itself.
    off.Initialize(&app, false, false);
    EXPECT_EQ(off.failures, std::vector<std::string>{"[Firebase] Failed to obtain Firebase Remote Config instance."});
}

TEST_F(RemoteConfigTest, WithoutNetworkTheFetchFailsAndEarlierValuesAreActivatedForTheListeners) {
    RecordingRemoteConfig config;
    config.network = false;
    int initialised = 0;
    config.SetOnRemoteConfigManagerInitialized({&config, [&](const RemoteConfigValues&) { ++initialised; }});
    config.Initialize(&app, true, false);
    Frames();
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(config.activations, std::vector<std::string>{"Initialization Failed"});
    // The client is never asked to fetch, so the failure comes from the network check before it.
    EXPECT_EQ(DesktopRemoteConfigClient::GetInstance().fetchCount(), 0);
}

TEST_F(RemoteConfigTest, CachedValuesReadInvariantlyInAnyCultureAndBadOnesGiveTheDefault) {
    const Culture* german = Culture::Find("de-DE");
    ASSERT_NE(german, nullptr);
    // German uses a comma for decimals, so a read that followed the current culture would not take
    // "0.5" as one half. The setting is global and is put back at the end; a failing ASSERT in
    // between would return early and skip that, so the checks below use EXPECT.
    Culture::SetCurrent(*german);
    RecordingRemoteConfig config;  // never started: the fallback cache answers
    config.fallbackCache.Set("ratio", AnalyticsValue(std::string("0.5")));
    config.fallbackCache.Set("count", AnalyticsValue(std::string("12")));
    config.fallbackCache.Set("flag", AnalyticsValue(std::string("True")));
    config.fallbackCache.Set("rounded", AnalyticsValue(2.5));
    config.fallbackCache.Set("word", AnalyticsValue(std::string("many")));
    EXPECT_DOUBLE_EQ(config.GetRemoteConfigValueDouble("ratio", 0), 0.5);
    EXPECT_EQ(config.GetRemoteConfigValueInt("count", 0), 12);
    EXPECT_TRUE(config.GetRemoteConfigValueBool("flag", false));
    EXPECT_EQ(config.GetRemoteConfigValueLong("rounded", 0), 2);  // half to even
    EXPECT_EQ(config.GetRemoteConfigValueString("count", ""), "12");
    EXPECT_EQ(config.GetRemoteConfigValueInt("word", 4), 4);
    // Only "word" is listed, so the other reads converted without an error, even those from text
    // to number.
    EXPECT_EQ(config.valueErrors, std::vector<std::string>{"word"});
    Culture::SetCurrent(Culture::Invariant());
}

TEST_F(RemoteConfigTest, IntegersKeepTheLowBitsAndClampedReadsReportTheRange) {
    Remote({{"big", "4294967297"}, {"score", "150"}, {"title", "Grand Slam"}});
    RecordingRemoteConfig config;
    config.Initialize(&app, true, false);
    Frames();
    // 4294967297 is 2^32 + 1; keeping the low 32 bits leaves 1, and the default is not used.
    EXPECT_EQ(config.GetRemoteConfigValueInt("big", 0), 1);
    // 150 lies above the range, so the upper bound comes back rather than the default 0, and the
    // hook is told.
    EXPECT_EQ(config.GetRemoteConfigValueIntClamped("score", 0, 0, 100), 100);
    ASSERT_EQ(config.rangeErrors.size(), 1u);
    EXPECT_EQ(config.rangeErrors[0],
              "Firebase: Remote Config parameter \"score : 150\" is outside the valid range [0, 100] for this "
              "parameter.");
    // "Grand Slam" has ten characters against a limit of five. The caller's default replaces it
    // whole instead of the text being cut, and this counts as a second range error.
    EXPECT_EQ(config.GetRemoteConfigValueStringWithMaxLength("title", "short", 5), "short");
    EXPECT_EQ(config.rangeErrors.size(), 2u);
    // A minimum of 10 above a maximum of 1 leaves no valid result, so the call throws instead of
    // clamping.
    EXPECT_THROW(config.GetRemoteConfigValueLongClamped("score", 0, 10, 1), ArgumentException);
}

TEST_F(RemoteConfigTest, TheUnnumberedBucketFeedsBucketOne) {
    RecordingRemoteConfig config;
    config.fallbackCache.Set("abtest_bucket", AnalyticsValue(std::string("B")));
    config.fallbackCache.Set("abtest3_bucket", AnalyticsValue(std::string("C")));
    AnalyticsEvent params;
    config.TryAddGenericTestBucketToParams(params);
    // The exact list shows three things: the unnumbered key is renamed, it is not also copied
    // under its old name, and bucket 2, which has no value, adds no entry.
    EXPECT_EQ(params.Keys(), (std::vector<std::string>{"abtest1_bucket", "abtest3_bucket"}));
    EXPECT_EQ(AnalyticsValueToText(params.Get("abtest1_bucket")), "B");
}

TEST_F(RemoteConfigTest, ALateListenerIsCalledAtOnceAndAgainAfterEveryActivation) {
    Remote({{"k", "1"}});
    RecordingRemoteConfig config;
    config.Initialize(&app, true, false);
    Frames();
    std::vector<bool> calls;
    // Start-up has already activated the values, so the listener runs during this call with true.
    // The later push brings the second call, with false.
    config.RunImmediateAndOnValuesActivated({&config, [&](bool first) { calls.push_back(first); }});
    config.StartRealTimeUpdateListener();
    DesktopRemoteConfigClient::GetInstance().PushRealTimeUpdateForTests("");
    Frames();
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    // Start-up left its own entry earlier in the list, so the last one is checked.
    EXPECT_EQ(config.activations.back(), "Real Time Update");
}

}  // namespace
