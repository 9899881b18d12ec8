#pragma once
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoIGameLogic.h"

/// The deal an event's play button asks for once no deal of the event is under way. A game of rounds
/// has no winning deals to hand out and its later rounds keep their deal's type, so after a deal that
/// earns nothing the deal that earns is a new game; after one that earns, the game goes on with its
/// next round (it is no longer in progress between two), and a new game comes only once it has ended.
inline void DealEventsNextDeal(KivoGameLogic& logic, bool playingEventDeal) {
    auto* rounds = dynamic_cast<TavoIGameLogic*>(&logic);
    if (!playingEventDeal) {
        if (rounds)
            rounds->DealNewGame();
        else
            logic.DealNewWinningGame();
        return;
    }
    if (!rounds)
        logic.DealNextGame();
    else if (rounds->IsGameCompleted())
        rounds->DealNewGame();
    else
        rounds->DealNextRound();
}
