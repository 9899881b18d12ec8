/*
 * Saves and loads what one jigsaw event earned, and takes over the completed flag of the
 * single-puzzle layout when a save still has it.
 */
#include "events/jigsaw/KivoJigsawEventRewardsStatus.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

void KivoJigsawEventRewardsStatus::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(PUZZLE_STATUS_KEY, int32_t(puzzleStatus_));
    writer.SetInt(TOTAL_PUZZLE_PIECES_COLLECTED_KEY, totalPuzzlePiecesCompleted_);
    writer.SetBool(NEWLY_EARNED_BADGE_KEY, newlyEarnedBadge);
}

void KivoJigsawEventRewardsStatus::LoadMyData(KivoIStorageReader& reader) {
    puzzleStatus_ = KivoJigsawEventPuzzleStatus(reader.GetInt(PUZZLE_STATUS_KEY, 0));
    totalPuzzlePiecesCompleted_ = reader.GetInt(TOTAL_PUZZLE_PIECES_COLLECTED_KEY, 0);
    newlyEarnedBadge = reader.GetBool(NEWLY_EARNED_BADGE_KEY, false);
    if (reader.HasKey(PUZZLE_COMPLETED_KEY)) {
        isPendingMigration_ = true;
        // The flag only lifts NONE: a status already read, say SecondPuzzle, is not lowered to
        // FirstPuzzle.
        if (reader.GetBool(PUZZLE_COMPLETED_KEY, false) && puzzleStatus_ == KivoJigsawEventPuzzleStatus::NONE)
            puzzleStatus_ = KivoJigsawEventPuzzleStatus::FirstPuzzle;
    }
}
