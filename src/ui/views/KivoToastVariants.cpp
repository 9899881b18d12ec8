/*
 * Implements two toast kinds, one for a goal's progress and one announcing new goals. The progress
 * config remembers the goal it was made for, so that validity can be judged again later. The
 * new-goals controller starts its element's animation once the toast is shown: a delay, a slide of
 * the parts, a bounce of the check, a flight to the goals button, a bounce there and a badge. Each
 * stage is started by the callback of the one before, after a test that no view has come up. Both
 * a finished and a broken-off sequence end in CleanUpAnimations, which leaves the toast hidden
 * until ConfigToast restores its alpha.
 */
#include "ui/views/KivoToastVariants.h"

#include <algorithm>

#include "core/timers/KivoTimerBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "goals/daily/KivoGoalsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoMotionTweeners.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoCoreAudioHooks.h"

REFLECT(KivoGoalColors) {
    r.Field("goal1Color", &KivoGoalColors::goal1Color);
    r.Field("goal2Color", &KivoGoalColors::goal2Color);
    r.Field("goal3Color", &KivoGoalColors::goal3Color);
    r.Field("goal4Color", &KivoGoalColors::goal4Color);
}

REFLECT(KivoGoalProgressToastElement) {
    r.OwnNode(false);
    r.Field("goalNumberLabel", &KivoGoalProgressToastElement::goalNumberLabel);
    r.Field("colorImages", &KivoGoalProgressToastElement::colorImages);
    r.Field("goalColors", &KivoGoalProgressToastElement::goalColors);
    r.Field("yOffsetFromToolbar", &KivoGoalProgressToastElement::yOffsetFromToolbar);
}

REFLECT(KivoNewGoalToastElement) {
    r.OwnNode(false);
    r.Field("checkImageTransform", &KivoNewGoalToastElement::checkImageTransform);
    r.Field("maskContainer", &KivoNewGoalToastElement::maskContainer);
    r.Field("textBar", &KivoNewGoalToastElement::textBar);
    r.Field("checkCircle", &KivoNewGoalToastElement::checkCircle);
    r.Field("yOffsetFromToolbar", &KivoNewGoalToastElement::yOffsetFromToolbar);
}

REFLECT(KivoNewGoalToastController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("isGoalButtonInHeader", &KivoNewGoalToastController::isGoalButtonInHeader);
}

// ---- goal progress

KivoGoalProgressToastConfig::KivoGoalProgressToastConfig(std::string text, int goalNumber, const KivoGoal* goal,
                                                         float showDuration, Action tapped, Action dismissed,
                                                         Action showing)
    : KivoToastConfig(std::move(text), ToastImages::None, showDuration, std::move(tapped), std::move(dismissed), false,
                      std::move(showing)),
      goalNumber(goalNumber),
      goal(goal),
      hadValidGoal(goal != nullptr) {}

// The goal pointer is compared and not read through: the state is taken from the goal the manager
// now holds in that slot. Goal numbers count from one and slots from zero, so goal 3 is looked up
// at index 2. A missing manager or an empty slot makes the toast invalid.
bool KivoGoalProgressToastConfig::IsStillValid() const {
    // A config made without a goal has nothing that can expire, so it stays valid.
    if (!hadValidGoal) return true;
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    const KivoGoal* active = goals ? goals->GetActiveGoalAtIndex(goalNumber - 1) : nullptr;
    return active && active == goal && active->currentGoalState() == KivoGoal::GoalState::Achieved;
}

// A config of another type compares unequal through the failed cast. Two toasts with the same text
// and number still differ when they stand for different goals.
bool KivoGoalProgressToastConfig::Equals(const KivoToastConfig& other) const {
    auto* o = dynamic_cast<const KivoGoalProgressToastConfig*>(&other);
    return o && o->text == text && o->goalNumber == goalNumber && o->goal == goal;
}

// Uses a subset of what Equals compares, so equal configs hash alike. Configs that differ in the
// goal alone share a hash and are told apart by Equals.
size_t KivoGoalProgressToastConfig::GetHashCode() const {
    return (text.empty() ? 0 : std::hash<std::string>()(text)) ^ std::hash<int>()(goalNumber);
}

