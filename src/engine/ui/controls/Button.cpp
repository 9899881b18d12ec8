#include "engine/ui/controls/Button.h"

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
    onClick.Invoke();
}
