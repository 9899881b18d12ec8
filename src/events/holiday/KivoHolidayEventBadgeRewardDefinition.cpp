/*
 * Picks the sprites and colours of a holiday badge from the status of its rewards record. The
 * badge picture comes from the assets of the event definition passed in, while border and colours
 * come from the data held by the events manager. When a needed source is absent, sprites come back
 * empty and colours white, so callers must cope with an empty sprite.
 */
#include "events/holiday/KivoHolidayEventBadgeRewardDefinition.h"

#include "events/holiday/KivoHolidayEventDefinition.h"
#include "events/holiday/KivoHolidayEventInstance.h"
#include "events/holiday/KivoHolidayEventsManager.h"

namespace {
const Color WHITE{1, 1, 1, 1};

// Null for a null status as well as for a record of another event type, so callers need only one
// check.
const KivoHolidayEventRewardsStatus* HolidayStatus(const KivoIEventRewardsStatus* status) {
    return dynamic_cast<const KivoHolidayEventRewardsStatus*>(status);
}

// Null while there is no manager or it has no data. The pointer is borrowed, so use it within the
// call and don't store it.
const KivoHolidayEventsData* HolidayData() {
    Ref<KivoHolidayEventsManager> manager = KivoHolidayEventsManager::instance();
    return manager ? manager->holidayEventsData().get() : nullptr;
}
}  // namespace

Shared<Sprite> KivoHolidayEventBadgeRewardDefinition::GetBadgeSprite(const KivoIEventDefinition& definition,
                                                                     const KivoIEventRewardsStatus* status) const {
    auto* holiday = dynamic_cast<const KivoHolidayEventDefinition*>(&definition);
    auto* record = HolidayStatus(status);
    if (!holiday || !record || !holiday->holidayEventAssets()) return {};
    // The tier is passed as its number, so ThirdBadge asks for 3 and a week without a badge asks
    // for 0.
    return holiday->holidayEventAssets()->GetBadgeSpriteForStatus(int32_t(record->badgeStatus));
}

Shared<Sprite> KivoHolidayEventBadgeRewardDefinition::GetBadgeBorderSprite(
    const KivoIEventDefinition&, const KivoIEventRewardsStatus* status) const {
    const KivoHolidayEventRewardsStatus* record = HolidayStatus(status);
    const KivoHolidayEventsData* data = HolidayData();
    return record && data ? data->GetBadgeBorderSpriteForStatus(record->badgeStatus) : Shared<Sprite>();
}

Color KivoHolidayEventBadgeRewardDefinition::GetBadgeColor(const KivoIEventDefinition&,
                                                           const KivoIEventRewardsStatus* status) const {
    const KivoHolidayEventRewardsStatus* record = HolidayStatus(status);
    const KivoHolidayEventsData* data = HolidayData();
    return record && data ? data->GetBadgeColorForStatus(record->badgeStatus, false) : WHITE;
}

Color KivoHolidayEventBadgeRewardDefinition::GetBadgeBorderColor(const KivoIEventDefinition&,
                                                                 const KivoIEventRewardsStatus* status) const {
    const KivoHolidayEventRewardsStatus* record = HolidayStatus(status);
    const KivoHolidayEventsData* data = HolidayData();
    return record && data ? data->GetBorderColorForStatus(record->badgeStatus) : WHITE;
}
