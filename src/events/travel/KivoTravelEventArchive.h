#pragma once
#include <cstdint>
#include <string>

#include "events/framework/model/KivoEventArchive.h"
#include "events/framework/model/KivoEventArchiveCollection.h"
#include "events/travel/KivoTravelEventInstance.h"

/// A finished travel occurrence and how many of its levels were won.
class KivoTravelEventArchive : public KivoEventArchive<KivoTravelEventInstance> {
  public:
    static constexpr const char* EVENT_PROGRESS_KEY = "EventProgress";

    int32_t eventProgress() const { return eventProgress_; }
    void SetDataTyped(const KivoTravelEventInstance& instance) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    /// None when the record is of another class.
    Shared<KivoTravelEventRewardsStatus> rewardsStatusTyped() const {
        return rewardsStatus().As<KivoTravelEventRewardsStatus>();
    }

  protected:
    Shared<KivoIEventRewardsStatus> CreateEventRewardStatus() override;

  private:
    int32_t eventProgress_ = 0;
};

/// The finished travel occurrences: one record per event and calendar year, the one with the most
/// progress.
class KivoTravelEventArchiveCollection
    : public KivoEventArchiveCollection<KivoTravelEventArchive, KivoTravelEventInstance> {
  public:
    explicit KivoTravelEventArchiveCollection(std::string prefix) : KivoEventArchiveCollection(std::move(prefix)) {}

    Shared<KivoTravelEventArchive> CreatEventArchive() override { return MakeShared<KivoTravelEventArchive>(); }
    /// A definition stands for one event a year: the same id with start and end in the same years.
    bool IsSameEventArchive(const KivoTravelEventArchive& a, const KivoTravelEventArchive& b) override {
        return a.eventDefinitionId() == b.eventDefinitionId() && a.startTime().year() == b.startTime().year() &&
               a.endTime().year() == b.endTime().year();
    }
    int CompareArchiveProgress(const KivoTravelEventArchive& a, const KivoTravelEventArchive& b) override {
        return a.eventProgress() < b.eventProgress() ? -1 : a.eventProgress() > b.eventProgress() ? 1 : 0;
    }
    /// Levels won over every record.
    int GetNumDealsCompleted() const;
};
