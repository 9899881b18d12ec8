#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Image;
class KivoOutlineEffect;
class Sprite;
class TavoAvatarTrophyReward;
class TavoDynamicEventAvatarRewardElement;

/// A small avatar of the leagues hub: the picture, the outline that marks the month's special
/// opponent and, beside it, the avatar trophy the user holds.
class TavoLeaguesHubAvatarView : public Behaviour {
    CORVANE_OBJECT(TavoLeaguesHubAvatarView, Behaviour)
  public:
    Ref<Image> avatarIcon;
    Ref<KivoOutlineEffect> specialOpponentAvatarOutlineComponent;
    Ref<TavoDynamicEventAvatarRewardElement> avatarRewardContainer;

    void SetAvatar(const Shared<Sprite>& sprite);
    void SetSpecialOpponentOutline(bool on);
    /// The trophy beside the avatar; none hides it.
    void SetAvatarReward(Shared<TavoAvatarTrophyReward> reward);
    /// The trophy the user holds now, or none.
    static Shared<TavoAvatarTrophyReward> UsersAvatarTrophy();

  protected:
    void OnCreated() override;
};
