/*
 * Answers from a player's own bids and collected cards whether a suit was named, where a pass does
 * not count, and how many tricks were taken.
 */
#include "game/rules/model/CorvaneModelPlayer.h"

bool CorvaneModelPlayer::hasPlacedBid() const {
    auto named = [](int bid) { return bid != -1 && bid != 0; };
    return named(corvaneBid.bidOne) || named(corvaneBid.bidTwo);
}

int CorvaneModelPlayer::GetNumTricksTaken(bool someoneIsGoingAlone) const {
    if (!collect) return 0;
    // Twelve collected cards are three tricks normally, but four when somebody plays alone.
    return collect->GetNumberOfCards() / (someoneIsGoingAlone ? 3 : 4);
}

void CorvaneModelPlayer::CloneFrom(const CorvaneModelPlayer& source) {
    goingAlone = source.goingAlone;
    corvaneBid.CloneFrom(source.corvaneBid);
}
