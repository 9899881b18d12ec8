// The daily win streak over simulated days: counting, freezes earned and spent, the remote values'
// rules, restore links, the saved state and a clock that jumps about.
#include <gtest/gtest.h>

#include <map>

#include "support/Testing.h"

#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"
#include "daily/streak/KivoDailyStreakCalendar.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/KivoDailyStreakUITracker.h"
#include "daily/streak/KivoStreakFreezeInventory.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "platform/PlatformSettings.h"
#include "util/core/KivoUtil.h"

namespace {

// A manager whose remote values come from the test.
class RemoteStreakManager : public KivoDailyStreakManager {
    CORVANE_OBJECT(RemoteStreakManager, KivoDailyStreakManager)
  public:
    // A key missing from either map falls through to the default the caller passes, so empty maps
    // leave the built-in values in force. Fill the maps before calling ActivateRemoteConfigValues,
    // because that call carries them into the inventory.
    std::map<std::string, int32_t> ints;
    std::map<std::string, bool> bools;

  protected:
    bool GetRemoteConfigValueBool(const std::string& key, bool defaultValue) const override {
        auto it = bools.find(key);
        return it == bools.end() ? defaultValue : it->second;
    }
    int32_t GetRemoteConfigValueInt(const std::string& key, int32_t defaultValue) const override {
        auto it = ints.find(key);
        return it == ints.end() ? defaultValue : it->second;
    }
};

REFLECT(RemoteStreakManager) { r.OwnNode(false); }

// 2026-12-28 is a Monday; the week runs Sunday 27 December to Saturday 2 January.
constexpr int MON = 28, TUE = 29, WED = 30, THU = 31;

// Each test starts on Monday 28 December 2026 at 10:00 with no offset from UTC, no wins, and a
// manager tied to a fresh inventory. Time moves only when a test calls At or Dec, so two readings
// without such a call between them are exactly equal.
class StreakTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>();
        Clock::Set(clock);
        At(2026, 12, MON, 10);
        manager = Node::Create("streak")->AddComponent<RemoteStreakManager>();
        inventory = DataAsset::Create<KivoStreakFreezeInventory>();
        manager->streakFreezeInventory = inventory;
        // Has to follow the inventory assignment: the frequency, offsets, unlock day and capacity
        // are written into that asset. With both maps empty this applies the defaults.
        manager->ActivateRemoteConfigValues();
    }
    void TearDown() override {
        Clock::Set(nullptr);
        // The restore test installs settings that carry a salt. Putting back settings without one
        // keeps it from reaching the next test.
        PlatformSettings::SetCurrent(PlatformSettings::FromText("{\"saveCipherKey\": \"Cv8kQ2pZ\"}"));
        StaticReset::RunAll();
    }
    /// Sets the device's local time (hour of a day; offset in hours from UTC).
    void At(int year, int month, int day, int hour, int offsetHours = 0) {
        // The hour given is local, so the offset is subtracted to get UTC: hour 23 at one hour
        // ahead is stored as 22:00 UTC.
        clock->SetUtcOffset(TimeSpan::FromHours(offsetHours));
        clock->SetUtcNow(DateTime(year, month, day, hour, 0, 0).AddHours(-offsetHours));
    }
    // Also puts the offset back to zero, because At's default applies. Days may be computed from
    // the constants, so MON - 5 is the 23rd.
    void Dec(int day, int hour = 10) { At(2026, 12, day, hour); }
    // Logs at the simulated moment, so the clock must be moved before the call, not after it.
    void WinNow() { manager->LogDailyWinStreak(KivoDateTime::Now(), true, true); }
    static DateTime Day(int year, int month, int day) { return DateTime(year, month, day, DateTimeKind::Local); }

    std::shared_ptr<ManualClock> clock;
    RemoteStreakManager* manager = nullptr;
    Shared<KivoStreakFreezeInventory> inventory;
};

}  // namespace

