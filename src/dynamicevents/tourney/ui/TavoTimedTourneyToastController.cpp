/*
 * Runs the goal toast's animation as a chain: a delay after showing, a wipe of the text bar with
 * the disc rolling along it, a bounce of the check, a flight to the toolbar's Play button and a
 * bounce of the check there. The steps are linked by tween callbacks, which ask
 * shouldContinueAnimating before going on. CleanUpAnimations is the common end, whether the chain
 * finishes or breaks off: it stops what runs, hides the toast and puts the moved parts back.
 * ConfigToast makes the toast visible again for its next showing.
 */
#include "dynamicevents/tourney/ui/TavoTimedTourneyToastController.h"

#include <algorithm>

#include "core/timers/KivoTimerBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoMotionTweeners.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoCoreAudioHooks.h"

REFLECT(TavoTimedTourneyToastElement) {
    using E = TavoTimedTourneyToastElement;
    r.OwnNode(false);
    r.Field("checkImageTransform", &E::checkImageTransform);
    r.Field("maskContainer", &E::maskContainer);
    r.Field("textBar", &E::textBar);
    r.Field("checkCircle", &E::checkCircle);
    r.Field("yOffsetFromToolbar", &E::yOffsetFromToolbar);
}

REFLECT(TavoTimedTourneyToastController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
}

// The caller's flag is ignored; the base is given false.
void TavoTimedTourneyToastElement::ConfigToast(const KivoToastConfig& config, bool) {
    KivoToastElement::ConfigToast(config, false);
    // The last showing ended faded out at the Play button.
    if (Transform* target = GetPresentationTarget())
        if (auto* group = target->node().GetComponent<CanvasGroup>()) group->setAlpha(1);
    PlaceAboveToolbar();
}

void TavoTimedTourneyToastElement::PlaceAboveToolbar() { PlaceAtToolbar(yOffsetFromToolbar); }

void TavoTimedTourneyToastElement::SetToastText(const KivoToastConfig& config) {
    if (toastLabel) toastLabel->setText(config.text);
}

// Gives the bar's left and right ends in the space of the disc's parent, so they can be compared
// with the disc's localPosition. Taking the minimum and maximum over the corners makes their order
// irrelevant. Empty when the bar has no RectTransform or the disc no parent.
std::optional<std::pair<float, float>> TavoTimedTourneyToastElement::BarEnds() const {
    auto* bar = textBar ? textBar->node().transformAs<RectTransform>() : nullptr;
    const Transform* parent = checkCircle ? checkCircle->parent() : nullptr;
    if (!bar || !parent) return std::nullopt;
    float left = 1e9f, right = -1e9f;
    for (const Vector3& corner : bar->GetWorldCorners()) {
        const float x = parent->InverseTransformPoint(corner).x;
        left = std::min(left, x), right = std::max(right, x);
    }
    return std::pair{left, right};
}

void TavoTimedTourneyToastElement::BarResized() {
    // The disc stands on the bar's left end, wherever the bar narrowed to; while it rolls the tweens own it.
    if (sliding_) return;
    std::optional<std::pair<float, float>> ends = BarEnds();
    if (!ends) return;
    Vector3 p = checkCircle->localPosition();
    p.x = ends->first;
    checkCircle->setLocalPosition(p);
}

// Asked at the joints between steps, not per frame: a view about to show lets the running tween
// finish and then ends the chain. Without a UI manager the flag alone decides.
bool TavoTimedTourneyToastElement::shouldContinueAnimating() const {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    return animating && !(ui && ui->WillAnyViewBeShowing());
}

// The tweener is listed before it starts, so a cleanup can reach it from its first moment.
// Finished ones stay listed until that cleanup.
void TavoTimedTourneyToastElement::Track(const Shared<KivoTweenerBase>& tweener) {
    if (!tweener) return;
    activeTweeners.push_back(tweener);
    tweener->Start();
}

void TavoTimedTourneyToastElement::StartAnimatingAfterDelay() {
    animating = true;
    if (delay_) delay_->Stop();
    auto timer = MakeShared<KivoCountdownTimer>(ANIMATION_DELAY,
                                                KivoTimerBase::OnTimerCompleteCallback(this, [this](KivoTimerBase&) {
                                                    // Dropped before the slide, which may go straight to
                                                    // CleanUpAnimations; that would otherwise stop the
                                                    // timer whose callback is still running.
                                                    delay_ = {};
                                                    DoSlideAnimation();
                                                }));
    delay_ = timer;
    timer->Start();
}

