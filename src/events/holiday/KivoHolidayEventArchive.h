#pragma once
#include <cstdint>

#include "events/framework/model/KivoEventArchive.h"
#include "events/framework/model/KivoEventArchiveCollection.h"
#include "events/holiday/KivoHolidayEventInstance.h"

/// A finished holiday week and how many of its levels were won.
class KivoHolidayEventArchive : public KivoEventArchive<KivoHolidayEventInstance> {
  public:
    static constexpr const char* EVENT_PROGRESS_KEY = "EventProgress";

    int32_t eventProgress() const { return eventProgress_; }
    void SetDataTyped(const KivoHolidayEventInstance& instance) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// A negative stored progress is damage: throws FormatException.
    void LoadMyData(KivoIStorageReader& reader) override;
    /// None when the record is of another class.
    Shared<KivoHolidayEventRewardsStatus> rewardsStatusTyped() const {
        return rewardsStatus().As<KivoHolidayEventRewardsStatus>();
    }

  protected:
    Shared<KivoIEventRewardsStatus> CreateEventRewardStatus() override;

  private:
    int32_t eventProgress_ = 0;
};

/// The finished holiday weeks, one record each, the one with the most progress.
class KivoHolidayEventArchiveCollection
    : public KivoEventArchiveCollection<KivoHolidayEventArchive, KivoHolidayEventInstance> {
  public:
    static constexpr const char* HOLIDAY_EVENTS_PREFIX = "HolidayEvents";

    explicit KivoHolidayEventArchiveCollection(std::string prefix = HOLIDAY_EVENTS_PREFIX)
        : KivoEventArchiveCollection(std::move(prefix)) {}

    Shared<KivoHolidayEventArchive> CreatEventArchive() override { return MakeShared<KivoHolidayEventArchive>(); }
    /// By progress alone, so only strictly more progress replaces a stored record.
    int CompareArchiveProgress(const KivoHolidayEventArchive& a, const KivoHolidayEventArchive& b) override {
        return a.eventProgress() < b.eventProgress() ? -1 : a.eventProgress() > b.eventProgress() ? 1 : 0;
    }
    /// Levels won over every record.
    int GetNumDealsCompleted() const;
};
