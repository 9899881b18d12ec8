/*
 * Runs a looping demonstration of a goal being completed, for as long as the goals tutorial is on
 * display. StartAnimation ticks a progress cell and the sample row together; the row's completion
 * starts a delay, AnimateReset then fades the cell back and renews the row, and the end of that
 * fade starts a second delay that leads back to StartAnimation. The loop's state is three tweeners
 * and two timers, which FinishTweeners clears in one go. The controller starts the loop when the
 * popup is shown, stops it on dismissal and restarts it around a layout change.
 */
#include "goals/screens/KivoGoalsTutorialController.h"

#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/screens/KivoGoalView.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoVector3Tweener.h"

namespace {
using Easing = KivoTweenerBase::TweenEasing;

template <class T>
void EndTweener(Shared<T>& tweener) {
    // The member is emptied before Remove is called, so code reached from Remove sees no active
    // tweener, and a new one stored there is not wiped afterwards. The local keeps the tweener
    // alive during the call. One that has already completed is simply let go.
    Shared<T> t = std::move(tweener);
    tweener = nullptr;
    if (t && !t->tweenCompleted()) t->Remove(true, false);
}

void StopTimer(Shared<KivoCountdownTimer>& timer) {
    if (timer) timer->Stop();
    timer = nullptr;
}
}  // namespace

REFLECT(KivoGoalsTutorialElements) {
    using E = KivoGoalsTutorialElements;
    r.Field("goalView", &E::goalView);
    r.Field("goalIncompleteParents", &E::goalIncompleteParents);
    r.Field("goalCompleteParents", &E::goalCompleteParents);
    r.Field("goalCompleteCheckmarks", &E::goalCompleteCheckmarks);
    // Registered as a field in spite of its constant-style name, which is why the methods below
    // check its range before indexing with it.
    r.Field("ANIMATED_GOAL_INDEX", &E::ANIMATED_GOAL_INDEX);
}

REFLECT(KivoGoalsTutorialController) { r.OwnNode(false); }

REFLECT(KivoAchievementsTutorialElements) {}

REFLECT(KivoAchievementsTutorialController) { r.OwnNode(false); }

// ---------------------------------------------------------------- elements

void KivoGoalsTutorialElements::Init(Action argOnClose, Action argOnNext, Action argOnPrevious) {
    KivoPaginatedPopupElements::Init(std::move(argOnClose), std::move(argOnNext), std::move(argOnPrevious));
    // The row is optional: every use of goalView in these methods is guarded, and the cell
    // animation works without it.
    if (goalView) goalView->SetIsMuted(true);
}

void KivoGoalsTutorialElements::OnDestroyed() {
    // The timer and tweener callbacks capture this, so they are ended before the base class tears
    // down.
    FinishTweeners();
    KivoPaginatedPopupElements::OnDestroyed();
}

bool KivoGoalsTutorialElements::HasAnimatedCell() const {
    const auto i = static_cast<size_t>(ANIMATED_GOAL_INDEX);
    // The sign is tested first because a negative index becomes a huge size_t. Both lists must
    // reach the index: with 3 complete and 2 incomplete parts, index 2 fails. Empty entries are
    // not detected here; SetGoalBarChecked handles those.
    return ANIMATED_GOAL_INDEX >= 0 && i < goalCompleteParents.size() && i < goalIncompleteParents.size();
}

void KivoGoalsTutorialElements::StartAnimation() {
    if (!HasAnimatedCell()) return;
    // Clears what is left of an earlier run, including pending delays, so two loops never overlap.
    FinishTweeners();
    if (goalView) goalView->SetViewChecked(false);
    SetGoalBarChecked(ANIMATED_GOAL_INDEX, true, true, nullptr);
    AnimateCheckmarkScaleUpAndDown();
    if (goalView)
        goalView->AnimateGoalCompletion({this, &KivoGoalsTutorialElements::OnRowCompleted});
    else
        OnRowCompleted();
}

void KivoGoalsTutorialElements::OnRowCompleted() {
    StopTimer(resetDelayTimer);
    resetDelayTimer =
        KivoTimerManager::instance()->StartCountdownTimer(RESET_DELAY_TIME, {this, [this](KivoTimerBase&) {
                                                                                 // Cleared before AnimateReset, which goes through
                                                                                 // FinishTweeners; otherwise that would call Stop on
                                                                                 // the timer whose callback is still running.
                                                                                 resetDelayTimer = nullptr;
                                                                                 AnimateReset();
                                                                             }});
}

