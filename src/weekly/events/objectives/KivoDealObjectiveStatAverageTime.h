#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "goals/model/KivoGoalStats.h"

/// The time figures of one objective type, in seconds.
struct AverageTimeValues {
    CORVANE_STRUCT(AverageTimeValues)
  public:
    int32_t defaultAverageTime = 0;
    int32_t globalAverageTime = 0;
    int32_t minimumTime = 0;
};

/// A target time that follows the player: the objective's time moved by how far the player's own
/// average lies from everyone's, never below the type's minimum, rounded up to 5 seconds. A game
/// names the statistics record that holds the player's average.
class KivoDealObjectiveStatAverageTime : public KivoGoalStatTime {
    CORVANE_OBJECT(KivoDealObjectiveStatAverageTime, KivoGoalStatTime)
  public:
    static constexpr const char* GOAL_TIME_KEY = "GoalTime";

    int32_t minimumRecords = 10;
    std::vector<AverageTimeValues> timeConfigs;

    virtual std::string GetRecordKey(int32_t objectiveType) = 0;

    /// The goal time before the floor and the rounding.
    int32_t CalculateGoalTime(int32_t value, int32_t playerAverage, int32_t objectiveType) const;
    /// The player's average from the record, or the type's default with too few games in it.
    int32_t PlayerAverageTime(int32_t objectiveType);
    /// The floor and the rounding up to a multiple of 5.
    int32_t TargetForGoalTime(int32_t goalTime, int32_t objectiveType) const;

    using KivoGoalStatTime::ImportStatValueFromDealObjective;
    void ImportStatValueFromDealObjective(int value, int secondaryValue, const std::string& stringValue,
                                          int objectiveType) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    const AverageTimeValues* ConfigFor(int32_t objectiveType) const;
};
