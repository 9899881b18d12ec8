/*
 * Describes the content of one week's souvenir event: pictures, rewards, map look and music. The
 * definition holds its assets and themes through shared handles, which may be empty, and its
 * rewards by value. General event code reaches them through the overridden base getters, which
 * return borrowed pointers, while souvenir code uses the typed getters beside them. Bundled
 * pictures are fetched through const getters, which is why the resource objects are mutable. The
 * music provider stands apart and takes its track from the events manager.
 */
#pragma once
#include <cstdint>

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
#include "events/souvenir/KivoTravelSouvenirEventBadgeStatus.h"
#include "events/travel/map/KivoTravelEventsSagaMapConfigData.h"
#include "util/assets/KivoAssetDefinitions.h"
#include "util/audio/KivoMusicManager.h"

// Declarations are enough here because these types appear just as arguments of Shared and of the
// resource template; the .cpp file includes the full headers.
class KivoObjectiveHeaderTheme;
class KivoSagaMapBlockerTheme;
class KivoSagaMapPropsDefinitions;

/// The pictures of one souvenir event; the three souvenirs stand in for the travel badge.
class KivoTravelSouvenirEventAssets : public DataAsset, public KivoIEventAssets {
    CORVANE_OBJECT(KivoTravelSouvenirEventAssets, DataAsset)
  public:
    // From here on each definition is followed by the resource that loads it. The getter must pass
    // the definition of its own pair, since nothing else ties the two together.
    KivoAssetBundleSpriteResourceDefinition eventHubIconResourceDef;
    // Mutable so that the const getter can call GetAsset on it, whatever that changes inside; the
    // same goes for the resources below.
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
    // The three souvenirs follow in badge order: the sticker is shown for FirstBadge, the stamp
    // for SecondBadge and the keychain for ThirdBadge.
    KivoAssetBundleSpriteResourceDefinition stickerResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> stickerResource;
    KivoAssetBundleSpriteResourceDefinition stampsResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> stampResource;
    KivoAssetBundleSpriteResourceDefinition keychainResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> keychainResource;
    // A direct sprite reference with no bundle lookup. It serves both as the icon's shadow and as
    // the fallback for the locked overlay, so replacing it can change two places.
    Shared<Sprite> _eventHubIconShadow;
    Shared<Sprite> _markerSprite;

    Shared<Sprite> eventHubIcon() const override;
    Shared<Sprite> eventHubIconCompleted() const override;
    Shared<Sprite> eventHubIconShadow() const override { return _eventHubIconShadow; }
    Shared<Sprite> eventHubLockedOverlay() const override { return GetEventHubLockedOverlay(); }
    Shared<Sprite> eventHubBackground() const override;
    Shared<Sprite> playfieldButtonIcon() const override;
    Shared<Sprite> eventPromptIcon() const override;
    // Empty rather than throwing, so asking for the empty-slot icon is harmless even though
    // GetEventHubBarIcon is not supported.
    Shared<Sprite> eventHubIconBarEmptyIcon() const override { return {}; }
    /// The souvenir hub card has no reward row: throws NotImplementedException.
    Shared<Sprite> GetEventHubBarIcon(int32_t index) const override;

    Shared<Sprite> stickerSprite() const;
    Shared<Sprite> stampSprite() const;
    Shared<Sprite> keychainSprite() const;
    Shared<Sprite> markerSprite() const { return _markerSprite; }
    /// The locked picture when it is set and loads, else the icon's shadow.
    Shared<Sprite> GetEventHubLockedOverlay() const;
    /// Sticker, stamp or keychain; none for NONE.
    Shared<Sprite> GetBadgeSpriteForStatus(KivoTravelSouvenirEventBadgeStatus status) const;
};

/// The look of one souvenir event's map, its screen and its hub card, and its music.
class KivoTravelSouvenirEventMapTheme : public DataAsset {
    CORVANE_OBJECT(KivoTravelSouvenirEventMapTheme, DataAsset)
  public:
    Color mapBackgroundBaseColor = Color::white();
    Color mapBackgroundGradientColor = Color::white();
    KivoAssetBundleResourceDefinition propsResourceDefinition;
    mutable KivoAssetBundleResource<KivoSagaMapPropsDefinitions> propsResource;
    TravelSouvenirEventsBaseNodeConfigData nodeConfigThemeData;
    Color pathSegmentBaseColor = Color::white();
    KivoAssetBundleSpriteResourceDefinition blockerSpriteResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> blockerSpriteResource;
    // All four components start at zero, unlike the theme's other colours here, which start white.
    // A theme that leaves this unset therefore gets a fully transparent colour.
    Color mapBackgroundColor{0, 0, 0, 0};
    Color subheaderColor = Color::white();
    Color dividerColor = Color::white();
    Color progressionColor = Color::white();
    Color buttonColor = Color::white();
    KivoEventHubWidgetThemeDefinition eventHubWidgetTheme;
    // Stored by value, so the reference from GetMapThemeMusic points into this theme and is valid
    // while the theme lives.
    MusicTrack musicTrack;

    // Both getters return an empty handle when their definition is not set, so callers have to
    // test the result.
    Shared<KivoSagaMapPropsDefinitions> propsDefinitions() const;
    Shared<Sprite> blockerSprite() const;
    const MusicTrack& GetMapThemeMusic() const { return musicTrack; }
};

