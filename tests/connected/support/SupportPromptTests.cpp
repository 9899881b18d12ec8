// The prompts after a support conversation, drawn: asking to allow notifications when they were
// never asked for, pointing to the settings when they were refused, and nothing without a conversation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/SharedHost.h"
#include "support/Testing.h"

#include "core/env/KivoPlatformSchemeStrings.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Files.h"
#include "engine/host/Host.h"
#include "engine/net/MainThread.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/notifications/CorvaneNotificationManager.h"
#include "game/support/CorvaneSupportProviders.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopPlugins.h"
#include "platform/PlatformSettings.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoMessageBoxController.h"

namespace {

// Each test builds a small scene with timers, tweens, a UI manager, notifications and the support
// provider, then feeds the provider session events as text names. The prompt appears only while
// frames run, so each step is followed by Frames, and the result is read back from the labels of
// the message box on screen. The stored notification permission decides which prompt comes up.
class SupportPromptTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        StaticReset::RunAll();
        // The file layer points into a temporary folder, so what a test stores through it does not
        // reach the next one.
        files = std::make_unique<Files>(temp.path().string());
        Files::SetCurrent(files.get());
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        // Reloading after the roots change makes the loader read from the new ones; TearDown does
        // the same when it puts the relative roots back.
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        MainThread::SetMainThread();
        DesktopPlugins::Install();
        PlatformSettings::SetCurrent(
            PlatformSettings::FromText(R"({"saveCipherKey": "Cv8kQ2pZ", "support": {"apiKey": "local"}})"));
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        // No game manager runs here, so the first updates, like the later ones in Frames, are
        // called by hand.
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        auto* canvas = root->AddComponent<Canvas>();
        canvas->setRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
        auto* scaler = root->AddComponent<CanvasScaler>();
        ui = root->AddComponent<TestUIManager>();
        // The canvas, scaler and message box template are set before DoFirstUpdate, so the manager
        // has them from its first update on.
        ui->uiRootCanvas.canvas = canvas;
        ui->uiRootCanvas.scaler = scaler;
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        ui->DoFirstUpdate();
        Node::Create("Notifications")->AddComponent<CorvaneNotificationManager>();
        provider = Node::Create("Support")->AddComponent<CorvaneHelpShiftProvider>();
        // The configuration is assigned before the first frames run, so the provider has it when
        // they begin.
        provider->config = DataAsset::Load<KivoHelpshiftConfig>("data/support/HelpshiftConfig");
        Frames(2);
    }
    void TearDown() override {
        // The scene goes first, while the content, files and settings its nodes may use are still
        // in place. Calls still waiting for the main thread are then dropped, so they cannot run
        // in a later test.
        SceneManager::instance().Reset();
        MainThread::Clear();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        // The current pointer is not an owner, so it is cleared before the fixture's members, and
        // the Files object with them, are destroyed.
        Files::SetCurrent(nullptr);
        PlatformSettings::SetCurrent(PlatformSettings::FromText("{\"saveCipherKey\": \"Cv8kQ2pZ\"}"));
        StaticReset::RunAll();
    }
    /// Frames as the game manager runs them: the loop, then the managers it drives.
    void Frames(int count) {
        // Each round advances every part by the same sixtieth of a second. Forty rounds are about
        // 0.67 seconds, the time the tests give a box to open or close.
        for (int i = 0; i < count; ++i) {
            EngineLoop::instance().Tick(1.0 / 60);
            timers->DoUpdate({1.0f / 60, 1.0f / 60});
            tweens->DoUpdate({1.0f / 60, 1.0f / 60});
            ui->DoUpdate({1.0f / 60, 1.0f / 60});
        }
    }
    // Loads the stored state, changes only the permission and stores it again, so the other
    // entries are kept. Call it before the session ends, as the prompt is chosen from then on.
    void Permit(NotificationPermissionStatus status) {
        JsonValue state = DesktopNotifications::Load();
        state.Set("permission", int(status));
        DesktopNotifications::Store(state);
    }
    // Ends a support session, with or without a conversation in it, and runs enough frames for a
    // prompt to appear.
    void EndSession(bool withConversation) {
        if (withConversation) provider->HandleHelpshiftEvent("conversationStart", JsonValue::MakeObject());
        provider->HandleHelpshiftEvent("helpshiftSessionEnded", JsonValue::MakeObject());
        Frames(40);
    }
    /// The title or main text of the message box shown, or empty text.
    std::string Shown(bool title) const {
        std::string text;
        // Looks through the direct children of the UI node for a message box. A box that displays
        // nothing leaves the text empty, which is how the tests see that no prompt is up; with
        // several boxes the last one counts.
        ui->node().ForEachChild([&](Node& child) {
            auto* box = child.GetComponentInChildren<KivoMessageBoxController>();
            KivoMessageBoxElements* elements = box ? box->currentlyDisplayedElement() : nullptr;
            const Ref<Label>& label = !elements ? Ref<Label>() : title ? elements->titleText : elements->mainText;
            if (label) text = label->text();
        });
        return text;
    }
    std::string ShownTitle() const { return Shown(true); }
    std::string ShownText() const { return Shown(false); }

    TempFolder temp;
    std::unique_ptr<Files> files;
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    TestUIManager* ui = nullptr;
    CorvaneHelpShiftProvider* provider = nullptr;
};

}  // namespace

