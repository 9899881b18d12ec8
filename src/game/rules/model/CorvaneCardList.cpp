/*
 * Ranks, searches, filters and converts an ordered list of cards that may hold empty entries.
 * GetCorvaneRank gives a card its value under a trump suit, and the searches hand that value to
 * Best together with a test of which cards may compete. The queries by suit go by the printed
 * suit; only those that call IsTrumpCard or look up the left bower's suit treat that jack as a
 * trump. The Add filters append to the list, and the Remove filters are built on them. FromString
 * reads back what ToString writes, through a table built once.
 */
#include "game/rules/model/CorvaneCardList.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Exception.h"
#include "game/rules/model/CorvaneUtil.h"

namespace {
using Slot = CorvaneCardSlot;

// The first card of highest (or lowest) value among those `keep` accepts; ties go to the earliest.
template <class Keep>
Slot Best(const std::vector<Slot>& cards, int trumpSuit, bool highest, Keep keep) {
    Slot best;
    int bestValue = 0;
    for (auto& c : cards) {
        if (!c || !keep(*c)) continue;
        int v = CorvaneCardList::GetCorvaneRank(*c, trumpSuit);
        // bestValue means nothing until a card is held, hence the !best test: without it a lowest
        // search would compare against 0 and accept no card. The strict comparisons keep the
        // earliest of equals, so with spades as trump the first of two side aces (both 14) wins.
        if (!best || (highest ? v > bestValue : v < bestValue)) {
            best = c;
            bestValue = v;
        }
    }
    return best;
}
}  // namespace

bool CorvaneCardList::Remove(const CorvaneCardSlot& card) {
    int i = IndexOf(card);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
}

// Compares whole slots, so an empty one matches an empty entry. Unlike GetCard it does not turn
// rank 14 into the ace.
int CorvaneCardList::IndexOf(const CorvaneCardSlot& card) const {
    for (size_t i = 0; i < cards_.size(); ++i) {
        if (cards_[i] == card) return static_cast<int>(i);
    }
    return -1;
}

// Null stands both for an index out of range and for an empty entry. The pointer leads into the
// list's own storage, so adding or removing cards can invalidate it.
const TavoICardModelCard* CorvaneCardList::GetAtIndex(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    auto& slot = cards_[static_cast<size_t>(index)];
    return slot ? &*slot : nullptr;
}

int CorvaneCardList::GetLeftBowerSuit(int trumpSuit) {
    switch (trumpSuit) {
        case CorvaneCard::SUIT_SPADES:
            return CorvaneCard::SUIT_CLUBS;
        case CorvaneCard::SUIT_CLUBS:
            return CorvaneCard::SUIT_SPADES;
        case CorvaneCard::SUIT_DIAMONDS:
            return CorvaneCard::SUIT_HEARTS;
        case CorvaneCard::SUIT_HEARTS:
            return CorvaneCard::SUIT_DIAMONDS;
        default:
            return 0;
    }
}

// The jacks come first: the left bower's suit is not the trump suit, so later steps would rate it
// a plain 11. With spades as trump, Js is 13, Jc 12, As 11, Ks 10, Qs 9, Ts 8 and 9s 7, while a
// side suit runs from 9 for its nine to 14 for its ace. The two scales overlap, so a higher value
// alone does not mean that a card beats another.
int CorvaneCardList::GetCorvaneRank(const CorvaneCard& card, int trumpSuit) {
    if (card.rank == CorvaneCard::RANK_JACK) {
        if (card.suit == trumpSuit) return CorvaneCard::CORVANE_RANK_RIGHT_BOWER;
        if (card.suit == GetLeftBowerSuit(trumpSuit)) return CorvaneCard::CORVANE_RANK_LEFT_BOWER;
    }
    if (card.suit == trumpSuit) {
        switch (card.rank) {
            case CorvaneCard::RANK_ACE:
                return CorvaneCard::CORVANE_RANK_TRUMP_ACE;
            case CorvaneCard::RANK_KING:
                return CorvaneCard::CORVANE_RANK_TRUMP_KING;
            case CorvaneCard::RANK_QUEEN:
                return CorvaneCard::CORVANE_RANK_TRUMP_QUEEN;
            case CorvaneCard::RANK_10:
                return CorvaneCard::CORVANE_RANK_TRUMP_TEN;
            case CorvaneCard::RANK_9:
                return CorvaneCard::CORVANE_RANK_TRUMP_NINE;
            default:
                break;
        }
    }
    return card.DefaultRankValue();
}

