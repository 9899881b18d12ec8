/*
 * Fills a board record with flower pieces, either copied from one of the tier's levels or placed
 * at random together with mirrored copies. CreateNewGame clears the record, settles its size and
 * revealed grid, and then hands over to LoadGardenFromData or CreateNewGeneratedGarden, both of
 * which append to the piece list. Positions and mirror images are computed from the record's size,
 * so it must be final before the first piece is made. Random choices go through Draw, which throws
 * when there is nothing to choose from.
 */
#include "events/garden/KivoRoyalGardenMiniGameLogic.h"

#include <algorithm>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/base/Random.h"
#include "events/garden/KivoRoyalGardenDefinition.h"

namespace {
// Draws from [0, count); an empty range is content that breaks the garden's rules.
int32_t Draw(int32_t count) {
    if (count < 1) throw IndexOutOfRangeException("The garden content leaves nothing to draw from");
    return Random::shared().Range(0, count);
}

// The shape being tried and the history of draws, kept from one generation pass to the next. It
// holds the config by reference, so the config must outlive it.
struct ShapeDraws {
    const KivoRoyalGardenGridSizeConfig& config;
    // Draws per entry of shapeIndicesAllowed, indexed by place in that list and not by shape
    // index.
    std::vector<int32_t> counters;
    int32_t shapeIndex = -1;
    Vector2Int size{0, 0};
    int32_t attempts = -1;

    // Below maxUniquePieces shapes in use, one of the least drawn entries is taken; after that,
    // any used one. With counters 1, 0, 0 and a limit of 2, entries 1 and 2 compete; if 2 wins,
    // later draws choose between 0 and 2. Draws count even if the shape is never placed.
    void RetrieveANewRandomShape(const KivoRoyalGardenDefinition& definition) {
        std::vector<int32_t> used;
        // min_element must not be dereferenced on an empty list. With no shapes allowed the
        // candidates stay empty and Draw throws.
        int32_t lowest = counters.empty() ? 0 : *std::min_element(counters.begin(), counters.end());
        for (size_t k = 0; k < counters.size(); ++k)
            if (counters[k] >= 1) used.push_back(int32_t(k));
        std::vector<int32_t> candidates;
        if (int32_t(used.size()) < config.maxUniquePieces) {
            for (size_t k = 0; k < counters.size(); ++k)
                if (counters[k] == lowest) candidates.push_back(int32_t(k));
        } else {
            candidates = used;
        }
        const int32_t k = candidates.at(size_t(Draw(int32_t(candidates.size()))));
        ++counters[size_t(k)];
        attempts = 0;
        shapeIndex = config.shapeIndicesAllowed[size_t(k)];
        if (shapeIndex < 0 || size_t(shapeIndex) >= definition.shapes.size())
            throw IndexOutOfRangeException("A grid size config allows a shape the definition lacks");
        size = definition.shapes[size_t(shapeIndex)].GetSize();
    }
};

// The original is compared separately because it joins the board only after its mirror images have
// been tested.
bool Fits(const KivoRoyalGardenMiniGamePiece& piece, const KivoRoyalGardenMiniGameData& record,
          const KivoRoyalGardenMiniGamePiece& original) {
    return KivoRoyalGardenMiniGameLogic::CanAddPieceToBoard(piece, record) &&
           !KivoRoyalGardenMiniGameLogic::DoPiecesOverlap(piece, original);
}
}  // namespace

