/*
 * Follows a deal record from its text form through shuffling, saving, loading and filling from a
 * parsed service result, and then the deck that supplies its cards. The encoded order links these
 * steps: LoadEncodedDealOrder fills cardOrderList, which Shuffle rearranges, SaveMyData stores and
 * GetCard looks up in the deck. TestDeal fills in the abstract methods so the base class runs
 * without a game. An ExpectErrors object names a log text and has to exist before the call that
 * logs it.
 */
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoDealDataAsset.h"
#include "cardtable/deals/KivoDealDescription.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/Testing.h"
#include "util/extensions/KivoCardShuffleRandomGenerator.h"

namespace {

using Rank = KivoCard::Rank;
using Suit = KivoCard::Suit;
using CRS = KivoDealBase::CardRankSuit;
using Type = KivoDealBase::Type;

// Smallest concrete deal. It offers no solution moves, its deck pointer is borrowed and may be
// null, and its start time is deliberately not midnight, which the date test relies on.
class TestDeal : public KivoDealBase {
  public:
    explicit TestDeal(Type t, KivoDeck* d = nullptr) : KivoDealBase(t, DateTime(2026, 3, 4, 15, 30, 0)), deck(d) {}
    std::string GetAnalyticsNameForLayout() override { return "Test"; }
    KivoDeck* GetDeck() override { return deck; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
    KivoDeck* deck;
};

// Keys come back in storage order, and the comparisons below depend on that order as well as on
// the names.
std::vector<std::string> KeysOf(const KivoDictionaryStorage& store) { return store.GetDictionary().Keys(); }

// The game's 24-card starting order (hearts, clubs, diamonds, spades; ace then nine to king).
constexpr const char* CORVANE_START = "1494T4J4Q4K41393T3J3Q3K31292T2J2Q2K21191T1J1Q1K1";

TEST(DealOrderText, WritesTwoCharactersPerCardAndReadsLeniently) {
    TestDeal deal(Type::Random);
    deal.cardOrderList = {CRS(Rank::Ace, Suit::Spades), CRS(Rank::Ten, Suit::Hearts), CRS(Rank::King, Suit::Clubs),
                          CRS(Rank::Nine, Suit::Diamonds)};
    // Rank comes first, then the suit digit: spades 1, diamonds 2, clubs 3, hearts 4. So the ten
    // of hearts is "T4" and the nine of diamonds "92".
    EXPECT_EQ(deal.GetEncodedDealOrder(), "11T4K392");

    // The letter A is read as an ace although the writer uses '1', and the space between pairs is
    // skipped.
    deal.LoadEncodedDealOrder("A1 t4");
    ASSERT_EQ(deal.cardOrderList.size(), 2u);
    EXPECT_EQ(deal.cardOrderList[0], CRS(Rank::Ace, Suit::Spades));
    EXPECT_EQ(deal.cardOrderList[1], CRS(Rank::None, Suit::Hearts));  // lower case is never a rank

    deal.LoadEncodedDealOrder("K7");
    // A suit digit is not checked against the four suits, so the list can hold a suit that no card
    // has.
    EXPECT_EQ(deal.cardOrderList[0], CRS(Rank::King, Suit(7)));

    deal.LoadEncodedDealOrder("");
    EXPECT_TRUE(deal.cardOrderList.empty());
    // A deal is valid when it has at least one card and a type other than Invalid. It need not be
    // a full deck: one pair is enough.
    EXPECT_FALSE(deal.IsValidDeal());
    deal.LoadEncodedDealOrder("11");
    EXPECT_TRUE(deal.IsValidDeal());
    deal.type = Type::Invalid;
    EXPECT_FALSE(deal.IsValidDeal());

    // A bad pair is logged and written anyway.
    ExpectErrors bad("Attempting to encoded a CardRankSuit without valid suit and/or rank. Rank= None, Suit= Hearts");
    deal.cardOrderList = {CRS(Rank::None, Suit::Hearts)};
    // None has no character of its own and is written as '1' like the ace, so the log is what
    // tells them apart.
    EXPECT_EQ(deal.GetEncodedDealOrder(), "14");
}

TEST(DealOrderText, PairHelpers) {
    EXPECT_EQ(CRS("T4extra"), CRS(Rank::Ten, Suit::Hearts));
    EXPECT_EQ(CRS(u'Q', u'2'), CRS(Rank::Queen, Suit::Diamonds));
    EXPECT_EQ(CRS(Rank::Jack, Suit::Clubs).ToString(), "Rank: Jack, Suit: Clubs");
    // The hash is the rank plus 100 times the suit, here 13 + 4 * 100, so the real cards cannot
    // collide.
    EXPECT_EQ(CRS(Rank::King, Suit::Hearts).GetHashCode(), 13 + 400);
    EXPECT_EQ(CRS::GetEncodedCharacterForRank(Rank::Ace), '1');
    EXPECT_EQ(CRS::GetEncodedCharacterForRank(Rank(20)), '1');
    // A letter that is no digit gives None, unlike the digit 7 above, which is kept as a number.
    EXPECT_EQ(CRS::GetSuitForEncodedCharacter("x"), Suit::None);
}

TEST(DealShuffle, SeededShufflesOfTheGameDeckAreFixed) {
    TestDeal deal(Type::Random);
    for (auto [seed, expected] : {std::pair{0, "T2J2Q3Q491Q1J4J3T4J1K31114139394K2Q21292T1K4K1T3"},
                                  std::pair{1, "K2Q194T492Q211K1Q39314K3Q4J1J2T191T312T2J313J4K4"}}) {
        // Shuffle rearranges whatever order the list holds, so the starting order is loaded again
        // before each run; otherwise the second result would depend on the first.
        deal.LoadEncodedDealOrder(CORVANE_START);
        deal.Shuffle(seed);
        EXPECT_EQ(deal.GetEncodedDealOrder(), expected) << "seed " << seed;
        // Every shuffle starts a fresh generator: the same start and seed give the same deal.
        deal.LoadEncodedDealOrder(CORVANE_START);
        deal.Shuffle(seed);
        EXPECT_EQ(deal.GetEncodedDealOrder(), expected);
    }
    // The numbers match the classic C rand recurrence: state * 214013 + 2531011, then bits 16 to
    // 30. From seed 0 the state becomes 2531011, and 2531011 / 65536 gives 38. A different
    // generator would turn the same seed into a different deal.
    KivoCardShuffleRandomGenerator one(1), zero(0);
    EXPECT_EQ(one.GetNext(), 41);
    EXPECT_EQ(one.GetNext(), 18467);
    EXPECT_EQ(one.GetNext(), 6334);
    EXPECT_EQ(zero.GetNext(), 38);
    EXPECT_EQ(zero.GetNext(), 7719);
    EXPECT_EQ(zero.GetNext(), 21238);
}

TEST(DealSave, WritesTheKeysOfItsTypeAndReadsThemBack) {
    auto keysFor = [](Type t) {
        // A new deal and a new store per type, so keys of one type cannot show up under another.
        TestDeal deal(t);
        deal.LoadEncodedDealOrder("11T4");
        KivoDictionaryStorage store;
        deal.SaveMyData(store);
        return KeysOf(store);
    };
    const std::vector<std::string> common = {"Type",         "LayoutId",    "IsDebugDeal",
                                             "IsReplayDeal", "IsFromCache", "CardOrderList"};
    auto with = [&](std::vector<std::string> extra) {
        auto all = common;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    // The keys of a type follow the common ones. Random keeps its seed, a weekly event its game
    // id, and a tutorial just the entry point.
    EXPECT_EQ(keysFor(Type::Random), with({"RandomSeed", "dealEntryPoint"}));
    EXPECT_EQ(keysFor(Type::Tutorial), with({"dealEntryPoint"}));
    EXPECT_EQ(keysFor(Type::WeeklyEvent), with({"GameId", "dealEntryPoint"}));
    // An invalid deal writes nothing, not even its type, which leads to the no-type case at the
    // end of this test.
    EXPECT_TRUE(keysFor(Type::Invalid).empty());
    auto daily = keysFor(Type::Daily);
    // Daily is tested for the presence of two keys instead of a full list, so it may write others
    // as well.
    EXPECT_NE(std::find(daily.begin(), daily.end(), "ScoreTableNumEntries"), daily.end());
    EXPECT_NE(std::find(daily.begin(), daily.end(), "Date"), daily.end());

    TestDeal numbered(Type::Numbered);
    numbered.LoadEncodedDealOrder(CORVANE_START);
    // Each field gets a recognisable value, so one that is not written or not read back shows up
    // as a mismatch.
    numbered.randomSeed = 77;
    numbered.gameId = 12;
    numbered.solution = "opaque";
    numbered.layoutId = 3;
    numbered.SetDealEntryPoint("PlayMenu");
    numbered.scoreLeaderboard->entries.emplace_back("ann", 100, 50, 30);
    KivoDictionaryStorage store;
    store.AddKeyPrefix("CurrDeal");
    numbered.SaveMyData(store);
    // Taken off between saving and loading, so the load has to put the same prefix back itself.
    store.RemoveKeyPrefix("CurrDeal");

    // Starts as Invalid so that the type can come from nowhere but the store.
    TestDeal loaded(Type::Invalid);
    store.AddKeyPrefix("CurrDeal");
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.type, Type::Numbered);
    EXPECT_EQ(loaded.GetEncodedDealOrder(), CORVANE_START);
    EXPECT_EQ(loaded.randomSeed, 77);
    EXPECT_EQ(loaded.gameId, 12);
    EXPECT_EQ(loaded.solution, "opaque");
    EXPECT_EQ(loaded.layoutId, 3);
    EXPECT_EQ(loaded.dealEntryPoint, "PlayMenu");
    ASSERT_EQ(loaded.scoreLeaderboard->entries.size(), 1u);
    EXPECT_EQ(loaded.scoreLeaderboard->entries[0].name, "ann");

    // No type saved: the record stays as it was apart from its type.
    KivoDictionaryStorage empty;
    loaded.LoadMyData(empty);
    // With this type the record no longer counts as valid, even though its cards and seed are
    // still there.
    EXPECT_EQ(loaded.type, Type::Invalid);
    EXPECT_EQ(loaded.randomSeed, 77);
}

TEST(DealSave, TheDateKeepsOnlyTheCalendarDay) {
    TestDeal deal(Type::Daily);
    // The constructor was given 15:30, so equality with the bare date shows the time was dropped.
    EXPECT_EQ(deal.date, DateTime(2026, 3, 4));
}

TEST(DealFromService, SlotCountsAndTypeCheck) {
    KivoWinDealParserResult result;
    result.deck = "11T4";
    result.gameId = 5;
    result.solution = "s";
    TestDeal daily(Type::Daily), winning(Type::Winning), none(Type::Invalid);
    daily.LoadParsedWinDeal(&result);
    EXPECT_EQ(daily.scoreLeaderboard, result.scoreLeaderboard);  // the deal takes the parsed boards over
    // Copying the result copies the pointers, not the boards. Without new boards the winning deal
    // would set its 10 slots on the boards that the daily deal holds, and the checks for 25 would
    // fail.
    KivoWinDealParserResult second = result;
    second.scoreLeaderboard = MakeShared<KivoWinDealLeaderboard>(KivoWinDealLeaderboard::LeaderboardType::BestScore);
    second.movesLeaderboard = MakeShared<KivoWinDealLeaderboard>(KivoWinDealLeaderboard::LeaderboardType::BestMoves);
    second.firstPlayLeaderboard =
        MakeShared<KivoWinDealLeaderboard>(KivoWinDealLeaderboard::LeaderboardType::FirstPlay);
    winning.LoadParsedWinDeal(&second);
    // When the service sends no count, the type decides: 25 slots for a daily deal, 10 for a
    // winning one.
    EXPECT_EQ(daily.scoreLeaderboard->numSlots, 25);
    EXPECT_EQ(daily.firstPlayLeaderboard->numSlots, 25);
    EXPECT_EQ(winning.movesLeaderboard->numSlots, 10);
    EXPECT_FALSE(daily.numLeaderboardSlotsDefinedByServer);
    EXPECT_EQ(daily.gameId, 5);
    EXPECT_EQ(daily.cardOrderList.size(), 2u);

    // The count arrives as text among the extra values. It overrides the 10 of the type and sets
    // the flag that says so.
    second.extraKeyValues["maxNumberOfScores"] = "7";
    winning.LoadParsedWinDeal(&second);
    EXPECT_EQ(winning.scoreLeaderboard->numSlots, 7);
    EXPECT_TRUE(winning.numLeaderboardSlotsDefinedByServer);

    ExpectErrors refused("you must set the deal type prior to calling this method");
    // The type has to be set first; an Invalid deal logs the error and takes no cards.
    none.LoadParsedWinDeal(&result);
    EXPECT_TRUE(none.cardOrderList.empty());
}

TEST(DealViews, OnlyServerDealsOfferSolutionsAndBoards) {
    // The type alone decides this: TestDeal reports zero solution moves and the answer is still
    // yes.
    for (Type t : {Type::Winning, Type::Daily, Type::Numbered}) EXPECT_TRUE(TestDeal(t).CanViewShowMeHowToWin());
    for (Type t : {Type::Random, Type::Tutorial, Type::WeeklyEvent, Type::OnlineGame}) {
        EXPECT_FALSE(TestDeal(t).CanViewShowMeHowToWin());
        EXPECT_FALSE(TestDeal(t).CanViewLeaderboard());
    }
}

TEST(DealDescriptions, Combine) {
    using D = KivoDealDescription;
    EXPECT_EQ(D::GetCombinedDealDescription({D(Type::Random, "r")}), D(Type::Random, "r"));
    // One Invalid entry makes the whole combination Invalid and drops the texts.
    EXPECT_EQ(D::GetCombinedDealDescription({D(Type::Random, "r"), D(Type::Invalid, "x")}), D(Type::Invalid, ""));
    EXPECT_EQ(D::GetCombinedDealDescription({}), D(Type::Invalid, ""));
    // Equal types merge, and the text that is not empty survives.
    EXPECT_EQ(D::GetCombinedDealDescription({D(Type::Daily, ""), D(Type::Daily, "info")}), D(Type::Daily, "info"));
    // Random sets no requirement of its own, so it gives way to Daily.
    EXPECT_EQ(D::GetCombinedDealDescription({D(Type::Random, ""), D(Type::Daily, "")}), D(Type::Daily, ""));
    ExpectErrors conflict("conflicting deal requirements");
    // Two different specific types cannot both hold. The first in the list wins and the conflict
    // is logged, so order matters.
    EXPECT_EQ(D::GetCombinedDealDescription({D(Type::Daily, "a"), D(Type::Winning, "b")}), D(Type::Daily, "a"));
}

TEST(DealDataAsset, AuthoringFormBecomesTheEncodedOrder) {
    EXPECT_EQ(KivoDealDataAsset::GetEncodedStringForDeal("AS TH"), "A1T4");
    // White space separates the cards and two characters of each are used: "KcX" becomes "K3", and
    // "Q" without a suit gets 0.
    EXPECT_EQ(KivoDealDataAsset::GetEncodedStringForDeal(" 9d\n\nKcX  Q"), "92K3Q0");
    EXPECT_EQ(KivoDealDataAsset::ConvertFriendlySuitIntoEncodedSuit('h'), "4");
    EXPECT_EQ(KivoDealDataAsset::ConvertFriendlySuitIntoEncodedSuit('H'), "4");
    EXPECT_EQ(KivoDealDataAsset::ConvertFriendlySuitIntoEncodedSuit('X'), "0");
    TestDeal deal(Type::Tutorial);
    // The authoring form keeps 'A' for the ace rather than '1', which works because the reader
    // accepts both.
    deal.LoadEncodedDealOrder(KivoDealDataAsset::GetEncodedStringForDeal("AS TH"));
    EXPECT_EQ(deal.cardOrderList[1], CRS(Rank::Ten, Suit::Hearts));
}

// ---- the deck

class DeckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // Created after the reset, so each test gets its own deck on its own node.
        deck = Node::Create("Deck")->AddComponent<KivoDeck>();
    }
    void TearDown() override { StaticReset::RunAll(); }
    KivoDeck* deck = nullptr;
};

