/*
 * Implements the records that follow the calendar, the records computed from others, and the
 * saving and totalling of the statistics that hold them. The dated records compare a stored date
 * with the current time when called, so a new day or week begins on the next call and not at the
 * moment it falls due. Computed records read their sources on every call and pass over null ones.
 * Mode totals build one key per mode and look each record up.
 */
#include "cardtable/deals/TavoStatistics.h"

#include <algorithm>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/reportcard/TavoReportCardManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
// Differences count midnights crossed and not spans of 24 hours: 23:59 and 00:01 the next day are
// 1 apart.
int64_t DayNumber(const DateTime& d) { return d.ticks() / TimeSpan::TicksPerDay; }
}  // namespace

std::string TavoStatistics::FormatN0(int value) {
    return Format(KivoLocalization::cultureOrInvariant(), "{0:N0}", value);
}

// ---- the daily rolling record

TavoStatistics::DatedRollingValuesRecord::DatedRollingValuesRecord(std::string recordKey, int maxValues)
    : RecentValuesRecord(std::move(recordKey), maxValues) {}

int TavoStatistics::DatedRollingValuesRecord::Update(int v) {
    hasValidData = true;
    // The old date is set aside before it is overwritten, since the gap in days is measured from
    // it.
    const DateTime previous = currentDate;
    currentDate = KivoDateTime::Now();
    if (previous == DateTime::MinValue || values.empty()) {
        values.push_back(v);
    } else {
        const int64_t days = DayNumber(currentDate) - DayNumber(previous);
        if (days == 0) {
            values.back() += v;
        } else if (days < 0) {
            const int64_t drop = std::min<int64_t>(-days, int64_t(values.size()));
            values.erase(values.end() - long(drop), values.end());
            values.push_back(v);
        } else {
            // More skipped days than the record keeps would only be trimmed again.
            const int64_t zeros = std::min<int64_t>(days - 1, std::max(0, maxValuesAllowed));
            // With a single entry of 5 from Monday and a call on Thursday with 2, days is 3, so
            // two zeros go in and the list becomes 5, 0, 0, 2.
            values.insert(values.end(), size_t(zeros), 0);
            values.push_back(v);
        }
    }
    return value();
}

void TavoStatistics::DatedRollingValuesRecord::UpdateValuesToLimit() {
    if (!hasValidData) {
        values.push_back(0);
        hasValidData = true;
    }
    const size_t limit = size_t(std::max(0, maxValuesAllowed));
    if (values.size() < limit) values.resize(limit, 0);
    // Extra entries leave from the front, oldest first: a limit of 3 turns 1, 2, 3, 4 into 2, 3,
    // 4.
    if (values.size() > limit) values.erase(values.begin(), values.end() - long(limit));
}

// Clearing the date as well keeps the next Update from filling in the days since the old one.
void TavoStatistics::DatedRollingValuesRecord::Reset() {
    RecentValuesRecord::Reset();
    currentDate = DateTime::MinValue;
}

void TavoStatistics::DatedRollingValuesRecord::SaveMyData(KivoIStorageWriter& writer) {
    RecentValuesRecord::SaveMyData(writer);
    // UpdateValuesToLimit can mark the data valid before any update has set a date; no date is
    // written then.
    if (hasValidData && currentDate != DateTime::MinValue)
        writer.SetDateTime(GetStorageKey() + CURRENT_DATE_KEY, currentDate);
}

void TavoStatistics::DatedRollingValuesRecord::LoadMyData(KivoIStorageReader& reader) {
    RecentValuesRecord::LoadMyData(reader);
    if (!hasValidData) return;
    // Older versions wrote the date under the bare key.
    const std::string key = GetStorageKey() + CURRENT_DATE_KEY;
    if (reader.HasKey(key))
        currentDate = reader.GetDateTime(key, DateTime::MinValue);
    else if (reader.HasKey(CURRENT_DATE_KEY))
        currentDate = reader.GetDateTime(CURRENT_DATE_KEY, DateTime::MinValue);
}

void TavoStatistics::DatedRollingValuesRecord::Copy(const Record& source) {
    RecentValuesRecord::Copy(source);
    if (auto* other = dynamic_cast<const DatedRollingValuesRecord*>(&source)) currentDate = other->currentDate;
}

