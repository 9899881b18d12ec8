#pragma once
#include <cstdint>
#include <string>

#include "events/framework/model/KivoEventArchive.h"
#include "events/framework/model/KivoEventArchiveCollection.h"
#include "events/souvenir/KivoTravelSouvenirEventInstance.h"

/// A finished souvenir occurrence and how many of its levels were won.
class KivoTravelSouvenirEventArchive : public KivoEventArchive<KivoTravelSouvenirEventInstance> {
  public:
    static constexpr const char* EVENT_PROGRESS_KEY = "EventProgress";

    int32_t eventProgress() const { return eventProgress_; }
    void SetDataTyped(const KivoTravelSouvenirEventInstance& instance) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    /// None when the record is of another class.
    Shared<KivoTravelSouvenirEventRewardsStatus> rewardsStatusTyped() const {
        return rewardsStatus().As<KivoTravelSouvenirEventRewardsStatus>();
    }

  protected:
    Shared<KivoIEventRewardsStatus> CreateEventRewardStatus() override;

  private:
    int32_t eventProgress_ = 0;
};

/// The finished souvenir occurrences: one record per event and calendar year, the one with the
/// most progress.
class KivoTravelSouvenirEventArchiveCollection
    : public KivoEventArchiveCollection<KivoTravelSouvenirEventArchive, KivoTravelSouvenirEventInstance> {
  public:
    explicit KivoTravelSouvenirEventArchiveCollection(std::string prefix)
        : KivoEventArchiveCollection(std::move(prefix)) {}

    Shared<KivoTravelSouvenirEventArchive> CreatEventArchive() override {
        return MakeShared<KivoTravelSouvenirEventArchive>();
    }
    bool IsSameEventArchive(const KivoTravelSouvenirEventArchive& a, const KivoTravelSouvenirEventArchive& b) override {
        return a.eventDefinitionId() == b.eventDefinitionId() && a.startTime().year() == b.startTime().year() &&
               a.endTime().year() == b.endTime().year();
    }
    int CompareArchiveProgress(const KivoTravelSouvenirEventArchive& a,
                               const KivoTravelSouvenirEventArchive& b) override {
        return a.eventProgress() < b.eventProgress() ? -1 : a.eventProgress() > b.eventProgress() ? 1 : 0;
    }
    /// Levels won over every record.
    int GetNumDealsCompleted() const;
};
