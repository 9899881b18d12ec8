#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "events/holiday/KivoHolidayEventBadgeStatus.h"
// The weekly map's badge nodes recolour by the same modes.
#include "weekly/events/data/KivoWeeklyEventsData.h"

/// The look of the map's badge node for one tier.
struct HolidayEventsSagaMapBadgeConfig {
    CORVANE_STRUCT(HolidayEventsSagaMapBadgeConfig)
  public:
    KivoHolidayEventBadgeStatus badgeStatus = KivoHolidayEventBadgeStatus::FirstBadge;
    Shared<Sprite> mapBadgeBorderSprite;
    Shared<Sprite> mapBadgePathFillSprite;
    Shared<Sprite> mapBadgeLockedSprite;
    Shared<Sprite> mapBadgeBorderShadow;
    Color badgeColor{1, 1, 1, 1};
    BadgeRecolorMode badgeRecolorMode = BadgeRecolorMode::NoRecolor;
    bool shouldRecolorBorder = false;
};

/// The badge nodes' looks per tier and the timings of the badge-earned animation.
struct HolidayEventsSagaMapBadgeNodeConfig {
    CORVANE_STRUCT(HolidayEventsSagaMapBadgeNodeConfig)
  public:
    std::vector<HolidayEventsSagaMapBadgeConfig> sagaMapBadgeConfigs;
    float dimmerFadeInDuration = 0.15f;
    float badgeFadeInDuration = 0.3f;
    float badgeAppearDuration = 0.6f;
    float holdDuration = 1.35f;
    float moveToTabDuration = 0.6f;
    float badgeFadeOutDuration = 0.3f;
    float dimmerAlpha = 0.7f;
    float appearTweenElasticity = 2;
    float minimumBadgeScale = 0.05f;

    /// The first look of that tier; none, logged unless the tier is NONE, when content lacks it.
    const HolidayEventsSagaMapBadgeConfig* GetBadgeConfigForBadgeStatus(KivoHolidayEventBadgeStatus status) const;
};
