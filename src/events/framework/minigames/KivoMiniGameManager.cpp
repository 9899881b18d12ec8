/*
 * Passes the frame tick and touch positions on to one shared active game and drops them when none
 * is set. Each of these calls first takes its own shared copy, so a game that gets cleared during
 * the call stays alive until it returns.
 */
#include "events/framework/minigames/KivoMiniGameManager.h"

#include "core/logging/KivoLogger.h"
#include "events/framework/minigames/KivoMiniGameBase.h"

REFLECT(KivoMiniGameManager) {}

void KivoMiniGameManager::DoUpdate(KivoTimeVals timeVals) {
    if (Shared<KivoMiniGameBase> game = activeGame) game->DoUpdate(timeVals);
}

void KivoMiniGameManager::ActivateGame(const Shared<KivoMiniGameBase>& game, Delegate<void()> onGameComplete) {
    game->Activate(std::move(onGameComplete));
    // Stored after Activate returns, so an exception there leaves the previous active game in
    // place.
    activeGame = game;
}

void KivoMiniGameManager::DeactivateGame(const Shared<KivoMiniGameBase>& game) {
    if (game != activeGame) KivoLogger::LogError("Attempting to deactivate a mini game that is not currently active");
    // The argument may refer to activeGame itself, as GetActiveGame returns it, so this copy keeps
    // the game alive through the reset.
    Shared<KivoMiniGameBase> leaving = game;
    try {
        if (leaving) leaving->Deactivate();
    } catch (...) {
        activeGame.reset();
        throw;
    }
    activeGame.reset();
}

void KivoMiniGameManager::OnTouchStarted(Vector3 worldPosition) {
    if (Shared<KivoMiniGameBase> game = activeGame) game->OnTouchStarted(worldPosition);
}

void KivoMiniGameManager::OnTouchEnded(Vector3 worldPosition) {
    if (Shared<KivoMiniGameBase> game = activeGame) game->OnTouchEnded(worldPosition);
}
