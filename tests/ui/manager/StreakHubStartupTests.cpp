// The streak hub as a start-up prompt: it answers "shown" only when the prompts really wait for
// it to close, so that a hub that cannot come up lets the later prompts run at once.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/KivoStreakFreezeInventory.h"
#include "daily/streak/ui/KivoDailyStreakHubController.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "support/ui/TestUIManager.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
using Entry = KivoDailyStreakManager::DailyStreakHubEntryPoint;

class StreakHubStartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        clock = std::make_shared<ManualClock>();
        Clock::Set(clock);
        clock->SetUtcNow(DateTime(2026, 12, 31, 10, 0, 0));
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        streak = Node::Create("Streak")->AddComponent<KivoDailyStreakManager>();
        streak->streakFreezeInventory = DataAsset::Create<KivoStreakFreezeInventory>();
        streak->ActivateRemoteConfigValues();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ui->DoFirstUpdate();
        // Won the days before yesterday; yesterday was bridged by a freeze.
        const DateTime today = clock->UtcNow();
        for (int d = 4; d >= 2; --d) {
            clock->SetUtcNow(today.AddDays(-d));
            streak->LogDailyWinStreak(KivoDateTime::Now(), false, false);
        }
        clock->SetUtcNow(today);
        streak->streakFreezeInventory->set_freezesAvailable(2);
        streak->TryUseAvailableStreakFreezes();
        ASSERT_TRUE(streak->ShouldShowStreakHubStartup());
    }
    void TearDown() override {
        Clock::Set(nullptr);
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    void Tick(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds; t += step) {
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            ui->DoUpdate({step, step});
        }
    }
    void SetHubTemplate() { ui->defs->dailyStreakHubPath.setAssetPath("Resources/daily/streak/StreakHub.xml"); }

    std::shared_ptr<ManualClock> clock;
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoDailyStreakManager* streak = nullptr;
    TestUIManager* ui = nullptr;
};
}  // namespace

TEST_F(StreakHubStartupTest, TheHubAnswersShownOnlyWhenItsCloseGoesOnWithThePrompts) {
    int goneOn = 0;

    // No template: nothing comes up, so the prompts go on now and nothing waits.
    EXPECT_FALSE(ui->AttemptShowDailyStreakHubStartup([&] { ++goneOn; }));
    EXPECT_FALSE(ui->dailyStreakHubController);
    EXPECT_EQ(goneOn, 0);

    // A hub opened from the tracker is up: its close is not the prompts' to wait for.
    SetHubTemplate();
    streak->lastDayAttemptedShowStreakHubStartup = {};
    ui->ShowDailyStreakHub(static_cast<int32_t>(Entry::PlayMenu), {});
    ASSERT_TRUE(ui->dailyStreakHubController);
    EXPECT_FALSE(ui->AttemptShowDailyStreakHubStartup([&] { ++goneOn; }));
    ui->DismissDailyStreakHubController();
    Tick(1.0f);
    EXPECT_EQ(goneOn, 0);

    // With the template and nothing up, the hub opens and its close goes on once.
    streak->lastDayAttemptedShowStreakHubStartup = {};
    EXPECT_TRUE(ui->AttemptShowDailyStreakHubStartup([&] { ++goneOn; }));
    ASSERT_TRUE(ui->dailyStreakHubController);
    EXPECT_TRUE(ui->IsViewDisplayed(ui->dailyStreakHubController.get()));
    EXPECT_FALSE(streak->ShouldShowStreakHubStartup()) << "today's attempt is recorded";
    Tick(1.0f);
    ui->dailyStreakHubController->currentlyDisplayedElement()->closeBtn->onClick.Invoke();
    Tick(1.0f);
    EXPECT_EQ(goneOn, 1);
    EXPECT_FALSE(ui->dailyStreakHubController);
}
