#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

/// The grid of one picture puzzle: rows and columns of pieces, and for each piece (row by row,
/// from the top left) the cell of its outline in the piece-outline atlas. The puzzle collection
/// and the jigsaw event share these assets.
class KivoPuzzleShape : public DataAsset {
    CORVANE_OBJECT(KivoPuzzleShape, DataAsset)
  public:
    int32_t numPuzzlePieceRows = 0;
    int32_t numPuzzlePieceCols = 0;
    /// One outline index per piece; the renderers index it without a check, so content gives
    /// rows × columns entries.
    std::vector<int32_t> pieceArray;

    int32_t numPieces() const { return numPuzzlePieceRows * numPuzzlePieceCols; }
};
