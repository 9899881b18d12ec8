/*
 * Gives the ad tests a scripted ad plug-in and a fixture that builds the ad manager among its
 * neighbours. The manager reaches the script through JavaBridge: its calls are recorded and
 * answered from a table, and the plug-in's reports go back through the listener it handed over at
 * construction. Frame then moves the clock, the engine and the framework managers on together, so
 * that posted work runs. Analytics are checked as text, parsed back from the captured log. A
 * script is installed after the fixture's SetUp, which puts in the desktop plug-ins, and before
 * StartAds, which makes the manager construct its client.
 */
#pragma once
#include "../core/CoreTestSupport.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/TreasureDataManager.h"
#include "analytics/qnes/QNESManager.h"
#include "analytics/sinks/KivoAppsFlyerManager.h"
#include "analytics/sinks/KivoFirebaseAnalyticsManager.h"
#include "core/env/KivoPlatformSchemeStrings.h"
#include "core/threading/KivoThreadManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Json.h"
#include "engine/base/StringUtil.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/remote/KivoFirebaseHandler.h"

/// The ad library as a test scripts it: every call to its Java object is recorded by name, and
/// each method answers what the test put in `answers` (false, 0 or "" otherwise). Reports go to
/// the app's listener proxy when the test sends them.
struct ScriptedAdLibrary {
    // Grows in step with callers, one entry each per call, and CountOn pairs the two by index. A
    // test that goes on to use CountOn must clear both or neither.
    std::vector<std::string> calls;
    std::vector<int> callers;  // which client made each call, counted from 0 in order of creation
    int clientsMade = 0;
    // Looked up at the moment of each call, so a test may change an answer between two calls. The
    // arguments of the call play no part in a scripted answer.
    std::map<std::string, JavaValue> answers;
    // Empty until the app constructs a client, so Report may be used only after that.
    Shared<JavaObject> listener;

    // The closures registered here hold a plain this, so the struct must stay at its address for
    // as long as the bridge can reach the class.
    void Install() {
        auto engine = MakeShared<JavaClass>("com.quenby.advertising.EngineAdControl");
        engine->DefineConstructor([this](const JavaArgs& a) {
            auto object = MakeShared<JavaObject>("com.quenby.advertising.EngineAdControl");
            // The listener is the second constructor argument. A later client that brings one
            // replaces it, so reports go to the newest listener.
            if (a.size() > 1) listener = a[1].AsObject();
            int client = clientsMade++;
            for (const char* m : kMethods) {
                std::string name = m;
                // Name and client number are copied into the closure, so a call is still put down
                // to the right client after others have been made.
                object->Define(name, [this, name, client](const JavaArgs& args) {
                    calls.push_back(name);
                    callers.push_back(client);
                    auto it = answers.find(name);
                    // A scripted answer wins; without one the default for the method's name
                    // applies.
                    return it == answers.end() ? Default(name, args) : it->second;
                });
            }
            return object;
        });
        // Answers nothing and is not recorded, so it does not appear in calls.
        engine->DefineStatic("setActivity", [](const JavaArgs&) { return JavaValue(); });
        JavaBridge::RegisterClass(engine);
    }
    /// What an unscripted method answers: the given default, false, nothing or empty text.
    static JavaValue Default(const std::string& name, const JavaArgs& args) {
        // The prefixes are tested from narrow to wide. getAdparamInt and getTotalAdsRevenue also
        // start with "get" and would answer empty text if that test came first. Handing back the
        // second argument, the caller's default, makes a parameter look missing.
        if (Str::StartsWith(name, "getAdparam")) return args.size() > 1 ? args[1] : JavaValue();
        if (Str::StartsWith(name, "display") || Str::StartsWith(name, "is")) return JavaValue(false);
        if (name == "getTotalAdsRevenue") return JavaValue(0.0);
        if (Str::StartsWith(name, "get")) return JavaValue("");
        // What is left are commands such as setSound or showBanner, which have no result.
        return JavaValue();
    }
    /// A report of the plug-in, as it would come from its own thread.
    void Report(const std::string& method, JavaArgs args = {}) { listener->Call(method, args); }
    int Count(const std::string& name) const { return int(std::count(calls.begin(), calls.end(), name)); }
    // With calls {displayAd, setSound, displayAd} and callers {0, 0, 1}, CountOn(1, "displayAd")
    // is 1, while Count gives 2 for all clients together.
    int CountOn(int client, const std::string& name) const {
        int n = 0;
        for (size_t i = 0; i < calls.size(); ++i) n += callers[i] == client && calls[i] == name;
        return n;
    }

    // Only the methods named here exist on the scripted object. An entry in answers for another
    // name has no effect, so a new call of the manager needs its name added here.
    static constexpr const char* kMethods[] = {"displayAd",
                                               "displayAdTime",
                                               "displayRewardedAd",
                                               "displayRewardedAdWithTierName",
                                               "activateRewardedAd",
                                               "getLastRewardedAdNetworkName",
                                               "getLastRewardedAdSourceName",
                                               "getLastDisplayAdNetworkName",
                                               "isRewardedAdAvailable",
                                               "getRewardedTierNames",
                                               "getLastAdNets",
                                               "getVersion",
                                               "getAdparamString",
                                               "getAdparamInt",
                                               "getAdparamBool",
                                               "getAdparamArray",
                                               "setSound",
                                               "getCachedAdInfo",
                                               "isAdDisplaying",
                                               "noInternalAds",
                                               "restoreInternalAds",
                                               "getGender",
                                               "getAgeRange",
                                               "setBannerExactPosition",
                                               "showBanner",
                                               "clearBanner",
                                               "allowDemographicAds",
                                               "optOutCCPA",
                                               "optInCCPA",
                                               "getTotalAdsRevenue",
                                               "displayInternalRewardedAd",
                                               "isNativeAdReady",
                                               "isNativeAdError",
                                               "requestNativeAd",
                                               "setListenerTimeout"};
};

