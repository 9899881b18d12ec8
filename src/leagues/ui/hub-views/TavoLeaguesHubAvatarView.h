#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Image;
class KivoOutlineEffect;
class Node;
class Sprite;

/// A small avatar of the leagues hub: the picture, the outline that marks the month's special
/// opponent and, beside it, the avatar trophy the user holds.
class TavoLeaguesHubAvatarView : public Behaviour {
    CORVANE_OBJECT(TavoLeaguesHubAvatarView, Behaviour)
  public:
    Ref<Image> avatarIcon;
    Ref<KivoOutlineEffect> specialOpponentAvatarOutlineComponent;
    // TODO(events): avatarRewardContainer (the dynamic events' avatar trophy element) once it exists
    Ref<Node> avatarRewardContainer;

    void SetAvatar(const Shared<Sprite>& sprite);
    void SetSpecialOpponentOutline(bool on);

  protected:
    void OnCreated() override;
};
