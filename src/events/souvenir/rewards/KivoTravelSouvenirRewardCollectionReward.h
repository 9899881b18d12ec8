#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "events/framework/hub/rewards/KivoEventsRewardCollectionController.h"

class Image;
class Label;

namespace Wrenfield::Events::TravelSouvenir {

/// The souvenirs of one badge status, image j showing the souvenir of status j + 1.
class KivoTravelSouvenirRewardCollectionRewardSet : public Behaviour {
    CORVANE_OBJECT(KivoTravelSouvenirRewardCollectionRewardSet, Behaviour)
  public:
    std::vector<Ref<Image>> _rewardImagesList;
    const std::vector<Ref<Image>>& rewardImagesList() const { return _rewardImagesList; }
};

/// A finished souvenir week in the reward collection: the souvenirs it reached, its name and the day
/// it began.
class KivoTravelSouvenirRewardCollectionReward : public KivoEventsRewardCollectionRewardBase {
    CORVANE_OBJECT(KivoTravelSouvenirRewardCollectionReward, KivoEventsRewardCollectionRewardBase)
  public:
    Ref<Label> eventNameText;
    Ref<Label> dateText;
    /// Set i shows the souvenirs of a week that reached badge status i + 1.
    std::vector<Ref<KivoTravelSouvenirRewardCollectionRewardSet>> rewardContainersList;

    void Init(const Shared<KivoRewardCollectionData>& record) override;
};

}  // namespace Wrenfield::Events::TravelSouvenir

using KivoTravelSouvenirRewardCollectionReward =
    Wrenfield::Events::TravelSouvenir::KivoTravelSouvenirRewardCollectionReward;
using KivoTravelSouvenirRewardCollectionRewardSet =
    Wrenfield::Events::TravelSouvenir::KivoTravelSouvenirRewardCollectionRewardSet;