void KivoGoalsTutorialElements::AnimateReset() {
    FinishTweeners();
    // The loop continues from the end of this fade alone. The row's change gets null callbacks, so
    // nothing waits for it.
    SetGoalBarChecked(ANIMATED_GOAL_INDEX, false, true, {this, &KivoGoalsTutorialElements::RestartAnimation});
    if (goalView) goalView->AnimateModelToNew(nullptr, nullptr);
}

void KivoGoalsTutorialElements::RestartAnimation() {
    StopTimer(restartDelayTimer);
    restartDelayTimer =
        KivoTimerManager::instance()->StartCountdownTimer(RESTART_DELAY_TIME, {this, [this](KivoTimerBase&) {
                                                                                   restartDelayTimer = nullptr;
                                                                                   StartAnimation();
                                                                               }});
}

void KivoGoalsTutorialElements::StopAnimation() {
    // Timers go first, so no delayed step can restart the loop. The row is then cancelled with
    // false: OnRowCompleted starts a new timer, so running it at this point would set the loop
    // going again.
    FinishTweeners();
    SetGoalBarChecked(ANIMATED_GOAL_INDEX, false, false, nullptr);
    if (goalView) {
        goalView->CancelAnimateGoalCompletion(false);
        goalView->CancelGoalFlipTweener();
        goalView->SetViewChecked(false);
    }
}

void KivoGoalsTutorialElements::SetGoalDescText(const std::string& text) {
    if (goalView) goalView->OverrideGoalDescText(text, text);
}

// Switches a cell between its complete and incomplete parts. onAnimated runs only when an animated
// fade reaches its end with both parts still present; the early returns and the instant path do
// not call it, so a caller must not rely on it for every request.
void KivoGoalsTutorialElements::SetGoalBarChecked(int cellIndex, bool achieved, bool animated, Done onAnimated) {
    if (cellIndex < 0) return;
    const auto i = static_cast<size_t>(cellIndex);
    CanvasGroup* complete = i < goalCompleteParents.size() ? goalCompleteParents[i].get() : nullptr;
    Node* incomplete = i < goalIncompleteParents.size() ? goalIncompleteParents[i].get() : nullptr;
    if (!complete || !incomplete) return;
    // The active flag of the complete part serves as the cell's state. That part is active during
    // fades in both directions, so the cell counts as achieved until an unticking fade has
    // finished.
    if (complete->node().activeSelf() == achieved) return;
    if (!animated) {
        incomplete->SetActive(!achieved);
        complete->node().SetActive(achieved);
        complete->setAlpha(achieved ? 1.0f : 0.0f);
        return;
    }
    // Both parts must be visible during the fade. The starting alpha is set now, so the complete
    // part does not flash at its old value before the tween begins. Ticking goes from 0 to 1,
    // unticking from 1 to 0.
    incomplete->SetActive(true);
    complete->node().SetActive(true);
    complete->setAlpha(achieved ? 0.0f : 1.0f);
    Ref<CanvasGroup> completeRef(complete);
    Ref<Node> incompleteRef(incomplete);
    EndTweener(completeFadeTweener);
    completeFadeTweener = KivoCanvasGroupAlphaTweener::GetPooledTween(
        achieved ? 0.0f : 1.0f, achieved ? 1.0f : 0.0f, completeRef, CHECKMARK_FADE_DURATION, 0, Easing::IOSEaseInOut,
        {this, [this, completeRef, incompleteRef, achieved, onAnimated] {
             // Emptied before onAnimated runs, so that a fade started from the callback keeps its
             // place in the member.
             completeFadeTweener = nullptr;
             if (!completeRef || !incompleteRef) return;
             incompleteRef->SetActive(!achieved);
             completeRef->node().SetActive(achieved);
             if (onAnimated.isSet()) onAnimated();
         }});
    completeFadeTweener->Start();
}