// Out-of-range numbers are pulled to the nearest end, so 0 shows as 1 and 7 as 4. This also keeps
// the colour index n - 1 within the four entries of the table below.
void KivoGoalProgressToastElement::SetGoalNumber(int number) {
    const int n = std::clamp(number, 1, 4);
    if (goalNumberLabel) goalNumberLabel->setText(std::to_string(n));
    // Without a colour asset the label still gets its number and the images keep the colours they
    // have.
    if (!goalColors) return;
    const Color colors[] = {goalColors->goal1Color, goalColors->goal2Color, goalColors->goal3Color,
                            goalColors->goal4Color};
    for (const Ref<Image>& image : colorImages)
        if (image) image->setColor(colors[n - 1]);
}

// The caller's sizing flag is ignored and the base gets false. Placement comes after the base has
// configured the toast, so that its result is what stays.
void KivoGoalProgressToastElement::ConfigToast(const KivoToastConfig& config, bool) {
    if (auto* progress = dynamic_cast<const KivoGoalProgressToastConfig*>(&config)) SetGoalNumber(progress->goalNumber);
    KivoToastElement::ConfigToast(config, false);
    PlaceAboveToolbar();
}

void KivoGoalProgressToastElement::PlaceAboveToolbar() { PlaceAtToolbar(yOffsetFromToolbar); }

// ---- new goals

void KivoNewGoalToastElement::SetToastText(const KivoToastConfig& config) {
    if (toastLabel) toastLabel->setText(config.text);
}

void KivoNewGoalToastElement::ConfigToast(const KivoToastConfig& config, bool) {
    KivoToastElement::ConfigToast(config, false);
    // The last showing ended faded out at the goals button.
    if (Transform* target = GetPresentationTarget())
        if (auto* group = target->node().GetComponent<CanvasGroup>()) group->setAlpha(1);
    // Comes last, so that the place by the toolbar is set on a toast the base has already
    // configured.
    PlaceAboveToolbar();
}

void KivoNewGoalToastElement::PlaceAboveToolbar() { PlaceAtToolbar(yOffsetFromToolbar); }

// Having no manager counts as having no views. A view that is already being dismissed does not
// stop the animation, since WillAnyViewBeShowing passes over it.
bool KivoNewGoalToastElement::shouldContinueAnimating() const {
    auto manager = KivoUIManagerBase::instance();
    return animating && !(manager && manager->WillAnyViewBeShowing());
}

// The tweener is listed before it starts, so a cleanup set off during the start already finds it.
// Finished tweeners stay in the list until CleanUpAnimations empties it.
void KivoNewGoalToastElement::Track(const Shared<KivoTweenerBase>& tweener) {
    if (!tweener) return;
    activeTweeners.push_back(tweener);
    tweener->Start();
}

// Starting again replaces a delay that is still running. The flag has to be up before the timer
// ends, because Slide gives up when animating is false.
void KivoNewGoalToastElement::StartAnimation(bool goalButtonInHeader) {
    isGoalButtonInHeader = goalButtonInHeader;
    animating = true;
    if (delay_) delay_->Stop();
    auto timer = MakeShared<KivoCountdownTimer>(ANIMATION_DELAY,
                                                KivoTimerBase::OnTimerCompleteCallback(this, [this](KivoTimerBase&) {
                                                    // Let go of first: Slide may run CleanUpAnimations,
                                                    // which would otherwise stop a timer that has
                                                    // already completed.
                                                    delay_ = {};
                                                    Slide();
                                                }));
    // Stored before the start, so that this assignment cannot overwrite the clearing done by the
    // callback.
    delay_ = timer;
    timer->Start();
}

void KivoNewGoalToastElement::Slide() {
    if (!shouldContinueAnimating() || !maskContainer || !textBar || !checkCircle || !KivoTweenManager::instance()) {
        CleanUpAnimations();
        return;
    }
    // The resting places are recorded before the first tween moves anything, since
    // CleanUpAnimations puts the parts back there. The parts slide in local space, but the toast
    // itself is recorded in world space because Fly moves it there.
    maskStart = maskContainer->localPosition();
    textBarStart = textBar->localPosition();
    checkCircleStart = checkCircle->localPosition();
    if (Transform* target = GetPresentationTarget()) targetWorldStart = target->position();
    setOriginalPositions = true;
    auto* maskRect = maskContainer->node().transformAs<RectTransform>();
    // The mask ends with its local x at half its own width, and the other two parts shift by twice
    // the distance it travels. With a width of 300 and a start of -50, x is 150 and shift is 400:
    // the mask moves by 200, the circle by +400 and the text bar by -400.
    const float x = maskRect ? maskRect->rect().width / 2 : 0;
    const float shift = 2 * (x - maskStart.x);
    using Easing = KivoTweenerBase::TweenEasing;
    Track(KivoPositionTweener::GetPooledTween(maskStart, {x, maskStart.y, maskStart.z}, maskContainer, false,
                                              SLIDE_ANIMATION_DURATION));
    Track(KivoPositionTweener::GetPooledTween(checkCircleStart,
                                              {checkCircleStart.x + shift, checkCircleStart.y, checkCircleStart.z},
                                              checkCircle, false, SLIDE_ANIMATION_DURATION));
    // The three slides last equally long, so the callback on this one stands for the end of them
    // all.
    Track(KivoPositionTweener::GetPooledTween(textBarStart, {textBarStart.x - shift, textBarStart.y, textBarStart.z},
                                              textBar, false, SLIDE_ANIMATION_DURATION, 0, Easing::Linear,
                                              KivoTweenerBase::OnTweenCompletedCallback(this, [this] {
                                                  // A view may have opened during the slide, so the
                                                  // state is tested again. The check image is first
                                                  // needed here, which is why Slide does not ask for
                                                  // it at its start.
                                                  if (!shouldContinueAnimating() || !checkImageTransform)
                                                      return CleanUpAnimations();
                                                  Bounce(*checkImageTransform, [this] { Fly(); });
                                              })));
}

