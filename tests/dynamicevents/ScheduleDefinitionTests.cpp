/*
 * Drives the daily and weekly schedule definitions through fixed local dates and compares the
 * windows they report with ones worked out by hand. Most calls are handed their own "now"; the
 * manual clock in the fixture matters where a saved state is loaded, because loading takes no
 * date. Daily schedules pass through three stages here: a schedule in force, a change waiting for
 * its handoff date, and the completed change. Asking for a window can itself complete a passed
 * change, so the order of the calls within a test is part of what it checks.
 */
#include <gtest/gtest.h>

#include "core/storage/KivoDictionaryStorage.h"
#include "dynamicevents/TavoDynamicEventScheduleDefinition.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "support/Testing.h"

namespace {

// The schedule templates are used here with a plain struct, so nothing beyond a string eventId is
// asked of a definition in these tests.
struct TestDefinition {
    std::string eventId;
};

using Daily = TavoDynamicEventScheduleDefinitionDaily<TestDefinition>;
using Weekly = TavoDynamicEventScheduleDefinitionSingularDay<TestDefinition>;

// Local dates; the clock runs half an hour off a whole hour from UTC so that a UTC slip shows.
DateTime L(int month, int day, int hour, int minute = 0, int second = 0, int year = 2024) {
    return DateTime(year, month, day, hour, minute, second, DateTimeKind::Local);
}
// Local time minus this gives UTC: local 00:00 on 6 March is 18:30 UTC on 5 March, a different
// calendar day.
const TimeSpan kOffset = TimeSpan::FromHours(5.5);

class ScheduleTest : public ::testing::Test {
  protected:
    // Statics are reset before the clock is installed, so the reset cannot undo the clock set
    // here. The starting instant, midnight UTC on 1 March, is 05:30 local.
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc), kOffset);
        Clock::Set(clock);
        definition = MakeShared<TestDefinition>(TestDefinition{"daily"});
    }
    // Takes the manual clock out again so that later tests do not inherit it.
    void TearDown() override { Clock::Set(nullptr); }
    // The clock is kept in UTC, so the local date is shifted first: 23:00 local on 5 March is
    // stored as 17:30.
    void AtLocal(DateTime local) { clock->SetUtcNow(local - kOffset); }

    // Original, current and old schedule all start with the same hour and period, which is the
    // state with no change under way. A test that wants a pending change has to ask for one
    // afterwards.
    std::unique_ptr<Daily> MakeDaily(int hour, int period) {
        auto daily = std::make_unique<Daily>();
        daily->originalSchedule = DayEventSchedule(hour, period);
        daily->currentSchedule.CopyGivenSchedule(daily->originalSchedule);
        daily->oldSchedule.CopyGivenSchedule(daily->originalSchedule);
        daily->eventDefinition = definition;
        return daily;
    }
    // This is more than a query. A "now" later than a pending handoff completes the change inside
    // GetNextAndLastResetTimes, so calls have to run in date order when a change is pending.
    static void ExpectWindow(const std::unique_ptr<Daily>& daily, DateTime now, DateTime previous, DateTime next) {
        DateTime start, end;
        daily->GetNextAndLastResetTimes(now, start, end);
        EXPECT_EQ(start, previous) << now.ToIsoString();
        EXPECT_EQ(end, next) << now.ToIsoString();
    }

    std::shared_ptr<ManualClock> clock;
    Shared<TestDefinition> definition;
};

