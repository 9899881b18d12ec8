/*
 * Converts cards to numbers and back, and draws random suits, ranks and colours. Ranks 1-13 and
 * suits 1-4 fill 1-52 suit by suit; further decks are offset by MAP_MULTI_DECK_INCREMENT.
 */
#include <cmath>

#include "cardtable/cards/KivoCard.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/ListExtensions.h"

namespace {
// Suits and colours as the table's cards number them.
constexpr int SPADES = 1, DIAMONDS = 2, CLUBS = 3, HEARTS = 4;
constexpr int BLACK = 1, RED = 2;
const std::vector<int> BLACK_SUITS{SPADES, CLUBS};
const std::vector<int> RED_SUITS{DIAMONDS, HEARTS};
}  // namespace

// -1 stands for no card and must not be passed to the decoders.
int KivoUtil::MapCardToNumber(const Ref<KivoCard>& card) {
    if (!card) return -1;
    return MapRankSuitToNumber(static_cast<int>(card->rank), static_cast<int>(card->suit));
}

// Rank 12 of suit 3 gives 12 + 26 = 38.
int KivoUtil::MapRankSuitToNumber(int rank, int suit) { return rank + 13 * (suit - 1); }

KivoTuple<int, int> KivoUtil::GetRankSuitFromMappedNumber(int number) {
    // Rounding up keeps rank 13 in its own suit: 13 gives suit 1, and 38 gives suit 3 with rank 38
    // - 39 + 13 = 12.
    int suit = static_cast<int>(std::ceil(static_cast<double>(number) / 13.0));
    return {number - 13 * suit + 13, suit};
}

int KivoUtil::MapRankSuitDeckToNumber(int rank, int suit, int deck) {
    return MapRankSuitToNumber(rank, suit) + MAP_MULTI_DECK_INCREMENT * deck;
}

KivoTuple<int, int> KivoUtil::GetRankSuitDeckFromMappedNumber(int number, int& deck) {
    deck = (number - 1) / MAP_MULTI_DECK_INCREMENT;
    // `m` counts from 0, hence 14 below instead of 13: m = 37 gives suit 3, rank 12.
    int m = (number - 1) % MAP_MULTI_DECK_INCREMENT;
    int suit = static_cast<int>(std::ceil(static_cast<double>(m + 1) / 13.0));
    return {m - 13 * suit + 14, suit};
}

std::vector<int> KivoUtil::GetValidCardSuits() { return {CLUBS, DIAMONDS, HEARTS, SPADES}; }

std::vector<int> KivoUtil::GetRandomizedCardSuit() {
    std::vector<int> suits = GetValidCardSuits();
    ListExtensions::Shuffle(suits);
    return suits;
}

// The upper bound is exclusive, so this draws 1 to 4.
int KivoUtil::GetRandomCardSuit() { return Random::shared().Range(1, 5); }

int KivoUtil::GetRandomCardSuitColor() { return Random::shared().Range(1, 3); }

int KivoUtil::GetRandomCardSuitByColor(int suitColor) {
    if (suitColor == BLACK) return BLACK_SUITS[static_cast<size_t>(Random::shared().Range(0, 2))];
    if (suitColor == RED) return RED_SUITS[static_cast<size_t>(Random::shared().Range(0, 2))];
    // Any other colour value draws from all four suits.
    return GetRandomCardSuit();
}

int KivoUtil::GetRandomCardRank(int lowest, int highest) { return Random::shared().Range(lowest, highest + 1); }

Color KivoUtil::GetRandomColor(float lowest, float highest) {
    Random& r = Random::shared();
    // Drawn in the order red, green, blue, so a given generator state repeats the same colour.
    float red = r.Range(lowest, highest), green = r.Range(lowest, highest), blue = r.Range(lowest, highest);
    return {red, green, blue, 1};
}
