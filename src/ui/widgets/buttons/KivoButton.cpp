#include "ui/widgets/buttons/KivoButton.h"

#include "core/timers/KivoTimerBase.h"
#include "engine/ui/Label.h"

REFLECT(KivoButton) { r.Field("label", &KivoButton::label); }

REFLECT(KivoLongPressButton) {
    r.Field("onLongPress", &KivoLongPressButton::onLongPress);
    r.Field("longPressTime", &KivoLongPressButton::longPressTime);
    r.Field("longPressTimeout", &KivoLongPressButton::longPressTimeout);
    r.Op("LongPress", &KivoLongPressButton::LongPress);
}

void KivoLongPressButton::OnPointerDown(PointerEvent& e) {
    if (timedOut) return;
    Super::OnPointerDown(e);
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

void KivoLongPressButton::OnPointerUp(PointerEvent& e) {
    if (timedOut) return;
    Super::OnPointerUp(e);
    CancelTimer();
}

void KivoLongPressButton::OnPointerExit(PointerEvent& e) {
    if (timedOut) return;
    Super::OnPointerExit(e);
    CancelTimer();
}

void KivoLongPressButton::OnPointerClick(PointerEvent& e) {
    if (timedOut) return;
    Super::OnPointerClick(e);
}

void KivoLongPressButton::LongPress() {
    timedOut = true;
    CancelTimer();
    timer = MakeShared<KivoCountdownTimer>(
        longPressTimeout, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { timedOut = false; }});
    timer->Start();
    onLongPress.Invoke();
}

void KivoLongPressButton::CancelTimer() {
    if (timer) timer->Stop();
    timer = {};
}

void KivoLongPressButton::OnDisabled() {
    // Hidden mid-hold or mid-lock-out: nothing may fire later, and the button must come back usable.
    CancelTimer();
    timedOut = false;
    Super::OnDisabled();
}

void KivoLongPressButton::OnDestroyed() {
    CancelTimer();
    Super::OnDestroyed();
}
