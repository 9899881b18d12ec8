#include "daily/streak/CorvaneDailyStreakManager.h"

#include "engine/scene/Reflect.h"
#include "leagues/ladder/TavoLeaguesManager.h"

REFLECT(CorvaneDailyStreakManager) { r.OwnNode(false); }

bool CorvaneDailyStreakManager::ShouldAvoidLoggingStreakForCurrentDeal() {
    // Without the leagues the user has no tier, so the streak has not started.
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || leagues->GetHumanPlayerCurrentLeagueTier() < MINIMUM_LEAGUE_TIER) return true;
    return TavoDailyStreakManager::ShouldAvoidLoggingStreakForCurrentDeal();
}
