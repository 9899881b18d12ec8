/*
 * Checks that KivoCard components on the table and CorvaneCard values convert into each other. The
 * conversions rely on maps shared by the whole program, which BuildCardMaps fills from a full
 * deck, so StaticReset runs before and after each test.
 */
#include "cardtable/cards/KivoCard.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "game/rules/cards/CorvaneCard.h"
#include "support/Testing.h"

namespace {

class CardMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // Deals suit by suit, so a card sits at (suit - 1) * 13 + (rank - 1).
        for (int s = 1; s <= 4; ++s)
            for (int r = 1; r <= 13; ++r) {
                auto* c = Node::Create("card")->AddComponent<KivoCard>();
                c->Init(KivoCard::Rank(r), KivoCard::Suit(s));
                deck.push_back(c);
            }
    }
    void TearDown() override { StaticReset::RunAll(); }
    std::vector<KivoCard*> deck;
};

TEST_F(CardMapTest, TableCardsAndValuesMapBothWays) {
    {
        // The block limits the expected errors to the two conversions made before the maps exist.
        ExpectErrors before({"Cannot convert KivoCard to CorvaneCard until BuildCardMaps",
                             "Cannot convert CorvaneCard to KivoCard until BuildCardMaps"});
        EXPECT_FALSE(CorvaneCard::FromKivoCard(deck[0]));
        EXPECT_EQ(CorvaneCard(1, 1).ToKivoCard(), nullptr);
    }
    CorvaneCard::BuildCardMaps(deck);
    // Index 3 * 13 + 11 = 50 is suit 4, rank 12.
    auto queenOfHearts = CorvaneCard::FromKivoCard(deck[3 * 13 + 11]);
    ASSERT_TRUE(queenOfHearts);
    EXPECT_EQ(*queenOfHearts, CorvaneCard(CorvaneCard::RANK_QUEEN, CorvaneCard::SUIT_HEARTS));
    EXPECT_EQ(CorvaneCard(CorvaneCard::RANK_QUEEN, CorvaneCard::SUIT_HEARTS).ToKivoCard(), deck[3 * 13 + 11]);
    EXPECT_EQ(CorvaneCard(*deck[5]).rank, 6);
    EXPECT_FALSE(CorvaneCard::FromKivoCard(nullptr));

    // A short deck keeps the maps; a stranger is reported.
    auto old = deck;
    deck.pop_back();
    ExpectError("Trying to build card maps with a null or invalid deck");
    CorvaneCard::BuildCardMaps(deck);
    EXPECT_EQ(CorvaneCard(1, 1).ToKivoCard(), old[0]);
    // Shares its rank and suit with a card of the deck but is another object, so the lookup must
    // refuse it.
    auto* stranger = Node::Create("card")->AddComponent<KivoCard>();
    stranger->Init(KivoCard::Rank::Ace, KivoCard::Suit::Spades);
    ExpectError("with unrecognized card, [KivoCard: rank=Ace, suit=Spades]");
    EXPECT_FALSE(CorvaneCard::FromKivoCard(stranger));
}

}  // namespace
