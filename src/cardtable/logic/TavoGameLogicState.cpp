#include "cardtable/logic/TavoGameLogicState.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

void TavoGameLogicState::PrepareForNewDeal(Shared<KivoDealBase> deal, bool isReplay) {
    KivoGameLogicState::PrepareForNewDeal(std::move(deal), isReplay);
    // TODO(leagues): with the ruleset capability on and a deal that supports rulesets, take the
    // ruleset manager's selected ruleset when none is active (never in this game).
}

void TavoGameLogicState::LoadMyData(KivoIStorageReader& reader) {
    KivoGameLogicState::LoadMyData(reader);
    isCurrentGameRematch = reader.GetBool(IS_GAME_REMATCH_KEY, false);
    std::string rulesetId = reader.GetString(GAME_ACTIVE_RULESET_ID_KEY, "");
    // TODO(leagues): a non-empty id names the ruleset manager's definition; without the leagues no
    // ruleset can be active.
    activeRuleset.reset();
}

void TavoGameLogicState::SaveMyData(KivoIStorageWriter& writer) {
    KivoGameLogicState::SaveMyData(writer);
    writer.SetBool(IS_GAME_REMATCH_KEY, isCurrentGameRematch);
    // TODO(leagues): "GameActiveRulesetID" = the active ruleset's id while one is active.
}

void TavoGameLogicState::ResetForNewGame() {
    activeRuleset.reset();
    isCurrentGameRematch = false;
}
