#include "game/specialopponent/CorvaneSpecialOpponentManager.h"

#include "core/app/KivoGameManagerBase.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneScore.h"

bool CorvaneSpecialOpponentManager::DidPlayerDefeatSpecialOpponent() const {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    CorvaneGameLogic* logic = gm ? gm->GetGameLogic<CorvaneGameLogic>() : nullptr;
    if (!logic || !logic->score) return false;
    return logic->score->GetCurrentTeamScore(true) > logic->score->GetCurrentTeamScore(false);
}
