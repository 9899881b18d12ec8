/*
 * Holds the user's whole history of daily challenges as one saveable object, with month records in
 * an ordered map and day records inside the months. Callers reach a day through its month, and
 * only the calls that take a create flag, or that mark or set a day, are meant to add one. Two
 * running totals and the oldest month on record sit beside the map and answer the quick questions
 * without a walk through it. Crowns and trophies are asked for by month, and month codes turn a
 * month into one number.
 */
#pragma once
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "daily/challenges/archives/KivoDailyChallengesMonthArchive.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

/// The record of every daily challenge the user met, by month: statuses, crowns and trophies, the
/// dates that can still be viewed and played, and the search for the next date to offer.
class KivoDailyChallengesArchives : public KivoISaveable {
  public:
    using Day = KivoDailyChallengesDayArchive;
    using Month = KivoDailyChallengesMonthArchive;
    using Status = KivoDailyChallengeStatus;
    using Trophy = KivoDailyChallengeTrophyType;

    // Bronze and silver have fixed crown counts, while GetNumCrownsNeededForTrophy also takes the
    // month, because months differ in how many days can earn a crown.
    static constexpr int32_t NUM_CROWNS_FOR_BRONZE_TROPHY = 10;
    static constexpr int32_t NUM_CROWNS_FOR_SILVER_TROPHY = 20;
    // No real month can collide with this value: by the formula below, even January of year 1 has
    // code 12.
    static constexpr int32_t INVALID_MONTH_CODE = INT32_MIN;
    // Name under which a value is stored; if it is renamed, values already saved under the old
    // name are no longer found.
    static constexpr const char* OLDEST_MONTH_KEY = "OldestMonthArchiveCode";
    static constexpr const char* NEWEST_MONTH_KEY = "NewestMonthArchiveCode";
    /// How far below the newest month a load looks for months when the oldest one's code is damaged.
    static constexpr int32_t MONTHS_LOOKED_FOR_WITHOUT_OLDEST = 600;

    /// Keyed by the first day of the month.
    std::map<DateTime, Shared<Month>> archivedMonths;
    // Counts late and on-time completions together, so it must never fall below
    // totalChallengesCompletedOnTime.
    int32_t totalChallengesCompleted = 0;
    int32_t totalChallengesCompletedOnTime = 0;
    // Empty until a month is on record; hasPlayedAnyChallenges depends on this alone and not on
    // the totals.
    std::optional<DateTime> oldestMonthOnRecord;

    // Derived, not stored: 12 completed with 9 of them on time gives 3 late. Both totals have to
    // change together for this to stay right.
    int32_t totalChallengesCompletedLate() const { return totalChallengesCompleted - totalChallengesCompletedOnTime; }
    std::optional<DateTime> newestMonthOnRecord() const;
    // Can be true while hasCompletedAnyChallenges is false, since a month on record need not hold
    // a completed day.
    bool hasPlayedAnyChallenges() const { return oldestMonthOnRecord.has_value(); }
    bool hasCompletedAnyChallenges() const { return totalChallengesCompleted > 0; }

    // ---- month codes: year * 12 + month - 1
    static int32_t GetMonthCode(const std::optional<DateTime>& date);
    // Codes of neighbouring months differ by 1 even across a year's end: December 2023 is 2023 *
    // 12 + 11 = 24287 and January 2024 is 2024 * 12 + 0 = 24288. Stepping through months is
    // therefore plain integer arithmetic.
    static int32_t GetMonthCode(int32_t year, int32_t month);
    // The way back from the formula: 24288 divided by 12 is 2024 with remainder 0, which stands
    // for January.
    static DateTime GetDateFromMonthCode(int32_t code);
    /// A code whose month lies in the calendar's years.
    static bool IsValidMonthCode(int32_t code);

    // ---- days and months
    Shared<Month> GetArchiveForMonth(const DateTime& date, bool createIfDoesntExist);
    Shared<Day> GetArchiveForDay(const DateTime& date, bool createIfDoesntExist);
    Status GetStatusForDay(const DateTime& date);
    // Accepts an empty pointer, so a day without a record counts as not completed. Late
    // completions count too.
    static bool HasChallengeBeenCompleted(const Shared<Day>& day) { return day && day->hasBeenCompleted(); }
    void MarkChallengeViewed(const DateTime& date);
    void MarkChallengeAttempted(const DateTime& date);
    /// Creates the day's record when it has none.
    int32_t GetNumTimesDealAttempted(const DateTime& date, bool useDealTypeFromCurrentDeal);
    void SetDataForDay(const DateTime& day, Status status, int32_t score, int32_t time, int32_t moves);

    // ---- crowns and trophies
    int32_t GetNumEarnedCrownsForMonth(const DateTime& month, bool jeweledOnly);
    static int32_t GetMaxNumCrownsForMonth(const DateTime& month);
    static int32_t GetNumCrownsNeededForTrophy(Trophy trophyType, const DateTime& month);
    Trophy GetCurrentTrophyForMonth(const DateTime& month, int32_t progressModifier = 0);
    Trophy GetNextTrophyForMonth(const DateTime& month);
    int32_t GetTotalNumberOfTrophiesEarned();
    int32_t GetTotalNumberOfCrownsEarned() const;
    int32_t GetNumberOfJeweledCrowns() const;

    // ---- dates
    static DateTime GetOldestPlayableDate(const DateTime& argDateFrom);
    static bool CheckIfDateIsPlayable(const DateTime& date);
    DateTime GetOldestViewableMonth(const DateTime& argCurrentTime) const;
    static DateTime GetNewestViewableMonth(const DateTime& argCurrentTime);
    std::vector<DateTime> GetNextAvailableDailyChallengeDates(const DateTime& argDateFrom,
                                                              const DateTime& argCurrentDate, int32_t argNumDates,
                                                              const std::vector<DateTime>* ignoreDates);
    std::vector<DateTime> GetNextAvailableDailyChallengeDates(const DateTime& argDateFrom,
                                                              const DateTime& argCurrentDate, int32_t argNumDates,
                                                              const std::vector<DateTime>* ignoreDates,
                                                              const DateTime& argPastDateLimit,
                                                              const DateTime& argFutureDateLimit);
    DateTime GetNextAvailableDailyChallengeDate(const DateTime& argDateFrom, const DateTime& argCurrentDate);
    std::optional<DateTime> GetNextAvailableDailyChallengeDateInMonth(const DateTime& month);
    DateTime GetMostRecentIncompleteDate(const DateTime& currentTime);
    bool AreAllPlayableDatesCompleted();

    // ---- the whole record
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    // The other record is read through a const pointer, so the merge result lands in this object
    // only.
    void MergeNewDataFromCloud(const KivoDailyChallengesArchives* cloudArchives);
    void ClearAllData();

  private:
    void NoteMonth(const DateTime& firstDay);
    void RecomputeTotals();
    bool IsAvailable(const DateTime& date, const std::vector<DateTime>* ignoreDates,
                     const std::vector<DateTime>& found);
};
