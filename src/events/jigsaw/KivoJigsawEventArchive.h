#pragma once
#include <cstdint>
#include <string>

#include "events/framework/model/KivoEventArchive.h"
#include "events/framework/model/KivoEventArchiveCollection.h"
#include "events/jigsaw/KivoJigsawEventInstance.h"
#include "events/jigsaw/KivoJigsawEventRewardsStatus.h"

/// A finished jigsaw event: the placed pieces of its last puzzle and, in the shared rewards
/// record, the puzzles earned and the pieces placed over the run.
class KivoJigsawEventArchive : public KivoEventArchive<KivoJigsawEventInstance> {
  public:
    static constexpr const char* EVENT_PROGRESS_KEY = "EventProgress";

    int32_t eventProgress() const { return eventProgress_; }
    void setEventProgress(int32_t progress) { eventProgress_ = progress; }
    /// None when the record is of another class.
    Shared<KivoJigsawEventRewardsStatus> rewardsStatusTyped() const {
        return rewardsStatus().As<KivoJigsawEventRewardsStatus>();
    }
    int32_t GetTotalNumPiecesCollected() const;

    void SaveMyData(KivoIStorageWriter& writer) override;
    /// A rewards record of the single-puzzle layout takes its piece count from the progress.
    void LoadMyData(KivoIStorageReader& reader) override;
    /// The status' piece count becomes the pieces placed over the run.
    void SetDataTyped(const KivoJigsawEventInstance& instance) override;

  protected:
    Shared<KivoIEventRewardsStatus> CreateEventRewardStatus() override;

  private:
    int32_t eventProgress_ = 0;
};

/// The finished jigsaw events: one record per week, the one with the most progress.
class KivoJigsawEventArchiveCollection
    : public KivoEventArchiveCollection<KivoJigsawEventArchive, KivoJigsawEventInstance> {
  public:
    explicit KivoJigsawEventArchiveCollection(std::string prefix) : KivoEventArchiveCollection(std::move(prefix)) {}

    Shared<KivoJigsawEventArchive> CreatEventArchive() override { return MakeShared<KivoJigsawEventArchive>(); }
    /// The same definition with start and end in the same calendar years.
    bool IsSameEventArchive(const KivoJigsawEventArchive& a, const KivoJigsawEventArchive& b) override;
    /// Puzzles earned, then pieces placed, then the last puzzle's progress.
    int CompareArchiveProgress(const KivoJigsawEventArchive& a, const KivoJigsawEventArchive& b) override;

    int32_t GetNumPiecesCollected() const;
    int32_t GetNumPuzzlesCompleted() const;
};
