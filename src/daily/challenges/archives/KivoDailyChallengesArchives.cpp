/*
 * Keeps a player's record of daily challenges, one month archive per calendar month and day
 * archives inside it, and answers questions on crowns, trophies and open dates from it. Months sit
 * in a sorted map keyed by their first day without a time, and GetArchiveForMonth is the usual way
 * in. Two running totals and the oldest month are kept beside the map and have to change with it.
 * Saving writes each month under a numeric month code; loading walks the range of codes and merges
 * what it finds into memory, and a cloud record is merged month by month.
 */
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"

#include <algorithm>
#include <string>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoServerTimeManager.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "util/core/KivoUtil.h"

using Status = KivoDailyChallengeStatus;
using Trophy = KivoDailyChallengeTrophyType;

// ---- month codes

int32_t KivoDailyChallengesArchives::GetMonthCode(const std::optional<DateTime>& date) {
    // No date gives the invalid code, which is how an empty record is written to the save.
    return date ? GetMonthCode(date->year(), date->month()) : INVALID_MONTH_CODE;
}

// Months count from zero inside the code so that December stays in its own year. March 2024 gives
// 2024 * 12 + 2 = 24290, December 2024 gives 24299 and January 2025 follows with 24300.
int32_t KivoDailyChallengesArchives::GetMonthCode(int32_t year, int32_t month) { return year * 12 + month - 1; }

// Reverses the code: 24290 / 12 is 2024 and the remainder 2 plus 1 is March. The code has to be
// valid, as it is not checked here.
DateTime KivoDailyChallengesArchives::GetDateFromMonthCode(int32_t code) {
    return DateTime(code / 12, code % 12 + 1, 1);
}

// Accepts 12 (January of year 1) to 119999 (December 9999), so a damaged number is caught before a
// date is made from it.
bool KivoDailyChallengesArchives::IsValidMonthCode(int32_t code) {
    return code >= GetMonthCode(1, 1) && code <= GetMonthCode(9999, 12);
}

// The map is sorted by date, so its last key is the newest month; no separate field has to be kept
// in step.
std::optional<DateTime> KivoDailyChallengesArchives::newestMonthOnRecord() const {
    if (archivedMonths.empty()) return std::nullopt;
    return archivedMonths.rbegin()->first;
}

// ---- days and months

void KivoDailyChallengesArchives::NoteMonth(const DateTime& firstDay) {
    // Only ever moves the mark back. A later month leaves it alone, so months may be noted in any
    // order.
    if (!oldestMonthOnRecord || *oldestMonthOnRecord > firstDay) oldestMonthOnRecord = firstDay;
}

Shared<KivoDailyChallengesMonthArchive> KivoDailyChallengesArchives::GetArchiveForMonth(const DateTime& date,
                                                                                        bool createIfDoesntExist) {
    // Day and time are cut off, so any moment in a month finds the same record: 17 May 14:30 looks
    // up 1 May 00:00. A key made differently would create a second record for the month.
    const DateTime key = KivoUtil::GetFirstDayOfMonth(date).date();
    if (auto it = archivedMonths.find(key); it != archivedMonths.end()) return it->second;
    if (!createIfDoesntExist) return nullptr;
    // A new month is given the calendar's number of days, 29 for February 2024, and that count
    // matters later when two records are merged.
    auto month = MakeShared<Month>(DateTime::DaysInMonth(key.year(), key.month()));
    archivedMonths[key] = month;
    NoteMonth(key);
    return month;
}

Shared<KivoDailyChallengesDayArchive> KivoDailyChallengesArchives::GetArchiveForDay(const DateTime& date,
                                                                                    bool createIfDoesntExist) {
    Shared<Month> month = GetArchiveForMonth(date, createIfDoesntExist);
    // Null can mean that the month is missing or that its record has no slot for this day, so
    // callers test the result even when they asked for creation.
    if (!month || !month->IsValidDay(date.day())) return nullptr;
    return month->GetArchiveForDay(date.day(), createIfDoesntExist);
}

