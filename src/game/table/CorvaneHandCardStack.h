#pragma once
#include <optional>
#include <vector>

#include "game/table/CorvaneCardStack.h"

class CorvaneModelStackHand;
class CorvanePlayfield;
class KivoTransformTweenerBase;

/// A seat's hand: sorted by the game's rules, fanned along its region (the user's along an arc),
/// face up or down by seat and phase, tinted by what may be played.
class CorvaneHandCardStack : public CorvaneCardStack {
    CORVANE_OBJECT(CorvaneHandCardStack, CorvaneCardStack)
  public:
    static constexpr int MID_BACKGROUND_LAYER_INDEX = 14;

    int sortCount = 0;
    int _originalCardLayer = 0;
    Ref<CorvanePlayfield> playfield;
    PlayerPosition playerPosition = PlayerPosition::Bottom;
    /// Length of the fan, set by every layout.
    float maxRegionSize = 0;
    /// On only while a grouped re-fan computes its targets.
    bool groupBySuitTurnedOn = false;
    std::vector<Shared<KivoTransformTweenerBase>> enteringHandTweens;

    int originalCardLayer() const { return _originalCardLayer; }
    CorvanePlayer* currentPlayer() const { return currentPlayer_.get(); }
    void setCurrentPlayer(Shared<CorvanePlayer> player) { currentPlayer_ = std::move(player); }
    /// The seat player's model hand; null without one.
    CorvaneModelStackHand* handModel() const;

    void Init(CorvanePlayfield* owner, PlayerPosition position);
    void SetPlayer(Shared<CorvanePlayer> player) { setCurrentPlayer(std::move(player)); }
    bool IsHumanPlayer() const;
    bool IsControlledByHuman() const { return IsHumanPlayer(); }

    bool AddAlways(KivoCard* card, bool handleCardVisibility = true) override;
    using KivoCardStack::AddAlways;
    using KivoCardStack::HandleCardAdded;
    using KivoCardStack::HandleCardRemoved;
    void HandleCardAdded(KivoCard* card, bool didAdd) override;
    void HandleCardRemoved(KivoCard* card, bool didRemove) override;
    bool CanRemove(KivoCard* card) override;
    bool CanRemove(const CardGroup& group) override;
    bool CanAdd(KivoCard* card) override;
    bool CanAdd(const CardGroup& group) override;

    void SyncCardSideAndOrientation(KivoCard& card);
    Vector3 GetPositionForCardIndex(int index) override;
    Quaternion GetRotationForCardIndex(int index);
    /// Negative puts `a` first.
    int CompareCardsForSorting(const KivoCard& a, const KivoCard& b) const;
    void SortHand(bool groupBySuit);
    void AnimateHandScrunching(bool animated, bool groupBySuit);

    void RefreshHighlightingOfHandByPlayableCards();
    void DimHandIfFaceUp();
    void HighlightAllCards();
    void HighlightAllCardsOfSuit(KivoCard::Suit suit);
    void HighlightAllCardsOfTrumpSuit(KivoCard::Suit suit);
    void HighlightAllCardsBesideSuit(KivoCard::Suit suit);
    void HighlightRightBower(KivoCard::Suit trumpSuit);
    void HighlightLeftBower(KivoCard::Suit trumpSuit);
    void HighlightLowestRankCardOfSuit(KivoCard::Suit suit);

    bool ContainsAnyOfSuit(KivoCard::Suit suit) const;
    bool ContainsOnlyCardsOfSuit(KivoCard::Suit suit) const;
    int GetNumUniqueSuits() const;
    bool ContainsCard(KivoCard::Rank rank, KivoCard::Suit suit) const;
    KivoCard* GetLowestRankNonTrumpSuitCard(KivoCard::Suit trumpSuit) const;

    void TrackCardEnteringHandTween(const Shared<KivoTransformTweenerBase>& tweener);
    void ClearAllCardAnimationsAndAnimationData();

    /// The x of card i of the user's fan, before the arc.
    float GetCardPositionForHumanHand(int index, float cardWidth);
    /// The jack of the other suit of the trump's colour.
    static KivoCard::Suit LeftBowerSuit(KivoCard::Suit trumpSuit);

  protected:
    StackType StackTypeForKind() const override { return StackType::HAND; }

  private:
    bool IsPlayable(const KivoCard& card) const;
    /// The effective trump for sorting: the round's trump, else the upcard's suit.
    int SortingTrumpSuit() const;
    bool IsAppUserFan() const;
    float FanCurveHeight() const;

    Shared<CorvanePlayer> currentPlayer_;
};
