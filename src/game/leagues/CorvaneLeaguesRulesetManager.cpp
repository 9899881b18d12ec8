/*
 * Ties the leagues' rulesets to the ladder and to the deals. Each update compares the user's tier
 * with the locked rulesets, while the two queries read the ruleset of a suspended game and tell
 * whether a deal takes one.
 */
#include "game/leagues/CorvaneLeaguesRulesetManager.h"

#include "game/leagues/CorvaneLeaguesRulesetDefinition.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameSerializedData.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetConfiguration.h"

void CorvaneLeaguesRulesetManager::DoUpdate(KivoTimeVals) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !configuration) return;
    const int tier = leagues->GetHumanPlayerCurrentLeagueTier();
    for (const Definition& d : configuration->allRulesetDefinitions) {
        auto* ruleset = dynamic_cast<CorvaneLeaguesRulesetDefinition*>(d.get());
        // A tier above the required one counts too: at tier 5, locked rulesets for tiers 3 and 5
        // both open in one pass. Testing IsLocked first keeps an open one from being unlocked
        // again.
        if (ruleset && ruleset->IsLocked() && ruleset->unlockTier > 0 && tier >= ruleset->unlockTier)
            ruleset->SetUnlockConditionMet();
    }
}

TavoLeaguesRulesetManager::Definition CorvaneLeaguesRulesetManager::GetActiveRulesetFromSuspendedGameData(
    TavoSuspendedGame::TavoISuspendedGameData* data) const {
    auto* game = dynamic_cast<CorvaneGameSerializedData*>(data);
    return game && game->logicState ? game->logicState->activeRuleset : nullptr;
}

bool CorvaneLeaguesRulesetManager::DoesDealSupportRulesets(const KivoDealBase* deal) const {
    auto* corvane = dynamic_cast<const CorvaneDeal*>(deal);
    return corvane && corvane->isLeaguesDeal;
}
