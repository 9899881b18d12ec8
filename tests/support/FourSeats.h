#pragma once
// The table's four seats as the game fills them: the user at seat 0 (unless `userPlays` is off), a
// computer player in every other, and the partnerships 0 and 2 against 1 and 3.
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotRules.h"

inline void SeatFourPlayers(CorvaneGameLogic& logic, bool userPlays = true) {
    for (int i = 0; i < 4; ++i)
        logic.players[size_t(i)] = MakeShared<CorvanePlayer>(userPlays && i == 0, static_cast<PlayerPosition>(i),
                                                             MakeShared<CorvaneBotRules>());
    logic.teams[0] = MakeShared<CorvaneTeam>(logic.players[0], logic.players[2]);
    logic.teams[1] = MakeShared<CorvaneTeam>(logic.players[1], logic.players[3]);
    for (int i = 0; i < 4; ++i) logic.players[size_t(i)]->team = logic.teams[size_t(i % 2)];
}
