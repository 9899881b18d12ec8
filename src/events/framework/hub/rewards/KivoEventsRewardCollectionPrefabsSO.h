#pragma once
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"

class KivoEventRewards;

/// The entry templates of the reward collection, one per kind of reward. Each template's root
/// carries a KivoEventsRewardCollectionRewardBase.
class KivoEventsRewardCollectionPrefabsSO : public DataAsset {
    CORVANE_OBJECT(KivoEventsRewardCollectionPrefabsSO, DataAsset)
  public:
    Shared<Template> badgeRewardPrefab;
    Shared<Template> jigsawRewardPrefab;
    Shared<Template> travelSouvenirRewardPrefab;
    Shared<Template> royalGardenRewardPrefab;

    /// The template that draws the rewards, or none (no rewards, or none of these kinds).
    virtual Shared<Template> GetPrefabForRewardType(const KivoEventRewards* rewards) const;
};
