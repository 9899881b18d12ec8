/*
 * Copies the mini game count of a finished event into a record, stores and reloads it after the
 * base class's data, and sums it over a collection. The badge tier is not stored here but read
 * from the rewards status, whose class CreateEventRewardStatus picks.
 */
#include "events/braintraining/KivoBrainTrainingEventArchive.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

void KivoBrainTrainingEventArchive::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventArchiveBase::SaveMyData(writer);
    writer.SetInt(MINI_GAMES_COMPLETED_KEY, miniGamesCompleted);
}

void KivoBrainTrainingEventArchive::LoadMyData(KivoIStorageReader& reader) {
    KivoEventArchiveBase::LoadMyData(reader);
    miniGamesCompleted = reader.GetInt(MINI_GAMES_COMPLETED_KEY, 0);
}

void KivoBrainTrainingEventArchive::SetDataTyped(const KivoBrainTrainingEventInstance& instance) {
    KivoEventArchive::SetDataTyped(instance);
    miniGamesCompleted = instance.totalMiniGamesCompleted;
}

Shared<KivoIEventRewardsStatus> KivoBrainTrainingEventArchive::CreateEventRewardStatus() {
    return MakeShared<KivoBrainTrainingEventRewardsStatus>();
}

KivoBrainTrainingEventBadgeTier KivoBrainTrainingEventArchive::highestBadgeTierCompleted() const {
    Shared<KivoBrainTrainingEventRewardsStatus> status = rewardsStatusTyped();
    // A missing status, or one of another class, reads as NONE, the same answer as for an event
    // without a badge.
    return status ? status->highestCompletedBadgeTier : KivoBrainTrainingEventBadgeTier::NONE;
}

int32_t KivoBrainTrainingEventArchiveCollection::GetNumMiniGamesCompleted() const {
    int32_t total = 0;
    for (const auto& record : eventArchives) total += record->miniGamesCompleted;
    return total;
}
