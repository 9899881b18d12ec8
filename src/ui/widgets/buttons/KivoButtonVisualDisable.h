/*
 * Declares a component that can grey out a button's look and restore it, holding the saved colours
 * and the on/off state.
 */
#pragma once
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Button;

/// Greys a button out by giving every state its disabled colour, while it stays clickable.
class KivoButtonVisualDisable : public Behaviour {
    CORVANE_OBJECT(KivoButtonVisualDisable, Behaviour)
  public:
    const Ref<Button>& targetButton() const { return _targetButton; }
    void setTargetButton(Button* b) { _targetButton = b; }
    bool showDisabled() const { return _showDisabled; }
    void setShowDisabled(bool on);

    void VisuallyDisableButton();
    void VisuallyEnableButton();

    Ref<Button> _targetButton;
    // Copies taken just before greying out; the white defaults are never written to the button,
    // since restoring requires _showDisabled.
    Color buttonNormal = Color::white();
    Color buttonPressed = Color::white();
    Color buttonHighlighted = Color::white();
    Color buttonSelected = Color::white();
    // True while the target wears the disabled colour.
    bool _showDisabled = false;

  private:
    void TrackColorState();
};
