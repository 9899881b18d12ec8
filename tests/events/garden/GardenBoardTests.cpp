// The garden's boards without a scene: the grid, shapes, the generator's invariants over many
// draws, hand-made levels, the board record's queries and its saved form.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "events/garden/KivoRoyalGardenDefinition.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "events/garden/KivoRoyalGardenMiniGameLogic.h"
#include "support/Testing.h"

namespace {

using Logic = KivoRoyalGardenMiniGameLogic;
using Board = KivoRoyalGardenMiniGameData;
using Piece = KivoRoyalGardenMiniGamePiece;

// A shape from rows of text, '#' for a cell: {"##", "#."} is an L of three.
KivoRoyalGardenShape Shape(std::vector<std::string> rows) {
    KivoRoyalGardenShape shape;
    // The first row sets the width, and every other row is read to that width, so rows must be of
    // equal length. No rows at all gives a 0 x 0 grid. For {"##", "#."} the set cells are (0,0),
    // (1,0) and (0,1), with x as the column and y as the row.
    const int32_t height = int32_t(rows.size()), width = height ? int32_t(rows[0].size()) : 0;
    shape.cells = Kivo2DBoolArray(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) shape.cells(x, y) = rows[size_t(y)][size_t(x)] == '#';
    return shape;
}

// The shape numbers are indices into the fixture's shape list. Tiers here count from 1 while
// CreateNewGame takes an index from 0, so a config for tier {1} is the one that serves a call with
// 0.
KivoRoyalGardenGridSizeConfig Config(int32_t width, int32_t height, std::vector<int32_t> shapes, int32_t maxPieces,
                                     int32_t maxUnique = 4, std::vector<int32_t> tiers = {1, 2, 3}) {
    KivoRoyalGardenGridSizeConfig config;
    config.width = width;
    config.height = height;
    config.shapeIndicesAllowed = std::move(shapes);
    config.tiersAllowed = std::move(tiers);
    config.maxNumPieces = maxPieces;
    config.maxUniquePieces = maxUnique;
    return config;
}

// Each call makes a new object. Two pieces with the same cells are therefore still different
// pieces to code that compares pointers, which the record's tests rely on.
Shared<Piece> PieceAt(std::vector<Vector2Int> cells, int32_t shape = 0) {
    auto piece = MakeShared<Piece>();
    piece->positions = std::move(cells);
    piece->shapeIndex = shape;
    return piece;
}

// Comparing pieces as sets ignores the order of their cells, since a mirrored piece may list the
// same cells in another order.
std::set<std::pair<int, int>> Cells(const Piece& piece) {
    std::set<std::pair<int, int>> cells;
    for (Vector2Int p : piece.positions) cells.insert({p.x, p.y});
    return cells;
}

// Gives each test its own small definition with five shapes and three tiers without levels, so
// boards come from the generator unless a test adds a level. Statics are reset on both sides of a
// test, and the shared random source starts from a known seed.
class GardenBoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset runs before the seed and the definition are set up, so nothing it puts back
        // can undo them.
        StaticReset::RunAll();
        Random::SetShared(5);
        definition = DataAsset::Create<KivoRoyalGardenDefinition>();
        // 0: one cell; 1: a bar of two; 2: an L of three; 3: a square of four; 4: a bar of three.
        definition->shapes = {Shape({"#"}), Shape({"##"}), Shape({"##", "#."}), Shape({"##", "##"}),
                              Shape({"#", "#", "#"})};
        definition->_tierDatas.resize(3);
    }
    void TearDown() override { StaticReset::RunAll(); }

    // Leaves the definition with this one config, so the generator has no other size to pick. The
    // board depends on the shared random source, so a test that wants a particular seed must set
    // it before calling.
    Shared<Board> Generate(const KivoRoyalGardenGridSizeConfig& config) {
        definition->gridSizeConfigs = {config};
        auto board = MakeShared<Board>();
        Logic::CreateNewGame(*definition, board.get(), 0);
        return board;
    }

    // GoogleTest builds a new fixture for every test, so changes to the configs, shapes or levels
    // here do not carry over to the next one.
    Shared<KivoRoyalGardenDefinition> definition;
};

// ---- the grid and shapes

