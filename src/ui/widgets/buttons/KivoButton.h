#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Event.h"
#include "engine/ui/controls/Button.h"

class Label;
class KivoCountdownTimer;

/// The framework's plain screen button: the engine button with its label.
class KivoButton : public Button {
    CORVANE_OBJECT(KivoButton, Button)
  public:
    Ref<Label> label;
};

/// Raises `onLongPress` after a hold of `longPressTime`, then ignores every pointer event (the
/// click too) for `longPressTimeout`, so letting go right after a long press does not also click.
class KivoLongPressButton : public KivoButton {
    CORVANE_OBJECT(KivoLongPressButton, KivoButton)
  public:
    Event<> onLongPress;
    float longPressTime = 0.75f;
    float longPressTimeout = 0.1f;
    bool timedOut = false;
    Shared<KivoCountdownTimer> timer;

    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerExit(PointerEvent& e) override;
    void OnPointerClick(PointerEvent& e) override;
    void LongPress();
    void CancelTimer();

  protected:
    void OnDisabled() override;
    void OnDestroyed() override;
};