bool CorvaneCardList::IsTrumpCard(const CorvaneCard& card, int trumpSuit) {
    return card.suit == trumpSuit || (card.rank == CorvaneCard::RANK_JACK && card.suit == GetLeftBowerSuit(trumpSuit));
}

bool CorvaneCardList::IsBower(const CorvaneCard& card, int trumpSuit) {
    return card.rank == CorvaneCard::RANK_JACK && (card.suit == trumpSuit || card.suit == GetLeftBowerSuit(trumpSuit));
}

CorvaneCardSlot CorvaneCardList::GetCard(int rank, int suit) const {
    // Cards store the ace as 1, so a request for 14 would otherwise find nothing.
    if (rank == CorvaneCard::RANK_ACE_HIGH) rank = CorvaneCard::RANK_ACE;
    for (auto& c : cards_) {
        if (c && c->rank == rank && c->suit == suit) return c;
    }
    return std::nullopt;
}

bool CorvaneCardList::ContainsAnyOfSuit(int suit) const {
    return std::any_of(cards_.begin(), cards_.end(), [&](const Slot& c) { return c && c->suit == suit; });
}

bool CorvaneCardList::ContainsAnyOfRank(int rank) const {
    return std::any_of(cards_.begin(), cards_.end(), [&](const Slot& c) { return c && c->rank == rank; });
}

// Counts the printed suit: with spades as trump, the jack of clubs still counts as a club.
int CorvaneCardList::NumCardsOfSuit(int suit) const {
    return static_cast<int>(
        std::count_if(cards_.begin(), cards_.end(), [&](const Slot& c) { return c && c->suit == suit; }));
}

std::set<int> CorvaneCardList::GetSuits() const {
    std::set<int> suits;
    for (auto& c : cards_) {
        if (c) suits.insert(c->suit);
    }
    return suits;
}

int CorvaneCardList::GetLongestSuit() const {
    // Starting below zero lets spades take the lead even with no cards, so an empty list answers
    // spades. On a tie the lower suit number stays: two spades and two hearts give spades.
    int best = CorvaneCard::SUIT_SPADES, bestCount = -1;
    for (int suit = 1; suit <= 4; ++suit) {
        int n = NumCardsOfSuit(suit);
        if (n > bestCount) {
            best = suit;
            bestCount = n;
        }
    }
    return best;
}

// The bound is inclusive and on the trump scale. With spades as trump and lowRank 9, the nine, ten
// and queen of spades (7, 8, 9) count, and so do the side nines (9).
int CorvaneCardList::GetNumOfLowCards(int trumpSuit, int lowRank) const {
    int n = 0;
    for (auto& c : cards_) {
        if (c && GetCorvaneRank(*c, trumpSuit) <= lowRank) ++n;
    }
    return n;
}

int CorvaneCardList::GetNumOfHighCards(int trumpSuit, int highRank) const {
    int n = 0;
    for (auto& c : cards_) {
        if (c && GetCorvaneRank(*c, trumpSuit) >= highRank) ++n;
    }
    return n;
}

CorvaneCardSlot CorvaneCardList::GetCardFromTop(int depth) const {
    if (depth < 0 || depth >= Count()) return std::nullopt;
    // Depth 0 is the last entry, the top of a stack: with five cards, depth 1 reads index 3. The
    // result can also be empty because the entry itself is.
    return cards_[cards_.size() - 1 - static_cast<size_t>(depth)];
}

CorvaneCardSlot CorvaneCardList::GetRandomCard() const {
    if (cards_.empty()) return std::nullopt;
    return CorvaneUtil::GetRandomItem(cards_);
}

