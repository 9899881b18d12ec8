/*
 * Applies new values to the player's statistics records, then saves, loads and formats them.
 * Callers name records by key: the batch Update methods look each key up, cast to the wanted kind
 * and let the record fold the value in, passing over a key that is unknown or of another kind.
 * Some kinds then hand the value on to linked records. The hasValidData flag tells an empty record
 * from a filled one in updates and merges. Records must be registered through the constructor
 * before loading, because loading fills registered records and creates none.
 */
#include "cardtable/deals/KivoStatistics.h"

#include <algorithm>
#include <limits>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "connected/gameservices/KivoSocialManager.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Math.h"
#include "ui/menus/KivoListViewController.h"
#include "util/localization/KivoLocalization.h"

namespace {
std::string N0(int64_t v) { return Format(KivoLocalization::cultureOrInvariant(), "{0:N0}", v); }
// Both int32 limits are reserved in each single-int record, whatever its kind: a stored value
// equal to either one reads back as 0 through GetValue.
bool IsSentinel(int32_t v) { return v == KivoStatistics::INT_MAX_SENTINEL || v == KivoStatistics::INT_MIN_SENTINEL; }
}  // namespace

// ---- single-int records

int KivoStatistics::SingleIntRecord::GetValue() const { return IsSentinel(raw_) ? 0 : raw_; }

// EmptyValue is virtual, so a maximum goes back to the lowest int and a minimum to the highest,
// while the other kinds go back to 0. Linked records keep their values.
void KivoStatistics::SingleIntRecord::Reset() {
    raw_ = EmptyValue();
    hasValidData = false;
}

// The raw value is written even when the record is empty. A best record then stores its sentinel,
// which loading recognises as empty; a plain or cumulative record stores 0 and comes back as a
// valid 0.
void KivoStatistics::SingleIntRecord::SaveMyData(KivoIStorageWriter& writer) { writer.SetInt(GetStorageKey(), raw_); }

void KivoStatistics::SingleIntRecord::LoadMyData(KivoIStorageReader& reader) {
    const std::string storageKey = GetStorageKey();
    // Without a stored value the record stays exactly as it was, including its validity flag.
    if (!reader.HasKey(storageKey)) return;
    raw_ = reader.GetInt(storageKey, raw_);
    hasValidData = !IsSentinel(raw_);
}

std::string KivoStatistics::SingleIntRecord::ValueString() const { return N0(GetValue()); }

// The cast accepts each single-int kind, so a maximum can be copied into a plain record. The flag
// travels with the raw value; otherwise a copied sentinel could pass for a real result. Linked
// records are not told.
void KivoStatistics::SingleIntRecord::Copy(const Record& source) {
    if (auto* other = dynamic_cast<const SingleIntRecord*>(&source)) {
        raw_ = other->raw_;
        hasValidData = other->hasValidData;
    }
}

std::string KivoStatistics::SingleIntRecord::ToString() const { return Format("StatRecord: {0} = {1}", key, value()); }

// Passes on the value given to Update, not the resulting total or record. Linked records may have
// links of their own, so links must not form a loop: the calls would never end.
void KivoStatistics::LinkedRecords::UpdateLinked(int v) {
    for (auto& linked : linkedRecords)
        if (linked) linked->Update(v);
}

// Overwrites whatever was there, so the answer is true each time, unlike the best records behind
// the same interface.
bool KivoStatistics::IntRecord::Update(int v) {
    SetValue(v);
    UpdateLinked(v);
    return true;
}

int KivoStatistics::CumulativeRecord::Update(int v) {
    // The sum is taken in unsigned arithmetic because signed overflow is undefined; past the limit
    // it wraps, so 2147483647 + 2 gives -2147483647. An empty record starts from v itself.
    SetValue(hasValidData ? int32_t(uint32_t(raw_) + uint32_t(v)) : v);
    // Linked records receive the increment: with a total of 10 and v = 5 they see 5, not 15. A
    // linked maximum thus tracks the largest single step.
    UpdateLinked(v);
    return raw_;
}

// Going through Update means that linked records see the other record's whole total as one value.
void KivoStatistics::CumulativeRecord::Combine(const CumulativeRecord& other) {
    if (other.hasValidData) Update(other.value());
}

