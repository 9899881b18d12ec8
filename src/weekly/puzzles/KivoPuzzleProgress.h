#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/Shared.h"
#include "weekly/puzzles/KivoPuzzleDescriptor.h"
#include "weekly/puzzles/KivoPuzzleShape.h"

/// The placed pieces of the puzzle in progress, and the choice of the next piece: the first two
/// from the inside, the last two inner pieces after every border piece, uniform in between.
class KivoPuzzleProgress : public KivoISaveable {
  public:
    static constexpr const char* PUZZLE_DESCRIPTOR_ID_KEY = "puzzleDescriptorIdKey";
    static constexpr const char* COMPLETED_PIECE_LIST_KEY = "completedPieceListKey";
    static constexpr int32_t NUM_INNER_PIECES_TO_UNLOCK_FIRST = 2;
    static constexpr int32_t NUM_INNER_PIECES_TO_LEAVE_FOR_LAST = 2;

    Shared<KivoPuzzleDescriptor> puzzleDescriptor;
    std::set<int32_t> completedPieceList;

    ~KivoPuzzleProgress() override = default;

    /// The descriptor's grid; none without a descriptor.
    virtual Shared<KivoPuzzleShape> puzzleShape() const;
    /// The descriptor's id and the placed pieces, each followed by one blank.
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Unreadable entries read as piece 0; repeats collapse.
    void LoadMyData(KivoIStorageReader& reader) override;
    /// An empty set, or every piece when `setAllPieces` (to draw a finished puzzle).
    virtual void InitWithPuzzleDescriptor(const Shared<KivoPuzzleDescriptor>& descriptor, bool setAllPieces);

    /// Places one missing piece and answers it. The puzzle must not be complete.
    int32_t AwardNewPiece();
    int32_t GetNumPiecesCompleted() const { return int32_t(completedPieceList.size()); }
    /// Only the count is compared with the grid.
    bool IsCompleted() const;
};
