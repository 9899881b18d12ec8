#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "events/framework/hub/definitions/KivoEventDefinitionSO.h"
#include "events/framework/hub/definitions/KivoEventHubWidgetThemeDefinition.h"
#include "events/framework/hub/definitions/KivoEventRewards.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"
#include "events/framework/hub/definitions/KivoMusicTrack.h"
#include "events/framework/model/KivoEventDefinitionCollectionSO.h"
#include "events/travel/KivoTravelEventBadgeStatus.h"
#include "events/travel/map/KivoTravelEventsSagaMapConfigData.h"
#include "util/assets/KivoAssetDefinitions.h"
#include "util/audio/KivoMusicManager.h"

class KivoObjectiveHeaderTheme;
class KivoSagaMapBlockerTheme;
class KivoSagaMapPropsDefinitions;

/// The pictures of one travel event; those in bundles load on first use.
class KivoTravelEventAssets : public DataAsset, public KivoIEventAssets {
    CORVANE_OBJECT(KivoTravelEventAssets, DataAsset)
  public:
    KivoAssetBundleSpriteResourceDefinition eventHubIconResourceDef;
    mutable KivoAssetBundleResource<Sprite> eventHubIconResource;
    KivoAssetBundleSpriteResourceDefinition eventHubIconCompletedResourceDef;
    mutable KivoAssetBundleResource<Sprite> eventHubIconCompletedResource;
    KivoAssetBundleSpriteResourceDefinition eventHubLockedResourceDef;
    mutable KivoAssetBundleResource<Sprite> eventHubLockedResource;
    KivoAssetBundleSpriteResourceDefinition eventHubBackgroundResourceDef;
    mutable KivoAssetBundleResource<Sprite> eventHubBackgroundResource;
    KivoAssetBundleSpriteResourceDefinition playfieldButtonIconResourceDef;
    mutable KivoAssetBundleResource<Sprite> playfieldButtonIconResource;
    KivoAssetBundleSpriteResourceDefinition eventPromptIconResourceDef;
    mutable KivoAssetBundleResource<Sprite> eventPromptIconResource;
    KivoAssetBundleSpriteResourceDefinition badgeResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> badgeResource;
    KivoAssetBundleSpriteResourceDefinition grayscaleBadgeResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> grayscaleBadgeResource;
    Shared<Sprite> _eventHubIconShadow;
    Shared<Sprite> _markerSprite;

    Shared<Sprite> eventHubIcon() const override;
    Shared<Sprite> eventHubIconCompleted() const override;
    Shared<Sprite> eventHubIconShadow() const override { return _eventHubIconShadow; }
    Shared<Sprite> eventHubLockedOverlay() const override { return GetEventHubLockedOverlay(); }
    Shared<Sprite> eventHubBackground() const override;
    Shared<Sprite> playfieldButtonIcon() const override;
    Shared<Sprite> eventPromptIcon() const override;
    Shared<Sprite> eventHubIconBarEmptyIcon() const override { return {}; }
    /// The travel hub card has no reward row: throws NotImplementedException.
    Shared<Sprite> GetEventHubBarIcon(int32_t index) const override;

    Shared<Sprite> badgeSprite() const;
    Shared<Sprite> grayscaleBadgeSprite() const;
    bool grayscaleBadgeIsSet() const { return grayscaleBadgeResourceDefinition.IsSet(); }
    Shared<Sprite> markerSprite() const { return _markerSprite; }
    /// The locked picture when it is set and loads, else the icon's shadow.
    Shared<Sprite> GetEventHubLockedOverlay() const;
    /// Grey up to the second badge when a grey picture loads, else the full badge.
    Shared<Sprite> GetBadgeSpriteForStatus(KivoTravelEventBadgeStatus status) const;
};

/// The look of one travel event's map, its screen and its hub card, and its music.
class KivoTravelEventMapTheme : public DataAsset {
    CORVANE_OBJECT(KivoTravelEventMapTheme, DataAsset)
  public:
    Color mapBackgroundBaseColor = Color::white();
    Color mapBackgroundGradientColor = Color::white();
    KivoAssetBundleResourceDefinition propsResourceDefinition;
    mutable KivoAssetBundleResource<KivoSagaMapPropsDefinitions> propsResource;
    TravelEventsBaseNodeConfigData nodeConfigThemeData;
    Color pathSegmentBaseColor = Color::white();
    KivoAssetBundleSpriteResourceDefinition blockerSpriteResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> blockerSpriteResource;
    Color mapBackgroundColor{0, 0, 0, 0};
    Color subheaderColor = Color::white();
    Color dividerColor = Color::white();
    Color progressionColor = Color::white();
    Color buttonColor = Color::white();
    KivoEventHubWidgetThemeDefinition eventHubWidgetTheme;
    MusicTrack musicTrack;

