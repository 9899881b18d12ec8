#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "events/framework/hub/definitions/KivoEventDefinitionSO.h"
#include "events/framework/hub/definitions/KivoEventHubWidgetThemeDefinition.h"
#include "events/framework/hub/definitions/KivoEventRewards.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"
#include "events/framework/model/KivoEventDefinitionCollectionSO.h"
#include "events/jigsaw/KivoJigsawPuzzleAssets.h"
#include "util/assets/KivoAssetDefinitions.h"

class KivoIEventDefinition;
class Sprite;
class Texture;

/// The framework's view of a jigsaw definition's pictures. A jigsaw event's pictures come from
/// its puzzles and the shared hub pictures, which the instance and the manager answer; here only
/// the empty bar icon is the collection's.
class KivoJigsawEventAssets : public KivoIEventAssets {
  public:
    Shared<Sprite> eventHubIcon() const override { return {}; }
    Shared<Sprite> eventHubIconCompleted() const override { return {}; }
    Shared<Sprite> eventHubIconShadow() const override { return {}; }
    Shared<Sprite> eventHubLockedOverlay() const override { return {}; }
    Shared<Sprite> eventHubBackground() const override { return {}; }
    Shared<Sprite> playfieldButtonIcon() const override { return {}; }
    Shared<Sprite> eventPromptIcon() const override { return {}; }
    /// The definition collection's, through the jigsaw manager; none without one.
    Shared<Sprite> eventHubIconBarEmptyIcon() const override;
    Shared<Sprite> GetEventHubBarIcon(int32_t) const override { return {}; }
};

/// The finished pictures of a jigsaw event, as the reward collection shows them.
class KivoJigsawPuzzleRewardDefinition : public DataAsset, public KivoIEventRewardDefinition {
    CORVANE_OBJECT(KivoJigsawPuzzleRewardDefinition, DataAsset)
  public:
    /// None unless the definition is a jigsaw definition with a puzzle at the index.
    Shared<Texture> GetPuzzleImageAtIndex(const KivoIEventDefinition* definition, int32_t index) const;
    Shared<Sprite> GetPuzzleThumbnailAtIndex(const KivoIEventDefinition* definition, int32_t index) const;
};

/// A jigsaw event rewards its finished puzzles; never a badge, decoration or card back.
class KivoJigsawEventRewards : public KivoEventRewards {
    CORVANE_STRUCT(KivoJigsawEventRewards)
  public:
    Shared<KivoJigsawPuzzleRewardDefinition> puzzleReward;

    bool hasPuzzleReward() const { return static_cast<bool>(puzzleReward); }
    KivoEventRewardsKind rewardsKind() const override {
        return hasPuzzleReward() ? KivoEventRewardsKind::JigsawPuzzle : KivoEventRewardsKind::Other;
    }
};

/// The content of one jigsaw week, found by the yyyyMMdd of the week's Sunday: its name, rewards
/// and one set of pictures per puzzle of the run, in play order.
class KivoJigsawEventDefinition : public KivoEventDefinitionSO {
    CORVANE_OBJECT(KivoJigsawEventDefinition, KivoEventDefinitionSO)
  public:
    KivoJigsawEventAssets _jigsawEventAssets;
    KivoJigsawEventRewards _jigsawEventRewards;
    std::vector<Shared<KivoJigsawPuzzleAssets>> _jigsawPuzzleAssets;
    /// Used only to restore past weeks; a new event never takes it.
    bool badgeCollectionOnly = false;

    const KivoIEventAssets* assets() const override { return &_jigsawEventAssets; }
    const KivoEventRewards* rewards() const override { return &_jigsawEventRewards; }
    /// The hub theme is the collection's, shared by every jigsaw week.
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override { return nullptr; }

    const KivoJigsawEventAssets& jigsawEventAssets() const { return _jigsawEventAssets; }
    const KivoJigsawEventRewards& jigsawEventRewards() const { return _jigsawEventRewards; }
    const std::vector<Shared<KivoJigsawPuzzleAssets>>& jigsawPuzzleAssets() const { return _jigsawPuzzleAssets; }
    /// None, logged, for an index outside the list.
    Shared<KivoJigsawPuzzleAssets> GetPuzzleAssetsForIndex(int32_t index) const;
};

/// Every jigsaw week's content, and the pictures all jigsaw weeks share in the events hub.
class KivoJigsawEventDefinitionCollection : public KivoEventDefinitionCollectionSO<KivoJigsawEventDefinition> {
    CORVANE_OBJECT(KivoJigsawEventDefinitionCollection, DataAsset)
  public:
    KivoAssetBundleSpriteResourceDefinition sharedEventHubBackgroundResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> sharedEventHubBackgroundResource;
    KivoEventHubWidgetThemeDefinition _sharedEventHubTheme;
    Shared<Sprite> _eventHubIconShadow;
    Shared<Sprite> _eventHubLockedOverlay;
    Shared<Sprite> _eventHubIconBarEmptyIcon;
    Shared<Sprite> eventHubIconBarIcon;
    // Content writes the list.
    using KivoEventDefinitionCollectionSO::eventDefinitions;

    Shared<Sprite> sharedEventHubBackground() const;
    const KivoEventHubWidgetThemeDefinition& sharedEventHubTheme() const { return _sharedEventHubTheme; }
    const Shared<Sprite>& eventHubIconShadow() const { return _eventHubIconShadow; }
    const Shared<Sprite>& eventHubLockedOverlay() const { return _eventHubLockedOverlay; }
    const Shared<Sprite>& eventHubIconBarEmptyIcon() const { return _eventHubIconBarEmptyIcon; }

    void SetEventDefinitions(std::vector<Shared<KivoJigsawEventDefinition>> definitions) {
        eventDefinitions = std::move(definitions);
    }
};
