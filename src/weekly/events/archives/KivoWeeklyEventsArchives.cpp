/*
 * Keeps the list of week records and answers questions about years and totals by walking it.
 * Writing a week updates the record that holds its start date or appends a new one, so the list
 * follows the order of writing, not the calendar. Totals are counted on demand and so cannot drift
 * from the records. Saving names each record by its position and stores the count, which loading
 * needs to know how many to read.
 */
#include "weekly/events/archives/KivoWeeklyEventsArchives.h"

#include <string>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"

void KivoWeeklyEventsArchives::SetDataForWeek(const DateTime& startDate, const DateTime& endDate, int32_t definitionId,
                                              KivoWeeklyEventBadgeStatus badgeEarnedStatus, bool viewed,
                                              int32_t dealsCompleted, bool eventCompleted,
                                              KivoWeeklyEventType eventType) {
    // Matched by containment, not by equal dates: a start date inside a recorded week updates that
    // record and replaces its bounds.
    Shared<KivoWeeklyEventsWeekArchive> week = GetArchiveForWeek(startDate);
    if (!week) {
        week = MakeShared<KivoWeeklyEventsWeekArchive>();
        weekArchives.push_back(week);
    }
    week->definitionId = definitionId;
    week->startDate = startDate;
    week->endDate = endDate;
    // The viewed flag belongs to the best badge: a lesser one leaves both as they are.
    if (badgeEarnedStatus > week->badgeEarnedStatus) {
        // A new record starts at NONE, so a first write with NONE does not take over the viewed
        // flag either.
        week->badgeEarnedStatus = badgeEarnedStatus;
        week->viewed = viewed;
    }
    // These take the newest values whatever the badge did.
    week->hasBeenCompleted = eventCompleted;
    week->dealsCompleted = dealsCompleted;
    week->eventType = eventType;
}

// Hands out the stored record itself, so changes made through it are part of the next save. Null
// when no week holds the date.
Shared<KivoWeeklyEventsWeekArchive> KivoWeeklyEventsArchives::GetArchiveForWeek(const DateTime& date) const {
    for (auto it = weekArchives.rbegin(); it != weekArchives.rend(); ++it)
        if ((*it)->Contains(date)) return *it;
    return {};
}

std::vector<Shared<KivoWeeklyEventsWeekArchive>> KivoWeeklyEventsArchives::GetWeekArchivesForYear(
    const DateTime& year) const {
    std::vector<Shared<KivoWeeklyEventsWeekArchive>> out;
    // The start date alone decides: a week from 29 December to 4 January belongs to the old year.
    for (const auto& week : weekArchives)
        if (week->startDate.year() == year.year()) out.push_back(week);
    return out;
}

void KivoWeeklyEventsArchives::SetYearViewed(const DateTime& year) {
    for (const auto& week : weekArchives)
        if (week->startDate.year() == year.year()) week->viewed = true;
}

std::optional<DateTime> KivoWeeklyEventsArchives::oldestYearOnRecord() const {
    std::optional<DateTime> oldest;
    // The whole list is compared because its order is not by date. The answer is a week's full
    // start date, not the first day of its year.
    for (const auto& week : weekArchives)
        if (!oldest || week->startDate < *oldest) oldest = week->startDate;
    return oldest;
}

DateTime KivoWeeklyEventsArchives::GetOldestViewableYear(const DateTime& argCurrentTime) const {
    const DateTime from = oldestYearOnRecord().value_or(argCurrentTime);
    const DateTime firstDay(from.year(), 1, 1);
    const DateTime device = KivoDateTime::Now();
    // An oldest record from June gives 1 January of its year. If the device clock stands before
    // that day, the clock's time is returned, so the result never lies after it.
    return device < firstDay ? device : firstDay;
}

int32_t KivoWeeklyEventsArchives::GetNumBadgesEarned() const {
    int32_t n = 0;
    for (const auto& week : weekArchives)
        if (week->badgeEarnedStatus != KivoWeeklyEventBadgeStatus::NONE) ++n;
    return n;
}

int32_t KivoWeeklyEventsArchives::GetNumDealsCompleted() const {
    int32_t n = 0;
    for (const auto& week : weekArchives) n += week->dealsCompleted;
    return n;
}

int32_t KivoWeeklyEventsArchives::GetTotalNumCompletedEvents() const {
    int32_t n = 0;
    for (const auto& week : weekArchives)
        if (week->hasBeenCompleted) ++n;
    return n;
}

void KivoWeeklyEventsArchives::SaveMyData(KivoIStorageWriter& writer) {
    // Every record uses the same keys, so the position as prefix keeps them apart; LoadMyData must
    // build the same prefixes.
    for (size_t i = 0; i < weekArchives.size(); ++i) writer.SaveMyDataWithPrefix(*weekArchives[i], std::to_string(i));
    writer.SetInt(NUM_WEEK_ARCHIVES_KEY, int32_t(weekArchives.size()));
}

void KivoWeeklyEventsArchives::LoadMyData(KivoIStorageReader& reader) {
    weekArchives.clear();
    // No stored count reads as 0 and leaves the list empty.
    const int32_t count = reader.GetInt(NUM_WEEK_ARCHIVES_KEY, 0);
    for (int32_t i = 0; i < count; ++i) {
        auto week = MakeShared<KivoWeeklyEventsWeekArchive>();
        reader.LoadMyDataWithPrefix(*week, std::to_string(i));
        weekArchives.push_back(week);
    }
}
