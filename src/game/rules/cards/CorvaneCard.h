#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/model/TavoIModel.h"

class CorvaneCard;
class CorvaneCardList;
class KivoCard;
/// A card or nothing: the entry of a stack, a trick slot or the answer of a search.
using CorvaneCardSlot = std::optional<CorvaneCard>;

/// A card as the rules, the bots and the hints see it: a rank and a suit, numbered as the table's
/// card objects number them. A value; lists hold "card or nothing" as a CorvaneCardSlot.
class CorvaneCard final : public TavoICardModelCard {
  public:
    static constexpr int NUM_CARDS = 52;
    static constexpr int NUM_RANKS = 13;
    static constexpr int NUM_SUITS = 4;
    static constexpr int RANK_ACE = 1, RANK_2 = 2, RANK_3 = 3, RANK_4 = 4, RANK_5 = 5, RANK_6 = 6, RANK_7 = 7,
                         RANK_8 = 8, RANK_9 = 9, RANK_10 = 10, RANK_JACK = 11, RANK_QUEEN = 12, RANK_KING = 13;
    static constexpr int RANK_ACE_HIGH = 14;
    static constexpr int CORVANE_RANK_RIGHT_BOWER = 13;
    static constexpr int CORVANE_RANK_LEFT_BOWER = 12;
    static constexpr int CORVANE_RANK_TRUMP_ACE = 11;
    static constexpr int CORVANE_RANK_TRUMP_KING = 10;
    static constexpr int CORVANE_RANK_TRUMP_QUEEN = 9;
    static constexpr int CORVANE_RANK_TRUMP_TEN = 8;
    static constexpr int CORVANE_RANK_TRUMP_NINE = 7;
    static constexpr int SUIT_NONE = 0, SUIT_SPADES = 1, SUIT_DIAMONDS = 2, SUIT_CLUBS = 3, SUIT_HEARTS = 4;

    static constexpr std::array<int, 3> SIDE_SUITS = {SUIT_DIAMONDS, SUIT_CLUBS, SUIT_HEARTS};
    static constexpr std::array<int, 4> ALL_SUITS = {SUIT_DIAMONDS, SUIT_CLUBS, SUIT_HEARTS, SUIT_SPADES};
    static const std::array<std::string, 15> rankToStringArray;
    static const std::array<std::string, 5> suitToStringArray;

    int rank = RANK_ACE;
    int suit = SUIT_SPADES;

    /// The ace of spades.
    constexpr CorvaneCard() = default;
    constexpr CorvaneCard(int cardRank, int cardSuit) : rank(cardRank), suit(cardSuit) {}
    constexpr CorvaneCard(const CorvaneCard&) = default;
    constexpr CorvaneCard& operator=(const CorvaneCard&) = default;
    static CorvaneCard Get(int rank, int suit) { return {rank, suit}; }
    /// The value of a table card.
    explicit CorvaneCard(const KivoCard& card);
    /// The card of a deal record's rank-and-suit pair.
    explicit CorvaneCard(const KivoDealBase::CardRankSuit& code) : rank(int(code.rank)), suit(int(code.suit)) {}

    int Suit() const override { return suit; }
    int Rank() const override { return rank; }

    static CorvaneCardList GetDeck();
    static CorvaneCardList GetDeckMirroringDeal();

    /// "Ah", "Ts": the rank text, then the suit text.
    std::string ToString() const;
    /// "Ace of Hearts", "10 of Spades".
    std::string ToStringLong() const;
    static std::string GetRankString(int rank);
    static std::string GetSuitString(int suit);
    /// Reads the two-character form ToString writes; other lengths are logged and change nothing.
    void SetFromString(const std::string& text);
    static int GetRankFromString(const std::string& text);
    static int GetSuitFromString(const std::string& text);

    /// The card's value under a trump suit (the card list's scale: a side ace is 14).
    int RankValue(int trumpSuit) const;
    int DefaultRankValue() const { return rank == RANK_ACE ? RANK_ACE_HIGH : rank; }
    /// Diamonds 1, Clubs 2, Hearts 3, Spades 4, so a sorted hand alternates colours.
    int GetValueForCorvaneSuitComparison() const;
    int CompareToRankAndSuit(int trumpSuit, const CorvaneCard& other) const;
    int CompareTo(const CorvaneCard& other) const { return (suit - other.suit) * 14 + (rank - other.rank); }
    bool Equals(const CorvaneCard& other) const { return rank == other.rank && suit == other.suit; }
    int GetHashCode() const { return rank + suit * 14; }
    /// The ranks dealt in Corvane: Ace and Nine to King.
    bool IsUsedInCorvane() const { return rank == RANK_ACE || rank > 8; }

    bool operator==(const CorvaneCard& o) const { return Equals(o); }
    bool operator<(const CorvaneCard& o) const { return CompareTo(o) < 0; }

    // The table's card objects and their values, built once the table's deck exists and rebuilt
    // with every new deck. Both maps are replaced, never edited.
    /// Needs exactly the 52 card objects; otherwise the maps stay as they were.
    static void BuildCardMaps(const std::vector<KivoCard*>& cards);
    /// The value of a card object; nothing (logged) before the maps exist or for a card not in them.
    static CorvaneCardSlot FromKivoCard(const KivoCard* card);
    /// The table's card object of this value; null (logged) before the maps exist or when absent.
    KivoCard* ToKivoCard() const;
};

template <>
struct std::hash<CorvaneCard> {
    size_t operator()(const CorvaneCard& c) const noexcept { return static_cast<size_t>(c.GetHashCode()); }
};
