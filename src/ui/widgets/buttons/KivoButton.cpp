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
    timer = MakeShared<KivoCountdownTimer>(
        longPressTime, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { LongPress(); }});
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

void KivoLongPressButton::OnDestroyed() {
    CancelTimer();
    Super::OnDestroyed();
}
