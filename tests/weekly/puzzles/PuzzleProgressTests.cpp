// The picture puzzle's progress: the order in which pieces come, and its saved record.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "util/extensions/ListExtensions.h"
#include "weekly/puzzles/KivoPuzzleProgress.h"

namespace {

// Awards the pieces of single puzzles without a manager and checks their order, their saved text
// and when a puzzle counts as complete. The helper here makes a grid of any shape, Order plays a
// fresh puzzle to its end, and IsBorder sorts each piece into edge or inside. Pieces are drawn at
// random, so the order test repeats its checks over many seeds instead of expecting one sequence.
Shared<KivoPuzzleDescriptor> Descriptor(int32_t rows, int32_t cols, int32_t id = 7) {
    auto shape = DataAsset::Create<KivoPuzzleShape>();
    shape->numPuzzlePieceRows = rows;
    shape->numPuzzlePieceCols = cols;
    shape->pieceArray.assign(size_t(rows * cols), 0);
    auto descriptor = DataAsset::Create<KivoPuzzleDescriptor>();
    descriptor->uniqueId = id;
    descriptor->puzzleShape = shape;
    return descriptor;
}

// Pieces are numbered row by row from 0. In a 3 x 3 grid piece 4 is row 1, column 1 and so lies
// inside; in a grid with fewer than three rows or columns each piece is on the border.
bool IsBorder(int32_t piece, int32_t rows, int32_t cols) {
    const int32_t row = piece / cols, col = piece % cols;
    return row == 0 || row == rows - 1 || col == 0 || col == cols - 1;
}

class PuzzleProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // A static switch that outlives the test, which is why TearDown turns it off again.
        ListExtensions::optInRepeatedRandomRolls = true;
    }
    void TearDown() override { ListExtensions::optInRepeatedRandomRolls = false; }

    // Every piece of a fresh puzzle, in the order they are awarded.
    static std::vector<int32_t> Order(int32_t rows, int32_t cols) {
        KivoPuzzleProgress progress;
        // The false leaves the puzzle empty, so the order holds each piece of the grid.
        progress.InitWithPuzzleDescriptor(Descriptor(rows, cols), false);
        std::vector<int32_t> order;
        while (!progress.IsCompleted()) order.push_back(progress.AwardNewPiece());
        return order;
    }
};

TEST_F(PuzzleProgressTest, PiecesComeInsideFirstAndTheLastTwoInnerOnesAfterTheBorder) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Two generators are seeded, the shared one and the one of the list helpers, each from the
        // loop's seed, so a failing seed can be replayed.
        Random::SetShared(seed);
        ListExtensions::ResetDefaultRandom();
        ListExtensions::defaultRandom().SetSeed(seed * 7919);
        for (auto [rows, cols] : {std::pair{3, 3}, {5, 5}, {4, 6}, {2, 2}, {1, 5}}) {
            const std::vector<int32_t> order = Order(rows, cols);
            SCOPED_TRACE(testing::Message() << rows << "x" << cols << " seed " << seed);
            ASSERT_EQ(order.size(), size_t(rows * cols));
            // A set drops repeats, so equal sizes mean that no piece was awarded twice.
            EXPECT_EQ(std::set<int32_t>(order.begin(), order.end()).size(), order.size());
            // Both sides are tested before multiplying: 4 x 6 has 2 * 4 = 8 inner pieces, but 1 x
            // 5 would give -1 * 3 = -3 instead of none.
            const int32_t inner = (rows - 2 > 0 && cols - 2 > 0) ? (rows - 2) * (cols - 2) : 0;
            // The first two (or the single inner piece) are inner pieces.
            for (int32_t i = 0; i < std::min(inner, 2); ++i) EXPECT_FALSE(IsBorder(order[size_t(i)], rows, cols));
            // With more than two inner pieces, the last two placed are inner ones.
            if (inner > 2)
                for (size_t i = order.size() - 2; i < order.size(); ++i) EXPECT_FALSE(IsBorder(order[i], rows, cols));
            if (inner == 0)
                for (int32_t piece : order) EXPECT_TRUE(IsBorder(piece, rows, cols));
        }
    }
    Random::SetShared(3);
    // Piece 4 is the only inner one of a 3 x 3 grid, so it comes first whatever the seed.
    EXPECT_EQ(Order(3, 3).front(), 4);
}

TEST_F(PuzzleProgressTest, ThePiecesAreSavedEachFollowedByABlankAndReadBackLeniently) {
    KivoPuzzleProgress progress;
    progress.InitWithPuzzleDescriptor(Descriptor(4, 4, 31), false);
    progress.completedPieceList = {3, 7, 12};
    KivoDictionaryStorage store;
    progress.SaveMyData(store);
    EXPECT_EQ(store.GetInt(KivoPuzzleProgress::PUZZLE_DESCRIPTOR_ID_KEY, 0), 31);
    EXPECT_EQ(store.GetString(KivoPuzzleProgress::COMPLETED_PIECE_LIST_KEY, ""), "3 7 12 ");

    struct Case {
        const char* text;
        std::set<int32_t> pieces;
    } cases[] = {{"3 7 12 ", {3, 7, 12}}, {"  3   7 12", {3, 7, 12}}, {"", {}}, {"5 x 5 ", {0, 5}}, {"9 9 9 ", {9}}};
    // Extra blanks are skipped, repeats collapse in the set, and a word that is no number reads as
    // piece 0, so "5 x 5 " gives 0 and 5.
    for (const Case& c : cases) {
        KivoDictionaryStorage saved;
        saved.SetString(KivoPuzzleProgress::COMPLETED_PIECE_LIST_KEY, c.text);
        KivoPuzzleProgress loaded;
        // The list loads without a puzzle descriptor, as the record here holds only the pieces.
        loaded.LoadMyData(saved);
        EXPECT_EQ(loaded.completedPieceList, c.pieces) << '"' << c.text << '"';
    }
}

TEST_F(PuzzleProgressTest, CompletionCountsThePiecesOnlyAndAFinishedPuzzleAwardsNothing) {
    KivoPuzzleProgress progress;
    progress.InitWithPuzzleDescriptor(Descriptor(2, 2), true);
    EXPECT_EQ(progress.completedPieceList, (std::set<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(progress.IsCompleted());
    // Asking a finished puzzle for a piece throws, so callers must check IsCompleted first, as
    // Order does.
    EXPECT_THROW(progress.AwardNewPiece(), InvalidOperationException);

    // None of these pieces exists in a 2 x 2 grid, but there are four of them and that is all
    // IsCompleted looks at.
    progress.completedPieceList = {10, 11, 12, 13};
    EXPECT_TRUE(progress.IsCompleted());
    progress.completedPieceList = {0, 1, 2};
    EXPECT_FALSE(progress.IsCompleted());
    // Only piece 3 is missing, so the result doesn't depend on the random choice.
    EXPECT_EQ(progress.AwardNewPiece(), 3);
}

}  // namespace
