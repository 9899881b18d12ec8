/*
 * Shows one avatar trophy as a crown picture and a frame picture. The reward handed in is kept,
 * its presence alone switches the node on or off, and each picture is then filled from it or
 * cleared.
 */
#include "dynamicevents/ui/TavoDynamicEventAvatarRewardElement.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "goals/rewards/TavoUnlockableReward.h"

REFLECT(TavoDynamicEventAvatarRewardElement) {
    r.OwnNode(false);
    r.Field("crownImage", &TavoDynamicEventAvatarRewardElement::crownImage);
    r.Field("frameImage", &TavoDynamicEventAvatarRewardElement::frameImage);
}

void TavoDynamicEventAvatarRewardElement::SetDisplayedReward(Shared<TavoAvatarTrophyReward> reward) {
    currentRewardShown_ = std::move(reward);
    node().SetActive(currentRewardShown_ != nullptr);
    // Either image may be unbound and is then passed over; one whose sprite is null is disabled as
    // well as cleared.
    auto show = [](Image* image, const Shared<Sprite>& sprite) {
        if (!image) return;
        image->setSprite(sprite);
        image->setEnabled(sprite != nullptr);
    };
    const Shared<TavoAvatarTrophyReward>& r = currentRewardShown_;
    show(crownImage.get(), r ? r->avatarTrophy : nullptr);
    show(frameImage.get(), r ? r->avatarTrophyFrame : nullptr);
}