void KivoRoyalGardenMiniGameLogic::CreateNewGame(const KivoRoyalGardenDefinition& definition,
                                                 KivoRoyalGardenMiniGameData* record, int32_t tierIndex) {
    if (!record) return;
    record->Clear();
    const KivoRoyalGardenLevelData* level = nullptr;
    // A tier outside the list, or one without levels, falls through to a generated board.
    if (tierIndex >= 0 && size_t(tierIndex) < definition.tierDatas().size()) {
        const auto& levels = definition.tierDatas()[size_t(tierIndex)].levelDatas();
        if (!levels.empty()) level = levels.at(size_t(Draw(int32_t(levels.size())))).get();
    }
    const KivoRoyalGardenGridSizeConfig* config = nullptr;
    if (level) {
        record->gridWidth = level->gridSize.x;
        record->gridHeight = level->gridSize.y;
    } else {
        std::vector<const KivoRoyalGardenGridSizeConfig*> candidates;
        // tiersAllowed counts from 1, so tier index 0 looks for 1. If no config allows the tier,
        // the draw below throws, with the record already cleared.
        for (const KivoRoyalGardenGridSizeConfig& c : definition.gridSizeConfigs)
            if (std::find(c.tiersAllowed.begin(), c.tiersAllowed.end(), tierIndex + 1) != c.tiersAllowed.end())
                candidates.push_back(&c);
        config = candidates.at(size_t(Draw(int32_t(candidates.size()))));
        record->gridWidth = config->width;
        record->gridHeight = config->height;
    }
    record->revealedSpots = Kivo2DBoolArray(record->gridWidth, record->gridHeight);
    if (level)
        LoadGardenFromData(*level, *record);
    else
        CreateNewGeneratedGarden(definition, *record, *config);
}

// Each pass tries one random spot. It ends once maxNumPieces is reached or the passes run out, so
// a board can have fewer pieces. It can also have more, as the limit is tested after a whole
// group: with a limit of 5, a pair added to 4 pieces gives 6.
void KivoRoyalGardenMiniGameLogic::CreateNewGeneratedGarden(const KivoRoyalGardenDefinition& definition,
                                                            KivoRoyalGardenMiniGameData& record,
                                                            const KivoRoyalGardenGridSizeConfig& sizeConfig) {
    ShapeDraws draws{sizeConfig, std::vector<int32_t>(sizeConfig.shapeIndicesAllowed.size(), 0)};
    for (int32_t pass = 0; pass < MAX_GENERATION_PASSES; ++pass) {
        // attempts restarts at 0 with each new shape and grows by one per pass, so a shape gets
        // ten spots before another is drawn.
        if (pass == 0 || draws.attempts >= PASSES_PER_SHAPE) draws.RetrieveANewRandomShape(definition);
        ++draws.attempts;
        // A shape 2 wide on a board 5 wide draws x from 0 to 3, so it ends at column 4 at most.
        // This keeps pieces on the grid, which CanAddPieceToBoard does not test. A shape wider
        // than the board makes Draw throw.
        const int32_t x = Draw(record.gridWidth - draws.size.x + 1);
        const int32_t y = Draw(record.gridHeight - draws.size.y + 1);
        Piece piece = CreateGamePiece(definition, {x, y}, draws.shapeIndex);
        if (!CanAddPieceToBoard(*piece, record)) continue;

        Piece vertical = GetMirroredGamePiece(record, *piece, GardenSymmetryTypes::Vertical, draws.shapeIndex);
        Piece horizontal = GetMirroredGamePiece(record, *piece, GardenSymmetryTypes::Horizontal, draws.shapeIndex);
        Piece both = GetMirroredGamePiece(record, *piece, GardenSymmetryTypes::VerticalAndHorizontal, draws.shapeIndex);
        // True when the shape has equal space left and right: 3 wide at x 2 on a board 7 wide
        // gives 3 + 4 = 7.
        const bool centred = draws.size.x + 2 * x == record.gridWidth;
        bool placedVertical = false, placedHorizontal = false, placedGroup = false;
        if (Fits(*vertical, record, *piece)) {
            record.boardPieces.push_back(vertical);
            placedVertical = true;
        }
        // The vertical image may already be on the board by now, so this test covers it too.
        if (centred && Fits(*horizontal, record, *piece)) {
            record.boardPieces.push_back(horizontal);
            placedHorizontal = true;
        }
        // With neither image placed, the piece and its diagonal opposite form a pair; with both
        // placed, these two complete a group of four.
        if (placedVertical == placedHorizontal && Fits(*both, record, *piece)) {
            record.boardPieces.push_back(both);
            record.boardPieces.push_back(piece);
            placedGroup = true;
        }
        // An image already placed needs its original. A centred piece may also stand alone; any
        // other piece without a partner is dropped and the shape tried elsewhere.
        if (!placedGroup && (placedVertical || placedHorizontal || centred)) {
            record.boardPieces.push_back(piece);
            placedGroup = true;
        }
        if (placedGroup) draws.RetrieveANewRandomShape(definition);
        if (int32_t(record.boardPieces.size()) >= sizeConfig.maxNumPieces) break;
    }
}

