#pragma once
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "events/holiday/KivoHolidayEventsSagaMapBadgeNodeConfig.h"
#include "events/travel/KivoTravelEventBadgeStatus.h"

/// The look of the travel map's badge node for one badge.
struct TravelEventsSagaMapBadgeConfig {
    CORVANE_STRUCT(TravelEventsSagaMapBadgeConfig)
  public:
    KivoTravelEventBadgeStatus badgeStatus = KivoTravelEventBadgeStatus::FirstBadge;
    Shared<Sprite> mapBadgeBorderSprite;
    Shared<Sprite> mapBadgePathFillSprite;
    Shared<Sprite> mapBadgeLockedSprite;
    Shared<Sprite> mapBadgeBorderShadow;
    Color badgeColor = Color::white();
    BadgeRecolorMode badgeRecolorMode = BadgeRecolorMode::NoRecolor;
    bool shouldRecolorBorder = false;
};

/// The travel badge nodes' looks per badge and the timings of the badge-earned animation.
class KivoTravelEventsSagaMapBadgeNodeConfig : public DataAsset {
    CORVANE_OBJECT(KivoTravelEventsSagaMapBadgeNodeConfig, DataAsset)
  public:
    std::vector<TravelEventsSagaMapBadgeConfig> sagaMapBadgeConfigs;
    float dimmerFadeInDuration = 0.15f;
    float badgeFadeInDuration = 0.3f;
    float badgeAppearDuration = 0.6f;
    float holdDuration = 1.35f;
    float moveToTabDuration = 0.6f;
    float badgeFadeOutDuration = 0.3f;
    float dimmerAlpha = 0.7f;
    float appearTweenElasticity = 2;
    float minimumBadgeScale = 0.05f;

    /// The first look of that badge; none, logged unless the status is NONE, when content lacks it.
    const TravelEventsSagaMapBadgeConfig* GetBadgeConfigForBadgeStatus(KivoTravelEventBadgeStatus status) const;
    // The sprites fall back to the first badge's look.
    Shared<Sprite> GetBadgePathFillOutlineForStatus(KivoTravelEventBadgeStatus status) const;
    Shared<Sprite> GetBadgeBorderSpriteForStatus(KivoTravelEventBadgeStatus status) const;
    Shared<Sprite> GetBadgeLockedImageForStatus(KivoTravelEventBadgeStatus status) const;
    Shared<Sprite> GetBadgeBorderShadowForStatus(KivoTravelEventBadgeStatus status) const;
    /// The badge colour where the look recolours that state, else white.
    Color GetBadgeColorForStatus(KivoTravelEventBadgeStatus status, bool locked) const;
    Color GetBorderColorForStatus(KivoTravelEventBadgeStatus status) const;
    bool ShouldRecolorBadge(KivoTravelEventBadgeStatus status, bool locked) const;
    bool ShouldRecolorBorder(KivoTravelEventBadgeStatus status) const;

  private:
    const TravelEventsSagaMapBadgeConfig* ConfigOrFirst(KivoTravelEventBadgeStatus status) const;
};
