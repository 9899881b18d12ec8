#pragma once
#include <map>
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"

/// Every season badge the user holds, by year and month, and the one still waiting to be presented.
/// Loading merges into what is already held, so a restored save never loses a badge.
class TavoLeaguesSeasonsBadgeArchives : public KivoISaveable {
  public:
    static constexpr const char* OLDEST_YEAR_ARCHIVE_KEY = "OldestYearArchive";
    static constexpr const char* NEWEST_YEAR_ARCHIVE_KEY = "NewestYearArchive";
    static constexpr const char* NUM_UNSEEN_BADGES_EARNED_KEY = "NUM_UNSEEN_BADGES_EARNED";
    static constexpr const char* BADGE_EARNED_DATE_KEY = "BADGE_EARNED_DATE";

    std::map<int, Shared<TavoLeaguesSeasonsYearArchive>> archivedYears;
    /// The range of years on record; it may hold years without badges, which are not kept on load.
    int oldestYearOnRecord = -1;
    int newestYearOnRecord = -1;
    DateTime pendingBadgeEarnedTime = DateTime::MinValue;

    Shared<TavoLeaguesSeasonsYearArchive> GetArchiveForYear(int year, bool createIfDoesntExist);
    Shared<TavoLeaguesSeasonsMonthArchive> GetArchiveForMonth(int month, int year, bool createIfDoesntExist);
    Shared<TavoLeaguesSeasonsMonthArchive> GetArchiveForMonth(const DateTime& date, bool createIfDoesntExist);
    static int GetMonthFromDate(const DateTime& date) { return date.month(); }

    Shared<TavoLeaguesSeasonsMonthArchive> SetDataForMonth(const DateTime& date, int tier, int points, int series);
    Shared<TavoLeaguesSeasonsMonthArchive> SetDataForMonth(int month, int year, int tier, int points, int series);
    Shared<TavoLeaguesSeasonsMonthArchive> SetBadgeEarned(const DateTime& date, int tier, int points, int series);

    /// The nearest year with badges after (next) or before the given one; null when there is none.
    Shared<TavoLeaguesSeasonsYearArchive> GetNextOrPreviousYearFromGivenYear(int givenYear, bool next);
    bool HasLatestYear() const { return newestYearOnRecord != -1; }
    bool HasOldestYear() const { return oldestYearOnRecord != -1; }

    /// The tier of the latest badge; year -1, month 1 and -1 when there is none.
    int GetLastEarnedTier(int& year, int& month) const;
    std::string GetLastEarnedBadgeFormattedText() const;
    /// Year, month abbreviation and tier title run together; empty for a tier outside the ladder.
    static std::string GetBadgeFormattedText(int month, int year, int tier);
    std::map<int, Shared<TavoLeaguesSeasonsYearArchive>>& GetAllYearArchives() { return archivedYears; }

    /// Badges for the given number of calendar months before this one; the pending badge is untouched.
    void RestoreBadges(int numBadges, int tier, int points, int series);

    bool HasPendingBadgeEarnedDate(DateTime& date) const;
    bool IsPendingBadgeEarnedDateValid(const DateTime& date) const;
    void ResetPendingBadgeEarned() { pendingBadgeEarnedTime = DateTime::MinValue; }

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};
