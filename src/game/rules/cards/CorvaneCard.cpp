/*
 * Turns cards into text and back, orders them, builds the deck and links card values to the card
 * objects on the table. Text conversion in both directions runs on two tables whose index is the
 * rank or suit number. The link to table objects is a pair of maps shared by the whole program:
 * BuildCardMaps must succeed before either conversion works, and must run again when the table's
 * card objects are replaced.
 */
#include "game/rules/cards/CorvaneCard.h"

#include <cctype>

#include "cardtable/cards/KivoCard.h"
#include "engine/base/StaticReset.h"
#include "game/rules/model/CorvaneCardList.h"
#include "game/rules/model/CorvaneUtil.h"

// The position is the rank number, so the entry at 0 only holds the place. The ace stands at both
// 1 and 14: either number prints as "A", but reading "A" finds 1 first.
const std::array<std::string, 15> CorvaneCard::rankToStringArray = {"null", "A", "2", "3", "4", "5", "6", "7",
                                                                    "8",    "9", "T", "J", "Q", "K", "A"};
const std::array<std::string, 5> CorvaneCard::suitToStringArray = {"null", "s", "d", "c", "h"};

namespace {
constexpr std::array<int, 4> kDeckSuits = {CorvaneCard::SUIT_HEARTS, CorvaneCard::SUIT_CLUBS,
                                           CorvaneCard::SUIT_DIAMONDS, CorvaneCard::SUIT_SPADES};

CorvaneCardList BuildDeck() {
    auto deck = CorvaneCardList::WithCapacity(CorvaneCard::NUM_CARDS);
    for (int suit : kDeckSuits) {
        for (int rank = CorvaneCard::RANK_ACE; rank <= CorvaneCard::RANK_KING; ++rank)
            deck.Add(CorvaneCard(rank, suit));
    }
    return deck;
}

// An index outside the table gives an empty string instead of an invalid read. The empty string is
// static because the function returns a reference that must outlive the call.
const std::string& TableEntry(const auto& table, int index) {
    static const std::string empty;
    if (index < 0 || index >= static_cast<int>(table.size())) return empty;
    return table[static_cast<size_t>(index)];
}
}  // namespace

CorvaneCardList CorvaneCard::GetDeck() { return BuildDeck(); }

CorvaneCardList CorvaneCard::GetDeckMirroringDeal() { return BuildDeck(); }

std::string CorvaneCard::ToString() const {
    return TableEntry(rankToStringArray, rank) + TableEntry(suitToStringArray, suit);
}

// Ranks without a name come out as digits, so the ten reads "10" here while the short form writes
// "T".
std::string CorvaneCard::GetRankString(int r) {
    switch (r) {
        case RANK_ACE:
            return "Ace";
        case RANK_JACK:
            return "Jack";
        case RANK_QUEEN:
            return "Queen";
        case RANK_KING:
            return "King";
        default:
            return std::to_string(r);
    }
}

std::string CorvaneCard::GetSuitString(int s) {
    switch (s) {
        case SUIT_SPADES:
            return "Spades";
        case SUIT_DIAMONDS:
            return "Diamonds";
        case SUIT_CLUBS:
            return "Clubs";
        case SUIT_HEARTS:
            return "Hearts";
        default:
            return std::to_string(s);
    }
}

std::string CorvaneCard::ToStringLong() const { return GetRankString(rank) + " of " + GetSuitString(suit); }

int CorvaneCard::GetRankFromString(const std::string& text) {
    for (size_t i = 0; i < rankToStringArray.size(); ++i) {
        if (rankToStringArray[i] == text) return static_cast<int>(i);
    }
    return -1;
}

// Matches exactly, case included: "h" is found at 4 but "H" gives -1. Callers lower the case
// first.
int CorvaneCard::GetSuitFromString(const std::string& text) {
    for (size_t i = 0; i < suitToStringArray.size(); ++i) {
        if (suitToStringArray[i] == text) return static_cast<int>(i);
    }
    return -1;
}

