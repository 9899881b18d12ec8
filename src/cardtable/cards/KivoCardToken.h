#pragma once
#include "cardtable/cards/KivoCard.h"
#include "engine/scene/Behaviour.h"

/// A small marker riding on a card face; it shows and hides with the card.
class KivoCardToken : public Behaviour {
    CORVANE_OBJECT(KivoCardToken, Behaviour)
  public:
    Ref<KivoCard> attachedCard;

    virtual float tokenOffset() const { return 0.0001f; }
    virtual void Attach(KivoCard& card, KivoCard::Side side = KivoCard::Side::Back);
    virtual void Detach();
    virtual void Disable();
    virtual void Cleanup();
    virtual void OnAttachedCardVisibilityChanged(bool visible);
    virtual void OnAnimationsCancelled() {}

  protected:
    void OnDestroyed() override;

  private:
    // The card's handlers before ours, so ours can be unchained again.
    std::function<void(bool)> previousVisibility_;
    std::function<void()> previousCancelled_;
};
