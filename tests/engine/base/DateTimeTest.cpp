/*
 * Pins down calendar arithmetic, the binary and epoch encodings, parsing and text forms, together
 * with time spans, the tick counter and week numbering. Tests that need a local zone run on a
 * fixture that installs a manual clock globally, so local conversions and readings of the current
 * time depend on that shared clock and not on the machine. DateTime equality compares ticks and
 * ignores the kind, which is why many checks come in pairs, one for the value and one for kind().
 * The remaining tests use fixed dates and need no clock, except the tick counter test, which reads
 * whichever clock is current.
 */
#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "support/Testing.h"

namespace {
// A fixed zone two hours east of UTC, so that local conversions are checkable.
struct FixedZone : ::testing::Test {
    // The clock stands at 10:00 UTC with an offset of two hours, so local time starts at 12:00.
    // The fixture keeps its own shared pointer so that a test can move the same clock that
    // DateTime reads.
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(DateTime(2024, 3, 7, 10, 0, 0, DateTimeKind::Utc), TimeSpan(2, 0, 0));
    FixedZone() { Clock::Set(clock); }
    // The clock is global state, so it is unset here; otherwise the manual clock would stay
    // installed for the tests that run next.
    ~FixedZone() override { Clock::Set(nullptr); }
};
}  // namespace

TEST(DateTime, CalendarAndTicks) {
    EXPECT_EQ(DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc).ticks(), 638396640000000000);
    EXPECT_EQ(DateTime(1, 1, 1).ticks(), 0);
    // A millisecond is 10000 ticks, so the last representable tick lies 9999 past the start of the
    // final millisecond.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).ticks() + 9999, DateTime::MaxTicks);
    struct Case {
        int y, m, d;
        DayOfWeek dow;
        int doy;
    };
    // The cases sit on leap rules and calendar ends. 6 March 2024 is day 31 + 29 + 6 = 66, while
    // 1900 was not a leap year and ends on day 365.
    const Case cases[] = {{2024, 3, 6, DayOfWeek::Wednesday, 66}, {2000, 2, 29, DayOfWeek::Tuesday, 60},
                          {1900, 12, 31, DayOfWeek::Monday, 365}, {2023, 1, 1, DayOfWeek::Sunday, 1},
                          {1, 1, 1, DayOfWeek::Monday, 1},        {9999, 12, 31, DayOfWeek::Friday, 365}};
    for (auto& c : cases) {
        // A time of day is added so that the checks on date() and timeOfDay() prove the two halves
        // separate cleanly.
        DateTime d(c.y, c.m, c.d, 13, 14, 15);
        EXPECT_EQ(d.year(), c.y);
        EXPECT_EQ(d.month(), c.m);
        EXPECT_EQ(d.day(), c.d);
        EXPECT_EQ(d.dayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(d.dayOfYear(), c.doy);
        EXPECT_EQ(d.date(), DateTime(c.y, c.m, c.d));
        EXPECT_EQ(d.timeOfDay(), TimeSpan(13, 14, 15));
    }
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 13, 1), ArgumentOutOfRangeException);
    // Century years are leap years only when divisible by 400, so 1900 has 28 days in February and
    // 2000 has 29.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}

