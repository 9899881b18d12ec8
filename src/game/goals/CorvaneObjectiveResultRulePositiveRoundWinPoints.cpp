/*
 * Follows the chain from the game manager down to the current round's result and turns the first
 * team's score into objective points.
 */
#include "game/goals/CorvaneObjectiveResultRulePositiveRoundWinPoints.h"

#include <algorithm>

#include "engine/scene/Reflect.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelRoundResult.h"

REFLECT(CorvaneObjectiveResultRulePositiveRoundWinPoints) {}

int CorvaneObjectiveResultRulePositiveRoundWinPoints::CalculatePointsForObjectiveResult() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    CorvaneGameLogic* logic = gm ? gm->gameLogic.get() : nullptr;
    CorvaneModelGame* model = logic ? logic->GetModel() : nullptr;
    CorvaneModelRound* round = model ? model->currentRound().get() : nullptr;
    // Each step tests the one before, so the first missing link leaves this null.
    Shared<CorvaneModelRoundResult> result = round ? round->roundResult() : nullptr;
    if (!result || result->teamResults.empty()) return 0;
    // A roundScore of 2 gives 2, while -2 gives 0.
    return std::max(0, result->teamResults[0].roundScore);
}
