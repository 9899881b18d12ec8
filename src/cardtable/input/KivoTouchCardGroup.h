#pragma once
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

class KivoCard;
class KivoCardStack;

/// The cards that one touch holds, in stack order, bottom card first, with each card's offset to
/// the finger from the moment a drag began.
class KivoTouchCardGroup {
  public:
    std::vector<Vector3> dragPositions;

    KivoTouchCardGroup() = default;
    explicit KivoTouchCardGroup(KivoCard* card);
    explicit KivoTouchCardGroup(const std::vector<Ref<KivoCard>>& cardList);

    const std::vector<Ref<KivoCard>>& cards() const { return cards_; }
    void setCards(std::vector<Ref<KivoCard>> list) { cards_ = std::move(list); }
    void Add(KivoCard* card);
    int count() const { return int(cards_.size()); }
    bool empty() const { return cards_.empty(); }

    /// The stack of the first card; null when empty.
    KivoCardStack* sourceStack() const;
    /// Null for a negative index or one past the end.
    KivoCard* operator[](int index) const;
    KivoCard* GetTopCard() const;
    KivoCard* GetBottomCard() const;
    bool Contains(const KivoCard* card) const;

    void SetDragPositions(Vector3 touchWorldPos);
    void OffsetDragPositions(const std::vector<Vector3>& offsets);
    /// The cards follow the finger in x and y; their depth stays.
    void MoveDraggedCards(Vector3 currTouchWorldPos, Vector3 lastTouchWorldPos = {});
    Rect GetHitRect() const;
    std::string ToString() const;

  private:
    std::vector<Ref<KivoCard>> cards_;
};
