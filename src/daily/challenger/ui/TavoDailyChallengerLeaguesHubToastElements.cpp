/*
 * Plays the toast as a chain of steps: the clip, then SlideOpen, BounceCheck and MoveToMenu, each
 * started when a tween of the step before completes. Those three first ask ShouldContinueAnimation
 * and turn to clean-up when it says no. The current step's tweens are held in activeToastTweeners
 * so that they can be removed early. The toast's last-seen date is written when the closing fade
 * completes.
 */
#include "daily/challenger/ui/TavoDailyChallengerLeaguesHubToastElements.h"

#include "daily/challenger/TavoDailyChallengerManager.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"

REFLECT(TavoDailyChallengerLeaguesHubToastElements) {
    using E = TavoDailyChallengerLeaguesHubToastElements;
    r.Field("checkImageTransform", &E::checkImageTransform).Required();
    r.Field("maskContainer", &E::maskContainer).Required();
    r.Field("textBar", &E::textBar).Required();
    r.Field("checkCircle", &E::checkCircle).Required();
    r.Field("toastContainer", &E::toastContainer).Required();
    r.Field("toastAnimation", &E::toastAnimation).Required();
    r.Field("menuButton", &E::menuButton);
}

namespace {
using Easing = KivoITweener::TweenEasing;
constexpr float BOUNCE_PEAK = 1.35f;
constexpr float BOUNCE_LOW = 0.8f;

CanvasGroup* ContainerGroup(const Ref<Transform>& container) {
    return container ? container->node().GetComponent<CanvasGroup>() : nullptr;
}
// An unset transform, or one that is not a RectTransform, counts as 0 wide.
float RectWidth(const Ref<Transform>& transform) {
    auto* rect = transform ? dynamic_cast<RectTransform*>(transform.get()) : nullptr;
    return rect ? rect->rect().width : 0.0f;
}
Vector3 WithX(Vector3 v, float x) { return Vector3(x, v.y, v.z); }
}  // namespace

// Asked between steps, since the hub may close or the toast be cancelled while a tween runs. The
// clip's node must also be active in the hierarchy, so hiding any parent of it stops the chain
// too.
bool TavoDailyChallengerLeaguesHubToastElements::ShouldContinueAnimation() const {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return toastAnimating && ui && ui->IsViewTypeDisplayed(TavoLeaguesHubController::StaticType()) && toastAnimation &&
           toastAnimation->node().activeInHierarchy();
}

// Listed before it starts, so it can already be found there whatever starting it sets off.
void TavoDailyChallengerLeaguesHubToastElements::Track(const Shared<KivoTweenerBase>& tweener) {
    if (!tweener) return;
    activeToastTweeners.push_back(tweener);
    tweener->Start();
}

// Cancelling first makes a second call start over. It clears toastAnimating and can set the
// container's alpha to 0, so both are set again after it and not before.
void TavoDailyChallengerLeaguesHubToastElements::AnimateToastToMenu() {
    CancelAnimation();
    toastAnimating = true;
    if (!toastAnimation || !toastAnimation->clip) return;
    if (CanvasGroup* group = ContainerGroup(toastContainer)) group->setAlpha(1);
    auto tweener = MakeShared<KivoEngineAnimationTweener>(toastAnimation, toastAnimation->clip, 0.0f, Easing::Linear);
    // The clip's node is switched on as the tween begins; SlideOpen would stop at once if it were
    // inactive.
    tweener->onTweenBegan += {this, [this] {
                                  if (toastAnimation) toastAnimation->node().SetActive(true);
                              }};
    tweener->onTweenCompleted += {this, [this] { SlideOpen(); }};
    Track(tweener);
}

void TavoDailyChallengerLeaguesHubToastElements::SlideOpen() {
    if (!ShouldContinueAnimation()) return CleanUpToastAnimations();
    activeToastTweeners.clear();
    const float w = RectWidth(maskContainer);
    // The distance the mask travels to reach x = w / 2. With w = 400 and the mask at x = 50, d is
    // 150: the mask goes from 50 to 200, the circle moves 300 to the right and the bar 300 to the
    // left.
    const float d = w / 2 - maskContainer->localPosition().x;
    auto move = [](const Ref<Transform>& target, float x) {
        const Vector3 from = target->localPosition();
        return MakeShared<KivoPositionTweener>(from, WithX(from, x), target, false, SLIDE_ANIMATION_DURATION,
                                               TOAST_DISMISS_DELAY, Easing::Linear);
    };
    auto mask = move(maskContainer, w / 2);
    auto circle = move(checkCircle, checkCircle->localPosition().x + 2 * d);
    auto bar = move(textBar, textBar->localPosition().x - 2 * d);
    // One tween is enough to lead on: all three share the 3 s delay and the 1/3 s duration, so
    // they end together.
    bar->onTweenCompleted += {this, [this] { BounceCheck(); }};
    Track(mask);
    Track(circle);
    Track(bar);
}