TEST_F(StreakTest, TheRunCountsWonDaysAndAFrozenDayBridgesWithoutCounting) {
    WinNow();
    Dec(TUE);
    WinNow();
    Dec(WED, 9);
    EXPECT_EQ(manager->GetCurrentStreak(), 2) << "today without a win neither counts nor breaks the run";
    // Wednesday has now passed without a win or a freeze, so the walk back from Thursday meets a
    // gap at once and Tuesday's run of 2 is out of reach.
    Dec(THU);
    EXPECT_EQ(manager->GetCurrentStreak(), 0) << "a day neither won nor frozen ends the run";
    // The clock goes back to Wednesday evening. The zero read on Thursday was worked out from the
    // dates and did no lasting harm, so a win now extends Monday and Tuesday to 3.
    Dec(WED, 20);
    WinNow();
    EXPECT_EQ(manager->GetCurrentStreak(), 3);
    EXPECT_EQ(manager->highestWinStreak, 3);
    EXPECT_EQ(manager->GetDaysSinceLastStreakOrFreeze(), 0);

    // Dates are kept as integers of the form year, month, day, which makes the sorted set run in
    // calendar order. Here the 28th and 30th are won and the 29th is frozen: the freeze joins the
    // two wins but adds nothing, giving 2.
    manager->activityDates = {20261228, 20261230};
    manager->freezeDates = {20261229};
    EXPECT_EQ(manager->GetCurrentStreak(Day(2026, 12, WED)), 2);
    EXPECT_EQ(manager->highestWinStreak, 3) << "the highest run never goes down";
}

TEST_F(StreakTest, DaysAreLocalCalendarDatesAcrossYearEndAndSummerTime) {
    // Late-evening and early-morning wins on consecutive local dates, the offset changing between them.
    At(2026, 12, THU, 23, 1);
    WinNow();
    // Midnight at two hours ahead is 22:00 UTC on 31 December, the very same instant as the
    // previous win at 23:00 and one hour ahead. They still make two days, because the key is taken
    // from the local date and not from UTC.
    At(2027, 1, 1, 0, 2);
    WinNow();
    At(2027, 1, 2, 23, 0);
    WinNow();
    EXPECT_EQ(manager->activityDates, (std::set<int32_t>{20261231, 20270101, 20270102}));
    EXPECT_EQ(manager->GetCurrentStreak(), 3);
    EXPECT_TRUE(KivoDailyStreakManager::ConvertIntToDate(20270101) == Day(2027, 1, 1));
    // An integer that names no calendar day, here 30 February, yields the minimum date instead of
    // rolling over into March.
    EXPECT_TRUE(KivoDailyStreakManager::ConvertIntToDate(20270230) == DateTime::MinValue) << "no such day";
}

TEST_F(StreakTest, ASecondWinOnTheSameDayAddsNoDayAndNoReward) {
    // Wins on the 26th, 27th and 28th, so the last one brings the streak to 3, the default unlock
    // day, and earns the first freeze.
    for (int day = MON - 2; day <= MON; ++day) {
        Dec(day);
        WinNow();
    }
    ASSERT_EQ(manager->GetCurrentStreak(), 3);
    EXPECT_EQ(inventory->freezesAvailable(), 1) << "streak 3 unlocks freezes";
    EXPECT_TRUE(manager->pendingFreezeAward);
    EXPECT_TRUE(manager->showUiTrackerBadge);
    // Eight hours later on the same date. The set of days and the freeze count must stay as they
    // were, or repeated wins in one day would pay out repeatedly.
    Dec(MON, 18);
    WinNow();
    EXPECT_EQ(manager->activityDates.size(), 3u);
    EXPECT_EQ(inventory->freezesAvailable(), 1);
    EXPECT_TRUE(manager->lastWinDate == KivoDateTime::Now()) << "only the last win's time moves";
}

