#include "leagues/ui/hub-views/TavoLeaguesHubAvatarView.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "ui/widgets/effects/KivoOutlineEffect.h"

REFLECT(TavoLeaguesHubAvatarView) {
    using V = TavoLeaguesHubAvatarView;
    r.Field("avatarIcon", &V::avatarIcon);
    r.Field("specialOpponentAvatarOutlineComponent", &V::specialOpponentAvatarOutlineComponent);
    r.Field("avatarRewardContainer", &V::avatarRewardContainer);
}

void TavoLeaguesHubAvatarView::OnCreated() {
    SetSpecialOpponentOutline(false);
    if (avatarRewardContainer) avatarRewardContainer->SetActive(false);
}

void TavoLeaguesHubAvatarView::SetAvatar(const Shared<Sprite>& sprite) {
    // A missing picture keeps the template's placeholder rather than a white square.
    if (avatarIcon && sprite) avatarIcon->setSprite(sprite);
}

void TavoLeaguesHubAvatarView::SetSpecialOpponentOutline(bool on) {
    if (specialOpponentAvatarOutlineComponent) specialOpponentAvatarOutlineComponent->setEnabled(on);
}
