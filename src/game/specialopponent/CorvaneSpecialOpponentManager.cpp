/*
 * Decides whether the user beat the special opponent in one pass over the players, and answers
 * false while the game logic or the configurations are missing.
 */
#include "game/specialopponent/CorvaneSpecialOpponentManager.h"

#include <optional>

#include "core/app/KivoGameManagerBase.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"

bool CorvaneSpecialOpponentManager::DidPlayerDefeatSpecialOpponent() const {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    CorvaneGameLogic* logic = gm ? gm->GetGameLogic<CorvaneGameLogic>() : nullptr;
    if (!logic || !specialOpponentConfigurations) return false;
    // Game totals, not the round's tricks: a partnership's total is its players' score.
    int userTotal = 0;
    // Stays empty until a special opponent turns up, so a table without one is no defeat.
    std::optional<int> opponentTotal;
    for (const Shared<CorvanePlayer>& player : logic->GetPlayers()) {
        if (!player) continue;
        if (player->IsHumanPlayer())
            userTotal = player->GetTotalScore();
        else if (specialOpponentConfigurations->IsUniqueIdASpecialOpponent(player->GetUniqueID()))
            opponentTotal = player->GetTotalScore();
    }
    // A tie is no defeat: 50 against 50 gives false, 51 against 50 true.
    return opponentTotal && userTotal > *opponentTotal;
}
