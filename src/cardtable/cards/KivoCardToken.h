#pragma once
#include <functional>
#include <memory>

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

    /// One token's place in its card's handler chains: the handlers before it, and the token.
    struct Link {
        std::function<void(bool)> previousVisibility;
        std::function<void()> previousCancelled;
        Ref<KivoCardToken> token;
    };

  protected:
    void OnDestroyed() override;

  private:
    std::shared_ptr<Link> link_;
};
