/*
 * Drives the crash bridge through the desktop analytics log, which is captured in memory so each
 * test can compare the exact JSON lines sent. Calls made before the client is up stay in the
 * bridge's static buffers. StartClient registers the bridge's callback, starts the client and runs
 * the main-thread queue, and that is when the buffers are flushed. A failed dependency check never
 * reaches that callback, so the buffers must still be full afterwards.
 */
#include "core/CoreTestSupport.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Json.h"
#include "engine/base/Lifetime.h"
#include "engine/base/StringUtil.h"
#include "engine/net/MainThread.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "services/remote/KivoFirebaseHandler.h"

namespace {

using Crash = KivoFirebaseCrashlyticsHandler;
using Handler = KivoFirebaseHandler;

// Lifetime lets a test name itself as the owner of a listener, as the failed-check test does with
// {this, ...}.
class CrashBridgeTest : public CoreTest, public Lifetime {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        MainThread::SetMainThread();
        MainThread::Clear();
        DesktopAnalyticsLog::CaptureForTests(true);
    }
    void TearDown() override {
        DesktopAnalyticsLog::CaptureForTests(false);
        CoreTest::TearDown();
    }
    /// The crash file's lines without their time stamps.
    static std::vector<std::string> Sent() {
        // Each captured line must parse as JSON with a string "time"; that member changes from run
        // to run, so it is dropped before the rest is compared.
        std::vector<std::string> lines;
        for (const auto& text : Str::Split(DesktopAnalyticsLog::captured(), '\n')) {
            if (text.empty()) continue;
            JsonValue line = JsonValue::Parse(text);
            EXPECT_TRUE(line["time"].isString());
            line.Remove("time");
            lines.push_back(line.Dump());
        }
        return lines;
    }
    void StartClient() {
        // Registered before Initialize so that the answer, which RunPending delivers, finds the
        // listener in place.
        Handler::AddOnFirebaseInitializedListener(Delegate<void()>(&Crash::OnFirebaseInitialized));
        Handler::Initialize();
        EXPECT_FALSE(Handler::isFirebaseInitialized());  // answered later, on the main thread
        MainThread::RunPending();
    }
};

TEST_F(CrashBridgeTest, WhatArrivesEarlyIsSentInOrderOnceTheClientIsUp) {
    Crash::Log("first");
    Crash::Log("second");
    Crash::LogException(InvalidOperationException("broken"));
    Crash::SetCustomKey("k", "1");
    Crash::SetCustomKey("j", "x");
    Crash::SetCustomKey("k", "2");
    EXPECT_EQ(Crash::pendingLogMessages().size(), 2u);
    EXPECT_TRUE(Sent().empty());

    StartClient();
    ASSERT_TRUE(Handler::isFirebaseInitialized());
    ASSERT_NE(Handler::firebaseApp(), nullptr);
    EXPECT_TRUE(Crash::isCollectionEnabled());
    // Logs go first, then exceptions, then keys, whatever the order of the calls. Key k was set
    // twice: it keeps its first place, ahead of j, but carries the last value, 2.
    std::vector<std::string> expected{
        R"({"kind":"log","text":"first"})",
        R"({"kind":"log","text":"second"})",
        R"({"kind":"exception","type":"InvalidOperationException","message":"broken"})",
        R"({"kind":"key","key":"k","value":"2"})",
        R"({"kind":"key","key":"j","value":"x"})",
    };
    EXPECT_EQ(Sent(), expected);
    EXPECT_TRUE(Crash::pendingLogMessages().empty());
    EXPECT_TRUE(Crash::pendingExceptions().empty());
    EXPECT_TRUE(Crash::pendingCustomKVPs().empty());

    // From now on calls pass straight through; the logger's breadcrumbs arrive too.
    Crash::Log("later");
    EXPECT_TRUE(Crash::pendingLogMessages().empty());
    EXPECT_EQ(Sent().back(), R"({"kind":"log","text":"later"})");
    ExpectError("went wrong");
    KivoLogger::LogError("went wrong");
    EXPECT_NE(Sent().back().find("went wrong"), std::string::npos);
}

TEST_F(CrashBridgeTest, AFailedCheckLeavesEverythingBuffered) {
    Handler::SetDependencyCheck([] { return Handler::DependencyStatus::UnavailableMissing; });
    int ran = 0;
    // Counts calls of the listener, which must stay at zero when the check fails.
    Handler::AddOnFirebaseInitializedListener({this, [&ran] { ++ran; }});
    Crash::Log("kept");
    ExpectError("Could not resolve all Firebase dependencies: UnavailableMissing");
    Handler::Initialize();
    MainThread::RunPending();
    EXPECT_FALSE(Handler::isFirebaseInitialized());
    EXPECT_EQ(ran, 0);
    // The logged error's breadcrumb waits with the rest.
    ASSERT_EQ(Crash::pendingLogMessages().size(), 2u);
    EXPECT_EQ(Crash::pendingLogMessages()[0], "kept");

    Handler::SetDependencyCheck(nullptr);
    ExpectError("[FirebaseApp] Could not initialize.");
    Handler::Initialize();
    EXPECT_FALSE(Handler::isFirebaseInitialized());
}

}  // namespace