TEST(DateTime, Arithmetic) {
    DateTime jan31(2024, 1, 31, 8, 0, 0);
    // A day that the target month lacks is clamped to that month's last day and does not spill
    // over: 31 January plus one month is 29 February in 2024, and plus thirteen months is 28
    // February in 2025.
    EXPECT_EQ(jan31.AddMonths(1), DateTime(2024, 2, 29, 8, 0, 0));
    EXPECT_EQ(jan31.AddMonths(-2), DateTime(2023, 11, 30, 8, 0, 0));
    EXPECT_EQ(jan31.AddMonths(13), DateTime(2025, 2, 28, 8, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    // The fraction of a day carries into the time: 36 hours after 08:00 on 31 January is 20:00 on
    // 1 February.
    EXPECT_EQ(jan31.AddDays(1.5), DateTime(2024, 2, 1, 20, 0, 0));
    // Fractions round to whole milliseconds, halves away from zero.
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(0.0004).ticks(), DateTime(2024, 1, 1).ticks());
    // 1.5 ms rounds up to 2 ms, which is 20000 ticks; the 0.4 ms above rounds to nothing.
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(0.0015).ticks(), DateTime(2024, 1, 1).ticks() + 20000);
    EXPECT_EQ(DateTime(2024, 1, 2) - DateTime(2024, 1, 1, 23, 0, 0), TimeSpan(1, 0, 0));
    EXPECT_EQ(jan31.AddMonths(1).kind(), jan31.kind());
    // Leaving the calendar at either end throws and does not wrap or clamp.
    EXPECT_THROW(DateTime::MaxValue.AddDays(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue.AddTicks(-1), ArgumentOutOfRangeException);
    EXPECT_TRUE(DateTime::MinValue < DateTime(2024, 1, 1) && DateTime(2024, 1, 1) < DateTime::MaxValue);
    // Comparison looks at ticks only.
    EXPECT_EQ(DateTime(2024, 1, 1, DateTimeKind::Utc), DateTime(2024, 1, 1, DateTimeKind::Local));
}

TEST(DateTime, BinaryAndEpochForms) {
    DateTime utc(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    // The kind is stored above the ticks: this number is 638396640000000000 plus 2 to the power
    // 62, the mark for Utc. An unspecified time adds nothing, so its binary form below equals its
    // ticks.
    EXPECT_EQ(utc.ToBinary(), 5250082658427387904);
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()).kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()), utc);
    DateTime plain(2024, 1, 1, 5, 6, 7);
    EXPECT_EQ(plain.ToBinary(), plain.ticks());
    EXPECT_EQ(DateTime::FromBinary(plain.ToBinary()).kind(), DateTimeKind::Unspecified);

    EXPECT_EQ(DateTime::UnixEpoch.ToUnixTimeSeconds(), 0);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1709805600), DateTime(2024, 3, 7, 10, 0, 0));
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1500).ticks(), DateTime::UnixEpochTicks + 15'000'000);
    // Half a second before the epoch gives -1, because seconds are rounded down; cutting the
    // fraction off would give 0 and merge the seconds on both sides of the epoch.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixTimeSeconds(), -1);
    EXPECT_EQ(DateTime::FromFileTimeUtc(0), DateTime(1601, 1, 1));
    EXPECT_EQ(DateTime(1601, 1, 2, DateTimeKind::Utc).ToFileTimeUtc(), TimeSpan::TicksPerDay);
    // File times count from the start of 1601, so an earlier date would be negative and is
    // refused.
    EXPECT_THROW(DateTime(1600, 1, 1, DateTimeKind::Utc).ToFileTimeUtc(), ArgumentOutOfRangeException);
}

TEST_F(FixedZone, LocalConversions) {
    DateTime utc(2024, 3, 7, 10, 0, 0, DateTimeKind::Utc);
    DateTime local = utc.ToLocalTime();
    // The expected value has no kind, which equality ignores, so the kind needs its own check on
    // the next line.
    EXPECT_EQ(local, DateTime(2024, 3, 7, 12, 0, 0));
    EXPECT_EQ(local.kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(DateTime::Now(), local);
    EXPECT_EQ(DateTime::UtcNow(), utc);
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 7));
    // A local time stored in binary reads back as the same moment.
    EXPECT_EQ(DateTime::FromBinary(local.ToBinary()), local);
    EXPECT_EQ(DateTime::FromBinary(local.ToBinary()).kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToString("o"), "2024-03-07T12:00:00.0000000+02:00");
    EXPECT_EQ(local.ToString("yyyy-MM-dd HH:mm:ss zz"), "2024-03-07 12:00:00 +02");
    // The offset is taken off before counting, so 12:00 local and 10:00 UTC give the same epoch
    // seconds.
    EXPECT_EQ(local.ToUnixTimeSeconds(), utc.ToUnixTimeSeconds());
    clock->Advance(TimeSpan(0, 0, 30));
    EXPECT_EQ(DateTime::UtcNow(), utc.AddSeconds(30));
}