TEST_F(StreakTest, BothSchedulesRewardUpToTheCapacity) {
    // Defaults: unlock 3, offset 7, second offset 5, frequency 7, capacity 2 x 2.
    EXPECT_EQ(inventory->GetMaximumFreezes(), 4);
    // With no freezes held, the first schedule gives 7, 14 and 21, the second gives 5, 12 and 19,
    // and 3 is the unlock day itself. The loop runs to 22 to show that nothing follows 21
    // directly.
    std::vector<int> rewarded;
    for (int streak = 1; streak <= 22; ++streak)
        if (manager->ShouldShowGiftBoxForStreak(streak)) rewarded.push_back(streak);
    EXPECT_EQ(rewarded, (std::vector<int>{3, 5, 7, 12, 14, 19, 21}));
    inventory->set_freezesAvailable(4);
    // Starts at -1 so that the zero expected on the first pass can come only from the call. With
    // the inventory full at 4, a scheduled streak pays nothing and shows no gift box.
    float amount = -1;
    for (int streak : {19, 21}) {
        EXPECT_EQ(manager->GetRewardForStreak(streak, amount), KivoDailyStreakManager::RewardType::None);
        EXPECT_EQ(amount, 0);
        EXPECT_FALSE(manager->ShouldShowGiftBoxForStreak(streak));
    }
    // The next reward lies strictly after the streak passed in: from 7 the first schedule answers
    // 14 and not 7. From 2 it answers the unlock day 3, while the second schedule answers its own
    // offset, 5.
    EXPECT_EQ((std::vector<int>{inventory->GetNextAwardStreak(7), inventory->GetNextAwardStreak(2),
                                inventory->GetNextSecondScheduleStreak(7), inventory->GetNextSecondScheduleStreak(2)}),
              (std::vector<int>{14, 3, 12, 5}));
    // An offset of -1 switches the second schedule off, so the query answers -1 and streak 5 stops
    // being a reward day.
    inventory->secondStreakOffset = -1;
    EXPECT_EQ(inventory->GetNextSecondScheduleStreak(7), -1);
    EXPECT_FALSE(inventory->IsSecondScheduleStreak(5));

    // A lowered capacity clamps the count at the next query.
    inventory->set_freezesAvailable(6);
    inventory->maxFreezes = 4;
    EXPECT_EQ(inventory->GetFreezesAvailableDescription(), "4/4");
    // A count below zero does not surface in the text: the description still reads 1 of 4.
    inventory->set_freezesAvailable(-2);
    EXPECT_EQ(inventory->GetFreezesAvailableExcludeYesterdayDescription(), "1/4");
}

TEST_F(StreakTest, MissedDaysSpendFreezesOldestFirstAndOnlyBeforeToday) {
    WinNow();  // Monday
    inventory->set_freezesAvailable(1);
    Dec(THU);
    // True means that a freeze was spent, not that the run was saved. Tuesday and Wednesday were
    // missed with one freeze held, so Wednesday stays open and the streak is 0 even though the
    // freeze is gone.
    EXPECT_TRUE(manager->TryUseAvailableStreakFreezes());
    EXPECT_EQ(manager->freezeDates, (std::set<int32_t>{20261229})) << "Tuesday frozen, Wednesday not";
    EXPECT_EQ(manager->GetCurrentStreak(), 0);
    EXPECT_EQ(inventory->freezesAvailable(), 0);

    // Starts the second half over with Monday's win kept: the frozen day is removed and two
    // freezes are held, so that one missed day leaves one over.
    manager->freezeDates.clear();
    inventory->set_freezesAvailable(2);
    Dec(WED);
    EXPECT_TRUE(manager->TryUseAvailableStreakFreezes());
    EXPECT_EQ(manager->freezeDates, (std::set<int32_t>{20261229})) << "today is never frozen";
    EXPECT_EQ(inventory->freezesAvailable(), 1);
    EXPECT_FALSE(manager->TryUseAvailableStreakFreezes()) << "a second walk the same day spends nothing";
    WinNow();
    EXPECT_EQ(manager->GetCurrentStreak(), 2) << "Monday and Wednesday won, Tuesday bridged";
}

TEST_F(StreakTest, TheFrameCheckSpendsOncePerDayAndKeepsTheStartupHubClosed) {
    WinNow();
    inventory->set_freezesAvailable(2);
    // Monday is already won and nothing before it belongs to a run, so the first update has no day
    // to bridge.
    manager->DoFirstUpdate();
    EXPECT_TRUE(manager->freezeDates.empty());
    Dec(WED);
    manager->DoUpdate(KivoTimeVals(1.0f, 1.0f));
    EXPECT_TRUE(manager->freezeDates.empty()) << "not before 2 s have passed";
    // The two frames add up to 1.0 + 1.5 = 2.5 s, past the 2 s wait, so the check runs now and
    // freezes Tuesday, the one missed day.
    manager->DoUpdate(KivoTimeVals(1.5f, 1.5f));
    EXPECT_EQ(manager->freezeDates, (std::set<int32_t>{20261229}));
    // Exact equality holds because the manual clock stands still between the update and this line.
    EXPECT_TRUE(manager->lastDayAttemptedShowStreakHubStartup == KivoDateTime::Now());
}

