#pragma once
// What the seat views share: the game logic, its model and round, and the game's sounds.
#include "game/app/CorvaneAudioHooks.h"

class CorvaneGameLogic;
class CorvaneModelGame;
class CorvaneModelRound;
class CorvaneUIManager;

namespace corvane_seats {
CorvaneGameLogic* GameLogic();
CorvaneModelGame* Model();
CorvaneModelRound* CurrentRound();
CorvaneUIManager* UIManager();
/// The game's sound hooks, or none without an audio manager.
CorvaneAudioHooks* Hooks();
bool IsGameInProgress();
bool IsBiddingPhase();
}  // namespace corvane_seats
