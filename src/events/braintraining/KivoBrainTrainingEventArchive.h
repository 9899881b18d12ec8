#pragma once
#include <cstdint>

#include "events/braintraining/KivoBrainTrainingEventInstance.h"
#include "events/framework/model/KivoEventArchive.h"
#include "events/framework/model/KivoEventArchiveCollection.h"

/// A finished brain-training event and the mini games won in it.
class KivoBrainTrainingEventArchive : public KivoEventArchive<KivoBrainTrainingEventInstance> {
  public:
    static constexpr const char* MINI_GAMES_COMPLETED_KEY = "MiniGamesCompleted";

    int32_t miniGamesCompleted = 0;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SetDataTyped(const KivoBrainTrainingEventInstance& instance) override;
    /// None when the record is of another class.
    Shared<KivoBrainTrainingEventRewardsStatus> rewardsStatusTyped() const {
        return rewardsStatus().As<KivoBrainTrainingEventRewardsStatus>();
    }
    KivoBrainTrainingEventBadgeTier highestBadgeTierCompleted() const;
    void SetMiniGamesCompleted(int32_t count) { miniGamesCompleted = count; }

  protected:
    Shared<KivoIEventRewardsStatus> CreateEventRewardStatus() override;
};

/// The finished brain-training events, one record each.
class KivoBrainTrainingEventArchiveCollection
    : public KivoEventArchiveCollection<KivoBrainTrainingEventArchive, KivoBrainTrainingEventInstance> {
  public:
    static constexpr const char* BRAIN_TRAINING_EVENTS_PREFIX = "BrainTrainingEvents";

    KivoBrainTrainingEventArchiveCollection() : KivoEventArchiveCollection(BRAIN_TRAINING_EVENTS_PREFIX) {}

    Shared<KivoBrainTrainingEventArchive> CreatEventArchive() override {
        return MakeShared<KivoBrainTrainingEventArchive>();
    }
    /// Mini games won over every record.
    int32_t GetNumMiniGamesCompleted() const;
};