// ---- weekly records

TavoStatistics::ThisWeekRecord::ThisWeekRecord(std::string recordKey, DayOfWeek day, int hour,
                                               std::vector<Shared<MaximumRecord>> bestWeek, bool isAMaximum,
                                               bool tracks)
    : IntRecord(std::move(recordKey)),
      isAMaximumRecord(isAMaximum),
      rolloverDay(day),
      rolloverHour(hour),
      linkedBestWeekRecords(std::move(bestWeek)),
      tracksUpdates(tracks) {}

DateTime TavoStatistics::ThisWeekRecord::GetEndDateForEventTimeWithinSchedule(const DateTime& time, DayOfWeek day,
                                                                              int hour) {
    // From a Wednesday to a Sunday rollover at hour 5 this adds 4 days and gives that Sunday at
    // 05:00. When time already falls on the rollover day it adds 7, whatever the hour.
    const int d = int(time.dayOfWeek()), r = int(day);
    const int add = r < d ? r - d + 7 : r == d ? 7 : r - d;
    return time.date().AddDays(add).AddHours(hour);
}

void TavoStatistics::ThisWeekRecord::OfferToBestWeek(int v) {
    for (auto& best : linkedBestWeekRecords)
        if (best) best->Update(v);
}

void TavoStatistics::ThisWeekRecord::UpdateRolloverDate() {
    const DateTime now = KivoDateTime::Now();
    if (lastRolloverDate == DateTime::MinValue) return;
    if (now <= GetEndDateForEventTimeWithinSchedule(lastRolloverDate, rolloverDay, rolloverHour)) return;
    // The finished total is offered before it is zeroed, so that records linked since the last
    // Update still receive it.
    OfferToBestWeek(GetValue());
    raw_ = 0;
    hasBeenIncreased = false;
    // Taking now and not the scheduled end folds missed weeks into one: after three weeks away the
    // old total is offered once, and the next end is counted from today.
    lastRolloverDate = now;
}

bool TavoStatistics::ThisWeekRecord::Update(int v) {
    hasValidData = true;
    if (lastRolloverDate == DateTime::MinValue) lastRolloverDate = KivoDateTime::Now();
    // Must run before the old value is read, so that v counts towards the new week once the old
    // one has ended. On a first update the date was stamped just above, and nothing is closed.
    UpdateRolloverDate();
    const int old = GetValue();
    // With 12 stored and 5 arriving, a maximum record stays at 12 and a summing one goes to 17.
    // The sum is made unsigned because signed overflow is undefined; it wraps instead.
    const int next = isAMaximumRecord ? std::max(old, v) : int(uint32_t(old) + uint32_t(v));
    SetValue(next);
    OfferToBestWeek(next);
    if (tracksUpdates && next > old) hasBeenIncreased = true;
    return true;
}

// Without a date the next Update opens a new week from its own time. The linked best-week records
// are not touched.
void TavoStatistics::ThisWeekRecord::Reset() {
    IntRecord::Reset();
    lastRolloverDate = DateTime::MinValue;
    hasBeenIncreased = false;
}

void TavoStatistics::ThisWeekRecord::SaveMyData(KivoIStorageWriter& writer) {
    IntRecord::SaveMyData(writer);
    if (hasValidData && lastRolloverDate != DateTime::MinValue)
        writer.SetDateTime(GetStorageKey() + LAST_ROLLOVER_DATE_KEY, lastRolloverDate);
    if (hasBeenIncreased) writer.SetBool(GetStorageKey() + INCREASED_KEY, true);
}

void TavoStatistics::ThisWeekRecord::LoadMyData(KivoIStorageReader& reader) {
    IntRecord::LoadMyData(reader);
    if (!hasValidData) return;
    // A value saved without a date loads with the minimum date and cannot roll over until Update
    // gives it one.
    lastRolloverDate = reader.GetDateTime(GetStorageKey() + LAST_ROLLOVER_DATE_KEY, DateTime::MinValue);
    hasBeenIncreased = reader.GetBool(GetStorageKey() + INCREASED_KEY, false);
}

bool TavoStatistics::TrackableMaximumRecord::Update(int v) {
    const int old = GetValue();
    // Comparing the value before and after the base's update sets the mark for real growth only.
    MaximumRecord::Update(v);
    if (GetValue() > old) hasBeenIncreased = true;
    return true;
}

