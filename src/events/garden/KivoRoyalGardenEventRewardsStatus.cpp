/*
 * Stores the garden status as its integer value and the badge flag as a bool; a missing key loads
 * as no garden collected and no new badge.
 */
#include "events/garden/KivoRoyalGardenEventRewardsStatus.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

void KivoRoyalGardenEventRewardsStatus::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(GARDEN_STATUS_KEY, int32_t(gardenStatus));
    writer.SetBool(NEWLY_EARNED_BADGE_KEY, newlyEarnedBadge);
}

void KivoRoyalGardenEventRewardsStatus::LoadMyData(KivoIStorageReader& reader) {
    // The stored integer is cast without a range check, so the numbers must keep their enum
    // meaning.
    gardenStatus = KivoRoyalGardenEventGardenStatus(reader.GetInt(GARDEN_STATUS_KEY, 0));
    newlyEarnedBadge = reader.GetBool(NEWLY_EARNED_BADGE_KEY, false);
}
