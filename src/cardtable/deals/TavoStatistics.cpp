#include "cardtable/deals/TavoStatistics.h"

#include <algorithm>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/DateTime.h"
#include "engine/base/Format.h"

namespace {
int64_t TodayNumber() { return KivoDateTime::Now().ticks() / TimeSpan::TicksPerDay; }
}  // namespace

TavoStatistics::DatedRollingValuesRecord::DatedRollingValuesRecord(std::string recordKey, int maxValues)
    : RecentValuesRecord(std::move(recordKey), maxValues) {}

void TavoStatistics::DatedRollingValuesRecord::Trim() {
    const size_t limit = size_t(std::max(0, maxValuesAllowed));
    if (values.size() > limit) values.erase(values.begin(), values.end() - long(limit));
}

int TavoStatistics::DatedRollingValuesRecord::Update(int v) {
    const int64_t today = TodayNumber();
    if (values.empty() || currentDay < 0) {
        values.assign(1, v);
    } else if (today == currentDay) {
        values.back() += v;
    } else if (today > currentDay) {
        const int64_t skipped = std::min<int64_t>(today - currentDay - 1, std::max(0, maxValuesAllowed));
        for (int64_t i = 0; i < skipped; ++i) values.push_back(0);
        values.push_back(v);
    } else {
        // The clock went back: the entries after today are dropped and today's takes the value.
        const int64_t drop = std::min<int64_t>(currentDay - today, int64_t(values.size()));
        values.erase(values.end() - long(drop), values.end());
        if (values.empty())
            values.push_back(v);
        else
            values.back() += v;
    }
    currentDay = today;
    hasValidData = true;
    Trim();
    return value();
}

void TavoStatistics::DatedRollingValuesRecord::Reset() {
    RecentValuesRecord::Reset();
    currentDay = -1;
}

void TavoStatistics::DatedRollingValuesRecord::SaveMyData(KivoIStorageWriter& writer) {
    RecentValuesRecord::SaveMyData(writer);
    if (hasValidData && !values.empty()) writer.SetLong(GetStorageKey() + "CURRENT_DATE", currentDay);
}

void TavoStatistics::DatedRollingValuesRecord::LoadMyData(KivoIStorageReader& reader) {
    RecentValuesRecord::LoadMyData(reader);
    currentDay = reader.GetLong(GetStorageKey() + "CURRENT_DATE", -1);
}

void TavoStatistics::DatedRollingValuesRecord::Copy(const Record& source) {
    RecentValuesRecord::Copy(source);
    if (auto* other = dynamic_cast<const DatedRollingValuesRecord*>(&source)) currentDay = other->currentDay;
}

void TavoStatistics::LoadMyData(KivoIStorageReader& reader) {
    KivoStatistics::LoadMyData(reader);
    numRoundsEverWon = reader.GetInt(NUM_ROUNDS_EVER_WON_KEY, 0);
    // TODO(social): hand the statistics to the player profile's report card once it exists
}

void TavoStatistics::SaveMyData(KivoIStorageWriter& writer) {
    KivoStatistics::SaveMyData(writer);
    writer.SetInt(NUM_ROUNDS_EVER_WON_KEY, numRoundsEverWon);
}

float TavoStatistics::GetRollingTwoWeekCompletedGameAvg() {
    auto* record = GetRecentValuesRecord(ROLLING_TWO_WEEK_GAMES_COMPLETED_KEY);
    return record ? record->averageValue() : 0.0f;
}

std::string TavoStatistics::BuildStatKeyForMode(const std::string& modeWord, const std::string& baseKey) const {
    return Format(KEY_SUFFIX_FORMAT, baseKey, modeWord);
}

int TavoStatistics::GetSumRecordValueFromAllModes(const std::string& baseKey) const {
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