/// The ad manager among the managers it talks to: threads, timers and analytics, with the
/// desktop plug-ins behind the bridge and the analytics lines captured.
class AdsTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        // The roots have just changed, so the content is loaded anew from them; TearDown does the
        // same after putting the usual roots back.
        ContentLoader::instance().Reload();
        EngineLoop::instance().skipDrawing = true;
        // An attribution key of the test's own, so that revenue reports reach the log.
        PlatformSettings::SetCurrent(PlatformSettings::FromText(
            R"({"saveCipherKey":"Cv4n3Kq9","analytics":{"eventDataApiKey":"local","attributionDevKey":"test"}})"));
        DesktopAnalyticsLog::CaptureForTests(true);
        MainThread::SetMainThread();
        DesktopPlugins::Install();
        Node* node = Node::Create("Managers");
        threads = node->AddComponent<KivoThreadManager>();
        timers = node->AddComponent<KivoTimerManager>();
        analytics = node->AddComponent<KivoAnalyticsManager>();
        auto* td = node->AddComponent<TreasureDataManager>();
        // The key and the links between the managers are set before analytics->DoFirstUpdate()
        // below starts them.
        td->treasureDataAPIKey = "test";
        analytics->treasureDataManager = Ref<TreasureDataManager>(td);
        analytics->firebaseAnalyticsManager =
            Ref<KivoFirebaseAnalyticsManager>(node->AddComponent<KivoFirebaseAnalyticsManager>());
        analytics->appsFlyerManager = Ref<KivoAppsFlyerManager>(node->AddComponent<KivoAppsFlyerManager>());
        ads = Node::Create("AdManager")->AddComponent<KivoAdManager>();
        ads->adParamsName = DataAsset::Load<KivoPlatformSchemeStrings>("data/ads/AdParamsName");
        QNESManager::instance().Initialize("corvane", true);
        KivoFirebaseHandler::Initialize();
        // Analytics are started here but the ad manager is not: that is left to StartAds or the
        // test, so its state before the start can be tested too.
        analytics->DoFirstUpdate();
        Frame();
        // Starts a fresh capture, so lines written while the managers started do not count in a
        // test's events.
        DesktopAnalyticsLog::CaptureForTests(true);
    }
    void TearDown() override {
        // The scene goes first, with one more tick, while the capture, the main thread and the
        // content roots are still in place for whatever the nodes do as they end.
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        DesktopAnalyticsLog::CaptureForTests(false);
        MainThread::Clear();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        CoreTest::TearDown();
    }

    /// One frame of `seconds`: the engine loop (posted work, behaviours) and the framework's ticks.
    void Frame(float seconds = 1.0f / 60) {
        // The clock moves first, so code that reads it during the tick sees the time at the end of
        // the step.
        clock_->AdvanceSeconds(seconds);
        EngineLoop::instance().Tick(seconds);
        // The fixture drives these two by hand with the same step; without it, work waiting on
        // framework threads or timers would not advance in a test.
        threads->DoUpdate({seconds, seconds});
        timers->DoUpdate({seconds, seconds});
    }
    void Run(float seconds) {
        // Runs whole frames until the time is reached, so the total can pass the requested seconds
        // by up to a frame.
        for (float t = 0; t < seconds; t += 1.0f / 60) Frame();
    }

    /// The ad manager started as the game starts it.
    void StartAds() {
        ads->DoFirstUpdate();
        ads->InitializeAds(true, false);
        Frame();
    }

    std::vector<JsonValue> Events(std::string_view service, std::string_view name = {}) {
        // Events may still be queued in the manager; sending them first puts them in the capture.
        // Reading does not restart it, so a later call counts earlier lines too.
        analytics->SendQueuedEvents();
        std::vector<JsonValue> out;
        for (auto& line : Str::Split(DesktopAnalyticsLog::captured(), '\n', Str::SplitOptions::RemoveEmpty)) {
            JsonValue v = JsonValue::Parse(line);
            // An empty name matches every event of the service.
            if (v["service"].AsString() == service && (name.empty() || v["event"].AsString() == name))
                out.push_back(std::move(v));
        }
        return out;
    }
    /// The general-service event names in order, for the rewarded-video stages.
    std::vector<std::string> Names(std::string_view service, std::string_view prefix) {
        std::vector<std::string> out;
        for (auto& e : Events(service))
            if (Str::StartsWith(e["event"].AsString(), prefix)) out.push_back(e["event"].AsString());
        return out;
    }

    // Components of the nodes made in SetUp, not owned here: they must not be used after the scene
    // reset in TearDown.
    KivoThreadManager* threads = nullptr;
    KivoTimerManager* timers = nullptr;
    KivoAnalyticsManager* analytics = nullptr;
    KivoAdManager* ads = nullptr;
};
