/*
 * Pins the results of the date, duration, card-number and random helpers, mostly as a fixed input
 * against a fixed output. The timestamp test depends on the local offset, so it installs a clock
 * of its own and takes it back at the end. The card tests check the numbering one way and then
 * send 1 to 52 through the inverse and back. The random helpers are drawn many times from one
 * seeded generator.
 */
#include <set>

#include "engine/base/Clock.h"
#include "support/Testing.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DateTimeExtensions.h"

namespace {

TEST(UtilDates, TimestampsAreLocalDates) {
    // A fixed offset of two hours makes the local results independent of the machine's time zone:
    // second 0 is 02:00 on 1 January 1970.
    Clock::Set(std::make_shared<ManualClock>(DateTime(2024, 1, 1, DateTimeKind::Utc), TimeSpan::FromHours(2)));
    DateTime epoch = KivoUtil::DateFromUnixTimestamp(0);
    EXPECT_EQ(epoch.kind(), DateTimeKind::Local);
    EXPECT_EQ(epoch, DateTime(1970, 1, 1, 2, 0, 0));
    EXPECT_EQ(KivoUtil::DateFromJavaTimestamp(1500), epoch.AddMilliseconds(1500));
    EXPECT_EQ(KivoUtil::DateFromTimeIntervalSinceReferenceDate(0), DateTime(2001, 1, 1, 2, 0, 0));
    // The clock is static state, so the manual one must not outlast this test.
    Clock::Set(nullptr);
}

TEST(UtilDates, MonthDayYearTexts) {
    EXPECT_EQ(KivoUtil::DateFromMonthDayYearString("12/25/2024"), DateTime(2024, 12, 25));
    // Blanks around the numbers and whatever follows a third separator are ignored.
    EXPECT_EQ(KivoUtil::DateFromMonthDayYearString(" 1/ 2/2024/extra"), DateTime(2024, 1, 2));
    EXPECT_EQ(KivoUtil::DateFromMonthDayYearString("12-25-2024", '-'), DateTime(2024, 12, 25));
    EXPECT_EQ(KivoUtil::DateFromMonthDayYearString(""), DateTime::MinValue);
    // The empty text above gives MinValue silently; an impossible day and a wrong separator each
    // log an error as well, hence the count of 2.
    ExpectErrors errors{"Error parsing Date String"};
    EXPECT_EQ(KivoUtil::DateFromMonthDayYearString("2/30/2024"), DateTime::MinValue);
    EXPECT_EQ(KivoUtil::DateFromMonthDayYearString("12-25-2024"), DateTime::MinValue);
    EXPECT_EQ(errors.count(), 2);
}

TEST(UtilDates, CalendarSteps) {
    // Only months and years count, not days: November to February is 3 although the 2nd comes
    // before the 15th. Swapping the dates gives the same positive number.
    EXPECT_EQ(KivoUtil::GetMonthDifference(DateTime(2024, 11, 15), DateTime(2025, 2, 2)), 3);
    EXPECT_EQ(KivoUtil::GetMonthDifference(DateTime(2025, 2, 2), DateTime(2024, 11, 15)), 3);
    EXPECT_EQ(KivoUtil::GetLastDayOfMonth(DateTime(2024, 2, 10, 13, 0, 0)), DateTime(2024, 2, 29));
    EXPECT_EQ(KivoUtil::GetFirstDayOfYear(DateTime(2024, 5, 5)), DateTime(2024, 1, 1));
    DateTime wednesday(2024, 3, 6, 9, 30, 0);
    // The search starts on the following day, so a Wednesday asked for Wednesday moves a full
    // week. The time of day is kept.
    EXPECT_EQ(KivoUtil::FindNextDayAfterDate(wednesday, DayOfWeek::Wednesday), DateTime(2024, 3, 13, 9, 30, 0));
    EXPECT_EQ(KivoUtil::FindNextDayAfterDate(wednesday, DayOfWeek::Friday), DateTime(2024, 3, 8, 9, 30, 0));
    EXPECT_EQ(KivoUtil::FindNextDayAfterDate(wednesday, DayOfWeek::Sunday), DateTime(2024, 3, 10, 9, 30, 0));
    EXPECT_EQ(KivoUtil::GetDayOfWeekBefore(DayOfWeek::Sunday), DayOfWeek::Saturday);
    EXPECT_EQ(KivoUtil::GetDayOfWeekBefore(DayOfWeek::Wednesday), DayOfWeek::Tuesday);
    // Week 1 starts on the first Sunday after 1 January. 2023 itself began on a Sunday and still
    // gives the 8th.
    EXPECT_EQ(KivoUtil::GetStartDateForWeekOfYear(1, 2022), DateTime(2022, 1, 2));
    EXPECT_EQ(KivoUtil::GetStartDateForWeekOfYear(1, 2024), DateTime(2024, 1, 7));
    EXPECT_EQ(KivoUtil::GetStartDateForWeekOfYear(1, 2023), DateTime(2023, 1, 8));
    EXPECT_EQ(KivoUtil::ConvertDateToInt(DateTime(2024, 3, 7)), 20240307);
    EXPECT_EQ(KivoUtil::ConvertIntToDate(20240307), DateTime(2024, 3, 7));
    EXPECT_THROW(KivoUtil::ConvertIntToDate(20240230), ArgumentOutOfRangeException);
}

TEST(UtilDates, DurationsAndDays) {
    // These are 1.5 and 2.5 days. With true both become 2, so halves go to the even number; with
    // false the fraction is cut off, giving 1 and 2.
    EXPECT_EQ(KivoUtil::GetNumberOfDaysFromSeconds(129600, true), 2);
    EXPECT_EQ(KivoUtil::GetNumberOfDaysFromSeconds(216000, true), 2);
    EXPECT_EQ(KivoUtil::GetNumberOfDaysFromSeconds(129600, false), 1);
    EXPECT_EQ(KivoUtil::GetNumberOfDaysFromSeconds(216000, false), 2);
    // Hours appear from 3600 seconds on and do not roll over into days, so 90000 seconds read
    // 25:00:00.
    const std::pair<int, const char*> cases[] = {{5, "0:05"}, {3599, "59:59"}, {3600, "1:00:00"}, {90000, "25:00:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(KivoUtil::GetUserFriendlyTimeString(seconds), text);
}

TEST(UtilDateTimeExtensions, UnitsSinceTheEpochTruncate) {
    EXPECT_EQ(DateTimeExtensions::SecondsSinceEpoch(DateTime(1970, 1, 1)), 0);
    EXPECT_EQ(DateTimeExtensions::SecondsSinceEpoch(DateTime(1970, 1, 1, 0, 0, 1, 999)), 1);
    // Half a second before the epoch is cut towards zero, not down to -1.
    EXPECT_EQ(DateTimeExtensions::SecondsSinceEpoch(DateTime(1969, 12, 31, 23, 59, 59, 500)), 0);
    EXPECT_EQ(DateTimeExtensions::SecondsSinceEpoch(DateTime(1969, 12, 31, 23, 59, 58)), -2);
    EXPECT_EQ(DateTimeExtensions::DaysSinceEpoch(DateTime(2024, 3, 1, 12, 0, 0)), 19783);
    EXPECT_EQ(DateTimeExtensions::HoursSinceEpoch(DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Local)),
              DateTimeExtensions::HoursSinceEpoch(DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc)));
    EXPECT_EQ(DateTimeExtensions::ToShortDateStringNoLeadingZero(DateTime(2024, 3, 7)), "3/7/24");
}

TEST(UtilCards, NumbersAndTheirInverses) {
    // The number is (suit - 1) * 13 + rank, so rank 12 of suit 3 is 26 + 12 = 38.
    EXPECT_EQ(KivoUtil::MapRankSuitToNumber(1, 1), 1);
    EXPECT_EQ(KivoUtil::MapRankSuitToNumber(13, 1), 13);
    EXPECT_EQ(KivoUtil::MapRankSuitToNumber(1, 2), 14);
    EXPECT_EQ(KivoUtil::MapRankSuitToNumber(12, 3), 38);
    EXPECT_EQ(KivoUtil::MapRankSuitToNumber(13, 4), 52);
    for (int n = 1; n <= 52; ++n) {
        auto rs = KivoUtil::GetRankSuitFromMappedNumber(n);
        EXPECT_EQ(KivoUtil::MapRankSuitToNumber(rs.item1, rs.item2), n);
    }
    // Each further deck adds 100: 100 + 52 = 152.
    EXPECT_EQ(KivoUtil::MapRankSuitDeckToNumber(13, 4, 1), 152);
    int deck = -1;
    EXPECT_EQ(KivoUtil::GetRankSuitDeckFromMappedNumber(152, deck), (KivoTuple<int, int>(13, 4)));
    EXPECT_EQ(deck, 1);
    EXPECT_EQ(KivoUtil::GetRankSuitDeckFromMappedNumber(101, deck), (KivoTuple<int, int>(1, 1)));
    EXPECT_EQ(KivoUtil::GetRankSuitDeckFromMappedNumber(52, deck), (KivoTuple<int, int>(13, 4)));
    EXPECT_EQ(deck, 0);
    // 100 does not yet start the next deck: 7 * 13 + 9 = 100 reads as rank 9 of suit 8.
    EXPECT_EQ(KivoUtil::GetRankSuitDeckFromMappedNumber(100, deck), (KivoTuple<int, int>(9, 8)));
}

TEST(UtilCards, RandomPicksStayInRange) {
    // The fixed seed repeats the same draws in each run; the set comparisons below need every
    // expected value to turn up at least once in 200 draws.
    Random::SetShared(7);
    std::set<int> suits, blacks;
    for (int i = 0; i < 200; ++i) {
        suits.insert(KivoUtil::GetRandomCardSuitByColor(0));
        blacks.insert(KivoUtil::GetRandomCardSuitByColor(1));
        EXPECT_EQ(KivoUtil::GetRandomCardRank(13, 13), 13);
        int colour = KivoUtil::GetRandomCardSuitColor();
        EXPECT_TRUE(colour == 1 || colour == 2);
    }
    EXPECT_EQ(suits, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(blacks, (std::set<int>{1, 3}));
    EXPECT_EQ(KivoUtil::GetValidCardSuits(), (std::vector<int>{3, 2, 4, 1}));
    Color c = KivoUtil::GetRandomColor(0.25f, 0.5f);
    EXPECT_GE(c.r, 0.25f);
    EXPECT_LE(c.b, 0.5f);
    EXPECT_EQ(c.a, 1.0f);
    std::set<DayOfWeek> days;
    for (int i = 0; i < 200; ++i) days.insert(KivoUtil::GetRandomEnumValue<DayOfWeek>());
    EXPECT_EQ(days.size(), 7u);
}

}  // namespace