TEST_F(StreakTest, AClockSetBackSpendsNothingAndLosesNoDay) {
    for (int day = MON - 2; day <= MON; ++day) {
        Dec(day);
        WinNow();
    }
    inventory->set_freezesAvailable(2);
    // The 23rd lies before all three wins, which are now in the future. No missed day can be
    // counted from a last win that has not happened yet.
    Dec(MON - 5);
    EXPECT_FALSE(manager->TryUseAvailableStreakFreezes());
    // Each step of 2.5 s is longer than the 2 s wait, so the frame check gets repeated chances to
    // spend a freeze wrongly.
    for (int i = 0; i < 5; ++i) manager->DoUpdate(KivoTimeVals(2.5f, 2.5f));
    EXPECT_TRUE(manager->freezeDates.empty());
    EXPECT_EQ(inventory->freezesAvailable(), 2);
    Dec(MON, 20);
    EXPECT_EQ(manager->GetCurrentStreak(), 3) << "back on the right day the run is whole";
}

TEST_F(StreakTest, AfterTheClockComesBackTheMissedDaysAreBridgedAndNoWonDayIsFrozen) {
    // Wins Saturday to Monday; the clock set back to a won day, then before every win; Tuesday and
    // Wednesday then missed with two freezes held.
    for (int backTo : {27, 23}) {
        SCOPED_TRACE(backTo);
        // Both rounds share one manager, so the dates left by the first have to go before the
        // second logs its wins.
        manager->activityDates.clear();
        manager->freezeDates.clear();
        for (int day = MON - 2; day <= MON; ++day) {
            Dec(day);
            WinNow();
        }
        // Set after the wins, because the third win earns a freeze of its own and would otherwise
        // change the count.
        inventory->set_freezesAvailable(2);
        Dec(backTo);
        // The return value is not checked here. What matters is what this walk leaves behind: if
        // it moved the remembered last win or day, the walk on Thursday would start from the wrong
        // place.
        manager->TryUseAvailableStreakFreezes();
        Dec(MON, 20);
        manager->TryUseAvailableStreakFreezes();
        EXPECT_EQ(manager->GetLastStreakDayIndex(), 1) << "the last win is Monday's again";
        // Tuesday and Wednesday are missed and two freezes are held, so both are spent. The three
        // wins still read as 3, since frozen days do not count.
        Dec(THU);
        manager->TryUseAvailableStreakFreezes();
        EXPECT_EQ(manager->freezeDates, (std::set<int32_t>{20261229, 20261230}));
        EXPECT_EQ(inventory->freezesAvailable(), 0);
        EXPECT_EQ(manager->GetCurrentStreak(), 3);
    }
}

TEST_F(StreakTest, ALateWinReloadedInAnotherZoneStillBridgesTheDayAfterIt) {
    // Sunday and Monday won, Monday's win just after midnight or late in the evening; the game
    // reloaded on Wednesday in a zone where that moment falls on Sunday or on Tuesday.
    struct Case {
        const char* what;
        // The hour is local to the zone of the win, and the other two are offsets from UTC in
        // hours.
        int mondayHour, wonIn, reloadedIn;
    } const cases[] = {{"moved west", 0, 9, -5}, {"moved east", 22, -5, 9}};
    // Moving west, Monday 00:00 at +9 is Sunday 15:00 UTC, which reads as Sunday 10:00 at -5.
    // Moving east, Monday 22:00 at -5 is Tuesday 03:00 UTC, which reads as Tuesday 12:00 at +9. A
    // last win taken from the instant alone would be one day off in either case, so Monday could
    // be frozen or Tuesday left open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->activityDates.clear();
        manager->freezeDates.clear();
        At(2026, 12, MON - 1, 10, c.wonIn);
        WinNow();
        At(2026, 12, MON, c.mondayHour, c.wonIn);
        WinNow();
        KivoDictionaryStorage store;
        manager->SaveMyData(store);
        At(2026, 12, WED, 10, c.reloadedIn);
        manager->LoadMyData(store);
        // Set after the load, since the saved state carries a freeze count as well.
        inventory->set_freezesAvailable(2);
        manager->TryUseAvailableStreakFreezes();
        EXPECT_EQ(manager->freezeDates, (std::set<int32_t>{20261229})) << "Tuesday bridged, Monday left won";
        EXPECT_EQ(inventory->freezesAvailable(), 1);
        EXPECT_EQ(manager->GetCurrentStreak(), 2);
        EXPECT_EQ(manager->GetLastStreakDayIndex(), 1);
    }
}

