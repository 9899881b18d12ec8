/*
 * Draws a flower pot whose planting matches a garden status, and fills a reward-collection entry
 * with such a pot, an event name and a date. SetComposition comes first: it picks the tier for the
 * status, gives it the event's sprites and locks the button. SetOpen then animates that tier, and
 * SetOpen or SetCurrent with true unlocks the button. A press is passed on as an index derived
 * from the tier's status.
 */
#include "events/garden/screen/KivoRoyalGardenFlowerComposition.h"

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"
#include "events/garden/KivoRoyalGardenEventDefinition.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoRoyalGardenFlowerCompositionTier) {
    using T = KivoRoyalGardenFlowerCompositionTier;
    r.Field("_tierStatus", &T::_tierStatus);
    r.Field("bushImage", &T::bushImage);
    r.Field("smallFlowers", &T::smallFlowers);
    r.Field("mediumFlowers", &T::mediumFlowers);
    r.Field("largeFlowers", &T::largeFlowers);
    r.Field("flowerPotEmptyAnim", &T::flowerPotEmptyAnim);
    r.Field("flowerPotIdleAnim", &T::flowerPotIdleAnim);
    r.Field("flowerPotBuildAnim", &T::flowerPotBuildAnim);
}

REFLECT(KivoRoyalGardenFlowerComposition) {
    using T = KivoRoyalGardenFlowerComposition;
    r.Field("potImage", &T::potImage).Required();
    r.Field("flowerPotButton", &T::flowerPotButton).Required();
    r.Field("activeTierGlow", &T::activeTierGlow);
    r.Field("compositionTiers", &T::compositionTiers);
}

REFLECT(KivoRoyalGardenRewardCollectionReward) {
    using T = KivoRoyalGardenRewardCollectionReward;
    r.Field("eventNameText", &T::eventNameText);
    r.Field("dateText", &T::dateText);
    r.Field("flowerComposition", &T::flowerComposition);
}

namespace {
void SetSprites(const std::vector<Ref<Image>>& images, const Shared<Sprite>& sprite) {
    // Without a sprite the images keep the ones they have instead of going blank.
    if (!sprite) return;
    for (const Ref<Image>& image : images)
        if (image) image->setSprite(sprite);
}
}  // namespace

// ---------------------------------------------------------------- one planting

ClipPlayer* KivoRoyalGardenFlowerCompositionTier::animation() { return GetComponentInChildren<ClipPlayer>(true); }

void KivoRoyalGardenFlowerCompositionTier::SetBushSprite(const Shared<Sprite>& sprite) {
    if (bushImage && sprite) bushImage->setSprite(sprite);
}
void KivoRoyalGardenFlowerCompositionTier::SetSmallFlowerSprites(const Shared<Sprite>& sprite) {
    SetSprites(smallFlowers, sprite);
}
void KivoRoyalGardenFlowerCompositionTier::SetMediumFlowerSprites(const Shared<Sprite>& sprite) {
    SetSprites(mediumFlowers, sprite);
}
void KivoRoyalGardenFlowerCompositionTier::SetLargeFlowerSprites(const Shared<Sprite>& sprite) {
    SetSprites(largeFlowers, sprite);
}

void KivoRoyalGardenFlowerCompositionTier::Play(const char* clipName) {
    if (ClipPlayer* player = animation()) player->Play(clipName);
}

void KivoRoyalGardenFlowerCompositionTier::SetOpen(bool isOpen) {
    // A waiting switch to idle is cancelled on each call; otherwise it could play the idle clip
    // over a pot that has been closed meanwhile.
    if (idleTimer_) {
        idleTimer_->Stop();
        idleTimer_ = nullptr;
    }
    // Already open, so the build clip is not repeated. Opening twice in quick succession cuts the
    // build short and goes straight to idle.
    if (isOpen && areFlowersOpened) {
        Play(FLOWER_IDLE_ANIM);
    } else if (isOpen) {
        Play(FLOWER_BUILD_ANIM);
        idleTimer_ = MakeShared<KivoCountdownTimer>(
            BUILD_TO_IDLE_DELAY, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) {
                                                                            // Releases the finished timer, so the next SetOpen
                                                                            // has nothing to stop.
                                                                            idleTimer_ = nullptr;
                                                                            Play(FLOWER_IDLE_ANIM);
                                                                        }});
        idleTimer_->Start();
    } else {
        Play(FLOWER_EMPTY_ANIM);
    }
    // Updated last, because the branches above need the previous state to tell a first opening
    // from a repeated one.
    areFlowersOpened = isOpen;
}

// ---------------------------------------------------------------- the pot

