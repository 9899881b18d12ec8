// The daily-challenge archives: statuses and totals, crowns and trophies, the playable window,
// the search for the next date, and the record kept through saves that are damaged or missing.
#include "DailyTestSupport.h"

using Status = KivoDailyChallengeStatus;
using Trophy = KivoDailyChallengeTrophyType;
using Archives = KivoDailyChallengesArchives;

namespace {

class ArchivesTest : public DailyTest {
  protected:
    // Completes days 1 to count. Later calls with a larger count repeat the earlier days, which is
    // harmless because a day is counted once: 9 and then 10 gives 10 crowns, not 19.
    void CompleteDays(int year, int month, int count) {
        for (int day = 1; day <= count; ++day) Complete(DateTime(year, month, day));
    }
    // Starts empty for each test, so a key found in it was put there by that test.
    KivoDictionaryStorage store;
};

TEST_F(ArchivesTest, TrophiesFollowTheMonthsCrowns) {
    CompleteDays(2025, 4, 9);
    EXPECT_EQ(archives().GetCurrentTrophyForMonth(DateTime(2025, 4, 1)), Trophy::None);
    // The second argument adds crowns that are not yet earned: 9 recorded plus 1 reaches the 10
    // needed for bronze.
    EXPECT_EQ(archives().GetCurrentTrophyForMonth(DateTime(2025, 4, 1), 1), Trophy::Bronze);
    EXPECT_EQ(archives().GetNextTrophyForMonth(DateTime(2025, 4, 1)), Trophy::Bronze);
    CompleteDays(2025, 4, 10);
    // The day within the date doesn't matter; it only names the month.
    EXPECT_EQ(archives().GetCurrentTrophyForMonth(DateTime(2025, 4, 9)), Trophy::Bronze);
    CompleteDays(2025, 4, 20);
    EXPECT_EQ(archives().GetCurrentTrophyForMonth(DateTime(2025, 4, 1)), Trophy::Silver);
    // Gold needs every day of the month, 30 for April, so no next trophy is left.
    CompleteDays(2025, 4, 30);
    EXPECT_EQ(archives().GetCurrentTrophyForMonth(DateTime(2025, 4, 1)), Trophy::Gold);
    EXPECT_EQ(archives().GetNextTrophyForMonth(DateTime(2025, 4, 1)), Trophy::None);

    CompleteDays(2024, 2, 28);
    // The gold limit follows the calendar: in the leap year 2024 February needs 29, and 28 crowns
    // still give silver.
    EXPECT_EQ(Archives::GetNumCrownsNeededForTrophy(Trophy::Gold, DateTime(2024, 2, 1)), 29);
    EXPECT_EQ(archives().GetCurrentTrophyForMonth(DateTime(2024, 2, 1)), Trophy::Silver);
    Complete(DateTime(2024, 2, 29));
    EXPECT_EQ(archives().GetCurrentTrophyForMonth(DateTime(2024, 2, 1)), Trophy::Gold);
    // One trophy counts per month, the highest: April 2025 and February 2024 make 2, without the
    // bronze and silver passed on the way.
    EXPECT_EQ(archives().GetTotalNumberOfTrophiesEarned(), 2);
    EXPECT_EQ(Archives::GetNumCrownsNeededForTrophy(Trophy::None, DateTime(2024, 2, 1)), -1);
}

TEST_F(ArchivesTest, ADayKeepsItsBestStatusAndCountsOnce) {
    const DateTime day(2025, 3, 10);
    archives().SetDataForDay(day, Status::CompletedOnTime, 40, 300, 60);
    // The second win is better in score and time but worse in status and moves. Each value is
    // merged separately, so the record ends up with on time, score 70, time 200 and 60 moves, a
    // mix of both games.
    archives().SetDataForDay(day, Status::CompletedLate, 70, 200, 80);
    auto record = archives().GetArchiveForDay(day, false);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->status, Status::CompletedOnTime);
    EXPECT_EQ(record->score, 70);
    EXPECT_EQ(record->time, 200);
    EXPECT_EQ(record->moves, 60);
    // The totals count days and not wins, so the second win of the same day adds nothing.
    EXPECT_EQ(archives().totalChallengesCompleted, 1);
    EXPECT_EQ(archives().totalChallengesCompletedOnTime, 1);
    EXPECT_EQ(archives().GetNumberOfJeweledCrowns(), 1);