// The local moment is kept between readings: every way of moving the clock is seen by the next one.
TEST_F(FixedZone, NowFollowsEveryMove) {
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 7, 12, 0, 0));
    clock->Advance(TimeSpan(0, 30, 0));
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 7, 12, 30, 0));
    // With four arguments the first is days, so this moves the clock by one day; the
    // three-argument form starts at hours.
    clock->ShiftWallClock(TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 8, 12, 30, 0));
    // The UTC moment stays at 10:30 on 8 March and only the offset changes, so local time becomes
    // 05:30.
    clock->SetUtcOffset(TimeSpan(-5, 0, 0));
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 8, 5, 30, 0));
    clock->SetUtcNow(DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    // Midnight UTC less five hours falls on the previous day, and here in the previous year.
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 12, 31, 19, 0, 0));
    EXPECT_EQ(DateTime::Now().kind(), DateTimeKind::Local);
    clock->AdvanceSeconds(1.5);
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 12, 31, 19, 0, 1).AddMilliseconds(500));
    // A local moment past the calendar's end throws at each reading, as it is worked out from the clock.
    clock->SetUtcOffset(TimeSpan(2, 0, 0));
    // Two hours past the last tick cannot be represented. The reading is made twice to show that a
    // failed one leaves no value behind for the next to return.
    clock->SetUtcNow(DateTime(DateTime::MaxTicks, DateTimeKind::Utc));
    EXPECT_THROW(DateTime::Now(), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::Now(), ArgumentOutOfRangeException);
    // With no offset the same UTC moment fits again, so the earlier failures have no lasting
    // effect.
    clock->SetUtcOffset(TimeSpan::Zero);
    EXPECT_EQ(DateTime::Now().ticks(), DateTime::MaxTicks);
}

