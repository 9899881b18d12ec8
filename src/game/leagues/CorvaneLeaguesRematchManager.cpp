/*
 * Decides whether a finished ladder game may be replayed and notes that the next deal follows a
 * rematch. The game logic is reached through the ladder singleton, and if either is absent the
 * questions are answered with no.
 */
#include "game/leagues/CorvaneLeaguesRematchManager.h"

#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "leagues/ladder/TavoLeaguesManager.h"

namespace {
CorvaneGameLogic* GameLogic() {
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    return ladder ? dynamic_cast<CorvaneGameLogic*>(ladder->GetGameLogic()) : nullptr;
}
}  // namespace

bool CorvaneLeaguesRematchManager::IsLastGamePlayedALoss() const {
    CorvaneGameLogic* logic = GameLogic();
    // The user sits at seat 0, so a win of team 1 is the loss. An unfinished game has no winner
    // and is not one.
    return logic && logic->model && logic->model->HasGameBeenWonBySpecificTeam(1);
}

bool CorvaneLeaguesRematchManager::IsLastGamePlayedRematch() const {
    CorvaneGameLogic* logic = GameLogic();
    CorvaneGameLogicState* state = logic ? logic->logicState() : nullptr;
    return state && state->isCurrentGameRematch;
}

bool CorvaneLeaguesRematchManager::IsCompletedGameEligibleForRematch() const {
    if (!TavoLeaguesRematchManager::IsCompletedGameEligibleForRematch()) return false;
    // Only a game that costs points: the losing side's place is the second.
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    // Places count from 0. A result of -10 for place 1 allows the rematch, while 0 or more does
    // not.
    return ladder && ladder->GetPointsForGameResultPlacement(1) < 0;
}

void CorvaneLeaguesRematchManager::TriggerRematch(std::function<void()> completion) {
    // The completion is moved into the base call, so it must not be used after this line.
    TavoLeaguesRematchManager::TriggerRematch(std::move(completion));
    needsToEmoteInDealForRematch = true;
}
