/*
 * Fills inputs through the interfaces, and copies fields those lack only from a source of the
 * matching class.
 */
#include "cardtable/model/TavoBaseModelInputs.h"

void TavoBaseModelGameInput::PopulateWithData(const TavoIModelGameInput& data) {
    appUserIndex = data.GetAppUserIndex();
    // A source without rules leaves those already held here.
    if (auto other = data.GetRules()) rules = other->Copy();
    if (auto* base = dynamic_cast<const TavoBaseModelGameInput*>(&data)) roundScoredIndex = base->roundScoredIndex;
}

void TavoBaseModelRoundInput::PopulateWithData(const TavoIModelRoundInput& data) {
    seed = data.GetSeed();
    dealerIndex = data.GetDealerIndex();
    numberOfRounds = data.GetNumberOfRounds();
}

void TavoCardModelRoundInput::PopulateWithData(const TavoIModelRoundInput& data) {
    TavoBaseModelRoundInput::PopulateWithData(data);
    // Otherwise the deck already held stays.
    if (auto* card = dynamic_cast<const TavoCardModelRoundInput*>(&data)) deck = card->deck;
}