    archives().SetDataForDay(DateTime(2025, 3, 11), Status::CompletedLate, 5, 90, 30);
    EXPECT_EQ(archives().totalChallengesCompletedLate(), 1);
    // With true only on-time crowns count, which leaves out the late win of 11 March; with false
    // both days count.
    EXPECT_EQ(archives().GetNumEarnedCrownsForMonth(DateTime(2025, 3, 1), true), 1);
    EXPECT_EQ(archives().GetNumEarnedCrownsForMonth(DateTime(2025, 3, 1), false), 2);
}

TEST_F(ArchivesTest, ANewDayTakesTheFirstTimeAndMoveCount) {
    // A new record holds -1 for none; the first win's values must stay, not the -1.
    const DateTime day(2025, 3, 12);
    // Viewing first creates the record without a time or move count, so the win below has to fill
    // an existing record.
    archives().MarkChallengeViewed(day);
    archives().SetDataForDay(day, Status::CompletedOnTime, 12, 240, 55);
    auto record = archives().GetArchiveForDay(day, false);
    EXPECT_EQ(record->time, 240);
    EXPECT_EQ(record->moves, 55);
    archives().SetDataForDay(day, Status::CompletedOnTime, 3, -1, -1);
    EXPECT_EQ(record->time, 240) << "a value given as none leaves the recorded one";

    // The left record has no time or moves, so the merged one takes 80 and 7 from the right.
    // Attempts are added, 2 + 3 = 5, where the status takes the further one.
    KivoDailyChallengesDayArchive a, b;
    a.status = Status::Viewed;
    b.status = Status::CompletedLate;
    b.time = 80;
    b.moves = 7;
    (*a.attemptedGameTypes)[0] = 2;
    (*b.attemptedGameTypes)[0] = 3;
    auto merged = KivoDailyChallengesDayArchive::Merge(a, b);
    EXPECT_EQ(merged->status, Status::CompletedLate);
    EXPECT_EQ(merged->time, 80);
    EXPECT_EQ(merged->moves, 7);
    EXPECT_EQ((*merged->attemptedGameTypes)[0], 5);
}

TEST_F(ArchivesTest, ViewingAndAttemptingMoveTheStatusForward) {
    const DateTime day(2025, 3, 13);
    archives().MarkChallengeViewed(day);
    EXPECT_EQ(archives().GetStatusForDay(day), Status::Viewed);
    archives().MarkChallengeAttempted(day);
    EXPECT_EQ(archives().GetStatusForDay(day), Status::Attempted);
    archives().SetDataForDay(day, Status::CompletedLate, 1, 1, 1);
    // Playing again after a win adds to the attempts but can't pull the status back. The count is
    // 2, one for each MarkChallengeAttempted; SetDataForDay adds none.
    archives().MarkChallengeAttempted(day);
    EXPECT_EQ(archives().GetStatusForDay(day), Status::CompletedLate);
    EXPECT_EQ(archives().GetNumTimesDealAttempted(day, false), 2);
    archives().MarkChallengeViewed(day);
    EXPECT_EQ(archives().GetStatusForDay(day), Status::CompletedLate);

    // The lookup with false finds nothing on an untouched day, but the attempt query that follows
    // creates a record for it. That also moves the oldest month on record back to January, so a
    // query that looks harmless changes what will be saved.
    EXPECT_FALSE(archives().GetArchiveForDay(DateTime(2025, 1, 2), false));
    EXPECT_EQ(archives().GetNumTimesDealAttempted(DateTime(2025, 1, 2), false), 0);
    EXPECT_TRUE(archives().GetArchiveForDay(DateTime(2025, 1, 2), false)) << "asking makes the record";
    EXPECT_EQ(archives().oldestMonthOnRecord, DateTime(2025, 1, 1));
}