TEST_F(GardenBoardTest, TheGridIndexesByRowsAndGuardsItsBounds) {
    Kivo2DIntArray grid(3, 2);
    grid(2, 1) = 7;
    // Cells are stored row by row: (2, 1) in a grid three wide is 1 * 3 + 2 = 5, the last of the
    // six.
    EXPECT_EQ(grid.GetData()[5], 7);
    EXPECT_THROW(grid(3, 0), IndexOutOfRangeException);
    EXPECT_THROW(grid(0, -1), IndexOutOfRangeException);
    // The same position that throws through operator() gives the caller's default here.
    EXPECT_EQ(grid.SafeGetOrDefault(3, 0, -1), -1);
    EXPECT_EQ(grid.GetValueCount(0), 5);
    // Data of the wrong length is ignored as a whole. Two values for six cells change neither the
    // size nor the 7 already stored.
    grid.SetData({1, 2});
    EXPECT_EQ(grid.GetData().size(), 6u);
    EXPECT_EQ(grid(2, 1), 7);

    // The two cells of the shorter grid equal the first two of the other, so only its smaller size
    // can put it below. The grid of equal size is below because its last cell is 0 against 7.
    Kivo2DIntArray shorter(1, 2), same(3, 2);
    EXPECT_EQ(shorter.CompareTo(grid), -1);
    EXPECT_EQ(same.CompareTo(grid), -1);
    same(2, 1) = 7;
    EXPECT_EQ(same.CompareTo(grid), 0);
    // The first cell that differs decides: 9 against 0 makes this grid the greater, although the
    // last cells are equal.
    same(0, 0) = 9;
    EXPECT_EQ(same.CompareTo(grid), 1);

    // The destination is the first argument. It starts with no size and takes the source's
    // dimensions along with its values.
    Kivo2DIntArray copy;
    Kivo2DIntArray::CopyArrayData(copy, grid);
    EXPECT_EQ(copy.width(), 3);
    EXPECT_EQ(copy(2, 1), 7);
}

TEST_F(GardenBoardTest, AShapesSizeIsItsFurthestCellCountingEmptyLeadingRows) {
    // The size runs from (0, 0) to the furthest set cell on each axis. The lone cell at (1, 1) in
    // {"..", ".#"} gives 2 x 2, while {"#..", "..."} loses its blank columns and row and gives 1 x
    // 1. A grid with nothing set has size 0 x 0.
    struct Case {
        std::vector<std::string> rows;
        Vector2Int size;
    } cases[] = {
        {{"#"}, {1, 1}}, {{"##", "#."}, {2, 2}}, {{"..", ".#"}, {2, 2}}, {{"#..", "..."}, {1, 1}}, {{".."}, {0, 0}}};
    for (const Case& c : cases) EXPECT_EQ(Shape(c.rows).GetSize(), c.size) << c.rows[0];
    KivoRoyalGardenShape empty;
    EXPECT_EQ(empty.GetSize(), (Vector2Int{0, 0}));
}

// ---- generation