void TavoTimedTourneyToastElement::DoSlideAnimation() {
    if (!shouldContinueAnimating() || !maskContainer || !textBar || !checkCircle) return CleanUpAnimations();
    // Recorded before the first tween, as cleanup restores from these values. The presentation
    // target is kept in world space because its flight is too. Until setOriginalPositions is set,
    // cleanup leaves the positions alone.
    containerMaskOriginalPosition = maskContainer->localPosition();
    textBarOriginalPosition = textBar->localPosition();
    checkCircleOriginalPosition = checkCircle->localPosition();
    if (Transform* target = GetPresentationTarget()) presentationTargetOriginalPosition = target->position();
    setOriginalPositions = true;
    sliding_ = true;
    auto* maskRect = maskContainer->node().transformAs<RectTransform>();
    const float h = maskRect ? maskRect->rect().width / 2 : 0;
    const Vector3 m = containerMaskOriginalPosition;
    // A bar narrowed between the seats is wiped from its own ends: the mask starts at its left end, the text
    // staying put, and the disc rolls the bar's width, not the mask's.
    const std::optional<std::pair<float, float>> ends = BarEnds();
    // Mixes the mask's position with ends measured in the disc's parent, so mask and disc need a
    // common parent. With the mask at 0, 400 wide, and the bar from -150 to 100, from is -150 +
    // 200 = 50 and shift is 250. The mask then goes from 50 to 175 and the text from t.x - 50 to
    // t.x - 300, which brings the bar's right end to the mask's left edge.
    const float from = ends ? ends->first - (m.x - h) : 0;
    const float shift = ends ? ends->second - ends->first : 2 * h;
    const Vector3 c = checkCircleOriginalPosition;
    const Vector3 t = textBarOriginalPosition;
    // A narrowed bar ends just short of a seat: the disc stops with its edge on the bar's end rather than its
    // middle, so that it does not roll onto the seat.
    float roll = shift;
    // The half unit absorbs rounding, so a bar as wide as the mask rolls in full. For a bar of 250
    // in a mask of 400 and a disc 80 wide at scale 1, roll is 250 - 40 = 210. The lower bound of 0
    // keeps a very short bar from rolling the disc backwards.
    if (auto* disc = checkCircle->node().transformAs<RectTransform>(); ends && shift < 2 * h - 0.5f && disc)
        roll = std::max(0.f, shift - disc->rect().width / 2 * disc->localScale().x);
    using Easing = KivoTweenerBase::TweenEasing;
    Track(KivoPositionTweener::GetPooledTween({m.x + from, m.y, m.z}, {m.x + from + shift / 2, m.y, m.z}, maskContainer,
                                              false, SLIDE_ANIMATION_DURATION));
    Track(KivoPositionTweener::GetPooledTween(c, {c.x + roll, c.y, c.z}, checkCircle, false, SLIDE_ANIMATION_DURATION));
    // Of the three parallel tweens of equal duration just this one has a callback, so the bounce
    // starts once.
    Track(KivoPositionTweener::GetPooledTween(
        {t.x - from, t.y, t.z}, {t.x - from - shift, t.y, t.z}, textBar, false, SLIDE_ANIMATION_DURATION, 0,
        Easing::Linear, KivoTweenerBase::OnTweenCompletedCallback(this, [this] {
            if (!shouldContinueAnimating() || !checkImageTransform) return CleanUpAnimations();
            DoBounceAnimation(*checkImageTransform, [this] { DoMoveToGoalButtonAnimation(); });
        })));
}

// Three scale tweens are queued at once and follow one another through their delays, each starting
// at the scale where the one before ends. A scale of 2 goes to 2.7, then 1.6, then back to 2. The
// last one carries the callback.
void TavoTimedTourneyToastElement::DoBounceAnimation(Transform& bounceTarget, std::function<void()> onCompleteCB) {
    using Easing = KivoTweenerBase::TweenEasing;
    const Vector3 s = bounceTarget.localScale();
    const float half = CHECK_BOUNCE_ANIMATION_DURATION / 2;
    Ref<Transform> target(&bounceTarget);
    Track(KivoScaleTweener::GetPooledTween(s, s * 1.35f, target, false, half, 0, Easing::QuadIn));
    Track(KivoScaleTweener::GetPooledTween(s * 1.35f, s * 0.8f, target, false, half, half, Easing::QuadOut));
    Track(KivoScaleTweener::GetPooledTween(s * 0.8f, s, target, false, CHECK_RESET_ANIMATION_DURATION,
                                           CHECK_BOUNCE_ANIMATION_DURATION, Easing::Linear,
                                           KivoTweenerBase::OnTweenCompletedCallback(this, [this, onCompleteCB] {
                                               if (!shouldContinueAnimating()) return CleanUpAnimations();
                                               if (onCompleteCB) onCompleteCB();
                                           })));
}