// Looks without creating, so asking about an untouched day leaves no trace in the record.
Status KivoDailyChallengesArchives::GetStatusForDay(const DateTime& date) {
    Shared<Day> day = GetArchiveForDay(date, false);
    return day ? day->status : Status::NeverAttempted;
}

// Only a day in the lowest state is raised, so looking again at an attempted or won challenge does
// not set it back.
void KivoDailyChallengesArchives::MarkChallengeViewed(const DateTime& date) {
    Shared<Day> day = GetArchiveForDay(date, true);
    if (day && day->status == Status::NeverAttempted) day->status = Status::Viewed;
}

namespace {

// Without a manager the attempts are booked under index 0.
int32_t DealTypeIndex(bool useDealTypeFromCurrentDeal) {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    return manager ? manager->GetDailyChallengeDealTypeIndex(useDealTypeFromCurrentDeal) : 0;
}

int32_t AvailableMonths() {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    return manager ? manager->numViewableMonths() : KivoDailyChallengesManager::NUM_VIEWABLE_MONTHS;
}

// Compares year and month only: 1 January 2025 is later than 31 December 2024, but 31 May is not
// later than 1 May.
bool IsLaterMonth(const DateTime& a, const DateTime& b) {
    return a.year() > b.year() || (a.year() == b.year() && a.month() > b.month());
}

}  // namespace

// The status rises only from the two states below an attempt, while the counter goes up on every
// call, so replaying a won day adds an attempt and keeps the win.
void KivoDailyChallengesArchives::MarkChallengeAttempted(const DateTime& date) {
    Shared<Day> day = GetArchiveForDay(date, true);
    if (!day) return;
    if (day->status == Status::NeverAttempted || day->status == Status::Viewed) day->status = Status::Attempted;
    day->AddAttempt(DealTypeIndex(true));
}

// Attempts are counted separately per deal type, and the flag decides which index is asked for.
// MarkChallengeAttempted always books with true.
int32_t KivoDailyChallengesArchives::GetNumTimesDealAttempted(const DateTime& date, bool useDealTypeFromCurrentDeal) {
    Shared<Day> day = GetArchiveForDay(date, true);
    return day ? day->attemptsFor(DealTypeIndex(useDealTypeFromCurrentDeal)) : 0;
}

void KivoDailyChallengesArchives::SetDataForDay(const DateTime& date, Status status, int32_t score, int32_t time,
                                                int32_t moves) {
    Shared<Day> day = GetArchiveForDay(date, true);
    if (!day) return;
    // Kept before anything is changed, because the totals are corrected by comparing the old
    // status with the new one.
    const Status old = day->status;
    // A day that was already completed is not counted a second time, however often it is played.
    if (!Day::IsCompleted(old)) {
        ++totalChallengesCompleted;
        if (Day::IsJeweled(status)) ++totalChallengesCompletedOnTime;
    }
    // Each value is bettered on its own, so the stored set can come from different games: 500
    // points in one and a shorter time in another are both kept.
    day->score = std::max(day->score, score);
    day->time = Day::SmallerRecorded(day->time, time);
    day->moves = Day::SmallerRecorded(day->moves, moves);
    // Normally only a higher status replaces the old one, so a poorer replay loses nothing. A
    // viewed day is the exception and gives way to whatever status is more than NeverAttempted,
    // wherever it stands in the enum's order.
    if (old < status || (old == Status::Viewed && status != Status::NeverAttempted)) day->status = status;
    // A day won before that now takes a jeweled status (a restore over a late crown) moves between
    // the on-time and late totals, so that they agree with what a reload counts.
    if (Day::IsCompleted(old) && Day::IsJeweled(old) != Day::IsJeweled(day->status))
        totalChallengesCompletedOnTime += Day::IsJeweled(day->status) ? 1 : -1;
}

// ---- crowns and trophies

