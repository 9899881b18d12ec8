/*
 * Describes the content of the garden weeks: the pictures, the reward settings and the collection
 * that gathers the weeks. A definition lends the events framework plain pointers to its assets and
 * rewards and keeps ownership itself. Bundled sprites are requested through const getters, which
 * pass a resource member the definition stored beside it. What the weeks have in common sits on
 * the collection, so a single week answers null for its theme and its assets answer empty for the
 * background. The event instance gets those shared parts through the garden manager instead.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "events/framework/hub/definitions/KivoEventDefinitionSO.h"
#include "events/framework/hub/definitions/KivoEventHubWidgetThemeDefinition.h"
#include "events/framework/hub/definitions/KivoEventRewards.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"
#include "events/framework/model/KivoEventDefinitionCollectionSO.h"
#include "util/assets/KivoAssetDefinitions.h"

/// A garden week's six pictures, each loaded from its bundle definition on first request. The
/// finished badge stands for the hub icon, the in-game button and the prompt.
class KivoRoyalGardenEventAssets : public DataAsset, public KivoIEventAssets {
    CORVANE_OBJECT(KivoRoyalGardenEventAssets, DataAsset)
  public:
    KivoAssetBundleSpriteResourceDefinition bushResourceDefinition;
    // Mutable because the const getters call GetAsset on it. It is runtime state and is not
    // registered for reflection, unlike the definition beside it.
    mutable KivoAssetBundleResource<Sprite> bushResource;
    KivoAssetBundleSpriteResourceDefinition smallFlowerResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> smallFlowerResource;
    KivoAssetBundleSpriteResourceDefinition mediumFlowerResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> mediumFlowerResource;
    KivoAssetBundleSpriteResourceDefinition largeFlowerResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> largeFlowerResource;
    KivoAssetBundleSpriteResourceDefinition finishedBadgeResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> finishedBadgeResource;
    KivoAssetBundleSpriteResourceDefinition lockedOverlayResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> lockedOverlayResource;

    // The definition is passed by address from this same object, so each resource must stay paired
    // with its own definition; crossing two of them would load the wrong picture.
    Shared<Sprite> bushSprite() const { return bushResource.GetAsset(&bushResourceDefinition); }
    Shared<Sprite> smallFlowerSprite() const { return smallFlowerResource.GetAsset(&smallFlowerResourceDefinition); }
    Shared<Sprite> mediumFlowerSprite() const { return mediumFlowerResource.GetAsset(&mediumFlowerResourceDefinition); }
    Shared<Sprite> largeFlowerSprite() const { return largeFlowerResource.GetAsset(&largeFlowerResourceDefinition); }
    Shared<Sprite> finishedBadgeSprite() const {
        return finishedBadgeResource.GetAsset(&finishedBadgeResourceDefinition);
    }
    Shared<Sprite> lockedOverlaySprite() const {
        return lockedOverlayResource.GetAsset(&lockedOverlayResourceDefinition);
    }

    Shared<Sprite> eventHubIcon() const override { return finishedBadgeSprite(); }
    Shared<Sprite> eventHubIconCompleted() const override { return finishedBadgeSprite(); }
    // An empty handle means the garden has no picture for this slot, so code that draws it must
    // accept none.
    Shared<Sprite> eventHubIconShadow() const override { return {}; }
    // Empty here although the week has an overlay: the event instance returns lockedOverlaySprite
    // from its own GetEventHubIconLockedOverlay.
    Shared<Sprite> eventHubLockedOverlay() const override { return {}; }
    Shared<Sprite> eventHubBackground() const override { return {}; }
    Shared<Sprite> playfieldButtonIcon() const override { return finishedBadgeSprite(); }
    Shared<Sprite> eventPromptIcon() const override { return finishedBadgeSprite(); }
    Shared<Sprite> eventHubIconBarEmptyIcon() const override { return {}; }
    // The index is ignored: no bar position has an icon in a garden week.
    Shared<Sprite> GetEventHubBarIcon(int32_t) const override { return {}; }
};

/// A garden week rewards its pots through the garden's own reward-collection entry.
class KivoRoyalGardenEventRewards : public KivoEventRewards {
    CORVANE_STRUCT(KivoRoyalGardenEventRewards)
  public:
    bool _hasBadgeReward = false;

    bool hasBadgeReward() const override { return _hasBadgeReward; }
    // Tells the reward collection which kind of entry to use, whatever _hasBadgeReward says.
    KivoEventRewardsKind rewardsKind() const override { return KivoEventRewardsKind::RoyalGarden; }
};

/// The content of one garden week, found by the yyyyMMdd of the week's Sunday.
class KivoRoyalGardenEventDefinition : public KivoEventDefinitionSO {
    CORVANE_OBJECT(KivoRoyalGardenEventDefinition, KivoEventDefinitionSO)
  public:
    Shared<KivoRoyalGardenEventAssets> _royalGardenEventAssets;
    KivoRoyalGardenEventRewards _royalGardenEventRewards;
    /// Used only by the reward collection and restores; a new occurrence never takes it.
    bool badgeCollectionOnly = false;

    // Null when no assets are set. The pointer is borrowed, so it is good only while the
    // definition lives and keeps the same assets.
    const KivoIEventAssets* assets() const override { return _royalGardenEventAssets.get(); }
    const KivoRoyalGardenEventAssets* royalGardenEventAssets() const { return _royalGardenEventAssets.get(); }
    // Points at a member held by value, so it is never null, unlike assets(), but it must not
    // outlive the definition.
    const KivoEventRewards* rewards() const override { return &_royalGardenEventRewards; }
    const KivoRoyalGardenEventRewards& royalGardenEventRewards() const { return _royalGardenEventRewards; }
    /// The hub theme is the collection's, shared by every garden week.
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override { return nullptr; }
};

/// Every garden week's content, in week order (position w - 1 stands in for week w), and the
/// pictures all weeks share.
class KivoRoyalGardenEventDefinitionCollection
    : public KivoEventDefinitionCollectionSO<KivoRoyalGardenEventDefinition> {
    CORVANE_OBJECT(KivoRoyalGardenEventDefinitionCollection, DataAsset)
  public:
    // Held once for the weeks together. The instance reaches it through the manager's
    // GetSharedEventHubBackground, not through its own definition.
    KivoAssetBundleSpriteResourceDefinition sharedEventHubBackgroundResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> sharedEventHubBackgroundResource;
    KivoEventHubWidgetThemeDefinition _sharedEventHubTheme;
    // The pots are direct sprite references, so their getters return what is set here with no
    // bundle request.
    Shared<Sprite> _bronzePot;
    Shared<Sprite> _silverPot;
    Shared<Sprite> _goldPot;
    using KivoEventDefinitionCollectionSO::eventDefinitions;

    Shared<Sprite> sharedEventHubBackground() const {
        return sharedEventHubBackgroundResource.GetAsset(&sharedEventHubBackgroundResourceDefinition);
    }
    const KivoEventHubWidgetThemeDefinition& sharedEventHubTheme() const { return _sharedEventHubTheme; }
    const Shared<Sprite>& bronzePot() const { return _bronzePot; }
    const Shared<Sprite>& silverPot() const { return _silverPot; }
    const Shared<Sprite>& goldPot() const { return _goldPot; }

    // Replaces the whole list; nothing is merged or sorted. The caller must pass the weeks in
    // order, as week 3 is looked for at position 2.
    void SetEventDefinitions(std::vector<Shared<KivoRoyalGardenEventDefinition>> definitions) {
        eventDefinitions = std::move(definitions);
    }
};