TEST_F(GardenBoardTest, GeneratedBoardsKeepTheirPiecesInsideApartAndMirrored) {
    // The configs vary the size, the shapes, the piece limit and the limit on different shapes.
    // One of them lists shape 4 twice, which is valid input and does not affect the checks below.
    const KivoRoyalGardenGridSizeConfig configs[] = {Config(4, 4, {0, 1, 2}, 6), Config(5, 4, {1, 2, 3}, 8, 2),
                                                     Config(6, 5, {0, 1, 2, 3, 4}, 10),
                                                     Config(8, 8, {2, 3, 4, 4}, 14, 3), Config(4, 3, {3}, 4, 1)};
    for (const auto& config : configs)
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            // Seeding right before the draw lets a failing board be made again from the size and
            // seed in its message.
            Random::SetShared(seed);
            Shared<Board> board = Generate(config);
            const std::string where =
                std::to_string(config.width) + "x" + std::to_string(config.height) + " seed " + std::to_string(seed);
            // A board without pieces would pass the loop over pieces without checking anything, so
            // this stops the test instead.
            ASSERT_TRUE(board->IsValid()) << where;
            EXPECT_EQ(board->revealedSpots.GetData().size(), size_t(config.width * config.height));
            EXPECT_EQ(board->revealedSpots.GetValueCount(true), 0);
            EXPECT_TRUE(board->boardDecorations.empty());
            // A group goes past the limit by at most three mirrors.
            EXPECT_LT(int32_t(board->boardPieces.size()), config.maxNumPieces + 4) << where;
            // Holds the cells of all pieces on the board. An insert that fails means the cell was
            // already taken, whether by another piece or twice by the same one.
            std::set<std::pair<int, int>> used;
            std::set<int32_t> shapes;
            for (const auto& piece : board->boardPieces) {
                shapes.insert(piece->shapeIndex);
                EXPECT_TRUE(std::find(config.shapeIndicesAllowed.begin(), config.shapeIndicesAllowed.end(),
                                      piece->shapeIndex) != config.shapeIndicesAllowed.end());
                // A piece must keep every cell of its shape, for example three for the L, so none
                // may be cut off at the edge.
                EXPECT_EQ(piece->positions.size(),
                          size_t(definition->shapes[size_t(piece->shapeIndex)].cells.GetValueCount(true)));
                for (Vector2Int p : piece->positions) {
                    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < config.width && p.y < config.height) << where;
                    EXPECT_TRUE(used.insert({p.x, p.y}).second) << where << " shares " << p.x << "," << p.y;
                }
                // Each piece has a mirror image on the board, or sits centred on its own.
                int minX = config.width, maxX = -1;
                for (Vector2Int p : piece->positions) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                // Centred here means left to right only. On a board 4 wide, a piece in columns 1
                // to 2 gives 1 + 2 + 1 = 4 and counts, while one in columns 0 to 1 gives 2 and
                // needs a partner.
                bool mirrored = minX + maxX + 1 == config.width;
                for (auto symmetry : {Logic::GardenSymmetryTypes::Vertical, Logic::GardenSymmetryTypes::Horizontal,
                                      Logic::GardenSymmetryTypes::VerticalAndHorizontal}) {
                    const auto image = Cells(*Logic::GetMirroredGamePiece(*board, *piece, symmetry, 0));
                    // The pointer comparison keeps a piece that equals its own image from counting
                    // as its own partner.
                    for (const auto& other : board->boardPieces)
                        if (other != piece && Cells(*other) == image) mirrored = true;
                }
                EXPECT_TRUE(mirrored) << where;
            }
            // The second config allows three shapes but at most two on one board, so the limit
            // must hold across all groups placed and not just within one.
            EXPECT_LE(int32_t(shapes.size()), std::max(config.maxUniquePieces, 1)) << where;
        }
}

TEST_F(GardenBoardTest, SmallGridsGiveTheBoardsTheRulesForce) {
    struct Case {
        const char* what;
        KivoRoyalGardenGridSizeConfig config;
        // The exact number of pieces expected. It is not read for the case with limit 0, which is
        // checked against a range.
        size_t pieces;
    } cases[] = {
        // Centred on a 1 x 1 grid: every mirror is the piece itself, which is placed alone.
        {"one cell", Config(1, 1, {0}, 3), 1},
        // Not centred: the vertical mirror fits and both are placed, then nothing more fits.
        {"two cells", Config(2, 1, {0}, 5), 2},
        // Groups of two until the row is full, short of the limit.
        {"a row of four", Config(4, 1, {0}, 5), 4},
        // Every image of a bar of two on a row of three overlaps the bar: nothing is ever placed.
        {"no room", Config(3, 1, {1}, 2), 0},
        // A limit of 0 stops after the first group.
        {"limit 0", Config(4, 4, {0}, 0), 0},
    };
    // The counts must hold for every seed because the grid leaves no choice. On the row of four,
    // cell 0 pairs with 3 and 1 with 2, which makes 4 pieces under a limit of 5. On the row of
    // three, a bar on cells 0 and 1 has its image on 1 and 2, so they always share cell 1.
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 10; ++seed) {
            Random::SetShared(seed);
            Shared<Board> board = Generate(c.config);
            if (c.config.maxNumPieces == 0) {
                // The first group is placed before the limit counts, and a group is one piece with
                // up to three mirrors, hence 1 to 4.
                EXPECT_GE(board->boardPieces.size(), 1u) << c.what;
                EXPECT_LE(board->boardPieces.size(), 4u) << c.what;
            } else {
                EXPECT_EQ(board->boardPieces.size(), c.pieces) << c.what << " seed " << seed;
            }
        }
    // A board with no pieces is not valid, yet all of its pieces count as revealed. The reveal
    // check alone therefore cannot tell a won board from an empty one.
    Shared<Board> empty = Generate(Config(3, 1, {1}, 2));
    EXPECT_FALSE(empty->IsValid());
    EXPECT_TRUE(empty->AreAllPiecesRevealed());
}

