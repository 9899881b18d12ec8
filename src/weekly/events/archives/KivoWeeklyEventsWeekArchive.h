/*
 * Describes one event week as plain fields that the owner of the record fills in and that are
 * saved and loaded with it. The date test relies on the start not lying after the end.
 */
#pragma once
#include <cstdint>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "weekly/events/data/KivoWeeklyEventsData.h"

// The numbers are written to saves, so they must keep their meaning; 0 is not a valid type.
enum class KivoWeeklyEventType : int32_t { TRAVEL = 1, HOLIDAY = 2 };
ENUM_NAMES(KivoWeeklyEventType, TRAVEL, HOLIDAY)

/// What the player did in one event week.
class KivoWeeklyEventsWeekArchive : public KivoISaveable {
  public:
    int32_t definitionId = 0;
    /// Sunday 00:00.
    DateTime startDate;
    /// The week's last second.
    DateTime endDate;
    // NONE is the starting point from which a week's badge is raised.
    KivoWeeklyEventBadgeStatus badgeEarnedStatus = KivoWeeklyEventBadgeStatus::NONE;
    bool viewed = false;
    int32_t dealsCompleted = 0;
    KivoWeeklyEventType eventType = KivoWeeklyEventType::HOLIDAY;
    bool hasBeenCompleted = false;

    static bool IsSameWeek(const KivoWeeklyEventsWeekArchive& a, const KivoWeeklyEventsWeekArchive& b);
    /// Both ends belong to the week.
    bool Contains(const DateTime& date) const { return startDate <= date && date <= endDate; }

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};
