/*
 * Keeps the reward state of a garden week behind the framework's reward interface. The earned,
 * value and new-badge answers are read straight from gardenStatus and newlyEarnedBadge, the two
 * fields that are saved.
 */
#pragma once
#include <cstdint>

#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"

/// How many gardens of an occurrence have had their reward collected; it also picks the pot
/// (1 bronze, 2 silver, 3 gold).
enum class KivoRoyalGardenEventGardenStatus : int32_t {
    // These numbers are written to storage and added up as garden counts, so a value must not be
    // renumbered. NONE also serves as the default for a missing key.
    NONE = 0,
    FirstGarden = 1,
    SecondGarden = 2,
    ThirdGarden = 3,
};
ENUM_NAMES(KivoRoyalGardenEventGardenStatus, NONE, FirstGarden, SecondGarden, ThirdGarden)

/// What one garden occurrence earned.
class KivoRoyalGardenEventRewardsStatus : public KivoIEventRewardsStatus {
  public:
    static constexpr const char* GARDEN_STATUS_KEY = "GardenStatus";
    static constexpr const char* NEWLY_EARNED_BADGE_KEY = "NewlyEarnedBadge";

    KivoRoyalGardenEventGardenStatus gardenStatus = KivoRoyalGardenEventGardenStatus::NONE;
    bool newlyEarnedBadge = false;
    /// Kept in memory only.
    DateTime earnedDate = DateTime::MinValue;

    // Any collected garden counts as a reward: FirstGarden is already enough.
    bool IsRewardEarned() const override { return gardenStatus != KivoRoyalGardenEventGardenStatus::NONE; }
    int GetCurrentRewardStatusValue() const override { return int(gardenStatus); }
    bool IsNewlyEarned() const override { return newlyEarnedBadge; }
    void SetNewlyEarned(bool flag) override { newlyEarnedBadge = flag; }
    DateTime GetRewardEarnedDateTime() const override { return earnedDate; }
    void SetRewardEarnedDateTime(const DateTime& date) override { earnedDate = date; }

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};
