/*
 * Keeps the set of placed piece numbers for one puzzle and picks which missing piece comes next.
 * Pieces are numbered row by row from 0, so the grid size from the descriptor's shape decides
 * which lie on the border and when the count is full. Saving writes the descriptor's id and the
 * set; loading asks the puzzle manager to turn that id back into a descriptor.
 */
#include "weekly/puzzles/KivoPuzzleProgress.h"

#include <algorithm>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Random.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/ListExtensions.h"
#include "weekly/puzzles/KivoPuzzleManager.h"

Shared<KivoPuzzleShape> KivoPuzzleProgress::puzzleShape() const {
    return puzzleDescriptor ? puzzleDescriptor->puzzleShape : nullptr;
}

void KivoPuzzleProgress::InitWithPuzzleDescriptor(const Shared<KivoPuzzleDescriptor>& descriptor, bool setAllPieces) {
    puzzleDescriptor = descriptor;
    completedPieceList.clear();
    if (!setAllPieces) return;
    Shared<KivoPuzzleShape> shape = puzzleShape();
    const int32_t pieces = shape ? shape->numPieces() : 0;
    for (int32_t piece = 0; piece < pieces; ++piece) completedPieceList.insert(piece);
}

int32_t KivoPuzzleProgress::AwardNewPiece() {
    Shared<KivoPuzzleShape> shape = puzzleShape();
    const int32_t rows = shape ? shape->numPuzzlePieceRows : 0;
    const int32_t cols = shape ? shape->numPuzzlePieceCols : 0;
    std::vector<int32_t> inner, border;
    // Without a shape, or with zero columns, the loop body does not run, so the division below
    // cannot be by zero.
    for (int32_t piece = 0; piece < rows * cols; ++piece) {
        if (completedPieceList.contains(piece)) continue;
        const int32_t row = piece / cols;
        // In a grid of 4 rows and 5 columns, piece 9 is 1 * 5 + 4, the end of row 1, so border;
        // piece 8 is inner.
        const bool onBorder = row == 0 || row == rows - 1 || piece == row * cols || piece == row * cols + cols - 1;
        (onBorder ? border : inner).push_back(piece);
    }
    const int32_t innerCount = int32_t(inner.size());
    const int32_t borderCount = int32_t(border.size());
    const int32_t placed = GetNumPiecesCompleted();
    if (innerCount + borderCount == 0) throw InvalidOperationException("The puzzle has no piece left to award");

    int32_t chosen;
    // Both counts are of missing pieces. In a 4x4 grid (4 inner, 12 border) the first two awards
    // are inner; 2 inner then remain, which is within the limit, so the 12 border pieces follow
    // and the inner pair comes last.
    if (placed < std::min(innerCount, NUM_INNER_PIECES_TO_UNLOCK_FIRST) || borderCount == 0) {
        chosen = ListExtensions::SelectRandom(inner);
    } else if (innerCount <= NUM_INNER_PIECES_TO_LEAVE_FOR_LAST) {
        chosen = ListExtensions::SelectRandom(border);
    } else {
        // One draw covers both lists: with 5 inner and 8 border pieces left, 0 to 4 pick an inner
        // piece and 7 picks border[2].
        const int32_t draw = Random::shared().Range(0, innerCount + borderCount);
        chosen = draw < innerCount ? inner[size_t(draw)] : border[size_t(draw - innerCount)];
    }
    completedPieceList.insert(chosen);
    return chosen;
}

bool KivoPuzzleProgress::IsCompleted() const {
    Shared<KivoPuzzleShape> shape = puzzleShape();
    // No shape means 0 pieces, which counts as completed.
    const int32_t pieces = shape ? shape->numPuzzlePieceRows * shape->numPuzzlePieceCols : 0;
    return GetNumPiecesCompleted() >= pieces;
}

void KivoPuzzleProgress::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(PUZZLE_DESCRIPTOR_ID_KEY, puzzleDescriptor ? puzzleDescriptor->uniqueId : 0);
    writer.SetString(COMPLETED_PIECE_LIST_KEY, KivoUtil::SerializeIntArrayToString(std::vector<int32_t>(
                                                   completedPieceList.begin(), completedPieceList.end())));
}

void KivoPuzzleProgress::LoadMyData(KivoIStorageReader& reader) {
    const int32_t id = reader.GetInt(PUZZLE_DESCRIPTOR_ID_KEY, 0);
    // An id the collection no longer has reads as its first puzzle.
    if (Ref<KivoPuzzleManager> manager = KivoPuzzleManager::instance())
        puzzleDescriptor = manager->GetPuzzleDescriptorFromPuzzleId(id);
    const std::vector<int32_t> pieces =
        KivoUtil::DeserializeStringToIntArray(reader.GetString(COMPLETED_PIECE_LIST_KEY, ""));
    completedPieceList = std::set<int32_t>(pieces.begin(), pieces.end());
}
