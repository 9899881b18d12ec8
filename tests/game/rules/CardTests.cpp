/*
 * Pins down how cards, card lists and the shuffling helpers behave in a trick game with trumps and
 * bowers, with hearts as trump in the ranking cases. Hands are written as short text codes and
 * parsed, so most list cases rest on the parsing checked near the top. The seed and shuffle count
 * live in static state shared by the whole process, so the test that depends on them resets them
 * first.
 */
#include <limits>

#include "game/rules/cards/CorvaneCard.h"
#include "game/rules/model/CorvaneCardList.h"
#include "game/rules/model/CorvaneUtil.h"
#include "support/Testing.h"

namespace {
// Starts from the default card, the ace of spades, so a text that is rejected as a whole yields
// that ace rather than an error.
CorvaneCard C(const char* code) {
    CorvaneCard c;
    c.SetFromString(code);
    return c;
}
// The clubs constant is CL because C already names the helper function above.
constexpr int S = CorvaneCard::SUIT_SPADES, D = CorvaneCard::SUIT_DIAMONDS, CL = CorvaneCard::SUIT_CLUBS,
              H = CorvaneCard::SUIT_HEARTS;
}  // namespace

TEST(CorvaneCard, TextsAndOrder) {
    // An ace may be given as 1 or 14 and prints the same way, while rank 0 with suit 0 has no name
    // and prints as null twice.
    EXPECT_EQ(CorvaneCard(10, D).ToString(), "Td");
    EXPECT_EQ(CorvaneCard(14, CL).ToString(), "Ac");
    EXPECT_EQ(CorvaneCard(0, 0).ToString(), "nullnull");
    EXPECT_EQ(CorvaneCard(1, H).ToStringLong(), "Ace of Hearts");
    EXPECT_EQ(CorvaneCard(10, S).ToStringLong(), "10 of Spades");
    EXPECT_EQ(CorvaneCard().ToString(), "As");
    EXPECT_EQ(CorvaneCard(13, S).CompareTo(CorvaneCard(1, D)), -2);
    EXPECT_EQ(CorvaneCard(11, H).GetHashCode(), 11 + 4 * 14);
    for (const char* text : {"ah", "AH", "Ah"}) EXPECT_EQ(C(text), CorvaneCard(1, H)) << text;

    auto deck = CorvaneCard::GetDeck();
    // The deck runs from the ace of hearts upwards and ends with the king of spades; code that
    // deals by index depends on this order.
    ASSERT_EQ(deck.Count(), 52);
    EXPECT_EQ(deck[0], CorvaneCard(1, H));
    EXPECT_EQ(deck[1], CorvaneCard(2, H));
    EXPECT_EQ(deck[51], CorvaneCard(13, S));
    EXPECT_EQ(CorvaneCard::GetDeckMirroringDeal(), deck);
}

TEST(CorvaneCard, UnreadableTextsLogAndFallBack) {
    // An unknown rank falls back to the ace and an unknown suit to spades, each with a logged
    // error.
    ExpectError("GetRankFromString() cannot process rank: 1");
    EXPECT_EQ(C("1s"), CorvaneCard(1, S));
    ExpectError("GetSuitFromString() cannot process suit: x");
    EXPECT_EQ(C("Kx"), CorvaneCard(13, S));
    ExpectError("Unable to parse card from string:[Kh ]");
    // The nine of diamonds differs from the default card, so the check can tell a card left
    // untouched from one reset to the default.
    CorvaneCard unchanged(9, D);
    unchanged.SetFromString("Kh ");
    EXPECT_EQ(unchanged, CorvaneCard(9, D));
}

TEST(CorvaneCard, TrumpValuesAndSortOrder) {
    // With hearts as trump the right bower is 13, the left bower 12 and the trump ace 11, yet a
    // side ace stays 14. The value alone therefore does not show which card wins a trick.
    EXPECT_EQ(CorvaneCard(11, H).RankValue(H), 13);
    EXPECT_EQ(CorvaneCard(11, D).RankValue(H), 12);
    EXPECT_EQ(CorvaneCard(1, H).RankValue(H), 11);
    EXPECT_EQ(CorvaneCard(1, S).RankValue(H), 14);
    // The left bower sorts among the diamonds with value 12: with the queen, before the king and the ace.
    EXPECT_EQ(CorvaneCard(11, D).CompareToRankAndSuit(H, CorvaneCard(12, D)), 0);
    EXPECT_LT(CorvaneCard(11, D).CompareToRankAndSuit(H, CorvaneCard(13, D)), 0);
    EXPECT_LT(CorvaneCard(11, D).CompareToRankAndSuit(H, CorvaneCard(1, D)), 0);
    EXPECT_FALSE(CorvaneCard(8, H).IsUsedInCorvane());
    EXPECT_TRUE(CorvaneCard(1, H).IsUsedInCorvane());
}

