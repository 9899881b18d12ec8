/*
 * Plays a consent platform by hand to check when ConsentManagementHandler runs the callback given
 * to CheckConsentManagement. A test starts a check, moves a simulated clock with Run, and fires
 * the platform's stored reports at chosen moments, some from another thread. Queued work is
 * carried out by the handler's update, so results are read after a tick.
 */
#include "../core/CoreTestSupport.h"
#include "analytics/consent/ConsentManagementConfig.h"
#include "analytics/consent/ConsentManagementHandler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

#include <thread>

namespace {

// A platform driven by the test: it keeps the two reports to call when the test says.
class ScriptedConsentHandler : public ConsentManagementHandler {
    CORVANE_OBJECT(ScriptedConsentHandler, ConsentManagementHandler)
  public:
    // Filled by Initialize, so there is nothing to call until a check has got that far.
    Action reportInitialized, reportConsent;
    Shared<ConsentManagementConfig> config = DataAsset::Create<DidomiConfig>();
    bool network = true;
    std::vector<std::string> logged;
    void Tick() { OnUpdate(); }

  protected:
    void Initialize(const Shared<ConsentManagementConfig>&, Action onInitialized, Action onConsentGiven) override {
        reportInitialized = std::move(onInitialized);
        reportConsent = std::move(onConsentGiven);
    }
    Shared<ConsentManagementConfig> GetConfig() override { return config; }
    void Log(const std::string& format, const std::vector<std::string>& arguments) override {
        // The placeholder is left unfilled and the first argument is put at the end, so
        // "Reason:\n{0}" with "broken" is kept as "Reason:\n{0}broken".
        logged.push_back(format + (arguments.empty() ? "" : arguments[0]));
    }
    void HandleAdParamsReady() override {}
    bool HasNetworkConnection() const override { return network; }
};
REFLECT(ScriptedConsentHandler) {}

class ConsentCheckTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        handler = Node::Create("loading")->AddComponent<ScriptedConsentHandler>();
    }
    // Ticks at 60 frames a second for `seconds`, as the loading screen would.
    void Run(float seconds) {
        // Adding a half before the cast rounds to the nearest frame: 0.2 seconds gives 12.5, hence
        // 12 ticks.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            now += 1.0 / 60.0;
            // The clock moves before the tick, so the handler sees the new frame's time. `now`
            // carries on from one Run to the next.
            Time::BeginFrame(1.0 / 60.0, now);
            handler->Tick();
        }
    }
    ScriptedConsentHandler* handler = nullptr;
    double now = 0;
    int completed = 0;
    Delegate<void()> Count() {
        return Delegate<void()>::Unowned([this] { ++completed; });
    }
};

TEST_F(ConsentCheckTest, WithoutNetworkOrConfigurationTheCallbackRunsDuringTheCall) {
    handler->network = false;
    handler->CheckConsentManagement(Count());
    EXPECT_EQ(completed, 1);
    handler->network = true;
    handler->config = {};
    handler->CheckConsentManagement(Count());
    EXPECT_EQ(completed, 2);
}

TEST_F(ConsentCheckTest, APlatformThatSaysNothingIsGivenUpOnAfterFiveSeconds) {
    handler->CheckConsentManagement(Count());
    Run(4.9f);
    EXPECT_EQ(completed, 0);
    // 294 ticks have passed; 12 more reach 5.1 seconds, just over the limit.
    Run(0.2f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(handler->timedOut());
    handler->reportConsent();  // too late: nobody is waiting
    Run(0.1f);
    EXPECT_EQ(completed, 1);
}

TEST_F(ConsentCheckTest, AStartedPlatformIsWaitedForAndConsentFromAnotherThreadCompletesOnce) {
    handler->CheckConsentManagement(Count());
    Run(4.0f);
    std::thread([&] { handler->reportInitialized(); }).join();
    // Twenty seconds in all, well past the limit that the report at four seconds has lifted.
    Run(16.0f);
    EXPECT_EQ(completed, 0);
    std::thread([&] {
        handler->reportConsent();
        // Both reports are in before any tick, so a second completion would show in the count.
        handler->reportConsent();
    }).join();
    EXPECT_EQ(completed, 0);  // only on the main thread's next tick
    Run(0.05f);
    EXPECT_EQ(completed, 1);
}

TEST_F(ConsentCheckTest, AFailingQueuedActionIsLoggedAndTheRestStillRun) {
    int ran = 0;
    // The failing action goes first; otherwise `ran` would not prove that the queue went on after
    // it.
    ConsentManagementHandler::ExecuteOnMainThread([] { throw std::runtime_error("broken"); });
    ConsentManagementHandler::ExecuteOnMainThread([&] { ++ran; });
    handler->Tick();
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(handler->logged.size(), 1u);
    EXPECT_EQ(handler->logged[0], "Error when executing Engine.Update callback. Reason:\n{0}broken");
}

TEST(ConsentConfig, TextsAreTrimmedAndBlankOnesAreNone) {
    auto config = DataAsset::Create<DidomiConfig>();
    config->apiKey = "  key \n";
    config->noticeId = "   ";
    EXPECT_EQ(config->GetApiKey(), std::optional<std::string>("key"));
    EXPECT_EQ(config->GetNoticeId(), std::nullopt);
}

}  // namespace