    Shared<KivoSagaMapPropsDefinitions> propsDefinitions() const;
    Shared<Sprite> blockerSprite() const;
    const MusicTrack& GetMapThemeMusic() const { return musicTrack; }
};

/// How the hub and the reward collection draw a travel badge: the event's picture for the badge
/// reached, with the border and colours of the travel manager's badge looks.
class KivoTravelEventBadgeRewardDefinition : public KivoIEventBadgeRewardDefinition, public KivoIEventRewardDefinition {
    CORVANE_STRUCT(KivoTravelEventBadgeRewardDefinition)
  public:
    Shared<Sprite> GetBadgeSprite(const KivoIEventDefinition& definition,
                                  const KivoIEventRewardsStatus* status) const override;
    Shared<Sprite> GetBadgeBorderSprite(const KivoIEventDefinition& definition,
                                        const KivoIEventRewardsStatus* status) const override;
    Color GetBadgeColor(const KivoIEventDefinition& definition, const KivoIEventRewardsStatus* status) const override;
    Color GetBadgeBorderColor(const KivoIEventDefinition& definition,
                              const KivoIEventRewardsStatus* status) const override;
    AspectMode GetBadgeIconAspectRatioMode() const override { return AspectMode::HeightControlsWidth; }
    float GetBadgeIconAspectRatioScale() const override { return 1.0f; }
    Vector3 GetBadgeBorderRectTransformScale() const override { return {1.75f, 1.75f, 0}; }
};

/// What a travel event rewards: at most a badge.
class KivoTravelEventRewards : public KivoEventRewards {
    CORVANE_STRUCT(KivoTravelEventRewards)
  public:
    bool _hasBadgeReward = false;
    KivoTravelEventBadgeRewardDefinition _travelEventBadgeReward;

    bool hasBadgeReward() const override { return _hasBadgeReward; }
    const KivoIEventBadgeRewardDefinition* badgeReward() const override { return &_travelEventBadgeReward; }
    const KivoTravelEventBadgeRewardDefinition& travelEventBadgeReward() const { return _travelEventBadgeReward; }
};

/// The content of one week's travel event.
class KivoTravelEventDefinition : public KivoEventDefinitionSO {
    CORVANE_OBJECT(KivoTravelEventDefinition, KivoEventDefinitionSO)
  public:
    Shared<KivoTravelEventAssets> _travelEventAssets;
    KivoTravelEventRewards _travelEventRewards;
    Shared<KivoTravelEventMapTheme> mapTheme;
    Shared<KivoObjectiveHeaderTheme> headerTheme;
    Shared<KivoSagaMapBlockerTheme> blockerTheme;

    const KivoIEventAssets* assets() const override { return _travelEventAssets.get(); }
    const KivoEventRewards* rewards() const override { return &_travelEventRewards; }
    /// The map theme's hub card look; none without a map theme.
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override {
        return mapTheme ? &mapTheme->eventHubWidgetTheme : nullptr;
    }

    const Shared<KivoTravelEventAssets>& travelEventAssets() const { return _travelEventAssets; }
    const KivoTravelEventRewards& travelEventRewards() const { return _travelEventRewards; }
    const Shared<KivoTravelEventMapTheme>& GetMapTheme() const { return mapTheme; }
    const Shared<KivoSagaMapBlockerTheme>& GetBlockerTheme() const { return blockerTheme; }
    Shared<KivoObjectiveHeaderTheme> GetHeaderTheme() const { return headerTheme; }
};

/// Every week's travel event, in week order.
class KivoTravelEventDefinitionCollectionSO : public KivoEventDefinitionCollectionSO<KivoTravelEventDefinition> {
    CORVANE_OBJECT(KivoTravelEventDefinitionCollectionSO, DataAsset)
  public:
    using KivoEventDefinitionCollectionSO::eventDefinitions;
};

/// Plays the active travel event's map music while the travel event is available.
class KivoTravelEventsMusicProviderSO : public KivoMusicProviderBaseSO {
    CORVANE_OBJECT(KivoTravelEventsMusicProviderSO, KivoMusicProviderBaseSO)
  public:
    /// None while the travel event is unavailable or has no track.
    const MusicTrack* currentTravelEventMapThemeMusic() const;
    Shared<AudioClip> GetNextSong() override;
    float GetNextVolume() override;
    bool NoSongsLeftBeforeLooping() override { return false; }
    void UnloadAllMusicClips() override {}
};