TEST(CorvaneCardList, SearchesOnTheListScale) {
    auto hand = CorvaneCardList::FromString("Jh Jd As");
    EXPECT_EQ(hand.GetHighestValueCard(H), C("As"));  // a side ace (14) beats the right bower (13)
    EXPECT_EQ(hand.GetHighestValueTrumpCard(H), C("Jh"));
    EXPECT_EQ(hand.GetLowestValueCard(H), C("As"));  // the only card neither trump nor bower
    EXPECT_EQ(hand.GetCard(14, S), C("As"));

    auto mixed = CorvaneCardList::FromString("Kh Jd 9d Ah");
    EXPECT_EQ(mixed.GetLowestValueCardOfSuit(H, H), C("Kh"));  // left bower (12) joins the hearts
    EXPECT_EQ(mixed.GetLowestValueCardOfSuit(D, H), C("9d"));  // and counts among the diamonds by print
    EXPECT_EQ(CorvaneCardList::FromString("Jd Kd").GetLowestValueCardOfSuit(D, H), C("Jd"));
    // Two spades tie with two hearts and spades win; an empty list also answers spades.
    EXPECT_EQ(CorvaneCardList::FromString("Ts Ks Th Ah").GetLongestSuit(), S);
    EXPECT_EQ(CorvaneCardList().GetLongestSuit(), S);

    auto bowers = CorvaneCardList::FromString("Ah Jd Kh");
    EXPECT_EQ(bowers.GetHighestValueCardLessThanCard(C("Jh"), H), C("Jd"));
    // The bound is strict: below the trump ace (11) the king is next, and the left bower (12) is
    // passed over.
    EXPECT_EQ(bowers.GetHighestValueCardLessThanCard(C("Ah"), H), C("Kh"));
    EXPECT_FALSE(bowers.GetHighestValueCardLessThanCard(C("9c"), H).has_value());
    // For suit 0 the two versions differ: the list returns 0 and the utility returns diamonds.
    // They agree on the four real suits.
    EXPECT_EQ(CorvaneCardList::GetLeftBowerSuit(0), 0);
    EXPECT_EQ(CorvaneUtil::GetLeftBowerSuit(0), D);
    for (auto [trump, left] : {std::pair{S, CL}, {CL, S}, {D, H}, {H, D}}) {
        EXPECT_EQ(CorvaneUtil::GetLeftBowerSuit(trump), left);
        EXPECT_EQ(CorvaneCardList::GetLeftBowerSuit(trump), left);
    }
}

TEST(CorvaneCardList, TextFormKeepsEmptyEntries) {
    CorvaneCardList list{C("Tc"), std::nullopt, C("Qh")};
    EXPECT_EQ(list.ToString(), "Tc NN Qh");
    auto back = CorvaneCardList::FromString(list.ToString());
    ASSERT_EQ(back.Count(), 3);
    EXPECT_FALSE(back[1].has_value());
    EXPECT_EQ(back, list);
    EXPECT_EQ(CorvaneCardList::FromString(" ").Count(), 0);
    EXPECT_EQ(CorvaneCardList::FromString("TH 9S").ToString(), "Th 9s");
    // A code that names no card, or a lone last character, is a lookup error rather than a read past the end.
    EXPECT_THROW(CorvaneCardList::FromString("Tc Zz"), KeyNotFoundException);
    EXPECT_THROW(CorvaneCardList::FromString("Tc Q"), KeyNotFoundException);
}

TEST(CorvaneUtil, TheAppSeedAndItsOffsetWrapAtTheLargestInt) {
    // The app's seed comes from the clock and may be any int; each shuffle adds one more to it.
    for (int seed : {12345, std::numeric_limits<int>::max(), -1}) {
        SCOPED_TRACE(seed);
        // Without this reset, shuffles from the previous seed would still count towards the
        // offset.
        CorvaneUtil::ResetForTesting();
        CorvaneUtil::SetRandomSeed(seed);
        const std::vector<int> cards = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        for (uint32_t offset = 0; offset < 3; ++offset) {
            std::vector<int> drawn = cards, expected = cards;
            CorvaneUtil::ShuffleListInPlace(drawn);
            // The sum is made unsigned because adding 1 to the largest int would overflow, which
            // is undefined for signed values. Here it wraps to the smallest int, and seed -1 goes
            // on to 0 and 1.
            CorvaneUtil::ShuffleListInPlace(expected, static_cast<int>(static_cast<uint32_t>(seed) + offset));
            EXPECT_EQ(drawn, expected) << "shuffle " << offset;
        }
    }
    CorvaneUtil::ResetForTesting();
}

TEST(CorvaneUtil, SeededShufflesAndTrumpQueries) {
    std::vector<char> a = {'a', 'b', 'c', 'd'}, b = a;
    CorvaneUtil::ShuffleListInPlace(a, 0);
    CorvaneUtil::ShuffleListInPlace(b, 1);
    EXPECT_EQ(std::string(a.begin(), a.end()), "cbad");
    EXPECT_EQ(std::string(b.begin(), b.end()), "bdca");
    // The upper bound is exclusive, so the range from 0 to 1 can yield nothing but 0.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CorvaneUtil::GetNextRandom(0, 1), 0);
    CorvaneUtil::SetRandomSeed(42);
    EXPECT_EQ(CorvaneUtil::GetRandomSeed(), 42);

    CorvaneCardSlot highest;
    // The right bower has been played, which makes the left bower in hand the highest trump left.
    EXPECT_TRUE(CorvaneUtil::HasHighestUnPlayedTrump(CorvaneCardList::FromString("Jd 9c"),
                                                     CorvaneCardList::FromString("Jh"), H, highest));
    EXPECT_EQ(highest, C("Jd"));
    // All seven trumps are played, so the answer is false and the output slot, still holding the
    // earlier jack, must be emptied.
    EXPECT_FALSE(CorvaneUtil::HasHighestUnPlayedTrump(CorvaneCardList::FromString("Jd"),
                                                      CorvaneCardList::FromString("Jh Jd Ah Kh Qh Th 9h"), H, highest));
    EXPECT_FALSE(highest.has_value());
}