void KivoGoalsTutorialElements::AnimateCheckmarkScaleUpAndDown() {
    const auto i = static_cast<size_t>(ANIMATED_GOAL_INDEX);
    if (ANIMATED_GOAL_INDEX < 0 || i >= goalCompleteCheckmarks.size() || !goalCompleteCheckmarks[i]) return;
    Ref<Transform> check = goalCompleteCheckmarks[i];
    // Expects FinishTweeners to have run, as in StartAnimation, since an earlier tweener would
    // just be overwritten here. The checkmark grows from 1 to 1.5 in x and y after the delay, and
    // the callback then starts the return to 1.
    checkmarkScaleUpTweener = KivoScaleTweener::GetPooledTween(
        {1, 1, 1}, {1.5f, 1.5f, 1}, check, false, CHECKMARK_SCALEUP_DURATION, CHECKMARK_SCALEUP_DELAY, Easing::Linear,
        {this, [this, check] {
             checkmarkScaleUpTweener = nullptr;
             if (!check) return;
             checkmarkScaleDownTweener = KivoScaleTweener::GetPooledTween(
                 {1.5f, 1.5f, 1}, {1, 1, 1}, check, false, CHECKMARK_SCALEDOWN_DURATION, 0, Easing::Linear,
                 {this, [this] { checkmarkScaleDownTweener = nullptr; }});
             checkmarkScaleDownTweener->Start();
         }});
    checkmarkScaleUpTweener->Start();
}

void KivoGoalsTutorialElements::FinishTweeners() {
    EndTweener(completeFadeTweener);
    // Ending the growth can leave the checkmark larger than normal, so its scale is put back to 1.
    // The shrinking tweener is ended after this one, which also catches any that the growth
    // callback has started.
    if (checkmarkScaleUpTweener) {
        EndTweener(checkmarkScaleUpTweener);
        ResetCheckmarkScale();
    }
    EndTweener(checkmarkScaleDownTweener);
    StopTimer(restartDelayTimer);
    StopTimer(resetDelayTimer);
}

void KivoGoalsTutorialElements::ResetCheckmarkScale() {
    const auto i = static_cast<size_t>(ANIMATED_GOAL_INDEX);
    if (ANIMATED_GOAL_INDEX < 0 || i >= goalCompleteCheckmarks.size() || !goalCompleteCheckmarks[i]) return;
    goalCompleteCheckmarks[i]->setLocalScale({1, 1, 1});
}

// ---------------------------------------------------------------- controllers

KivoGoalsTutorialElements* KivoGoalsTutorialController::currentGoalsTutorialElement() const {
    // The cast gives null both when no element is displayed and when it is of another type, so
    // callers need only one test.
    return dynamic_cast<KivoGoalsTutorialElements*>(currentlyDisplayedElement());
}

void KivoGoalsTutorialController::SetGoalDescText(const std::string& text) {
    // Text goes to every layout, so it is already right after a layout switch; the animation runs
    // only on the displayed one.
    ForEachLayout([&text](KivoPaginatedPopupElements& e) {
        if (auto* tutorial = dynamic_cast<KivoGoalsTutorialElements*>(&e)) tutorial->SetGoalDescText(text);
    });
}

void KivoGoalsTutorialController::StartTutorialAnimation() {
    if (KivoGoalsTutorialElements* e = currentGoalsTutorialElement()) e->StartAnimation();
}

void KivoGoalsTutorialController::StopTutorialAnimation() {
    if (KivoGoalsTutorialElements* e = currentGoalsTutorialElement()) e->StopAnimation();
}

void KivoGoalsTutorialController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // Must precede the base call, which may change the displayed element: stopping afterwards
    // could reach the new layout and leave the old one looping.
    StopTutorialAnimation();
    KivoPaginatedPopupController::HandleScreenSizeChanged(currentLayout);
    StartTutorialAnimation();
}

void KivoGoalsTutorialController::ViewWasShown() {
    KivoPaginatedPopupController::ViewWasShown();
    if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance()) goals->OnGoalsTutorialWasShown();
    StartTutorialAnimation();
}

void KivoGoalsTutorialController::ViewWasDismissed() {
    // Stops while the element can still be found through the controller, the reverse of the order
    // used in ViewWasShown.
    StopTutorialAnimation();
    KivoPaginatedPopupController::ViewWasDismissed();
}

void KivoAchievementsTutorialController::ViewWasShown() {
    KivoPaginatedPopupController::ViewWasShown();
    // This tutorial has no animation to drive; being shown is just reported to the goals manager,
    // if there is one.
    if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance()) goals->OnGoalsAchievementsTutorialWasShown();
}
