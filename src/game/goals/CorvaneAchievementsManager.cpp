#include "game/goals/CorvaneAchievementsManager.h"

#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelGame.h"

REFLECT(CorvaneAchievementsManager) {}

void CorvaneAchievementsManager::ShowAchievementsToast() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    CorvaneGameLogic* logic = gm ? gm->gameLogic.get() : nullptr;
    CorvaneModelGame* model = logic ? logic->GetModel() : nullptr;
    if (!model) return;
    if (!PrepareAchievementsToast()) return;
    // Between rounds and after the last one, the results screens have the table's attention.
    // No toast follows then, so the badge must not wait for one.
    if (model->HasGameBeenWon() || !logic->IsRoundInProgress()) {
        isAchievementToastQueued = false;
        return;
    }
    EnqueueAchievementsToast(false);
}
