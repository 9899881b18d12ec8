/*
 * Defines the records that make up a round's history, from bids and discards to tricks and the
 * final result. CorvaneModelActionOf sits between each record and its table interface and supplies
 * Clone, so a record normally adds only its fields and accessors. The round's result is the
 * exception, being held by pointer and cloned separately.
 */
#pragma once
#include <typeindex>

#include "cardtable/model/TavoIModel.h"
#include "game/rules/model/CorvaneCardList.h"

class CorvaneModelRoundResult;

/// The records of a round's history. Each is a plain value; Clone serves the bots' copy.
template <class T, class Base>
class CorvaneModelActionOf : public Base {
  public:
    // T must be the very class that derives from this template, or the cast is invalid. The copy
    // is made by T's copy constructor, so a pointer field would end up shared by both records.
    Shared<TavoIModelAction> Clone() const override { return MakeShared<T>(static_cast<const T&>(*this)); }
};

class CorvaneModelActionChangeTurn
    : public CorvaneModelActionOf<CorvaneModelActionChangeTurn, TavoIModelActionChangeTurn> {
  public:
    int fromPlayer = 0;
    int toPlayer = 0;
    /// The new player must discard first.
    bool pendingDiscard = false;

    int FromPlayer() const { return fromPlayer; }
    void SetFromPlayer(int p) override { fromPlayer = p; }
    int ToPlayer() const { return toPlayer; }
    void SetToPlayer(int p) override { toPlayer = p; }
    bool PendingDiscard() const { return pendingDiscard; }
    void SetPendingDiscard(bool pending) { pendingDiscard = pending; }
};

class CorvaneModelActionMoveBid : public CorvaneModelActionOf<CorvaneModelActionMoveBid, TavoIModelActionPlayer> {
  public:
    int player = 0;
    /// 0 for bidding round one, 1 for round two.
    int round_ = 0;
    /// 0 a pass, 1..4 the suit named.
    int suit = 0;
    bool dealerNotPlaying = false;
    /// Set for an order-up in round one.
    CorvaneCardSlot upcard;

    int GetPlayerOfAction() const override { return player; }
    int GetRoundOfAction() const { return round_; }
    int GetTrumpSuit() const { return suit; }
    bool GetDealerNotPlaying() const { return dealerNotPlaying; }
    const CorvaneCardSlot& GetUpcard() const { return upcard; }
};

class CorvaneModelActionMoveDiscard
    : public CorvaneModelActionOf<CorvaneModelActionMoveDiscard, TavoIModelActionPlayer> {
  public:
    int player = 0;
    // Empty until the discard is filled in.
    CorvaneCardSlot card;

    int GetPlayerOfAction() const override { return player; }
    const CorvaneCardSlot& GetDiscardedCard() const { return card; }
};

class CorvaneModelActionMovePlayCard
    : public CorvaneModelActionOf<CorvaneModelActionMovePlayCard, TavoIModelActionPlayer> {
  public:
    int player = 0;
    /// Empty for the play of a seat that sits out.
    CorvaneCardSlot card;

    int GetPlayerOfAction() const override { return player; }
};

class CorvaneModelActionStartTrick : public CorvaneModelActionOf<CorvaneModelActionStartTrick, TavoIModelAction> {
  public:
    int leadingPlayer = 0;
};

class CorvaneModelActionEndTrick : public CorvaneModelActionOf<CorvaneModelActionEndTrick, TavoIModelAction> {
  public:
    // Starts at -1, unlike the other player fields, so a record not yet filled in can be told from
    // one naming player 0.
    int trickPlayer = -1;
    CorvaneCardSlot trickCard;
    CorvaneCardList cards;
};

class CorvaneModelActionWaitingForInput
    : public CorvaneModelActionOf<CorvaneModelActionWaitingForInput, TavoIModelActionWaitingForInput> {
  public:
    // A type_index has no default constructor, so void marks that no type has been set.
    std::type_index type = typeid(void);
    int fromPlayer = 0;

    std::type_index GetWaitingForType() const override { return type; }
    void SetWaitingForType(std::type_index t) override { type = t; }
    int FromPlayer() const override { return fromPlayer; }
    void SetFromPlayer(int p) override { fromPlayer = p; }
};

// Overrides the inherited Clone because copying the pointer alone would leave both records with
// one result. The result's class is only declared in this header, so the methods that need its
// definition have their bodies elsewhere.
class CorvaneModelActionRoundComplete
    : public CorvaneModelActionOf<CorvaneModelActionRoundComplete, TavoIModelActionRoundComplete> {
  public:
    Shared<CorvaneModelRoundResult> result;

    Shared<TavoIModelRoundResult> GetResult() const override;
    void SetResult(Shared<TavoIModelRoundResult> r) override;
    Shared<TavoIModelAction> Clone() const override;
};
