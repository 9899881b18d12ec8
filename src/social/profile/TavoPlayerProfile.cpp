/*
 * Passes a new level to the base record first, then, if achievements are enabled, has their locked
 * status updated.
 */
#include "social/profile/TavoPlayerProfile.h"

#include "goals/achievements/TavoAchievementsManager.h"

void TavoPlayerProfile::SetPlayerProgressionLevel(uint32_t level) {
    KivoPlayerProfile::SetPlayerProgressionLevel(level);
    if (!TavoAchievementsManager::IsAchievementsEnabled()) return;
    if (auto achievements = TavoAchievementsManager::instance()) achievements->UpdateLockedStatusOnAchievements();
}
