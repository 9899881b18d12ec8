/*
 * Declares three views over a community event. The group view keeps the event data, the tier
 * requirements and a list of item views; it can set the items for a given progress or animate
 * toward a target and report through a callback. Each item view carries its own tier data, state
 * and picture loader. The ranking view shares just the event data type with the group and
 * refreshes again when its rectangle is resized.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "liveops/community/KivoCommunityEventDefinition.h"
#include "liveops/community/screens/KivoCommunityEventTextureLoader.h"

// Names are enough here because this header holds these types just through Ref and Shared handles.
class AnimationClip;
class Button;
class ClipPlayer;
class KivoCommunityEventData;
class KivoTimerBase;
class Label;
class Node;
class RectTransform;

/// One tier's reward: completed, in progress with its percentage, or locked.
class KivoCommunityEventRewardItemView : public Behaviour {
    CORVANE_OBJECT(KivoCommunityEventRewardItemView, Behaviour)
  public:
    // The numbers are written out, so moving a name leaves its value alone; a zero-initialised
    // State reads as Locked.
    enum class State { Locked = 0, InProgress = 1, Completed = 2 };
    static constexpr const char* COMPLETED_COMPLETION_ANIMATION_NAME = "completion";
    static constexpr const char* COMPLETED_IDLE_ANIMATION_NAME = "idle";

    float inactiveScaleValue = 0.9f;
    float activeScaleValue = 1;
    Ref<Node> scaleContainer;
    Ref<Node> completedContainer;
    Ref<ClipPlayer> completedAnimator;
    Shared<AnimationClip> completedCompletionAnimation;
    Shared<AnimationClip> completedIdleAnimation;
    Ref<Node> inProgressContainer;
    Ref<Label> inProgressPercentageLabel;
    Ref<Node> lockedContainer;
    Ref<Node> unknownRewardImage;
    // Copy-constructing this loader copies its slots and preferences but not its loadedAssets, so
    // the copy starts with no pictures to release.
    KivoCommunityEventTextureLoader resources;
    Ref<Button> itemButton;
    KivoCommunityEventTierRequirements eventTierRequirementsData;
    KivoCommunityEventTierRewards eventTierRewardsData;
    Shared<KivoCommunityEventResourceDefinition> previewDefinition;
    // Holds nothing by default; test it before reading, since dereferencing an empty optional is
    // undefined.
    std::optional<KivoCommunityEventLoadedTexture> loadedImageAsset;
    bool isTapPreviewEnabled = true;
    State curState = State::Locked;

    void Init(const KivoCommunityEventTierRequirements& requirements, const KivoCommunityEventTierRewards& rewards);
    void Refresh(State state);
    /// Seconds the completion plays; 0 when the item is not in progress or has no such clip.
    float PlayCompletionAnimation();
    void SetRewardsPreviewEnabled(bool enabled);
    void HandleItemClicked();
    void Unload();
};

/// One reward item per tier, and the catch-up from the total the user last saw to the latest.
class KivoCommunityEventRewardGroupView : public Behaviour {
    CORVANE_OBJECT(KivoCommunityEventRewardGroupView, Behaviour)
  public:
    using Action = std::function<void()>;

    Ref<Node> rewardItemContainer;
    Ref<KivoCommunityEventRewardItemView> rewardItemTemplate;
    Shared<KivoCommunityEventData> eventData;
    std::vector<KivoCommunityEventTierRequirements> requirements;
    std::optional<KivoCommunityEventVariant> variant;
    std::vector<Ref<KivoCommunityEventRewardItemView>> rewardItems;
    bool alive = true;
    Ref<KivoCommunityEventRewardItemView> curInProgressView;

    void Init(Shared<KivoCommunityEventData> event);
    void Refresh();
    // Takes whole progress, while the animation targets are floats: a float passed here loses its
    // fraction, so 99.9 counts as 99.
    void RefreshItemsForProgress(int progress);
    int TiersCompletedSinceLastView() const;
    // Without an argument onComplete is an empty function; invoking an empty std::function throws
    // std::bad_function_call, so it must be tested first.
    void AnimateToLatestServerValue(Action onComplete = {});
    void RecurseAnimation(int tier, int count, float finalValue, Action onFinal);
    void AnimateToProgressValue(float target, Action onDone);
    void SetRewardPreviewEnabled(bool enabled);
    void Unload();

  protected:
    void OnDestroyed() override;

  private:
    Shared<KivoTimerBase> completionTimer;
};

/// The user's standing among the community's helpers: a text and a pointer on a bar.
class KivoCommunityEventRankingView : public Behaviour {
    CORVANE_OBJECT(KivoCommunityEventRankingView, Behaviour)
  public:
    // The literal is above the int32 maximum and therefore unsigned; the cast keeps its 32 bits
    // and gives a negative number.
    static constexpr int32_t RANKING_TEXT = static_cast<int32_t>(0xb37b5caau);

    Ref<Label> rankingText;
    Ref<RectTransform> barPointer;
    Ref<RectTransform> barPointerContainer;
    Shared<KivoCommunityEventData> eventData;

    void Init(Shared<KivoCommunityEventData> event);
    void Refresh();

  protected:
    void OnRectResized() override { Refresh(); }
};
