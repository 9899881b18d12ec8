#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Image;
class TavoAvatarTrophyReward;

/// The crown and frame of an avatar trophy beside an avatar; shown only while a reward is given.
class TavoDynamicEventAvatarRewardElement : public Behaviour {
    CORVANE_OBJECT(TavoDynamicEventAvatarRewardElement, Behaviour)
  public:
    Ref<Image> crownImage;
    Ref<Image> frameImage;

    const Shared<TavoAvatarTrophyReward>& currentRewardShown() const { return currentRewardShown_; }
    void SetDisplayedReward(Shared<TavoAvatarTrophyReward> reward);

  private:
    Shared<TavoAvatarTrophyReward> currentRewardShown_;
};
