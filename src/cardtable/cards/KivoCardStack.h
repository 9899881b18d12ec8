#pragma once
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class KivoCard;
class KivoCardStackBackground;
class Material;

/// One place on the table that holds cards in order, bottom card first. It keeps every card's
/// back-pointer to it; games override the rule checks and the added and removed hooks.
class KivoCardStack : public Behaviour {
    CORVANE_OBJECT(KivoCardStack, Behaviour)
  public:
    enum class StackType : int32_t {
        DEFAULT = 0,
        TABLEAU = 1,
        WASTE = 2,
        STOCK = 3,
        FOUNDATION = 4,
        PASSING = 5,
        HAND = 6,
        TRICK = 7,
        COLLECTED = 8,
        WILDCARD = 9,
        EXTRA_CARDS = 10
    };
    /// The cards picked up together by a touch group, in order.
    using CardGroup = std::vector<Ref<KivoCard>>;

    StackType type = StackType::DEFAULT;
    std::vector<Ref<KivoCard>> cards;
    int stackIndex = 0;

    /// How many top cards show, with their shadows; every card in the base.
    virtual int MaxCardShadowStackCount() const { return 2147483647; }
    virtual bool ControlCardVisibility() const { return true; }

    // Queries
    KivoCard* GetTopCard() const;
    KivoCard* GetBottomCard() const;
    /// 0 is the top card; null out of range.
    KivoCard* GetCardFromTop(int depth) const;
    /// Null out of range.
    KivoCard* Item(int index) const;
    int count() const { return int(cards.size()); }
    bool IsEmpty() const { return cards.empty(); }
    /// By identity; -1 when absent.
    int GetCardIndex(const KivoCard* card) const;
    virtual Vector3 GetPositionForCardIndex(int indexInStack);
    Vector3 GetPositionForCard(const KivoCard* card) { return GetPositionForCardIndex(GetCardIndex(card)); }
    virtual Rect GetHitRect();
    std::string ToString() const;

    // Rules
    virtual bool CanAdd(KivoCard* card);
    virtual bool CanAdd(const CardGroup& group);
    virtual bool CanRemove(KivoCard* card);
    virtual bool CanRemove(const CardGroup& group);

    // Changes
    virtual bool AddAlways(KivoCard* card, bool handleCardVisibility = true);
    virtual bool AddAlways(const CardGroup& group);
    virtual bool RemoveAlways(KivoCard* card, bool handleCardVisibility = true);
    virtual bool RemoveAlways(const CardGroup& group);
    virtual bool AddIfValid(KivoCard* card);
    virtual bool AddIfValid(const CardGroup& group);
    virtual bool RemoveIfValid(KivoCard* card);
    virtual bool RemoveIfValid(const CardGroup& group);
    virtual void RemoveAllCards();
    virtual void HandleCardAdded(KivoCard* cardAdded);
    virtual void HandleCardRemoved(KivoCard* cardRemoved);
    virtual void HandleCardAdded(KivoCard* cardAdded, bool didAddCard);
    virtual void HandleCardRemoved(KivoCard* cardRemoved, bool didRemoveCard);
    virtual void SetMaxCardsVisible();

    /// Moves the top card; null when `fromStack` was empty.
    static KivoCard* TransferTopCardAlways(KivoCardStack& fromStack, KivoCardStack& toStack);
    /// The cards arrive in reverse order.
    static void TransferAllCardsAlways(KivoCardStack& stack, KivoCardStack& recipient);

    // The card spot under the stack, made on first use.
    KivoCardStackBackground& background();
    void SetBackground(Shared<Material> materialToUse, Vector2 backgroundSize, Rect backgroundUVRect);

  private:
    Ref<KivoCardStackBackground> background_;
};

/// A stack that fans its cards sideways: the top card rests on the stack, each lower one an
/// offset further left and a step further back.
class KivoSplayedCardStack : public KivoCardStack {
    CORVANE_OBJECT(KivoSplayedCardStack, KivoCardStack)
  public:
    static constexpr float CARDS_Z_ORDER_OFFSET = 0.1f;
    float cardXOffset = 0;

    Vector3 GetPositionForCardIndex(int indexInStack) override;
    virtual int GetSideForCardIndex(int index) = 0;
    int GetSideForCard(const KivoCard* card) { return GetSideForCardIndex(GetCardIndex(card)); }
};

ENUM_NAMES(KivoCardStack::StackType, DEFAULT, TABLEAU, WASTE, STOCK, FOUNDATION, PASSING, HAND, TRICK, COLLECTED,
           WILDCARD, EXTRA_CARDS)
