#pragma once
#include "events/framework/hub/definitions/KivoEventRewards.h"

/// How the hub and the reward collection draw a holiday badge: the week's own picture for the
/// tier reached, with the border and colours of the holiday data's badge looks.
class KivoHolidayEventBadgeRewardDefinition : public KivoIEventBadgeRewardDefinition,
                                              public KivoIEventRewardDefinition {
  public:
    Shared<Sprite> GetBadgeSprite(const KivoIEventDefinition& definition,
                                  const KivoIEventRewardsStatus* status) const override;
    Shared<Sprite> GetBadgeBorderSprite(const KivoIEventDefinition& definition,
                                        const KivoIEventRewardsStatus* status) const override;
    Color GetBadgeColor(const KivoIEventDefinition& definition, const KivoIEventRewardsStatus* status) const override;
    Color GetBadgeBorderColor(const KivoIEventDefinition& definition,
                              const KivoIEventRewardsStatus* status) const override;
    AspectMode GetBadgeIconAspectRatioMode() const override { return AspectMode::HeightControlsWidth; }
    float GetBadgeIconAspectRatioScale() const override { return 1.1f; }
    Vector3 GetBadgeBorderRectTransformScale() const override { return {1.6f, 1.75f, 0}; }
};
