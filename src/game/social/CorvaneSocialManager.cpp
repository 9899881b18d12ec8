/*
 * Adds the game's own steps to the base manager's start-up, sign-in and reset. Start-up reaches
 * the base only when the settings allow it.
 */
#include "game/social/CorvaneSocialManager.h"

#include "core/player/KivoPlayerProfile.h"
#include "engine/scene/Node.h"
#include "goals/progression/KivoProgressionManager.h"
#include "platform/PlatformSettings.h"

REFLECT(CorvaneSocialManager) {}

bool CorvaneSocialManager::IsEnabledBySettings() {
    return PlatformSettings::current().root()["gameServices"]["enabled"].AsBool(false);
}

void CorvaneSocialManager::OnCreated() {
    if (!IsEnabledBySettings()) {
        Destroy(&node());
        // Returning here keeps the base from setting up on a node already handed to Destroy.
        return;
    }
    KivoSocialAchievementManager::OnCreated();
}

void CorvaneSocialManager::OnInitialAuthentication(bool success) {
    KivoSocialAchievementManager::OnInitialAuthentication(success);
    if (!success) return;
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    if (progression && progression->progressionProfile)
        ReportLeaderboardScore(LEVEL_LEADERBOARD_ID, progression->progressionProfile->GetPlayerProgressionLevel());
}

void CorvaneSocialManager::ResetAllAchievements() {
    KivoSocialAchievementManager::ResetAllAchievements();
    // Progress is cleared before the update below, which would otherwise work from the old
    // figures.
    for (const auto& achievement : runtimeAchievements) achievement->ResetAchievementProgress();
    UpdateProgressForAllSocialAchievements();
}
