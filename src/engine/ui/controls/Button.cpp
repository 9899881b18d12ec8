/*
 * Gates taps and calls from code behind one check, then runs the listeners between the click
 * sound's Begin and End.
 */
#include "engine/ui/controls/Button.h"

#include "engine/ui/controls/ClickSound.h"

REFLECT(Button) {
    r.Field("onClick", &Button::onClick);
    r.Op("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEvent& e) {
    if (e.pointerId < 0) return;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ClickSound::Around(*this, [this] { onClick.Invoke(); });
}
