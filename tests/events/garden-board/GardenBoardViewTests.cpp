// The garden board on its own: taps spend cans and reveal cells, pieces and the board report their
// completion in order, the finished garden's celebration keeps its rings and waves, the idle hint
// and the first-visit pointer, and the border's corners.
#include <gtest/gtest.h>

#include <string>

#include "GardenBoardViewFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextMesh.h"
#include "events/garden/board/KivoRoyalGardenBoardTileView.h"
#include "events/garden/board/KivoRoyalGardenBoardViewDefinitions.h"
#include "events/garden/board/KivoRoyalGardenDecorationCellView.h"
#include "events/garden/board/KivoRoyalGardenDirtCellView.h"
#include "events/garden/board/KivoRoyalGardenUseWateringCanEffect.h"
#include "support/Testing.h"

namespace {

using Edge = KivoRoyalGardenGridBorderEdgeType;

class GardenBoardViewTest : public GardenBoardViewFixture {
  protected:
    bool GrassShown(int x, int y) { return board->dirtCellViews[x][y]->grassLayerContainer->activeSelf(); }
    bool WeedsShown(int x, int y) { return board->dirtCellViews[x][y]->weedsLayerContainer->activeSelf(); }
};

// The three cells tapped here lie in the middle row and hold no flower, so no piece is finished
// along the way. Three cans go on three cells, which puts three pours in progress together.
TEST_F(GardenBoardViewTest, ATapOnACoveredCellSpendsOneCanRevealsItAndPoursAPooledCan) {
    auto record = Play(MakeBoard(3, 3, {{1, {{0, 0}, {1, 0}}}, {0, {{2, 2}}}}), 3);
    auto active = garden->activeEvent();
    board->OnGridPosTapped(1, 1);
    EXPECT_EQ(active->unusedWateringCans, 2);
    EXPECT_EQ(active->totalCansUsedCurrentEvent, 1);
    EXPECT_TRUE(record->IsRevealed(1, 1));
    EXPECT_EQ(board->activeWateringCanEffects.size(), 1u);
    // The label is checked without a frame in between, so the counter has to follow within the tap
    // itself.
    EXPECT_EQ(counter->moveCounter->text(), "2");

    board->OnGridPosTapped(1, 1);  // already cleared: nothing is spent
    EXPECT_EQ(active->unusedWateringCans, 2);

    // Two cans at once need a second effect; both wait in the pool once poured.
    board->OnGridPosTapped(0, 1);
    board->OnGridPosTapped(2, 1);
    EXPECT_EQ(board->activeWateringCanEffects.size(), 3u);
    // Leaving the garden ends every pour at once; each one still goes back to the pool.
    board->EndAllWateringCanEffects();
    EXPECT_TRUE(board->activeWateringCanEffects.empty());
    // Gives the ended effects five frames to return before the pool is counted.
    Run(0.05f);
    ASSERT_TRUE(KivoRoyalGardenUseWateringCanEffect::effectPool());
    EXPECT_EQ(KivoRoyalGardenUseWateringCanEffect::effectPool()->Count(), 3);
    // The tapped cell has lost its weeds, while the untouched corner keeps them although it
    // belongs to a piece.
    EXPECT_FALSE(WeedsShown(1, 1));
    EXPECT_TRUE(WeedsShown(0, 0));
}

// Zero and a negative count go through the same views in turn. The count must stay as it was, so
// -2 is not raised to 0 either.
TEST_F(GardenBoardViewTest, ATapWithoutACanRevealsNothingAndWigglesTheCounter) {
    for (int32_t cans : {0, -2}) {
        auto record = Play(MakeBoard(2, 2, {{0, {{0, 0}}}}), cans);
        board->OnGridPosTapped(1, 1);
        EXPECT_FALSE(record->IsRevealed(1, 1)) << cans;
        EXPECT_EQ(garden->activeEvent()->unusedWateringCans, cans) << "a saved count below 1 holds no can";
        Run(0.08f);
        // The absolute value is taken because the wiggle may lean to either side at this moment.
        EXPECT_GT(std::abs(counter->animationController->transform().localEulerAngles().z), 1.0f) << cans;
        // Lets the wiggle die down, so the angle in the second pass comes from the second tap.
        Run(0.5f);
    }
}

// Two pieces of one cell each. The first tap finishes a piece but not the board; the second
// finishes both, and its "won" report arrives between 0.3 and 0.7 seconds later.
TEST_F(GardenBoardViewTest, TheLastPieceReportsTheBoardAtOnceAndAgainAfterItsAnimation) {
    Play(MakeBoard(2, 1, {{0, {{0, 0}}}, {0, {{1, 0}}}}), 5);
    std::vector<std::string> events;
    board->SetOnBoardWonImmediate({board.get(), [&] { events.push_back("immediate"); }});
    board->SetOnBoardWon({board.get(), [&] { events.push_back("won"); }});
    board->OnGridPosTapped(0, 0);
    // Longer than the 0.7 seconds allowed for the final report below, so a wrong report for the
    // first piece would have shown by now.
    Run(1.0f);
    EXPECT_TRUE(events.empty()) << "another piece is still covered";
    board->OnGridPosTapped(1, 0);
    // No frame has run since the tap, so this report must come from inside OnGridPosTapped.
    EXPECT_EQ(events, std::vector<std::string>{"immediate"});
    Run(0.3f);
    EXPECT_EQ(events.size(), 1u) << "the piece animation still plays";
    Run(0.4f);
    EXPECT_EQ(events, (std::vector<std::string>{"immediate", "won"}));
}

// The diagonal cells (0,0), (1,1) and (2,2) stand for one ring each. Their lawn appears at 0.4,
// 0.5 and 0.6 seconds, so the rings spread from the corner (0,0), a tenth of a second apart.
TEST_F(GardenBoardViewTest, TheCelebrationGrowsTheLawnRingByRingAndThenPlaysItsBurst) {
    auto record = Play(MakeBoard(3, 3, {{0, {{1, 1}}}}), 5);
    bool done = false;
    board->OnBoardWon({board.get(), [&] { done = true; }});
    EXPECT_EQ(record->GetNumUnrevealedCells(), 0) << "the celebration reveals the whole board at once";
    EXPECT_TRUE(board->isCelebratingGameWonSequence());
    // -1 means not seen yet. The loop fills a value in once, so it keeps the first time a layer
    // was shown.
    float grassAt[3] = {-1, -1, -1};
    float burstAt = -1;
    float t = 0;
    Node& burst = board->celebrationAnimationController->node();
    // The limit of five seconds turns a missing callback into a failed assertion instead of an
    // endless loop.
    while (!done && t < 5) {
        Frame(step);
        t += step;
        for (int ring = 0; ring < 3; ++ring)
            if (grassAt[ring] < 0 && GrassShown(ring, ring)) grassAt[ring] = t;
        if (burstAt < 0 && burst.activeSelf()) burstAt = t;
    }
    ASSERT_TRUE(done);
    // One more frame after the callback, before the burst is expected to be hidden.
    Frame(step);
    // The tolerance is two frames.
    EXPECT_NEAR(grassAt[0], 0.4f, 0.02f);
    EXPECT_NEAR(grassAt[1], 0.5f, 0.02f);
    EXPECT_NEAR(grassAt[2], 0.6f, 0.02f);
    EXPECT_NEAR(burstAt, 1.8f, 0.02f);
    EXPECT_FALSE(burst.activeSelf()) << "the burst hides once played";
    EXPECT_FALSE(board->isCelebratingGameWonSequence());
}

TEST_F(GardenBoardViewTest, APathGrowsFromItsLowestStoneAfterTheOtherDecorations) {
    // Decoration 0 is a path stone, 1 a bush.
    Play(MakeBoard(3, 3, {{0, {{0, 0}}}}, {{0, {1, 0}}, {0, {1, 1}}, {0, {1, 2}}, {1, {2, 0}}}), 5);
    board->OnBoardWon(nullptr);
    // The cast fits cells that hold a decoration, and the four positions listed below do.
    auto shownAt = [&](int x, int y) {
        return board->cellViews[x][y].As<KivoRoyalGardenDecorationCellView>()->decorationLayerContainer->activeSelf();
    };
    // Listed in order of appearance, because the check of the gaps compares neighbours. A larger y
    // lies lower on the board, so the path runs from (1,2) up to (1,0).
    struct Expected {
        int x, y;
        float at;
    };
    // T2 = 0.4 + 0.2; the bush is the only group; the path waves follow every 0.1 s from the bottom.
    const Expected expected[] = {{2, 0, 0.6f}, {1, 2, 0.7f}, {1, 1, 0.8f}, {1, 0, 0.9f}};
    float seen[4] = {-1, -1, -1, -1};
    for (float t = 0; t < 1.2f; t += step) {
        // The frame runs before the look at the cells, so a cell first seen now is dated t + step,
        // the end of this frame.
        Frame(step);
        for (int i = 0; i < 4; ++i)
            if (seen[i] < 0 && shownAt(expected[i].x, expected[i].y)) seen[i] = t + step;
    }
    // A decoration shows as its own clip begins, a frame or two after its wrapper's delay.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], expected[i].at, 0.04f) << expected[i].x << "," << expected[i].y;
    // The gaps are held to a tighter tolerance than the times themselves, since a delay shared by
    // the clips moves the four times together and cancels out here.
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(seen[i] - seen[i - 1], 0.1f, 0.015f) << i;
    EXPECT_FALSE(GrassShown(1, 2)) << "the top-left cell of a path keeps no lawn";
}

TEST(GardenBoardSpiralTest, TheSpiralLooksOutFromTheMiddleAndMissesCellsOfLongBoards) {
    using P = std::vector<Vector2Int>;
    // Nine entries for nine cells, each visited once: from the middle to the right, then round
    // through the larger y.
    EXPECT_EQ(KivoRoyalGardenBoardView::FTUESpiralPositions(3, 3),
              (P{{1, 1}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}));
    // The four entries cover columns 1 and 2 twice and leave out columns 0 and 3. The next test
    // places its flowers on that basis.
    EXPECT_EQ(KivoRoyalGardenBoardView::FTUESpiralPositions(4, 1), (P{{1, 0}, {2, 0}, {2, 0}, {1, 0}}));
    for (Vector2Int p : KivoRoyalGardenBoardView::FTUESpiralPositions(6, 4)) EXPECT_NE(p.x, 5);
}

// On a 4 by 1 board the spiral visits columns 1 and 2, and the flowers stand in columns 0 and 3.
// The search therefore runs out, and the walkthrough has to end instead of waiting for a tap on a
// cell it never chose.
TEST_F(GardenBoardViewTest, AWalkthroughWhoseSearchFindsNoFlowerEndsSoTheHeaderComesBack) {
    Play(MakeBoard(4, 1, {{0, {{0, 0}}}, {0, {{3, 0}}}}), 5);
    garden->OnFTUEStarted();
    // Announced before the call, because the error is raised during it.
    ExpectError("Unable to find a cell with a flower");
    board->SetUpBoardForFTUE();
    EXPECT_FALSE(board->isShowingPointerFTUE());
    EXPECT_FALSE(garden->isShowingRoyalGardenFTUE);
}

// The spiral of a 3 by 3 board begins at (1,1), which holds a flower, so the pointer settles there
// and not on the flower at (0,0). With a single can, a tap wrongly accepted at (0,0) would also
// show in the count.
TEST_F(GardenBoardViewTest, ThePointerTakesOnlyItsCellAndEndsTheWalkthroughWhenACanIsSpentThere) {
    auto record = Play(MakeBoard(3, 3, {{0, {{1, 1}}}, {0, {{0, 0}}}}), 1);
    garden->OnFTUEStarted();
    board->SetUpBoardForFTUE();
    ASSERT_TRUE(board->isShowingPointerFTUE());
    // The chosen cell is lifted to the foreground layer, and the last check expects it back on the
    // default one.
    EXPECT_EQ(board->ftueCellView->node().layer(), KivoRoyalGardenScreen::FOREGROUND_LAYER_INDEX);
    board->OnGridPosTapped(0, 0);
    EXPECT_FALSE(record->IsRevealed(0, 0)) << "other cells are ignored";
    EXPECT_EQ(garden->activeEvent()->unusedWateringCans, 1);
    board->OnGridPosTapped(1, 1);
    EXPECT_TRUE(record->IsRevealed(1, 1));
    EXPECT_FALSE(board->isShowingPointerFTUE());
    EXPECT_FALSE(garden->isShowingRoyalGardenFTUE);
    // Reads the cell through the grid, as ftueCellView belongs to the walkthrough that has just
    // ended.
    EXPECT_EQ(board->cellViews[1][1]->node().layer(), KivoRoyalGardenScreen::DEFAULT_LAYER_INDEX);
}

// Times count from the end of the touch: nothing at 4.9 seconds, a pulse at 5.1, and the pulse
// over with a new timer waiting at 5.8.
TEST_F(GardenBoardViewTest, CoveredCellsPulseFiveSecondsAfterTheLastTouchAndAgainAfterEachPulse) {
    Play(MakeBoard(2, 2, {{0, {{0, 0}}}}), 3);
    board->OnTouchEnded(0, 0);
    Run(4.9f);
    EXPECT_FALSE(board->hintSequence);
    Run(0.2f);
    ASSERT_TRUE(board->hintSequence) << "the pulse starts at 5 s";
    Run(0.7f);
    EXPECT_FALSE(board->hintSequence);
    EXPECT_TRUE(board->hintTimer) << "the pulse's end waits for the next";
    EXPECT_TRUE(WeedsShown(1, 1));

    // A touch during a pulse cancels it, and the pulse's clean-up waits again at once.
    Run(5.05f);
    // It is now 10.85 seconds. The first pulse ended between 5.1 and 5.8, so the next one began by
    // 10.8 at the latest and must still be playing.
    ASSERT_TRUE(board->hintSequence);
    board->OnTouchStarted(1, 1);
    EXPECT_FALSE(board->hintSequence);
    EXPECT_TRUE(board->hintTimer);
    EXPECT_TRUE(WeedsShown(1, 1)) << "a cancelled pulse leaves the covered look";

    garden->activeEvent()->unusedWateringCans = 0;
    // The timer left by the cancelled pulse has to go first, or the check below would find that
    // one and say nothing about ScheduleHint.
    board->CancelHintTimer();
    board->ScheduleHint();
    EXPECT_FALSE(board->hintTimer) << "no hint without a can";
}

// Border tiles sit on the grid's corner points, so two cells by one give 3 times 2, six tiles. A
// type names the side on which the board lies: at (0,0) the cell is below and to the right, hence
// OuterDownRight.
TEST_F(GardenBoardViewTest, ATwoByOneBoardHasItsCornersAndEdgesAroundIt) {
    Play(MakeBoard(2, 1, {{0, {{0, 0}}}}), 1);
    auto definitions = KivoRoyalGardenBoardViewDefinitions::instance();
    ASSERT_TRUE(definitions);
    const auto& sprites = definitions->borderSpriteDefinitions;
    struct Corner {
        Vector2Int at;
        Edge type;
        Shared<Sprite> sprite;
    };
    const Corner corners[] = {{{0, 0}, Edge::OuterDownRight, sprites.outerCornerDownRight},
                              {{1, 0}, Edge::EdgeDown, sprites.edgeDown},
                              {{2, 0}, Edge::OuterDownLeft, sprites.outerCornerDownLeft},
                              {{0, 1}, Edge::OuterUpRight, sprites.outerCornerUpRight},
                              {{1, 1}, Edge::EdgeUp, sprites.edgeUp},
                              {{2, 1}, Edge::OuterUpLeft, sprites.outerCornerUpLeft}};
    ASSERT_EQ(board->borderTiles.size(), 6u);
    for (const Corner& c : corners) {
        auto& tile = board->borderTiles.at(c.at);
        EXPECT_EQ(tile->borderEdgeType, c.type) << c.at.x << "," << c.at.y;
        // Without this, a sprite missing from the definitions would equal a renderer with no
        // sprite, and the comparison would pass.
        ASSERT_TRUE(c.sprite);
        EXPECT_EQ(tile->borderSpriteRenderer->sprite, c.sprite);
        EXPECT_TRUE(tile->borderSpriteRenderer->node().activeSelf());
    }
    EXPECT_EQ(board->boardTiles.size(), 2u);
    // With cell centres one unit apart, two columns are centred by moving them left by (2 - 1) /
    // 2.
    EXPECT_EQ(board->cellsParentTransform->localPosition().x, -0.5f);
}

// The grid without cells must count as 0. The second board has six cells, and one tap on an empty
// cell leaves five.
TEST_F(GardenBoardViewTest, AnEmptyRevealedGridHasNoIncompleteCells) {
    Play(MakeBoard(0, 0, {}), 1);
    EXPECT_EQ(board->GetNumIncompleteCells(), 0);
    Play(MakeBoard(3, 2, {{0, {{0, 0}}}}), 1);
    board->OnGridPosTapped(2, 1);
    EXPECT_EQ(board->GetNumIncompleteCells(), 5);
}

}  // namespace
