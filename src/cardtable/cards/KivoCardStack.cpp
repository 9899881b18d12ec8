/*
 * Keeps a stack's list of cards, their back-pointers, the hooks and the visibility in step. The
 * group, checked and transfer calls end in the single-card AddAlways and RemoveAlways, which edit
 * the list, update the card's myStack, call the hook and then refresh what shows. An override of
 * either one takes part in those calls too, so it must do the same steps or call the base.
 */
#include "cardtable/cards/KivoCardStack.h"

#include <algorithm>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStackBackground.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

KivoCard* KivoCardStack::GetTopCard() const { return cards.empty() ? nullptr : cards.back().get(); }

KivoCard* KivoCardStack::GetBottomCard() const { return cards.empty() ? nullptr : cards.front().get(); }

KivoCard* KivoCardStack::GetCardFromTop(int depth) const {
    if (depth < 0 || depth >= count()) return nullptr;
    return cards[size_t(count() - 1 - depth)].get();
}

KivoCard* KivoCardStack::Item(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return cards[size_t(index)].get();
}

int KivoCardStack::GetCardIndex(const KivoCard* card) const {
    // The list can hold null entries for destroyed cards, and a null argument would otherwise
    // match one of them.
    if (!card) return -1;
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].get() == card) return int(i);
    return -1;
}

Vector3 KivoCardStack::GetPositionForCardIndex(int) { return transform().localPosition(); }

Rect KivoCardStack::GetHitRect() {
    if (cards.empty()) {
        Vector3 p = transform().position();
        return Rect(p.x, p.y, 0, 0);
    }
    // The first live card seeds the bounds; starting from the zeros would stretch the rectangle to
    // the origin.
    bool first = true;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    for (auto& c : cards) {
        if (!c) continue;
        Rect r = c->GetHitRect();
        if (first) {
            xMin = r.x, yMin = r.y, xMax = r.x + r.width, yMax = r.y + r.height;
            first = false;
        } else {
            xMin = std::min(xMin, r.x), yMin = std::min(yMin, r.y);
            xMax = std::max(xMax, r.x + r.width), yMax = std::max(yMax, r.y + r.height);
        }
    }
    return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
}

std::string KivoCardStack::ToString() const {
    std::string s = Format("[KivoCardStack: type={0}, stackIndex={1}, count={2}]", type, stackIndex, count());
    for (size_t i = 0; i < cards.size(); ++i)
        s += Format("\n  {0}: {1}", int(i), cards[i] ? cards[i]->ToString() : std::string("null"));
    return s;
}

// Null passes here, as its index is -1, and is then turned down by AddAlways.
bool KivoCardStack::CanAdd(KivoCard* card) { return GetCardIndex(card) < 0; }

bool KivoCardStack::CanAdd(const CardGroup& group) {
    return std::none_of(group.begin(), group.end(), [&](const Ref<KivoCard>& c) { return GetCardIndex(c.get()) >= 0; });
}

bool KivoCardStack::CanRemove(KivoCard* card) { return GetCardIndex(card) >= 0; }

// One card that isn't held refuses the whole group before anything changes; an empty group passes.
bool KivoCardStack::CanRemove(const CardGroup& group) {
    return std::all_of(group.begin(), group.end(), [&](const Ref<KivoCard>& c) { return GetCardIndex(c.get()) >= 0; });
}

// Doesn't take the card out of an earlier stack, so remove it there first, as
// TransferTopCardAlways does. A card already here keeps its place, and the hook is told false.
bool KivoCardStack::AddAlways(KivoCard* card, bool handleCardVisibility) {
    if (!card) return false;
    if (GetCardIndex(card) >= 0) {
        HandleCardAdded(card, false);
        return false;
    }
    cards.emplace_back(card);
    card->myStack = this;
    HandleCardAdded(card, true);
    if (handleCardVisibility) SetMaxCardsVisible();
    return true;
}

bool KivoCardStack::AddAlways(const CardGroup& group) {
    bool all = true;
    // The call stands left of && so that one refusal doesn't stop the remaining cards.
    for (auto& c : group) all = AddAlways(c.get(), true) && all;
    return all;
}

bool KivoCardStack::RemoveAlways(KivoCard* card, bool handleCardVisibility) {
    if (!card) return false;
    int index = GetCardIndex(card);
    bool removed = index >= 0;
    if (removed) cards.erase(cards.begin() + index);
    // A card that has since joined another stack keeps that one as its owner.
    if (card->myStack.get() == this) card->myStack = nullptr;
    HandleCardRemoved(card, removed);
    if (handleCardVisibility) SetMaxCardsVisible();
    return removed;
}

