/*
 * Holds one puzzle's grid, layout and piece lists, and works out counts, completion and progress
 * from them on each call. Saving turns each list into text through a cache kept beside it, and
 * loading reads the same keys back.
 */
#include "events/jigsaw/KivoJigsawPuzzleData.h"

#include <algorithm>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "util/core/KivoUtil.h"

KivoJigsawPuzzleData::KivoJigsawPuzzleData(int32_t rows, int32_t cols, std::vector<int32_t> layout)
    : eventPuzzleRows_(rows), eventPuzzleCols_(cols), eventPuzzleLayout_(std::move(layout)) {}

// With 3 rows, 4 columns, 5 pieces placed and 2 pending this gives 12 - 5 - 2 = 5. A piece in both
// lists would be subtracted twice, so the lists must stay disjoint.
int32_t KivoJigsawPuzzleData::GetNumberPiecesAvailableToAward() const {
    return GetNumberOfPieces() - int32_t(completedPieceList_.size()) - int32_t(pendingAwardedPieces_.size());
}

bool KivoJigsawPuzzleData::IsPuzzleCompleted() const {
    // Without the empty test a 0 by 0 puzzle would count as completed, since 0 >= 0.
    return !completedPieceList_.empty() && int32_t(completedPieceList_.size()) >= GetNumberOfPieces();
}

float KivoJigsawPuzzleData::GetPuzzleProgress() const {
    const int32_t pieces = GetNumberOfPieces();
    if (pieces <= 0) return 0.0f;
    return std::clamp(float(completedPieceList_.size()) / float(pieces), 0.0f, 1.0f);
}

bool KivoJigsawPuzzleData::IsEdgePiece(int32_t piece) const {
    if (eventPuzzleCols_ <= 0) return true;
    // With 3 rows and 4 columns, piece 7 is row 1, column 3, an edge; piece 5 is row 1, column 1,
    // inside.
    const int32_t row = piece / eventPuzzleCols_, col = piece % eventPuzzleCols_;
    return row == 0 || row == eventPuzzleRows_ - 1 || col == 0 || col == eventPuzzleCols_ - 1;
}

namespace {
template <class List, class Written>
const std::string& TextOf(const List& list, Written& written) {
    // The flag is needed because an empty list equals the initial empty copy before its text was
    // made. The comparison covers length as well as values.
    if (!written.made || !std::equal(list.begin(), list.end(), written.from.begin(), written.from.end())) {
        written.from.assign(list.begin(), list.end());
        written.text = KivoUtil::SerializeIntArrayToString(written.from);
        written.made = true;
    }
    return written.text;
}
}  // namespace

void KivoJigsawPuzzleData::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(PUZZLE_ROWS_KEY, eventPuzzleRows_);
    writer.SetInt(PUZZLE_COLS_KEY, eventPuzzleCols_);
    writer.SetString(PUZZLE_PIECES_KEY, TextOf(eventPuzzleLayout_, layoutWritten_));
    writer.SetString(COMPLETED_PIECE_LIST_KEY, TextOf(completedPieceList_, completedWritten_));
    writer.SetString(PENDING_AWARDED_PIECES_KEY, TextOf(pendingAwardedPieces_, pendingWritten_));
    writer.SetBool(REWARD_COLLECTED_KEY, rewardCollected_);
}

// The cached texts need no reset here, as TextOf compares contents before it reuses one.
void KivoJigsawPuzzleData::LoadMyData(KivoIStorageReader& reader) {
    eventPuzzleRows_ = reader.GetInt(PUZZLE_ROWS_KEY, 0);
    eventPuzzleCols_ = reader.GetInt(PUZZLE_COLS_KEY, 0);
    eventPuzzleLayout_ = KivoUtil::DeserializeStringToIntArray(reader.GetString(PUZZLE_PIECES_KEY, ""));
    const std::vector<int32_t> placed =
        KivoUtil::DeserializeStringToIntArray(reader.GetString(COMPLETED_PIECE_LIST_KEY, ""));
    // The set drops duplicates, so a piece listed twice counts once.
    completedPieceList_ = std::set<int32_t>(placed.begin(), placed.end());
    pendingAwardedPieces_ = KivoUtil::DeserializeStringToIntArray(reader.GetString(PENDING_AWARDED_PIECES_KEY, ""));
    rewardCollected_ = reader.GetBool(REWARD_COLLECTED_KEY, false);
}
