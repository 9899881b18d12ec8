/*
 * Drives a small hub avatar through setters that each tolerate an unassigned widget, and reads the
 * user's trophy from the rewards manager in the form that SetAvatarReward takes.
 */
#include "leagues/ui/hub-views/TavoLeaguesHubAvatarView.h"

#include "dynamicevents/ui/TavoDynamicEventAvatarRewardElement.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "ui/widgets/effects/KivoOutlineEffect.h"

REFLECT(TavoLeaguesHubAvatarView) {
    using V = TavoLeaguesHubAvatarView;
    r.Field("avatarIcon", &V::avatarIcon);
    r.Field("specialOpponentAvatarOutlineComponent", &V::specialOpponentAvatarOutlineComponent);
    r.Field("avatarRewardContainer", &V::avatarRewardContainer);
}

// Starts with no outline and no trophy, so nothing left on in the template shows before the
// setters are called.
void TavoLeaguesHubAvatarView::OnCreated() {
    SetSpecialOpponentOutline(false);
    SetAvatarReward(nullptr);
}

void TavoLeaguesHubAvatarView::SetAvatar(const Shared<Sprite>& sprite) {
    // A missing picture keeps the template's placeholder rather than a white square.
    if (avatarIcon && sprite) avatarIcon->setSprite(sprite);
}

void TavoLeaguesHubAvatarView::SetSpecialOpponentOutline(bool on) {
    if (specialOpponentAvatarOutlineComponent) specialOpponentAvatarOutlineComponent->setEnabled(on);
}

// A null reward is passed on too, since that is how a trophy is cleared.
void TavoLeaguesHubAvatarView::SetAvatarReward(Shared<TavoAvatarTrophyReward> reward) {
    if (avatarRewardContainer) avatarRewardContainer->SetDisplayedReward(std::move(reward));
}

// Without a rewards manager the answer is null, which SetAvatarReward accepts as no trophy.
Shared<TavoAvatarTrophyReward> TavoLeaguesHubAvatarView::UsersAvatarTrophy() {
    Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance();
    return rewards
               ? rewards->GetUnlockedRewardForChannel<TavoAvatarTrophyReward>(TavoAvatarTrophyReward::REWARD_CHANNEL)
               : nullptr;
}
