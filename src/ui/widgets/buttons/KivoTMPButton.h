#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Event.h"
#include "engine/ui/controls/Button.h"

class Graphic;
class Label;
class KivoCountdownTimer;

/// An extra graphic that follows the button's states with its own colours.
struct KivoTMPButtonTransitionTarget {
    CORVANE_STRUCT(KivoTMPButtonTransitionTarget)
  public:
    Ref<Graphic> graphic;
    ColorBlock colors = DefaultColors();

    static ColorBlock DefaultColors();
};

/// The framework's rich-text button. Extra graphics (icons, frames) cross-fade to their own colour
/// of each state on real time, beside the engine button's own transition.
class KivoTMPButton : public Button {
    CORVANE_OBJECT(KivoTMPButton, Button)
  public:
    using TransitionTarget = KivoTMPButtonTransitionTarget;

    std::vector<TransitionTarget> additionalTransitionTargets;
    Ref<Label> label;

    /// Snaps every shown extra target to its normal colour.
    void SetButtonColorToNormalButtonColor();

  protected:
    void DoStateTransition(SelectableState state, bool instant) override;
};

/// A rich-text button with a long press; after one, pointer events are ignored for another
/// `longPressTime`. A pointer that leaves without moving keeps the long press running.
class KivoLongPressTMPButton : public KivoTMPButton {
    CORVANE_OBJECT(KivoLongPressTMPButton, KivoTMPButton)
  public:
    Event<> onLongPress;
    float longPressTime = 0.75f;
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

/// Raises `onPress` on the press and one `onRelease` at whichever of up or exit comes first.
class KivoPressReleaseTMPButton : public KivoTMPButton {
    CORVANE_OBJECT(KivoPressReleaseTMPButton, KivoTMPButton)
  public:
    Event<> onPress;
    Event<> onRelease;
    bool isPressed = false;

    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerExit(PointerEvent& e) override;

  protected:
    void OnDisabled() override;

  private:
    void Release();
};
