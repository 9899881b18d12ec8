/*
 * Shows one achievement as a list row and keeps its widgets in step with the model's state. Each
 * load or reload first runs UpdateViewToModelStatus, which sets texts and visibility and picks the
 * slider, and then UpdateProgressBarFillAmount, which fills the picked slider. A click on the
 * claim button is only passed on through onClaimClicked; the row does not claim anything itself.
 * The disabled overlay and the wiggle are driven by separate calls and are not touched by a
 * reload.
 */
#include "goals/achievements/TavoAchievementView.h"

#include <cmath>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "goals/achievements/TavoAchievement.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"
#include "util/localization/KivoLocalization.h"

namespace {
using State = TavoAchievement::AchievementState;
constexpr auto PROGRESS_LABEL_FORMAT = LocKey::KivoKey("PROGRESS_LABEL_FORMAT");
constexpr auto ACHIEVEMENTS_LEVEL_REQUIRED = LocKey::KivoKey("ACHIEVEMENTS_LEVEL_REQUIRED");
constexpr auto REWARD_BUTTON_TEXT = LocKey::TavoKey("LIFETIME_GOALS_REWARD_BUTTON");
constexpr auto CLAIM_BUTTON_TEXT = LocKey::TavoKey("LIFETIME_GOALS_CLAIM_BUTTON");

// Both overloads accept an unset reference, so a row may leave out widgets it does not need.
void Show(const Ref<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}
template <class T>
void Show(const Ref<T>& component, bool shown) {
    if (component) component->node().SetActive(shown);
}
}  // namespace

REFLECT(TavoAchievementView) {
    using V = TavoAchievementView;
    r.Field("incompleteBg", &V::incompleteBg);
    r.Field("completeBg", &V::completeBg);
    r.Field("textDescription", &V::textDescription);
    r.Field("parentProgress", &V::parentProgress);
    r.Field("textProgress", &V::textProgress);
    r.Field("sliderInProgress", &V::sliderInProgress);
    r.Field("sliderClaimable", &V::sliderClaimable);
    r.Field("buttonClaim", &V::buttonClaim);
    r.Field("buttonClaimBg", &V::buttonClaimBg);
    r.Field("buttonClaimTxt", &V::buttonClaimTxt);
    r.Field("buttonTextColorClaimable", &V::buttonTextColorClaimable);
    r.Field("coinIconTransform", &V::_coinIconTransform);
    r.Field("buttonTextColorInProgress", &V::buttonTextColorInProgress);
    r.Field("buttonRewardTxt", &V::buttonRewardTxt);
    r.Field("parentCompletedText", &V::parentCompletedText);
    r.Field("timesCompletedText", &V::timesCompletedText);
    r.Field("lockImg", &V::lockImg);
    r.Field("lockLevelTxt", &V::lockLevelTxt);
    r.Field("parentCheckmarkScale", &V::parentCheckmarkScale);
    r.Field("disableOverlay", &V::disableOverlay);
    r.Field("wiggleAnimation", &V::wiggleAnimation);
    r.Field("wiggleAnimationClip", &V::wiggleAnimationClip);
    r.Op("UI_HandleClaimClicked", &V::UI_HandleClaimClicked);
}

void TavoAchievementView::OnStart() {
    if (!buttonClaim) return;
    // Clearing the listeners first leaves this handler as the only one added, so a click is not
    // reported twice.
    buttonClaim->onClick.RemoveAllListeners();
    buttonClaim->onClick.AddListener({this, &TavoAchievementView::UI_HandleClaimClicked});
}

void TavoAchievementView::OnDestroyed() {
    // A running fade is removed with the row, since its callback refers to this view. The member
    // is emptied before Remove runs.
    Shared<KivoCanvasGroupAlphaTweener> tween = std::move(overlayTweener_);
    if (tween && !tween->tweenCompleted()) tween->Remove(false, false);
}

void TavoAchievementView::UI_HandleClaimClicked() { onClaimClicked.Trigger(this); }

// ---- the model

