#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "goals/progression/KivoGameWonExpResult.h"

class KivoDealBase;

/// One level's threshold: the experience needed within the level below to reach it.
struct KivoLevelData {
    CORVANE_STRUCT(KivoLevelData)
  public:
    uint32_t experiencePointThreshold = 0;
};

/// The level table and the experience a won game earns.
class KivoProgressionLevelData : public DataAsset {
    CORVANE_OBJECT(KivoProgressionLevelData, DataAsset)
  public:
    uint32_t expEarnedOnGameWon = 0;
    uint32_t firstWinOfTheDayExpBonus = 100;
    uint32_t fifthWinOfTheDayExpBonus = 100;
    uint32_t tenthWinOfTheDayExpBonus = 100;
    std::vector<KivoLevelData> levelData = std::vector<KivoLevelData>(1);
    uint32_t significantLevelUpInterval = 50;

    virtual uint32_t GetExpEarnedOnGameWon() { return expEarnedOnGameWon; }
    uint32_t GetNthWinOfTheDayBonusXp(KivoGameWonExpResult::BonusType type) const;
    uint32_t GetSignificantLevelUpInterval() const { return significantLevelUpInterval; }

    /// Levels past the table reuse its last entry; 0 for an empty table.
    uint32_t GetExperiencePointsNeededForLevel(uint32_t level) const;
    /// The thresholds of levels 0 to `level`, inclusive.
    uint64_t GetTotalExperiencePointsNeededForLevel(uint32_t level) const;

    void ClearLevelData(uint32_t count) { levelData.assign(count, KivoLevelData{}); }
    void AddNewLevel(uint32_t level, uint32_t xp);
};

/// Login-bonus experience by the number of days logged in a row.
class KivoDailyLoginBonusData : public DataAsset {
    CORVANE_OBJECT(KivoDailyLoginBonusData, DataAsset)
  public:
    std::vector<uint32_t> dailyExperiencePointBonuses;

    /// The entry at `days`, clamped to the first and last entries; 0 for an empty table.
    uint32_t GetBonusExperienceForDaysLoggedIn(int days) const;
};
