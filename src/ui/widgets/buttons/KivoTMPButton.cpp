/*
 * Adds three behaviours to the engine button: extra graphics that fade with its state, a long
 * press, and paired press and release events. The long press runs on one timer slot that serves
 * first as the hold countdown and then as the lock-out, with timedOut telling which phase is on.
 * During the lock-out pointer events return before reaching the base class. The press and release
 * version uses isPressed to match each onPress with one onRelease, whether the hold ends by up,
 * exit or disabling.
 */
#include "ui/widgets/buttons/KivoTMPButton.h"

#include "core/timers/KivoTimerBase.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

REFLECT_STRUCT(KivoTMPButtonTransitionTarget) {
    r.Field("graphic", &KivoTMPButtonTransitionTarget::graphic);
    r.Field("colors", &KivoTMPButtonTransitionTarget::colors);
}

REFLECT(KivoTMPButton) {
    r.Field("additionalTransitionTargets", &KivoTMPButton::additionalTransitionTargets);
    r.Field("label", &KivoTMPButton::label);
    r.Op("SetButtonColorToNormalButtonColor", &KivoTMPButton::SetButtonColorToNormalButtonColor);
}

REFLECT(KivoLongPressTMPButton) {
    r.Field("onLongPress", &KivoLongPressTMPButton::onLongPress);
    r.Field("longPressTime", &KivoLongPressTMPButton::longPressTime);
    r.Op("LongPress", &KivoLongPressTMPButton::LongPress);
}

REFLECT(KivoPressReleaseTMPButton) {
    r.Field("onPress", &KivoPressReleaseTMPButton::onPress);
    r.Field("onRelease", &KivoPressReleaseTMPButton::onRelease);
}

ColorBlock KivoTMPButtonTransitionTarget::DefaultColors() {
    ColorBlock b;
    b.normalColor = Color(1, 1, 1, 1);
    b.highlightedColor = Color(245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1);
    b.pressedColor = Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1);
    // The same grey as pressed, about 0.78, but at roughly half opacity.
    b.disabledColor = Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f);
    b.colorMultiplier = 1;
    b.fadeDuration = 0.1f;
    return b;
}

namespace {
Color StateColor(const ColorBlock& b, SelectableState s) {
    switch (s) {
        case SelectableState::Normal:
            return b.normalColor;
        case SelectableState::Highlighted:
            return b.highlightedColor;
        case SelectableState::Pressed:
            return b.pressedColor;
        case SelectableState::Disabled:
            return b.disabledColor;
    }
    // Opaque black for a state value outside the four cases.
    return Color(0, 0, 0, 1);
}

// Covers both an unset graphic and one whose node or a parent of it is inactive; such targets are
// skipped and take their colour at a later transition.
bool Shown(const KivoTMPButtonTransitionTarget& t) { return t.graphic && t.graphic->node().activeInHierarchy(); }
}  // namespace

void KivoTMPButton::DoStateTransition(SelectableState state, bool instant) {
    Super::DoStateTransition(state, instant);
    for (const TransitionTarget& t : additionalTransitionTargets) {
        if (!Shown(t)) continue;
        Color c = StateColor(t.colors, state) * t.colors.colorMultiplier;
        // Each target fades over its own duration, so icon and frame can differ from the button;
        // an instant change uses 0.
        t.graphic->CrossFadeColor(c, instant ? 0.0f : t.colors.fadeDuration, true, true);
    }
}

void KivoTMPButton::SetButtonColorToNormalButtonColor() {
    for (const TransitionTarget& t : additionalTransitionTargets)
        if (Shown(t)) t.graphic->CrossFadeColor(t.colors.normalColor * t.colors.colorMultiplier, 0.0f, true, true);
}

void KivoLongPressTMPButton::OnPointerDown(PointerEvent& e) {
    if (timedOut) return;
    Super::OnPointerDown(e);
    // A second finger's press restarts the hold from zero instead of leaving two countdowns
    // running.
    CancelTimer();
    // A greyed-out button takes the press but must not act on it.
    if (!IsInteractable()) return;
    // Greyed out during the hold: the countdown runs out without acting.
    auto ranOut = [this](KivoTimerBase&) {
        if (IsInteractable()) LongPress();
    };
    timer = MakeShared<KivoCountdownTimer>(longPressTime, KivoTimerBase::OnTimerCompleteCallback{this, ranOut});
    timer->Start();
}

void KivoLongPressTMPButton::OnPointerUp(PointerEvent& e) {
    if (timedOut) return;
    Super::OnPointerUp(e);
    CancelTimer();
}

void KivoLongPressTMPButton::OnPointerExit(PointerEvent& e) {
    if (timedOut) return;
    Super::OnPointerExit(e);
    // Touch screens report a leave without motion when the finger lifts; that is no exit.
    if (e.delta.x != 0 || e.delta.y != 0) CancelTimer();
}

void KivoLongPressTMPButton::OnPointerClick(PointerEvent& e) {
    if (timedOut) return;
    Super::OnPointerClick(e);
}

void KivoLongPressTMPButton::LongPress() {
    // With the default 0.75 s, a press at 0 fires at 0.75 s and the lock-out ends at 1.5 s. A
    // finger lifted at 1.0 s has its up and click dropped, so the long press does not click as
    // well.
    timedOut = true;
    // LongPress can also be called directly as a reflected operation, while a hold is still
    // counting down; stopping that countdown prevents a second long press.
    CancelTimer();
    timer = MakeShared<KivoCountdownTimer>(
        longPressTime, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { timedOut = false; }});
    // Started before the event is raised, so a listener that causes the button to be disabled lets
    // OnDisabled stop this timer too.
    timer->Start();
    onLongPress.Invoke();
}

void KivoLongPressTMPButton::CancelTimer() {
    if (timer) timer->Stop();
    timer = {};
}

void KivoLongPressTMPButton::OnDisabled() {
    // Hidden mid-hold or mid-lock-out: nothing may fire later, and the button must come back usable.
    CancelTimer();
    // The stopped timer was the one that would have cleared this flag, so it has to be cleared by
    // hand.
    timedOut = false;
    Super::OnDisabled();
}

void KivoLongPressTMPButton::OnDestroyed() {
    CancelTimer();
    Super::OnDestroyed();
}

void KivoPressReleaseTMPButton::OnPointerDown(PointerEvent& e) {
    Super::OnPointerDown(e);
    // One press at a time (a second finger is no new press), and none on a greyed-out button.
    if (isPressed || !IsInteractable()) return;
    // Set before the event, so a listener that disables the button still gets the matching
    // onRelease.
    isPressed = true;
    onPress.Invoke();
}

void KivoPressReleaseTMPButton::OnPointerUp(PointerEvent& e) {
    Super::OnPointerUp(e);
    // Does nothing when an exit has already ended the press.
    Release();
}

void KivoPressReleaseTMPButton::OnPointerExit(PointerEvent& e) {
    Super::OnPointerExit(e);
    Release();
}

void KivoPressReleaseTMPButton::OnDisabled() {
    // Hidden while held: the up and exit will not come, so the release is raised now.
    Release();
    Super::OnDisabled();
}

void KivoPressReleaseTMPButton::Release() {
    if (!isPressed) return;
    // Cleared before the event, so a listener that leads back here cannot raise a second release.
    isPressed = false;
    onRelease.Invoke();
}