bool KivoCardStack::RemoveAlways(const CardGroup& group) {
    bool all = true;
    for (auto& c : group) all = RemoveAlways(c.get(), true) && all;
    return all;
}

bool KivoCardStack::AddIfValid(KivoCard* card) { return CanAdd(card) && AddAlways(card); }
bool KivoCardStack::AddIfValid(const CardGroup& group) { return CanAdd(group) && AddAlways(group); }
bool KivoCardStack::RemoveIfValid(KivoCard* card) { return CanRemove(card) && RemoveAlways(card); }
bool KivoCardStack::RemoveIfValid(const CardGroup& group) { return CanRemove(group) && RemoveAlways(group); }

void KivoCardStack::RemoveAllCards() {
    while (!cards.empty()) {
        KivoCard* top = GetTopCard();
        // RemoveAlways returns at once on null, so without this pop the loop would never end.
        if (!top) {
            cards.pop_back();  // a destroyed card leaves nothing to tell
            continue;
        }
        RemoveAlways(top, true);
    }
}

void KivoCardStack::HandleCardAdded(KivoCard*) {}
void KivoCardStack::HandleCardRemoved(KivoCard*) {}

void KivoCardStack::HandleCardAdded(KivoCard* cardAdded, bool didAddCard) {
    if (didAddCard) HandleCardAdded(cardAdded);
}

// Unlike the add side, this drops the flag, so the one-argument hook also runs for a card that
// wasn't in the stack.
void KivoCardStack::HandleCardRemoved(KivoCard* cardRemoved, bool) { HandleCardRemoved(cardRemoved); }

void KivoCardStack::SetMaxCardsVisible() {
    if (!ControlCardVisibility()) return;
    const int n = count();
    // With 5 cards and a limit of 3 this is 2, so indexes 2 to 4 show. The 64-bit difference can't
    // overflow, whatever limit an override returns.
    const long long firstVisible = (long long)n - (long long)MaxCardShadowStackCount();
    for (int i = 0; i < n; ++i)
        if (auto* c = cards[size_t(i)].get()) c->SetVisibility(i >= firstVisible, true);
}

KivoCard* KivoCardStack::TransferTopCardAlways(KivoCardStack& fromStack, KivoCardStack& toStack) {
    KivoCard* top = fromStack.GetTopCard();
    if (!top) return nullptr;
    // Removal comes first: if both arguments were the same stack, adding first would be refused
    // and the card then lost.
    fromStack.RemoveAlways(top, true);
    toStack.AddAlways(top, true);
    return top;
}

void KivoCardStack::TransferAllCardsAlways(KivoCardStack& stack, KivoCardStack& recipient) {
    // The count is read once, so the loop ends even when both are the same stack. A, B, C from the
    // bottom arrive as C, B, A.
    for (int i = stack.count(); i > 0; --i) TransferTopCardAlways(stack, recipient);
}

KivoCardStackBackground& KivoCardStack::background() {
    if (!background_) {
        Node* child = Node::Create("Background", &node());
        child->transform().setLocalPosition({0, 0, 0});
        child->transform().setLocalScale({1, 1, 1});
        background_ = child->AddComponent<KivoCardStackBackground>();
    }
    return *background_;
}

void KivoCardStack::SetBackground(Shared<Material> materialToUse, Vector2 backgroundSize, Rect backgroundUVRect) {
    background().SetBackground(std::move(materialToUse), backgroundSize, backgroundUVRect);
}

Vector3 KivoSplayedCardStack::GetPositionForCardIndex(int indexInStack) {
    Vector3 p = transform().localPosition();
    if (indexInStack < 0) return p;
    // With 4 cards, an offset of 2 and the stack at x 10, indexes 0 to 3 get x 4, 6, 8 and 10. The
    // count is part of the sum, so ask again for the places after a card is added or removed.
    return Vector3(p.x - cardXOffset * float(count() - 1 - indexInStack), p.y,
                   p.z - CARDS_Z_ORDER_OFFSET * float(indexInStack));
}

REFLECT(KivoCardStack) {
    r.Field("type", &KivoCardStack::type);
    r.Field("stackIndex", &KivoCardStack::stackIndex);
}

REFLECT(KivoSplayedCardStack) { r.Field("cardXOffset", &KivoSplayedCardStack::cardXOffset); }