void TavoStatistics::TrackableMaximumRecord::Reset() {
    MaximumRecord::Reset();
    hasBeenIncreased = false;
}

void TavoStatistics::TrackableMaximumRecord::SaveMyData(KivoIStorageWriter& writer) {
    MaximumRecord::SaveMyData(writer);
    if (hasValidData && hasBeenIncreased) writer.SetBool(GetStorageKey() + INCREASED_KEY, true);
}

void TavoStatistics::TrackableMaximumRecord::LoadMyData(KivoIStorageReader& reader) {
    MaximumRecord::LoadMyData(reader);
    if (hasValidData) hasBeenIncreased = reader.GetBool(GetStorageKey() + INCREASED_KEY, false);
}

// ---- computed records

int TavoStatistics::CombinedAllModesCumulativeRecord::value() const {
    int total = 0;
    for (const auto& record : cumulativeRecords)
        if (record) total += record->GetValue();
    return total;
}

std::string TavoStatistics::CombinedAllModesCumulativeRecord::ValueString() const { return FormatN0(value()); }

float TavoStatistics::CalculatedPercentageRecord::value() const {
    if (valueRecords.empty() || dividerRecords.empty()) return 0.0f;
    // The 64-bit sums leave room for adding many int values. Values of 3 over dividers of 4 give
    // the fraction 0.75, which ValueString's P format shows as 75 percent.
    int64_t sum = 0, divider = 0;
    for (const auto& r : valueRecords)
        if (r) sum += r->GetValue();
    for (const auto& r : dividerRecords)
        if (r) divider += r->GetValue();
    return divider == 0 ? 0.0f : float(double(sum) / double(divider));
}

std::string TavoStatistics::CalculatedPercentageRecord::ValueString() const {
    return Format(KivoLocalization::cultureOrInvariant(), "{0:P}", value());
}

// ---- the statistics

void TavoStatistics::LoadMyData(KivoIStorageReader& reader) {
    KivoStatistics::LoadMyData(reader);
    numRoundsEverWon = reader.GetInt(NUM_ROUNDS_EVER_WON_KEY, 0);
    // Runs last, so that the report card manager is handed statistics already loaded.
    if (Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
        profile && profile->reportCardManager)
        profile->reportCardManager->OnLoadStatistics(*this);
}

void TavoStatistics::SaveMyData(KivoIStorageWriter& writer) {
    KivoStatistics::SaveMyData(writer);
    writer.SetInt(NUM_ROUNDS_EVER_WON_KEY, numRoundsEverWon);
}

float TavoStatistics::GetRollingTwoWeekCompletedGameAvg() {
    auto* record = GetRecentValuesRecord(STAT_GLOBAL_ROLLING_TWO_WEEK_GAMES_COMPLETED);
    return record ? record->averageValue() : 0.0f;
}

std::string TavoStatistics::BuildStatKeyForMode(const std::string& modeWord, const std::string& baseKey) const {
    return Format(KEY_SUFFIX_FORMAT, baseKey, modeWord);
}

int TavoStatistics::GetSumRecordValueFromAllModes(const std::string& baseKey) const {
    // The mode list is empty in this class, so the total stays 0 unless a subclass names its
    // modes. A mode without a record adds nothing.
    int total = 0;
    for (const std::string& mode : GetListOfModeKeys())
        if (auto* record = GetSingleIntRecord(BuildStatKeyForMode(mode, baseKey))) total += record->GetValue();
    return total;
}

int TavoStatistics::GetHighestRecordValueFromAllModes(const std::string& baseKey) const {
    int best = 0;
    for (const std::string& mode : GetListOfModeKeys())
        if (auto* record = GetSingleIntRecord(BuildStatKeyForMode(mode, baseKey)))
            best = std::max(best, record->GetValue());
    return best;
}

void TavoStatistics::UpdateAllThisWeekRolloverDates() {
    // Closes a week that has ended without waiting for its next Update. Other record types fail
    // the cast and are passed over.
    for (auto& record : recordOrder)
        if (auto* week = dynamic_cast<ThisWeekRecord*>(record.get())) week->UpdateRolloverDate();
}