int32_t KivoDailyChallengesArchives::GetNumEarnedCrownsForMonth(const DateTime& month, bool jeweledOnly) {
    Shared<Month> record = GetArchiveForMonth(month, false);
    return record ? record->GetNumCrownsEarned(jeweledOnly) : 0;
}

// A day can earn one crown, so the month's length is the maximum: 28 to 31.
int32_t KivoDailyChallengesArchives::GetMaxNumCrownsForMonth(const DateTime& month) {
    return DateTime::DaysInMonth(month.year(), month.month());
}

// Bronze and silver have fixed thresholds; gold takes every day of the month and so varies with
// it. A type without a threshold, such as None, gives -1.
int32_t KivoDailyChallengesArchives::GetNumCrownsNeededForTrophy(Trophy trophyType, const DateTime& month) {
    switch (trophyType) {
        case Trophy::Bronze:
            return NUM_CROWNS_FOR_BRONZE_TROPHY;
        case Trophy::Silver:
            return NUM_CROWNS_FOR_SILVER_TROPHY;
        case Trophy::Gold:
            return GetMaxNumCrownsForMonth(month);
        default:
            return -1;
    }
}

// Tested from the highest down, since enough crowns for gold also satisfy the lower thresholds.
// The modifier lets a caller ask ahead: 29 crowns in a 30-day month with a modifier of 1 already
// answer Gold.
Trophy KivoDailyChallengesArchives::GetCurrentTrophyForMonth(const DateTime& month, int32_t progressModifier) {
    const int32_t crowns = GetNumEarnedCrownsForMonth(month, false) + progressModifier;
    if (crowns >= GetMaxNumCrownsForMonth(month)) return Trophy::Gold;
    if (crowns >= NUM_CROWNS_FOR_SILVER_TROPHY) return Trophy::Silver;
    if (crowns >= NUM_CROWNS_FOR_BRONZE_TROPHY) return Trophy::Bronze;
    return Trophy::None;
}

// Depends on the enum running None, Bronze, Silver, Gold without gaps. After Gold the answer is
// None, meaning that nothing is left to win.
Trophy KivoDailyChallengesArchives::GetNextTrophyForMonth(const DateTime& month) {
    const Trophy current = GetCurrentTrophyForMonth(month);
    return current == Trophy::Gold ? Trophy::None : Trophy(int32_t(current) + 1);
}

// Counts months and not levels, so a month with gold adds one, just as a month with bronze does.
int32_t KivoDailyChallengesArchives::GetTotalNumberOfTrophiesEarned() {
    int32_t trophies = 0;
    for (const auto& [month, record] : archivedMonths)
        if (GetCurrentTrophyForMonth(month) != Trophy::None) ++trophies;
    return trophies;
}

int32_t KivoDailyChallengesArchives::GetTotalNumberOfCrownsEarned() const {
    int32_t crowns = 0;
    for (const auto& [month, record] : archivedMonths) crowns += record->GetNumCrownsEarned(false);
    return crowns;
}

int32_t KivoDailyChallengesArchives::GetNumberOfJeweledCrowns() const {
    int32_t crowns = 0;
    for (const auto& [month, record] : archivedMonths) crowns += record->GetNumCrownsEarned(true);
    return crowns;
}

// ---- dates

DateTime KivoDailyChallengesArchives::GetOldestPlayableDate(const DateTime& argDateFrom) {
    // The current month is one of the available ones, hence 1 minus their number. With three
    // months and 17 May this goes back two, to 17 March, and then to 1 March.
    return KivoUtil::GetFirstDayOfMonth(argDateFrom.date().AddMonths(1 - AvailableMonths())).date();
}

// Goes by the server's time, so changing the device clock opens no dates; without a time manager
// no date is playable.
bool KivoDailyChallengesArchives::CheckIfDateIsPlayable(const DateTime& date) {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    if (!time) return false;
    const DateTime now = time->currentTime();
    const DateTime upper = now.AddDays(KivoDailyChallengesManager::NUM_FUTURE_PLAYABLE_DAYS);
    return GetOldestPlayableDate(now) < date && date < upper;
}