TEST_F(FixedZone, Parsing) {
    struct Case {
        const char* text;
        DateTimeStyles styles;
        DateTime expected;
        DateTimeKind kind;
    };
    // Text that carries a zone is converted to local time unless a style says otherwise. 09:05:02Z
    // becomes 11:05:02 at +02:00, and 09:05:02+05:00 is 04:05:02 UTC, so 06:05:02 local. Text
    // without a zone stays Unspecified unless a style assumes one. The seven fraction digits are
    // ticks, and 03/07/2024 is read month first.
    const Case cases[] = {
        {"2024-03-07", DateTimeStyles::None, DateTime(2024, 3, 7), DateTimeKind::Unspecified},
        {" 2024-03-07 09:05:02 ", DateTimeStyles::None, DateTime(2024, 3, 7, 9, 5, 2), DateTimeKind::Unspecified},
        {"2024-03-07T09:05:02.1234567", DateTimeStyles::None, DateTime(DateTime(2024, 3, 7, 9, 5, 2).ticks() + 1234567),
         DateTimeKind::Unspecified},
        {"2024-03-07T09:05:02Z", DateTimeStyles::None, DateTime(2024, 3, 7, 11, 5, 2), DateTimeKind::Local},
        {"2024-03-07T09:05:02Z", DateTimeStyles::AdjustToUniversal, DateTime(2024, 3, 7, 9, 5, 2), DateTimeKind::Utc},
        {"2024-03-07T09:05:02Z", DateTimeStyles::RoundtripKind, DateTime(2024, 3, 7, 9, 5, 2), DateTimeKind::Utc},
        {"2024-03-07T09:05:02+05:00", DateTimeStyles::None, DateTime(2024, 3, 7, 6, 5, 2), DateTimeKind::Local},
        {"2024-03-07 09:05", DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal,
         DateTime(2024, 3, 7, 9, 5, 0), DateTimeKind::Utc},
        {"03/07/2024 9:05:02 PM", DateTimeStyles::None, DateTime(2024, 3, 7, 21, 5, 2), DateTimeKind::Unspecified},
        {"Thu, 07 Mar 2024 09:05:02 GMT", DateTimeStyles::AdjustToUniversal, DateTime(2024, 3, 7, 9, 5, 2),
         DateTimeKind::Utc},
        {"7 March 2024", DateTimeStyles::None, DateTime(2024, 3, 7), DateTimeKind::Unspecified},
        {"March 7, 2024", DateTimeStyles::None, DateTime(2024, 3, 7), DateTimeKind::Unspecified},
    };
    for (auto& c : cases) {
        auto d = DateTime::TryParse(c.text, c.styles);
        // ASSERT ends the test here, since the lines below dereference the result.
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(*d, c.expected) << c.text << " gave " << d->ToString("o");
        EXPECT_EQ(d->kind(), c.kind) << c.text;
    }
    // Some of these are well formed but impossible, such as 30 February, hour 25 or an offset of
    // 99 hours; they give an empty result and no exception.
    for (const char* bad : {"", "2024-02-30", "2024-03-07 25:00", "yesterday", "2024-03-07T09:05:02+99:00", "1/2/3/4"})
        EXPECT_FALSE(DateTime::TryParse(bad).has_value()) << bad;
    // The German culture puts the day first, so this is 7 March and not 3 July.
    EXPECT_EQ(DateTime::Parse("07.03.2024", *Culture::Find("de-DE")), DateTime(2024, 3, 7));
    EXPECT_THROW(DateTime::Parse("nope"), FormatException);

    EXPECT_EQ(DateTime::ParseExact("2024-03-07 09:05:02", "yyyy-MM-dd HH:mm:ss"), DateTime(2024, 3, 7, 9, 5, 2));
    EXPECT_EQ(DateTime::ParseExact("07/03/2024", "dd/MM/yyyy"), DateTime(2024, 3, 7));
    // MM demands two digits, so a month written as 3 does not match.
    EXPECT_FALSE(DateTime::TryParseExact("2024-3-07", "yyyy-MM-dd").has_value());
    // What "o" writes, RoundtripKind reads back exactly, kind included.
    for (DateTime d : {DateTime(2024, 3, 7, 1, 2, 3, DateTimeKind::Utc), DateTime(2024, 3, 7, 1, 2, 3).AddTicks(7),
                       DateTime(2024, 3, 7, 1, 2, 3, DateTimeKind::Local)}) {
        // The kind travels in the suffix: Z for Utc, an offset for Local and nothing for
        // Unspecified. The value with seven extra ticks needs all seven fraction digits to
        // survive.
        auto back = DateTime::TryParse(d.ToString("o"), DateTimeStyles::RoundtripKind);
        ASSERT_TRUE(back.has_value()) << d.ToString("o");
        EXPECT_EQ(*back, d) << d.ToString("o");
        EXPECT_EQ(back->kind(), d.kind()) << d.ToString("o");
    }
}