TEST_F(SupportPromptTest, AfterAConversationNeverAskedNotificationsAreOffered) {
    // The session without a conversation comes first, while no box is up, so the empty title can
    // only mean that no prompt was made.
    EndSession(false);
    EXPECT_EQ(ShownTitle(), "") << "no conversation, no prompt";
    EndSession(true);
    EXPECT_EQ(ShownTitle(), "Allow notifications");
    EXPECT_NE(ShownText().find("support team replies"), std::string::npos) << ShownText();
    // Ending the session clears the flag, so a later session without a conversation does not
    // prompt again.
    EXPECT_FALSE(provider->hasStartedConversation);
    // A picture is written only when the variable names a folder. The redraw request and the extra
    // frame make sure the box has been drawn before the screen is read.
    if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS")) {
        EngineLoop::instance().RequestRedraw();
        Frames(1);
        Graphics::Screenshot((std::filesystem::path(keep) / "support_allow_notifications.png").string());
    }
}

TEST_F(SupportPromptTest, AfterAConversationWithNotificationsRefusedTheSettingsAreOffered) {
    // After a refusal the prompt cannot lead to the system's question, so the title stays the same
    // but the text points to the settings.
    Permit(NotificationPermissionStatus::Denied);
    EndSession(true);
    EXPECT_EQ(ShownTitle(), "Allow notifications");
    EXPECT_NE(ShownText().find("Turn them on in your settings"), std::string::npos) << ShownText();
    if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS")) {
        EngineLoop::instance().RequestRedraw();
        Frames(1);
        Graphics::Screenshot((std::filesystem::path(keep) / "support_open_settings.png").string());
    }
    Permit(NotificationPermissionStatus::Allowed);
}

TEST_F(SupportPromptTest, TheGenericPermissionPromptAsksOnceAndGoesWhenAnswered) {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    int called = 0;
    ASSERT_TRUE(notifications->AttemptToShowGenericNotificationPermissionPrompt("ComeBackNotificationChannelID", "", "",
                                                                                "", [&] { ++called; }));
    Frames(40);
    // The callback has already run once when the prompt is up, before any button is pressed.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(ShownTitle(), "Never miss a game");
    EXPECT_NE(ShownText().find("Let  send you a note"), std::string::npos) << "no app title without a game manager";
    if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS")) {
        EngineLoop::instance().RequestRedraw();
        Frames(1);
        Graphics::Screenshot((std::filesystem::path(keep) / "notification_permission.png").string());
    }
    // "Yes": the permission is asked, and its answer takes the prompt away.
    KivoMessageBoxElements* elements = nullptr;
    ui->node().ForEachChild([&](Node& child) {
        if (auto* box = child.GetComponentInChildren<KivoMessageBoxController>())
            elements = box->currentlyDisplayedElement();
    });
    // The pointer stays null if no message box was found, and the click below would then go
    // through it.
    ASSERT_NE(elements, nullptr);
    elements->OnButton2Clicked();
    Frames(40);
    EXPECT_TRUE(notifications->localNotificationsEnabled());
    EXPECT_EQ(ShownTitle(), "");
    // The answer above enabled the channel, so the same request now returns false and no second
    // prompt is made.
    EXPECT_FALSE(notifications->AttemptToShowGenericNotificationPermissionPrompt("ComeBackNotificationChannelID", "",
                                                                                 "", "", nullptr))
        << "an enabled channel needs no prompt";
}
