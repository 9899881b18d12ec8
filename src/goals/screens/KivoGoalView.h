/*
 * Declares the view for a single goal slot, driven by a goals screen and its layouts. A goal comes
 * in through LoadModelImmediate or AnimateModelToNew, and ReloadViewFromModel refreshes the
 * widgets from the goal already held. Clicks leave through two events that carry the row itself,
 * so a listener can ask it for its slot. Flip and completion each have a callback, a cancel method
 * and private step handlers, which lets a caller cut one short without touching the other.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "util/events/KivoEvent.h"

class CanvasGroup;
class KivoButton;
class KivoCanvasGroupAlphaTweener;
class KivoGoal;
class KivoHorizontalFill;
class KivoScaleTweener;
class KivoTMPButton;
class Label;
class Node;
class RectTransform;
class SpriteSheet;
class Transform;

/// One goal row: description, progress, the experience it pays, an incomplete and a complete
/// look, a dimming overlay, and the flip and completion animations. Every setter leaves its end
/// state when its animation is cut short.
class KivoGoalView : public Behaviour {
    CORVANE_OBJECT(KivoGoalView, Behaviour)
  public:
    using Action = Delegate<void()>;

    static constexpr float COMPLETE_FADE_DURATION = 0.33f;
    static constexpr float CHECKMARK_SCALE_DURATION = 0.16f;
    // The checkmark timings add up to the completion length: 0.33 s of delay, 0.16 s growing and
    // 0.16 s shrinking make 0.65 s. Changing one of them changes how long a caller waits for
    // onComplete.
    static constexpr float CHECKMARK_SCALE_UP_DELAY = 0.33f;
    static constexpr float CHECKMARK_SCALE = 1.5f;
    static constexpr float DIM_DURATION = 0.33f;

    Ref<Node> parentIncomplete;
    Ref<Label> textExtraHeaderTitleIncomplete;
    Ref<Label> textDescription;
    Ref<Node> parentProgress;
    Ref<Label> textProgress;
    Ref<KivoHorizontalFill> sliderProgress;
    Ref<Transform> _coinIconTransform;
    Ref<Label> textRewardQty;
    Ref<KivoButton> buttonSkip;
    Ref<KivoTMPButton> buttonPlay;
    Ref<CanvasGroup> parentComplete;
    Ref<Label> textDescriptionComplete;
    Ref<Label> textExtraHeaderTitleComplete;
    Ref<Label> textRewardComplete;
    Ref<Transform> parentCheckmarkScale;
    Ref<RectTransform> flipRootTransform;
    float flipAnimationTime = 0.36f;
    int _goalIndex = 0;
    Ref<CanvasGroup> disableOverlay;
    std::vector<Ref<Transform>> goalNumberLabels;
    std::vector<Ref<Transform>> extraIcons;
    KivoEvent<KivoGoalView*> onSkipClicked;
    KivoEvent<KivoGoalView*> onPlayClicked;
    Shared<KivoCanvasGroupAlphaTweener> completeFadeTweener;
    Shared<KivoScaleTweener> checkmarkScaleUpTweener;
    Shared<KivoScaleTweener> checkmarkScaleDownTweener;
    Shared<KivoScaleTweener> introTweener;
    Shared<KivoScaleTweener> outroTweener;

    // Can be null; the goals controller then starts the flying experience from the row's own
    // transform.
    Transform* coinIconTransform() const;
    int goalIndex() const { return _goalIndex; }
    // Borrowed pointer: the row's shared reference keeps the goal alive, so don't hold the result
    // across a model change.
    KivoGoal* model() const { return model_.get(); }
    bool isMuted() const { return isMuted_; }
    void SetIsMuted(bool muted) { isMuted_ = muted; }

    void LoadModelImmediate(const Shared<KivoGoal>& goal);
    void ReloadViewFromModel();
    void SetViewChecked(bool achieved);
    void SetViewEnabled(bool enabled, bool animate);
    bool IsViewEnabled() const;
    /// Swaps to the new goal (or reloads the current one) behind a squash of the flip root.
    void AnimateModelToNew(const Shared<KivoGoal>& newGoal, Action onComplete);
    void CancelGoalFlipTweener();
    /// 0.65 s: the complete look fades in and the checkmark pulses; then onComplete, once.
    void AnimateGoalCompletion(Action onComplete);
    // Pass false when the caller has already moved on, as the award sequence does when its step is
    // interrupted.
    void CancelAnimateGoalCompletion(bool performCallback);
    void UpdateExtraVisuals();
    void SetTextForExtraHeaderTitle(const std::string& title);
    void OverrideGoalDescText(const std::string& description, const std::string& completeDescription);
    void SetSkipButtonVisible(bool visible);
    void SetPlayButtonVisible(bool visible);
    void SetButtonsInteractable(bool interactable);
    void SetPlayButtonInteractable(bool interactable);
    void SetSkipButtonInteractable(bool interactable);
    void SetTMPSpriteAssetForDescText(const Shared<SpriteSheet>& spriteAsset);

    void UI_HandleSkipClicked();
    void UI_HandlePlayClicked();

  protected:
    void OnStart() override;
    void OnDestroyed() override;

  private:
    void OnFlipFirstHalfDone();
    void OnFlipSecondHalfDone();
    void RestoreRememberedButtonStates();
    void ReloadIfGoalsScreenShown();
    void OnCompletionScaleUpDone();
    void OnCompletionScaleDownDone();
    void PlayFlipSound();

    // Shared ownership lets the row go on showing a goal after the manager has replaced its sets.
    Shared<KivoGoal> model_;
    bool isMuted_ = false;
    // Kept apart from completionComplete_ so that ending one animation can't consume the other's
    // callback.
    Action flipComplete_;
    Action completionComplete_;
    bool rememberedPlayInteractable_ = true;
    bool rememberedSkipInteractable_ = true;
    Shared<KivoCanvasGroupAlphaTweener> overlayTweener_;
};