TEST_F(DeckTest, RebuildsOnlyForANewSuitArray) {
    auto suits = std::make_shared<const std::vector<Suit>>(std::vector<Suit>{Suit::Hearts, Suit::Clubs});
    deck->RebuildDeck(suits);
    // Two suits of 13 ranks, in the order of the suit array and starting with the ace.
    ASSERT_EQ(deck->myCards.size(), 26u);
    EXPECT_EQ(deck->myCards[0]->node().name(), "Card_Ace_Of_Hearts");
    EXPECT_EQ(deck->myCards[0]->node().parent(), &deck->node());
    KivoCard* first = deck->myCards[0].get();
    deck->RebuildDeck(suits);
    EXPECT_EQ(deck->myCards[0].get(), first);
    // Same contents but another array object. The deck compares the pointer, not the suits, so
    // this rebuilds and the old card pointers must not be used again.
    deck->RebuildDeck(std::make_shared<const std::vector<Suit>>(*suits));
    EXPECT_NE(deck->myCards[0].get(), first);

    // Destroying the cards forgets them and the array, so the same array builds a live deck again.
    deck->DestroyAllCards();
    EXPECT_TRUE(deck->myCards.empty());
    deck->RebuildDeck(suits);
    EXPECT_EQ(deck->myCards.size(), 26u);
    EXPECT_TRUE(deck->myCards[0]);
}

