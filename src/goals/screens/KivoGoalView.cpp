/*
 * Shows one goal as a card with an incomplete and a complete side, and animates dimming, flipping
 * to another goal and completion. ReloadViewFromModel is the step that turns the model into texts,
 * fill and side; the flip calls it halfway, when the card has no height. Each animation keeps its
 * tween in a member that its completion callback clears, and the flip and the completion also
 * store the caller's callback until their last step. A new animation first ends the one before it,
 * and the order in which tweens are ended matters because ending one may start another.
 */
#include "goals/screens/KivoGoalView.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/model/KivoGoal.h"
#include "goals/model/KivoGoalStatInt.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto PROGRESS_FORMAT = LocKey::KivoKey("GOALS_PROGRESS_FORMAT");
constexpr auto EXTRA_GOAL_TITLE = LocKey::KivoKey("GOALS_EXTRA_GOAL_TITLE");
using Easing = KivoTweenerBase::TweenEasing;

// Null when there is no audio manager or it has no hooks, so callers test the result before
// playing.
KivoCoreAudioHooks* CoreHooks() {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    return audio && audio->coreAudioHooks() ? audio->coreAudioHooks().get() : nullptr;
}

void SetActive(const Ref<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

void SetGroupShown(const Ref<CanvasGroup>& group, bool shown, float alpha) {
    if (!group) return;
    group->setAlpha(alpha);
    group->node().SetActive(shown);
}

// Empties the member before ending the tween, because Remove may run the completion callback, and
// that callback may clear the member or put a new tween in it. Clearing it afterwards would lose
// that new tween. An empty member or a completed tween needs no removal.
template <class T>
void EndTweener(Shared<T>& tweener, bool toEnd, bool callOnComplete) {
    Shared<T> t = std::move(tweener);
    tweener = nullptr;
    if (t && !t->tweenCompleted()) t->Remove(toEnd, callOnComplete);
}

// One integer stat with the flag is enough to switch the whole goal to the short text; other kinds
// of stat fail the cast and are passed over.
bool ShowsOnlyProgressionText(const KivoGoal& goal) {
    return std::any_of(goal.stats.begin(), goal.stats.end(), [](const Shared<KivoGoalStatBase>& s) {
        auto* i = dynamic_cast<const KivoGoalStatInt*>(s.get());
        return i && i->onlyShowProgressionText;
    });
}
}  // namespace

// The registered names stand apart from the member names: "goalIndex" and "coinIconTransform" map
// to members with a leading underscore.
REFLECT(KivoGoalView) {
    using V = KivoGoalView;
    r.RequireTransform<RectTransform>();
    r.Field("parentIncomplete", &V::parentIncomplete);
    r.Field("textExtraHeaderTitleIncomplete", &V::textExtraHeaderTitleIncomplete);
    r.Field("textDescription", &V::textDescription).Required();
    r.Field("parentProgress", &V::parentProgress);
    r.Field("textProgress", &V::textProgress);
    r.Field("sliderProgress", &V::sliderProgress);
    r.Field("coinIconTransform", &V::_coinIconTransform);
    r.Field("textRewardQty", &V::textRewardQty);
    r.Field("buttonSkip", &V::buttonSkip);
    r.Field("buttonPlay", &V::buttonPlay);
    r.Field("parentComplete", &V::parentComplete).Required();
    r.Field("textDescriptionComplete", &V::textDescriptionComplete);
    r.Field("textExtraHeaderTitleComplete", &V::textExtraHeaderTitleComplete);
    r.Field("textRewardComplete", &V::textRewardComplete);
    r.Field("parentCheckmarkScale", &V::parentCheckmarkScale);
    r.Field("flipRootTransform", &V::flipRootTransform);
    r.Field("flipAnimationTime", &V::flipAnimationTime);
    r.Field("goalIndex", &V::_goalIndex);
    r.Field("disableOverlay", &V::disableOverlay);
    r.Field("goalNumberLabels", &V::goalNumberLabels);
    r.Field("extraIcons", &V::extraIcons);
    r.Op("UI_HandleSkipClicked", &V::UI_HandleSkipClicked);
    r.Op("UI_HandlePlayClicked", &V::UI_HandlePlayClicked);
}

