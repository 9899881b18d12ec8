/*
 * Keeps one event type's archive records, answers questions about them and saves them under that
 * type's key prefix. The code here works on untyped records and reaches the stored list through
 * virtual hooks such as ArchiveAt and AppendArchive, which the typed template implements. List
 * queries return new vectors in stored order whose elements share the stored records.
 */
#include "events/framework/model/KivoEventArchiveCollection.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "events/framework/model/KivoSavedRecords.h"
#include "util/core/KivoUtil.h"

std::vector<Shared<KivoIEventArchive>> KivoEventArchiveCollectionBase::GetEventArchives() const {
    std::vector<Shared<KivoIEventArchive>> out;
    for (size_t i = 0; i < ArchiveCount(); ++i) out.push_back(Shared<KivoIEventArchive>(ArchiveAt(i)));
    return out;
}

std::vector<Shared<KivoIEventArchive>> KivoEventArchiveCollectionBase::GetEventArchivesForYear(
    const DateTime& date) const {
    std::vector<Shared<KivoIEventArchive>> out;
    for (size_t i = 0; i < ArchiveCount(); ++i) {
        auto record = ArchiveAt(i);
        // Only the start decides the year: an event running from 30 December 2022 to 2 January
        // 2023 is listed under 2022 and not under 2023.
        if (record->startTime().year() == date.year()) out.push_back(Shared<KivoIEventArchive>(record));
    }
    return out;
}

std::vector<Shared<KivoIEventArchive>> KivoEventArchiveCollectionBase::GetEventArchivesForDate(
    const DateTime& date) const {
    std::vector<Shared<KivoIEventArchive>> out;
    for (size_t i = 0; i < ArchiveCount(); ++i) {
        auto record = ArchiveAt(i);
        // Both ends count as inside, so a date equal to the start or the end tick matches.
        if (record->startTime().ticks() <= date.ticks() && record->endTime().ticks() >= date.ticks())
            out.push_back(Shared<KivoIEventArchive>(record));
    }
    return out;
}

int KivoEventArchiveCollectionBase::GetTotalNumCompletedEvents() const {
    int n = 0;
    for (size_t i = 0; i < ArchiveCount(); ++i)
        if (ArchiveAt(i)->eventCompleted()) ++n;
    return n;
}

int KivoEventArchiveCollectionBase::GetNumRewardsEarned() const {
    int n = 0;
    for (size_t i = 0; i < ArchiveCount(); ++i) {
        auto rewards = ArchiveAt(i)->rewardsStatus();
        if (rewards && rewards->IsRewardEarned()) ++n;
    }
    return n;
}

// Gives the full start time of the earliest record, not a year's first day, and nothing when the
// list is empty.
std::optional<DateTime> KivoEventArchiveCollectionBase::oldestYearOnRecord() const {
    std::optional<DateTime> oldest;
    for (size_t i = 0; i < ArchiveCount(); ++i) {
        DateTime start = ArchiveAt(i)->startTime();
        if (!oldest || start.ticks() < oldest->ticks()) oldest = start;
    }
    return oldest;
}

DateTime KivoEventArchiveCollectionBase::GetOldestViewableYear(const DateTime& currentTime) const {
    // An empty list falls back to the year of currentTime.
    DateTime firstDay = KivoUtil::GetFirstDayOfYear(oldestYearOnRecord().value_or(currentTime));
    DateTime now = KivoDateTime::Now();
    // Keeps the result from lying after the present: if the clock reads 2020 while the oldest
    // record starts in 2021, the current time is returned.
    return now.ticks() < firstDay.ticks() ? now : firstDay;
}

bool KivoEventArchiveCollectionBase::AddOrUpdateRecord(const Shared<KivoEventArchiveBase>& record) {
    for (size_t i = 0; i < ArchiveCount(); ++i) {
        auto stored = ArchiveAt(i);
        if (!SameRecord(*stored, *record)) continue;
        // With the default ranking, a completed record replaces an uncompleted one (1), while two
        // completed ones tie (0) and the stored one stays.
        if (CompareRecords(*record, *stored) < 1) return false;
        ReplaceArchive(i, record);
        return true;
    }
    AppendArchive(record);
    return true;
}

void KivoEventArchiveCollectionBase::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(AppendEventsTypePrefix(NUM_EVENT_ARCHIVES_KEY), static_cast<int32_t>(ArchiveCount()));
    // The index becomes part of the key, so the first record goes under the type prefix followed
    // by Archive_0. LoadMyData must build the same keys.
    for (size_t i = 0; i < ArchiveCount(); ++i)
        writer.SaveMyDataWithPrefix(*ArchiveAt(i), AppendEventsTypePrefix(Format(EVENT_ARCHIVE_PREFIX, i)));
}

void KivoEventArchiveCollectionBase::LoadMyData(KivoIStorageReader& reader) {
    ClearArchives();
    // The three key names passed below repeat private constants of KivoEventArchiveBase and must
    // be changed together with them.
    KivoSavedRecords::Load(
        reader, EVENTS_TYPE_PREFIX + " archive", AppendEventsTypePrefix(NUM_EVENT_ARCHIVES_KEY),
        [this](int i) { return AppendEventsTypePrefix(Format(EVENT_ARCHIVE_PREFIX, i)); },
        {"EventDefinition", "StartTime", "EndTime"},
        [this, &reader](int i) {
            Shared<KivoEventArchiveBase> record = MakeArchive();
            // False reports that no record was added for this index.
            if (!record) return false;
            reader.LoadMyDataWithPrefix(*record, AppendEventsTypePrefix(Format(EVENT_ARCHIVE_PREFIX, i)));
            AppendArchive(record);
            return true;
        });
}
