#pragma once
#include <cstdint>
#include <memory>
#include <string>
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
#include "events/framework/model/KivoEventDefinitionCollectionSO.h"
#include "events/holiday/KivoHolidayEventBadgeRewardDefinition.h"
#include "util/assets/KivoAssetDefinitions.h"

class KivoObjectiveHeaderTheme;
class KivoSagaMapBlockerTheme;

/// One revealed decoration of the week's map.
struct KivoHolidayDecorationResourcesContainer {
    CORVANE_STRUCT(KivoHolidayDecorationResourcesContainer)
  public:
    KivoAssetBundleSpriteResourceDefinition decorationRevealedResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> decorationRevealedResource;

    KivoHolidayDecorationResourcesContainer() = default;
    // A copy names the same picture and loads it anew.
    KivoHolidayDecorationResourcesContainer(const KivoHolidayDecorationResourcesContainer& o)
        : decorationRevealedResourceDefinition(o.decorationRevealedResourceDefinition) {}
    KivoHolidayDecorationResourcesContainer& operator=(const KivoHolidayDecorationResourcesContainer& o) {
        if (this != &o) {
            decorationRevealedResourceDefinition = o.decorationRevealedResourceDefinition;
            decorationRevealedResource = {};
        }
        return *this;
    }

    Shared<Sprite> decorationRevealedSprite() const {
        return decorationRevealedResource.GetAsset(&decorationRevealedResourceDefinition);
    }
};

/// The pictures of one holiday week. Each loads from its bundle on first use.
class KivoHolidayEventAssets : public DataAsset, public KivoIEventAssets {
    CORVANE_OBJECT(KivoHolidayEventAssets, DataAsset)
  public:
    using DecorationResourcesContainer = KivoHolidayDecorationResourcesContainer;

    KivoAssetBundleSpriteResourceDefinition eventHubIconResourceDef;
    mutable KivoAssetBundleResource<Sprite> eventHubIconResource;
    KivoAssetBundleSpriteResourceDefinition eventHubIconCompletedResourceDef;
    mutable KivoAssetBundleResource<Sprite> eventHubIconCompletedResource;
    Shared<Sprite> _eventHubIconShadow;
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
    KivoAssetBundleSpriteResourceDefinition markerResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> markerResource;
    std::vector<DecorationResourcesContainer> decorationRevealedResources;

    Shared<Sprite> eventHubIcon() const override;
    Shared<Sprite> eventHubIconCompleted() const override;
    Shared<Sprite> eventHubIconShadow() const override { return _eventHubIconShadow; }
    /// The locked picture when it is set and loads, else the icon's shadow.
    Shared<Sprite> eventHubLockedOverlay() const override;
    Shared<Sprite> eventHubBackground() const override;
    Shared<Sprite> playfieldButtonIcon() const override;
    Shared<Sprite> eventPromptIcon() const override;
    Shared<Sprite> eventHubIconBarEmptyIcon() const override { return {}; }
    /// The holiday hub card has no reward row: throws NotImplementedException.
    Shared<Sprite> GetEventHubBarIcon(int32_t index) const override;

    Shared<Sprite> badgeSprite() const;
    Shared<Sprite> grayscaleBadgeSprite() const;
    bool grayscaleBadgeIsSet() const { return grayscaleBadgeResourceDefinition.IsSet(); }
    Shared<Sprite> markerSprite() const;
    /// Grey up to the second badge when a grey picture loads; colour above it.
    Shared<Sprite> GetBadgeSpriteForStatus(int32_t status) const;
    std::vector<Shared<Sprite>> GetDecorationRevealedSprites() const;
    /// None, logged, for an index past the list.
    Shared<Sprite> GetRevealedDecorationByIndex(int32_t index) const;
};

