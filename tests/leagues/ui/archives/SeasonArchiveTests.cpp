/*
 * Exercises the season archives at two levels: a month's record with tier, points and champions
 * series, and a year that holds twelve such records. Months are numbered from 1 in calls but
 * stored from slot 0, and the slot number is also part of the storage key. A value of -1 stands
 * for unknown, and a month without a tier counts as empty when it is loaded. Merging works month
 * by month and builds new records, leaving its inputs alone.
 */
#include <gtest/gtest.h>

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Exception.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"
#include "support/Testing.h"

namespace {
using Month = TavoLeaguesSeasonsMonth;

// The two season-start values default to -1, meaning unknown, so a case names them only where they
// matter.
TavoLeaguesSeasonsMonthArchive Archive(Month m, int tier, int points, int series, int startPoints = -1,
                                       int startTier = -1) {
    TavoLeaguesSeasonsMonthArchive a(m, tier, points, series);
    a.leaguesPointsAtSeasonStart = startPoints;
    a.leaguesTierAtSeasonStart = startTier;
    return a;
}
}  // namespace

TEST(SeasonMonthArchive, MergeKeepsTheBestOfEachValue) {
    struct Case {
        // After the two inputs come the expected results, in the order of the fields below: tier,
        // points, series, points at season start, tier at season start.
        TavoLeaguesSeasonsMonthArchive a, b;
        int tier, points, series, startPoints, startTier;
    };
    const Case cases[] = {
        // Same series: the higher tier, and the higher points taken on their own.
        {Archive(Month::MAR, 7, 300, -1), Archive(Month::MAR, 5, 450, -1), 7, 450, -1, -1, -1},
        // A higher series wins the tier even with a lower tier number.
        {Archive(Month::MAR, 3, 0, 2), Archive(Month::MAR, 9, 0, 1), 3, 0, 2, -1, -1},
        // Unknown season-start values give way to known ones.
        {Archive(Month::MAR, 1, 10, -1), Archive(Month::MAR, 1, 10, -1, 250, 4), 1, 10, -1, 250, 4},
    };
    for (const Case& c : cases) {
        auto merged = TavoLeaguesSeasonsMonthArchive::Merge(c.a, c.b);
        // Merge can return null, so the test stops here before the result is dereferenced.
        ASSERT_TRUE(merged);
        EXPECT_EQ(merged->month, Month::MAR);
        EXPECT_EQ(merged->tierReached, c.tier);
        EXPECT_EQ(merged->points, c.points);
        EXPECT_EQ(merged->championsSeries, c.series);
        EXPECT_EQ(merged->leaguesPointsAtSeasonStart, c.startPoints);
        EXPECT_EQ(merged->leaguesTierAtSeasonStart, c.startTier);
    }
    // Inputs stay as they were.
    EXPECT_EQ(cases[0].a.points, 300);
}

TEST(SeasonMonthArchive, MergingDifferentMonthsLogsAndGivesNothing) {
    ExpectErrors expect("do not have the same month");
    EXPECT_FALSE(TavoLeaguesSeasonsMonthArchive::Merge(Archive(Month::JAN, 1, 1, -1), Archive(Month::FEB, 1, 1, -1)));
}

