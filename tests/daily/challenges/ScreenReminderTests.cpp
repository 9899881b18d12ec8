// The month screen's reminder switch when the device refuses notifications: the switch falls back
// off in every layout and a warning offers the settings; its green button turns the reminders on
// without asking again, its red one leaves them off.
#include "DailyTestSupport.h"

#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Toggle.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"
#include "support/ui/TestUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

namespace {

class ScreenReminderTest : public DailyTest {
  protected:
    void SetUp() override {
        DailyTest::SetUp();
        // The plugins are installed before the class is looked up. If the lookup finds nothing,
        // the counter below is never hooked up and the green-button test fails on its count of
        // pages.
        DesktopPlugins::Install();
        // The desktop opens no settings page; counting its calls stands for one.
        if (Shared<JavaClass> utils = JavaBridge::FindClass("com.quenby.kivonativeandroidutils.KivoUtils"))
            utils->DefineStatic("OpenAppNotificationsPage", [this](const JavaArgs&) {
                // The lambda holds a pointer to this fixture, so it must not stay in the bridge
                // after the test. TearDown() resets the bridge for that reason.
                ++settingsPagesOpened;
                return JavaValue();
            });
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        // The message box template is in place before the UI manager's first update and before the
        // switch can ask for a warning.
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        ui->DoFirstUpdate();
        screen =
            Instantiate<KivoDailyChallengesController>(Template::Load("daily/challenges/screen/DailyChallenges"), root);
        // A fatal failure in SetUp() keeps GoogleTest from running the test body, so the tests can
        // use `screen` without checking it again.
        ASSERT_NE(screen, nullptr);
        const KivoLayout current(int(LayoutDevices::Phone), int(LayoutOrientations::Portrait), -1, -1);
        const KivoLayout supported(int(LayoutDevices::Phone), -1, -1, -1);
        screen->Init(&current, &supported, time, &archives());
        // The screen builds two layouts, each with a switch of its own, which is why the tests
        // expect two values from Switches().
        ASSERT_EQ(screen->instancedLayouts.size(), 2u);
        manager->hasViewedDailyChallengeMenu = true;
        screen->SelectDay(DateTime(2025, 3, 15));
        ui->dailyChallengesMenu = Ref<KivoDailyChallengesController>(screen);
        ui->ShowView(screen);
    }
    // Reads the switch of each layout in the order they were built, whether or not that layout is
    // the one on display. A change made in one must reach the other.
    std::vector<bool> Switches() {
        std::vector<bool> on;
        for (const Ref<KivoDailyChallengesElements>& e : screen->instancedLayouts)
            on.push_back(e->notificationsToggle->isOn());
        return on;
    }
    /// The user turns the switch on; no device permission is to be had here.
    KivoMessageBoxElements* SwitchOnAndGetWarning() {
        // Only the first layout's switch is flipped. The warning is looked for straight away, with
        // no update in between, so it must be opened during this call.
        screen->instancedLayouts.front()->notificationsToggle->setIsOn(true);
        // Goes through the message boxes under the root and picks the active one whose title is
        // the localized warning title. With no such box the result is null, which the tests assert
        // against.
        for (KivoMessageBoxController* box : root->GetComponentsInChildren<KivoMessageBoxController>(true))
            if (KivoMessageBoxElements* e = box->currentlyDisplayedElement();
                e && box->node().activeInHierarchy() && e->titleText &&
                e->titleText->text() == KivoLocalization::Get(LocKey::KivoKey("ALLOW_NOTIFICATIONS_TITLE")))
                return e;
        return nullptr;
    }

    void TearDown() override {
        // The base is torn down first, while the bridge still answers, and the bridge is emptied
        // after it.
        DailyTest::TearDown();
        JavaBridge::Reset();
    }

    int settingsPagesOpened = 0;
    Node* root = nullptr;
    TestUIManager* ui = nullptr;
    KivoDailyChallengesController* screen = nullptr;
};

TEST_F(ScreenReminderTest, ARefusedPermissionLeavesTheSwitchOffAndTheGreenButtonTurnsRemindersOn) {
    KivoMessageBoxElements* warning = SwitchOnAndGetWarning();
    ASSERT_NE(warning, nullptr);
    // The switch that was just turned on has gone back off, and the other layout agrees.
    EXPECT_EQ(Switches(), (std::vector<bool>{false, false}));
    EXPECT_FALSE(manager->notificationsEnabled);

    // The second button is the green one. It opens the settings page once and turns the reminders
    // on in the manager and in both layouts, although the device has granted nothing.
    warning->OnButton2Clicked();
    EXPECT_TRUE(manager->notificationsEnabled);
    EXPECT_EQ(Switches(), (std::vector<bool>{true, true}));
    EXPECT_EQ(settingsPagesOpened, 1);
}

TEST_F(ScreenReminderTest, TheRedButtonOfTheWarningLeavesRemindersOff) {
    KivoMessageBoxElements* warning = SwitchOnAndGetWarning();
    ASSERT_NE(warning, nullptr);
    // The first button is the red one: no settings page is opened and both switches stay as the
    // refusal left them.
    warning->OnButton1Clicked();
    EXPECT_FALSE(manager->notificationsEnabled);
    EXPECT_EQ(settingsPagesOpened, 0);
    EXPECT_EQ(Switches(), (std::vector<bool>{false, false}));
}

}  // namespace