CorvaneCardList CorvaneCardList::AllCardsOfSuit(int suit) const {
    CorvaneCardList out;
    out.AddOnlySuit(*this, suit);
    return out;
}

CorvaneCardList CorvaneCardList::AllCardsExceptSuit(int suit) const {
    CorvaneCardList out;
    out.AddAllExceptSuit(*this, suit);
    return out;
}

// Keeps what the list already holds and appends matches in their order, dropping empty entries.
// The source must be a different list, since appending to the one being walked would invalidate
// the iteration.
void CorvaneCardList::AddOnlySuit(const CorvaneCardList& cards, int suit) {
    for (auto& c : cards) {
        if (c && c->suit == suit) cards_.push_back(c);
    }
}

void CorvaneCardList::AddAllExceptSuit(const CorvaneCardList& cards, int suit) {
    for (auto& c : cards) {
        if (c && c->suit != suit) cards_.push_back(c);
    }
}

void CorvaneCardList::AddOnlyTrumpSuit(const CorvaneCardList& cards, int trumpSuit) {
    for (auto& c : cards) {
        // Takes the left bower as well, which AddOnlySuit would miss: with hearts as trump, the
        // jack of diamonds is added.
        if (c && IsTrumpCard(*c, trumpSuit)) cards_.push_back(c);
    }
}

void CorvaneCardList::RemoveAllOfSuit(int suit) {
    // The list is both source and target, so its cards must be copied before the clear.
    CorvaneCardList copy = *this;
    cards_.clear();
    AddAllExceptSuit(copy, suit);
}

void CorvaneCardList::RemoveAllExceptSuit(int suit) {
    CorvaneCardList copy = *this;
    cards_.clear();
    AddOnlySuit(copy, suit);
}

void CorvaneCardList::RemoveAllExceptTrumpSuit(int trumpSuit) {
    CorvaneCardList copy = *this;
    cards_.clear();
    AddOnlyTrumpSuit(copy, trumpSuit);
}

CorvaneCardSlot CorvaneCardList::GetHighestValueCard(int trumpSuit) const {
    return Best(cards_, trumpSuit, true, [](const CorvaneCard&) { return true; });
}

// The filter is what keeps side aces out; by value alone their 14 would outrank the right bower's
// 13.
CorvaneCardSlot CorvaneCardList::GetHighestValueTrumpCard(int trumpSuit) const {
    return Best(cards_, trumpSuit, true, [&](const CorvaneCard& c) { return IsTrumpCard(c, trumpSuit); });
}

CorvaneCardSlot CorvaneCardList::GetHighestValueCardOfSuit(int suit, int trumpSuit) const {
    return Best(cards_, trumpSuit, true, [&](const CorvaneCard& c) { return c.suit == suit; });
}

CorvaneCardSlot CorvaneCardList::GetHighestValueNonAceCardOfSuit(int suit, int trumpSuit) const {
    return Best(cards_, trumpSuit, true, [&](const CorvaneCard& c) {
        return c.suit == suit && c.rank != CorvaneCard::RANK_ACE && c.rank != CorvaneCard::RANK_ACE_HIGH;
    });
}

CorvaneCardSlot CorvaneCardList::GetLowestValueCard(int trumpSuit) const {
    // Side cards are tried first because low trumps have smaller values: with hearts as trump, 9h
    // is 7 and Kc is 13, yet Kc is the answer. The second search matters only when the list holds
    // nothing but trumps.
    auto plain = Best(cards_, trumpSuit, false,
                      [&](const CorvaneCard& c) { return c.suit != trumpSuit && !IsBower(c, trumpSuit); });
    if (plain) return plain;
    return Best(cards_, trumpSuit, false, [](const CorvaneCard&) { return true; });
}

CorvaneCardSlot CorvaneCardList::GetLowestValueCardOfSuit(int suit, int trumpSuit) const {
    int leftSuit = GetLeftBowerSuit(trumpSuit);
    return Best(cards_, trumpSuit, false, [&](const CorvaneCard& c) {
        if (c.suit == suit) return true;
        // When the trump suit is asked for, the left bower belongs to it despite its printed suit.
        return suit == trumpSuit && c.rank == CorvaneCard::RANK_JACK && c.suit == leftSuit;
    });
}

