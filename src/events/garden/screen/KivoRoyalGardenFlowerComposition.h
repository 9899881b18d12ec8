/*
 * Shows a garden's reward as a planted flower pot, both alone and as a row of the reward
 * collection. A pot holds a list of plantings, each tagged with a garden status, and
 * SetComposition picks by status and supplies the sprites. A planting owns its images and pot
 * clips, while the pot around it owns the button, the glow and the tap callback. The collection
 * row adds a name and a date label to one such pot.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/hub/rewards/KivoEventsRewardCollectionController.h"
#include "events/garden/KivoRoyalGardenEventRewardsStatus.h"

// Forward declarations are enough here, because these types appear only as pointers, references or
// inside Ref and Shared.
class AnimationClip;
class ClipPlayer;
class Image;
class KivoButton;
class KivoCountdownTimer;
class KivoRoyalGardenEventAssets;
class Label;
class Node;
class Sprite;

/// The planting of one garden status: the bush and flowers and the pot's three clips.
class KivoRoyalGardenFlowerCompositionTier : public Behaviour {
    CORVANE_OBJECT(KivoRoyalGardenFlowerCompositionTier, Behaviour)
  public:
    static constexpr const char* FLOWER_EMPTY_ANIM = "ANIM_FlowerPot_Empty";
    static constexpr const char* FLOWER_IDLE_ANIM = "ANIM_FlowerPot_Idle";
    static constexpr const char* FLOWER_BUILD_ANIM = "ANIM_FlowerPot_Build";
    static constexpr float BUILD_TO_IDLE_DELAY = 1.0f;

    // Stays NONE until a status is assigned, so an untagged planting stands for no garden.
    KivoRoyalGardenEventGardenStatus _tierStatus = KivoRoyalGardenEventGardenStatus::NONE;
    Ref<Image> bushImage;
    // The three flower groups are lists, yet each setter takes a single sprite, so a whole group
    // shares one picture.
    std::vector<Ref<Image>> smallFlowers;
    std::vector<Ref<Image>> mediumFlowers;
    std::vector<Ref<Image>> largeFlowers;
    bool areFlowersOpened = false;
    Shared<AnimationClip> flowerPotEmptyAnim;
    Shared<AnimationClip> flowerPotIdleAnim;
    Shared<AnimationClip> flowerPotBuildAnim;

    KivoRoyalGardenEventGardenStatus tierStatus() const { return _tierStatus; }
    /// The clip player among the planting's children.
    ClipPlayer* animation();

    void SetBushSprite(const Shared<Sprite>& sprite);
    void SetSmallFlowerSprites(const Shared<Sprite>& sprite);
    void SetMediumFlowerSprites(const Shared<Sprite>& sprite);
    void SetLargeFlowerSprites(const Shared<Sprite>& sprite);
    void SetOpen(bool isOpen);

  private:
    void Play(const char* clipName);
    Shared<KivoCountdownTimer> idleTimer_;
};

/// A reward pot: bronze, silver or gold by garden, planted with the week's sprites; tapping it
/// reports the garden it stands for.
class KivoRoyalGardenFlowerComposition : public Behaviour {
    CORVANE_OBJECT(KivoRoyalGardenFlowerComposition, Behaviour)
  public:
    Ref<Image> potImage;
    Ref<KivoButton> flowerPotButton;
    Ref<Node> activeTierGlow;
    std::vector<Ref<KivoRoyalGardenFlowerCompositionTier>> compositionTiers;
    Ref<KivoRoyalGardenFlowerCompositionTier> currentCompositionTier;
    Delegate<void(int32_t)> onFlowerPotButtonPressed;

    void SetComposition(KivoRoyalGardenEventGardenStatus status, const KivoRoyalGardenEventAssets* assets);
    void SetOnFlowerPotButtonPressed(Delegate<void(int32_t)> callback) {
        // Assignment replaces the earlier callback, so a pot reports its taps to one receiver at a
        // time.
        onFlowerPotButtonPressed = std::move(callback);
    }
    void OnFlowerPotButtonPressed();
    void SetOpen(bool isOpen);
    void SetCurrent(bool isCurrent);
};

/// A garden week in the reward collection: its pot, name and start date.
class KivoRoyalGardenRewardCollectionReward : public KivoEventsRewardCollectionRewardBase {
    CORVANE_OBJECT(KivoRoyalGardenRewardCollectionReward, KivoEventsRewardCollectionRewardBase)
  public:
    Ref<Label> eventNameText;
    Ref<Label> dateText;
    Ref<KivoRoyalGardenFlowerComposition> flowerComposition;

    void Init(const Shared<KivoRewardCollectionData>& record) override;
};
