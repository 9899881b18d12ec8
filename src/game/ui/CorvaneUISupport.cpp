#include "game/ui/CorvaneUISupport.h"

#include "cardtable/cards/KivoResourceDefinition.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/table/CorvaneCardLoader.h"

namespace corvane_ui {
CorvaneGameLogic* GameLogic() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm ? gm->gameLogic.get() : nullptr;
}

CorvaneModelRound* CurrentRound() {
    CorvaneGameLogic* logic = GameLogic();
    return logic ? logic->round() : nullptr;
}

CorvaneCardLoader* CardLoader() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm ? dynamic_cast<CorvaneCardLoader*>(gm->cardLoader.get()) : nullptr;
}

KivoCardFaceDefinition* CurrentCardFace() {
    CorvaneGameLogic* logic = GameLogic();
    return logic ? logic->CurrentCardFace().get() : nullptr;
}

void PlaySound(KivoAudioHook CorvaneAudioHooks::*hook) {
    auto audio = CorvaneAudioManager::gameInstance();
    if (!audio || !audio->audioHooks) return;
    audio->PlayAudioHook(&((*audio->audioHooks).*hook));
}

std::pair<int, bool> SuggestedBid() {
    CorvaneGameLogic* logic = GameLogic();
    if (!logic || !logic->round()) return {0, false};
    return logic->AskBotToPlaceBid();
}

bool IsLeaguesTutorialDeal(int n) {
    CorvaneGameLogic* logic = GameLogic();
    return logic && logic->IsLeaguesTutorialDeal(n);
}
}  // namespace corvane_ui
