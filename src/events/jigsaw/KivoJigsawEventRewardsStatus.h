#pragma once
#include <cstdint>

#include "engine/base/DateTime.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"

/// How many puzzles of a run have earned their reward, counted from the first. Runs longer than
/// three puzzles go on with plain numbers.
enum class KivoJigsawEventPuzzleStatus : int32_t {
    NONE = 0,
    FirstPuzzle = 1,
    SecondPuzzle = 2,
    ThirdPuzzle = 3,
};

/// What one jigsaw event earned: the puzzles rewarded and the pieces counted as placed.
class KivoJigsawEventRewardsStatus : public KivoIEventRewardsStatus {
  public:
    static constexpr const char* PUZZLE_STATUS_KEY = "PuzzleStatus";
    static constexpr const char* TOTAL_PUZZLE_PIECES_COLLECTED_KEY = "totalPuzzlePiecesCollected";
    static constexpr const char* NEWLY_EARNED_BADGE_KEY = "NewlyEarnedBadge";
    /// The single-puzzle layout's flag.
    static constexpr const char* PUZZLE_COMPLETED_KEY = "PuzzleCompleted";

    bool newlyEarnedBadge = false;
    /// Kept in memory only.
    DateTime earnedDate = DateTime::MinValue;

    KivoJigsawEventPuzzleStatus puzzleStatus() const { return puzzleStatus_; }
    void setPuzzleStatus(KivoJigsawEventPuzzleStatus status) { puzzleStatus_ = status; }
    void setPuzzleStatus(int32_t status) { puzzleStatus_ = KivoJigsawEventPuzzleStatus(status); }
    int32_t totalPuzzlePiecesCompleted() const { return totalPuzzlePiecesCompleted_; }
    /// The single-puzzle layout was read; the archive corrects its piece count.
    bool isPendingMigration() const { return isPendingMigration_; }
    void setPendingMigration(bool pending) { isPendingMigration_ = pending; }

    bool IsRewardEarned() const override { return puzzleStatus_ != KivoJigsawEventPuzzleStatus::NONE; }
    int GetCurrentRewardStatusValue() const override { return int(puzzleStatus_); }
    bool IsNewlyEarned() const override { return newlyEarnedBadge; }
    void SetNewlyEarned(bool flag) override { newlyEarnedBadge = flag; }
    DateTime GetRewardEarnedDateTime() const override { return earnedDate; }
    void SetRewardEarnedDateTime(const DateTime& date) override { earnedDate = date; }
    void SetTotalNumPiecesCompleted(int32_t count) { totalPuzzlePiecesCompleted_ = count; }
    int32_t GetTotalNumPiecesCollected() const { return totalPuzzlePiecesCompleted_; }

    void SaveMyData(KivoIStorageWriter& writer) override;
    /// A save of the single-puzzle layout marks the status pending migration; its completed flag
    /// counts as the first puzzle earned.
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    KivoJigsawEventPuzzleStatus puzzleStatus_ = KivoJigsawEventPuzzleStatus::NONE;
    int32_t totalPuzzlePiecesCompleted_ = 0;
    bool isPendingMigration_ = false;
};
