/*
 * Keeps the result of a finished jigsaw event and ranks and totals such results. An archive is
 * filled either from a live instance or from storage; both paths run the base class first and then
 * set the progress and, where needed, the piece total in the rewards record. The collection reads
 * those records to match archives, compare them and add up pieces and puzzles. A missing record
 * counts as zero in the totals.
 */
#include "events/jigsaw/KivoJigsawEventArchive.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

namespace {
// Yields only -1, 0 or 1, and avoids the overflow that subtracting two distant values could cause.
int Compare(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
}  // namespace

Shared<KivoIEventRewardsStatus> KivoJigsawEventArchive::CreateEventRewardStatus() {
    return MakeShared<KivoJigsawEventRewardsStatus>();
}

int32_t KivoJigsawEventArchive::GetTotalNumPiecesCollected() const {
    Shared<KivoJigsawEventRewardsStatus> rewards = rewardsStatusTyped();
    return rewards ? rewards->totalPuzzlePiecesCompleted() : 0;
}

// eventProgress_ covers one puzzle, while the record takes the count for the whole run. Without a
// typed record only the progress is stored.
void KivoJigsawEventArchive::SetDataTyped(const KivoJigsawEventInstance& instance) {
    KivoEventArchive::SetDataTyped(instance);
    eventProgress_ = instance.GetEventProgress();
    if (Shared<KivoJigsawEventRewardsStatus> rewards = rewardsStatusTyped())
        rewards->SetTotalNumPiecesCompleted(instance.GetTotalCompletedPieces());
}

void KivoJigsawEventArchive::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventArchiveBase::SaveMyData(writer);
    writer.SetInt(EVENT_PROGRESS_KEY, eventProgress_);
}

// The base load comes first because the migration below reads the rewards record. With progress
// 12, a pending record and a total of 0, the total becomes 12 and the flag is cleared, so a later
// load does not copy again. A total above 0 is kept.
void KivoJigsawEventArchive::LoadMyData(KivoIStorageReader& reader) {
    KivoEventArchiveBase::LoadMyData(reader);
    eventProgress_ = reader.GetInt(EVENT_PROGRESS_KEY, 0);
    Shared<KivoJigsawEventRewardsStatus> rewards = rewardsStatusTyped();
    if (rewards && rewards->isPendingMigration() && rewards->totalPuzzlePiecesCompleted() == 0) {
        rewards->SetTotalNumPiecesCompleted(eventProgress_);
        rewards->setPendingMigration(false);
    }
}

// Two runs of one definition within the same calendar year count as the same event. A run from
// 2023 into 2024 differs from one that starts and ends in 2024.
bool KivoJigsawEventArchiveCollection::IsSameEventArchive(const KivoJigsawEventArchive& a,
                                                          const KivoJigsawEventArchive& b) {
    return a.eventDefinitionId() == b.eventDefinitionId() && a.startTime().year() == b.startTime().year() &&
           a.endTime().year() == b.endTime().year();
}

// Positive means a is ahead. Status 2 with 10 pieces beats status 1 with 40, since pieces matter
// only on equal status. If either record is missing, the progress alone decides.
int KivoJigsawEventArchiveCollection::CompareArchiveProgress(const KivoJigsawEventArchive& a,
                                                             const KivoJigsawEventArchive& b) {
    Shared<KivoJigsawEventRewardsStatus> ra = a.rewardsStatusTyped(), rb = b.rewardsStatusTyped();
    if (ra && rb) {
        if (int byStatus = Compare(int32_t(ra->puzzleStatus()), int32_t(rb->puzzleStatus()))) return byStatus;
        if (int byPieces = Compare(ra->totalPuzzlePiecesCompleted(), rb->totalPuzzlePiecesCompleted())) return byPieces;
    }
    return Compare(a.eventProgress(), b.eventProgress());
}

int32_t KivoJigsawEventArchiveCollection::GetNumPiecesCollected() const {
    int32_t total = 0;
    for (const Shared<KivoJigsawEventArchive>& archive : eventArchives) total += archive->GetTotalNumPiecesCollected();
    return total;
}

// The numeric value of puzzleStatus is used as the number of puzzles, so renumbering that enum
// would change this sum. Earned records with values 2 and 3 give 5; unearned ones add nothing.
int32_t KivoJigsawEventArchiveCollection::GetNumPuzzlesCompleted() const {
    int32_t total = 0;
    for (const Shared<KivoJigsawEventArchive>& archive : eventArchives)
        if (Shared<KivoJigsawEventRewardsStatus> rewards = archive->rewardsStatusTyped();
            rewards && rewards->IsRewardEarned())
            total += int32_t(rewards->puzzleStatus());
    return total;
}