// Queues three scale tweens at once, the later ones held back by their delays. From a scale of 1
// the target reaches 1.35 after about 0.117 s, 0.8 after 0.233 s and 1 again after 0.267 s. Only
// the last carries the callback, so the next step waits for the whole bounce.
void KivoNewGoalToastElement::Bounce(Transform& target, std::function<void()> then) {
    using Easing = KivoTweenerBase::TweenEasing;
    const Vector3 s = target.localScale();
    const float step = CHECK_BOUNCE_ANIMATION_DURATION / 2;
    Ref<Transform> ref(&target);
    Track(KivoScaleTweener::GetPooledTween(s, s * 1.35f, ref, false, step, 0, Easing::QuadIn));
    Track(KivoScaleTweener::GetPooledTween(s * 1.35f, s * 0.8f, ref, false, step, step, Easing::QuadOut));
    Track(KivoScaleTweener::GetPooledTween(s * 0.8f, s, ref, false, CHECK_RESET_ANIMATION_DURATION,
                                           CHECK_BOUNCE_ANIMATION_DURATION, Easing::Linear,
                                           KivoTweenerBase::OnTweenCompletedCallback(this, [this, then] {
                                               if (!shouldContinueAnimating()) return CleanUpAnimations();
                                               if (then) then();
                                           })));
}

void KivoNewGoalToastElement::Fly() {
    // Played before the test below, so the sound is heard even when there is no flight.
    if (auto hooks = KivoCoreAudioHooks::instance()) KivoAudioHookExtensions::PlayNullCheck(&hooks->newGoalsFlyUp);
    Transform* checkMark = GoalButtonCheckMark();
    Transform* target = GetPresentationTarget();
    if (!shouldContinueAnimating() || !checkMark || !target) {
        // Nowhere to fly to: the button still hears of the new goals.
        BadgeAndEnd();
        return;
    }
    using Easing = KivoTweenerBase::TweenEasing;
    const Vector3 start = target->position();
    const Vector3 end = checkMark->position();
    // The path bows toward the button's side of the screen.
    const Vector2 bend = isGoalButtonInHeader ? Vector2(0.25f, 0.75f) : Vector2(0.75f, 0.25f);
    // The bend is a share of the way on each axis. From (0, 0) to a header button at (400, 800)
    // the control point is (100, 600), so the path climbs first; to a toolbar button at (400,
    // -800) it is (300, -200), so the path runs sideways first.
    const Vector3 control(start.x + (end.x - start.x) * bend.x, start.y + (end.y - start.y) * bend.y,
                          start.z + (end.z - start.z));
    // Held as a Ref so that the callback can notice when the button's check mark was destroyed
    // during the flight.
    Ref<Transform> checkRef(checkMark);
    Track(KivoBezierCurvePositionTweener::GetPooledTween(
        start, control, end, Ref<Transform>(target), true, GO_TO_GOALBUTTON_ANIMATION_DURATION, POST_BOUNCE_DELAY,
        Easing::QuadOut, KivoTweenerBase::OnTweenCompletedCallback(this, [this, checkRef] {
            if (!shouldContinueAnimating() || !checkRef) return CleanUpAnimations();
            Bounce(*checkRef, [this] { BadgeAndEnd(); });
        })));
    // The flight starts after 0.05 s and arrives at 0.55 s. The fade runs from 0.4 s to 0.5 s, so
    // the toast is gone just before the button's own check mark bounces.
    if (auto* group = target->node().GetComponent<CanvasGroup>())
        Track(KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, Ref<CanvasGroup>(group), FADE_DURATION, FADE_DELAY));
}