CorvaneCardSlot CorvaneCardList::GetHighestValueCardLessThanCard(const CorvaneCardSlot& card, int trumpSuit) const {
    if (!card) return std::nullopt;
    int leftSuit = GetLeftBowerSuit(trumpSuit);
    if (card->rank == CorvaneCard::RANK_JACK && card->suit == trumpSuit) {
        if (auto left = GetCard(CorvaneCard::RANK_JACK, leftSuit)) return left;
    }
    int limit = GetCorvaneRank(*card, trumpSuit);
    bool trump = IsTrumpCard(*card, trumpSuit);
    // The given card need not be in the list, and the strict limit shuts out its equals. A trump
    // is measured against trumps, other cards against their printed suit. With spades as trump and
    // Ks (10) given, a list of As, Ts and 9h yields Ts (8).
    return Best(cards_, trumpSuit, true, [&](const CorvaneCard& c) {
        bool candidate = trump ? IsTrumpCard(c, trumpSuit) : c.suit == card->suit;
        return candidate && GetCorvaneRank(c, trumpSuit) < limit;
    });
}

std::string CorvaneCardList::ToString() const {
    std::string out;
    for (size_t i = 0; i < cards_.size(); ++i) {
        if (i) out += ' ';
        out += cards_[i] ? cards_[i]->ToString() : NULL_DESIGNATOR;
    }
    return out;
}

// Needs two characters from index on. A byte is at most 255, so the factor 1000 keeps pairs apart:
// "Ah" gives 65 * 1000 + 104 = 65104. The unsigned casts keep bytes above 127 from turning
// negative.
int CorvaneCardList::GetStringToCardMapKey(const std::string& text, size_t index) {
    return static_cast<unsigned char>(text[index]) * 1000 + static_cast<unsigned char>(text[index + 1]);
}

const std::unordered_map<int, CorvaneCardSlot>& CorvaneCardList::stringToCardMap() {
    static const std::unordered_map<int, CorvaneCardSlot> map = [] {
        std::unordered_map<int, CorvaneCardSlot> m;
        for (auto& card : CorvaneCard::GetDeck()) {
            std::string code = card->ToString();
            std::string upper = code;
            for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            m.emplace(GetStringToCardMapKey(code, 0), card);
            m.emplace(GetStringToCardMapKey(upper, 0), card);
        }
        // The key is present with an empty card, so FromString adds an empty entry for it instead
        // of throwing.
        m[GetStringToCardMapKey(NULL_DESIGNATOR, 0)] = std::nullopt;
        return m;
    }();
    return map;
}

// Spaces are skipped but not required, so "AhKs" reads like "Ah Ks". An empty text gives an empty
// list, and a bad code throws without returning the cards read before it.
CorvaneCardList CorvaneCardList::FromString(const std::string& text) {
    CorvaneCardList list;
    auto& map = stringToCardMap();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // A lone trailing character is no code: the same lookup error as an unknown code.
        if (i + 1 >= text.size()) throw KeyNotFoundException("No card for the code '" + text.substr(i) + "'");
        auto it = map.find(GetStringToCardMapKey(text, i));
        if (it == map.end()) throw KeyNotFoundException("No card for the code '" + text.substr(i, 2) + "'");
        list.Add(it->second);
        i += 2;
    }
    return list;
}

CorvaneCardList::CorvaneCardList(const std::vector<KivoDealBase::CardRankSuit>& codes) {
    cards_.reserve(codes.size());
    for (const auto& code : codes) {
        const CorvaneCard card(code);
        // Skipped codes leave no empty entry, so later cards move up and the count can be below
        // the number of codes.
        if (card.rank >= CorvaneCard::RANK_ACE && card.rank <= CorvaneCard::RANK_KING &&
            card.suit >= CorvaneCard::SUIT_SPADES && card.suit <= CorvaneCard::SUIT_HEARTS)
            cards_.emplace_back(card);
    }
}
