#pragma once
#include "game/rules/model/CorvaneCardList.h"

/// One stack of the round (a hand, a trick spot, a discard, the kitty, collected tricks).
/// Empty entries are the empty plays of a seat that sits out.
class CorvaneModelStack {
  public:
    int id = 0;
    CorvaneCardList allCards;
    CorvaneCardList playableCards;

    explicit CorvaneModelStack(int stackId) : id(stackId) {}
    virtual ~CorvaneModelStack() = default;

    /// Called after a card is added or removed; no kind needs it yet.
    virtual void Recalculate(const CorvaneCardSlot& card, bool didAddCard) {
        (void)card;
        (void)didAddCard;
    }
    void AddCard(const CorvaneCardSlot& card, bool preventCalculations = false);
    void RemoveCard(const CorvaneCardSlot& card, bool preventCalculations = false);
    int GetNumberOfCards() const;
    CorvaneCardSlot GetTopCard() const { return allCards.GetTopCard(); }
    CorvaneCardSlot GetBottomCard() const { return allCards.GetBottomCard(); }
    CorvaneCardSlot GetCardFromTop(int depth) const { return allCards.GetCardFromTop(depth); }
    void SetAllPlayable() { playableCards = allCards; }
    void SetPlayable(const CorvaneCardList& cards) { playableCards = cards; }
    void SetTopPlayable();
    void CloneFrom(const CorvaneModelStack& source);
};

class CorvaneModelStackHand : public CorvaneModelStack {
  public:
    using CorvaneModelStack::CorvaneModelStack;
};
class CorvaneModelStackTrick : public CorvaneModelStack {
  public:
    using CorvaneModelStack::CorvaneModelStack;
};
class CorvaneModelStackDiscard : public CorvaneModelStack {
  public:
    using CorvaneModelStack::CorvaneModelStack;
};
class CorvaneModelStackKitty : public CorvaneModelStack {
  public:
    using CorvaneModelStack::CorvaneModelStack;
};