// The check mark is found by its position among the button's children: the second child of the
// settings button in the header, the first of the goals button in the toolbar. Reordering those
// children changes what the toast flies to. Too few children give null, and Fly then goes straight
// to the badge.
Transform* KivoNewGoalToastElement::GoalButtonCheckMark() const {
    auto ui = KivoUIManager::instance();
    if (!ui) return nullptr;
    Transform* button = nullptr;
    size_t child = 0;
    if (isGoalButtonInHeader) {
        Button* settings = ui->inGameHeader ? ui->inGameHeader->GetSettingsButton() : nullptr;
        button = settings ? &settings->node().transform() : nullptr;
        child = 1;
    } else {
        KivoTMPButton* goals = ui->toolBar ? ui->toolBar->GetToolbarButton(KivoToolbarButtons::Goals) : nullptr;
        button = goals ? &goals->node().transform() : nullptr;
    }
    // A hidden button is no place to fly to.
    if (!button || !button->node().activeInHierarchy()) return nullptr;
    const std::vector<Node*> children = button->node().children();
    return children.size() > child ? &children[child]->transform() : nullptr;
}

// Reached after the bounce on the button and also when Fly finds no target, so the badge does not
// depend on the flight having taken place.
void KivoNewGoalToastElement::BadgeAndEnd() {
    if (auto ui = KivoUIManager::instance()) {
        if (isGoalButtonInHeader) {
            if (ui->inGameHeader) ui->inGameHeader->SetBadgeVisibleForSettingsButton(true);
        } else if (ui->toolBar) {
            ui->toolBar->AttachBadgeToGoalsButton(ui->GetAmountShouldShowOnGoalsBadge());
        }
    }
    CleanUpAnimations();
}

// Can be run repeatedly: a second call finds no timer and no tweeners and just sets the same
// positions again.
void KivoNewGoalToastElement::CleanUpAnimations() {
    // Preparing the toast runs this too: only a toast that was animating is hidden, or a fresh
    // one would arrive invisible.
    const bool wasAnimating = animating;
    animating = false;
    if (delay_) delay_->Stop();
    delay_ = {};
    // The list is moved out before the loop, so that anything a removal sets off cannot change the
    // vector being walked. The clear gives the moved-from member a known empty state.
    const auto tweeners = std::move(activeTweeners);
    activeTweeners.clear();
    for (const Shared<KivoTweenerBase>& t : tweeners)
        if (t && !t->tweenCompleted()) t->Remove(true, false);
    if (Transform* target = GetPresentationTarget(); target && wasAnimating)
        if (auto* group = target->node().GetComponent<CanvasGroup>()) group->setAlpha(0);
    // Until the first Slide nothing has been recorded, and the zero vectors would be written over
    // the real layout.
    if (setOriginalPositions) {
        if (maskContainer) maskContainer->setLocalPosition(maskStart);
        if (textBar) textBar->setLocalPosition(textBarStart);
        if (checkCircle) checkCircle->setLocalPosition(checkCircleStart);
        if (Transform* target = GetPresentationTarget()) target->setPosition(targetWorldStart);
    }
}

// Stops a delay that is still pending, so that its callback does not start Slide on an element
// being destroyed.
void KivoNewGoalToastElement::OnDestroyed() {
    if (delay_) delay_->Stop();
}

void KivoNewGoalToastController::ViewWillBeShown() {
    if (auto hooks = KivoCoreAudioHooks::instance()) KivoAudioHookExtensions::PlayNullCheck(&hooks->newGoalsNotify);
}

// The element learns here which button to fly to, since the setting lives on the controller. A
// displayed element of another type is left alone.
void KivoNewGoalToastController::ViewWasShown() {
    if (auto* e = dynamic_cast<KivoNewGoalToastElement*>(currentlyDisplayedElement()))
        e->StartAnimation(isGoalButtonInHeader);
}

// The recorded positions and the flight's end belong to the old screen size, so a running
// animation is broken off and its toast hidden instead of being aimed anew.
void KivoNewGoalToastController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoToastController::HandleScreenSizeChanged(currentLayout);
    if (auto* e = dynamic_cast<KivoNewGoalToastElement*>(currentlyDisplayedElement())) e->CleanUpAnimations();
}
