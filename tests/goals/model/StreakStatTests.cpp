// The unbroken-streak statistic over a small table: a foundation and a tableau, a few cards, and the
// moves the table has recorded.

#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoMoveData.h"
#include "cardtable/logic/TestLogic.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "goals/model/KivoGoalStats.h"

// Measures a run of consecutive moves out of one type of stack, on a table of one foundation and
// one tableau. Tests set the cards on the stacks by hand, then record moves on the player; the
// stat is evaluated after each one and looks at the latest move and at the stack it left.
// Recording a move does not shift any card, so the top card a test has placed is what the stat
// finds. The stat under test is set up for a run of three moves out of the foundation.
REFLECT(TestLogic) {}
REFLECT(TestPlayfield) {}

namespace {

using Stat = KivoGoalStatUnbrokenStreakFromStackType;
using StackType = KivoCardStack::StackType;
using Suit = KivoCard::Suit;

class StreakStatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        logic = Node::Create("Logic")->AddComponent<TestLogic>();
        logic->playfield = Node::Create("Playfield")->AddComponent<TestPlayfield>();
        foundation = Stack(StackType::FOUNDATION);
        tableau = Stack(StackType::TABLEAU);
        // The order fixes the indices that moves refer to: 0 is the foundation, 1 the tableau.
        logic->playfield->setAllStacks({Ref<KivoCardStack>(foundation), Ref<KivoCardStack>(tableau)});
        stat = DataAsset::Create<Stat>();
        stat->cardStackType = StackType::FOUNDATION;
        stat->setLogicOp(LogicalOperators::GreaterThanOrEqual);
        stat->setTarget(3);
    }
    void TearDown() override {
        // Stacks and cards go first, then the playfield, and the logic last, because the playfield
        // is reached through it.
        for (Node* n : nodes) DestroyImmediate(n);
        DestroyImmediate(&logic->playfield->node());
        DestroyImmediate(&logic->node());
        StaticReset::RunAll();
    }
    // Every node made here or in Top is put in the nodes list, which is how TearDown finds it.
    KivoCardStack* Stack(StackType type) {
        nodes.push_back(Node::Create("Stack"));
        auto* stack = nodes.back()->AddComponent<KivoCardStack>();
        stack->type = type;
        return stack;
    }
    // The back of the cards list is the top of the stack. The rank is fixed, as the tests here
    // vary only the suit.
    void Top(KivoCardStack* stack, Suit suit) {
        nodes.push_back(Node::Create("Card"));
        auto* card = nodes.back()->AddComponent<KivoCard>();
        card->suit = suit;
        card->rank = KivoCard::Rank::Ace;
        stack->cards.push_back(Ref<KivoCard>(card));
    }
    // Records a move out of stack `from` and measures the statistic after it.
    bool Move(int from, bool undo = false) {
        // With just two stacks, 1 - from is the index of the other one, so from must be 0 or 1.
        logic->player->totalMovesDataStack.emplace_back(from, 1 - from, 1, 0.0f, 0, undo);
        return stat->Evaluate(logic);
    }

    TestLogic* logic = nullptr;
    KivoCardStack* foundation = nullptr;
    KivoCardStack* tableau = nullptr;
    Shared<Stat> stat;
    std::vector<Node*> nodes;
};

TEST_F(StreakStatTest, ARunGrowsByMovesFromTheStackTypeAndAnyOtherMoveEndsIt) {
    EXPECT_FALSE(stat->Evaluate(logic));  // no move yet: no run
    EXPECT_EQ(stat->currentStreak, 0);
    // Both stacks need a card, because a move that leaves its stack empty ends the run, as the
    // next test shows.
    Top(foundation, Suit::Clubs);
    Top(tableau, Suit::Hearts);
    EXPECT_FALSE(Move(0));
    EXPECT_FALSE(Move(0));
    EXPECT_EQ(stat->currentStreak, 2);
    EXPECT_FALSE(Move(1));  // out of the tableau
    EXPECT_EQ(stat->currentStreak, 0);
    Move(0);
    // This move also starts at the foundation, so it is the undo flag alone that ends the run of
    // 1.
    EXPECT_FALSE(Move(0, true));  // an undo
    EXPECT_EQ(stat->currentStreak, 0);
    Move(0);
    Move(0);
    // The third move in a row after the undo: 1, 2, 3 reaches the target.
    EXPECT_TRUE(Move(0));
    // The game's end measures nothing new.
    EXPECT_TRUE(stat->EvaluateGameWin(logic));
    EXPECT_EQ(stat->currentStreak, 3);
    stat->ResetGoalStatProgress();
    EXPECT_EQ(stat->currentStreak, 0);
    EXPECT_EQ(stat->GetTotalTrackedValues(), 0);
}

TEST_F(StreakStatTest, ASuitToMatchNeedsThatSuitLeftOnTopAndAnEmptiedStackEndsTheRun) {
    stat->matchSpecificSuit = true;
    stat->suitToMatch = Suit::Spades;
    Top(foundation, Suit::Spades);
    Move(0);
    EXPECT_EQ(stat->currentStreak, 1);
    // The diamond now covers the spade, so the same move leaves the wrong suit on top and the run
    // falls from 1 to 0.
    Top(foundation, Suit::Diamonds);
    Move(0);
    EXPECT_EQ(stat->currentStreak, 0);
    foundation->cards.clear();
    // With suit matching off, a counted move would give 1; the 0 comes from the empty stack alone.
    stat->matchSpecificSuit = false;
    Move(0);
    EXPECT_EQ(stat->currentStreak, 0);
}

TEST_F(StreakStatTest, TheSuitAndRunAreSavedBeforeTheCountsAndADrawnSuitIsOneOfTheFour) {
    stat->matchSpecificSuit = true;
    // The suit is drawn at random, so only its range can be checked. The draw also turns on saving
    // for the stat, since the suit could not be worked out again after a restart.
    stat->DetermineDynamicGoalInfo();
    EXPECT_TRUE(stat->saveGoalStatData);
    EXPECT_GE(static_cast<int>(stat->suitToMatch), 1);
    EXPECT_LE(static_cast<int>(stat->suitToMatch), 4);
    // A fixed suit replaces the drawn one, so the saved number is known: Hearts is written as 4.
    stat->suitToMatch = Suit::Hearts;
    stat->currentStreak = 2;
    stat->storedValue = 1;
    KivoDictionaryStorage storage;
    stat->SaveMyData(storage);
    EXPECT_EQ(storage.GetInt(Stat::SUIT_TO_MATCH_KEY, 0), 4);
    auto loaded = DataAsset::Create<Stat>();
    // The copy starts as a new asset, so it is told to match a suit before it loads, just as the
    // saved stat was.
    loaded->matchSpecificSuit = true;
    loaded->LoadMyData(storage);
    EXPECT_EQ(loaded->suitToMatch, Suit::Hearts);
    EXPECT_EQ(loaded->currentStreak, 2);
    EXPECT_EQ(loaded->storedValue, 1);

    std::vector<std::string> editor;
    stat->GetStringEditorDisplayParameters(editor);
    EXPECT_EQ(editor, (std::vector<std::string>{"Streak Length", "Card Suit", "Origin Stack Type"}));
    std::vector<std::string> description;
    stat->GetDescriptionFormatParams(description);
    ASSERT_FALSE(description.empty());
    // The last parameter names the stack type that SetUp gave the stat.
    EXPECT_EQ(description.back(), "foundation");
}

}  // namespace
