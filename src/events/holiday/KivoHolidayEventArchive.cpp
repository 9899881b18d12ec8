/*
 * Adds a holiday week's level progress to the base archive record: it is copied from the event
 * instance, stored under one key and summed over the records by the collection.
 */
#include "events/holiday/KivoHolidayEventArchive.h"

#include <string>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Exception.h"

void KivoHolidayEventArchive::SetDataTyped(const KivoHolidayEventInstance& instance) {
    KivoEventArchive::SetDataTyped(instance);
    eventProgress_ = instance.GetEventProgress();
}

Shared<KivoIEventRewardsStatus> KivoHolidayEventArchive::CreateEventRewardStatus() {
    return MakeShared<KivoHolidayEventRewardsStatus>();
}

void KivoHolidayEventArchive::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventArchiveBase::SaveMyData(writer);
    writer.SetInt(EVENT_PROGRESS_KEY, eventProgress_);
}

void KivoHolidayEventArchive::LoadMyData(KivoIStorageReader& reader) {
    KivoEventArchiveBase::LoadMyData(reader);
    // A missing key reads as 0 and is accepted. The field is assigned only after the check, so a
    // throw leaves the earlier progress in place.
    int32_t progress = reader.GetInt(EVENT_PROGRESS_KEY, 0);
    // Summed into the levels won over all weeks.
    if (progress < 0) throw FormatException("Negative holiday archive progress " + std::to_string(progress));
    eventProgress_ = progress;
}

int KivoHolidayEventArchiveCollection::GetNumDealsCompleted() const {
    int total = 0;
    // Records with 3, 0 and 5 give 8. A null entry is not tolerated here.
    for (const auto& record : eventArchives) total += record->eventProgress();
    return total;
}