KivoRoyalGardenMiniGameLogic::Piece KivoRoyalGardenMiniGameLogic::CreateGamePiece(
    const KivoRoyalGardenDefinition& definition, Vector2Int position, int32_t shapeIndex) {
    auto piece = MakeShared<KivoRoyalGardenMiniGamePiece>();
    piece->shapeIndex = shapeIndex;
    // An unknown shape gives a piece without cells, not an exception.
    if (shapeIndex < 0 || size_t(shapeIndex) >= definition.shapes.size()) return piece;
    definition.shapes[size_t(shapeIndex)].ForEachCellInShape([&](int32_t x, int32_t y) {
        piece->positions.push_back({position.x + x, position.y + y});
    });
    return piece;
}

void KivoRoyalGardenMiniGameLogic::DebugCreateGame(KivoRoyalGardenMiniGameData& record,
                                                   const KivoRoyalGardenLevelData& level) {
    record.Clear();
    record.gridWidth = level.gridSize.x;
    record.gridHeight = level.gridSize.y;
    record.revealedSpots = Kivo2DBoolArray(record.gridWidth, record.gridHeight);
    LoadGardenFromData(level, record);
}

void KivoRoyalGardenMiniGameLogic::LoadGardenFromData(const KivoRoyalGardenLevelData& level,
                                                      KivoRoyalGardenMiniGameData& record) {
    // Appends copies, so the record must be cleared first and the level's own pieces stay separate
    // from the board's.
    for (const KivoRoyalGardenMiniGamePiece& piece : level.boardPieces)
        record.boardPieces.push_back(MakeShared<KivoRoyalGardenMiniGamePiece>(piece));
    for (const KivoRoyalGardenMiniGameDecoration& decoration : level.boardDecorations)
        record.boardDecorations.push_back(MakeShared<KivoRoyalGardenMiniGameDecoration>(decoration));
}

Vector2Int KivoRoyalGardenMiniGameLogic::GetMirroredPosition(const KivoRoyalGardenMiniGameData& record, Vector2Int cell,
                                                             GardenSymmetryTypes symmetry) {
    // Vertical swaps left and right: on a board 5 wide, x 1 becomes 3 and x 2 stays.
    switch (symmetry) {
        case GardenSymmetryTypes::Vertical:
            return {record.gridWidth - 1 - cell.x, cell.y};
        case GardenSymmetryTypes::Horizontal:
            return {cell.x, record.gridHeight - 1 - cell.y};
        case GardenSymmetryTypes::VerticalAndHorizontal:
            return {record.gridWidth - 1 - cell.x, record.gridHeight - 1 - cell.y};
    }
    return cell;
}

KivoRoyalGardenMiniGameLogic::Piece KivoRoyalGardenMiniGameLogic::GetMirroredGamePiece(
    const KivoRoyalGardenMiniGameData& record, const KivoRoyalGardenMiniGamePiece& piece, GardenSymmetryTypes symmetry,
    int32_t shapeIndex) {
    auto mirrored = MakeShared<KivoRoyalGardenMiniGamePiece>();
    mirrored->shapeIndex = shapeIndex;
    // The image keeps the original's shape index, so queries by shape find both.
    for (Vector2Int cell : piece.positions) mirrored->positions.push_back(GetMirroredPosition(record, cell, symmetry));
    return mirrored;
}

bool KivoRoyalGardenMiniGameLogic::CanAddPieceToBoard(const KivoRoyalGardenMiniGamePiece& piece,
                                                      const KivoRoyalGardenMiniGameData& record) {
    for (const Piece& other : record.boardPieces)
        if (other && DoPiecesOverlap(piece, *other)) return false;
    return true;
}

bool KivoRoyalGardenMiniGameLogic::DoPiecesOverlap(const KivoRoyalGardenMiniGamePiece& a,
                                                   const KivoRoyalGardenMiniGamePiece& b) {
    // Compares cells and not bounding boxes, so pieces may interlock.
    for (Vector2Int p : a.positions)
        if (std::find(b.positions.begin(), b.positions.end(), p) != b.positions.end()) return true;
    return false;
}