Transform* KivoGoalView::coinIconTransform() const { return _coinIconTransform.get(); }

void KivoGoalView::OnStart() {
    if (buttonSkip) {
        // Removing the listener first leaves a single registration even if it was already there,
        // so one click is reported once.
        buttonSkip->onClick.RemoveListener({this, &KivoGoalView::UI_HandleSkipClicked});
        buttonSkip->onClick.AddListener({this, &KivoGoalView::UI_HandleSkipClicked});
    }
    if (buttonPlay) {
        buttonPlay->onClick.RemoveListener({this, &KivoGoalView::UI_HandlePlayClicked});
        buttonPlay->onClick.AddListener({this, &KivoGoalView::UI_HandlePlayClicked});
    }
}

void KivoGoalView::OnDestroyed() {
    // The tweens end without jumping to their last value and without callbacks, since those would
    // act on a view that is being destroyed.
    EndTweener(completeFadeTweener, false, false);
    EndTweener(checkmarkScaleUpTweener, false, false);
    EndTweener(checkmarkScaleDownTweener, false, false);
    EndTweener(introTweener, false, false);
    EndTweener(outroTweener, false, false);
    EndTweener(overlayTweener_, false, false);
}

// Passes the view itself, so a listener shared by several views can tell which was clicked.
void KivoGoalView::UI_HandleSkipClicked() { onSkipClicked.Trigger(this); }
void KivoGoalView::UI_HandlePlayClicked() { onPlayClicked.Trigger(this); }

// ---- loading

void KivoGoalView::LoadModelImmediate(const Shared<KivoGoal>& goal) {
    model_ = goal;
    ReloadViewFromModel();
}

void KivoGoalView::ReloadViewFromModel() {
    // Without a model only the side is reset to incomplete; the labels keep the texts they had.
    if (!model_) {
        SetViewChecked(false);
        return;
    }
    KivoGoal& goal = *model_;
    const std::string description = goal.GetGoalDisplayDescription(false);
    if (textDescription) textDescription->setText(description);
    if (textDescriptionComplete) textDescriptionComplete->setText(description);
    SetActive(parentProgress, goal.showProgressBar);

    const int current = goal.GetProgressCurValue(false);
    const int maximum = goal.GetProgressMaxValue();
    if (textProgress) {
        // A goal at 3 of 5 shows just "3" when it is marked for progression text only, and
        // otherwise both numbers through the localised format.
        textProgress->setText(ShowsOnlyProgressionText(goal)
                                  ? Format("{0}", current)
                                  : KivoLocalization::Get(PROGRESS_FORMAT, current, maximum));
    }
    if (sliderProgress) {
        // A goal with no maximum reads as done once it has any progress.
        const float fill =
            maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) : (current > 0 ? 1 : 0);
        // Progress may pass the maximum: 7 of 5 gives 1.4 and is cut to a full bar.
        sliderProgress->setFillAmount(std::clamp(fill, 0.0f, 1.0f));
    }

    // An extra goal shows its bonus within the one total: 100 with a bonus of 50 reads 150.
    int reward = goal.xpAwarded();
    if (goal.isExtraGoal()) {
        reward += goal.extraXpBonus();
        UpdateExtraVisuals();
    }
    const std::string rewardText = LocalizationExtensions::ToDelimitedString(reward);
    if (textRewardQty) textRewardQty->setText(rewardText);
    if (textRewardComplete) textRewardComplete->setText(rewardText);
    // Only an award already seen opens on the complete side; in any other state the card stays
    // incomplete, and AnimateGoalCompletion can make the change on screen.
    SetViewChecked(goal.currentGoalState() == KivoGoal::GoalState::AwardedAndSeen);
}

// Exactly one side is meant to show. Setting the alpha as well as the active state also clears
// what a partly run fade left behind.
void KivoGoalView::SetViewChecked(bool achieved) {
    SetActive(parentIncomplete, !achieved);
    SetGroupShown(parentComplete, achieved, achieved ? 1.0f : 0.0f);
}