TEST_F(GardenBoardTest, OneUniqueShapeMakesABoardOfOneShape) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Random::SetShared(seed);
        // Four shapes are allowed but only one may be used. Exactly one index also proves that
        // something was placed.
        Shared<Board> board = Generate(Config(6, 6, {0, 1, 2, 3}, 12, 1));
        EXPECT_EQ(board->GetAllGamePieceShapeIndicesForCurrentBoard().size(), 1u) << seed;
    }
}

TEST_F(GardenBoardTest, ATierWithLevelsCopiesOneAndKeepsTheRewardFlag) {
    auto level = DataAsset::Create<KivoRoyalGardenLevelData>();
    level->gridSize = {4, 3};
    // The level holds its pieces by value while a board holds shared pointers, so making a board
    // from a level has to create new piece objects.
    level->boardPieces = {*PieceAt({{0, 0}, {1, 0}}, 1), *PieceAt({{3, 2}}, 0)};
    KivoRoyalGardenMiniGameDecoration path;
    path.topLeftPosition = {2, 1};
    path.decorationIndex = 0;
    level->boardDecorations = {path};
    definition->_tierDatas[1]._levelDatas = {level};
    // The 5 x 5 size differs from the level's 4 x 3 on both sides, so the board's size shows
    // whether it came from the level or from the config.
    definition->gridSizeConfigs = {Config(5, 5, {0}, 4, 4, {1})};

    auto board = MakeShared<Board>();
    // Set before the board is filled, to show that a new game replaces the layout but leaves this
    // flag as it was.
    board->rewardCollected = true;
    Logic::CreateNewGame(*definition, board.get(), 1);
    EXPECT_EQ(board->gridWidth, 4);
    EXPECT_EQ(board->gridHeight, 3);
    ASSERT_EQ(board->boardPieces.size(), 2u);
    EXPECT_EQ(board->boardPieces[0]->positions, level->boardPieces[0].positions);
    ASSERT_EQ(board->boardDecorations.size(), 1u);
    EXPECT_TRUE(board->rewardCollected);
    // All 4 * 3 = 12 cells of the level's grid start hidden.
    EXPECT_EQ(board->revealedSpots.GetValueCount(false), 12);
    // The asset is copied, never shared.
    board->boardPieces[0]->positions.clear();
    EXPECT_EQ(level->boardPieces[0].positions.size(), 2u);

    // Tier 0 has no levels: its config makes a 5 x 5 board.
    Logic::CreateNewGame(*definition, board.get(), 0);
    // The same board object is used again, so this also shows that a new game drops the size and
    // decorations of the one before.
    EXPECT_EQ(board->gridWidth, 5);
    EXPECT_TRUE(board->boardDecorations.empty());
}

// ---- the record