DateTime KivoDailyChallengesArchives::GetOldestViewableMonth(const DateTime& argCurrentTime) const {
    // With nothing on record the current month stands in, and the window then decides. Otherwise
    // the earlier of the two wins, so old months on record can be viewed after they have left the
    // playable window.
    const DateTime recorded = KivoUtil::GetFirstDayOfMonth(oldestMonthOnRecord.value_or(argCurrentTime)).date();
    const DateTime window = KivoUtil::GetFirstDayOfMonth(argCurrentTime.date().AddMonths(1 - AvailableMonths())).date();
    return std::min(recorded, window);
}

// Returns a moment within the month, not its first day. If the days ahead reach into June, 31 May
// yields a June date; on 10 May, with few days ahead, it yields the argument itself.
DateTime KivoDailyChallengesArchives::GetNewestViewableMonth(const DateTime& argCurrentTime) {
    const DateTime ahead = argCurrentTime.AddDays(KivoDailyChallengesManager::NUM_FUTURE_PLAYABLE_DAYS);
    return IsLaterMonth(ahead, argCurrentTime) ? ahead : argCurrentTime;
}

// Dates are compared exactly, so the lists have to hold plain days without a time. Checking found
// keeps the backward pass from offering the start day again when the forward pass has already
// taken it.
bool KivoDailyChallengesArchives::IsAvailable(const DateTime& date, const std::vector<DateTime>* ignoreDates,
                                              const std::vector<DateTime>& found) {
    if (ignoreDates && std::find(ignoreDates->begin(), ignoreDates->end(), date) != ignoreDates->end()) return false;
    if (HasChallengeBeenCompleted(GetArchiveForDay(date, false))) return false;
    return std::find(found.begin(), found.end(), date) == found.end();
}

// Fills in the usual window, from the oldest playable month's first day up to the days ahead of
// the current date, and leaves the search to the overload.
std::vector<DateTime> KivoDailyChallengesArchives::GetNextAvailableDailyChallengeDates(
    const DateTime& argDateFrom, const DateTime& argCurrentDate, int32_t argNumDates,
    const std::vector<DateTime>* ignoreDates) {
    const DateTime future = argCurrentDate.date().AddDays(KivoDailyChallengesManager::NUM_FUTURE_PLAYABLE_DAYS);
    const DateTime past = GetOldestPlayableDate(argCurrentDate.date());
    return GetNextAvailableDailyChallengeDates(argDateFrom, argCurrentDate, argNumDates, ignoreDates, past, future);
}

// Searches forward from the start to the future limit, then backward to the past limit, until
// enough dates are found. With nothing completed, a start on the 10th, a limit on the 11th and
// four dates wanted, the result is 10, 11, 9, 8. The list is therefore not sorted and may be
// shorter than asked.
std::vector<DateTime> KivoDailyChallengesArchives::GetNextAvailableDailyChallengeDates(
    const DateTime& argDateFrom, const DateTime& argCurrentDate, int32_t argNumDates,
    const std::vector<DateTime>* ignoreDates, const DateTime& argPastDateLimit, const DateTime& argFutureDateLimit) {
    std::vector<DateTime> found;
    if (argFutureDateLimit < argPastDateLimit) return found;
    const DateTime from = argDateFrom.date();
    // A pass that falls back on the current moment walks its days: from its time of day it would
    // offer dates that are no days and miss the last day of the window.
    const DateTime current = argCurrentDate.date();
    const auto full = [&found, argNumDates] { return int32_t(found.size()) >= argNumDates; };

    // A start before the window is replaced by the current day. One after the window is kept, and
    // the loop then ends at once and leaves the work to the backward pass.
    DateTime date = from < argPastDateLimit ? current : from;
    for (; date <= argFutureDateLimit; date = date.AddDays(1)) {
        if (!IsAvailable(date, ignoreDates, found)) continue;
        found.push_back(date);
        if (full()) return found;
    }
    // Here a start after the window is pulled back to its last day, so that the pass covers the
    // whole window.
    date = from > argFutureDateLimit ? argFutureDateLimit : from;
    if (date < argPastDateLimit) date = current;
    for (; date >= argPastDateLimit; date = date.AddDays(-1)) {
        if (!IsAvailable(date, ignoreDates, found)) continue;
        found.push_back(date);
        if (full()) return found;
    }
    return found;
}

