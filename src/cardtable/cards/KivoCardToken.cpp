#include "cardtable/cards/KivoCardToken.h"

#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

namespace {
// A token's handlers on its card run the handlers before them, then the token's own. Each is a
// named hop so that a token leaving can find its own link in the chain and splice it out, leaving
// the tokens chained after it where they are.
struct VisibilityHop {
    std::shared_ptr<KivoCardToken::Link> link;
    void operator()(bool visible) const {
        auto held = link;  // a handler may unchain this one
        if (auto previous = held->previousVisibility) previous(visible);
        if (held->token) held->token->OnAttachedCardVisibilityChanged(visible);
    }
};
struct CancelledHop {
    std::shared_ptr<KivoCardToken::Link> link;
    void operator()() const {
        auto held = link;
        if (auto previous = held->previousCancelled) previous();
        if (held->token) held->token->OnAnimationsCancelled();
    }
};

template <class Hop, class Fn>
void Unchain(Fn& head, Fn KivoCardToken::Link::*previous, const std::shared_ptr<KivoCardToken::Link>& mine) {
    for (Fn* slot = &head; slot && *slot;) {
        const Hop* hop = slot->template target<Hop>();
        // A handler set over the chain replaced it: ours is no longer there.
        if (!hop) return;
        if (hop->link == mine) {
            *slot = (*mine).*previous;
            return;
        }
        slot = &((*hop->link).*previous);
    }
}
}  // namespace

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
    link_ =
        std::make_shared<Link>(Link{card.onVisibilityChanged, card.onAnimationsCancelled, Ref<KivoCardToken>(this)});
    card.onVisibilityChanged = VisibilityHop{link_};
    card.onAnimationsCancelled = CancelledHop{link_};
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
    if (!link_) return;
    if (auto* card = attachedCard.get()) {
        Unchain<VisibilityHop>(card->onVisibilityChanged, &Link::previousVisibility, link_);
        Unchain<CancelledHop>(card->onAnimationsCancelled, &Link::previousCancelled, link_);
    }
    link_->token = nullptr;
    link_.reset();
}

void KivoCardToken::OnAttachedCardVisibilityChanged(bool visible) { node().SetActive(visible); }

void KivoCardToken::OnDestroyed() { Cleanup(); }

REFLECT(KivoCardToken) {}