TEST_F(GardenBoardTest, TheRecordAnswersByIdentityAndFirstAppearance) {
    // A default board has no size and no pieces, and each query must still answer on it without
    // reading a cell.
    Board empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(empty.AreAllPiecesRevealed());
    EXPECT_TRUE(empty.GetAllGamePieceShapeIndicesForCurrentBoard().empty());
    EXPECT_EQ(empty.GetTotalNumBoardPiecePositions(), 0);

    Board board;
    board.gridWidth = 3;
    board.gridHeight = 2;
    board.revealedSpots = Kivo2DBoolArray(3, 2);
    // Pieces a and c share shape 2 with b between them, which lets the checks tell order of first
    // appearance from sorted order. Cell (2, 0) stays free and (1, 1) holds only the decoration.
    auto a = PieceAt({{0, 0}, {1, 0}}, 2), b = PieceAt({{2, 1}}, 0), c = PieceAt({{0, 1}}, 2);
    board.boardPieces = {a, b, c};
    auto decoration = MakeShared<KivoRoyalGardenMiniGameDecoration>();
    decoration->topLeftPosition = {1, 1};
    board.boardDecorations = {decoration};

    // The shapes in board order are 2, 0, 2. Each is reported once, where it first appears.
    EXPECT_EQ(board.GetAllGamePieceShapeIndicesForCurrentBoard(), (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(board.GetAllGamePiecesForShapeIndex(2), (std::vector<Shared<Piece>>{a, c}));
    EXPECT_EQ(board.GetPieceAtPosition(1, 0), a);
    EXPECT_FALSE(board.GetPieceAtPosition(1, 1));
    EXPECT_EQ(board.GetDecorationAtPosition(1, 1), decoration);
    EXPECT_FALSE(board.GetDecorationAtPosition(2, 1));
    EXPECT_EQ(board.GetTotalNumBoardPiecePositions(), 4);

    board.revealedSpots(0, 0) = board.revealedSpots(1, 0) = 1;
    EXPECT_TRUE(board.IsPieceFullyRevealed(a));
    // This piece has the same cells as a, and both are revealed, but it is not on the board.
    // Pieces are matched by pointer, so the answer is false, as it is for null.
    EXPECT_FALSE(board.IsPieceFullyRevealed(PieceAt({{0, 0}, {1, 0}}, 2)));
    EXPECT_FALSE(board.IsPieceFullyRevealed(nullptr));
    // Piece a is revealed, but c has the same shape and its cell (0, 1) is still hidden.
    EXPECT_FALSE(board.AreAllPiecesForShapeIndexRevealed(2));
    // A shape with no pieces on the board counts as revealed, but a negative index never does.
    EXPECT_TRUE(board.AreAllPiecesForShapeIndexRevealed(7));
    EXPECT_FALSE(board.AreAllPiecesForShapeIndexRevealed(-1));
    board.revealedSpots(0, 1) = 1;
    EXPECT_TRUE(board.AreAllPiecesForShapeIndexRevealed(2));
    EXPECT_FALSE(board.AreAllPiecesRevealed());
    board.revealedSpots(2, 1) = 1;
    EXPECT_TRUE(board.AreAllPiecesRevealed());

    // A clone shares the piece objects with its source but has its own grid of revealed spots, so
    // hiding a spot on the source leaves the clone's revealed.
    Shared<Board> clone = board.Clone();
    EXPECT_EQ(clone->boardPieces[0], a);
    board.revealedSpots(0, 0) = 0;
    EXPECT_TRUE(clone->IsRevealed(0, 0));
    // Clearing keeps the width but empties the grid of revealed spots, so the two no longer agree
    // until a new grid is assigned.
    board.Clear();
    EXPECT_EQ(board.gridWidth, 3);
    EXPECT_TRUE(board.boardPieces.empty());
    EXPECT_EQ(board.revealedSpots.width(), 0);
}

TEST_F(GardenBoardTest, ABoardRoundTripsItsSavedForm) {
    Board board;
    board.gridWidth = 2;
    board.gridHeight = 2;
    board.revealedSpots = Kivo2DBoolArray(2, 2);
    board.revealedSpots(1, 0) = 1;
    board.boardPieces = {PieceAt({{1, 0}, {1, 1}}, 2)};
    auto decoration = MakeShared<KivoRoyalGardenMiniGameDecoration>();
    decoration->topLeftPosition = {0, 1};
    decoration->decorationIndex = 1;
    board.boardDecorations = {decoration};
    board.rewardCollected = true;

    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(board, "G.");
    // The exact text is checked because saves already written hold it. Keys number the pieces from
    // 0, after the prefix.
    EXPECT_EQ(store.GetString("G.boardPiece0", ""), R"({"positions":[{"x":1,"y":0},{"x":1,"y":1}],"shapeIndex":2})");
    EXPECT_EQ(store.GetString("G.boardDecoration0", ""), R"({"topLeftPosition":{"x":0,"y":1},"decorationIndex":1})");
    // One character per cell, row by row: (1, 0) on a board two wide is index 1.
    EXPECT_EQ(store.GetString("G.revealedSpots", ""), "0100");

    // Starts without a size, so the dimensions must come from the store as well.
    Board loaded;
    store.LoadMyDataWithPrefix(loaded, "G.");
    EXPECT_EQ(loaded.gridWidth, 2);
    ASSERT_EQ(loaded.boardPieces.size(), 1u);
    EXPECT_EQ(loaded.boardPieces[0]->positions, board.boardPieces[0]->positions);
    EXPECT_EQ(loaded.boardPieces[0]->shapeIndex, 2);
    ASSERT_EQ(loaded.boardDecorations.size(), 1u);
    EXPECT_EQ(loaded.boardDecorations[0]->decorationIndex, 1);
    EXPECT_EQ(loaded.revealedSpots.GetData(), board.revealedSpots.GetData());
    EXPECT_TRUE(loaded.rewardCollected);
}

TEST_F(GardenBoardTest, LoadingTrustsNoSavedSizeCellOrFlagText) {
    // Loads into a fresh board each time, so nothing from an earlier load can hide a value that
    // was refused.
    auto load = [](KivoDictionaryStorage& store) {
        Board board;
        board.LoadMyData(store);
        return board;
    };
    {
        // A gap ends the list; a piece that does not parse, or lies outside the grid, is dropped.
        ExpectErrors errors("Unable to deserialize board piece from json string ");
        KivoDictionaryStorage store;
        store.SetInt("gridWidth", 2);
        store.SetInt("gridHeight", 2);
        store.SetString("boardPiece0", PieceAt({{0, 0}})->ToJson());
        store.SetString("boardPiece1", "not json");
        store.SetString("boardPiece2", PieceAt({{5, 0}})->ToJson());
        store.SetString("boardPiece3", PieceAt({{1, 1}})->ToJson());
        // Key 4 is missing, so the reading ends there and this piece is never reached, although
        // its cell lies inside the grid.
        store.SetString("boardPiece5", PieceAt({{1, 0}})->ToJson());
        store.SetString("revealedSpots", "0110");
        Board board = load(store);
        // Pieces 0 and 3 remain. Pieces 1 and 2 are dropped with one error each, and a dropped
        // piece does not end the list.
        EXPECT_EQ(board.boardPieces.size(), 2u);
        EXPECT_EQ(errors.count(), 2);
        // In "0110" on a board two wide, index 1 is (1, 0) and index 2 is (0, 1).
        EXPECT_TRUE(board.IsRevealed(1, 0));
        EXPECT_TRUE(board.IsRevealed(0, 1));
        EXPECT_FALSE(board.IsRevealed(0, 0));
        // The same text on a 3 x 2 board has the wrong length and reveals nothing.
        store.SetInt("gridWidth", 3);
        EXPECT_EQ(load(store).revealedSpots.GetValueCount(true), 0);
    }
    {
        ExpectErrors errors("Ignoring a saved garden board");
        // The second size has a short side, but 2 * 2^30 is 2^31, one more than a 32-bit int can
        // hold. A check on the product alone could overflow, so the sides matter on their own.
        for (auto [w, h] : {std::pair{9, 2}, std::pair{2, 1 << 30}}) {
            KivoDictionaryStorage store;
            store.SetInt("gridWidth", w);
            store.SetInt("gridHeight", h);
            store.SetString("boardPiece0", PieceAt({{0, 0}})->ToJson());
            Board board = load(store);
            EXPECT_TRUE(board.boardPieces.empty());
            EXPECT_EQ(board.GetNumberOfBoardCells(), 0);
            EXPECT_TRUE(board.AreAllPiecesRevealed());
        }
    }
    // A width of 0 raises no error and the height is still read, but the stored reward flag does
    // not come back as collected.
    KivoDictionaryStorage none;
    none.SetInt("gridWidth", 0);
    none.SetInt("gridHeight", 4);
    none.SetBool("RewardCollected", true);
    Board board = load(none);
    EXPECT_EQ(board.gridHeight, 4);
    EXPECT_FALSE(board.rewardCollected);
}

TEST_F(GardenBoardTest, ManyPiecesAreAllSavedAndTheFirstHundredRead) {
    Board board;
    board.gridWidth = board.gridHeight = 8;
    board.revealedSpots = Kivo2DBoolArray(8, 8);
    // 120 pieces on 64 cells wrap round, so piece 64 is at (0, 0) again. Every cell stays inside
    // the grid, so no piece is dropped on loading for its position.
    for (int32_t i = 0; i < 120; ++i) board.boardPieces.push_back(PieceAt({{i % 8, (i / 8) % 8}}));
    KivoDictionaryStorage store;
    {
        ExpectErrors errors("There are too many board pieces to save them all (120)!");
        board.SaveMyData(store);
    }
    // The error is only a report: saving goes on to the last piece, number 119.
    EXPECT_TRUE(store.HasKey("boardPiece119"));
    Board loaded;
    loaded.LoadMyData(store);
    // Loading stops after pieces 0 to 99, even though the keys from 100 on are in the store.
    EXPECT_EQ(loaded.boardPieces.size(), 100u);
}

}  // namespace