void KivoGoalView::UpdateExtraVisuals() {
    SetTextForExtraHeaderTitle(KivoLocalization::Get(EXTRA_GOAL_TITLE));
    for (const auto& icon : extraIcons)
        if (icon) icon->node().SetActive(true);
    for (const auto& label : goalNumberLabels)
        if (label) label->node().SetActive(false);
}

void KivoGoalView::SetTextForExtraHeaderTitle(const std::string& title) {
    if (textExtraHeaderTitleIncomplete) textExtraHeaderTitleIncomplete->setText(title);
    if (textExtraHeaderTitleComplete) textExtraHeaderTitleComplete->setText(title);
}

// Holds only until the next ReloadViewFromModel, which writes both labels from the model again.
void KivoGoalView::OverrideGoalDescText(const std::string& description, const std::string& completeDescription) {
    if (textDescription) textDescription->setText(description);
    if (textDescriptionComplete) textDescriptionComplete->setText(completeDescription);
}

// ---- dimming

bool KivoGoalView::IsViewEnabled() const { return !disableOverlay || !disableOverlay->node().activeSelf(); }

void KivoGoalView::SetViewEnabled(bool enabled, bool animate) {
    if (!disableOverlay) return;
    // Finishes a running fade together with its callback, which for a fade-out hides the overlay.
    // The test below reads that active state and would otherwise see the middle of an animation.
    EndTweener(overlayTweener_, true, true);
    // An active overlay means a disabled view, so unequal values mean that the view is already in
    // the wanted state: enabling with the overlay hidden returns here, as does disabling with it
    // shown.
    if (disableOverlay->node().activeSelf() != enabled) return;
    Ref<CanvasGroup> overlay = disableOverlay;
    if (enabled) {
        if (!animate) {
            SetGroupShown(overlay, false, 0);
            return;
        }
        overlay->node().SetActive(true);
        // Fades the overlay from 1 to 0 and hides it only in the callback, as an inactive node
        // would not show the fade. The callback tests its own reference because the overlay may be
        // gone by then.
        overlayTweener_ = KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, overlay, DIM_DURATION, 0, Easing::Linear,
                                                                      {this, [this, overlay] {
                                                                           overlayTweener_ = nullptr;
                                                                           if (overlay)
                                                                               overlay->node().SetActive(false);
                                                                       }});
        overlayTweener_->Start();
        return;
    }
    overlay->node().SetActive(true);
    if (!animate) {
        overlay->setAlpha(1);
        return;
    }
    // The overlay is already active, so it starts fully transparent; otherwise an alpha left from
    // earlier could show before the tween's first step.
    overlay->setAlpha(0);
    overlayTweener_ = KivoCanvasGroupAlphaTweener::GetPooledTween(0, 1, overlay, DIM_DURATION, 0, Easing::Linear,
                                                                  {this, [this] { overlayTweener_ = nullptr; }});
    overlayTweener_->Start();
}

// ---- flip

void KivoGoalView::AnimateModelToNew(const Shared<KivoGoal>& newGoal, Action onComplete) {
    // Null keeps the current goal, and the flip then shows the same model again with fresh values.
    if (newGoal) model_ = newGoal;
    // Read before both buttons are disabled, so that the end of the flip can restore each one's
    // own state. A missing button is remembered as interactable, which has no effect later.
    rememberedPlayInteractable_ = !buttonPlay || buttonPlay->interactable();
    rememberedSkipInteractable_ = !buttonSkip || buttonSkip->interactable();
    SetButtonsInteractable(false);
    PlayFlipSound();
    // With nothing to flip, the new content appears at once, the buttons are restored and the
    // callback runs before this method returns.
    if (!flipRootTransform) {
        ReloadIfGoalsScreenShown();
        RestoreRememberedButtonStates();
        if (onComplete.isSet()) onComplete();
        return;
    }
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (goals && goals->isSkippingGoalAwardSequence) return;
    // Must come before the new callback is stored: ending an old flip runs its last step, which
    // takes whatever callback is stored and would call the new one too early.
    CancelGoalFlipTweener();
    flipComplete_ = std::move(onComplete);
    Ref<Transform> root(flipRootTransform.get());
    // Squashes the card's height from 1 to 0 in half of the flip time; a flip of 0.4 seconds
    // spends 0.2 on each half.
    introTweener = KivoScaleTweener::GetPooledTween({1, 1, 1}, {1, 0, 1}, root, false, flipAnimationTime * 0.5f, 0,
                                                    Easing::Linear, {this, &KivoGoalView::OnFlipFirstHalfDone});
    introTweener->Start();
}

