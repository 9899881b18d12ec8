#pragma once
#include "engine/base/Delegate.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Event.h"
#include "ui/tweens/KivoTweenerBase.h"

/// Timings of the bidding's table motion: the dealer token, the upcard's trip to the dealer and
/// the dealer's discard.
class CorvaneBiddingAnimationParameters : public DataAsset {
    CORVANE_OBJECT(CorvaneBiddingAnimationParameters, DataAsset)
  public:
    float discardCardRollAwayAnimDuration() const { return _discardCardRollAwayAnimDuration; }
    float discardCardGlowDuration() const { return _discardCardGlowDuration; }
    float discardCardPauseDuration() const { return _discardCardPauseDuration; }

    float _discardCardRollAwayAnimDuration = 0.5f;
    float _discardCardGlowDuration = 0.25f;
    float _discardCardPauseDuration = 0.15f;
    float dealerTokenMoveDelay = 0;
    float dealerTokenFadeDelay = 0;
    float dealerTokenMoveDuration = 0;
    KivoTweenerBase::TweenEasing dealerTokenMoveEasing = KivoTweenerBase::TweenEasing::Linear;
    float upcardToDealerHandTime = 0;
    float upcardToDealerHandDelayTime = 0.5f;
    float shiftUpcardRightTime = 0;
    float upcardFlipTime = 0;
};

/// Sits on the bidding overlay: an overlay switched off and on again mid-round gets its shown
/// state back, since the animator forgets it.
class CorvaneBiddingOverlay : public Behaviour {
    CORVANE_OBJECT(CorvaneBiddingOverlay, Behaviour)
  public:
    bool hasBeenDisabled = false;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// Lets an animation event call whatever the markup bound to `action`.
class CorvaneAnimationEventDelegate : public Behaviour {
    CORVANE_OBJECT(CorvaneAnimationEventDelegate, Behaviour)
  public:
    Event<> action;
    void InvokeAnimationAction();
};
