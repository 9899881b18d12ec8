#include "cardtable/cards/KivoCardToken.h"

#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

void KivoCardToken::Attach(KivoCard& card, KivoCard::Side side) {
    Detach();
    attachedCard = &card;
    node().SetParent(&card.node(), false);
    const bool back = side == KivoCard::Side::Back;
    transform().setLocalPosition({0, 0, back ? tokenOffset() : -tokenOffset()});
    transform().setLocalScale({1, 1, 1});
    transform().setLocalEulerAngles({0, back ? 180.0f : 0.0f, 0});
    OnAttachedCardVisibilityChanged(card.GetVisibility());
    // Chain onto the card's handlers: whoever was there before still hears.
    previousVisibility_ = card.onVisibilityChanged;
    previousCancelled_ = card.onAnimationsCancelled;
    Ref<KivoCardToken> self(this);
    card.onVisibilityChanged = [self, prev = previousVisibility_](bool visible) {
        if (prev) prev(visible);
        if (self) self->OnAttachedCardVisibilityChanged(visible);
    };
    card.onAnimationsCancelled = [self, prev = previousCancelled_] {
        if (prev) prev();
        if (self) self->OnAnimationsCancelled();
    };
}

void KivoCardToken::Detach() {
    Cleanup();
    if (auto* card = attachedCard.get()) node().SetParent(card->node().parent(), true);
    attachedCard = nullptr;
}

void KivoCardToken::Disable() {
    Detach();
    node().SetActive(false);
}

void KivoCardToken::Cleanup() {
    if (auto* card = attachedCard.get()) {
        card->onVisibilityChanged = previousVisibility_;
        card->onAnimationsCancelled = previousCancelled_;
    }
    previousVisibility_ = nullptr;
    previousCancelled_ = nullptr;
}

void KivoCardToken::OnAttachedCardVisibilityChanged(bool visible) { node().SetActive(visible); }

void KivoCardToken::OnDestroyed() { Cleanup(); }

REFLECT(KivoCardToken) {}
