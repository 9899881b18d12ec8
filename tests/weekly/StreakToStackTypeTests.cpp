// The run of one suit onto one kind of stack over a small table: a foundation and a tableau, and
// the moves the table has recorded before they are performed.
#include <gtest/gtest.h>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoMoveData.h"
#include "cardtable/logic/TestLogic.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "support/Testing.h"
#include "weekly/goals/KivoGoalStatUnbrokenStreakToStackType.h"

REFLECT(TestLogic) {}
REFLECT(TestPlayfield) {}

namespace {

using Stat = KivoGoalStatUnbrokenStreakToStackType;
using StackType = KivoCardStack::StackType;
using Suit = KivoCard::Suit;

class StreakToStackTypeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        logic = Node::Create("Logic")->AddComponent<TestLogic>();
        logic->playfield = Node::Create("Playfield")->AddComponent<TestPlayfield>();
        foundation = Stack(StackType::FOUNDATION);
        tableau = Stack(StackType::TABLEAU);
        // The position in this list is the number a recorded move uses: 0 is the foundation and 1
        // the tableau.
        logic->playfield->setAllStacks({Ref<KivoCardStack>(foundation), Ref<KivoCardStack>(tableau)});
        stat = DataAsset::Create<Stat>();
        // The goal used by the tests is a run of at least 3 spades onto a foundation.
        stat->cardStackType = StackType::FOUNDATION;
        stat->suitToMatch = Suit::Spades;
        stat->setLogicOp(LogicalOperators::GreaterThanOrEqual);
        stat->setTarget(3);
    }
    // The playfield is reached through the logic object, so it has to be destroyed before it. The
    // stacks and cards were gathered in the node list as they were made.
    void TearDown() override {
        for (Node* n : nodes) DestroyImmediate(n);
        DestroyImmediate(&logic->playfield->node());
        DestroyImmediate(&logic->node());
        StaticReset::RunAll();
    }
    // Every stack node is remembered for the teardown, which is its only cleanup.
    KivoCardStack* Stack(StackType type) {
        nodes.push_back(Node::Create("Stack"));
        auto* stack = nodes.back()->AddComponent<KivoCardStack>();
        stack->type = type;
        return stack;
    }
    /// The card about to move: the top of the tableau.
    void ToMove(Suit suit) {
        nodes.push_back(Node::Create("Card"));
        auto* card = nodes.back()->AddComponent<KivoCard>();
        card->suit = suit;
        // The rank is the same for each card, since the tests vary only the suit.
        card->rank = KivoCard::Rank::Ace;
        tableau->cards.push_back(Ref<KivoCard>(card));
    }
    /// Records a move from the tableau (1) to `to` and measures the statistic, as the move's
    /// evaluation does before the move is performed.
    bool Move(Suit suit, int to = 0, bool undo = false) {
        // The card has to be on the tableau before the measurement, because its suit is read from
        // there. It is never taken off, as the move is not performed, so each call puts a new card
        // on top.
        ToMove(suit);
        logic->player->totalMovesDataStack.emplace_back(1, to, 1, 0.0f, 0, undo);
        return stat->Evaluate(logic);
    }

    TestLogic* logic = nullptr;
    KivoCardStack* foundation = nullptr;
    KivoCardStack* tableau = nullptr;
    Shared<Stat> stat;
    std::vector<Node*> nodes;
};

TEST_F(StreakToStackTypeTest, TheLongestRunOfTheSuitOntoTheStackTypeCounts) {
    EXPECT_FALSE(stat->Evaluate(logic));  // no move yet
    for (int i = 0; i < 3; ++i) Move(Suit::Spades);
    EXPECT_TRUE(stat->IsAchieved());
    // A heart ends the run: the current streak and the pending value fall to 0, but the best run
    // stays at 3, and the win is judged by that best run.
    Move(Suit::Hearts);
    EXPECT_EQ(stat->currentStreak, 0);
    EXPECT_EQ(stat->pendingValue, 0);
    EXPECT_EQ(stat->pendingMaxValue, 3);
    EXPECT_TRUE(stat->EvaluateGameWin(logic));
}

// Each case makes one good move and then one that must not count. Had the second spade been
// accepted, the best run would be 2 instead of 1.
TEST_F(StreakToStackTypeTest, AnUndoOrAnotherDestinationEndsTheRun) {
    // Number 7 is beyond the two stacks of the table, so that move has no destination to match.
    struct Case {
        const char* what;
        int to;
        bool undo;
    } cases[] = {{"an undo", 0, true}, {"onto the tableau", 1, false}, {"onto no stack", 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears only the statistic; the cards and recorded moves of earlier cases stay on the
        // table.
        stat->ResetGoalStatProgress();
        Move(Suit::Spades);
        Move(Suit::Spades, c.to, c.undo);
        EXPECT_EQ(stat->currentStreak, 0);
        EXPECT_EQ(stat->pendingMaxValue, 1);
    }
}

TEST_F(StreakToStackTypeTest, ASaveWithoutTheSuitMatchesNothingUntilTheGoalDrawsOne) {
    Move(Suit::Spades);
    KivoDictionaryStorage storage;
    stat->SaveMyData(storage);
    // The reads fall back to 0, so a 1 shows that the key was really written.
    EXPECT_EQ(storage.GetInt(Stat::SUIT_TO_MATCH_KEY, 0), 1);
    EXPECT_EQ(storage.GetInt(Stat::CURRENT_STREAK_KEY, 0), 1);
    storage.DeleteKey(Stat::SUIT_TO_MATCH_KEY);
    stat->LoadMyData(storage);
    // A missing suit loads as no suit, not as the spades the statistic held before, while the
    // saved streak of 1 is still restored.
    EXPECT_EQ(stat->suitToMatch, Suit::None);
    EXPECT_EQ(stat->currentStreak, 1);
    // None of the four suits matches the absent one, so the first move already ends the restored
    // streak and the others cannot start a new one.
    for (Suit s : {Suit::Spades, Suit::Diamonds, Suit::Clubs, Suit::Hearts}) Move(s);
    EXPECT_EQ(stat->currentStreak, 0);
    // Draws a suit for the goal and marks the statistic's data to be saved. Which suit comes out
    // is left open, so the check asks only that there is one.
    stat->DetermineDynamicGoalInfo();
    EXPECT_TRUE(stat->saveGoalStatData);
    EXPECT_NE(stat->suitToMatch, Suit::None);

    std::vector<std::string> editor;
    stat->GetStringEditorDisplayParameters(editor);
    EXPECT_EQ(editor, (std::vector<std::string>{"Streak Length", "Card Suit", "Destination Stack Type"}));
    EXPECT_EQ(stat->GetBackingLogicalOpName(), "Streak Length");
    std::vector<std::string> description;
    stat->GetDescriptionFormatParams(description);
    // Only the count and the last text are checked, as the suit was drawn and may differ between
    // runs.
    ASSERT_EQ(description.size(), 3u);
    EXPECT_EQ(description.back(), "foundation");
}

}  // namespace
