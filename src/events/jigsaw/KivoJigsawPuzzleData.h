#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"

/// One puzzle of a jigsaw event's run: its grid, the outline of each piece, and which pieces
/// are placed and which are awarded but not yet handed out. Pieces are numbered row by row.
class KivoJigsawPuzzleData : public KivoISaveable {
  public:
    static constexpr const char* PUZZLE_ROWS_KEY = "PuzzleEventRows";
    static constexpr const char* PUZZLE_COLS_KEY = "PuzzleEventCols";
    static constexpr const char* PUZZLE_PIECES_KEY = "PuzzleEventPieces";
    static constexpr const char* COMPLETED_PIECE_LIST_KEY = "completedPieceListKey";
    static constexpr const char* PENDING_AWARDED_PIECES_KEY = "PendingAwardedPieces";
    static constexpr const char* REWARD_COLLECTED_KEY = "RewardCollected";

    /// Empty, for loading.
    KivoJigsawPuzzleData() = default;
    KivoJigsawPuzzleData(int32_t rows, int32_t cols, std::vector<int32_t> layout);

    int32_t eventPuzzleRows() const { return eventPuzzleRows_; }
    int32_t eventPuzzleCols() const { return eventPuzzleCols_; }
    /// One outline number per piece, in piece order.
    const std::vector<int32_t>& eventPuzzleLayout() const { return eventPuzzleLayout_; }
    const std::set<int32_t>& completedPieceList() const { return completedPieceList_; }
    std::set<int32_t>& completedPieceList() { return completedPieceList_; }
    /// Oldest first.
    const std::vector<int32_t>& pendingAwardedPieces() const { return pendingAwardedPieces_; }
    std::vector<int32_t>& pendingAwardedPieces() { return pendingAwardedPieces_; }
    bool rewardCollected() const { return rewardCollected_; }

    int32_t GetNumberOfPieces() const { return eventPuzzleRows_ * eventPuzzleCols_; }
    /// Pieces neither placed nor pending.
    int32_t GetNumberPiecesAvailableToAward() const;
    bool IsPuzzleCompleted() const;
    /// Placed over all pieces, within 0 and 1.
    float GetPuzzleProgress() const;
    bool IsEdgePiece(int32_t piece) const;

    void ResetCompletedPieces() { completedPieceList_.clear(); }
    void ResetPendingPieces() { pendingAwardedPieces_.clear(); }
    void SetCompletedPuzzlePieces(const std::set<int32_t>& pieces) { completedPieceList_ = pieces; }
    void SetPendingPuzzlePieces(const std::vector<int32_t>& pieces) { pendingAwardedPieces_ = pieces; }
    void SetRewardCollectedStatus(bool collected) { rewardCollected_ = collected; }

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    int32_t eventPuzzleRows_ = 0;
    int32_t eventPuzzleCols_ = 0;
    std::vector<int32_t> eventPuzzleLayout_;
    std::set<int32_t> completedPieceList_;
    std::vector<int32_t> pendingAwardedPieces_;
    bool rewardCollected_ = false;

    // A list as it was last written and the text it was written as: each save writes every puzzle
    // again, most of them unchanged since the last. The lists are open to change in place, so the
    // text stands only while the list still equals what it was made from.
    struct WrittenList {
        std::vector<int32_t> from;
        std::string text;
        bool made = false;
    };
    WrittenList layoutWritten_, completedWritten_, pendingWritten_;
};
