#pragma once
#include <array>

#include "game/rules/model/CorvaneCardList.h"

/// One trick: who led and each player's card in order of play. Its round gives it the trump suit
/// and whether somebody plays alone when it is made; the record keeps both, so a copy of the game
/// judges its tricks exactly as the live one. Values here are the trick scale (right bower 13,
/// side ace 6), not the card list's.
class CorvaneModelTrickRecord {
  public:
    int leadPlayerIndex = 0;
    /// Slot k holds the card of player (leadPlayerIndex + k) mod 4, or nothing.
    std::array<CorvaneCardSlot, 4> cardsInTrick{};
    int numCardsInTrick = 0;

    CorvaneModelTrickRecord() = default;
    CorvaneModelTrickRecord(int leader, int trumpSuit, bool someoneGoingAlone)
        : leadPlayerIndex(leader), trumpSuit_(trumpSuit), someoneGoingAlone_(someoneGoingAlone) {}

    int GetTrumpSuit() const { return trumpSuit_; }
    bool someoneGoingAlone() const { return someoneGoingAlone_; }

    void AddTrickCard(const CorvaneCardSlot& card);
    void RemoveTrickCard();

    static int GetRankValue(int rank, int suit, int trumpSuit);
    static int GetRankValueCorvane(const CorvaneCard& card, int trumpSuit) {
        return GetRankValue(card.rank, card.suit, trumpSuit);
    }
    static int GetRankValue(const CorvaneCard& card) { return GetRankValue(card.rank); }
    static int GetRankValue(int rank) { return rank == CorvaneCard::RANK_ACE ? 14 : rank; }
    /// The stronger of the two; b on equal strength.
    static const CorvaneCard& CompareTrickCardsCorvane(const CorvaneCard& a, const CorvaneCard& b, int trumpSuit,
                                                       int ledSuit);
    static int TrickStrength(const CorvaneCard& card, int trumpSuit, int ledSuit);

    CorvaneCardSlot GetCardTakingTrick(int n = 4) const;
    int GetPlayerIndexTakingTrick(int n = 4) const;
    CorvaneCardSlot GetHighestCard(int trumpSuit) const;
    bool WouldNewCardTakeTrick(const CorvaneCard& card, int trumpSuit) const;
    CorvaneCardSlot GetCardTrumpedByCard(const CorvaneCardSlot& card) const;
    bool DidCardTrumpAnyCard(const CorvaneCardSlot& card) const { return GetCardTrumpedByCard(card).has_value(); }
    CorvaneCardList GetAllCardsTrumpedByCard(const CorvaneCard& card) const;
    bool DidPlayerSavePartner() const;
    bool DidPartnerSavePlayer() const;
    bool PlayerUnableToFollowTrump(int trumpSuit, int player) const;
    bool PlayerUnableToFollowLead(int suit, int player) const;

    int GetCardIndexForPlayerIndex(int player) const;
    CorvaneCardSlot GetCardForPlayerIndex(int player) const;
    int GetPlayerIndexOfCardIndex(int cardIndex) const;
    int GetPlayerIndexForTurnIndex(int turnIndex) const { return (turnIndex + leadPlayerIndex) % 4; }
    int FindIndexOfCard(const CorvaneCardSlot& card) const;
    int GetPlayerIndexOfCard(const CorvaneCardSlot& card) const;
    int GetPlayerIndexForCard(const CorvaneCardSlot& card) const;
    int GetLeadSuit() const { return cardsInTrick[0] ? cardsInTrick[0]->suit : 0; }
    const CorvaneCardSlot& GetLeadingCard() const { return cardsInTrick[0]; }
    int GetNumCardsPlayed() const;
    int GetNumberOfNonNullCards() const;
    bool HasSuitInTrick(int suit) const;
    bool HasCardInTrick(int rank, int suit) const;

  private:
    int trumpSuit_ = 0;
    bool someoneGoingAlone_ = false;
};