TEST_F(StreakTest, BadRemoteValuesFallBackToTheirDefaults) {
    struct Case {
        std::map<std::string, int32_t> remote;
        std::vector<int32_t> expected;  // frequency, offset, second offset, unlock, capacity
        // Text expected in the logged error. Null marks a set of values that is accepted as it
        // stands.
        const char* error;
    };
    // Offsets clash when they differ by a multiple of the frequency: 14 - 7 = 7 puts both
    // schedules on the same days. A second offset of 10 reaches 10 + 7 = 17, the unlock day asked
    // for, so both values return to their defaults. An offset of 2 comes before an unlock at 5 and
    // those two fall back, while the valid -1 beside them is kept. Capacity is doubled, so 3
    // becomes 6.
    const std::vector<Case> cases = {
        {{{"daily_streak_reward_frequency", 0}}, {7, 7, 5, 3, 4}, "frequency cannot be <= 0"},
        {{{"daily_streak_reward_frequency", -3}}, {7, 7, 5, 3, 4}, "frequency cannot be <= 0"},
        {{{"daily_streak_freeze_reward_offset", 2},
          {"daily_streak_freeze_unlock", 5},
          {KivoDailyStreakManager::SECOND_STREAK_OFFSET_KEY, -1}},
         {7, 7, -1, 3, 4},
         "before streak freezes are unlocked"},
        {{{KivoDailyStreakManager::SECOND_STREAK_OFFSET_KEY, 14}}, {7, 7, 5, 3, 4}, "fall on the same day"},
        {{{KivoDailyStreakManager::SECOND_STREAK_OFFSET_KEY, 10}, {"daily_streak_freeze_unlock", 17}},
         {7, 7, 5, 3, 4},
         "unlock day"},
        {{{KivoDailyStreakManager::SECOND_STREAK_OFFSET_KEY, -1}}, {7, 7, -1, 3, 4}, nullptr},
        {{{"daily_streak_freeze_capacity", 0}}, {7, 7, 5, 3, 4}, "capacity is less than 1"},
        {{{"daily_streak_freeze_capacity", 3}, {"daily_streak_reward_frequency", 10}}, {10, 7, 5, 3, 6}, nullptr},
    };
    for (const Case& c : cases) {
        // Replaces the whole map, so keys from the previous case are gone. The inventory still
        // holds that case's results, which shows that values return to the defaults and do not
        // simply stay as they were.
        manager->ints = c.remote;
        if (c.error) {
            ExpectErrors errors(c.error);
            manager->ActivateRemoteConfigValues();
        } else {
            manager->ActivateRemoteConfigValues();
        }
        EXPECT_EQ(
            (std::vector<int32_t>{inventory->streakFrequency, inventory->streakOffset, inventory->secondStreakOffset,
                                  inventory->streakRequiredToUnlock, inventory->maxFreezes}),
            c.expected)
            << (c.error ? c.error : "valid");
    }
    manager->bools["daily_streak_enabled"] = true;
    manager->ActivateRemoteConfigValues();
    EXPECT_TRUE(manager->IsFeatureEnabled());
    EXPECT_TRUE(KivoDailyStreakManager::IsFeatureAvailable());
}

TEST_F(StreakTest, PerfectAndAlmostPerfectWeeks) {
    // Sunday the 27th to Thursday the 31st gives five wins. Friday's win makes six, which is the
    // almost perfect week, and Saturday's makes seven.
    for (int day = 27; day <= THU; ++day) {
        Dec(day);
        WinNow();
    }
    At(2027, 1, 1, 10);  // Friday
    EXPECT_FALSE(manager->IsAlmostPerfectWeek()) << "Friday not yet won";
    WinNow();
    EXPECT_TRUE(manager->IsAlmostPerfectWeek());
    At(2027, 1, 2, 9);  // Saturday
    // Before Saturday's win the run of six up to Friday still counts as almost perfect. Once
    // Saturday is won, the perfect week takes its place, so the two answers are not true together.
    EXPECT_TRUE(manager->IsAlmostPerfectWeek());
    EXPECT_FALSE(manager->IsPerfectWeek()) << "the streak is only 6";
    WinNow();
    EXPECT_FALSE(manager->IsAlmostPerfectWeek());
    EXPECT_TRUE(manager->IsPerfectWeek());
    // Swaps Tuesday for the Saturday before, so seven dates remain but the run back from 2 January
    // stops after 2 and 1 January and 31 and 30 December. A perfect week asks for an unbroken run,
    // not for a number of dates.
    manager->activityDates.erase(20261229);
    manager->activityDates.insert(20261226);
    EXPECT_FALSE(manager->IsPerfectWeek()) << "Tuesday missed: the run is 4";
    EXPECT_EQ(manager->GetLastStreakDayIndex(), 6);
    // Weekday 0 is Sunday. From Saturday 2 January the answer is 20 December, in the week before,
    // and not the 27th, which belongs to the current week.
    EXPECT_TRUE(manager->GetDateOfPreviousWeekDay(0) == Day(2026, 12, 20));
}

