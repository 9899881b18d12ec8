#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Button;
class ClipPlayer;
class Image;
class TavoSpecialOpponentRewardDefinition;

/// One reward present on the special opponent's progress bar: locked or opened, with a notch below
/// it. Only a locked present takes taps (they show what it holds).
class TavoSpecialOpponentProgressionBarPresentView : public Behaviour {
    CORVANE_OBJECT(TavoSpecialOpponentProgressionBarPresentView, Behaviour)
  public:
    Ref<ClipPlayer> animationComponent;
    Ref<Button> button;
    Ref<Image> unlockedIcon;
    Ref<Image> lockedIcon;
    Ref<Image> belowPresentNotch;

    const Shared<TavoSpecialOpponentRewardDefinition>& rewardConfig() const { return rewardConfig_; }
    void SetReward(Shared<TavoSpecialOpponentRewardDefinition> reward) { rewardConfig_ = std::move(reward); }

    void SetPresentUnlocked(bool unlocked);
    void SetNotchVisible(bool visible);

  private:
    Shared<TavoSpecialOpponentRewardDefinition> rewardConfig_;
};
