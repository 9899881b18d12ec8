/*
 * Swaps the normal, highlighted and pressed colours of a button for its disabled colour and puts
 * them back later. The originals live in this component between the two calls, and _showDisabled
 * makes each call act once per change.
 */
#include "ui/widgets/buttons/KivoButtonVisualDisable.h"

#include "engine/ui/controls/Button.h"

REFLECT(KivoButtonVisualDisable) {
    r.OwnNode(false);
    r.Field("_targetButton", &KivoButtonVisualDisable::_targetButton);
    r.Property("showDisabled", &KivoButtonVisualDisable::showDisabled, &KivoButtonVisualDisable::setShowDisabled);
    r.Op("VisuallyDisableButton", &KivoButtonVisualDisable::VisuallyDisableButton);
    r.Op("VisuallyEnableButton", &KivoButtonVisualDisable::VisuallyEnableButton);
}

void KivoButtonVisualDisable::setShowDisabled(bool on) {
    // Without a target button neither call below changes the flag, so showDisabled() keeps its old
    // value.
    if (on == _showDisabled) return;
    if (on)
        VisuallyDisableButton();
    else
        VisuallyEnableButton();
}

void KivoButtonVisualDisable::TrackColorState() {
    const ColorBlock& c = _targetButton->colors;
    buttonNormal = c.normalColor;
    buttonHighlighted = c.highlightedColor;
    buttonPressed = c.pressedColor;
    // The engine's colour block has no selected state; highlighted stands for it.
    buttonSelected = c.highlightedColor;
}

void KivoButtonVisualDisable::VisuallyDisableButton() {
    // A second call must stop here, or TrackColorState would save the grey colours as the
    // originals.
    if (!_targetButton || _showDisabled) return;
    TrackColorState();
    ColorBlock c = _targetButton->colors;
    c.normalColor = c.highlightedColor = c.pressedColor = c.disabledColor;
    _targetButton->colors = c;
    // The colours are a plain field, so the button is told to refresh after they are written.
    _targetButton->RefreshState();
    _showDisabled = true;
}

void KivoButtonVisualDisable::VisuallyEnableButton() {
    if (!_targetButton || !_showDisabled) return;
    ColorBlock c = _targetButton->colors;
    c.normalColor = buttonNormal;
    c.highlightedColor = buttonHighlighted;
    c.pressedColor = buttonPressed;
    _targetButton->colors = c;
    _targetButton->RefreshState();
    _showDisabled = false;
}
