#pragma once
#include <set>
#include <string>
#include <vector>

#include "cardtable/model/TavoIModel.h"
#include "game/rules/cards/CorvaneCard.h"

/// The ordered card list of every stack and every bot decision. Index 0 is a stack's bottom.
/// Entries may be empty (a seat that sits out a trick); the queries skip them unless they say
/// otherwise. Values are those of GetCorvaneRank, on which a side ace (14) outranks the right
/// bower (13): the bots' searches rely on that scale.
class CorvaneCardList : public TavoICardModelCardList {
  public:
    static constexpr const char* NULL_DESIGNATOR = "NN";

    CorvaneCardList() = default;
    explicit CorvaneCardList(std::vector<CorvaneCardSlot> cards) : cards_(std::move(cards)) {}
    CorvaneCardList(std::initializer_list<CorvaneCardSlot> cards) : cards_(cards) {}
    static CorvaneCardList WithCapacity(int capacity) {
        CorvaneCardList list;
        list.cards_.reserve(static_cast<size_t>(capacity));
        return list;
    }
    CorvaneCardList Clone() const { return *this; }

    // --- plain list behaviour ---
    int Count() const { return static_cast<int>(cards_.size()); }
    bool empty() const { return cards_.empty(); }
    const CorvaneCardSlot& operator[](int i) const { return cards_[static_cast<size_t>(i)]; }
    CorvaneCardSlot& operator[](int i) { return cards_[static_cast<size_t>(i)]; }
    void Add(const CorvaneCardSlot& card) { cards_.push_back(card); }
    void AddRange(const CorvaneCardList& other) {
        cards_.insert(cards_.end(), other.cards_.begin(), other.cards_.end());
    }
    void Insert(int index, const CorvaneCardSlot& card) { cards_.insert(cards_.begin() + index, card); }
    /// Removes the first entry equal to the card (an empty slot removes the first empty entry).
    bool Remove(const CorvaneCardSlot& card);
    void RemoveAt(int index) { cards_.erase(cards_.begin() + index); }
    void Clear() { cards_.clear(); }
    int IndexOf(const CorvaneCardSlot& card) const;
    auto begin() const { return cards_.begin(); }
    auto end() const { return cards_.end(); }
    const std::vector<CorvaneCardSlot>& items() const { return cards_; }

    const TavoICardModelCard* GetAtIndex(int index) const override;

    // --- values ---
    static int GetCorvaneRank(const CorvaneCard& card, int trumpSuit);
    static int CompareTrumpCards(const CorvaneCard& a, const CorvaneCard& b, int trumpSuit) {
        return GetCorvaneRank(a, trumpSuit) - GetCorvaneRank(b, trumpSuit);
    }
    /// The other suit of the trump's colour; 0 outside 1..4.
    static int GetLeftBowerSuit(int trumpSuit);
    static bool IsTrumpCard(const CorvaneCard& card, int trumpSuit);
    static bool IsBower(const CorvaneCard& card, int trumpSuit);

    // --- membership ---
    /// A requested rank 14 is looked up as the ace.
    CorvaneCardSlot GetCard(int rank, int suit) const;
    bool Contains(const CorvaneCard& card) const { return GetCard(card.rank, card.suit).has_value(); }
    bool Contains(const CorvaneCardSlot& card) const { return card && Contains(*card); }
    bool Contains(int rank, int suit) const { return GetCard(rank, suit).has_value(); }
    bool ContainsAnyOfSuit(int suit) const;
    bool ContainsAnyOfRank(int rank) const;
    int NumCardsOfSuit(int suit) const;
    std::set<int> GetSuits() const;
    int GetLongestSuit() const;
    int GetNumOfLowCards(int trumpSuit, int lowRank) const;
    int GetNumOfHighCards(int trumpSuit, int highRank) const;

    // --- positions ---
    CorvaneCardSlot GetTopCard() const { return cards_.empty() ? std::nullopt : cards_.back(); }
    CorvaneCardSlot GetBottomCard() const { return cards_.empty() ? std::nullopt : cards_.front(); }
    CorvaneCardSlot GetCardFromTop(int depth) const;
    CorvaneCardSlot GetRandomCard() const;

    // --- filters ---
    CorvaneCardList AllCardsOfSuit(int suit) const;
    CorvaneCardList AllCardsExceptSuit(int suit) const;
    void AddOnlySuit(const CorvaneCardList& cards, int suit);
    void AddAllExceptSuit(const CorvaneCardList& cards, int suit);
    void AddOnlyTrumpSuit(const CorvaneCardList& cards, int trumpSuit);
    void RemoveAllOfSuit(int suit);
    void RemoveAllExceptSuit(int suit);
    void RemoveAllExceptTrumpSuit(int trumpSuit);

    // --- searches (the earliest entry wins a tie) ---
    CorvaneCardSlot GetHighestValueCard(int trumpSuit) const;
    CorvaneCardSlot GetHighestValueTrumpCard(int trumpSuit) const;
    CorvaneCardSlot GetHighestValueCardOfSuit(int suit, int trumpSuit) const;
    CorvaneCardSlot GetHighestValueNonAceCardOfSuit(int suit, int trumpSuit) const;
    CorvaneCardSlot GetLowestValueCard(int trumpSuit) const;
    CorvaneCardSlot GetLowestValueCardOfSuit(int suit, int trumpSuit) const;
    CorvaneCardSlot GetHighestValueCardLessThanCard(const CorvaneCardSlot& card, int trumpSuit) const;

    // --- text ---
    std::string ToString() const;
    /// Throws KeyNotFoundException for a code that names no card.
    static CorvaneCardList FromString(const std::string& text);
    static int GetStringToCardMapKey(const std::string& text, size_t index);
    /// The shared table from two-character codes (and their upper-case forms) to cards; "NN" is empty.
    static const std::unordered_map<int, CorvaneCardSlot>& stringToCardMap();
    /// A deal record's card order; a code that names no card adds nothing.
    explicit CorvaneCardList(const std::vector<KivoDealBase::CardRankSuit>& codes);

    bool operator==(const CorvaneCardList& o) const { return cards_ == o.cards_; }

  private:
    std::vector<CorvaneCardSlot> cards_;
};
