#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "weekly/events/archives/KivoWeeklyEventsWeekArchive.h"

/// One record per event week the player took part in, in the order the weeks were first written.
/// Records are only added and updated; a week's badge never goes down.
class KivoWeeklyEventsArchives : public KivoISaveable {
  public:
    static constexpr const char* NUM_WEEK_ARCHIVES_KEY = "KivoWeeklyEventsArchiveNumWeekArchives";

    std::vector<Shared<KivoWeeklyEventsWeekArchive>> weekArchives;

    void SetDataForWeek(const DateTime& startDate, const DateTime& endDate, int32_t definitionId,
                        KivoWeeklyEventBadgeStatus badgeEarnedStatus, bool viewed, int32_t dealsCompleted,
                        bool eventCompleted, KivoWeeklyEventType eventType);
    /// The latest added record whose week holds the date.
    Shared<KivoWeeklyEventsWeekArchive> GetArchiveForWeek(const DateTime& date) const;
    const std::vector<Shared<KivoWeeklyEventsWeekArchive>>& GetWeekArchives() const { return weekArchives; }
    std::vector<Shared<KivoWeeklyEventsWeekArchive>> GetWeekArchivesForYear(const DateTime& year) const;
    void SetYearViewed(const DateTime& year);
    std::optional<DateTime> oldestYearOnRecord() const;
    DateTime GetOldestViewableYear(const DateTime& argCurrentTime) const;
    DateTime GetNewestViewableYear(const DateTime& argCurrentTime) const { return argCurrentTime; }
    int32_t GetNumBadgesEarned() const;
    int32_t GetNumDealsCompleted() const;
    int32_t GetTotalNumCompletedEvents() const;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};