void TavoAchievementView::LoadModelImmediate(const Shared<TavoAchievement>& achievement) {
    // With a null achievement the index becomes 0 and the widgets keep their last look, because
    // both updates return early without a model.
    _model = achievement;
    _achievementIndex = achievement ? achievement->goalID() : 0;
    UpdateViewToModelStatus();
    UpdateProgressBarFillAmount();
}

void TavoAchievementView::ReloadViewFromModel() {
    UpdateViewToModelStatus();
    UpdateProgressBarFillAmount();
}

void TavoAchievementView::RefreshCellView() {
    RecyclingListCell::RefreshCellView();
    ReloadViewFromModel();
}

// Maxed swaps the progress parts for the completed ones. Locked is neither maxed nor claimable, so
// it keeps the progress parts and the in-progress slider, hides the button and adds the lock with
// its level text.
void TavoAchievementView::UpdateViewToModelStatus() {
    if (!_model) return;
    const State state = _model->currentAchievementState();
    const bool maxed = state == State::Maxed;
    const bool claimable = state == State::Achieved;
    if (textDescription) textDescription->setText(_model->GetGoalDisplayDescription(false));
    Show(parentProgress, !maxed);
    Show(incompleteBg, !maxed);
    Show(completeBg, maxed);
    Show(parentCheckmarkScale, maxed);
    Show(parentCompletedText, maxed);
    if (!maxed) {
        if (textProgress)
            textProgress->setText(KivoLocalization::Get(PROGRESS_LABEL_FORMAT, _model->GetProgressCurValue(true),
                                                        _model->GetProgressMaxValue()));
        if (buttonRewardTxt) buttonRewardTxt->setText(Format("{0}", _model->xpAwardedForClaimLevel()));
    } else if (timesCompletedText) {
        timesCompletedText->setText(Format("{0}", _model->timesClaimed));
    }
    // The button also shows while in progress, where it carries the reward text instead of the
    // claim text; Locked and Maxed hide it.
    SetClaimButtonVisible(state == State::InProgress || claimable);
    if (state == State::InProgress && buttonClaim) buttonClaim->SetButtonColorToNormalButtonColor();
    Show(buttonClaimBg, claimable);
    if (buttonClaimTxt)
        buttonClaimTxt->setText(KivoLocalization::Get(claimable ? CLAIM_BUTTON_TEXT : REWARD_BUTTON_TEXT));
    const Color textColor = claimable ? buttonTextColorClaimable : buttonTextColorInProgress;
    if (buttonClaimTxt) buttonClaimTxt->setColor(textColor);
    if (buttonRewardTxt) buttonRewardTxt->setColor(textColor);
    // The fill update writes only to this slider, so the choice has to be made before it runs.
    sliderToUse = claimable ? sliderClaimable : sliderInProgress;
    Show(sliderInProgress, !claimable);
    Show(sliderClaimable, claimable);
    const bool locked = state == State::Locked;
    Show(lockImg, locked);
    Show(lockLevelTxt, locked);
    if (locked && lockLevelTxt)
        lockLevelTxt->setText(KivoLocalization::Get(ACHIEVEMENTS_LEVEL_REQUIRED, _model->minLvlRequired()));
}

void TavoAchievementView::UpdateProgressBarFillAmount() {
    if (!_model || !sliderToUse) return;
    float fill = _model->GetAchievementPercentageCompletedWithinCurrentTier();
    // A level whose target equals the last one divides by zero: show it empty rather than NaN wide.
    if (std::isnan(fill)) fill = 0;
    fill = Mathf::Clamp01(fill);
    // Once a level has been claimed, the bar starts each new level with a small visible fill
    // instead of looking empty.
    if (_model->timesClaimed > 0) fill += MIN_SLIDER_PROGRESS;
    sliderToUse->setFillAmount(fill);
}

// Sets the fill as given, without the clamp or the minimum that UpdateProgressBarFillAmount
// applies.
void TavoAchievementView::UpdateSliderForAnim(float fill) {
    if (sliderToUse) sliderToUse->setFillAmount(fill);
}