DateTime KivoDailyChallengesArchives::GetNextAvailableDailyChallengeDate(const DateTime& argDateFrom,
                                                                         const DateTime& argCurrentDate) {
    std::vector<DateTime> dates = GetNextAvailableDailyChallengeDates(argDateFrom, argCurrentDate, 1, nullptr);
    // With no open date the start comes back unchanged, so the result alone does not prove that
    // the date is still open.
    return dates.empty() ? argDateFrom : dates.front();
}

std::optional<DateTime> KivoDailyChallengesArchives::GetNextAvailableDailyChallengeDateInMonth(const DateTime& month) {
    const DateTime last = KivoUtil::GetLastDayOfMonth(month).date();
    // The limit is counted from the last day of the given month, not from today, and lies in an
    // earlier month when more than one month is available.
    const DateTime limit = GetOldestPlayableDate(last);
    for (DateTime date = last; date >= limit; date = date.AddDays(-1))
        if (!HasChallengeBeenCompleted(GetArchiveForDay(date, false))) return date;
    return std::nullopt;
}

// Goes back in whole days, so the result keeps the time of day of the argument. The playable
// window plays no part here.
DateTime KivoDailyChallengesArchives::GetMostRecentIncompleteDate(const DateTime& currentTime) {
    DateTime date = currentTime;
    while (HasChallengeBeenCompleted(GetArchiveForDay(date, false))) date = date.AddDays(-1);
    return date;
}

// Follows the unbroken run of completed days back from now and compares the day where it stops
// with the oldest playable one. If that is 1 March, stopping on 1 March at 14:00 means the day is
// still open and gives false; stopping on 29 February gives true.
bool KivoDailyChallengesArchives::AreAllPlayableDatesCompleted() {
    const DateTime now = KivoDateTime::Now();
    DateTime date = now;
    if (GetArchiveForDay(date, false))
        while (HasChallengeBeenCompleted(GetArchiveForDay(date, false))) date = date.AddDays(-1);
    return date <= GetOldestPlayableDate(now);
}

// ---- the whole record

void KivoDailyChallengesArchives::SaveMyData(KivoIStorageWriter& writer) {
    for (const auto& [month, record] : archivedMonths)
        writer.SaveMyDataWithPrefix(*record, std::to_string(GetMonthCode(month)));
    // The two codes mark the range that LoadMyData walks. Without them it could not tell under
    // which prefixes months were written.
    writer.SetInt(OLDEST_MONTH_KEY, GetMonthCode(oldestMonthOnRecord));
    writer.SetInt(NEWEST_MONTH_KEY, GetMonthCode(newestMonthOnRecord()));
}