TEST_F(ArchivesTest, ThePlayableWindowRunsFromLastMonthToAWeekAhead) {
    // The bound is the first day of the previous month and is itself excluded: 1 February is
    // refused and 2 February is accepted. At the other end the seventh day ahead, 22 March, is
    // still included.
    EXPECT_EQ(Archives::GetOldestPlayableDate(DateTime(2025, 3, 15, 12, 0, 0)), DateTime(2025, 2, 1));
    const std::vector<std::pair<DateTime, bool>> cases = {
        {DateTime(2025, 1, 31), false}, {DateTime(2025, 2, 1), false}, {DateTime(2025, 2, 2), true},
        {DateTime(2025, 3, 15), true},  {DateTime(2025, 3, 22), true}, {DateTime(2025, 3, 23), false},
    };
    for (const auto& [date, playable] : cases)
        EXPECT_EQ(Archives::CheckIfDateIsPlayable(date), playable) << date.ToShortDateString();

    EXPECT_EQ(archives().GetOldestViewableMonth(DateTime(2025, 3, 15)), DateTime(2025, 2, 1));
    // A record older than the window extends what can be viewed, back to November 2024, but not
    // what can be played.
    Complete(DateTime(2024, 11, 3));
    EXPECT_EQ(archives().GetOldestViewableMonth(DateTime(2025, 3, 15)), DateTime(2024, 11, 1));
    // The week ahead decides: 28 March plus 7 days falls in April, while 20 March plus 7 is 27
    // March and stays in the month.
    EXPECT_EQ(Archives::GetNewestViewableMonth(DateTime(2025, 3, 28)).month(), 4);
    EXPECT_EQ(Archives::GetNewestViewableMonth(DateTime(2025, 3, 20)), DateTime(2025, 3, 20));

    Destroy(&time->node());
    // The frame is ended so that the destruction has taken effect before the window is asked for
    // again.
    SceneManager::instance().EndOfFrame();
    EXPECT_FALSE(Archives::CheckIfDateIsPlayable(DateTime(2025, 3, 15))) << "no trusted clock, nothing to play";
}

TEST_F(ArchivesTest, TheSearchOffersOpenDaysAheadFirstThenTheNearestBehind) {
    const DateTime today(2025, 3, 15);
    Complete(today);
    Complete(today.AddDays(2));
    std::vector<DateTime> found = archives().GetNextAvailableDailyChallengeDates(today, today, 10, nullptr);
    // Ahead there are 6 open days up to the limit of 7, since day 2 is completed. The remaining 4
    // of the 10 come from behind, nearest first. Today is completed and so is left out.
    const std::vector<DateTime> expected = {today.AddDays(1),  today.AddDays(3), today.AddDays(4),  today.AddDays(5),
                                            today.AddDays(6),  today.AddDays(7), today.AddDays(-1), today.AddDays(-2),
                                            today.AddDays(-3), today.AddDays(-4)};
    EXPECT_EQ(found, expected);
    // Ignored dates are skipped as if completed, so the first hit moves from day 1 to day 3.
    const std::vector<DateTime> ignore = {today.AddDays(1)};
    EXPECT_EQ(archives().GetNextAvailableDailyChallengeDates(today, today, 1, &ignore),
              std::vector<DateTime>{today.AddDays(3)});

    // From a date the window has left, the search starts on the current day, whatever its hour.
    const DateTime midday(2025, 3, 15, 12, 0, 0);
    // The result equals the list found from midnight of the 15th, so the hour of midday must not
    // leak into the dates returned.
    const std::vector<DateTime> fromOld =
        archives().GetNextAvailableDailyChallengeDates(DateTime(2024, 12, 5), midday, 10, nullptr);
    EXPECT_EQ(fromOld, expected);

    // Completes everything from 1 February to the end of the week ahead. Including 1 February
    // leaves no open day in that month, so the month search below has to move on to 31 January.
    for (DateTime d(2025, 2, 1); d <= today.AddDays(7); d = d.AddDays(1)) Complete(d);
    EXPECT_TRUE(archives().GetNextAvailableDailyChallengeDates(today, today, 10, nullptr).empty());
    // The form that returns a single date can't report an empty result; with nothing open it gives
    // back today, although today is completed.
    EXPECT_EQ(archives().GetNextAvailableDailyChallengeDate(today, today), today);
    // The limit is the window of the month's last day: January's open days count for February.
    EXPECT_EQ(archives().GetNextAvailableDailyChallengeDateInMonth(DateTime(2025, 2, 1)), DateTime(2025, 1, 31));
    // The returned record is the stored one, so writing its status reopens the day for the
    // searches that follow.
    archives().GetArchiveForDay(DateTime(2025, 2, 20), false)->status = Status::Attempted;
    EXPECT_EQ(archives().GetNextAvailableDailyChallengeDateInMonth(DateTime(2025, 2, 1)), DateTime(2025, 2, 20));
    // 22 and 21 February are completed, so the search back from the 22nd stops at the reopened
    // 20th.
    EXPECT_EQ(archives().GetMostRecentIncompleteDate(DateTime(2025, 2, 22)), DateTime(2025, 2, 20));
}

