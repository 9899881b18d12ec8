#pragma once
#include <cstdint>
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/scene/DataAsset.h"

class DateTime;

/// The streak freezes held and the two reward schedules that earn them. The schedules share one
/// frequency; the capacity is twice the configured value.
class KivoStreakFreezeInventory : public DataAsset, public KivoISaveable {
    CORVANE_OBJECT(KivoStreakFreezeInventory, DataAsset)
  public:
    static constexpr const char* FREEZES_AVAILABLE_KEY = "FreezesAvailable";

    int32_t streakFrequency = 7;
    int32_t streakOffset = 7;
    /// Below 0 there is no second schedule.
    int32_t secondStreakOffset = 5;
    int32_t streakRequiredToUnlock = 3;
    int32_t maxFreezes = 4;

    int32_t freezesAvailable() const { return freezesAvailable_; }
    void set_freezesAvailable(int32_t value) { freezesAvailable_ = value; }

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    void Configure(int32_t frequency, int32_t offset, int32_t unlockStreak, int32_t capacity);
    /// The capacity; clamps the count into 0..capacity on the way, so later checks see a clamped count.
    int32_t GetMaximumFreezes();
    bool ShouldAwardStreakFreeze(int32_t streak);
    int32_t GetNextAwardStreak(int32_t currentStreak) const;
    bool IsSecondScheduleStreak(int32_t streak) const;
    int32_t GetNextSecondScheduleStreak(int32_t currentStreak) const;
    bool UseFreeze();
    /// The date lies a whole day or more before today and a freeze is held.
    bool IsFreezeAvailable(const DateTime& date);
    std::string GetFreezesAvailableDescription();
    /// The count before yesterday's freeze was spent.
    std::string GetFreezesAvailableExcludeYesterdayDescription();
    bool AwardFreeze();
    bool AwardFreezes(int32_t amount);
    bool CanAwardFreeze();

  private:
    int32_t freezesAvailable_ = 0;
};
