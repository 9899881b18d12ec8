/*
 * Finds the running game's objects for the seat views, going from the game manager to its logic
 * and on to the model or round. Nothing is cached, so a call sees the current game. A missing link
 * yields nullptr, or false from the two predicates, and the pointers carry no ownership.
 */
#include "game/seats/CorvaneSeatsSupport.h"

#include "core/app/KivoGameManagerBase.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/ui/CorvaneUIManager.h"

namespace corvane_seats {
CorvaneGameLogic* GameLogic() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    // A game logic of another type also gives nullptr.
    return gm ? dynamic_cast<CorvaneGameLogic*>(gm->gameLogicBase()) : nullptr;
}

CorvaneModelGame* Model() {
    CorvaneGameLogic* logic = GameLogic();
    return logic ? logic->model.get() : nullptr;
}

CorvaneModelRound* CurrentRound() {
    CorvaneGameLogic* logic = GameLogic();
    return logic ? logic->round() : nullptr;
}

CorvaneUIManager* UIManager() { return CorvaneUIManager::gameInstance(); }

CorvaneAudioHooks* Hooks() {
    auto audio = CorvaneAudioManager::gameInstance();
    return audio ? audio->audioHooks.get() : nullptr;
}

bool IsGameInProgress() {
    CorvaneGameLogic* logic = GameLogic();
    return logic && logic->IsGameInProgress();
}

bool IsBiddingPhase() {
    CorvaneModelGame* model = Model();
    return model && model->IsBiddingPhase();
}
}  // namespace corvane_seats