TEST_F(ArchivesTest, TheRecordComesBackFromItsKeys) {
    archives().SetDataForDay(DateTime(2025, 6, 5), Status::CompletedOnTime, 33, 120, 40);
    archives().MarkChallengeViewed(DateTime(2025, 6, 6));
    archives().SetDataForDay(DateTime(2025, 4, 1), Status::CompletedLate, 1, 2, 3);
    store.SaveMyDataWithPrefix(archives(), "DailyChallengesArchives");
    // Keys are the prefix, the month code, the day index from zero and the field name: 24305 is
    // June 2025, and the 4 after it is the 5th.
    EXPECT_EQ(store.GetInt("DailyChallengesArchives243054SCORE", 0), 33);
    // The fallback of -5 tells a stored zero from a missing key, so this proves that the zero
    // attempts were written.
    EXPECT_EQ(store.GetInt("DailyChallengesArchives243054GAME_TYPE0", -5), 0);
    EXPECT_EQ(store.GetInt("DailyChallengesArchives24305NumDays", 0), 30);
    // The two bounds span April to June 2025, so May lies between them with no record of its own.
    EXPECT_EQ(store.GetInt("DailyChallengesArchivesOldestMonthArchiveCode", 0), 24303);
    EXPECT_EQ(store.GetInt("DailyChallengesArchivesNewestMonthArchiveCode", 0), 24305);

    KivoDailyChallengesArchives loaded;
    store.LoadMyDataWithPrefix(loaded, "DailyChallengesArchives");
    EXPECT_EQ(loaded.GetStatusForDay(DateTime(2025, 6, 5)), Status::CompletedOnTime);
    EXPECT_EQ(loaded.GetStatusForDay(DateTime(2025, 6, 6)), Status::Viewed);
    EXPECT_EQ(loaded.GetArchiveForDay(DateTime(2025, 6, 5), false)->time, 120);
    // The viewed day of 6 June is loaded but not counted; the two are 5 June and 1 April.
    EXPECT_EQ(loaded.totalChallengesCompleted, 2);
    EXPECT_EQ(loaded.totalChallengesCompletedOnTime, 1);
    EXPECT_EQ(loaded.oldestMonthOnRecord, DateTime(2025, 4, 1));
    EXPECT_FALSE(loaded.GetArchiveForMonth(DateTime(2025, 5, 1), false)) << "a month never saved stays away";
}

TEST_F(ArchivesTest, MissingAttemptsAndEmptyDaysLoadAsTheStatusSays) {
    const std::string month = "DailyChallengesArchives24303";
    store.SetInt("DailyChallengesArchivesOldestMonthArchiveCode", 24303);
    store.SetInt("DailyChallengesArchivesNewestMonthArchiveCode", 24303);
    store.SetInt(month + "NumDays", 31);
    // No attempt counts are stored for these days. A completed day must have been played, so it
    // loads with 1 attempt, while a viewed one gets 0.
    store.SetInt(month + "0STATUS", int(Status::CompletedLate));
    store.SetInt(month + "1STATUS", int(Status::Viewed));
    store.SetInt(month + "2STATUS", int(Status::NeverAttempted));
    // A score alone does not make a record: with the status NeverAttempted the day loads as
    // absent.
    store.SetInt(month + "2SCORE", 99);
    KivoDailyChallengesArchives loaded;
    store.LoadMyDataWithPrefix(loaded, "DailyChallengesArchives");
    EXPECT_EQ(loaded.GetArchiveForDay(DateTime(2025, 4, 1), false)->attemptsFor(0), 1);
    EXPECT_EQ(loaded.GetArchiveForDay(DateTime(2025, 4, 2), false)->attemptsFor(0), 0);
    EXPECT_FALSE(loaded.GetArchiveForDay(DateTime(2025, 4, 3), false));
}

