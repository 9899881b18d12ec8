/*
 * Turns an objective's time into a personal target by shifting it with the player's average, then
 * applying a floor and a rounding step. ImportStatValueFromDealObjective runs the chain:
 * PlayerAverageTime, CalculateGoalTime, TargetForGoalTime. The finished target is saved, so
 * loading restores it without consulting statistics that may have moved on since.
 */
#include "weekly/events/objectives/KivoDealObjectiveStatAverageTime.h"

#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

REFLECT_STRUCT(AverageTimeValues) {
    r.Field("defaultAverageTime", &AverageTimeValues::defaultAverageTime);
    r.Field("globalAverageTime", &AverageTimeValues::globalAverageTime);
    r.Field("minimumTime", &AverageTimeValues::minimumTime);
}

REFLECT(KivoDealObjectiveStatAverageTime) {
    r.Field("minimumRecords", &KivoDealObjectiveStatAverageTime::minimumRecords);
    r.Field("timeConfigs", &KivoDealObjectiveStatAverageTime::timeConfigs);
}

// Gives null for a negative or too large type; callers then count each missing figure as 0.
const AverageTimeValues* KivoDealObjectiveStatAverageTime::ConfigFor(int32_t objectiveType) const {
    if (objectiveType < 0 || size_t(objectiveType) >= timeConfigs.size()) return nullptr;
    return &timeConfigs[size_t(objectiveType)];
}

int32_t KivoDealObjectiveStatAverageTime::CalculateGoalTime(int32_t value, int32_t playerAverage,
                                                            int32_t objectiveType) const {
    const AverageTimeValues* config = ConfigFor(objectiveType);
    // With value 120, player average 150 and global average 140 the goal is 130, so a slower
    // player gets more time.
    return value + playerAverage - (config ? config->globalAverageTime : 0);
}

int32_t KivoDealObjectiveStatAverageTime::PlayerAverageTime(int32_t objectiveType) {
    const AverageTimeValues* config = ConfigFor(objectiveType);
    const int32_t fallback = config ? config->defaultAverageTime : 0;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    KivoStatistics* statistics = logic ? logic->statisticsBase() : nullptr;
    KivoStatistics::AverageRecord* record =
        statistics ? statistics->GetAverageRecord(GetRecordKey(objectiveType)) : nullptr;
    // Any missing link on the way to the record ends here too, as does a record with too few
    // entries.
    if (!record || record->GetCount() < minimumRecords) return fallback;
    const int32_t average = record->intValue();
    // An average below 1 is not taken as a real time.
    return average >= 1 ? average : fallback;
}

int32_t KivoDealObjectiveStatAverageTime::TargetForGoalTime(int32_t goalTime, int32_t objectiveType) const {
    const AverageTimeValues* config = ConfigFor(objectiveType);
    const int32_t m = std::max(goalTime, config ? config->minimumTime : 0);
    // Subtracting 1 first keeps exact multiples in place: 130 stays 130, while 131 and 132 become
    // 135. A floor of 0 still gives 5.
    return ((m - 1) / 5) * 5 + 5;
}

void KivoDealObjectiveStatAverageTime::ImportStatValueFromDealObjective(int value, int, const std::string&,
                                                                        int objectiveType) {
    saveGoalStatData = true;
    if (!ConfigFor(objectiveType))
        KivoLogger::LogErrorFormat("No average-time configuration for objective type {0}.", objectiveType);
    setTarget(
        TargetForGoalTime(CalculateGoalTime(value, PlayerAverageTime(objectiveType), objectiveType), objectiveType));
}

void KivoDealObjectiveStatAverageTime::SaveMyData(KivoIStorageWriter& writer) {
    KivoGoalStatTime::SaveMyData(writer);
    writer.SetInt(GOAL_TIME_KEY, target());
}

void KivoDealObjectiveStatAverageTime::LoadMyData(KivoIStorageReader& reader) {
    KivoGoalStatTime::LoadMyData(reader);
    // Runs after the base class has loaded, so this value is the one that stands; a missing key
    // gives 0.
    setTarget(reader.GetInt(GOAL_TIME_KEY, 0));
}
