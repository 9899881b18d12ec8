/*
 * Registers the level table and the login bonus table for reflection and answers lookups in them.
 * A threshold is stored per level, and every lookup past the end of the level table falls back to
 * its last entry, so the table can be shorter than the levels a player reaches. Empty tables give
 * 0.
 */
#include "goals/progression/KivoProgressionLevelData.h"

#include <algorithm>

#include "engine/scene/Reflect.h"

REFLECT_STRUCT(KivoLevelData) { r.Field("experiencePointThreshold", &KivoLevelData::experiencePointThreshold); }

REFLECT(KivoProgressionLevelData) {
    r.Field("expEarnedOnGameWon", &KivoProgressionLevelData::expEarnedOnGameWon);
    r.Field("firstWinOfTheDayExpBonus", &KivoProgressionLevelData::firstWinOfTheDayExpBonus);
    r.Field("fifthWinOfTheDayExpBonus", &KivoProgressionLevelData::fifthWinOfTheDayExpBonus);
    r.Field("tenthWinOfTheDayExpBonus", &KivoProgressionLevelData::tenthWinOfTheDayExpBonus);
    r.Field("levelData", &KivoProgressionLevelData::levelData);
    r.Field("significantLevelUpInterval", &KivoProgressionLevelData::significantLevelUpInterval);
    r.Check([](const KivoProgressionLevelData& d, auto& problems) {
        // A zero last threshold would make every level past the table free.
        if (d.levelData.empty() || d.levelData.back().experiencePointThreshold == 0)
            problems.push_back("the last level threshold must be above 0");
    });
}

REFLECT(KivoDailyLoginBonusData) {
    r.Field("dailyExperiencePointBonuses", &KivoDailyLoginBonusData::dailyExperiencePointBonuses);
}

uint32_t KivoProgressionLevelData::GetNthWinOfTheDayBonusXp(KivoGameWonExpResult::BonusType type) const {
    using B = KivoGameWonExpResult::BonusType;
    switch (type) {
        case B::FirstWinOfTheDay:
            return firstWinOfTheDayExpBonus;
        case B::FifthWinOfTheDay:
            return fifthWinOfTheDayExpBonus;
        case B::TenthWinOfTheDay:
            return tenthWinOfTheDayExpBonus;
        default:
            return 0;
    }
}

// The index is clamped to the last entry: with thresholds 0, 100, 200, level 1 gives 100 and level
// 7 gives 200.
uint32_t KivoProgressionLevelData::GetExperiencePointsNeededForLevel(uint32_t level) const {
    if (levelData.empty()) return 0;
    return levelData[std::min<size_t>(level, levelData.size() - 1)].experiencePointThreshold;
}

// With thresholds 0, 100, 200, level 4 gives 300 for the table plus 2 * 200 beyond it, so 700. The
// sum is 64 bits wide and stops at its maximum instead of wrapping.
uint64_t KivoProgressionLevelData::GetTotalExperiencePointsNeededForLevel(uint32_t level) const {
    if (levelData.empty()) return 0;
    // Past the table every level needs the last threshold again: those are counted at once, so a
    // level read from a save costs the same whatever it says.
    const size_t last = levelData.size() - 1;
    uint64_t total = 0;
    for (size_t l = 0; l <= std::min<size_t>(level, last); ++l) total += levelData[l].experiencePointThreshold;
    if (level > last) {
        const uint64_t beyond = uint64_t(level - last) * levelData[last].experiencePointThreshold;
        total = beyond > UINT64_MAX - total ? UINT64_MAX : total + beyond;
    }
    return total;
}

void KivoProgressionLevelData::AddNewLevel(uint32_t level, uint32_t xp) {
    // Levels skipped by the resize get threshold 0, which AddExpToPlayer passes at no cost.
    if (level >= levelData.size()) levelData.resize(size_t(level) + 1);
    levelData[level].experiencePointThreshold = xp;
}

uint32_t KivoDailyLoginBonusData::GetBonusExperienceForDaysLoggedIn(int days) const {
    if (dailyExperiencePointBonuses.empty()) return 0;
    const int last = int(dailyExperiencePointBonuses.size()) - 1;
    // A negative count reads the first entry; in a table of five, 9 days read entry 4.
    return dailyExperiencePointBonuses[size_t(std::clamp(days, 0, last))];
}