TEST_F(ArchivesTest, ADamagedOrMissingSaveLeavesAUsableRecord) {
    KivoDailyChallengesArchives empty;
    store.LoadMyDataWithPrefix(empty, "DailyChallengesArchives");
    // Loading from an empty store is the normal first start and must leave no months behind.
    EXPECT_FALSE(empty.hasPlayedAnyChallenges());
    EXPECT_TRUE(empty.archivedMonths.empty());

    const std::string month = "DailyChallengesArchives24303";
    store.SetInt("DailyChallengesArchivesOldestMonthArchiveCode", 24303);
    // A bound this far off must not turn the load into a walk over billions of months.
    store.SetInt("DailyChallengesArchivesNewestMonthArchiveCode", 2000000000);
    // The slot count is capped on load, so a damaged number can't size the month.
    store.SetInt(month + "NumDays", 1000000);
    store.SetInt(month + "0STATUS", 99);
    store.SetInt(month + "1STATUS", int(Status::CompletedOnTime));
    // The text where a number belongs is reported as an error, yet the day keeps its status and
    // still counts as completed.
    store.SetString(month + "1SCORE", "not a number");
    KivoDailyChallengesArchives loaded;
    {
        ExpectErrors guard{"SCORE"};
        store.LoadMyDataWithPrefix(loaded, "DailyChallengesArchives");
    }
    auto record = loaded.GetArchiveForMonth(DateTime(2025, 4, 1), false);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->numDays(), KivoDailyChallengesMonthArchive::MAX_SLOTS);
    EXPECT_FALSE(record->days[0]) << "a status of none of ours is no record";
    EXPECT_EQ(loaded.GetStatusForDay(DateTime(2025, 4, 2)), Status::CompletedOnTime);
    // No total is stored here, so this one is counted from the days that were loaded.
    EXPECT_EQ(loaded.totalChallengesCompleted, 1);

    // A month whose count is damaged to nothing keeps its days; one without days is still no month.
    for (int32_t count : {0, -1}) {
        store.SetInt(month + "NumDays", count);
        Archives damaged;
        // The damaged score is still in the store, so each of these loads reports it again.
        ExpectErrors guard{"SCORE"};
        store.LoadMyDataWithPrefix(damaged, "DailyChallengesArchives");
        EXPECT_EQ(damaged.GetStatusForDay(DateTime(2025, 4, 2)), Status::CompletedOnTime) << count;
        EXPECT_EQ(damaged.totalChallengesCompleted, 1) << count;
    }
    // Here the month has a count of 0 and no day keys at all, which is what separates it from the
    // case above.
    KivoDictionaryStorage noDays;
    noDays.SetInt("DailyChallengesArchivesOldestMonthArchiveCode", 24303);
    noDays.SetInt("DailyChallengesArchives24303NumDays", 0);
    Archives empty2;
    noDays.LoadMyDataWithPrefix(empty2, "DailyChallengesArchives");
    EXPECT_TRUE(empty2.archivedMonths.empty());

    KivoDictionaryStorage garbage;
    // A month code below zero names no month, so the load ends with nothing recorded.
    garbage.SetInt("DailyChallengesArchivesOldestMonthArchiveCode", -77);
    KivoDailyChallengesArchives none;
    garbage.LoadMyDataWithPrefix(none, "DailyChallengesArchives");
    EXPECT_FALSE(none.hasPlayedAnyChallenges());
}

// A damaged oldest or newest month code loses no month: the next save would drop every month not read.
TEST_F(ArchivesTest, ADamagedMonthBoundKeepsTheSavedMonths) {
    // Names the bound to damage and the number to put there.
    struct Case {
        const char* key;
        std::optional<int32_t> value;  // none deletes the key
    };
    // The record below spans 24298, November 2024, to 24302, March 2025. The oldest bound is tried
    // too low, above every month and missing; the newest is tried before the real oldest month, as
    // 24290, and below zero.
    for (const Case& c : {Case{"OldestMonthArchiveCode", 0}, Case{"OldestMonthArchiveCode", 2147483647},
                          Case{"OldestMonthArchiveCode", std::nullopt}, Case{"NewestMonthArchiveCode", 24290},
                          Case{"NewestMonthArchiveCode", -5}}) {
        // Saved anew for each case, so that only one bound is damaged at a time.
        KivoDictionaryStorage saved;
        {
            Archives record;
            record.SetDataForDay(DateTime(2024, 11, 3), Status::CompletedOnTime, 1, 2, 3);
            record.SetDataForDay(DateTime(2025, 3, 2), Status::CompletedLate, 1, 2, 3);
            saved.SaveMyDataWithPrefix(record, "DailyChallengesArchives");
        }
        const std::string key = std::string("DailyChallengesArchives") + c.key;
        if (c.value)
            saved.SetInt(key, *c.value);
        else
            saved.DeleteKey(key);
        Archives loaded;
        saved.LoadMyDataWithPrefix(loaded, "DailyChallengesArchives");
        EXPECT_EQ(loaded.GetStatusForDay(DateTime(2024, 11, 3)), Status::CompletedOnTime) << key;
        EXPECT_EQ(loaded.GetStatusForDay(DateTime(2025, 3, 2)), Status::CompletedLate) << key;
        EXPECT_EQ(loaded.totalChallengesCompleted, 2) << key;
        // The oldest month comes from the months found and not from the damaged key.
        EXPECT_EQ(loaded.oldestMonthOnRecord, DateTime(2024, 11, 1)) << key;
    }
}

