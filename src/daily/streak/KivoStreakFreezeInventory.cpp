/*
 * Keeps a count of held freezes within a capacity and works out from streak lengths when a freeze
 * falls due. The first schedule pays at the unlock streak and then at the offset and every
 * streakFrequency days after it; the second has its own offset and the same frequency. The
 * schedule methods add nothing themselves: a caller follows up with AwardFreeze or AwardFreezes.
 * Saving covers the count, not the schedule settings.
 */
#include "daily/streak/KivoStreakFreezeInventory.h"

#include <algorithm>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoStreakFreezeInventory) {
    r.Field("streakFrequency", &KivoStreakFreezeInventory::streakFrequency);
    r.Field("streakOffset", &KivoStreakFreezeInventory::streakOffset);
    r.Field("secondStreakOffset", &KivoStreakFreezeInventory::secondStreakOffset);
    r.Field("streakRequiredToUnlock", &KivoStreakFreezeInventory::streakRequiredToUnlock);
    r.Field("maxFreezes", &KivoStreakFreezeInventory::maxFreezes);
}

void KivoStreakFreezeInventory::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(FREEZES_AVAILABLE_KEY, freezesAvailable_);
}

void KivoStreakFreezeInventory::LoadMyData(KivoIStorageReader& reader) {
    // A store without the key gives 0. A count above the capacity is cut at the next
    // GetMaximumFreezes, not here.
    freezesAvailable_ = reader.GetInt(FREEZES_AVAILABLE_KEY, 0);
}

void KivoStreakFreezeInventory::Configure(int32_t frequency, int32_t offset, int32_t unlockStreak, int32_t capacity) {
    streakFrequency = frequency;
    streakOffset = offset;
    streakRequiredToUnlock = unlockStreak;
    maxFreezes = capacity * 2;
}

int32_t KivoStreakFreezeInventory::GetMaximumFreezes() {
    // std::clamp needs an upper bound no lower than the lower one, hence the inner max for a
    // negative maxFreezes.
    freezesAvailable_ = std::clamp(freezesAvailable_, 0, std::max(0, maxFreezes));
    return maxFreezes;
}

bool KivoStreakFreezeInventory::ShouldAwardStreakFreeze(int32_t streak) {
    if (freezesAvailable_ >= GetMaximumFreezes()) return false;
    // The defaults pay at 3, then at 7, 14 and 21. The unlock streak is tested first, so it pays
    // even with no repeating schedule.
    if (streak == streakRequiredToUnlock) return true;
    if (streakFrequency <= 0) return false;
    return streakOffset >= 0 && streak >= streakOffset && (streak - streakOffset) % streakFrequency == 0;
}

int32_t KivoStreakFreezeInventory::GetNextAwardStreak(int32_t currentStreak) const {
    if (currentStreak < streakRequiredToUnlock) return streakRequiredToUnlock;
    // -1 means that no further award is due.
    if (streakFrequency <= 0 || streakOffset < 0) return -1;
    if (currentStreak < streakOffset) return streakOffset;
    // From 10 with the defaults: 10 + 7 - (10 - 7) % 7 = 14. From 7 the result is also 14, so it
    // lies strictly after the current streak.
    return currentStreak + streakFrequency - (currentStreak - streakOffset) % streakFrequency;
}

bool KivoStreakFreezeInventory::IsSecondScheduleStreak(int32_t streak) const {
    return streakFrequency >= 1 && secondStreakOffset >= 0 && streak >= secondStreakOffset &&
           (streak - secondStreakOffset) % streakFrequency == 0;
}

int32_t KivoStreakFreezeInventory::GetNextSecondScheduleStreak(int32_t currentStreak) const {
    if (streakFrequency <= 0 || secondStreakOffset < 0) return -1;
    if (currentStreak < secondStreakOffset) return secondStreakOffset;
    return currentStreak + streakFrequency - (currentStreak - secondStreakOffset) % streakFrequency;
}

bool KivoStreakFreezeInventory::UseFreeze() {
    // Called for its clamp: 6 held at a capacity of 4 becomes 4, and the use leaves 3.
    GetMaximumFreezes();
    if (freezesAvailable_ < 1) return false;
    --freezesAvailable_;
    return true;
}

bool KivoStreakFreezeInventory::IsFreezeAvailable(const DateTime& date) {
    GetMaximumFreezes();
    const double days = (KivoDateTime::Today() - date.date()).totalDays();
    return days >= 1 && freezesAvailable_ > 0;
}

std::string KivoStreakFreezeInventory::GetFreezesAvailableDescription() {
    const int32_t capacity = GetMaximumFreezes();
    return Format("{0}/{1}", freezesAvailable_, capacity);
}

std::string KivoStreakFreezeInventory::GetFreezesAvailableExcludeYesterdayDescription() {
    const int32_t capacity = GetMaximumFreezes();
    return Format("{0}/{1}", std::max(0, freezesAvailable_ + 1), capacity);
}

bool KivoStreakFreezeInventory::AwardFreeze() { return AwardFreezes(1); }

bool KivoStreakFreezeInventory::AwardFreezes(int32_t amount) {
    const int32_t capacity = GetMaximumFreezes();
    if (amount <= 0 || freezesAvailable_ >= capacity) return false;
    // 3 held, a capacity of 4 and an amount of 3 give 4; the surplus is dropped and the result is
    // still true.
    freezesAvailable_ = std::min(capacity, freezesAvailable_ + amount);
    return true;
}

bool KivoStreakFreezeInventory::CanAwardFreeze() { return freezesAvailable_ < GetMaximumFreezes(); }