std::string KivoStatistics::CumulativeTimeRecord::ValueString() const {
    return KivoLocalization::ToTimeString(GetValue());
}

bool KivoStatistics::MaximumRecord::Update(int v) {
    // The flag is tested first, so the first value becomes the record whatever its size. An equal
    // value is no new record: with 50 stored, 50 returns false and 51 returns true.
    const bool isRecord = !hasValidData || v > raw_;
    if (isRecord) SetValue(v);
    hasValidData = true;
    // Linked records get v even when it did not beat this maximum, since they judge it by their
    // own rule.
    UpdateLinked(v);
    return isRecord;
}

void KivoStatistics::MaximumRecord::Combine(const MaximumRecord& other) {
    if (other.hasValidData) Update(other.raw_);
}

bool KivoStatistics::MinimumRecord::Update(int v) {
    // Mirrors the maximum with the comparison turned round: with 30 stored, 29 is a new record and
    // 30 is not. This kind has no linked records to notify.
    const bool isRecord = !hasValidData || v < raw_;
    if (isRecord) SetValue(v);
    hasValidData = true;
    return isRecord;
}

void KivoStatistics::MinimumRecord::Combine(const MinimumRecord& other) {
    // An empty record is skipped because its raw value is the sentinel, which Update would take as
    // a first real value.
    if (other.hasValidData) Update(other.raw_);
}

std::string KivoStatistics::MaximumTimeRecord::ValueString() const {
    return KivoLocalization::ToTimeString(GetValue());
}

std::string KivoStatistics::MinimumTimeRecord::ValueString() const {
    return KivoLocalization::ToTimeString(GetValue());
}

// ---- average records

float KivoStatistics::AverageRecord::value() const { return count > 0 ? float(double(sum) / double(count)) : 0.0f; }

int KivoStatistics::AverageRecord::intValue() const { return Mathf::RoundToInt(value()); }

namespace {
// What a record without a limit of its own can be given back from a save: far more than a
// lifetime of games.
constexpr int kMaxValuesWithoutLimit = 100000;

// Sums and counts come back from saves as they were stored: at their limits they stay there.
template <class T>
T SaturatingAdd(T a, T b) {
    T out;
    // The builtin reports overflow instead of causing undefined behaviour. Two numbers can only
    // overflow upwards when both are positive, so the sign of b alone picks the limit: 2147483647
    // + 1 stays 2147483647.
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}
}  // namespace

float KivoStatistics::AverageRecord::Update(int v) {
    // The type is spelled out because sum is 64-bit and v is an int, so the template could not
    // deduce one T. With sum 10, count 3 and v = 6, the record becomes 16 over 4 and returns 4.0.
    sum = SaturatingAdd<int64_t>(sum, v);
    count = SaturatingAdd(count, 1);
    hasValidData = true;
    return value();
}

// Pools the totals, so each side weighs as much as its number of values: 10 over 2 joined with 20
// over 8 gives 30 over 10, an average of 3, not the 3.75 midway between the two averages.
void KivoStatistics::AverageRecord::Combine(int64_t otherSum, int otherCount) {
    // A count of zero or less carries no values, so its sum is dropped too.
    if (otherCount < 1) return;
    sum = SaturatingAdd(sum, otherSum);
    count = SaturatingAdd(count, otherCount);
    hasValidData = true;
}

void KivoStatistics::AverageRecord::Combine(const AverageRecord& other) {
    if (other.hasValidData) Combine(other.sum, other.count);
}

std::string KivoStatistics::AverageRecord::DecimalValueString() const {
    return Format(KivoLocalization::cultureOrInvariant(), "{0:N0}", value());
}

std::string KivoStatistics::AverageRecord::IntValueString() const { return N0(intValue()); }

void KivoStatistics::AverageRecord::Reset() {
    sum = 0;
    count = 0;
    hasValidData = false;
}

void KivoStatistics::AverageRecord::SaveMyData(KivoIStorageWriter& writer) {
    // An empty record writes neither key, and loading takes a missing sum as nothing saved.
    if (!hasValidData) return;
    writer.SetLong(GetStorageKey() + "Sum", sum);
    writer.SetInt(GetStorageKey() + "Count", count);
}

