/*
 * Keeps a garden button's look in step with pointer events and its interactable flag. Except for
 * pointer enter, each handler runs the base behaviour first and then picks a state, which
 * SetButtonState records and passes on as a colour.
 */
#include "events/garden/screen/KivoRoyalGardenWorldSpaceButton2D.h"

#include "engine/scene/Reflect.h"

REFLECT(KivoRoyalGardenWorldSpaceButton2D) {}

void KivoRoyalGardenWorldSpaceButton2D::SetInteractable(bool flag) {
    KivoWorldSpaceButton2D::SetInteractable(flag);
    // Asks isInteractable() after the base call instead of using flag, so the look matches what
    // the button then reports.
    SetButtonState(isInteractable() ? ButtonState::Normal : ButtonState::Disabled);
}

void KivoRoyalGardenWorldSpaceButton2D::CancelButtonClick() {
    KivoWorldSpaceButton2D::CancelButtonClick();
    SetButtonState(isInteractable() ? ButtonState::Normal : ButtonState::Disabled);
}

void KivoRoyalGardenWorldSpaceButton2D::OnPointerUp(PointerEvent& e) {
    KivoWorldSpaceButton2D::OnPointerUp(e);
    if (!IsInputBlocked() && isInteractable()) SetButtonState(ButtonState::Normal);
}

void KivoRoyalGardenWorldSpaceButton2D::OnPointerClick(PointerEvent& e) {
    KivoWorldSpaceButton2D::OnPointerClick(e);
    if (!IsInputBlocked() && isInteractable()) SetButtonState(ButtonState::Normal);
}

void KivoRoyalGardenWorldSpaceButton2D::OnPointerEnter(PointerEvent&) {
    if (IsInputBlocked()) return;
    // A pressed button keeps its pressed look, and a disabled one is only marked as highlighted.
    if (isInteractable() && currentButtonState != ButtonState::Pressed) SetButtonState(ButtonState::Highlighted);
    isHighlighted = true;
}

void KivoRoyalGardenWorldSpaceButton2D::OnPointerExit(PointerEvent& e) {
    KivoWorldSpaceButton2D::OnPointerExit(e);
    if (!IsInputBlocked() && isInteractable()) SetButtonState(ButtonState::Normal);
    // Cleared even while input is blocked, or an exit during a block would leave the mark set.
    isHighlighted = false;
}

void KivoRoyalGardenWorldSpaceButton2D::SetButtonState(ButtonState state) {
    currentButtonState = state;
    SetGraphicsColor(state);
}