// Text of the wrong length leaves the card as it was, so "10h" changes nothing and the ten must be
// written "Th". With two characters, an unknown rank becomes the ace and an unknown suit spades,
// each on its own: "Xh" gives the ace of hearts. A caller that must tell bad text from a real card
// has to check the text itself.
void CorvaneCard::SetFromString(const std::string& text) {
    if (text.size() != 2) {
        CorvaneUtil::LogError("Unable to parse card from string:[" + text + "]");
        return;
    }
    // The cast to unsigned char is needed because toupper and tolower are undefined for negative
    // values other than EOF, which a plain char can hold.
    std::string rankText(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
    std::string suitText(1, static_cast<char>(std::tolower(static_cast<unsigned char>(text[1]))));
    int r = GetRankFromString(rankText);
    if (r < 0) {
        CorvaneUtil::LogError("GetRankFromString() cannot process rank: " + rankText);
        r = RANK_ACE;
    }
    int s = GetSuitFromString(suitText);
    if (s < 0) {
        CorvaneUtil::LogError("GetSuitFromString() cannot process suit: " + suitText);
        s = SUIT_SPADES;
    }
    rank = r;
    suit = s;
}

int CorvaneCard::RankValue(int trumpSuit) const { return CorvaneCardList::GetCorvaneRank(*this, trumpSuit); }

// A sorting order of its own, apart from the suit numbers: diamonds, clubs, hearts, spades, so
// that red and black alternate. Any other suit sorts below all four.
int CorvaneCard::GetValueForCorvaneSuitComparison() const {
    switch (suit) {
        case SUIT_DIAMONDS:
            return 1;
        case SUIT_CLUBS:
            return 2;
        case SUIT_HEARTS:
            return 3;
        case SUIT_SPADES:
            return 4;
        default:
            return 0;
    }
}

// Negative when this card sorts before the other, positive when after. A diamond against a club of
// equal rank value gives (1 - 2) * 14 = -14; within one suit only the rank values count. The trump
// suit affects the rank part alone, since the suit part uses the card's printed suit.
int CorvaneCard::CompareToRankAndSuit(int trumpSuit, const CorvaneCard& other) const {
    return (GetValueForCorvaneSuitComparison() - other.GetValueForCorvaneSuitComparison()) * 14 +
           (RankValue(trumpSuit) - other.RankValue(trumpSuit));
}

// The table's card objects and their values

namespace {

struct CardMaps {
    // Card objects are keys by identity only; the values hold the living reference.
    std::unordered_map<const KivoCard*, CorvaneCard> KivoCardToCorvaneCardMap;
    // These references keep the card objects alive, so an address used as a key in the other map
    // is not reused by a new card while the maps exist.
    std::unordered_map<CorvaneCard, Ref<KivoCard>> CorvaneCardToKivoCardMap;
};

// The pointer is null until BuildCardMaps fills it and again after the registered reset has run;
// both conversions test for that.
std::unique_ptr<CardMaps>& Maps() {
    static std::unique_ptr<CardMaps> maps;
    static StaticReset::Registration reset{[] { maps.reset(); }};
    return maps;
}

}  // namespace

// Copies the numbers straight across, so the table card's rank and suit enums must be numbered as
// they are in this class.
CorvaneCard::CorvaneCard(const KivoCard& card) : rank(int(card.rank)), suit(int(card.suit)) {}

void CorvaneCard::BuildCardMaps(const std::vector<KivoCard*>& cards) {
    if (cards.size() != size_t(NUM_CARDS) ||
        std::any_of(cards.begin(), cards.end(), [](const KivoCard* c) { return c == nullptr; })) {
        CorvaneUtil::LogError("Trying to build card maps with a null or invalid deck");
        return;
    }
    // The maps are filled aside and moved in at the end. A refused deck returns before this point
    // and leaves the earlier maps in use.
    auto maps = std::make_unique<CardMaps>();
    for (KivoCard* c : cards) {
        CorvaneCard value(*c);
        maps->KivoCardToCorvaneCardMap[c] = value;
        maps->CorvaneCardToKivoCardMap[value] = Ref<KivoCard>(c);
    }
    Maps() = std::move(maps);
}

// A null card is an ordinary empty slot and is not logged, unlike missing maps or an unknown card.
// The search goes by address, so another object with the same rank and suit is not found.
CorvaneCardSlot CorvaneCard::FromKivoCard(const KivoCard* card) {
    if (!card) return std::nullopt;
    const auto& maps = Maps();
    if (!maps) {
        CorvaneUtil::LogError("Cannot convert KivoCard to CorvaneCard until BuildCardMaps is successfully called");
        return std::nullopt;
    }
    auto it = maps->KivoCardToCorvaneCardMap.find(card);
    if (it == maps->KivoCardToCorvaneCardMap.end()) {
        CorvaneUtil::LogError("Trying to convert KivoCard to CorvaneCard with unrecognized card, " + card->ToString() +
                              " deck may have been rebuilt without calling BuildCardMaps");
        return std::nullopt;
    }
    return it->second;
}

// Searches by rank and suit, so any equal value finds the same object. The maps hold the reference
// behind the returned pointer; a caller that keeps it beyond a rebuild or reset needs a reference
// of its own.
KivoCard* CorvaneCard::ToKivoCard() const {
    const auto& maps = Maps();
    if (!maps) {
        CorvaneUtil::LogError("Cannot convert CorvaneCard to KivoCard until BuildCardMaps is successfully called");
        return nullptr;
    }
    auto it = maps->CorvaneCardToKivoCardMap.find(*this);
    if (it == maps->CorvaneCardToKivoCardMap.end()) {
        CorvaneUtil::LogError("Trying to convert CorvaneCard to KivoCard with unrecognized card, " + ToString() +
                              " deck may have been rebuilt without calling BuildCardMaps");
        return nullptr;
    }
    return it->second.get();
}