TEST_F(DeckTest, ModelDeckBorrowsTheSameColourThenLogsTheRest) {
    deck->RebuildDeck(std::make_shared<const std::vector<Suit>>(std::vector<Suit>{Suit::Hearts, Suit::Clubs}));
    ExpectErrors missing("Deck does not contain a card of");
    // The result has 13 slots per suit, in the order spades, diamonds, clubs, hearts. Each card is
    // used once, so slot 25, the king of diamonds, holds the king of hearts, and slot 44, the six
    // of hearts, stays null.
    auto model = deck->GetModelDeck();
    ASSERT_EQ(model.size(), 52u);
    // Spades borrow the clubs, diamonds the hearts; clubs and hearts then find none left.
    EXPECT_TRUE(model[0]->Equals(Rank::Ace, Suit::Clubs));
    EXPECT_TRUE(model[13 + 12]->Equals(Rank::King, Suit::Hearts));
    EXPECT_EQ(model[26], nullptr);
    EXPECT_EQ(model[39 + 5], nullptr);
    // One error for each empty slot: 13 clubs and 13 hearts.
    EXPECT_EQ(missing.count(), 26);
}

TEST_F(DeckTest, RandomShuffleAndCardLookupFollowTheDeck) {
    deck->RebuildDeck(std::make_shared<const std::vector<Suit>>(
        std::vector<Suit>{Suit::Hearts, Suit::Clubs, Suit::Diamonds, Suit::Spades}));
    TestDeal deal(Type::Random, deck);
    // Keeps the seed and takes its cards from the deck, so the deck must be built first.
    deal.CreateRandomShuffle(9);
    EXPECT_EQ(deal.randomSeed, 9);
    EXPECT_EQ(deal.cardOrderList.size(), 52u);
    KivoCard* card = deal.GetCard(0);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->Equals(deal.cardOrderList[0].rank, deal.cardOrderList[0].suit));
    deal.LoadEncodedDealOrder("K7");
    // Null in both cases: suit 7 is not in the deck, and index 5 is past the single entry.
    EXPECT_EQ(deal.GetCard(0), nullptr);
    EXPECT_EQ(deal.GetCard(5), nullptr);

    // Suits before it times 13, plus rank less one: 3 * 13 + 12 = 51.
    EXPECT_EQ(KivoDeck::GetCardIndexForStandardDeck(Rank::King, Suit::Hearts), 51);
    EXPECT_EQ(deck->GetCardFromInitializingCardMappingWithSameSuitColor(Suit::None, Rank::Ace), nullptr);
}

TEST_F(DeckTest, RelabellingKeepsTheCardObjects) {
    deck->RebuildDeck(std::make_shared<const std::vector<Suit>>(std::vector<Suit>{Suit::Hearts}));
    KivoCard* first = deck->myCards[0].get();
    // Suit and node name change in place, so pointers to the cards stay good, unlike after a
    // rebuild with a new array.
    deck->RepurposeCardsInTheDeckToNewSuits(std::make_shared<const std::vector<Suit>>(std::vector<Suit>{Suit::Spades}));
    EXPECT_EQ(deck->myCards[0].get(), first);
    EXPECT_TRUE(first->Equals(Rank::Ace, Suit::Spades));
    EXPECT_EQ(first->node().name(), "Card_Ace_Of_Spades");

    deck->DestroyAllCards();
    ExpectErrors none("CRITICAL ERROR - RepurposeCardsInTheDeckToNewSuit called without any cards in the deck.");
    // Relabelling needs cards to work on, so on an emptied deck it logs an error.
    deck->RepurposeCardsInTheDeckToNewSuits(std::make_shared<const std::vector<Suit>>(std::vector<Suit>{Suit::Spades}));
}

}  // namespace
