#pragma once
#include <cstdint>
#include <string>

#include "events/framework/model/KivoEventArchive.h"
#include "events/framework/model/KivoEventArchiveCollection.h"
#include "events/garden/KivoRoyalGardenEventInstance.h"
#include "events/garden/KivoRoyalGardenEventRewardsStatus.h"

/// A finished garden occurrence: the tier it reached, and in the shared rewards record the
/// gardens collected.
class KivoRoyalGardenEventArchive : public KivoEventArchive<KivoRoyalGardenEventInstance> {
  public:
    static constexpr const char* EVENT_PROGRESS_KEY = "EventProgress";

    int32_t eventProgress = 0;

    /// None when the record is of another class.
    Shared<KivoRoyalGardenEventRewardsStatus> rewardsStatusTyped() const {
        return rewardsStatus().As<KivoRoyalGardenEventRewardsStatus>();
    }

    void SetDataTyped(const KivoRoyalGardenEventInstance& instance) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  protected:
    Shared<KivoIEventRewardsStatus> CreateEventRewardStatus() override;
};

/// The finished garden occurrences: one record per definition and years, the one furthest on.
class KivoRoyalGardenEventArchiveCollection
    : public KivoEventArchiveCollection<KivoRoyalGardenEventArchive, KivoRoyalGardenEventInstance> {
  public:
    explicit KivoRoyalGardenEventArchiveCollection(std::string prefix)
        : KivoEventArchiveCollection(std::move(prefix)) {}

    Shared<KivoRoyalGardenEventArchive> CreatEventArchive() override {
        return MakeShared<KivoRoyalGardenEventArchive>();
    }
    /// The same definition with start and end in the same calendar years.
    bool IsSameEventArchive(const KivoRoyalGardenEventArchive& a, const KivoRoyalGardenEventArchive& b) override;
    /// Gardens collected, then the tier reached.
    int CompareArchiveProgress(const KivoRoyalGardenEventArchive& a, const KivoRoyalGardenEventArchive& b) override;
    /// The sum of every record's garden status.
    int32_t GetNumGardensCompleted() const;
};