void TavoTimedTourneyToastElement::DoMoveToGoalButtonAnimation() {
    Transform* check = GetGoalButtonCheck();
    Transform* target = GetPresentationTarget();
    if (!shouldContinueAnimating() || !check || !target) return CleanUpAnimations();
    if (auto hooks = KivoCoreAudioHooks::instance()) KivoAudioHookExtensions::PlayNullCheck(&hooks->newGoalsFlyUp);
    using Easing = KivoTweenerBase::TweenEasing;
    const Vector3 p = target->position();
    const Vector3 q = check->position();
    // The control point lies three quarters of the way across but one quarter of the way up or
    // down, which bends the path: from (0, 0) to (400, -200) it is (300, -50).
    const Vector3 control(p.x + 0.75f * (q.x - p.x), p.y + 0.25f * (q.y - p.y), q.z);
    Ref<Transform> checkRef(check);
    Track(KivoBezierCurvePositionTweener::GetPooledTween(
        p, control, q, Ref<Transform>(target), true, GO_TO_GOALBUTTON_ANIMATION_DURATION, POST_BOUNCE_DELAY,
        Easing::QuadOut, KivoTweenerBase::OnTweenCompletedCallback(this, [this, checkRef] {
            // The Play button's check is tested again on landing, as it may have gone during the
            // flight.
            if (!shouldContinueAnimating() || !checkRef) return CleanUpAnimations();
            DoBounceAnimation(*checkRef, [this] { CleanUpAnimations(); });
        })));
    if (auto* group = target->node().GetComponent<CanvasGroup>())
        Track(KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, Ref<CanvasGroup>(group), FADE_DURATION, FADE_DELAY));
}

// Takes the first child of the Play button, so the order of its children matters. Null when the
// toolbar or button is missing, the button is inactive or it has no children; the toast then ends
// without a flight.
Transform* TavoTimedTourneyToastElement::GetGoalButtonCheck() const {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoTMPButton* play = ui && ui->toolBar ? ui->toolBar->GetToolbarButton(KivoToolbarButtons::Play) : nullptr;
    if (!play || !play->node().activeInHierarchy()) return nullptr;
    const std::vector<Node*> children = play->node().children();
    return children.empty() ? nullptr : &children.front()->transform();
}

// The flags fall first, so a callback arriving during the removal does not continue the chain, and
// BarResized at the end is not turned away by sliding_.
void TavoTimedTourneyToastElement::CleanUpAnimations() {
    animating = false;
    sliding_ = false;
    if (delay_) delay_->Stop();
    delay_ = {};
    // The list is emptied before the loop, so a nested cleanup finds nothing to remove and cannot
    // change the list being walked.
    const auto tweeners = std::move(activeTweeners);
    activeTweeners.clear();
    for (const Shared<KivoTweenerBase>& t : tweeners)
        if (t) t->Remove(true, false);
    if (Transform* target = GetPresentationTarget())
        if (auto* group = target->node().GetComponent<CanvasGroup>()) group->setAlpha(0);
    // Comes after the tweeners are removed, so that they do not move the parts again.
    if (setOriginalPositions) {
        if (maskContainer) maskContainer->setLocalPosition(containerMaskOriginalPosition);
        if (textBar) textBar->setLocalPosition(textBarOriginalPosition);
        if (checkCircle) checkCircle->setLocalPosition(checkCircleOriginalPosition);
        if (Transform* target = GetPresentationTarget()) target->setPosition(presentationTargetOriginalPosition);
        // The bar may have been laid out again meanwhile.
        BarResized();
    }
}

void TavoTimedTourneyToastElement::OnDestroyed() {
    if (delay_) delay_->Stop();
}

TavoTimedTourneyToastElement* TavoTimedTourneyToastController::currentElement() {
    return dynamic_cast<TavoTimedTourneyToastElement*>(currentlyDisplayedElement());
}

void TavoTimedTourneyToastController::ViewWillBeShown() {
    KivoToastController::ViewWillBeShown();
    if (auto hooks = KivoCoreAudioHooks::instance()) KivoAudioHookExtensions::PlayNullCheck(&hooks->newGoalsNotify);
}

// The chain starts here and not in ViewWillBeShown, so the delay counts from when the toast is in
// place.
void TavoTimedTourneyToastController::ViewWasShown() {
    if (TavoTimedTourneyToastElement* e = currentElement()) e->StartAnimatingAfterDelay();
}

// A new size makes the running tweens' end points stale, so the chain is ended, not adapted, and
// the toast stays hidden until it is configured again.
void TavoTimedTourneyToastController::HandleScreenSizeChanged(const KivoLayout& layout) {
    KivoToastController::HandleScreenSizeChanged(layout);
    if (TavoTimedTourneyToastElement* e = currentElement()) e->CleanUpAnimations();
}
