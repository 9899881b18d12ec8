// The streak hub from its real templates: counts and labels at each entry point, the next-freeze
// text, and the start-up freeze flight with its cancellation.
#include <gtest/gtest.h>

#include "StreakScreenFixture.h"

#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/streak/KivoDailyStreakCalendar.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/KivoStreakFreezeInventory.h"
#include "daily/streak/ui/KivoDailyStreakHubController.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/localization/KivoLocalization.h"

namespace {

using Entry = KivoDailyStreakManager::DailyStreakHubEntryPoint;

std::string Tavo(std::string_view key) { return KivoLocalization::Get(LocKey::TavoKey(key)); }

class StreakHubTest : public StreakScreenFixture {
  protected:
    /// Wins on each day before today, back from `daysAgo` to `lastDaysAgo`, as the days come.
    void WinDaysAgo(int daysAgo, int lastDaysAgo = 1) {
        const DateTime today = clock->UtcNow();
        for (int d = daysAgo; d >= lastDaysAgo; --d) {
            clock->SetUtcNow(today.AddDays(-d));
            manager->LogDailyWinStreak(KivoDateTime::Now(), false, false);
        }
        clock->SetUtcNow(today);
    }
    KivoDailyStreakHubController* Open(Entry entry) {
        Node* copy = Instantiate(Template::Load("daily/streak/StreakHub"), root);
        hub = copy ? copy->GetComponent<KivoDailyStreakHubController>() : nullptr;
        if (!hub) return nullptr;
        const KivoLayout portrait(1, 1, -1, -1), phones(1, -1, -1, -1);
        hub->Init(&portrait, &phones);
        hub->Configure(entry, {hub, [this] { ++dismissed; }});
        hub->ViewWillBeShown();
        hub->ViewWasShown();
        return hub;
    }
    KivoDailyStreakHubElements* Shown() const { return hub->currentlyDisplayedElement(); }
    std::vector<StreakDayState> Week() const {
        std::vector<StreakDayState> states;
        for (const auto& day : Shown()->dailyStreakCalendar->streakDays()) states.push_back(day->currentState());
        return states;
    }

    KivoDailyStreakHubController* hub = nullptr;
    int dismissed = 0;
};

}  // namespace

TEST_F(StreakHubTest, FromTheTrackerTheHubShowsTheRunAndCountsTheDaysToTheNearerSchedule) {
    // Eight days in a row up to today; the schedules next reward at 14 and at 12.
    WinDaysAgo(7);
    manager->LogDailyWinStreak(KivoDateTime::Now(), false, false);
    ASSERT_EQ(manager->GetCurrentStreak(), 8);
    ASSERT_NE(Open(Entry::PlayMenu), nullptr);
    KivoDailyStreakHubElements* shown = Shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->dailyStreakNumEarned->text(), "8");
    EXPECT_TRUE(shown->dailyStreakEarned->activeSelf() && !shown->dailyStreakNotEarned->activeSelf());
    EXPECT_EQ(shown->textDayStreakCollected->text(), Tavo("DAILY_STREAK_DAY_STREAK"));
    EXPECT_EQ(shown->nextEarnedFreeze->text(),
              KivoLocalization::Get(LocKey::TavoKey("DAILY_STREAK_NEXT_FREEZE_DAYS"), 4));
    EXPECT_TRUE(shown->nextEarnedFreeze->node().activeSelf());
    EXPECT_EQ(Week()[4], StreakDayState::Completed) << "Thursday is won";
    EXPECT_FALSE(hub->isFreezeCountdownPending()) << "no flight from the tracker";
    EXPECT_TRUE(manager->hasViewedStreakHub);

    // With the second schedule off it counts to 14; a day not yet won counts one day fewer.
    manager->streakFreezeInventory->secondStreakOffset = -1;
    shown->Configure(Entry::PlayMenu, true, {});
    EXPECT_EQ(shown->nextEarnedFreeze->text(),
              KivoLocalization::Get(LocKey::TavoKey("DAILY_STREAK_NEXT_FREEZE_DAYS"), 6));
    EXPECT_EQ(shown->GetNextEarnedValue(14, 8), 6);

    // At capacity the dedicated text carries the days.
    manager->streakFreezeInventory->set_freezesAvailable(manager->streakFreezeInventory->GetMaximumFreezes());
    shown->Configure(Entry::PlayMenu, true, {});
    EXPECT_EQ(shown->nextEarnedFreeze->text(),
              KivoLocalization::Get(LocKey::TavoKey("DAILY_STREAK_NEXT_FREEZE_AT_CAPACITY"), 6));
}