TEST_F(StreakTest, ARestoreLinkRebuildsALongerRunEndingYesterday) {
    const std::string salt = "4f1c9a0b7e2";
    PlatformSettings::SetCurrent(PlatformSettings::FromText(
        "{\"saveCipherKey\": \"Cv8kQ2pZ\", \"salts\": {\"dailyStreakRestore\": \"" + salt + "\"}}"));
    for (int day = MON - 3; day <= MON; ++day) {
        Dec(day);
        WinNow();
    }
    ASSERT_EQ(manager->GetCurrentStreak(), 4);
    const int heldBefore = inventory->freezesAvailable();
    // The twelve days are 16 to 27 December. Today's win is taken out, so the run ends yesterday
    // and today can still be won.
    manager->AttemptRestoreStreakFromUrl("12", KivoUtil::CalcMD5("12" + salt));
    EXPECT_EQ(manager->activityDates.size(), 12u);
    EXPECT_FALSE(manager->IsActivityLogged(KivoDateTime::Now()));
    EXPECT_EQ(manager->GetCurrentStreak(), 12);
    // Going from 4 to 12 passes three reward streaks, and their freezes are added up to the
    // capacity of 4.
    EXPECT_EQ(inventory->freezesAvailable(), std::min(4, heldBefore + 3)) << "streaks 5, 7 and 12 skipped";

    manager->AttemptRestoreStreakFromUrl("3", KivoUtil::CalcMD5("3" + salt));
    EXPECT_EQ(manager->GetCurrentStreak(), 12) << "a restore never lowers a streak";
    {
        // A wrong checksum is refused first. The other two carry a matching checksum, so they show
        // that the number itself is checked too: it must be readable and above zero.
        ExpectErrors errors({"does not match", "is not a streak"});
        manager->AttemptRestoreStreakFromUrl("40", "0123");
        manager->AttemptRestoreStreakFromUrl("x", KivoUtil::CalcMD5("x" + salt));
        manager->AttemptRestoreStreakFromUrl("0", KivoUtil::CalcMD5("0" + salt));
    }
    EXPECT_EQ(manager->GetCurrentStreak(), 12);

    // With no salt configured the link is refused outright, even though 30 would be longer than
    // the current 12.
    PlatformSettings::SetCurrent(PlatformSettings::FromText("{\"saveCipherKey\": \"Cv8kQ2pZ\"}"));
    ExpectErrors refused("no restore salt");
    manager->AttemptRestoreStreakFromUrl("30", KivoUtil::CalcMD5("30"));
    EXPECT_EQ(manager->GetCurrentStreak(), 12);
}

TEST_F(StreakTest, SavedStateSurvivesARestartAndAWonDayIsNotReplayed) {
    for (int day = MON - 1; day <= MON; ++day) {
        Dec(day);
        WinNow();
    }
    manager->freezeDates = {20261220};
    manager->seenStreakPopUps = {3, 7};
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    // The fallback of -1 tells a stored zero from a missing key. Two wins have not reached the
    // unlock day, so zero is what should be saved.
    EXPECT_EQ(store.GetInt("StreakFreezeFreezesAvailable", -1), 0);
    // Adds an unreadable entry and an empty one to the saved list. Loading has to pass over both
    // and keep the two real dates.
    store.SetString("dailyWinStreakWeekData", store.GetString("dailyWinStreakWeekData", "") + ",bad,");

    // The old manager goes before the new one is made, as in a real restart. The fixture's pointer
    // must not be used after this line.
    DestroyImmediate(&manager->node());
    auto* restarted = Node::Create("again")->AddComponent<KivoDailyStreakManager>();
    restarted->streakFreezeInventory = DataAsset::Create<KivoStreakFreezeInventory>();
    restarted->LoadMyData(store);
    EXPECT_EQ(restarted->activityDates, (std::set<int32_t>{20261227, 20261228}));
    EXPECT_EQ(restarted->freezeDates, (std::set<int32_t>{20261220}));
    EXPECT_EQ(restarted->seenStreakPopUps, (std::vector<int32_t>{3, 7}));
    EXPECT_FALSE(restarted->shouldShowDailyStreakNewFeaturePopup) << "a win cleared it";
    // Loading alone does not mark today's animations as seen. The first update does, because the
    // loaded dates show today as already won.
    EXPECT_FALSE(restarted->HasSeenDailyStreakAnimationsToday());
    restarted->DoFirstUpdate();
    EXPECT_TRUE(restarted->HasSeenDailyStreakAnimationsToday());

    // Loading an empty store over a manager in use must bring back the starting values, not leave
    // the old ones in place.
    KivoDictionaryStorage empty;
    restarted->LoadMyData(empty);
    EXPECT_TRUE(restarted->shouldShowDailyStreakNewFeaturePopup) << "an absent key means the prompt is due";
    EXPECT_EQ(restarted->lastPopupStreakShown, -1);
}

