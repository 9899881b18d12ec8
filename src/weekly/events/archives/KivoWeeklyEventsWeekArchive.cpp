/*
 * Saves and loads one week record under fixed keys, and compares two records. Both enums are
 * stored as plain integers, so the numbers of their enumerators are part of the save format.
 * Loading gives each missing key a default, and derives the completed flag from the badge when its
 * own key is missing.
 */
#include "weekly/events/archives/KivoWeeklyEventsWeekArchive.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

namespace {
// Changing one of these texts makes existing saves fall back to the default for that value. They
// are the same for each record, so the owner's prefix must tell records apart.
constexpr const char* ID_KEY = "Id";
constexpr const char* START_DATE_KEY = "StartDate";
constexpr const char* END_DATE_KEY = "EndDate";
constexpr const char* VIEWED_KEY = "Viewed";
constexpr const char* BADGE_EARNED_KEY = "BadgeEarned";
constexpr const char* DEALS_COMPLETED_KEY = "DealsCompleted";
constexpr const char* EVENT_COMPLETED_KEY = "EventCompleted";
constexpr const char* EVENT_TYPE_KEY = "EventType";
}  // namespace

// Compares identity only: records with the same definition and dates match even when badge, deals
// or viewed flag differ.
bool KivoWeeklyEventsWeekArchive::IsSameWeek(const KivoWeeklyEventsWeekArchive& a,
                                             const KivoWeeklyEventsWeekArchive& b) {
    return a.definitionId == b.definitionId && a.startDate.ticks() == b.startDate.ticks() &&
           a.endDate.ticks() == b.endDate.ticks();
}

void KivoWeeklyEventsWeekArchive::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(ID_KEY, definitionId);
    writer.SetDateTime(START_DATE_KEY, startDate);
    writer.SetDateTime(END_DATE_KEY, endDate);
    writer.SetBool(VIEWED_KEY, viewed);
    writer.SetInt(BADGE_EARNED_KEY, int32_t(badgeEarnedStatus));
    writer.SetInt(DEALS_COMPLETED_KEY, dealsCompleted);
    writer.SetBool(EVENT_COMPLETED_KEY, hasBeenCompleted);
    writer.SetInt(EVENT_TYPE_KEY, int32_t(eventType));
}

void KivoWeeklyEventsWeekArchive::LoadMyData(KivoIStorageReader& reader) {
    definitionId = reader.GetInt(ID_KEY, 0);
    startDate = reader.GetDateTime(START_DATE_KEY, DateTime());
    endDate = reader.GetDateTime(END_DATE_KEY, DateTime());
    viewed = reader.GetBool(VIEWED_KEY, false);
    // Must be read before the completed flag, whose fallback depends on it. The number is cast
    // without a range check.
    badgeEarnedStatus = KivoWeeklyEventBadgeStatus(reader.GetInt(BADGE_EARNED_KEY, 0));
    dealsCompleted = reader.GetInt(DEALS_COMPLETED_KEY, 0);
    eventType = KivoWeeklyEventType(reader.GetInt(EVENT_TYPE_KEY, int32_t(KivoWeeklyEventType::HOLIDAY)));
    // Saves from before the flag existed knew a week as complete by its third badge.
    if (reader.HasKey(EVENT_COMPLETED_KEY))
        hasBeenCompleted = reader.GetBool(EVENT_COMPLETED_KEY, false);
    else
        hasBeenCompleted = badgeEarnedStatus == KivoWeeklyEventBadgeStatus::ThirdBadge;
}
