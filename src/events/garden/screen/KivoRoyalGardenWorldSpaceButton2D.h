#pragma once
#include "util/ui/KivoWorldSpaceButton2D.h"

/// A world-space button of the garden whose look follows its pointer events and interactable flag.
class KivoRoyalGardenWorldSpaceButton2D : public KivoWorldSpaceButton2D {
    CORVANE_OBJECT(KivoRoyalGardenWorldSpaceButton2D, KivoWorldSpaceButton2D)
  public:
    void SetInteractable(bool flag) override;
    void CancelButtonClick() override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerClick(PointerEvent& e) override;
    void OnPointerEnter(PointerEvent& e) override;
    void OnPointerExit(PointerEvent& e) override;
    void SetButtonState(ButtonState state) override;
};