void KivoRoyalGardenFlowerComposition::SetComposition(KivoRoyalGardenEventGardenStatus status,
                                                      const KivoRoyalGardenEventAssets* assets) {
    // Without assets the call changes nothing: the earlier pot, planting and button state remain.
    if (!assets) return;
    Ref<KivoRoyalGardenEventsManager> manager = KivoRoyalGardenEventsManager::instance();
    if (potImage) {
        Shared<Sprite> pot = manager ? manager->GetFlowerPotSpriteForTier(status) : nullptr;
        potImage->setSprite(pot);
        // With no manager or no sprite for the status the image is switched off rather than drawn
        // without a sprite.
        potImage->setEnabled(static_cast<bool>(pot));
    }
    // Stays null when no tier matches the status; SetOpen and button presses then do nothing.
    currentCompositionTier = nullptr;
    for (const Ref<KivoRoyalGardenFlowerCompositionTier>& tier : compositionTiers) {
        if (!tier) continue;
        const bool match = tier->tierStatus() == status;
        // Tiers of other statuses are hidden here, so a pot can be given a new status without a
        // separate clean-up.
        tier->node().SetActive(match);
        if (!match) continue;
        tier->SetBushSprite(assets->bushSprite());
        tier->SetSmallFlowerSprites(assets->smallFlowerSprite());
        tier->SetMediumFlowerSprites(assets->mediumFlowerSprite());
        tier->SetLargeFlowerSprites(assets->largeFlowerSprite());
        // Should several tiers share the status, all of them are shown, but the last in the list
        // is the one that SetOpen animates.
        currentCompositionTier = tier;
    }
    if (flowerPotButton) {
        // SetComposition may run again on the same pot, and without this one press would call the
        // handler several times. It also removes listeners added from elsewhere, so those have to
        // be added afterwards.
        flowerPotButton->onClick.RemoveAllListeners();
        flowerPotButton->onClick.AddListener({this, &KivoRoyalGardenFlowerComposition::OnFlowerPotButtonPressed});
        // Locked until SetOpen(true) or SetCurrent(true), which is why both belong after this
        // call.
        flowerPotButton->setInteractable(false);
    }
}

void KivoRoyalGardenFlowerComposition::OnFlowerPotButtonPressed() {
    // A pot with no planting for its status stands for no garden.
    if (!onFlowerPotButtonPressed.isSet() || !currentCompositionTier) return;
    // Listeners get a number one below the status value: status 1 arrives as 0 and status 3 as 2.
    DelegateExtensions::InvokeNullCheck(onFlowerPotButtonPressed, int32_t(currentCompositionTier->tierStatus()) - 1);
}

void KivoRoyalGardenFlowerComposition::SetOpen(bool isOpen) {
    if (!currentCompositionTier) return;
    currentCompositionTier->SetOpen(isOpen);
    // Closing does not lock the button again; only SetComposition does.
    if (isOpen && flowerPotButton) flowerPotButton->setInteractable(true);
}

void KivoRoyalGardenFlowerComposition::SetCurrent(bool isCurrent) {
    if (activeTierGlow) activeTierGlow->SetActive(isCurrent);
    // This works without a matching planting too, but the press handler still ignores presses on
    // such a pot.
    if (isCurrent && flowerPotButton) flowerPotButton->setInteractable(true);
}

// ---------------------------------------------------------------- the reward-collection entry

void KivoRoyalGardenRewardCollectionReward::Init(const Shared<KivoRewardCollectionData>& record) {
    Shared<KivoEventsRewardCollectionData> data = record.As<KivoEventsRewardCollectionData>();
    // The definition is checked here because the name below is read from it without another test.
    if (!data || !data->eventDefinition) {
        KivoLogger::LogError("Provided reward data is not event reward data or even definition is null");
        return;
    }
    // Each cast gives null for a record of another event type. The pot is then left as it was,
    // while the name and date are still filled in.
    auto* rewards = dynamic_cast<const KivoRoyalGardenEventRewards*>(data->rewards.get());
    auto* status = dynamic_cast<const KivoRoyalGardenEventRewardsStatus*>(data->rewardsStatus.get());
    auto* definition = dynamic_cast<const KivoRoyalGardenEventDefinition*>(data->eventDefinition.get());
    if (flowerComposition && rewards && status && definition)
        flowerComposition->SetComposition(status->gardenStatus, definition->royalGardenEventAssets());
    if (eventNameText) eventNameText->setText(data->eventDefinition->GetEventName().Get());
    if (dateText) dateText->setText(KivoUtil::GetCultureAppropriateDateTimeString(data->startTime));
}