/// How the scrapbook and the reward collection find a souvenir's picture.
class KivoTravelSouvenirEventBadgeRewardDefinition : public KivoIEventRewardDefinition {
    CORVANE_STRUCT(KivoTravelSouvenirEventBadgeRewardDefinition)
  public:
    /// None for a definition of another event or an index outside the badge statuses.
    virtual Shared<Sprite> GetBadgeSpriteForCustomStatusIndex(const KivoIEventDefinition* definition,
                                                              int32_t index) const;
};

/// What a souvenir event rewards: always its three souvenirs.
class KivoTravelSouvenirEventRewards : public KivoEventRewards {
    CORVANE_STRUCT(KivoTravelSouvenirEventRewards)
  public:
    // Held by value, so the pointer from badgeRewardDefinition is not null and lasts as long as
    // these rewards do.
    KivoTravelSouvenirEventBadgeRewardDefinition _travelSouvenirEventBadgeReward;

    KivoEventRewardsKind rewardsKind() const override { return KivoEventRewardsKind::TravelSouvenir; }
    // True even though badgeReward() returns null. Code that tests this flag must not go on to
    // dereference badgeReward() for a souvenir event.
    bool hasBadgeReward() const override { return true; }
    /// The souvenirs are no travel-style badge; callers reach them through `badgeRewardDefinition`.
    const KivoIEventBadgeRewardDefinition* badgeReward() const override { return nullptr; }
    const KivoIEventRewardDefinition* badgeRewardDefinition() const { return &_travelSouvenirEventBadgeReward; }
    const KivoTravelSouvenirEventBadgeRewardDefinition& travelSouvenirEventBadgeReward() const {
        return _travelSouvenirEventBadgeReward;
    }
};

/// The content of one week's souvenir event.
class KivoTravelSouvenirEventDefinition : public KivoEventDefinitionSO {
    CORVANE_OBJECT(KivoTravelSouvenirEventDefinition, KivoEventDefinitionSO)
  public:
    Shared<KivoTravelSouvenirEventAssets> _travelSouvenirEventAssets;
    KivoTravelSouvenirEventRewards _travelSouvenirEventRewards;
    Shared<KivoTravelSouvenirEventMapTheme> mapTheme;
    Shared<KivoObjectiveHeaderTheme> headerTheme;
    Shared<KivoSagaMapBlockerTheme> blockerTheme;

    // Null when the definition has no assets. The pointer is borrowed: the shared handle in this
    // definition keeps the object alive, not the caller.
    const KivoIEventAssets* assets() const override { return _travelSouvenirEventAssets.get(); }
    // Not null, unlike assets(), because it is the address of a member.
    const KivoEventRewards* rewards() const override { return &_travelSouvenirEventRewards; }
    // Points inside the map theme, so it is valid while that theme is held, and it is null for a
    // definition without one.
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override {
        return mapTheme ? &mapTheme->eventHubWidgetTheme : nullptr;
    }

    const Shared<KivoTravelSouvenirEventAssets>& travelSouvenirEventAssets() const {
        return _travelSouvenirEventAssets;
    }
    const KivoTravelSouvenirEventRewards& travelSouvenirEventRewards() const { return _travelSouvenirEventRewards; }
    const Shared<KivoTravelSouvenirEventMapTheme>& GetMapTheme() const { return mapTheme; }
    const Shared<KivoSagaMapBlockerTheme>& GetBlockerTheme() const { return blockerTheme; }
    // Returns a handle of its own to the caller, whereas the getters above return references to
    // the members of this definition.
    Shared<KivoObjectiveHeaderTheme> GetHeaderTheme() const { return headerTheme; }
};

/// Every week's souvenir event, in week order.
class KivoTravelSouvenirEventDefinitionCollectionSO
    : public KivoEventDefinitionCollectionSO<KivoTravelSouvenirEventDefinition> {
    // The using-declaration below makes eventDefinitions a public name of this class, through
    // which the .cpp file registers the field.
    CORVANE_OBJECT(KivoTravelSouvenirEventDefinitionCollectionSO, DataAsset)
  public:
    using KivoEventDefinitionCollectionSO::eventDefinitions;
};

/// Plays the active souvenir event's map music while the souvenir event is available.
class KivoTravelSouvenirEventsMusicProviderSO : public KivoMusicProviderBaseSO {
    CORVANE_OBJECT(KivoTravelSouvenirEventsMusicProviderSO, KivoMusicProviderBaseSO)
  public:
    /// None while the souvenir event is unavailable or has no track.
    const MusicTrack* currentTravelSouvenirEventMapThemeMusic() const;
    // Null when there is no current track. Otherwise the result is a shared handle to the clip, so
    // the caller holds it independently of the track it was read from.
    Shared<AudioClip> GetNextSong() override;
    float GetNextVolume() override;
    // There is no playlist that could run out: each request answers with whatever track is
    // current, so the same song may be returned again and again.
    bool NoSongsLeftBeforeLooping() override { return false; }
    // Nothing to release, because the provider keeps no clip handles between calls.
    void UnloadAllMusicClips() override {}
};