TEST(TimeSpan, PartsAndText) {
    // 90061.5 seconds is one day, one hour, one minute, one second and a half, so each part
    // differs from zero and each carries the minus sign.
    TimeSpan t = TimeSpan::FromSeconds(-90061.5);
    EXPECT_EQ(t.days(), -1);
    EXPECT_EQ(t.hours(), -1);
    EXPECT_EQ(t.minutes(), -1);
    EXPECT_EQ(t.seconds(), -1);
    EXPECT_EQ(t.milliseconds(), -500);
    EXPECT_DOUBLE_EQ(t.totalSeconds(), -90061.5);
    EXPECT_EQ(t.ToString(), "-1.01:01:01.5000000");
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.4).ticks(), 0);
    // Half a millisecond rounds away from zero to a whole one, while 0.4 rounds to zero.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.5).ticks(), TimeSpan::TicksPerMillisecond);
    // 25 hours carry over into one day and one hour, and G writes the days and all seven fraction
    // digits.
    EXPECT_EQ(TimeSpan(25, 0, 0).ToString("G"), "1:01:00:00.0000000");
    EXPECT_EQ(TimeSpan(0, 0, 0, 5, 120).ToString("mm':'ss'.'ff"), "00:05.12");
    EXPECT_THROW(TimeSpan(1, 0, 0).ToString("hhh"), FormatException);
    EXPECT_THROW(TimeSpan::FromDays(std::nan("")), ArgumentException);
    // MaxValue is the largest tick count, so one more tick throws and does not wrap to a negative
    // span.
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), OverflowException);
    for (const char* s : {"1.02:03:04.5", "02:03", "-00:00:01", "3"}) {
        auto v = TimeSpan::TryParse(s);
        ASSERT_TRUE(v.has_value()) << s;
    }
    EXPECT_EQ(TimeSpan::Parse("1.02:03:04.5"), TimeSpan(1, 2, 3, 4, 500));
    EXPECT_EQ(TimeSpan::Parse("-00:00:01"), TimeSpan(0, 0, -1));
    // A number without colons counts days, not hours or seconds.
    EXPECT_EQ(TimeSpan::Parse("3"), TimeSpan(3, 0, 0, 0));
    // Hours must stay below 24 and minutes below 60; nothing carries into the next larger unit.
    EXPECT_FALSE(TimeSpan::TryParse("24:00").has_value());
    EXPECT_FALSE(TimeSpan::TryParse("1:60").has_value());
}

TEST(Clock, TickCountNeverRepeats) {
    int64_t last = Clock::current().TickCount();
    for (int i = 0; i < 10000; ++i) {
        int64_t next = Clock::current().TickCount();
        // Strictly greater, not equal: readings made faster than the underlying time advances must
        // still differ, so callers can order by them.
        ASSERT_GT(next, last);
        last = next;
    }
}

TEST(DateTime, WeekOfYear) {
    struct Case {
        DateTime date;
        CalendarWeekRule rule;
        DayOfWeek first;
        int week;
    };
    // Week 1 depends on the rule. 1 January 2021 is a Friday, so its Monday week has just three
    // days in 2021 and counts as week 53 of the year before. 1 January 2022 comes before the first
    // full Sunday week and gives 52. In the other direction nothing moves: 30 December 2024 stays
    // week 53, though most of its week lies in 2025.
    const Case cases[] = {
        {DateTime(2024, 1, 1), CalendarWeekRule::FirstDay, DayOfWeek::Sunday, 1},
        {DateTime(2024, 1, 7), CalendarWeekRule::FirstDay, DayOfWeek::Sunday, 2},
        {DateTime(2024, 12, 31), CalendarWeekRule::FirstDay, DayOfWeek::Sunday, 53},
        {DateTime(2021, 1, 1), CalendarWeekRule::FirstFourDayWeek, DayOfWeek::Monday, 53},
        {DateTime(2021, 1, 4), CalendarWeekRule::FirstFourDayWeek, DayOfWeek::Monday, 1},
        {DateTime(2024, 12, 30), CalendarWeekRule::FirstFourDayWeek, DayOfWeek::Monday, 53},
        {DateTime(2022, 1, 1), CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday, 52},
        {DateTime(2022, 1, 2), CalendarWeekRule::FirstFullWeek, DayOfWeek::Sunday, 1},
    };
    for (auto& c : cases)
        EXPECT_EQ(WeekOfYear(c.date, c.rule, c.first), c.week)
            << c.date.ToString("yyyy-MM-dd") << " " << EnumName(c.rule);
}
