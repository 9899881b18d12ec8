/*
 * Keeps the cards of one touch and moves them as a block. SetDragPositions() must run before
 * MoveDraggedCards(), because the move places each card from the offset stored at its index. Null
 * entries keep their place in both lists, so the indexes go on matching.
 */
#include "cardtable/input/KivoTouchCardGroup.h"

#include <algorithm>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "engine/scene/Transform.h"

KivoTouchCardGroup::KivoTouchCardGroup(KivoCard* card) { Add(card); }

KivoTouchCardGroup::KivoTouchCardGroup(const std::vector<Ref<KivoCard>>& cardList) : cards_(cardList) {}

void KivoTouchCardGroup::Add(KivoCard* card) { cards_.emplace_back(card); }

KivoCardStack* KivoTouchCardGroup::sourceStack() const {
    // The bottom card speaks for the whole group, so the answer follows that card if its stack
    // changes.
    KivoCard* bottom = GetBottomCard();
    return bottom ? bottom->myStack.get() : nullptr;
}

KivoCard* KivoTouchCardGroup::operator[](int index) const {
    return index >= 0 && index < count() ? cards_[index].get() : nullptr;
}

KivoCard* KivoTouchCardGroup::GetTopCard() const { return cards_.empty() ? nullptr : cards_.back().get(); }

KivoCard* KivoTouchCardGroup::GetBottomCard() const { return cards_.empty() ? nullptr : cards_.front().get(); }

bool KivoTouchCardGroup::Contains(const KivoCard* card) const {
    return card &&
           std::any_of(cards_.begin(), cards_.end(), [card](const Ref<KivoCard>& c) { return c.get() == card; });
}

void KivoTouchCardGroup::SetDragPositions(Vector3 touchWorldPos) {
    dragPositions.clear();
    // Stores finger minus card. With the finger at x = 5 and a card at x = 3 the offset is 2, so a
    // finger at x = 9 later puts the card at 7. A null card still gets an entry to keep the
    // indexes aligned.
    for (auto& card : cards_)
        dragPositions.push_back(card ? touchWorldPos - card->transform().localPosition() : touchWorldPos);
}

void KivoTouchCardGroup::OffsetDragPositions(const std::vector<Vector3>& offsets) {
    // Offsets are subtracted during a move, so adding 1 to x here shifts the card 1 to the left.
    // Surplus entries in the longer list are ignored.
    for (size_t i = 0; i < std::min(offsets.size(), dragPositions.size()); ++i) dragPositions[i] += offsets[i];
}

void KivoTouchCardGroup::MoveDraggedCards(Vector3 currTouchWorldPos, Vector3) {
    // Cards added after the offsets were taken have no entry and stay where they are.
    for (size_t i = 0; i < std::min(cards_.size(), dragPositions.size()); ++i) {
        KivoCard* card = cards_[i].get();
        if (!card) continue;
        Transform& t = card->transform();
        t.setLocalPosition(
            {currTouchWorldPos.x - dragPositions[i].x, currTouchWorldPos.y - dragPositions[i].y, t.localPosition().z});
    }
}

Rect KivoTouchCardGroup::GetHitRect() const {
    bool any = false;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    for (auto& card : cards_) {
        if (!card) continue;
        const Rect r = card->GetHitRect();
        if (!any) {
            // The first card seeds the bounds; starting from zeros would stretch the result to the
            // origin.
            xMin = r.x, yMin = r.y, xMax = r.x + r.width, yMax = r.y + r.height;
            any = true;
        } else {
            xMin = std::min(xMin, r.x), yMin = std::min(yMin, r.y);
            xMax = std::max(xMax, r.x + r.width), yMax = std::max(yMax, r.y + r.height);
        }
    }
    return any ? Rect{xMin, yMin, xMax - xMin, yMax - yMin} : Rect{};
}

std::string KivoTouchCardGroup::ToString() const {
    std::string text = "KivoTouchCardGroup, cards = ";
    for (auto& card : cards_) text += (card ? card->ToString() : std::string("null")) + " ";
    return text;
}
