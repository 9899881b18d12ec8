/*
 * Checks the record of monthly season badges: how badges of one month are merged, how the latest
 * is found, and what survives saving and loading. Months are held under years, while the oldest
 * and newest year form a separate range that can include years without an entry. The tests rely on
 * that difference, since moving between years walks the range but stops only at years that have an
 * entry.
 */
#include <gtest/gtest.h>

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Exception.h"
#include "leagues/seasons/TavoLeaguesSeasonsBadgeArchives.h"

TEST(SeasonsBadgeArchives, EmptyArchivesHaveNoLastBadge) {
    TavoLeaguesSeasonsBadgeArchives archives;
    // The variables start at 0 so that the -1 and 1 below show that both are written even when
    // there is no badge to report.
    int year = 0, month = 0;
    EXPECT_EQ(archives.GetLastEarnedTier(year, month), -1);
    EXPECT_EQ(year, -1);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(archives.GetLastEarnedBadgeFormattedText(), "");
    EXPECT_FALSE(archives.HasLatestYear());
    EXPECT_FALSE(archives.IsPendingBadgeEarnedDateValid(DateTime(2025, 1, 1)));
}

TEST(SeasonsBadgeArchives, OneMonthKeepsTheBestOfTwoBadgesAndTheLatestBadgeIsFound) {
    TavoLeaguesSeasonsBadgeArchives archives;
    // Best is judged for each value alone: tiers 4 and 2 keep 4, points 500 and 700 keep 700, so
    // the month combines two badges. The 2023 badge is entered last, which shows that latest goes
    // by date and not by order of entry.
    archives.SetDataForMonth(3, 2024, 4, 500, -1);
    archives.SetDataForMonth(3, 2024, 2, 700, -1);
    archives.SetDataForMonth(11, 2023, 5, 900, -1);
    auto march = archives.GetArchiveForMonth(DateTime(2024, 3, 9), false);
    ASSERT_NE(march, nullptr);
    EXPECT_EQ(march->tierReached, 4);
    EXPECT_EQ(march->points, 700);
    EXPECT_EQ(archives.GetArchiveForYear(2024, false)->badgeCount(), 1);
    int year = 0, month = 0;
    EXPECT_EQ(archives.GetLastEarnedTier(year, month), 4);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(archives.oldestYearOnRecord, 2023);
    EXPECT_EQ(archives.newestYearOnRecord, 2024);
    // Month 13 is refused with an exception even when the caller asks for a missing entry to be
    // created.
    EXPECT_THROW(archives.GetArchiveForMonth(13, 2024, true), ArgumentOutOfRangeException);
}

TEST(SeasonsBadgeArchives, YearsWithoutBadgesStayInTheRangeButNotInTheRecordAfterLoading) {
    KivoDictionaryStorage store;
    {
        TavoLeaguesSeasonsBadgeArchives archives;
        // Passing true creates the year, which widens the range to 2023 without adding a badge.
        archives.GetArchiveForYear(2023, true);  // opened in the collection, never earned
        archives.SetBadgeEarned(DateTime(2024, 5, 1), 1, 150, -1);
        store.SaveMyDataWithPrefix(archives, "SeasonsBadgeArchives");
    }
    // The key is built from the prefix, the year and the month counted from zero, so May 2024
    // appears as 2024 followed by 4. Changing that numbering would make existing saves unreadable.
    EXPECT_TRUE(store.HasKey("SeasonsBadgeArchives20244TIER"));
    TavoLeaguesSeasonsBadgeArchives loaded;
    // May holds tier 3 with 100 points here and tier 1 with 150 in the store. Merging keeps the
    // higher of each, which gives tier 3 and 150 points.
    loaded.SetDataForMonth(5, 2024, 3, 100, -1);  // loading merges into what is held
    store.LoadMyDataWithPrefix(loaded, "SeasonsBadgeArchives");
    EXPECT_EQ(loaded.oldestYearOnRecord, 2023);
    EXPECT_EQ(loaded.newestYearOnRecord, 2024);
    EXPECT_EQ(loaded.archivedYears.count(2023), 0u);
    auto may = loaded.GetArchiveForMonth(5, 2024, false);
    ASSERT_NE(may, nullptr);
    EXPECT_EQ(may->tierReached, 3);
    EXPECT_EQ(may->points, 150);
    EXPECT_EQ(loaded.pendingBadgeEarnedTime, DateTime(2024, 5, 1));
    // 2023 is within the range but has no entry, so going back from 2024 finds nothing. Going
    // forward from 2023 still works, as the starting year needs no entry.
    EXPECT_EQ(loaded.GetNextOrPreviousYearFromGivenYear(2024, false), nullptr);
    EXPECT_EQ(loaded.GetNextOrPreviousYearFromGivenYear(2023, true), loaded.archivedYears[2024]);
    EXPECT_EQ(loaded.GetNextOrPreviousYearFromGivenYear(2024, true), nullptr);
}

TEST(SeasonsBadgeArchives, YearArrowsSkipYearsWithoutAnEntry) {
    TavoLeaguesSeasonsBadgeArchives archives;
    archives.SetDataForMonth(1, 2020, 0, 0, -1);
    archives.SetDataForMonth(1, 2023, 0, 0, -1);
    // The range is widened by hand past both entries. From 2020 forward the search must pass 2021
    // and 2022 to reach 2023, and from 2023 it must run through 2025 and end with null.
    archives.oldestYearOnRecord = 2019;
    archives.newestYearOnRecord = 2025;
    EXPECT_EQ(archives.GetNextOrPreviousYearFromGivenYear(2020, true)->year, 2023);
    EXPECT_EQ(archives.GetNextOrPreviousYearFromGivenYear(2023, false)->year, 2020);
    EXPECT_EQ(archives.GetNextOrPreviousYearFromGivenYear(2023, true), nullptr);
    EXPECT_EQ(archives.GetNextOrPreviousYearFromGivenYear(2020, false), nullptr);
}
