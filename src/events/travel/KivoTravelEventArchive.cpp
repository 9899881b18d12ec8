/*
 * Copies the progress count of a live occurrence into its record, stores and restores it after the
 * base class's data, and sums the counts over a collection's records.
 */
#include "events/travel/KivoTravelEventArchive.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

void KivoTravelEventArchive::SetDataTyped(const KivoTravelEventInstance& instance) {
    KivoEventArchive::SetDataTyped(instance);
    eventProgress_ = instance.GetEventProgress();
}

Shared<KivoIEventRewardsStatus> KivoTravelEventArchive::CreateEventRewardStatus() {
    return MakeShared<KivoTravelEventRewardsStatus>();
}

void KivoTravelEventArchive::SaveMyData(KivoIStorageWriter& writer) {
    // Base data goes first here and in LoadMyData, so both keep the same order.
    KivoEventArchiveBase::SaveMyData(writer);
    writer.SetInt(EVENT_PROGRESS_KEY, eventProgress_);
}

void KivoTravelEventArchive::LoadMyData(KivoIStorageReader& reader) {
    KivoEventArchiveBase::LoadMyData(reader);
    // Progress is 0 when the key is absent.
    eventProgress_ = reader.GetInt(EVENT_PROGRESS_KEY, 0);
}

int KivoTravelEventArchiveCollection::GetNumDealsCompleted() const {
    int total = 0;
    for (const auto& record : eventArchives) total += record->eventProgress();
    return total;
}
