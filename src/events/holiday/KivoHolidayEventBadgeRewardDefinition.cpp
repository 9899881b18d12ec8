#include "events/holiday/KivoHolidayEventBadgeRewardDefinition.h"

#include "events/holiday/KivoHolidayEventDefinition.h"
#include "events/holiday/KivoHolidayEventInstance.h"

namespace {
const Color WHITE{1, 1, 1, 1};

const KivoHolidayEventRewardsStatus* HolidayStatus(const KivoIEventRewardsStatus* status) {
    return dynamic_cast<const KivoHolidayEventRewardsStatus*>(status);
}
}  // namespace

Shared<Sprite> KivoHolidayEventBadgeRewardDefinition::GetBadgeSprite(const KivoIEventDefinition& definition,
                                                                     const KivoIEventRewardsStatus* status) const {
    auto* holiday = dynamic_cast<const KivoHolidayEventDefinition*>(&definition);
    auto* record = HolidayStatus(status);
    if (!holiday || !record || !holiday->holidayEventAssets()) return {};
    return holiday->holidayEventAssets()->GetBadgeSpriteForStatus(int32_t(record->badgeStatus));
}

Shared<Sprite> KivoHolidayEventBadgeRewardDefinition::GetBadgeBorderSprite(
    const KivoIEventDefinition&, const KivoIEventRewardsStatus* status) const {
    if (!HolidayStatus(status)) return {};
    // TODO(events): the holiday manager's data asset's GetBadgeBorderSpriteForStatus for the record's badgeStatus
    return {};
}

Color KivoHolidayEventBadgeRewardDefinition::GetBadgeColor(const KivoIEventDefinition&,
                                                           const KivoIEventRewardsStatus* status) const {
    if (!HolidayStatus(status)) return WHITE;
    // TODO(events): the holiday manager's data asset's GetBadgeColorForStatus (badgeStatus, not locked)
    return WHITE;
}

Color KivoHolidayEventBadgeRewardDefinition::GetBadgeBorderColor(const KivoIEventDefinition&,
                                                                 const KivoIEventRewardsStatus* status) const {
    if (!HolidayStatus(status)) return WHITE;
    // TODO(events): the holiday manager's data asset's GetBorderColorForStatus for the record's badgeStatus
    return WHITE;
}