void KivoStatistics::AverageRecord::LoadMyData(KivoIStorageReader& reader) {
    const std::string storageKey = GetStorageKey();
    if (!reader.HasKey(storageKey + "Sum")) return;
    sum = reader.GetLong(storageKey + "Sum", 0);
    count = reader.GetInt(storageKey + "Count", 0);
    // Validity is worked out from the count, so a stored sum without a positive count still leaves
    // the record empty and its average at 0.
    hasValidData = count > 0;
}

std::string KivoStatistics::AverageRecord::ValueString() const {
    return Format(KivoLocalization::cultureOrInvariant(), "{0:N2}", value());
}

std::string KivoStatistics::AverageTimeRecord::ValueString() const {
    // The time formatter is given whole units, so the average is rounded first.
    return KivoLocalization::ToTimeString(intValue());
}

void KivoStatistics::AverageRecord::Copy(const Record& source) {
    // Plain and time averages can be copied into each other, as they differ only in how they
    // print.
    if (auto* other = dynamic_cast<const AverageRecord*>(&source)) {
        sum = other->sum;
        count = other->count;
        hasValidData = other->hasValidData;
    }
}

std::string KivoStatistics::AverageRecord::ToString() const { return Format("StatRecord: {0} = {1}", key, value()); }

// ---- recent values

KivoStatistics::RecentValuesRecord::RecentValuesRecord(std::string recordKey, int maxValues)
    : Record(std::move(recordKey)) {
    // A new record holds nothing to trim.
    if (maxValues > 0) maxValuesAllowed = maxValues;
}

void KivoStatistics::RecentValuesRecord::SetMaxValuesAllowed(int maxValues) {
    // Zero and negative limits are ignored, so this method cannot take a limit away once one is
    // set.
    if (maxValues <= 0 || maxValues == maxValuesAllowed) return;
    maxValuesAllowed = maxValues;
    // Trimming at once means a lower limit shows in the list straight away, not at the next read.
    UpdateValuesToLimit();
}

void KivoStatistics::RecentValuesRecord::UpdateValuesToLimit() {
    if (!hasValidData) return;
    const size_t limit = size_t(std::max(0, maxValuesAllowed));
    // New values are added at the back, so cutting from the front drops the oldest: with a limit
    // of 3, the values 1 2 3 4 5 become 3 4 5.
    if (values.size() > limit) values.erase(values.begin(), values.end() - long(limit));
}

