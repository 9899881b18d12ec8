/*
 * Writes an occurrence's progress to storage and reads it back under four keys that both
 * directions share. A date still at its default value is left out of the save, and the load
 * supplies that same default for an absent key, so an unset date survives the round trip.
 */
#include "dynamicevents/TavoDynamicEventProgressArchiveBase.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

namespace {
constexpr std::string_view kStartDateKey = "START_DATE";
constexpr std::string_view kEndDateKey = "END_DATE";
constexpr std::string_view kViewedFinishedKey = "VIEWED_FINISHED_EVENT";
constexpr std::string_view kViewedHubKey = "HAS_VIEWED_EVENT_HUB";

void SetIfSet(KivoIStorageWriter& writer, std::string_view key, const DateTime& value) {
    if (value != DateTime()) writer.SetDateTime(key, value);
}
}  // namespace

void TavoDynamicEventProgressArchiveBase::LoadMyData(KivoIStorageReader& reader) {
    scheduledStartDate = reader.GetDateTime(kStartDateKey, DateTime());
    scheduledEndDate = reader.GetDateTime(kEndDateKey, DateTime());
    viewedFinishedEvent = reader.GetDateTime(kViewedFinishedKey, DateTime());
    hasViewedEventHub = reader.GetBool(kViewedHubKey, false);
}

void TavoDynamicEventProgressArchiveBase::SaveMyData(KivoIStorageWriter& writer) {
    SetIfSet(writer, kStartDateKey, scheduledStartDate);
    SetIfSet(writer, kEndDateKey, scheduledEndDate);
    SetIfSet(writer, kViewedFinishedKey, viewedFinishedEvent);
    // Written even when false, so a save states the flag outright.
    writer.SetBool(kViewedHubKey, hasViewedEventHub);
}