// ---- enabled look

void TavoAchievementView::SetViewEnabled(bool enabled, bool animate) {
    if (!disableOverlay) return;
    // There is no separate enabled flag: an active overlay means the row is disabled.
    const bool isEnabled = !disableOverlay->node().activeSelf();
    if (isEnabled == enabled) return;
    // An unfinished fade is dropped first, as two tweens would otherwise set the same alpha.
    if (overlayTweener_ && !overlayTweener_->tweenCompleted()) overlayTweener_->Remove(false, false);
    overlayTweener_ = nullptr;
    Ref<CanvasGroup> overlay = disableOverlay;
    if (enabled) {
        if (!animate) {
            overlay->setAlpha(0);
            overlay->node().SetActive(false);
            return;
        }
        // The overlay has to stay active while it fades out, so its node is switched off only in
        // the callback.
        overlayTweener_ = KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, overlay, DISABLE_FADE_DURATION, 0,
                                                                      KivoTweenerBase::TweenEasing::Linear,
                                                                      {this, [this, overlay] {
                                                                           // Letting go of the finished tween here keeps later
                                                                           // calls from handling one that came from a pool.
                                                                           overlayTweener_ = nullptr;
                                                                           // The callback runs after the fade, so the overlay
                                                                           // is checked again before use.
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
    // Alpha is zeroed before the tween starts, so the newly activated overlay does not flash at
    // its old value.
    overlay->setAlpha(0);
    overlayTweener_ = KivoCanvasGroupAlphaTweener::GetPooledTween(0, 1, overlay, DISABLE_FADE_DURATION, 0,
                                                                  KivoTweenerBase::TweenEasing::Linear,
                                                                  {this, [this] { overlayTweener_ = nullptr; }});
    overlayTweener_->Start();
}

// ---- the wiggle of rows close to their target

bool TavoAchievementView::CanPlayWiggleAnimation() const {
    if (!_model || _model->currentAchievementState() != State::InProgress) return false;
    const float withinLevel = _model->GetAchievementPercentageCompletedWithinCurrentTier();
    const int max = _model->GetProgressMaxValue();
    // Some progress inside the current level is required as well as a high overall ratio. With a
    // last requirement of 50, a target of 100 and a count of 50, the ratio is already 0.5 but
    // nothing has been gained in this level, so the row stays still. Written as a negated test, it
    // also turns away NaN.
    if (!(withinLevel > 0) || max <= 0) return false;
    // This ratio counts from zero, unlike the share within the level used above.
    return static_cast<float>(_model->GetProgressCurValue(true)) / static_cast<float>(max) >=
           wiggleAnimationPercentageRequirement;
}

void TavoAchievementView::AnimateSoCloseAchievements() {
    if (!wiggleAnimation || !wiggleAnimationClip || !CanPlayWiggleAnimation()) return;
    const std::string name = wiggleAnimationClip->name();
    // The clip is added under its own name, which is then the key for finding its state and
    // playing it.
    wiggleAnimation->AddClip(wiggleAnimationClip, name);
    // Looping keeps the row moving until StopWiggleAnimation is called.
    if (ClipState* state = wiggleAnimation->state(name)) state->wrapMode = AnimationWrapMode::Loop;
    wiggleAnimation->Play(name);
}

void TavoAchievementView::StopWiggleAnimation() {
    if (!wiggleAnimation) return;
    // Rewinding and sampling come before the stop so that the row returns to the clip's first pose
    // instead of freezing partway through a wiggle.
    wiggleAnimation->Rewind();
    wiggleAnimation->Sample();
    wiggleAnimation->Stop();
}

// ---- the claim button

void TavoAchievementView::SetClaimButtonInteractable(bool interactable) {
    // Separate from visibility: a reload shows or hides the button but does not change whether it
    // can be pressed.
    if (buttonClaim) buttonClaim->setInteractable(interactable);
}

void TavoAchievementView::SetClaimButtonVisible(bool visible) { Show(buttonClaim, visible); }
