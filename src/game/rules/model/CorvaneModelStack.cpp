/*
 * Changes and counts the cards of a stack, passing single additions and removals on to the
 * Recalculate hook unless the caller holds it back.
 */
#include "game/rules/model/CorvaneModelStack.h"

#include <algorithm>

void CorvaneModelStack::AddCard(const CorvaneCardSlot& card, bool preventCalculations) {
    allCards.Add(card);
    if (!preventCalculations) Recalculate(card, true);
}

void CorvaneModelStack::RemoveCard(const CorvaneCardSlot& card, bool preventCalculations) {
    allCards.Remove(card);
    if (!preventCalculations) Recalculate(card, false);
}

int CorvaneModelStack::GetNumberOfCards() const {
    // Empty plays are entries too, so this can be less than the list's length.
    return static_cast<int>(
        std::count_if(allCards.begin(), allCards.end(), [](const CorvaneCardSlot& c) { return c.has_value(); }));
}

void CorvaneModelStack::SetTopPlayable() {
    playableCards.Clear();
    // An empty stack ends up with nothing playable.
    if (auto top = allCards.GetTopCard()) playableCards.Add(top);
}

void CorvaneModelStack::CloneFrom(const CorvaneModelStack& source) {
    allCards = source.allCards;
    playableCards = source.playableCards;
}
