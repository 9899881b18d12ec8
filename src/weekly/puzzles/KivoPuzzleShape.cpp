/*
 * Registers the grid's three fields with the reflection system under their member names.
 */
#include "weekly/puzzles/KivoPuzzleShape.h"

REFLECT(KivoPuzzleShape) {
    using T = KivoPuzzleShape;
    r.Field("numPuzzlePieceRows", &T::numPuzzlePieceRows);
    r.Field("numPuzzlePieceCols", &T::numPuzzlePieceCols);
    r.Field("pieceArray", &T::pieceArray);
}