void KivoGoalView::OnFlipFirstHalfDone() {
    introTweener = nullptr;
    // The content changes while the card has no height, so the swap itself is not seen.
    ReloadIfGoalsScreenShown();
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (goals && goals->isSkippingGoalAwardSequence) return;
    if (!flipRootTransform) return;
    outroTweener = KivoScaleTweener::GetPooledTween({1, 0, 1}, {1, 1, 1}, Ref<Transform>(flipRootTransform.get()),
                                                    false, flipAnimationTime * 0.5f, 0, Easing::Linear,
                                                    {this, &KivoGoalView::OnFlipSecondHalfDone});
    outroTweener->Start();
}

void KivoGoalView::OnFlipSecondHalfDone() {
    outroTweener = nullptr;
    RestoreRememberedButtonStates();
    // Moved out and cleared before the call, because the callback may start another flip that
    // stores its own.
    Action done = std::move(flipComplete_);
    flipComplete_ = nullptr;
    if (done.isSet()) done();
}

void KivoGoalView::CancelGoalFlipTweener() {
    // The first half has to end before the second: its callback starts the second-half tween,
    // which the next line then ends as well. In the opposite order that new tween would keep
    // running.
    EndTweener(introTweener, true, true);
    EndTweener(outroTweener, true, true);
}

void KivoGoalView::ReloadIfGoalsScreenShown() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Labels are refreshed only while the UI manager holds a goal controller; otherwise the model
    // has changed but the view keeps its old texts until the next reload.
    if (ui && ui->goalController) ReloadViewFromModel();
}

void KivoGoalView::RestoreRememberedButtonStates() {
    SetPlayButtonInteractable(rememberedPlayInteractable_);
    SetSkipButtonInteractable(rememberedSkipInteractable_);
}

void KivoGoalView::PlayFlipSound() {
    if (isMuted_ || !node().activeInHierarchy()) return;
    KivoCoreAudioHooks* hooks = CoreHooks();
    if (!hooks) return;
    // Without a model the ordinary flip sound is chosen.
    KivoAudioHookExtensions::PlayNullCheck(model_ && model_->isExtraGoal() ? &hooks->extraGoalFlip : &hooks->goalFlip);
}

// ---- completion

void KivoGoalView::AnimateGoalCompletion(Action onComplete) {
    // Drops the callback of an earlier run without calling it. It must precede the next line,
    // since cancelling also clears the stored callback.
    CancelAnimateGoalCompletion(false);
    completionComplete_ = std::move(onComplete);
    Ref<CanvasGroup> complete = parentComplete;
    Ref<Node> incomplete = parentIncomplete;
    if (complete) {
        complete->setAlpha(0);
        complete->node().SetActive(true);
        // The incomplete side stays under the fading one and is hidden only when the fade is done,
        // so the card is not empty in between.
        completeFadeTweener = KivoCanvasGroupAlphaTweener::GetPooledTween(
            0, 1, complete, COMPLETE_FADE_DURATION, 0, Easing::Linear, {this, [this, incomplete] {
                                                                            completeFadeTweener = nullptr;
                                                                            if (incomplete)
                                                                                incomplete->SetActive(false);
                                                                        }});
        completeFadeTweener->Start();
    }
    // Without a checkmark to scale, completion is reported at once, while the fade may still be
    // running.
    if (!parentCheckmarkScale) {
        OnCompletionScaleDownDone();
        return;
    }
    // The checkmark grows after a delay, then OnCompletionScaleUpDone plays the sound and shrinks
    // it back; the caller's callback waits for the end of the shrinking.
    checkmarkScaleUpTweener = KivoScaleTweener::GetPooledTween(
        {1, 1, 1}, {CHECKMARK_SCALE, CHECKMARK_SCALE, 1}, Ref<Transform>(parentCheckmarkScale.get()), false,
        CHECKMARK_SCALE_DURATION, CHECKMARK_SCALE_UP_DELAY, Easing::Linear,
        {this, &KivoGoalView::OnCompletionScaleUpDone});
    checkmarkScaleUpTweener->Start();
}