TEST_F(StreakHubTest, AtStartUpTheFreezeFliesToYesterdayAfterTheDelay) {
    // Won Sunday to Tuesday, Wednesday bridged by a freeze, one of two left.
    WinDaysAgo(4, 2);
    manager->streakFreezeInventory->set_freezesAvailable(2);
    manager->TryUseAvailableStreakFreezes();
    ASSERT_TRUE(manager->IsDateFrozen(KivoDateTime::Today().AddDays(-1)));
    ASSERT_TRUE(manager->WasStreakFreezeUsedYesterday());

    ASSERT_NE(Open(Entry::Opening), nullptr);
    KivoDailyStreakHubElements* shown = Shown();
    EXPECT_EQ(shown->textDayStreakUnCollected->text(), Tavo("DAILY_STREAK_PROTECTED"));
    EXPECT_EQ(shown->freezesUsed->text(),
              manager->streakFreezeInventory->GetFreezesAvailableExcludeYesterdayDescription());
    EXPECT_FALSE(shown->nextEarnedFreeze->node().activeSelf());
    EXPECT_EQ(Week()[3], StreakDayState::Empty) << "yesterday waits for the flight";
    EXPECT_TRUE(hub->isFreezeCountdownPending());

    // A launch's first frames report a screen change that keeps the shape: no turn, the flight waits.
    hub->HandleScreenSizeChanged(KivoLayout(1, 1, -1, -1));
    EXPECT_TRUE(hub->isFreezeCountdownPending());
    EXPECT_EQ(Week()[3], StreakDayState::Empty);
    Tick(1.4f);
    EXPECT_EQ(shown->flyingFreezeIcon(), nullptr);
    Tick(0.2f);
    EXPECT_NE(shown->flyingFreezeIcon(), nullptr);
    Tick(2.0f);
    EXPECT_EQ(Week()[3], StreakDayState::Frozen);
    EXPECT_EQ(shown->freezesUsed->text(), manager->streakFreezeInventory->GetFreezesAvailableDescription());
}

TEST_F(StreakHubTest, ClosingOrTurningDuringTheStartUpFlightLeavesNothingRunning) {
    WinDaysAgo(4, 2);
    manager->streakFreezeInventory->set_freezesAvailable(2);
    manager->TryUseAvailableStreakFreezes();
    ASSERT_TRUE(manager->WasStreakFreezeUsedYesterday());

    // Closed before the countdown ends: the flight never starts.
    ASSERT_NE(Open(Entry::Opening), nullptr);
    Tick(0.5f);
    hub->ViewWillBeDismissed();
    EXPECT_FALSE(hub->isFreezeCountdownPending());
    Tick(2.0f);
    EXPECT_EQ(Shown()->flyingFreezeIcon(), nullptr);

    // Turned mid-flight: the copy goes and yesterday shows frozen at once.
    ASSERT_NE(Open(Entry::Opening), nullptr);
    Tick(1.7f);
    ASSERT_NE(Shown()->flyingFreezeIcon(), nullptr);
    hub->HandleScreenSizeChanged(KivoLayout(1, 2, -1, -1));
    EXPECT_EQ(Shown()->flyingFreezeIcon(), nullptr);
    EXPECT_EQ(Week()[3], StreakDayState::Frozen);
    EXPECT_EQ(Shown()->freezesUsed->text(), manager->streakFreezeInventory->GetFreezesAvailableDescription());
}
