// Settings lists built by the UI facade from the shipped list template, and the analytics it hangs on
// their rows: what each kind of row reports, after its own action, and the first scroll.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <memory>
#include <string>
#include <vector>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/TreasureDataManager.h"
#include "analytics/qnes/QNESManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"
#include "engine/net/MainThread.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "platform/DesktopPlugins.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoListViewEntryModels.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
using Models = std::vector<Shared<KivoListViewEntryModelBase>>;

// Fixture that wires real analytics to a captured log, so a test can call a row's callback and
// read back which events reached the in-house service.
class SettingsMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // Files points to a temporary folder before the preferences are reset and analytics start,
        // so what they write through it stays within this test.
        files = std::make_unique<Files>(temp.path().string());
        Files::SetCurrent(files.get());
        PreferenceStore::Reset();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        // Names this thread as the main one, so that work posted to it during start-up can be run
        // by RunPending below.
        MainThread::SetMainThread();
        DesktopPlugins::Install();
        Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node::Create("Tweens")->AddComponent<KivoTweenManager>()->DoFirstUpdate();

        Node* node = Node::Create("Analytics");
        analytics = node->AddComponent<KivoAnalyticsManager>();
        auto* td = node->AddComponent<TreasureDataManager>();
        td->treasureDataAPIKey = "test";
        // The service is attached, and QNES initialized, before the analytics manager's first
        // update, which is when it starts up with them.
        analytics->treasureDataManager = Ref<TreasureDataManager>(td);
        QNESManager::instance().Initialize("corvane", true);
        analytics->DoFirstUpdate();
        // No loop drains the queue here, so work posted during start-up is run by hand.
        MainThread::RunPending();

        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ui->defs->listViewControllerPath.setAssetPath("Assets/Resources/ui/menus/ListView.xml");
        ui->DoFirstUpdate();
        // Capture starts last, which keeps events already sent during start-up out of the log.
        DesktopAnalyticsLog::CaptureForTests(true);
    }
    // Pending work is dropped before the scene, so no queued callback can reach a destroyed node.
    // Files is cleared here because the object it points to is destroyed with the fixture.
    void TearDown() override {
        DesktopAnalyticsLog::CaptureForTests(false);
        MainThread::Clear();
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        PreferenceStore::Reset();
        Files::SetCurrent(nullptr);
        StaticReset::RunAll();
    }

    /// "event selection=value" for every event the in-house service received.
    std::vector<std::string> Logged() {
        // Events wait in a queue until they are sent, so they must be flushed before the log is
        // read.
        analytics->SendQueuedEvents();
        std::vector<std::string> out;
        // The log holds one JSON object per line; dropping empty pieces keeps the final line break
        // from being parsed as an entry.
        for (auto& text : Str::Split(DesktopAnalyticsLog::captured(), '\n', Str::SplitOptions::RemoveEmpty)) {
            const JsonValue line = JsonValue::Parse(text);
            // The same log also receives lines for other services, which would otherwise appear as
            // extra entries.
            if (line["service"].AsString() != "treasuredata") continue;
            const JsonValue& p = line["parameters"];
            std::string entry = line["event"].AsString();
            // Parts are added only where the parameter exists: a link gives "SettingSelected
            // About", a toggle "SettingSelected Sound=True", and the first scroll, which has just
            // a menu name, "SettingScroll MainSettings".
            if (p.Has("parameter_SettingSelection")) entry += " " + p["parameter_SettingSelection"].AsString();
            if (p.Has("parameter_SettingSelectionValue"))
                entry += "=" + p["parameter_SettingSelectionValue"].AsString();
            if (p.Has("parameter_MenuName")) entry += " " + p["parameter_MenuName"].AsString();
            out.push_back(entry);
        }
        // Starting the capture again empties the log, so each call returns the events since the
        // previous one.
        DesktopAnalyticsLog::CaptureForTests(true);
        return out;
    }

    // Declared before files, and therefore destroyed after it: the folder outlasts the object that
    // works in it.
    TempFolder temp;
    std::unique_ptr<Files> files;
    KivoAnalyticsManager* analytics = nullptr;
    TestUIManager* ui = nullptr;
};
}  // namespace

