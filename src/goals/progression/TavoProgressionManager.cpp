/*
 * Puts one gate before two base-class steps; while it is closed, the win count and the result stay
 * as they are.
 */
#include "goals/progression/TavoProgressionManager.h"

#include "engine/scene/Reflect.h"

REFLECT(TavoProgressionManager) {}

void TavoProgressionManager::UpdateNumberOfWinsToday() {
    // Asks for the winner only once the game is over.
    if (IsGameCompleted() && HasPlayerWonThisGame()) KivoProgressionManager::UpdateNumberOfWinsToday();
}

void TavoProgressionManager::AddBonusExpForGameWon(const Shared<KivoDealBase>& deal,
                                                   const KivoDailyChallengeResults* dailyChallengeResults,
                                                   KivoGameWonExpResult& result) {
    if (IsGameCompleted() && HasPlayerWonThisGame())
        KivoProgressionManager::AddBonusExpForGameWon(deal, dailyChallengeResults, result);
}