void KivoDailyChallengesArchives::LoadMyData(KivoIStorageReader& reader) {
    // The totals are not saved but counted again from the months at the end, so they start from
    // zero on every load.
    totalChallengesCompleted = 0;
    totalChallengesCompletedOnTime = 0;
    const int32_t oldestCode = reader.GetInt(OLDEST_MONTH_KEY, INVALID_MONTH_CODE);
    // Goes through NoteMonth, so an older month already in memory is not pushed aside by the save.
    if (IsValidMonthCode(oldestCode)) NoteMonth(GetDateFromMonthCode(oldestCode));

    const int32_t newestCode = reader.GetInt(NEWEST_MONTH_KEY, INVALID_MONTH_CODE);
    // The next month is included because playable days can lie ahead of today and so fall into it.
    const DateTime nextMonth = KivoUtil::GetFirstDayOfMonth(KivoDateTime::Today().AddMonths(1)).date();
    DateTime last = IsValidMonthCode(newestCode) ? GetDateFromMonthCode(newestCode).date() : nextMonth;
    // Months up to the next one are read whatever the newest code says: a code damaged to an
    // earlier month would otherwise leave the months after it unread, and the next save drops them.
    if (last < nextMonth) last = nextMonth;
    // Months in memory that are newer than the save have to be in the range too, or the count at
    // the end would leave them out.
    if (std::optional<DateTime> newest = newestMonthOnRecord(); newest && *newest > last) last = *newest;

    int32_t firstCode;
    if (oldestMonthOnRecord) {
        firstCode = GetMonthCode(oldestMonthOnRecord);
    } else if (IsValidMonthCode(newestCode)) {
        // Months were saved but the oldest one's code is damaged: they are looked for below the newest.
        firstCode = std::max(GetMonthCode(1, 1), newestCode - MONTHS_LOOKED_FOR_WITHOUT_OLDEST);
    } else {
        // Neither end of the range is known, so there is nothing to look for and both totals stay
        // at zero.
        return;
    }
    const int32_t lastCode = GetMonthCode(last);
    for (int32_t code = firstCode; code <= lastCode; ++code) {
        auto loaded = MakeShared<Month>();
        reader.LoadMyDataWithPrefix(*loaded, std::to_string(code));
        // The archive was made without days, so a count of zero after reading means that nothing
        // was stored under this code.
        if (loaded->numDays() == 0) continue;
        const DateTime key = GetDateFromMonthCode(code);
        NoteMonth(key);
        // Loading adds to what is in memory and does not replace it: an unknown month is taken
        // over, a known one is merged.
        auto it = archivedMonths.find(key);
        if (it == archivedMonths.end()) {
            archivedMonths[key] = loaded;
            continue;
        }
        // A month whose slot count disagrees with the one in memory keeps what the save holds.
        Shared<Month> merged = Month::Merge(*it->second, *loaded);
        it->second = merged ? merged : loaded;
    }
    // A separate pass after the merge counts each month once in its final state, including those
    // that are in memory but not in the save.
    for (int32_t code = firstCode; code <= lastCode; ++code) {
        auto it = archivedMonths.find(GetDateFromMonthCode(code));
        if (it == archivedMonths.end()) continue;
        totalChallengesCompleted += it->second->GetNumCrownsEarned(false);
        totalChallengesCompletedOnTime += it->second->GetNumCrownsEarned(true);
    }
}

// Derives both totals from the crowns in the records, which puts them right however the months
// were changed.
void KivoDailyChallengesArchives::RecomputeTotals() {
    totalChallengesCompleted = GetTotalNumberOfCrownsEarned();
    totalChallengesCompletedOnTime = GetNumberOfJeweledCrowns();
}

void KivoDailyChallengesArchives::MergeNewDataFromCloud(const KivoDailyChallengesArchives* cloudArchives) {
    if (!cloudArchives) return;
    for (const auto& [month, record] : cloudArchives->archivedMonths) {
        if (!record) continue;
        // Created if needed, so a month known only to the cloud gets an empty record to merge into
        // and the oldest month is noted on the way.
        Shared<Month> own = GetArchiveForMonth(month, true);
        // A cloud month that cannot merge leaves the month on this device as it is.
        if (Shared<Month> merged = Month::Merge(*own, *record)) archivedMonths[month] = merged;
    }
    // Merging replaces whole months without touching the totals, so they are counted again
    // afterwards.
    RecomputeTotals();
}

void KivoDailyChallengesArchives::ClearAllData() {
    archivedMonths.clear();
    totalChallengesCompleted = 0;
    totalChallengesCompletedOnTime = 0;
    // Has to go with the months: NoteMonth only moves the mark back, so an old one would outlive
    // the data and hold the oldest viewable month in the past.
    oldestMonthOnRecord.reset();
}
