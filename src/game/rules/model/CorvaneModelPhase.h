#pragma once
#include "cardtable/model/TavoBaseModelPhase.h"
#include "game/rules/model/CorvaneModelInputs.h"

class CorvaneModelRound;

/// Base of the round's three phases; they hold no state of their own.
class CorvaneModelPhase : public TavoCardModelPhase<CorvaneModelRound, CorvaneModelInput> {};

/// Bidding: any bid of 0 or more is accepted; the bidding view offers only legal ones.
class CorvaneModelPhaseBid : public CorvaneModelPhase {
  public:
    bool EvaluateIsInvalidInput(const CorvaneModelInput& input) override;
    Shared<TavoIModelAction> EvaluateHandleInput(const CorvaneModelInput& input) override;
    Shared<TavoIModelInput> PickARandomValidMove() override;
    void UpdatePlayableCards() override {}
};

/// The dealer's discard: any card of the hand goes to the kitty.
class CorvaneModelPhaseDiscard : public CorvaneModelPhase {
  public:
    bool EvaluateIsInvalidInput(const CorvaneModelInput& input) override;
    Shared<TavoIModelAction> EvaluateHandleInput(const CorvaneModelInput& input) override;
    Shared<TavoIModelInput> PickARandomValidMove() override;
    void UpdatePlayableCards() override;
    /// Offers the user the discard view when the user's discard is awaited and one tap is off.
    void OfferAltDiscardView();
};

/// Card play, with the follow rule (the left bower counts as trump).
class CorvaneModelPhasePlayCard : public CorvaneModelPhase {
  public:
    bool EvaluateIsInvalidInput(const CorvaneModelInput& input) override;
    Shared<TavoIModelAction> EvaluateHandleInput(const CorvaneModelInput& input) override;
    Shared<TavoIModelInput> PickARandomValidMove() override;
    void UpdatePlayableCards() override;
};
