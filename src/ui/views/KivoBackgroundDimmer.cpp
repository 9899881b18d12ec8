/*
 * Fades a full-size graphic in behind views and out again, and passes clicks on it to a handler.
 * Dim and Clear either set the colour at once or go through Fade, which points one reused tweener
 * at new ends and starts it through the tween manager. The shared variant keeps a list of users:
 * the first one dims, later ones only move the dimmer, and it clears when the last one leaves. The
 * newest user receives the clicks.
 */
#include "ui/views/KivoBackgroundDimmer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoViewInterfaces.h"

REFLECT(KivoBackgroundDimmer) {
    r.OwnNode(false);
    r.Field("target", &KivoBackgroundDimmer::target);
    r.Field("useCustomEndColor", &KivoBackgroundDimmer::useCustomEndColor);
    r.Field("endColor", &KivoBackgroundDimmer::endColor);
    r.Field("tweenDuration", &KivoBackgroundDimmer::tweenDuration);
    r.Field("tweenDelay", &KivoBackgroundDimmer::tweenDelay);
    r.Field("tweenEasingTypeIn", &KivoBackgroundDimmer::tweenEasingTypeIn);
    r.Field("tweenEasingTypeOut", &KivoBackgroundDimmer::tweenEasingTypeOut);
}

REFLECT(KivoBackgroundDimmerShared) { r.OwnNode(false); }

Color KivoBackgroundDimmer::DEFAULT_GLOBAL_END_COLOR{0, 0, 0, 0.75f};

namespace {
const Color kClear{0, 0, 0, 0};
// The tolerance is relative, so a comparison with 0 succeeds only for values that are practically
// 0: an alpha of 0.001 allows a difference of just 1e-9 and does not count as clear.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_MIN * 8);
}
using Easing = KivoTweenerBase::TweenEasing;
}  // namespace

void KivoBackgroundDimmer::OnStart() {
    if (!target) return;
    EnsureTweener();
    target->raycastTarget = true;
}

// A view is pushed in the frame it is made, before its dimmer has started: that first dim fades too.
void KivoBackgroundDimmer::EnsureTweener() {
    if (tweener || !target) return;
    tweener = MakeShared<KivoUIGraphicColorTweener>();
    // These values only make the tweener valid. Fade replaces the ends, easing, duration and delay
    // each time, so later changes to the fields still count.
    tweener->Init(kClear, DEFAULT_GLOBAL_END_COLOR, target, tweenDuration, tweenDelay,
                  static_cast<Easing>(tweenEasingTypeIn));
}

void KivoBackgroundDimmer::OnDisabled() {
    if (tweener && tweener->tweenRunning())
        if (auto manager = KivoTweenManager::instance()) manager->RemoveTweener(tweener, false, false);
}

bool KivoBackgroundDimmer::isVisible() const { return target && target->enabled() && target->color().a > 0.01f; }

Color KivoBackgroundDimmer::GetEndColor() const { return useCustomEndColor ? endColor : DEFAULT_GLOBAL_END_COLOR; }

// Only changes settings: call it before the Dim it is meant for, as a fade already running is not
// altered.
void KivoBackgroundDimmer::SetupSpecialFullscreenDim() {
    useCustomEndColor = true;
    endColor = Color{0, 0, 0, 1};
    tweenDuration = 0.35f;
    tweenEasingTypeIn = static_cast<int32_t>(Easing::CubeIn);
    tweenEasingTypeOut = static_cast<int32_t>(Easing::CubeOut);
}

void KivoBackgroundDimmer::Dim(bool instant) {
    if (!target) return;
    const Color end = GetEndColor();
    // A disabled graphic is not switched on for an end colour that is fully transparent.
    if (!target->enabled() && end.a > 0) target->setEnabled(true);
    target->transform().setLocalScale({OVER_SIZE_DIM_SCALE, OVER_SIZE_DIM_SCALE, 1});
    EnsureTweener();
    // Without a tweener, a manager or an active object no fade can run, so the end colour is set
    // directly.
    const bool canFade = tweener && KivoTweenManager::instance() && isActiveAndEnabled();
    if (instant || !canFade) {
        // A fade still running would go on writing its own colours over the one set here.
        if (tweener && tweener->tweenRunning())
            if (auto manager = KivoTweenManager::instance()) manager->RemoveTweener(tweener, false, false);
        target->setColor(end);
    } else {
        // Only the first dim starts from clear, whatever colour the graphic was given. Later ones
        // start from the current colour, so dimming again halfway through a clear continues
        // without a jump.
        if (isFirstDim) target->setColor(kClear);
        Fade(target->color(), end, tweenEasingTypeIn);
    }
    // An instant dim counts as the first one too.
    isFirstDim = false;
}