TEST(SeasonYearArchive, SavesOnlyEarnedMonthsUnderTheirSlotAndLoadsThemBack) {
    KivoDictionaryStorage store;
    TavoLeaguesSeasonsYearArchive year(2026);
    // Month 1 goes to slot 0 and month 12 to slot 11. Of the two, January alone gets season-start
    // values, which the summary check further down depends on.
    year.SetArchiveForMonth(1, MakeShared<TavoLeaguesSeasonsMonthArchive>(Archive(Month::JAN, 4, 120, -1, 30, 2)));
    year.SetArchiveForMonth(12, MakeShared<TavoLeaguesSeasonsMonthArchive>(Archive(Month::DEC, 9, 800, -1)));
    store.SaveMyDataWithPrefix(year, "Y2026_");

    // A key is the prefix, the slot and the field name joined together, so January's tier is
    // Y2026_ + 0 + TIER. The default of -99 is a value no record holds, so a key that was not
    // written cannot pass for a stored -1.
    EXPECT_EQ(store.GetInt("Y2026_0TIER", -99), 4);
    EXPECT_EQ(store.GetInt("Y2026_11POINTS", -99), 800);
    // Slot 1 is February, which was not set; an empty month leaves no key behind.
    EXPECT_FALSE(store.HasKey("Y2026_1TIER"));
    EXPECT_EQ(store.GetInt("Y2026_0START_POINTS", -99), 30);

    TavoLeaguesSeasonsYearArchive loaded(2026);
    store.LoadMyDataWithPrefix(loaded, "Y2026_");
    EXPECT_EQ(loaded.badgeCount(), 2);
    ASSERT_TRUE(loaded.months[0]);
    ASSERT_TRUE(loaded.months[11]);
    EXPECT_EQ(loaded.months[0]->month, Month::JAN);
    EXPECT_EQ(loaded.months[0]->leaguesTierAtSeasonStart, 2);
    // January was saved with 30 points and tier 2 at season start, December with -1 for both, so
    // the summary has a starting point to compare with in January but not in December.
    EXPECT_TRUE(loaded.months[0]->IsSeasonsDataValidForSummaryScreen());
    EXPECT_FALSE(loaded.months[11]->IsSeasonsDataValidForSummaryScreen());
    EXPECT_EQ(loaded.months[11]->tierReached, 9);
}

TEST(SeasonYearArchive, AMonthStoredWithoutATierStaysEmpty) {
    KivoDictionaryStorage store;
    // Slot 3 has month and points but an explicit tier of -1, and slot 5 has no tier key at all.
    // Both must load as empty, since the tier decides whether a month was earned.
    store.SetInt("3TIER", -1);
    store.SetInt("3MONTH", 4);
    store.SetInt("3POINTS", 70);
    store.SetInt("5MONTH", 6);
    TavoLeaguesSeasonsYearArchive year(2025);
    year.LoadMyData(store);
    EXPECT_EQ(year.badgeCount(), 0);
}

TEST(SeasonYearArchive, MonthsOutsideTheYearAreRefused) {
    TavoLeaguesSeasonsYearArchive year(2026);
    EXPECT_FALSE(TavoLeaguesSeasonsYearArchive::IsValidMonth(0));
    EXPECT_FALSE(TavoLeaguesSeasonsYearArchive::IsValidMonth(13));
    EXPECT_TRUE(TavoLeaguesSeasonsYearArchive::IsValidMonth(12));
    // Caught by hand because the message is checked too; EXPECT_THROW, used below, looks at the
    // type alone.
    try {
        year.SetArchiveForMonth(13, nullptr);
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Tried to fetch data for an invalid month (13)");
    }
    EXPECT_THROW(year.GetArchiveForMonth(0, true), ArgumentOutOfRangeException);
    // The flag says whether to create a missing month. The call with false has to come first,
    // since the one with true leaves a record in place that false would then find.
    EXPECT_FALSE(year.GetArchiveForMonth(5, false));
    auto created = year.GetArchiveForMonth(5, true);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->month, Month::MAY);
    EXPECT_EQ(created->tierReached, -1);
}

TEST(SeasonYearArchive, MergeTakesTheOtherYearAndTheBestOfEachMonth) {
    TavoLeaguesSeasonsYearArchive a(2025), b(2026);
    a.SetArchiveForMonth(2, MakeShared<TavoLeaguesSeasonsMonthArchive>(Archive(Month::FEB, 3, 100, -1)));
    b.SetArchiveForMonth(2, MakeShared<TavoLeaguesSeasonsMonthArchive>(Archive(Month::FEB, 6, 50, -1)));
    b.SetArchiveForMonth(7, MakeShared<TavoLeaguesSeasonsMonthArchive>(Archive(Month::JUL, 1, 5, -1)));
    auto merged = a.Merge(b);
    // The result takes the year of the argument, 2026, and not that of the object Merge is called
    // on, so a.Merge(b) and b.Merge(a) differ.
    EXPECT_EQ(merged->year, 2026);
    EXPECT_EQ(merged->badgeCount(), 2);
    // February mixes both sides: tier 6 comes from b and 100 points from a.
    EXPECT_EQ(merged->months[1]->tierReached, 6);
    EXPECT_EQ(merged->months[1]->points, 100);
    EXPECT_NE(merged->months[6], b.months[6]);  // a copy, not the same record
}
