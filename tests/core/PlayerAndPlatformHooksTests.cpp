/*
 * Checks the saved player profile, the Android back gesture hook and the bug report indicator. The
 * profile makes a round trip through a dictionary store. The back gesture runs against fake Java
 * objects whose methods record the calls made to them, so the order and the arguments can be
 * compared. The indicator is driven by hand, with frame times set before each scene update.
 */
#include "CoreTestSupport.h"

#include "core/debug/KivoJiraReportBugStatusIndicator.h"
#include "core/env/KivoAndroidCallbackProxyHandler.h"
#include "core/player/KivoPlayerProfile.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"

namespace {

TEST_F(CoreTest, PlayerProfileLoadsLevelOneFromAnEmptyStoreAndKeepsWhatItSaved) {
    KivoPlayerProfile fresh;
    EXPECT_EQ(fresh.GetPlayerProgressionLevel(), 0u);  // until loaded or reset
    KivoDictionaryStorage empty;
    fresh.LoadMyData(empty);
    EXPECT_EQ(fresh.GetPlayerProgressionLevel(), 1u);
    EXPECT_EQ(fresh.GetExpForCurrentPlayerProgressionLevel(), 0u);
    EXPECT_EQ(fresh.GetSelectedProgressionTitleID(), 0);
    EXPECT_EQ(fresh.GetSelectedProgressionTitleGender(), KivoGender::Unknown);

    fresh.SetPlayerProgressionLevel(12);  // no analytics manager: stored all the same
    fresh.SetExpForCurrentPlayerProgressionLevel(340);
    fresh.SetSelectedProgressionTitleID(7);
    fresh.SetSelectedProgressionTitleGender(KivoGender::Female);
    KivoDictionaryStorage store;
    fresh.SaveMyData(store);
    EXPECT_EQ(store.GetDictionary().size(), 4u);  // top-level keys, no prefix
    // A second profile does the loading, so the values checked can only have come from the store
    // and not from fields left in the first.
    KivoPlayerProfile loaded;
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.progressionLevel, 12u);
    EXPECT_EQ(loaded.progressionExp, 340u);
    EXPECT_EQ(loaded.progressionTitleID, 7);
    EXPECT_EQ(loaded.progressionTitleGender, KivoGender::Female);
    // Resetting gives the level and gender that loading an empty store gives, without needing a
    // store.
    loaded.ResetProgression();
    EXPECT_EQ(loaded.progressionLevel, 1u);
    EXPECT_EQ(loaded.progressionTitleGender, KivoGender::Unknown);
}

TEST_F(CoreTest, BackGestureRegistersOnceWithThePlatformAndUnregistersThatProxy) {
    DesktopPlugins::Install();
    // An activity whose dispatcher records what it is asked.
    std::vector<std::string> calls;
    // The handlers below capture the test's locals by reference, so they may be called only while
    // this test is running.
    auto dispatcher = MakeShared<JavaObject>("android.window.OnBackInvokedDispatcher");
    Shared<JavaObject> registered;
    dispatcher->Define("registerOnBackInvokedCallback", [&](const JavaArgs& a) -> JavaValue {
        calls.push_back("register " + std::to_string(a.at(0).AsInt()));
        // Keeps the proxy that was handed over, so that unregistering can be checked for the very
        // same object and not merely an equal kind.
        registered = a.at(1).AsObject();
        return {};
    });
    dispatcher->Define("unregisterOnBackInvokedCallback", [&](const JavaArgs& a) -> JavaValue {
        calls.push_back(a.at(0).AsObject() == registered ? "unregister same" : "unregister other");
        return {};
    });
    auto activity = MakeShared<JavaObject>("android.app.Activity");
    activity->Define("getOnBackInvokedDispatcher", [&](const JavaArgs&) -> JavaValue { return dispatcher; });
    // The class with its current activity has to be registered before the handler is constructed,
    // since the handler already holds the activity right after construction.
    auto player = MakeShared<JavaClass>(std::string(JavaBridge::PLAYER_CLASS));
    player->SetStaticField("currentActivity", activity);
    JavaBridge::RegisterClass(player);

    KivoAndroidCallbackProxyHandler handler;
    EXPECT_EQ(handler.activity, activity);
    handler.RegisterCallbacks();  // dormant
    EXPECT_TRUE(calls.empty());
    handler.RegisterOnBackInvokedCallback();
    ASSERT_EQ(calls, (std::vector<std::string>{"register 2"}));
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->className(), "android.window.OnBackInvokedCallback");
    registered->Call("onBackInvoked");  // the gesture handler is empty
    // The first call passes the stored proxy to the dispatcher and lets go of it, which is why the
    // second call reaches the dispatcher no more.
    handler.UnregisterOnBackInvokedCallback();
    handler.UnregisterOnBackInvokedCallback();  // nothing left to unregister
    EXPECT_EQ(calls, (std::vector<std::string>{"register 2", "unregister same"}));
    EXPECT_FALSE(handler.onBackInvokedCallbackProxy);
}

TEST_F(CoreTest, BackGestureHandlerWithoutAnActivityLogsAndStaysQuiet) {
    // Neither the plugins nor a player class are set up in this test, so the class lookup fails.
    // The handler logs that instead of throwing, and is left with no activity.
    ExpectErrors guard{"ClassNotFoundException"};
    KivoAndroidCallbackProxyHandler handler;
    EXPECT_FALSE(handler.activity);
    // Registering without an activity must return quietly and leave the dispatcher unset.
    handler.RegisterOnBackInvokedCallback();
    EXPECT_FALSE(handler.onBackInvokedDispatcher);
}
}  // namespace

namespace {
TEST_F(CoreTest, BugReportIndicatorCountsDotsEveryHalfSecondAndShowsOneGroupPerStatus) {
    using namespace Kivo::DebugOptions;
    Node* root = Node::Create("Indicator", nullptr, &RectTransform::StaticType());
    Node* pending = Node::Create("Pending", root);
    Node* failure = Node::Create("Failure", root);
    Node* text = Node::Create("Text", root, &RectTransform::StaticType());
    auto* indicator = root->AddComponent<KivoJiraReportBugStatusIndicator>();
    indicator->statusText = Ref<Label>(text->AddComponent<Label>());
    indicator->pendingObjects = {Ref<Node>(pending)};
    indicator->failureObjects = {Ref<Node>(failure)};
    indicator->UpdateStatus(JiraReportBugStatus::Pending);
    EXPECT_TRUE(pending->activeSelf());
    EXPECT_FALSE(failure->activeSelf());
    // With no status to show, the group shown before is switched off again.
    indicator->UpdateStatus(JiraReportBugStatus::None);
    EXPECT_FALSE(pending->activeSelf());

    std::vector<std::string> seen;
    double now = 0;
    // Ten frames of 0.25 s cover 2.5 s. Every second frame completes half a second, so the text is
    // read at 0.5, 1.0, 1.5, 2.0 and 2.5 s. The dots go 1, 2, 3, 0 and then 1 again, and they keep
    // counting although the status is None.
    for (int frame = 0; frame < 10; ++frame) {
        now += 0.25;
        // The time has to be set before the update, which is where the indicator counts it.
        Time::BeginFrame(0.25, now);
        SceneManager::instance().Update();
        if (frame % 2 == 1) seen.push_back(indicator->statusText->text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Ticket Sending.", "Ticket Sending..", "Ticket Sending...",
                                              "Ticket Sending", "Ticket Sending."}));
    // The scene manager is a shared instance, so the nodes made here are cleared before another
    // test uses it.
    SceneManager::instance().Reset();
}
}  // namespace
