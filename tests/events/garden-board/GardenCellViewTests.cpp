// What one cell, the counter and a progress view show for a given board.
#include <gtest/gtest.h>

#include "GardenBoardViewFixture.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/garden/board/KivoRoyalGardenBoardPieceProgressView.h"
#include "events/garden/board/KivoRoyalGardenDecorationCellView.h"
#include "events/garden/board/KivoRoyalGardenDirtCellView.h"
#include "events/garden/board/KivoRoyalGardenFlowerCellView.h"
#include "events/garden/board/KivoRoyalGardenTapHint.h"

namespace {

class GardenCellViewTest : public GardenBoardViewFixture {
  protected:
    // The view has no parent and so stands outside the screen's tree. The tests still expect it to
    // show the board last passed to Play, so Play comes first.
    template <class T>
    Ref<T> Make(const char* path) {
        return Ref<T>(Instantiate<T>(Template::Load(path), nullptr));
    }
};

// On a 2 by 2 board (2,0) is one column too far and (0,5) several rows too far. Both must count as
// covered rather than be looked up in the grid.
TEST_F(GardenCellViewTest, ADirtViewOffTheRevealedGridShowsItsWeeds) {
    Play(MakeBoard(2, 2, {{0, {{0, 0}}}}), 1);
    auto dirt = Make<KivoRoyalGardenDirtCellView>("events/garden/board/DirtCell");
    for (Vector2Int cell : {Vector2Int{2, 0}, Vector2Int{0, 5}}) {
        dirt->UpdateCellData(cell);
        // Hidden first, so that the reset itself has to bring the weeds back.
        dirt->weedsLayerContainer->SetActive(false);
        dirt->ResetVisualState();
        EXPECT_TRUE(dirt->weedsLayerContainer->activeSelf()) << cell.x << "," << cell.y;
    }
}

// Mirroring begins at width / 2 in whole numbers. Width 5 gives 2, so column 1 keeps its scale and
// the middle column 2 is flipped; width 6 gives 3, so column 2 keeps it and column 3 is flipped.
TEST_F(GardenCellViewTest, ADecorationMirrorsFromTheMiddleColumnOfAnOddBoardAndPastItOfAnEvenOne) {
    auto bush = Make<KivoRoyalGardenDecorationCellView>("events/garden/board/BushCell");
    ASSERT_TRUE(bush->flipDecorationForSymmetryX);
    struct Case {
        int32_t width, column;
        float scale;
    };
    for (Case c : {Case{5, 1, 1}, Case{5, 2, -1}, Case{6, 2, 1}, Case{6, 3, -1}}) {
        // The board is replaced before the cell data is updated, since the result depends on the
        // width of the board in play.
        Play(MakeBoard(c.width, 1, {{0, {{0, 0}}}}), 1);
        bush->UpdateCellData({c.column, 0});
        bush->UpdateDecorationSymmetry();
        EXPECT_EQ(bush->decorationLayerContainer->transform().localScale().x, c.scale) << c.width << " " << c.column;
    }
    bush->PerformInvalidTapTween(0);
    // A refused tap leaves no tween behind on a decoration.
    EXPECT_FALSE(bush->currentStateTweener);
}

TEST_F(GardenCellViewTest, AFlowerViewWithoutContentShowsOnlyItsGrassUntilTheGardenIsFinished) {
    auto record = Play(MakeBoard(2, 1, {{0, {{0, 0}}}}), 1);
    auto empty = Make<KivoRoyalGardenFlowerCellView>("events/garden/board/EmptyCell");
    empty->UpdateCellData({1, 0});
    EXPECT_TRUE(empty->isEmptyCell());
    // Revealed in the record directly: no can is spent and no view is told, so the look changes
    // with the reset that follows.
    record->revealedSpots.Set(1, 0, 1);
    empty->ResetVisualState();
    EXPECT_TRUE(empty->grassLayerContainer->activeSelf());
    EXPECT_FALSE(empty->flowerLayerContainer->activeSelf());
    empty->ForceCellToCompletedState();
    EXPECT_TRUE(empty->flowerLayerContainer->activeSelf());

    // A reveal cancelled midway still ends in the revealed look.
    auto flower = Make<KivoRoyalGardenFlowerCellView>("events/garden/board/FlowerCell0");
    flower->UpdateCellData({0, 0});
    record->revealedSpots.Set(0, 0, 1);
    flower->PerformRevealTween(0);
    // Far enough in for the reveal to be under way, so that the cancel has something to break off.
    Run(0.1f);
    flower->CancelCurrentStateTween();
    EXPECT_FALSE(flower->currentStateTweener);
    EXPECT_TRUE(flower->flowerLayerContainer->activeSelf());
    // The flower's clip must stop too, or it would go on changing the look after the cancel.
    EXPECT_FALSE(flower->flowerLayerAnimationController->isPlaying());
}

// The stored number is held at 0 as well as the text, and a later positive count is shown as it
// is.
TEST_F(GardenCellViewTest, TheCounterNeverShowsANegativeCount) {
    counter->SetMoveCount(-3);
    EXPECT_EQ(counter->currentlyDisplayedMoveCount, 0);
    EXPECT_EQ(counter->moveCounter->text(), "0");
    counter->SetMoveCount(12);
    EXPECT_EQ(counter->moveCounter->text(), "12");
}

// Three pieces have shape 2 and one has shape 5, so the two shapes show the view with and without
// silhouettes. One silhouette stands behind for each further piece: none for a single piece, both
// for three.
TEST_F(GardenCellViewTest, AProgressViewCountsItsShapesFinishedPiecesAndTurnsToACheckmark) {
    auto record = Play(MakeBoard(3, 2, {{2, {{0, 0}}}, {2, {{1, 0}}}, {2, {{2, 0}}}, {5, {{0, 1}}}}), 5);
    auto view = Make<KivoRoyalGardenBoardPieceProgressView>("events/garden/board/ProgressView");
    ASSERT_EQ(view->backgroundShapeImages.size(), 2u);
    view->Init(-1);
    EXPECT_FALSE(view->node().activeSelf());

    // Also shows that the view comes back after Init(-1) has hidden it.
    view->Init(5);
    EXPECT_TRUE(view->node().activeSelf());
    EXPECT_FALSE(view->backgroundShapeImages[0]->node().activeSelf()) << "one piece, no silhouette behind";

    view->Init(2);
    EXPECT_TRUE(view->backgroundShapeImages[0]->node().activeSelf());
    EXPECT_TRUE(view->backgroundShapeImages[1]->node().activeSelf());
    record->revealedSpots.Set(0, 0, 1);
    record->revealedSpots.Set(1, 0, 1);
    // The record was changed directly, so the view has to be told. Two of the three pieces of
    // shape 2 are finished, and the covered piece of shape 5 does not count.
    view->SyncState();
    EXPECT_EQ(view->progressLabel->text(), "2/3");
    EXPECT_FALSE(view->completionCheckmarkRectTransform->node().activeSelf());
    // The third piece completes the shape, and the checkmark takes the label's place.
    record->revealedSpots.Set(2, 0, 1);
    view->SyncState();
    EXPECT_FALSE(view->progressLabel->node().activeSelf());
    EXPECT_TRUE(view->completionCheckmarkRectTransform->node().activeSelf());
}

TEST_F(GardenCellViewTest, TheTapHintWithoutACellStaysHiddenAndStill) {
    // Switched on first, so that being hidden afterwards is the work of the call and not the state
    // it started in.
    board->tapHint->node().SetActive(true);
    board->tapHint->PlayTapHintForCell(nullptr);
    EXPECT_FALSE(board->tapHint->node().activeSelf());
    EXPECT_FALSE(board->tapHint->tapAnimation->isPlaying());
}

}  // namespace
