/*
 * Holds the designer-set content of a brain-training event: pictures, theme, rewards, game texts
 * and the points per tier. A definition shares its assets and theme but contains its rewards and
 * tiers by value, and hands them to the event framework through base-class pointers. Pictures are
 * kept as pairs of a resource definition, which is content, and a mutable resource, which is
 * runtime state filled through const getters. Copying a badge or icon entry carries over the
 * definition only. The music provider at the end holds no state.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "events/braintraining/KivoBrainTrainingEventBadgeTier.h"
#include "events/framework/hub/definitions/KivoEventDefinitionSO.h"
#include "events/framework/hub/definitions/KivoEventHubWidgetThemeDefinition.h"
#include "events/framework/hub/definitions/KivoEventRewards.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"
#include "events/framework/model/KivoEventDefinitionCollectionSO.h"
#include "util/assets/KivoAssetDefinitions.h"
#include "util/audio/KivoMusicManager.h"
#include "util/localization/LocString.h"

// A forward declaration is enough here, as the header only passes pointers to tracks; code that
// reads a clip or volume needs the full type.
class MusicTrack;

/// The badge picture of one tier.
struct BrainTrainingEventsBadgeTierConfig {
    CORVANE_STRUCT(BrainTrainingEventsBadgeTierConfig)
  public:
    KivoBrainTrainingEventBadgeTier badgeTier = KivoBrainTrainingEventBadgeTier::First;
    KivoAssetBundleSpriteResourceDefinition badgeResourceDefinition;
    // Mutable because badgeSprite is const yet asks this holder for the picture, which may change
    // the holder. It belongs with badgeResourceDefinition, and the two must be replaced together.
    mutable KivoAssetBundleResource<Sprite> badgeResource;

    // Needed explicitly, since declaring the copy constructor below stops the compiler from
    // supplying a default one. It also suppresses the implicit move, so a growing vector copies
    // its entries and their pictures are requested anew.
    BrainTrainingEventsBadgeTierConfig() = default;
    // A copy names the same picture and loads it anew.
    BrainTrainingEventsBadgeTierConfig(const BrainTrainingEventsBadgeTierConfig& o)
        : badgeTier(o.badgeTier), badgeResourceDefinition(o.badgeResourceDefinition) {}
    BrainTrainingEventsBadgeTierConfig& operator=(const BrainTrainingEventsBadgeTierConfig& o) {
        // Assigning an entry to itself must not drop the picture it already holds.
        if (this != &o) {
            badgeTier = o.badgeTier;
            badgeResourceDefinition = o.badgeResourceDefinition;
            // The holder may still have the picture of the former definition, so it is emptied
            // when the definition changes.
            badgeResource = {};
        }
        return *this;
    }

    Shared<Sprite> badgeSprite() const { return badgeResource.GetAsset(&badgeResourceDefinition); }
};

/// One icon of the hub card's icon bar.
struct BrainTrainingIconBarIcons {
    CORVANE_STRUCT(BrainTrainingIconBarIcons)
  public:
    KivoAssetBundleSpriteResourceDefinition eventHubIconBarIconResourceDef;
    mutable KivoAssetBundleResource<Sprite> eventHubIconBarIconResource;

    BrainTrainingIconBarIcons() = default;
    // Follows the badge entry's rule: the resource is left in its default state and only the
    // definition is copied. A new field in this struct must be added here and in the assignment by
    // hand.
    BrainTrainingIconBarIcons(const BrainTrainingIconBarIcons& o)
        : eventHubIconBarIconResourceDef(o.eventHubIconBarIconResourceDef) {}
    BrainTrainingIconBarIcons& operator=(const BrainTrainingIconBarIcons& o) {
        if (this != &o) {
            eventHubIconBarIconResourceDef = o.eventHubIconBarIconResourceDef;
            // Left as it was, the holder could go with a definition it was not loaded from.
            eventHubIconBarIconResource = {};
        }
        return *this;
    }

    // Const for callers although the holder may change, which is why that member is mutable.
    Shared<Sprite> eventHubIconBarIcon() const {
        return eventHubIconBarIconResource.GetAsset(&eventHubIconBarIconResourceDef);
    }
};

/// The pictures of one brain-training event. All but the shadow load from their bundle on first use.
class KivoBrainTrainingEventAssets : public DataAsset, public KivoIEventAssets {
    CORVANE_OBJECT(KivoBrainTrainingEventAssets, DataAsset)
  public:
    // From here on a definition is followed by the holder for its picture. A getter must pass the
    // matching pair, since the type system would accept any two of them.
    KivoAssetBundleSpriteResourceDefinition eventHubIconResourceDef;
    mutable KivoAssetBundleResource<Sprite> eventHubIconResource;
    KivoAssetBundleSpriteResourceDefinition eventHubIconCompletedResourceDef;
    mutable KivoAssetBundleResource<Sprite> eventHubIconCompletedResource;
    // A direct reference to the sprite, with no definition or holder, so it is there as soon as
    // this asset is.
    Shared<Sprite> _eventHubIconShadow;
    // Kept apart from the list below, so clamping an index can never land on the empty icon.
    BrainTrainingIconBarIcons emptyIcon;
    // The position in this list is the index given to GetEventHubBarIcon, so reordering it changes
    // which icon a caller gets.
    std::vector<BrainTrainingIconBarIcons> eventHubIconBarIconsList;
    KivoAssetBundleSpriteResourceDefinition eventHubBackgroundResourceDef;
    mutable KivoAssetBundleResource<Sprite> eventHubBackgroundResource;
    KivoAssetBundleSpriteResourceDefinition playfieldButtonIconResourceDef;
    mutable KivoAssetBundleResource<Sprite> playfieldButtonIconResource;
    KivoAssetBundleSpriteResourceDefinition eventPromptIconResourceDef;
    mutable KivoAssetBundleResource<Sprite> eventPromptIconResource;
    KivoAssetBundleSpriteResourceDefinition blankBadgeResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> blankBadgeResource;
    // Searched by tier and not by position, so the order is free, but a tier should appear once
    // because later duplicates are ignored.
    std::vector<BrainTrainingEventsBadgeTierConfig> brainTrainingEventsBadgeConfigs;
    KivoAssetBundleSpriteResourceDefinition eventPageBackgroundResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> eventPageBackgroundResource;
    KivoAssetBundleSpriteResourceDefinition eventPageCardIconResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> eventPageCardIconResource;
    KivoAssetBundleSpriteResourceDefinition eventPageMiniGameIconResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> eventPageMiniGameIconResource;
    KivoAssetBundleSpriteResourceDefinition playfieldPointSpriteResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> playfieldPointSpriteResource;
    KivoAssetBundleSpriteResourceDefinition miniGamePointSpriteResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> miniGamePointSpriteResource;

    Shared<Sprite> eventHubIcon() const override;
    Shared<Sprite> eventHubIconCompleted() const override;
    Shared<Sprite> eventHubIconShadow() const override { return _eventHubIconShadow; }
    // The shadow picture doubles as the overlay of a locked card; changing the sprite alters both.
    Shared<Sprite> eventHubLockedOverlay() const override { return _eventHubIconShadow; }
    Shared<Sprite> eventHubBackground() const override;
    Shared<Sprite> playfieldButtonIcon() const override;
    Shared<Sprite> eventPromptIcon() const override;
    Shared<Sprite> eventHubIconBarEmptyIcon() const override { return emptyIcon.eventHubIconBarIcon(); }
    /// None for an empty list; any index is kept within the list.
    Shared<Sprite> GetEventHubBarIcon(int32_t index) const override;

    Shared<Sprite> blankBadgeSprite() const;
    Shared<Sprite> eventPageBackground() const;
    Shared<Sprite> eventPageCardIcon() const;
    Shared<Sprite> eventPageMiniGameIcon() const;
    Shared<Sprite> playfieldPointSprite() const;
    Shared<Sprite> miniGamePointSprite() const;
    /// Null, logged unless the tier is NONE, when no configuration has the tier.
    const BrainTrainingEventsBadgeTierConfig* GetBadgeConfigForBadgeTier(KivoBrainTrainingEventBadgeTier tier) const;
    /// The blank badge, logged, when the tier has no configuration.
    Shared<Sprite> GetBadgeSpriteForTier(KivoBrainTrainingEventBadgeTier tier) const;
};

/// The look of a brain-training event's hub card.
class KivoBrainTrainingEventTheme : public DataAsset {
    CORVANE_OBJECT(KivoBrainTrainingEventTheme, DataAsset)
  public:
    // Held by value, and GetEventHubTheme gives out its address, so this asset must outlive the
    // user of the pointer.
    KivoEventHubWidgetThemeDefinition eventHubWidgetTheme;
};

/// How the reward collection and the hub draw a brain-training badge: the tier's own picture.
class KivoBrainTrainingEventBadgeRewardDefinition : public KivoIEventBadgeRewardDefinition,
                                                    public KivoIEventRewardDefinition {
    CORVANE_STRUCT(KivoBrainTrainingEventBadgeRewardDefinition)
  public:
    // Empty when the definition or status is of another event class, or the definition has no
    // assets; a tier without a configuration gets the blank badge instead.
    Shared<Sprite> GetBadgeSprite(const KivoIEventDefinition& definition,
                                  const KivoIEventRewardsStatus* status) const override;
    // No border is drawn from a picture, as the tier's sprite is the whole badge. The colour and
    // scale for borders below only satisfy the interface.
    Shared<Sprite> GetBadgeBorderSprite(const KivoIEventDefinition&, const KivoIEventRewardsStatus*) const override {
        return {};
    }
    // Opaque white, which leaves a picture's own colours unchanged when used as a multiplying
    // tint.
    Color GetBadgeColor(const KivoIEventDefinition&, const KivoIEventRewardsStatus*) const override {
        return {1, 1, 1, 1};
    }
    Color GetBadgeBorderColor(const KivoIEventDefinition&, const KivoIEventRewardsStatus*) const override {
        return {1, 1, 1, 1};
    }
    // The height is the given side and the width follows from it, so badges of different
    // proportions keep the same height.
    AspectMode GetBadgeIconAspectRatioMode() const override { return AspectMode::HeightControlsWidth; }
    float GetBadgeIconAspectRatioScale() const override { return 1.0f; }
    Vector3 GetBadgeBorderRectTransformScale() const override { return {1.75f, 1.75f, 0}; }
};

/// What a brain-training event rewards: at most its badge.
class KivoBrainTrainingEventRewards : public KivoEventRewards {
    CORVANE_STRUCT(KivoBrainTrainingEventRewards)
  public:
    // The switch for the whole reward. It is false by default, so an event gives no badge until
    // its content says so.
    bool _hasBadgeReward = false;
    KivoBrainTrainingEventBadgeRewardDefinition _brainTrainingEventBadgeReward;

    bool hasBadgeReward() const override { return _hasBadgeReward; }
    // Never null, even when the event has no badge, so callers must ask hasBadgeReward instead of
    // testing this pointer. It points into this object and is not to be deleted.
    const KivoIEventBadgeRewardDefinition* badgeReward() const override { return &_brainTrainingEventBadgeReward; }
    const KivoBrainTrainingEventBadgeRewardDefinition& brainTrainingEventBadgeReward() const {
        return _brainTrainingEventBadgeReward;
    }
};

/// The content of one brain-training event: its two games, page look, rewards and tiers.
class KivoBrainTrainingEventDefinition : public KivoEventDefinitionSO {
    CORVANE_OBJECT(KivoBrainTrainingEventDefinition, KivoEventDefinitionSO)
  public:
    /// One side of the event page.
    class BrainTrainingEventGameType {
        CORVANE_STRUCT(BrainTrainingEventGameType)
      public:
        LocString brainGameName;
        LocString brainGameDescription;
        // All components are 0, so a game type whose colour was never set is fully transparent,
        // unlike the page background, which starts as white.
        Color brainGameColor{0, 0, 0, 0};

        /// "progress/required".
        static std::string GetPointsToDisplay(int32_t progressPoints, int32_t requiredPoints);
    };

    BrainTrainingEventGameType _cardGameTypeData;
    BrainTrainingEventGameType _miniGameTypeData;
    Color _eventPageBackgroundColor{1, 1, 1, 1};
    LocString _eventPageNewMiniGameButtonText;
    // May be empty: assets() then returns null, and the badge lookup checks for it before use.
    Shared<KivoBrainTrainingEventAssets> _brainTrainingEventAssets;
    KivoBrainTrainingEventRewards _brainTrainingEventRewards;
    Shared<KivoBrainTrainingEventTheme> brainTrainingEventTheme;
    // Expected in rising tier order. Lookup by tier works in any order, but the instance adds up
    // the entries before the current tier: with Third listed before First, a player on First would
    // be credited with the points of Third.
    std::vector<KivoBrainTrainingEventTierPointsConfig> brainTrainingTiers;

    // A borrowed pointer: ownership stays with the Shared member, and code that needs the assets
    // longer should take brainTrainingEventAssets() instead.
    const KivoIEventAssets* assets() const override { return _brainTrainingEventAssets.get(); }
    // The address of a member, so it is never null and lasts as long as the definition.
    const KivoEventRewards* rewards() const override { return &_brainTrainingEventRewards; }
    /// Null without a theme.
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override;

    const BrainTrainingEventGameType& cardGameTypeData() const { return _cardGameTypeData; }
    const BrainTrainingEventGameType& miniGameTypeData() const { return _miniGameTypeData; }
    const Color& eventPageBackgroundColor() const { return _eventPageBackgroundColor; }
    const LocString& eventPageNewMiniGameButtonText() const { return _eventPageNewMiniGameButtonText; }
    const Shared<KivoBrainTrainingEventAssets>& brainTrainingEventAssets() const { return _brainTrainingEventAssets; }
    const KivoBrainTrainingEventRewards& brainTrainingEventRewards() const { return _brainTrainingEventRewards; }
    // The instance uses this list when it has no full tier list of its own.
    const std::vector<KivoBrainTrainingEventTierPointsConfig>& GetBrainTrainingTiers() const {
        return brainTrainingTiers;
    }
    const Shared<KivoBrainTrainingEventTheme>& GetBrainTrainingEventTheme() const { return brainTrainingEventTheme; }
    /// Null, logged, when no entry has the tier.
    const KivoBrainTrainingEventTierPointsConfig* GetEventPointsConfigForTier(
        KivoBrainTrainingEventBadgeTier tier) const;
};

using BrainTrainingEventGameType = KivoBrainTrainingEventDefinition::BrainTrainingEventGameType;

/// Every brain-training event's content, one entry per week of the year.
class KivoBrainTrainingEventDefinitionCollectionSO
    : public KivoEventDefinitionCollectionSO<KivoBrainTrainingEventDefinition> {
    CORVANE_OBJECT(KivoBrainTrainingEventDefinitionCollectionSO, DataAsset)
  public:
    using KivoEventDefinitionCollectionSO::eventDefinitions;
};

/// Plays the event page's music while the brain-training event is available.
class KivoBrainTrainingEventsMusicProviderSO : public KivoMusicProviderBaseSO {
    CORVANE_OBJECT(KivoBrainTrainingEventsMusicProviderSO, KivoMusicProviderBaseSO)
  public:
    /// None while the event is unavailable or has no track.
    const MusicTrack* currentBrainTrainingEventPageThemeMusic() const;
    Shared<AudioClip> GetNextSong() override;
    float GetNextVolume() override;
    // The provider has one track at a time and offers it again at each request, so it never
    // reports running out.
    bool NoSongsLeftBeforeLooping() override { return false; }
    // Nothing to release: the provider has no clip member, and the clip it gives out belongs to
    // the track.
    void UnloadAllMusicClips() override {}
};