void KivoBackgroundDimmer::Clear(bool instant) {
    if (!target) return;
    EnsureTweener();
    const bool canFade = tweener && KivoTweenManager::instance() && isActiveAndEnabled();
    // A graphic whose alpha is already 0 has nothing to fade, so it goes straight to being
    // disabled below.
    if (!instant && canFade && !Approximately(target->color().a, 0)) {
        Fade(target->color(), kClear, tweenEasingTypeOut);
        // The graphic has to stay enabled while it fades; FadeFinished disables it at the end.
        return;
    }
    if (tweener && tweener->tweenRunning())
        if (auto manager = KivoTweenManager::instance()) manager->RemoveTweener(tweener, false, false);
    target->setColor(kClear);
    target->setEnabled(false);
}

void KivoBackgroundDimmer::Fade(Color from, Color to, int32_t easing) {
    auto manager = KivoTweenManager::instance();
    if (!manager || !tweener) return;
    // The running tween is taken out before its ends and timing are changed, and the reset and
    // start come last so that they act on the new settings.
    if (tweener->tweenRunning()) manager->RemoveTweener(tweener, false, false);
    tweener->setFrom(from);
    tweener->setTo(to);
    tweener->setEasing(static_cast<Easing>(easing));
    tweener->setDuration(tweenDuration);
    tweener->setDelay(tweenDelay);
    tweener->SetOnTweenCompleted(KivoTweenerBase::OnTweenCompletedCallback(this, &KivoBackgroundDimmer::FadeFinished));
    manager->ResetTweener(tweener);
    manager->StartTween(tweener);
}

// Serves fades in both directions, so the final alpha decides: after a clear it is 0 and the
// graphic is disabled, after a dim to 0.75 it stays on.
void KivoBackgroundDimmer::FadeFinished() {
    if (auto manager = KivoTweenManager::instance(); manager && tweener) manager->RemoveTweener(tweener, false, false);
    if (target && Approximately(target->color().a, 0)) target->setEnabled(false);
}

void KivoBackgroundDimmer::OnEventTriggerClicked() {
    // Works on a copy, so the handler may replace or clear onClicked while it runs. Standard
    // exceptions are logged and go no further.
    OnBackgroundDimmerClicked handler = onClicked;
    if (!handler.isSet()) return;
    try {
        handler(this);
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}

void KivoBackgroundDimmer::OnPointerClick(PointerEvent&) { OnEventTriggerClicked(); }

// ---- shared

void KivoBackgroundDimmerShared::AddUser(KivoIDimmableViewShared* user, OnBackgroundDimmerClicked onTouch,
                                         bool forceInstantDim) {
    DimUser record;
    record.user = user;
    record.delOnTouch = onTouch;
    // The depth is taken when the user is added, one below its index at that moment, and is not
    // refreshed later. A user at index 5 gives 4; one at index 0 gives -1, which is raised to 0
    // when used.
    if (auto* c = dynamic_cast<Component*>(user)) record.uiDepth = c->node().siblingIndex() - 1;
    users.push_back(record);
    node().SetSiblingIndex(std::max(0, record.uiDepth));
    // With another user present the screen is already dimmed, so a second fade is skipped.
    Dim(users.size() > 1 || forceInstantDim);
}

void KivoBackgroundDimmerShared::RemoveUser(KivoIDimmableViewShared* user) {
    // Removes every record of this user, so one call undoes repeated adds. If others remain, the
    // dimmer moves to the depth recorded for the newest of them.
    std::erase_if(users, [&](const DimUser& u) { return u.user == user; });
    if (users.empty())
        Clear(false);
    else
        node().SetSiblingIndex(std::max(0, users.back().uiDepth));
}

void KivoBackgroundDimmerShared::OnEventTriggerClicked() {
    if (users.empty()) return;
    // The copy matters here: the handler may remove its own user, which would destroy the stored
    // record during the call.
    OnBackgroundDimmerClicked handler = users.back().delOnTouch;
    if (!handler.isSet()) return;
    try {
        handler(this);
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}
