/*
 * Extends the play state's saving, loading and deal preparation with the rematch flag and the
 * league ruleset. The ruleset is picked while none is set, kept across the later deals of the game
 * and stored by its id. ResetForNewGame clears it so that the next game can pick again.
 */
#include "cardtable/logic/TavoGameLogicState.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"

namespace {
TavoLeaguesRulesetManager* Rulesets() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues ? leagues->rulesetManager.get() : nullptr;
}
}  // namespace

void TavoGameLogicState::PrepareForNewDeal(Shared<KivoDealBase> deal, bool isReplay) {
    // The deal is moved away here, so the test below has to read _currDealBase instead of the
    // parameter.
    KivoGameLogicState::PrepareForNewDeal(std::move(deal), isReplay);
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // A game keeps the ruleset it started with: the next deals of the same game do not re-pick it.
    if (leagues && leagues->isRulesetCapabilityEnabled() && !activeRuleset &&
        leagues->rulesetManager->DoesDealSupportRulesets(_currDealBase.get()))
        activeRuleset = leagues->rulesetManager->GetSelectedRuleset(false);
}

void TavoGameLogicState::LoadMyData(KivoIStorageReader& reader) {
    KivoGameLogicState::LoadMyData(reader);
    isCurrentGameRematch = reader.GetBool(IS_GAME_REMATCH_KEY, false);
    std::string rulesetId = reader.GetString(GAME_ACTIVE_RULESET_ID_KEY, "");
    TavoLeaguesRulesetManager* rulesets = Rulesets();
    // A missing manager or an absent id gives no ruleset; SaveMyData writes no id for a game
    // without one.
    activeRuleset = rulesets && !rulesetId.empty() ? rulesets->GetRulesetDefinitionById(rulesetId) : nullptr;
}

void TavoGameLogicState::SaveMyData(KivoIStorageWriter& writer) {
    KivoGameLogicState::SaveMyData(writer);
    writer.SetBool(IS_GAME_REMATCH_KEY, isCurrentGameRematch);
    if (activeRuleset) writer.SetString(GAME_ACTIVE_RULESET_ID_KEY, activeRuleset->GetId());
}

void TavoGameLogicState::ResetForNewGame() {
    activeRuleset.reset();
    isCurrentGameRematch = false;
}