TEST_F(ArchivesTest, ALoadedMonthThatCannotMergeIsKept) {
    archives().MarkChallengeViewed(DateTime(2025, 4, 7));  // a 30-slot April in memory
    const std::string month = "DailyChallengesArchives24303";
    store.SetInt("DailyChallengesArchivesOldestMonthArchiveCode", 24303);
    store.SetInt("DailyChallengesArchivesNewestMonthArchiveCode", 24303);
    // The saved April claims 31 slots against the 30 in memory. Merging needs equal counts, so it
    // reports an error, and the saved win must still come through.
    store.SetInt(month + "NumDays", 31);
    store.SetInt(month + "4STATUS", int(Status::CompletedOnTime));
    {
        ExpectErrors guard{"do not have the same number of days"};
        store.LoadMyDataWithPrefix(archives(), "DailyChallengesArchives");
    }
    EXPECT_EQ(archives().GetStatusForDay(DateTime(2025, 4, 5)), Status::CompletedOnTime);
    EXPECT_EQ(archives().totalChallengesCompleted, 1);
}

TEST_F(ArchivesTest, MonthsOfTheCloudMergeIn) {
    Complete(DateTime(2025, 3, 1));
    KivoDailyChallengesArchives cloud;
    // March exists on both sides with different days and has to be combined, while January exists
    // only in the cloud and is added whole.
    cloud.SetDataForDay(DateTime(2025, 3, 2), Status::CompletedLate, 0, 0, 0);
    cloud.SetDataForDay(DateTime(2025, 1, 9), Status::CompletedOnTime, 0, 0, 0);
    archives().MergeNewDataFromCloud(&cloud);
    // Null stands for no cloud data and leaves the record as it is.
    archives().MergeNewDataFromCloud(nullptr);
    EXPECT_EQ(archives().totalChallengesCompleted, 3);
    // On time are 1 March and 9 January; 2 March is the late one. The totals and the oldest month
    // are brought up to date by the merge itself.
    EXPECT_EQ(archives().totalChallengesCompletedOnTime, 2);
    EXPECT_EQ(archives().oldestMonthOnRecord, DateTime(2025, 1, 1));
    archives().ClearAllData();
    EXPECT_FALSE(archives().hasPlayedAnyChallenges());
    EXPECT_EQ(archives().GetTotalNumberOfCrownsEarned(), 0);
}

TEST(DailyMonthArchive, DaysOutsideTheMonthThrow) {
    // Days count from 1, so in a month of 28 both 0 and 29 are out of range and 28 is the last
    // valid one.
    KivoDailyChallengesMonthArchive month(28);
    EXPECT_THROW(month.GetArchiveForDay(0, true), ArgumentOutOfRangeException);
    EXPECT_THROW(month.GetArchiveForDay(29, true), ArgumentOutOfRangeException);
    EXPECT_THROW(month.SetArchiveForDay(29, nullptr), ArgumentOutOfRangeException);
    // With true, asking for an empty day creates its record, so the result is never empty for a
    // valid day.
    EXPECT_TRUE(month.GetArchiveForDay(28, true));
    // The code is year times 12 plus the month counted from zero: 2025 * 12 + 5 = 24305.
    // Consecutive months therefore have consecutive codes, also across a year end.
    EXPECT_EQ(Archives::GetMonthCode(2025, 6), 24305);
    EXPECT_EQ(Archives::GetDateFromMonthCode(24305), DateTime(2025, 6, 1));
    EXPECT_EQ(Archives::GetMonthCode(std::nullopt), Archives::INVALID_MONTH_CODE);
}

}  // namespace