void TavoDailyChallengerLeaguesHubToastElements::BounceCheck() {
    if (!ShouldContinueAnimation()) return CleanUpToastAnimations();
    activeToastTweeners.clear();
    const Vector3 s = checkImageTransform->localScale();
    // The three tweens start together and their delays put them in order: up from 0 to about 0.117
    // s, down until 0.233 s, reset until 0.267 s. A change to one duration has to keep the later
    // delays in step.
    const float half = CHECK_BOUNCE_ANIMATION_DURATION / 2;
    auto up = MakeShared<KivoScaleTweener>(s, s * BOUNCE_PEAK, checkImageTransform, false, half, 0.0f, Easing::QuadIn);
    auto down = MakeShared<KivoScaleTweener>(s * BOUNCE_PEAK, s * BOUNCE_LOW, checkImageTransform, false, half, half,
                                             Easing::QuadOut);
    // Ends on the very scale read at the start, so playing the toast again does not make the check
    // grow or shrink.
    auto reset =
        MakeShared<KivoScaleTweener>(s * BOUNCE_LOW, s, checkImageTransform, false, CHECK_RESET_ANIMATION_DURATION,
                                     CHECK_BOUNCE_ANIMATION_DURATION, Easing::Linear);
    reset->onTweenCompleted += {this, [this] { MoveToMenu(); }};
    Track(up);
    Track(down);
    Track(reset);
}

// With no menu button the target is the toast's own place, so it fades without travelling.
Vector3 TavoDailyChallengerLeaguesHubToastElements::GetMenuButtonPosition() const {
    if (!menuButton) return toastContainer ? toastContainer->position() : Vector3();
    Transform& button = menuButton->transform();
    const Vector3 position = button.position();
    auto* rect = dynamic_cast<RectTransform*>(&button);
    if (!rect) return position;
    // Half the rectangle's height, in world units.
    const Vector3 up = button.TransformVector(Vector3(0, rect->rect().height / 2, 0));
    // A button 100 high at a world scale of 0.5 is aimed at 25 units above its position, which is
    // its top edge when the pivot is centred.
    return position + up;
}

void TavoDailyChallengerLeaguesHubToastElements::MoveToMenu() {
    if (!ShouldContinueAnimation()) return CleanUpToastAnimations();
    activeToastTweeners.clear();
    if (auto hooks = KivoCoreAudioHooks::instance()) KivoAudioHookExtensions::PlayNullCheck(&hooks->newGoalsFlyUp);
    // Both ends are world positions, as the toast and the button need not share a parent.
    auto fly =
        MakeShared<KivoPositionTweener>(toastContainer->position(), GetMenuButtonPosition(), toastContainer, true,
                                        GO_TO_GOALBUTTON_ANIMATION_DURATION, POST_BOUNCE_DELAY, Easing::QuadOut);
    // Runs from 0.2 to 0.3 s, within the flight's 0.05 to 0.55 s, so the toast is gone from sight
    // before the flight ends.
    auto fade = MakeShared<KivoCanvasGroupAlphaTweener>(1.0f, 0.0f, Ref<CanvasGroup>(ContainerGroup(toastContainer)),
                                                        FADE_DURATION, FADE_DELAY, Easing::Linear);
    fade->onTweenCompleted +=
        {this, [] {
             // Written only here, so a toast cut short earlier does not count as seen.
             if (Ref<TavoDailyChallengerManager> manager = TavoDailyChallengerManager::TavoInstance())
                 manager->SetLastSeenLeaguesHubToastDate();
         }};
    Track(fly);
    Track(fade);
}

void TavoDailyChallengerLeaguesHubToastElements::CleanUpToastAnimations() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Away from the hub the running tweens finish on their own; the next step then stops.
    if (!ui || !ui->IsViewTypeDisplayed(TavoLeaguesHubController::StaticType())) return;
    toastAnimating = false;
    // The list is emptied before the tweens are removed, so nothing that removal sets off can
    // change the list being walked.
    std::vector<Shared<KivoTweenerBase>> running;
    running.swap(activeToastTweeners);
    if (Ref<KivoTweenManager> tweens = KivoTweenManager::instance())
        for (const Shared<KivoTweenerBase>& tweener : running) tweens->RemoveTweener(tweener, false, false);
    if (CanvasGroup* group = ContainerGroup(toastContainer)) group->setAlpha(0);
}

void TavoDailyChallengerLeaguesHubToastElements::CancelAnimation() {
    // Cleared here as well because the clean-up returns early away from the hub; a step that comes
    // due later then finds it false and stops.
    toastAnimating = false;
    CleanUpToastAnimations();
    if (toastAnimation) toastAnimation->Stop();
}