// The first reset is the hour modulo the period, and further ones follow in steps of the period
// while they stay below 24: 10 with period 6 starts at 4 and gives 4, 10, 16, 22. A zero or
// negative period means a single reset at the hour itself.
TEST_F(ScheduleTest, ResetHoursCountFromTheHourModuloThePeriod) {
    struct Case {
        int hour, period;
        std::vector<int> hours;
    } cases[] = {
        {0, 4, {0, 4, 8, 12, 16, 20}},
        {10, 6, {4, 10, 16, 22}},
        {7, 24, {7}},
        {5, 0, {5}},
        {9, -3, {9}},
        {23, 12, {11, 23}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayEventSchedule(c.hour, c.period).GetDailyResetHours(), c.hours) << c.hour << "/" << c.period;
    // On a handoff day the first schedule supplies the hours up to and including the handoff hour,
    // the second those after it. With a handoff at 18, 6/12 gives 6 and 18, and 0/4 has just 20
    // left.
    EXPECT_EQ(Daily::GetCompositeDailyResetHours(18, DayEventSchedule(6, 12), DayEventSchedule(0, 4)),
              (std::vector<int>{6, 18, 20}));
}

// A window includes its start and excludes its end, so one second before a reset still belongs to
// the earlier window. Before the day's first reset the window began on the previous day: 09:00
// with a reset at 10 began at 10:00 the day before.
TEST_F(ScheduleTest, WindowsBeginOnTheirResetHourAndWrapAcrossDays) {
    struct Case {
        int hour, period;
        DateTime now, previous, next;
    } cases[] = {
        {0, 4, L(3, 5, 23, 59, 59), L(3, 5, 20), L(3, 6, 0)},
        {0, 4, L(3, 5, 0), L(3, 5, 0), L(3, 5, 4)},
        {0, 4, L(3, 5, 3, 59, 59), L(3, 5, 0), L(3, 5, 4)},
        {0, 4, L(3, 5, 13), L(3, 5, 12), L(3, 5, 16)},
        {10, 0, L(3, 5, 9), L(3, 4, 10), L(3, 5, 10)},
        {10, 0, L(3, 5, 10), L(3, 5, 10), L(3, 6, 10)},
        {6, 12, L(3, 5, 17, 59, 59), L(3, 5, 6), L(3, 5, 18)},
        {6, 12, L(3, 5, 18), L(3, 5, 18), L(3, 6, 6)},
        // Month, year and leap-day edges.
        {0, 4, L(12, 31, 22), L(12, 31, 20), L(1, 1, 0, 0, 0, 2025)},
        {10, 0, L(3, 1, 9), L(2, 29, 10), L(3, 1, 10)},
    };
    for (const auto& c : cases) {
        auto daily = MakeDaily(c.hour, c.period);
        ExpectWindow(daily, c.now, c.previous, c.next);
        DateTime start, end;
        // Daily windows follow each other without gaps, so each moment in the table finds the
        // definition, with the same bounds as the plain window query.
        EXPECT_EQ(daily->AttemptToFindEventToBeActivated(c.now, start, end), definition);
        EXPECT_EQ(start, c.previous);
        EXPECT_EQ(end, c.next);
    }
}

TEST_F(ScheduleTest, TheNextDailyWindowBeginsAtTheNextReset) {
    auto daily = MakeDaily(0, 4);
    // 13:00 lies in the window from 12 to 16, so the upcoming one is 16 to 20; the running window
    // is not listed.
    auto upcoming = daily->GetUpcomingEvents(L(3, 5, 13));
    ASSERT_EQ(upcoming.size(), 1u);
    EXPECT_EQ(upcoming[0].eventDefinition, definition);
    EXPECT_EQ(upcoming[0].eventStartDate, L(3, 5, 16));
    EXPECT_EQ(upcoming[0].eventEndDate, L(3, 5, 20));
    // After the day's last reset at 20 the next window starts at midnight and ends at 04:00 on the
    // following day.
    EXPECT_EQ(daily->GetStartDateOfNextEvent(L(3, 5, 21)), L(3, 6, 0));
    EXPECT_EQ(daily->GetEndDateOfNextEvent(L(3, 5, 21)), L(3, 6, 4));
}

TEST_F(ScheduleTest, AChangeKeepsTheRunningWindowAndTakesOverAtItsEnd) {
    auto daily = MakeDaily(0, 0);
    // The schedule in force resets once a day at midnight, so the window running at 13:00 ends at
    // 00:00 on 6 March. That end becomes the handoff date.
    daily->ChangeCurrentSchedule(L(3, 5, 13), 0, 4);
    EXPECT_EQ(daily->scheduleChangeHandoffDate, L(3, 6, 0));
    ExpectWindow(daily, L(3, 5, 23), L(3, 5, 0), L(3, 6, 0));
    // On the handoff itself the window is the new one, but the change is completed only after it.
    ExpectWindow(daily, L(3, 6, 0), L(3, 6, 0), L(3, 6, 4));
    EXPECT_EQ(daily->scheduleChangeHandoffDate, L(3, 6, 0));
    // 09:00 is past the handoff, so this call also finishes the change: the handoff date goes back
    // to MinValue and the old schedule takes on the new values, as the next two checks show.
    ExpectWindow(daily, L(3, 6, 9), L(3, 6, 8), L(3, 6, 12));
    EXPECT_EQ(daily->scheduleChangeHandoffDate, DateTime::MinValue);
    EXPECT_EQ(daily->oldSchedule.resetPeriodInHours, 4);

    // Within the day: resets at 6 and 18 handing over to every 4 hours at 18:00.
    auto twice = MakeDaily(6, 12);
    twice->ChangeCurrentSchedule(L(3, 5, 10), 0, 4);
    EXPECT_EQ(twice->scheduleChangeHandoffDate, L(3, 5, 18));
    // The upcoming window starts at the old schedule's reset and ends at the new one's: 18 comes
    // from 6/12, and the first 4-hour reset after it is 20.
    EXPECT_EQ(twice->GetStartDateOfNextEvent(L(3, 5, 10)), L(3, 5, 18));
    EXPECT_EQ(twice->GetEndDateOfNextEvent(L(3, 5, 10)), L(3, 5, 20));
    ExpectWindow(twice, L(3, 5, 17), L(3, 5, 6), L(3, 5, 18));
    ExpectWindow(twice, L(3, 5, 18), L(3, 5, 18), L(3, 5, 20));
    ExpectWindow(twice, L(3, 5, 21), L(3, 5, 20), L(3, 6, 0));

    // Back to the original: the same handoff rule applies the other way.
    twice->ResetCurrentScheduleToOriginalValues(L(3, 6, 1));
    // The 4-hour schedule is in force by now, and 01:00 lies in its window from 0 to 4, so the
    // original schedule returns at 04:00.
    EXPECT_EQ(twice->scheduleChangeHandoffDate, L(3, 6, 4));
    ExpectWindow(twice, L(3, 6, 3), L(3, 6, 0), L(3, 6, 4));
    // The restored 6/12 schedule has no reset before 05:00 on 7 March, so the window reaches back
    // to 18:00 the day before.
    ExpectWindow(twice, L(3, 7, 5), L(3, 6, 18), L(3, 7, 6));
}

TEST_F(ScheduleTest, ASecondChangeBeforeTheHandoffReplacesTheOldSchedule) {
    auto daily = MakeDaily(0, 0);
    daily->ChangeCurrentSchedule(L(3, 5, 13), 0, 4);
    // The first change has not taken over yet, but its 4-hour schedule still moves into the old
    // slot when the second change arrives.
    daily->ChangeCurrentSchedule(L(3, 5, 14), 0, 6);
    EXPECT_EQ(daily->oldSchedule.resetPeriodInHours, 4);
    EXPECT_EQ(daily->currentSchedule.resetPeriodInHours, 6);

    // Back to the original before a move to 05:00 took over: the pending hours have none up to the
    // handoff at midnight and the original none after it, yet the running window still ends there.
    auto back = MakeDaily(0, 0);
    back->ChangeCurrentSchedule(L(3, 5, 13), 5, 0);
    back->ResetCurrentScheduleToOriginalValues(L(3, 5, 14));
    EXPECT_EQ(back->scheduleChangeHandoffDate, L(3, 6, 0));
    DateTime start, end;
    ASSERT_NO_THROW(back->GetNextAndLastResetTimes(L(3, 5, 14), start, end));
    EXPECT_EQ(end, L(3, 6, 0));
    ExpectWindow(back, L(3, 6, 0), L(3, 6, 0), L(3, 7, 0));
    ExpectWindow(back, L(3, 6, 9), L(3, 6, 0), L(3, 7, 0));
    EXPECT_EQ(back->scheduleChangeHandoffDate, DateTime::MinValue);
}

// Saving keeps both schedules and the handoff date, since a pending change needs all three to
// resume. Loading compares the handoff with the clock and completes the change if the date has
// passed.
TEST_F(ScheduleTest, TheDailyStateSavesUnderItsPrefixesAndCompletesAPassedChangeOnLoad) {
    auto daily = MakeDaily(0, 0);
    daily->ChangeCurrentSchedule(L(3, 5, 13), 2, 4);
    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(*daily, "TT_");
    // The fallback values differ from the expected ones, so a key that was not written fails the
    // check instead of matching by chance.
    EXPECT_EQ(store.GetInt("TT_CURRENT_DAILY_RESET_HOUR", 0), 2);
    EXPECT_EQ(store.GetInt("TT_CURRENT_RESET_PERIOD_IN_HOURS", 0), 4);
    EXPECT_EQ(store.GetInt("TT_OLD_DAILY_RESET_HOUR", -5), 0);
    EXPECT_EQ(store.GetInt("TT_OLD_RESET_PERIOD_IN_HOURS", -5), 0);
    EXPECT_EQ(store.GetDateTime("TT_OLD_SCHEDULE_HANDOFF_DATE_KEY", DateTime::MaxValue).ticks(), L(3, 6, 0).ticks());

    // One hour before the handoff the load has to leave the change pending, with the old schedule
    // still at period 0.
    AtLocal(L(3, 5, 23));
    auto pending = MakeDaily(0, 0);
    store.LoadMyDataWithPrefix(*pending, "TT_");
    EXPECT_EQ(pending->scheduleChangeHandoffDate.ticks(), L(3, 6, 0).ticks());
    EXPECT_EQ(pending->oldSchedule.resetPeriodInHours, 0);
    EXPECT_EQ(pending->currentSchedule.dailyResetHour, 2);

    // One second past the handoff locally is 18:30:01 UTC on 5 March. Comparing the handoff with
    // the UTC reading would leave the change pending.
    AtLocal(L(3, 6, 0, 0, 1));
    auto done = MakeDaily(0, 0);
    store.LoadMyDataWithPrefix(*done, "TT_");
    EXPECT_EQ(done->scheduleChangeHandoffDate, DateTime::MinValue);
    EXPECT_EQ(done->oldSchedule.dailyResetHour, 2);
    EXPECT_EQ(done->oldSchedule.resetPeriodInHours, 4);

    // Nothing saved yet: the editor's schedule is in force.
    KivoDictionaryStorage empty;
    auto fresh = MakeDaily(0, 0);
    // Set after MakeDaily has copied 0/0 into the current schedule, so 3/8 can reach it only
    // through the load.
    fresh->originalSchedule = DayEventSchedule(3, 8);
    empty.LoadMyDataWithPrefix(*fresh, "TT_");
    EXPECT_EQ(fresh->currentSchedule.dailyResetHour, 3);
    EXPECT_EQ(fresh->currentSchedule.resetPeriodInHours, 8);
    EXPECT_EQ(fresh->scheduleChangeHandoffDate, DateTime::MinValue);
}

// Hour 24 cannot form a time of day, and 30 modulo 48 stays 30, also past the day's end. Both have
// to throw, as any window returned would be made up.
TEST_F(ScheduleTest, AnHourOutsideTheDayFailsRatherThanGivingADate) {
    auto late = MakeDaily(24, 0);
    DateTime start, end;
    EXPECT_ANY_THROW(late->GetNextAndLastResetTimes(L(3, 5, 12), start, end));
    auto none = MakeDaily(30, 48);
    EXPECT_ANY_THROW(none->GetNextAndLastResetTimes(L(3, 5, 12), start, end));
}

TEST_F(ScheduleTest, AWeeklyWindowRunsFromItsStartDayUpToItsEndDay) {
    // 2024-03-01 is a Friday.
    Weekly weekly;
    // The end day is exclusive: Friday to Monday covers Friday, Saturday and Sunday and stops at
    // 00:00 on Monday, 4 March.
    weekly.schedule.startDay = DayOfWeek::Friday;
    weekly.schedule.endDay = DayOfWeek::Monday;
    weekly.eventDefinition = definition;
    struct Case {
        DateTime now;
        bool active;
        DateTime start, end;
    } cases[] = {
        {L(2, 29, 23, 59, 59), false, {}, {}},
        {L(3, 1, 0), true, L(3, 1, 0), L(3, 4, 0)},
        {L(3, 2, 12), true, L(3, 1, 0), L(3, 4, 0)},
        {L(3, 3, 23, 59, 59), true, L(3, 1, 0), L(3, 4, 0)},
        {L(3, 4, 0), false, {}, {}},
        {L(3, 6, 12), false, {}, {}},
    };
    for (const auto& c : cases) {
        // Seven ticks is a marker value. The inactive rows expect default dates, so the call has
        // to overwrite both outputs even when it finds nothing.
        DateTime start(7), end(7);
        auto found = weekly.AttemptToFindEventToBeActivated(c.now, start, end);
        EXPECT_EQ(static_cast<bool>(found), c.active) << c.now.ToIsoString();
        EXPECT_EQ(start, c.start) << c.now.ToIsoString();
        EXPECT_EQ(end, c.end) << c.now.ToIsoString();
    }
    // Asked on the start day, the next start is a week later; asked after the window, the coming Friday.
    EXPECT_EQ(weekly.GetNextUpcomingStartDateForSchedule(L(3, 1, 10)), L(3, 8, 0));
    // Tuesday, 5 March lies outside the window, so the upcoming one runs from Friday the 8th to
    // Monday the 11th.
    auto upcoming = weekly.GetUpcomingEvents(L(3, 5, 10));
    ASSERT_EQ(upcoming.size(), 1u);
    EXPECT_EQ(upcoming[0].eventDefinition, definition);
    EXPECT_EQ(upcoming[0].eventStartDate, L(3, 8, 0));
    EXPECT_EQ(upcoming[0].eventEndDate, L(3, 11, 0));
    // Asked on Saturday, inside the running window, the answer is the following week's window and
    // not the current one.
    EXPECT_EQ(weekly.GetStartDateOfNextEvent(L(3, 2, 10)), L(3, 8, 0));
    EXPECT_EQ(weekly.GetEndDateOfNextEvent(L(3, 2, 10)), L(3, 11, 0));

    // A window inside the week, ending on Saturday, across a month's end.
    weekly.schedule.startDay = DayOfWeek::Monday;
    weekly.schedule.endDay = DayOfWeek::Saturday;
    DateTime start, end;
    // 29 March is a Friday, so the window began on Monday the 25th and ends as Saturday the 30th
    // begins. Sunday the 31st is outside it.
    EXPECT_TRUE(weekly.AttemptToFindEventToBeActivated(L(3, 29, 8), start, end));
    EXPECT_EQ(start, L(3, 25, 0));
    EXPECT_EQ(end, L(3, 30, 0));
    EXPECT_FALSE(weekly.AttemptToFindEventToBeActivated(L(3, 31, 8), start, end));
}

// With an exclusive end, equal weekdays leave no day inside the window for activation. Planning
// instead looks for the end weekday after the start, which is seven days on.
TEST_F(ScheduleTest, EqualWeekdaysNeverActivateButPlanAWeekLongWindow) {
    Weekly weekly;
    weekly.schedule.startDay = DayOfWeek::Wednesday;
    weekly.schedule.endDay = DayOfWeek::Wednesday;
    weekly.eventDefinition = definition;
    // 3 to 9 March 2024 runs from Sunday to Saturday, so each weekday is tried once.
    for (int day = 0; day < 7; ++day) {
        DateTime start, end;
        EXPECT_FALSE(weekly.AttemptToFindEventToBeActivated(L(3, 3 + day, 12), start, end)) << day;
    }
    // From Monday the 4th the coming Wednesday is the 6th, and the planned end is the Wednesday
    // after it.
    auto upcoming = weekly.GetUpcomingEvents(L(3, 4, 12));
    ASSERT_EQ(upcoming.size(), 1u);
    EXPECT_EQ(upcoming[0].eventStartDate, L(3, 6, 0));
    EXPECT_EQ(upcoming[0].eventEndDate, L(3, 13, 0));
}

TEST_F(ScheduleTest, LookupsAnswerTheOneDefinitionByExactId) {
    auto daily = MakeDaily(0, 4);
    Weekly weekly;
    weekly.eventDefinition = definition;
    EXPECT_EQ(daily->GetEventDefinitionById("daily"), definition);
    EXPECT_EQ(weekly.GetEventDefinitionById("daily"), definition);
    // Ids are compared with case, so a different capital is a different id.
    EXPECT_FALSE(daily->GetEventDefinitionById("Daily"));
    EXPECT_FALSE(weekly.GetEventDefinitionById(""));
    EXPECT_EQ(daily->GetAllEventDefinitions().size(), 1u);

    // With no definition set, the lookup by id finds nothing, but the full list still has one
    // entry and that entry is null. Code that walks the list has to check for it.
    daily->eventDefinition = {};
    EXPECT_FALSE(daily->GetEventDefinitionById("daily"));
    auto all = daily->GetAllEventDefinitions();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FALSE(all[0]);
}

}  // namespace