/// The colours and background of one week's level map. Content sets every colour; only the
/// decoration colours have a visible default.
class KivoHolidayEventMapTheme : public DataAsset {
    CORVANE_OBJECT(KivoHolidayEventMapTheme, DataAsset)
  public:
    Color mapBackgroundColor{0, 0, 0, 0};
    Color mapPathColor{0, 0, 0, 0};
    Color mapPathFilledColor{0, 0, 0, 0};
    Color StartColor{0, 0, 0, 0};
    KivoAssetBundleSpriteResourceDefinition mapBackgroundResourceDefinition;
    KivoAssetBundleResource<Sprite> mapBackgroundResource;
    Color nodeBaseColor{0, 0, 0, 0};
    Color nodeDarkColor{0, 0, 0, 0};
    Color nodeOuterCircleColor{0, 0, 0, 0};
    Color nodeOutlineColor{0, 0, 0, 0};
    Color nodeOutlineFilledColor{0, 0, 0, 0};
    Color nodeChallengeBaseColor{0, 0, 0, 0};
    Color nodeChallengeDarkColor{0, 0, 0, 0};
    Color nodeChallengeOuterCircleColor{0, 0, 0, 0};
    Color nodeChallengeOutlineColor{0, 0, 0, 0};
    Color nodeChallengeOutlineFilledColor{0, 0, 0, 0};
    Color decorationNodeCenterColor{1, 1, 1, 1};
    Color decorationNodeIconLockedColor{1, 1, 1, 1};
    Color decorationNodeIconUnlockedColor{1, 1, 1, 1};
    Color decorationCardBackColor{1, 1, 1, 1};
    Color decorationCardBackOutlineColor{1, 1, 1, 1};
    Color subheaderColor{0, 0, 0, 0};
    Color dividerColor{0, 0, 0, 0};
    Color progressionColor{0, 0, 0, 0};
    Color buttonColor{0, 0, 0, 0};

    Shared<Sprite> mapBackgroundSprite() { return mapBackgroundResource.GetAsset(&mapBackgroundResourceDefinition); }
};

/// What a holiday week rewards: at most a badge.
class KivoHolidayEventRewards : public KivoEventRewards {
    CORVANE_STRUCT(KivoHolidayEventRewards)
  public:
    bool _hasBadgeReward = false;
    KivoHolidayEventBadgeRewardDefinition _holidayEventBadgeReward;

    bool hasBadgeReward() const override { return _hasBadgeReward; }
    const KivoIEventBadgeRewardDefinition* badgeReward() const override { return &_holidayEventBadgeReward; }
    const KivoHolidayEventBadgeRewardDefinition& holidayEventBadgeReward() const { return _holidayEventBadgeReward; }
};

/// The content of one holiday week, found by the yyyyMMdd of the week's Sunday.
class KivoHolidayEventDefinition : public KivoEventDefinitionSO {
    CORVANE_OBJECT(KivoHolidayEventDefinition, KivoEventDefinitionSO)
  public:
    Shared<KivoHolidayEventAssets> _holidayEventAssets;
    KivoHolidayEventRewards _holidayEventRewards;
    Shared<KivoHolidayEventMapTheme> mapTheme;
    Shared<KivoObjectiveHeaderTheme> headerTheme;
    Shared<KivoSagaMapBlockerTheme> blockerTheme;

    const KivoIEventAssets* assets() const override { return _holidayEventAssets.get(); }
    const KivoEventRewards* rewards() const override { return &_holidayEventRewards; }
    /// A fresh theme on every call, coloured from the map theme when there is one. The pointer
    /// holds until the next call.
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override;

    const Shared<KivoHolidayEventAssets>& holidayEventAssets() const { return _holidayEventAssets; }
    const KivoHolidayEventRewards& holidayEventRewards() const { return _holidayEventRewards; }
    const Shared<KivoHolidayEventMapTheme>& GetMapTheme() const { return mapTheme; }
    const Shared<KivoSagaMapBlockerTheme>& GetBlockerTheme() const { return blockerTheme; }
    const Shared<KivoObjectiveHeaderTheme>& GetHeaderTheme() const { return headerTheme; }
    /// The folder the editor matches blocker themes from; nothing at run time.
    void AutoMatchBlockerThemeWithEventTheme(const std::string& directory) const { (void)directory; }

  private:
    mutable std::unique_ptr<KivoEventHubWidgetThemeDefinition> hubTheme_;
};

/// Every holiday week's content.
class KivoHolidayEventDefinitionCollectionSO : public KivoEventDefinitionCollectionSO<KivoHolidayEventDefinition> {
    CORVANE_OBJECT(KivoHolidayEventDefinitionCollectionSO, DataAsset)
  public:
    /// Where the editor finds blocker themes; no run-time use.
    std::string blockerThemeDirectory;
    // Content writes the list.
    using KivoEventDefinitionCollectionSO::eventDefinitions;

    void SetEventDefinitions(std::vector<Shared<KivoHolidayEventDefinition>> definitions) {
        eventDefinitions = std::move(definitions);
    }
};
