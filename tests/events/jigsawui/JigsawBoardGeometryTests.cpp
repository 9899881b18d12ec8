// The jigsaw board's geometry: the picture window and outline cell of every piece (the same for the
// board's quads and the preview images, so their seams meet), the board and holding grids, the
// waiting pieces' scale and the square board's side.
#include <gtest/gtest.h>

#include <vector>

#include "events/jigsaw/KivoJigsawPuzzleData.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "events/jigsaw/ui/KivoJigsawScreenElements.h"

namespace {

using View = KivoJigsawEventProgressView;
using Data = KivoJigsawEventProgressViewData;

Data Puzzle(int side) {
    Data data;
    data.puzzleData = MakeShared<KivoJigsawPuzzleData>(side, side, std::vector<int32_t>(size_t(side * side), 4));
    data.CachePuzzleImageData(View::PIECE_OVERLAP_RATIO, View::EDGE_PIECE_OFFSET_RATIO);
    return data;
}

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.width, expected.width, 1e-4f);
    EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

TEST(JigsawBoardGeometry, PictureWindowsSpanOneAndAHalfCellsCentredOnTheirCell) {
    const Data data = Puzzle(3);
    EXPECT_NEAR(data.imageUVSpacingX, 1.0f / 3, 1e-6f);
    EXPECT_NEAR(data.imageUVPieceWidth, 0.5f, 1e-6f);
    EXPECT_NEAR(data.imageUVStartX, -1.0f / 12, 1e-6f);
    struct Case {
        int piece;
        Rect window;
    };
    // The top row takes the highest band of the picture; edge windows reach past 0..1.
    for (const Case& c : {Case{0, {-0.083333f, 0.583333f, 0.5f, 0.5f}}, Case{4, {0.25f, 0.25f, 0.5f, 0.5f}},
                          Case{8, {0.583333f, -0.083333f, 0.5f, 0.5f}}, Case{2, {0.583333f, 0.583333f, 0.5f, 0.5f}}}) {
        SCOPED_TRACE(c.piece);
        ExpectRect(data.GetPieceImageWindow(c.piece), c.window);
    }
    // Neighbours' windows overlap by half a cell, so the tab of one covers the blank of the next.
    const Rect left = data.GetPieceImageWindow(3), right = data.GetPieceImageWindow(4);
    EXPECT_NEAR(left.x + left.width - right.x, data.imageUVSpacingX / 2, 1e-6f);
}

TEST(JigsawBoardGeometry, OutlineCellsCountRowByRowFromTheTopLeftInset) {
    struct Case {
        int shape;
        Rect cell;
    };
    for (const Case& c : {Case{0, {0.0005f, 0.8005f, 0.199f, 0.199f}}, Case{7, {0.4005f, 0.6005f, 0.199f, 0.199f}},
                          Case{24, {0.8005f, 0.0005f, 0.199f, 0.199f}}}) {
        SCOPED_TRACE(c.shape);
        ExpectRect(View::AtlasCellForShape(c.shape), c.cell);
    }
}

TEST(JigsawBoardGeometry, BoardAndHoldingGridsAndTheWaitingPieceScale) {
    Data data = Puzzle(6);
    // A 600 x 600 board; a holding area of 2 rows and 3 columns with slots of 120 x 100.
    data.CachePuzzlePositionData(2, 3, Rect{0, 0, 600, 600}, Rect{0, -200, 360, 200}, 1.05f, 1.5f);
    EXPECT_FLOAT_EQ(data.pieceSpacingX, 100);
    EXPECT_FLOAT_EQ(data.pieceStartX, 50);
    EXPECT_FLOAT_EQ(data.pieceStartY, 550);
    const Vector3 last = data.GetPuzzleTargetPosition(5, 5);
    EXPECT_FLOAT_EQ(last.x, 550);
    EXPECT_FLOAT_EQ(last.y, 50);
    EXPECT_FLOAT_EQ(data.holdingAreaSpacingX, 120);
    EXPECT_FLOAT_EQ(data.holdingAreaSpacingY, 100);
    EXPECT_FLOAT_EQ(data.holdingAreaStartY, -50);
    EXPECT_NEAR(data.holdingAreaScaleX, 100 / 1.575f, 1e-3f);
    EXPECT_NEAR(data.holdingAreaScaleY, 100 / 1.575f, 1e-3f);

    // Without holding rows the holding grid stays as it was.
    Data none = Puzzle(3);
    none.CachePuzzlePositionData(0, 0, Rect{0, 0, 300, 300}, Rect{}, 1.05f, 1.5f);
    EXPECT_FLOAT_EQ(none.pieceSpacingX, 100);
    EXPECT_FLOAT_EQ(none.holdingAreaScaleX, 0);
}

TEST(JigsawBoardGeometry, AWaitingPieceIsNeverLargerThanOnTheBoard) {
    Data data = Puzzle(3);
    data.CachePuzzlePositionData(2, 3, Rect{0, 0, 90, 90}, Rect{0, -400, 1200, 400}, 1.05f, 1.5f);
    EXPECT_FLOAT_EQ(data.holdingAreaScaleX, 30);
    EXPECT_FLOAT_EQ(data.holdingAreaScaleY, 30);
}

TEST(JigsawBoardGeometry, TheBoardTakesTheSmallerShareOfItsSpace) {
    EXPECT_FLOAT_EQ(KivoJigsawScreenElements::BoardSide({1000, 800}, {0.9f, 0.9f}), 720);
    EXPECT_FLOAT_EQ(KivoJigsawScreenElements::BoardSide({500, 800}, {0.9f, 0.9f}), 450);
}

}  // namespace