void KivoGoalView::OnCompletionScaleUpDone() {
    checkmarkScaleUpTweener = nullptr;
    KivoCoreAudioHooks* hooks = CoreHooks();
    // The goal's index picks its sound, so it must lie within the list: with three sounds, 0 to 2
    // play, while -1 or 3 stays silent.
    if (hooks && !isMuted_ && node().activeInHierarchy() && _goalIndex >= 0 &&
        _goalIndex < static_cast<int>(hooks->goalAwarded.size()))
        KivoAudioHookExtensions::PlayNullCheck(&hooks->goalAwarded[static_cast<size_t>(_goalIndex)]);
    // Tested again because the transform may have gone while the checkmark was growing; the
    // sequence then finishes without the second tween.
    if (!parentCheckmarkScale) {
        OnCompletionScaleDownDone();
        return;
    }
    checkmarkScaleDownTweener = KivoScaleTweener::GetPooledTween(
        {CHECKMARK_SCALE, CHECKMARK_SCALE, 1}, {1, 1, 1}, Ref<Transform>(parentCheckmarkScale.get()), false,
        CHECKMARK_SCALE_DURATION, 0, Easing::Linear, {this, &KivoGoalView::OnCompletionScaleDownDone});
    checkmarkScaleDownTweener->Start();
}

void KivoGoalView::OnCompletionScaleDownDone() {
    checkmarkScaleDownTweener = nullptr;
    // Cleared before the call, so that a callback which starts a new completion does not have its
    // own callback wiped.
    Action done = std::move(completionComplete_);
    completionComplete_ = nullptr;
    if (done.isSet()) done();
}

void KivoGoalView::CancelAnimateGoalCompletion(bool performCallback) {
    // Ended with its callback, so the incomplete side is hidden and the card is left in its
    // completed state.
    EndTweener(completeFadeTweener, true, true);
    if (checkmarkScaleUpTweener) {
        // Ended without its callback, which would play the award sound and start the shrinking
        // tween. Jumping to the end leaves the checkmark enlarged, so its scale is put back to 1
        // by hand.
        EndTweener(checkmarkScaleUpTweener, true, false);
        if (parentCheckmarkScale) parentCheckmarkScale->setLocalScale({1, 1, 1});
    }
    // This tween already ends at scale 1. Its callback is held back because it would call the
    // caller's callback even when performCallback is false.
    EndTweener(checkmarkScaleDownTweener, true, false);
    Action done = std::move(completionComplete_);
    completionComplete_ = nullptr;
    if (performCallback && done.isSet()) done();
}

// ---- buttons

void KivoGoalView::SetSkipButtonVisible(bool visible) {
    if (buttonSkip) buttonSkip->node().SetActive(visible);
}

void KivoGoalView::SetPlayButtonVisible(bool visible) {
    if (buttonPlay) buttonPlay->node().SetActive(visible);
}

void KivoGoalView::SetButtonsInteractable(bool interactable) {
    SetPlayButtonInteractable(interactable);
    SetSkipButtonInteractable(interactable);
}

// Views may lack this button, in which case the call does nothing; the skip button is treated the
// same way.
void KivoGoalView::SetPlayButtonInteractable(bool interactable) {
    if (buttonPlay) buttonPlay->setInteractable(interactable);
}

void KivoGoalView::SetSkipButtonInteractable(bool interactable) {
    if (buttonSkip) buttonSkip->setInteractable(interactable);
}

// Both sides show the description, so both labels need the same sprites for it.
void KivoGoalView::SetTMPSpriteAssetForDescText(const Shared<SpriteSheet>& spriteAsset) {
    if (textDescription) textDescription->setSpriteSheet(spriteAsset);
    if (textDescriptionComplete) textDescriptionComplete->setSpriteSheet(spriteAsset);
}