TEST_F(StreakTest, TheOldestKeysAreTrimmedAtTheSizeLimit) {
    DateTime day = Day(2000, 1, 1);
    // Fills the set to one short of the limit with consecutive days, so that the next win is the
    // one that reaches it.
    for (int i = 0; i < KivoDailyStreakManager::ACTIVITY_DATES_SIZE_LIMIT - 1; ++i, day = day.AddDays(1))
        manager->activityDates.insert(KivoDailyStreakManager::ConvertDateToInt(day));
    WinNow();
    EXPECT_EQ(manager->activityDates.size(),
              static_cast<size_t>(KivoDailyStreakManager::ACTIVITY_DATES_SIZE_LIMIT -
                                  KivoDailyStreakManager::ACTIVITY_DATES_DAYS_TO_REMOVE_ON_LIMIT));
    // The days were consecutive, so a first key 730 days after the start means that the 730 oldest
    // were dropped. Today's key is the newest and survives.
    EXPECT_EQ(*manager->activityDates.begin(), KivoDailyStreakManager::ConvertDateToInt(Day(2000, 1, 1).AddDays(730)));
    EXPECT_TRUE(manager->IsActivityLogged(KivoDateTime::Now()));
}

namespace {

// A week of cells, each with its three canvases and a box image.
class CalendarTest : public StreakTest {
  protected:
    void SetUp() override {
        // Goes first because it sets the clock and makes the manager that the calendar's answers
        // depend on.
        StreakTest::SetUp();
        Node* root = Node::Create("calendar");
        calendar = root->AddComponent<KivoDailyStreakCalendar>();
        // Cells are added in week order, so index 0 is Sunday and index 6 is Saturday, as the
        // expected lists below assume.
        for (int i = 0; i < 7; ++i) {
            Node* cellNode = Node::Create("day" + std::to_string(i));
            cellNode->SetParent(root);
            auto* cell = cellNode->AddComponent<KivoDailyStreakCalendarDay>();
            auto canvas = [&](const char* name) {
                Node* n = Node::Create(name);
                n->SetParent(cellNode);
                return Ref<CanvasGroup>(n->AddComponent<CanvasGroup>());
            };
            cell->checkMarkCanvas = canvas("check");
            cell->iceCubeCanvas = canvas("ice");
            cell->giftBoxCanvas = canvas("gift");
            Node* box = Node::Create("box");
            box->SetParent(cellNode);
            box->AddComponent<Image>();
            cell->boxBackground = Ref<Node>(box);
            calendar->streakDays_.push_back(Ref<KivoDailyStreakCalendarDay>(cell));
        }
        // Runs once all seven cells are attached with their canvases and boxes filled in.
        calendar->Configure();
    }
    std::vector<StreakDayState> States() const {
        std::vector<StreakDayState> states;
        for (const auto& day : calendar->streakDays()) states.push_back(day->currentState());
        return states;
    }
    void WinOn(int day) {
        Dec(day);
        WinNow();
    }

    KivoDailyStreakCalendar* calendar = nullptr;
};

using S = StreakDayState;

}  // namespace