int KivoStatistics::RecentValuesRecord::value() {
    UpdateValuesToLimit();
    // Added up in 64 bits and clamped at the end, so a large sum stops at the int limit and does
    // not wrap.
    int64_t total = 0;
    for (int v : values) total += v;
    return int(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

float KivoStatistics::RecentValuesRecord::averageValue() {
    UpdateValuesToLimit();
    // Comes after the trim and guards the division below against a size of zero.
    if (values.empty()) return 0;
    int64_t total = 0;
    for (int v : values) total += v;
    return float(double(total) / double(values.size()));
}

int KivoStatistics::RecentValuesRecord::Update(int v) {
    values.push_back(v);
    hasValidData = true;
    // The call to value() also trims, so the list is over its limit only between the append and
    // this line.
    return value();
}

// Takes back the newest value, but not one that was trimmed to make room: with a limit of 3,
// adding 4 to 1 2 3 gives 2 3 4, and removing it leaves 2 3. The validity flag stays set even when
// the list runs empty, so readers test for emptiness themselves.
void KivoStatistics::RecentValuesRecord::RemoveLast() {
    if (!values.empty()) values.pop_back();
}

// Shifts each kept value, so the average moves by exactly delta and the sum by delta times the
// number of values: three values and a delta of 2 raise the average by 2 and the sum by 6.
void KivoStatistics::RecentValuesRecord::UpdateAverageByAmount(int delta) {
    for (int& v : values) v += delta;
}

void KivoStatistics::RecentValuesRecord::Reset() {
    values.clear();
    hasValidData = false;
}

void KivoStatistics::RecentValuesRecord::SaveMyData(KivoIStorageWriter& writer) {
    if (!hasValidData || values.empty()) return;
    const std::string storageKey = GetStorageKey();
    writer.SetInt(storageKey + "NUM_VALUES_SAVED", int(values.size()));
    // Values are stored oldest first under numbered keys, and loading relies on that order when it
    // later trims from the front.
    for (size_t i = 0; i < values.size(); ++i) writer.SetInt(storageKey + "VALUES" + std::to_string(i), values[i]);
}

void KivoStatistics::RecentValuesRecord::LoadMyData(KivoIStorageReader& reader) {
    const std::string storageKey = GetStorageKey();
    if (!reader.HasKey(storageKey + "NUM_VALUES_SAVED")) return;
    const int n = reader.GetInt(storageKey + "NUM_VALUES_SAVED", 0);
    // A save holds no more values than the record keeps: a larger count is damage, and costs this
    // record alone.
    const int capacity = maxValuesAllowed > 0 ? maxValuesAllowed : kMaxValuesWithoutLimit;
    // Compared with the current limit, so lowering a record's limit in code matters to existing
    // saves: 50 stored values meet a new limit of 20 and none are kept, not even the newest 20.
    if (n < 0 || n > capacity) {
        KivoLogger::LogWarning(
            Format("The record {0} was saved with {1} values, more than it can hold; it starts empty", storageKey, n));
        return;
    }
    // Values are appended, so the record has to be empty before it loads. A missing number falls
    // back to 0, which keeps the count and the positions of the rest.
    for (int i = 0; i < n; ++i) values.push_back(reader.GetInt(storageKey + "VALUES" + std::to_string(i), 0));
    hasValidData = !values.empty();
}

std::string KivoStatistics::RecentValuesRecord::ValueString() const {
    std::string text;
    for (int v : values) text += std::to_string(v) + ", ";
    return text;
}

void KivoStatistics::RecentValuesRecord::Copy(const Record& source) {
    if (auto* other = dynamic_cast<const RecentValuesRecord*>(&source)) {
        values = other->values;
        hasValidData = other->hasValidData;
        // The limit comes along too, so the target trims like the source from here on.
        maxValuesAllowed = other->maxValuesAllowed;
    }
}

// ---- the statistics

KivoStatistics::KivoStatistics(const std::vector<Shared<Record>>& recordList) {
    // The given records go in first, so a list that already holds the lifetime key fails on the
    // line below as a duplicate.
    for (auto& record : recordList) AddRecord(record);
    AddRecord(MakeShared<CumulativeRecord>(LIFETIME_RV_WATCHED_KEY));
}

void KivoStatistics::AddRecord(Shared<Record> record) {
    // Checked before the key is read through the pointer.
    if (!record) throw ArgumentNullException("A statistic record is missing");
    // The map is filled first, so a duplicate throws before it can reach recordOrder. The pointer
    // is passed as a copy here, which leaves it usable for the message and for the move at the
    // end.
    if (!records.emplace(record->key, record).second)
        throw ArgumentException("A statistic record with the key " + record->key + " already exists");
    recordOrder.push_back(std::move(record));
}

void KivoStatistics::LoadMyData(KivoIStorageReader& reader) {
    for (auto& record : recordOrder) record->LoadMyData(reader);
    // Unlike the records, which keep their state when nothing is stored, the counters are
    // overwritten and fall back to 0.
    numGamesEverStarted = reader.GetInt(NUM_GAMES_EVER_PLAYED_KEY, 0);
    numGamesEverWon = reader.GetInt(NUM_GAMES_EVER_WON_KEY, 0);
    numGamesEverLost = reader.GetInt(NUM_GAMES_EVER_LOST_KEY, 0);
    numGamesReplayed = reader.GetLong(NUM_GAMES_REPLAYED_KEY, 0);
}

void KivoStatistics::SaveMyData(KivoIStorageWriter& writer) {
    for (auto& record : recordOrder) record->SaveMyData(writer);
    writer.SetInt(NUM_GAMES_EVER_PLAYED_KEY, numGamesEverStarted);
    writer.SetInt(NUM_GAMES_EVER_WON_KEY, numGamesEverWon);
    writer.SetInt(NUM_GAMES_EVER_LOST_KEY, numGamesEverLost);
    writer.SetLong(NUM_GAMES_REPLAYED_KEY, numGamesReplayed);
}

// Works on records alone; the four game counters keep their values.
void KivoStatistics::ResetAllRecordsWithExceptions(const std::set<std::string>* exceptions) {
    for (auto& record : recordOrder)
        if (!exceptions || !exceptions->contains(record->key)) record->Reset();
}

void KivoStatistics::CopyRecord(const std::string& fromKey, const std::string& toKey) {
    Record* from = GetRecord(fromKey);
    Record* to = GetRecord(toKey);
    if (!from || !to) {
        KivoLogger::LogError("****** Failed to copy stat from [" + fromKey + "] to [" + toKey + "]");
        return;
    }
    // Finding both records is not enough: when their families differ, Copy leaves the target
    // unchanged and nothing is logged.
    to->Copy(*from);
}

// Builds the key for the overall record, the kind of deal and the layout. For base key "Score", a
// deal that can show how to win and layout 5, the result is "Score", "Score_deal_winning" and
// "Score_layout_5". The batch updates skip keys without a record, so a game may register just some
// of them.
std::vector<std::string> KivoStatistics::GetKeysForDeal(const KivoDealBase& deal, const std::string& baseKey) {
    const std::string dealKey = Format(DEAL_KEY_FORMAT, deal.CanViewShowMeHowToWin() ? WINNING_KEY : RANDOM_KEY);
    const std::string layoutKey = Format(LAYOUT_KEY_FORMAT, deal.layoutId);
    return {baseKey, Format(KEY_SUFFIX_FORMAT, baseKey, dealKey), Format(KEY_SUFFIX_FORMAT, baseKey, layoutKey)};
}

std::vector<Shared<KivoListViewEntryModelBase>> KivoStatistics::GetEntriesForStatisticsMenu() { return {}; }

// Replays count as well, because the flag is not looked at here.
void KivoStatistics::UpdateGameStartedStatistics(KivoDealBase*, bool) { numGamesEverStarted += 1; }

void KivoStatistics::UpdateGameLostStatistics(KivoDealBase*, KivoGameLogicState*) {}

// Returns an empty result and leaves numGamesEverWon unchanged, so callers have to allow for a
// null pointer.
Shared<KivoGameWonResult> KivoStatistics::UpdateGameWonStatistics(KivoDealBase*, KivoGameLogicState*) { return {}; }

void KivoStatistics::AddPlayerStatsToDictionary(std::map<std::string, std::string>& playerData) {
    // If the lookup fails the entry is left out, not reported as 0.
    if (auto* rv = GetCumulativeRecord(LIFETIME_RV_WATCHED_KEY))
        playerData["stat_RV_watched"] = std::to_string(rv->value());
}

void KivoStatistics::AddPlayerStatsToEvent(AnalyticsEvent& event) {
    if (auto* rv = GetCumulativeRecord(LIFETIME_RV_WATCHED_KEY)) event.Set("stat_RV_watched", int32_t{rv->value()});
}

// The pointer is borrowed: the store keeps ownership, and an unknown key gives null.
KivoStatistics::Record* KivoStatistics::GetRecord(const std::string& key) const {
    auto it = records.find(key);
    return it == records.end() ? nullptr : it->second.get();
}

template <class R>
static R* As(KivoStatistics::Record* record) {
    // A cast from null gives null, so an unknown key and a record of another kind look the same to
    // the caller. Derived kinds pass: a cumulative time record is found as a cumulative one.
    return dynamic_cast<R*>(record);
}

KivoStatistics::CumulativeRecord* KivoStatistics::GetCumulativeRecord(const std::string& key) const {
    return As<CumulativeRecord>(GetRecord(key));
}
KivoStatistics::MaximumRecord* KivoStatistics::GetMaximumRecord(const std::string& key) const {
    return As<MaximumRecord>(GetRecord(key));
}
KivoStatistics::MinimumRecord* KivoStatistics::GetMinimumRecord(const std::string& key) const {
    return As<MinimumRecord>(GetRecord(key));
}
KivoStatistics::AverageRecord* KivoStatistics::GetAverageRecord(const std::string& key) const {
    return As<AverageRecord>(GetRecord(key));
}
KivoStatistics::IntRecord* KivoStatistics::GetIntRecord(const std::string& key) const {
    return As<IntRecord>(GetRecord(key));
}
KivoStatistics::SingleIntRecord* KivoStatistics::GetSingleIntRecord(const std::string& key) const {
    return As<SingleIntRecord>(GetRecord(key));
}
KivoStatistics::RecentValuesRecord* KivoStatistics::GetRecentValuesRecord(const std::string& key) const {
    return As<RecentValuesRecord>(GetRecord(key));
}

std::vector<int> KivoStatistics::UpdateCumulativeRecord(int v, const std::vector<std::string>& keys) {
    std::vector<int> totals;
    for (auto& key : keys) {
        auto* r = GetCumulativeRecord(key);
        // A key without a fitting record still adds a 0, so results line up with keys by position.
        // A key listed twice is updated twice: from 10, adding 5 yields 15 and then 20.
        totals.push_back(r ? r->Update(v) : 0);
    }
    return totals;
}

std::vector<bool> KivoStatistics::UpdateMinMaxRecord(int v, const std::vector<std::string>& keys) {
    std::vector<bool> results;
    for (auto& key : keys) {
        // Casting to the common base lets one call feed maximum and minimum records together, each
        // judging v its own way.
        auto* r = As<MinMaxRecord>(GetRecord(key));
        results.push_back(r ? r->Update(v) : false);
    }
    return results;
}

std::vector<float> KivoStatistics::UpdateAverageRecord(int v, const std::vector<std::string>& keys) {
    std::vector<float> averages;
    for (auto& key : keys) {
        auto* r = GetAverageRecord(key);
        averages.push_back(r ? r->Update(v) : 0.0f);
    }
    return averages;
}

void KivoStatistics::UpdateIntRecord(int v, const std::vector<std::string>& keys) {
    for (auto& key : keys)
        if (auto* r = GetIntRecord(key)) r->Update(v);
}

std::vector<int> KivoStatistics::UpdateRecentValuesRecord(int v, const std::vector<std::string>& keys) {
    std::vector<int> sums;
    for (auto& key : keys) {
        auto* r = GetRecentValuesRecord(key);
        sums.push_back(r ? r->Update(v) : 0);
    }
    return sums;
}

void KivoStatistics::IncrementAllRecentValuesRecord(int delta, const std::vector<std::string>& keys) {
    for (auto& key : keys)
        if (auto* r = GetRecentValuesRecord(key)) r->UpdateAverageByAmount(delta);
}

void KivoStatistics::RemoveLastRecentValuesRecord(const std::vector<std::string>& keys) {
    for (auto& key : keys)
        if (auto* r = GetRecentValuesRecord(key)) r->RemoveLast();
}

void KivoStatistics::PrintLastRecentValuesRecord(const std::vector<std::string>& keys) {
    for (auto& key : keys) (void)GetRecentValuesRecord(key);
}

void KivoStatistics::SetIntStatisticAchievementCompleted(
    const std::string& key, const std::vector<KivoSocialAchievementDefinition>& definitions) {
    auto* record = GetSingleIntRecord(key);
    // An empty record would read as 0, so it is held back instead of being reported as a real
    // value.
    if (!record || !record->hasValidData) return;
    if (Ref<KivoSocialManager> social = KivoSocialManager::instance())
        social->SetAchievementsCompleted(record->value(), definitions);
}

void KivoStatistics::SetIntStatisticAchievementProgress(
    const std::string& key, const std::vector<KivoSocialAchievementDefinition>& definitions) {
    auto* record = GetSingleIntRecord(key);
    // The same guard as for completed achievements: no progress goes out for a record that has no
    // value yet.
    if (!record || !record->hasValidData) return;
    if (Ref<KivoSocialManager> social = KivoSocialManager::instance())
        social->SetAchievementsProgress(record->value(), definitions);
}