TEST_F(SettingsMenuTest, EachKindOfRowReportsAfterItsOwnAction) {
    std::vector<std::string> order;
    auto link = MakeShared<KivoListViewEntryModelLink>();
    link->ID = "About";
    link->onSelected = [&] { order.push_back("own link"); };
    auto toggle = MakeShared<KivoListViewEntryModelToggle>();
    toggle->ID = "Sound";
    toggle->setCheckBoxValue = [&](bool) { order.push_back("own toggle"); };
    auto toggleLink = MakeShared<KivoListViewEntryModelToggleLink>();
    toggleLink->ID = "Hints";
    toggleLink->setCheckBoxValue = [&](bool) { order.push_back("own toggle-link"); };
    auto group = MakeShared<KivoListViewEntryModelToggleGroup>();
    group->ID = "Speed";
    group->multiSelectionOptions = {"Slow", "Normal", "Fast"};
    auto header = MakeShared<KivoListViewEntryModelHeader>();
    header->ID = "Section";

    // The menu is built but not shown, which is enough here, since the test calls the callbacks on
    // the models and needs no taps.
    KivoListViewController* menu =
        ui->CreateSettingsMenu("Settings", Models{header, link, toggle, toggleLink, group}, {}, {}, true);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(ui->IsViewDisplayed(menu));
    EXPECT_TRUE(menu->destroyOnDismiss);
    // Wraps the callbacks the models hold at this moment, so the rows' own actions have to be
    // assigned before this call.
    ui->AddInteractionAnalyticsEventsToSettingsMenu(menu, "MainSettings");
    // The result is dropped on purpose: it empties the log, so that the next call returns just the
    // events of the actions below.
    Logged();

    link->onSelected();
    toggle->setCheckBoxValue(true);
    toggle->setCheckBoxValue(false);
    // The row's own action runs, but the expected log below has no entry for "Hints": a
    // toggle-link's switch sends no event.
    toggleLink->setCheckBoxValue(true);
    // The event carries the index and not the option's text, so choosing "Fast" is logged as
    // Speed=2.
    group->setSelection(2);  // a group without an action of its own still reports
    menu->delOnFirstScrolled();
    EXPECT_EQ(order, (std::vector<std::string>{"own link", "own toggle", "own toggle", "own toggle-link"}));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"SettingSelected About", "SettingSelected Sound=True",
                                                  "SettingSelected Sound=False", "SettingSelected Speed=2",
                                                  "SettingScroll MainSettings"}));

    // Instrumenting again appends again: every change is then reported twice.
    ui->AddInteractionAnalyticsEventsToSettingsMenu(menu, "MainSettings");
    link->onSelected();
    // The log was emptied by the previous call, so both entries come from the one selection above.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"SettingSelected About", "SettingSelected About"}));
}

TEST_F(SettingsMenuTest, TheLegalListOpensOverTheMainListOnAPhone) {
    ui->ShowLegalSettings();
    ASSERT_TRUE(ui->legalSettings);
    KivoListViewController* legal = ui->legalSettings.get();
    EXPECT_TRUE(ui->IsViewDisplayed(legal));
    std::vector<std::string> ids;
    // Walks the models in list order, so the comparison fixes the order of the two rows as well as
    // their presence.
    legal->ForEachEntryModel([&](KivoListViewEntryModelBase& m) { ids.push_back(m.ID); });
    EXPECT_EQ(ids, (std::vector<std::string>{"PrivacyPolicy", "TermsOfService"}));
    EXPECT_EQ(legal->currentlyDisplayedElement()->titleLabel->text(), "Legal");

    // The menu with the default button and a stray dismissal of no menu are harmless.
    ui->DismissSettingsMenu();
    ui->DismissLegalSettings();
    // Forty steps of 0.05 seconds, two seconds in all, let the dismissal finish. The managers are
    // reached through their singletons because the fixture keeps no pointers to them.
    for (int i = 0; i < 40; ++i) {
        KivoTweenManager::instance()->DoUpdate({0.05f, 0.05f});
        KivoTimerManager::instance()->DoUpdate({0.05f, 0.05f});
    }
    EXPECT_FALSE(ui->IsViewDisplayed());
}

TEST_F(SettingsMenuTest, OnATabletTheLegalListReplacesTheMainListAndGivesItBack) {
    // Closing the legal list on a phone leaves the main list where it was, under it.
    ui->ShowLegalSettings();
    ui->DismissLegalSettings();
    // The counter goes up when the main list is shown again; on a phone it never left, so it stays
    // at 0.
    EXPECT_EQ(ui->settingsShown, 0);

    // Destroys everything SetUp built, including the analytics node, so the fixture's analytics
    // pointer must not be used after this. Just the UI is built anew.
    SceneManager::instance().Reset();
    // The phone half may have left an answer behind; it is cleared so that the new manager
    // measures the larger screen.
    KivoUIManagerBase::ResetTabletCheck();
    Camera::SetScreenSize(1536, 2048);  // a ten-inch screen
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    // Replaces the fixture's pointer, which still referred to the destroyed manager. The new one
    // starts counting from 0.
    ui = root->AddComponent<TestUIManager>();
    ui->defs->listViewControllerPath.setAssetPath("Assets/Resources/ui/menus/ListView.xml");
    ui->DoFirstUpdate();
    ASSERT_TRUE(ui->isTablet());
    ui->ShowLegalSettings();
    ASSERT_TRUE(ui->legalSettings);
    EXPECT_TRUE(ui->IsViewDisplayed(ui->legalSettings.get()));
    ui->DismissLegalSettings();
    // No tick lies between the dismissal and this check, so the main list is brought back within
    // the call.
    EXPECT_EQ(ui->settingsShown, 1);
}