TEST_F(CalendarTest, TheWeekShowsWonDaysTodayAndTheComingGiftBoxes) {
    // Freezes at streaks 3, 5, 12, ...: no second schedule.
    inventory->secondStreakOffset = -1;
    inventory->streakOffset = 5;
    // Three wins, Sunday to Tuesday, reach the unlock day and earn a freeze. The next two lines
    // take that freeze and its pending flag away, so the past days show plain ticks.
    for (int day = 27; day <= TUE; ++day) WinOn(day);
    inventory->set_freezesAvailable(0);
    manager->pendingFreezeAward = false;
    Dec(WED);
    // With 3 days won, winning Wednesday would make 4 and Thursday 5, which is a reward streak.
    // That is why the coming gift box stands on Thursday while Wednesday is still empty.
    calendar->MarkPreviousCompletedStreakDays(0, false);
    EXPECT_EQ(States(),
              (std::vector<S>{S::Completed, S::Completed, S::Completed, S::Empty, S::Reward, S::Empty, S::Empty}));
    EXPECT_EQ(calendar->streakDays()[1]->checkMarkCanvas->alpha(), 1);

    // A freeze earned today puts the gift box on today until the end-of-game screen opens it.
    WinNow();
    // Set by hand, since streak 4 earns nothing by itself. The flag is what puts the box on
    // today's cell.
    manager->pendingFreezeAward = true;
    calendar->MarkPreviousCompletedStreakDays(1, false);
    EXPECT_EQ(States()[3], S::Reward);
    calendar->MarkCurrentCompletedStreakDay(true);
    EXPECT_EQ(States()[3], S::RewardCompleted);
    EXPECT_FALSE(calendar->streakDays()[3]->boxBackground->activeSelf());
    EXPECT_FALSE(calendar->IsMilestone());
}

TEST_F(CalendarTest, OnSundayTheWholePreviousWeekShows) {
    // Monday to Saturday won, with the Sunday before them frozen. Today, the 27th, opens a new
    // week, yet the cells still show the 20th to the 26th.
    for (int day = 21; day <= 26; ++day) WinOn(day);
    manager->freezeDates = {20261220};
    Dec(27);
    calendar->MarkPreviousCompletedStreakDays(1, false);
    EXPECT_EQ(States(), (std::vector<S>{S::Frozen, S::Completed, S::Completed, S::Completed, S::Completed, S::Completed,
                                        S::Completed}));
    EXPECT_EQ(calendar->streakDays()[0]->iceCubeCanvas->alpha(), 1);
    EXPECT_EQ(calendar->GetYesterdayDayPosition(), calendar->streakDays()[6]->node().GetComponent<RectTransform>());
}

TEST_F(CalendarTest, TodayIsTickedOnlyWhenTodayIsWon) {
    WinOn(21);  // a Monday, exactly a week before
    Dec(MON);
    calendar->MarkPreviousCompletedStreakDays(0, false);
    calendar->MarkCurrentCompletedStreakDay(false);
    EXPECT_EQ(States()[1], S::Empty) << "a win on the same weekday a week ago is not today's";

    WinNow();
    calendar->UpdateCalendarStatus();
    EXPECT_EQ(States()[1], S::Completed);
    // Writes the days in between straight into the set, 20261200 + 22 being 22 December. With the
    // 21st and the 28th that makes a run of 8, and removing the 21st leaves 7.
    for (int day = 22; day <= 27; ++day) manager->activityDates.insert(20261200 + day);
    EXPECT_EQ(manager->GetCurrentStreak(), 8);
    manager->activityDates.erase(20261221);
    EXPECT_TRUE(calendar->IsMilestone()) << "streak 7";
}

TEST_F(StreakTest, TheTrackerShowsTheRunLitOnceTodayIsWon) {
    Node* root = Node::Create("tracker");
    auto* tracker = root->AddComponent<KivoDailyStreakUITracker>();
    // Makes a child node for one part of the tracker. The earned and unearned looks each need
    // their own node and label, because the tracker switches between them.
    auto look = [&](const char* name) {
        Node* n = Node::Create(name);
        n->SetParent(root);
        return n;
    };
    Node* earned = look("earned");
    Node* notEarned = look("notEarned");
    tracker->dailyStreakEarned = Ref<Node>(earned);
    tracker->dailyStreakNotEarned = Ref<Node>(notEarned);
    tracker->dailyStreakNumEarned = Ref<Label>(look("numEarned")->AddComponent<Label>());
    tracker->dailyStreakNumNotEarned = Ref<Label>(look("numNotEarned")->AddComponent<Label>());

    Dec(MON - 1);
    WinNow();
    Dec(MON);
    tracker->ConfigureUITracker(true);
    EXPECT_EQ(tracker->dailyStreakNumNotEarned->text(), "1");
    EXPECT_TRUE(notEarned->activeSelf() && !earned->activeSelf()) << "today not yet played";
    // Same streak and still no win today, but with false the lit look is shown regardless. Only
    // the true form depends on today's win.
    tracker->ConfigureUITracker(false);
    EXPECT_TRUE(earned->activeSelf()) << "the results always show the lit look";

    WinNow();
    tracker->ConfigureUITracker(true);
    EXPECT_EQ(tracker->dailyStreakNumEarned->text(), "2");
    EXPECT_TRUE(earned->activeSelf() && !notEarned->activeSelf());
}
