#pragma once
#include "cardtable/model/TavoIModel.h"
#include "engine/base/Exception.h"

/// One phase of a round: it judges the inputs offered while it is current and turns an accepted
/// one into an action. EvaluateIsInvalidInput answers true for an acceptable input.
template <class TRound, class TInput>
class TavoBaseModelPhase : public TavoIModelPhase {
  public:
    TRound* round = nullptr;

    virtual void Init(TRound* owner) { round = owner; }

    bool IsInputValid(const Shared<TavoIModelInput>& input) override {
        if (!input) return false;
        return EvaluateIsInvalidInput(Cast(input));
    }
    Shared<TavoIModelAction> HandleInput(const Shared<TavoIModelInput>& input) override {
        return EvaluateHandleInput(Cast(input));
    }
    virtual bool EvaluateIsInvalidInput(const TInput& input) = 0;
    virtual Shared<TavoIModelAction> EvaluateHandleInput(const TInput& input) = 0;

  protected:
    static const TInput& Cast(const Shared<TavoIModelInput>& input) {
        auto* typed = dynamic_cast<const TInput*>(input.get());
        if (!typed) throw InvalidCastException("input of the wrong class for this phase");
        return *typed;
    }
};

/// A phase of a card game: it also marks the cards that may be moved now.
template <class TRound, class TInput>
class TavoCardModelPhase : public TavoBaseModelPhase<TRound, TInput> {
  public:
    virtual void UpdatePlayableCards() = 0;
};
