/*
 * Keeps an event type's completed occurrences in a map by completion date and moves them to and
 * from storage. Saving writes a count, then a flag and the fields of each record under its number.
 * Loading walks the same numbers and files each filled record through AddCompletedArchive.
 */
#include "dynamicevents/TavoDynamicEventHistoricArchiveBase.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dynamicevents/TavoDynamicEventDefinitionBase.h"
#include "engine/base/Format.h"

namespace {
constexpr std::string_view kDateCompletedKey = "DATE_COMPLETED";
constexpr std::string_view kEngagedKey = "ENGAGED_WITH_EVENT";
constexpr std::string_view kCountKey = "NumEntries";
constexpr std::string_view kEntryKey = "Entry_{0}";
constexpr std::string_view kEntryPrefix = "Entry_{0}_";
}  // namespace

void TavoDynamicEventCompletedArchiveBase::LoadMyData(KivoIStorageReader& reader) {
    dateCompleted_ = reader.GetDateTime(kDateCompletedKey, DateTime::MinValue);
    // A stored record without this key counts as engaged, although a newly made one starts as
    // false.
    engagedWithEvent = reader.GetBool(kEngagedKey, true);
}

void TavoDynamicEventCompletedArchiveBase::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime(kDateCompletedKey, dateCompleted_);
    writer.SetBool(kEngagedKey, engagedWithEvent);
}

void TavoDynamicEventHistoricArchiveBase::AddCompletedArchive(Shared<TavoDynamicEventCompletedArchiveBase> archive) {
    if (!archive) return;
    // The date is copied out first, so that the key does not depend on the handle being moved
    // from.
    const DateTime date = archive->dateCompleted();
    completedArchives[date] = std::move(archive);
}

void TavoDynamicEventHistoricArchiveBase::LoadMyData(KivoIStorageReader& reader) {
    const int count = reader.GetInt(kCountKey, 0);
    for (int i = 0; i < count; ++i) {
        Shared<TavoDynamicEventCompletedArchiveBase> record = CreateCompletedArchive(std::nullopt);
        if (!record) break;
        // A missing flag ends the history there: what follows may be half written.
        if (!reader.GetBool(Format(kEntryKey, i), false)) break;
        // Filling comes before filing because the map key is the date read here. With a count of 3
        // and no flag for Entry_1, only Entry_0 is kept.
        reader.LoadMyDataWithPrefix(*record, Format(kEntryPrefix, i));
        AddCompletedArchive(std::move(record));
    }
}

void TavoDynamicEventHistoricArchiveBase::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(kCountKey, static_cast<int>(completedArchives.size()));
    int i = 0;
    for (auto& [date, record] : completedArchives) {
        writer.SetBool(Format(kEntryKey, i), true);
        writer.SaveMyDataWithPrefix(*record, Format(kEntryPrefix, i));
        ++i;
    }
}
