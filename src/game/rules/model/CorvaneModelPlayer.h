#pragma once
#include "cardtable/model/TavoIModel.h"
#include "game/rules/model/CorvaneModelStack.h"

/// A player's bids in the two bidding rounds: -1 not yet bid, 0 a pass, 1..4 the suit named.
class CorvaneModelPlayerBid {
  public:
    int bidOne = -1;
    int bidTwo = -1;
    /// Only ever reset; the player's own flag is the one the rules read.
    int goingAlone = 0;

    bool IsBidAPass() const { return bidOne == 0 || bidTwo == 0; }
    bool IsBidSecondRound() const { return bidOne == 0; }
    void CloneFrom(const CorvaneModelPlayerBid& source) { *this = source; }
};

/// One seat of the model with its bid and its four stacks of the current round.
class CorvaneModelPlayer : public TavoIModelParticipant {
  public:
    CorvaneModelPlayerBid corvaneBid;
    /// 1 while this player plays alone this round.
    int goingAlone = 0;
    Shared<CorvaneModelStackHand> hand;
    Shared<CorvaneModelStackTrick> trick;
    Shared<CorvaneModelStackDiscard> discard;
    Shared<CorvaneModelStack> collect;

    bool hasPlacedBid() const;
    /// A trick moves three real cards into the collect stack while somebody plays alone, else four.
    int GetNumTricksTaken(bool someoneIsGoingAlone) const;
    /// Flags and bids; the stacks are the copy's own (see CorvaneModelGame::CloneFrom).
    void CloneFrom(const CorvaneModelPlayer& source);
};
