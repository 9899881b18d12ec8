/*
 * Keeps a toggle's icon and a list of coloured graphics in step with its state. Value changes,
 * state transitions and direct setters all lead to UpdateColorTargets, which reads isOn() and
 * interactable() afresh and writes the matching sprite and colours. Nothing is cached between
 * calls, so calling it too often costs only repeated work.
 */
#include "ui/widgets/toggles/KivoToggle.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

REFLECT_STRUCT(KivoToggleColorTarget) {
    r.Field("graphic", &KivoToggleColorTarget::graphic);
    r.Field("activeOnColor", &KivoToggleColorTarget::activeOnColor);
    r.Field("activeOffColor", &KivoToggleColorTarget::activeOffColor);
    r.Field("inactiveOnColor", &KivoToggleColorTarget::inactiveOnColor);
    r.Field("inactiveOffColor", &KivoToggleColorTarget::inactiveOffColor);
}

REFLECT(KivoToggle) {
    r.Field("targetIcon", &KivoToggle::targetIcon);
    r.Field("iconOff", &KivoToggle::iconOff);
    r.Field("iconOn", &KivoToggle::iconOn);
    r.Field("label", &KivoToggle::label);
    r.Field("colorTargets", &KivoToggle::colorTargets);
    r.Op("SetIsOn", &KivoToggle::SetIsOn);
    r.Op("UpdateColorTargets", &KivoToggle::UpdateColorTargets);
}

// Interactable picks the pair and on picks within it: (false, true) gives inactiveOnColor.
Color KivoToggleColorTarget::GetColorForState(bool interactable, bool on) const {
    if (interactable) return on ? activeOnColor : activeOffColor;
    return on ? inactiveOnColor : inactiveOffColor;
}

void KivoToggleColorTarget::SetColorForState(bool interactable, bool on) const {
    // A label's colour is its text colour.
    if (graphic) graphic->setColor(GetColorForState(interactable, on));
}

// Changes the stored colour only; the graphic shows it after the next UpdateColorTargets.
bool KivoToggleColorTarget::UpdateColors(ColorState state, const Color& color) {
    switch (state) {
        case ColorState::ActiveOn:
            activeOnColor = color;
            return true;
        case ColorState::ActiveOff:
            activeOffColor = color;
            return true;
        case ColorState::InactiveOn:
            inactiveOnColor = color;
            return true;
        case ColorState::InactiveOff:
            inactiveOffColor = color;
            return true;
    }
    // Reached when an integer outside 0 to 3 was cast to the enum; no colour is changed.
    Log::Error(Format("Unable to update colors for graphic. State {0} is unknown.", static_cast<int>(state)));
    return false;
}

Color KivoToggleColorTarget::GetColor(ColorState state) const {
    switch (state) {
        case ColorState::ActiveOn:
            return activeOnColor;
        case ColorState::ActiveOff:
            return activeOffColor;
        case ColorState::InactiveOn:
            return inactiveOnColor;
        case ColorState::InactiveOff:
            return inactiveOffColor;
    }
    Log::Error(Format("Unable to get the correct color for graphic. State {0} is unknown.", static_cast<int>(state)));
    // An unknown state still has to return some colour, so it falls back to this one after
    // logging.
    return activeOnColor;
}

void KivoToggle::OnStart() {
    Super::OnStart();
    // Until this runs, value changes don't reach OnToggleValueChanged through the event, so code
    // that sets the value earlier relies on SetIsOn for the refresh.
    onValueChanged.AddListener({this, &KivoToggle::OnToggleValueChanged});
}

void KivoToggle::OnToggleValueChanged(bool value) {
    if (onToggleValueChanged) {
        // The copy lets the callback replace or clear onToggleValueChanged while it is running.
        auto callback = onToggleValueChanged;
        callback(*this, value);
    }
    // Comes after the callback, so a change it makes to the toggle or its colours is already
    // included.
    UpdateColorTargets();
}

void KivoToggle::SetIsOn(bool value) {
    setIsOn(value);
    // Refreshes directly instead of counting on the change event, which also covers a toggle that
    // hasn't started or already had this value.
    UpdateColorTargets();
}

// A null sprite is accepted, but the icon then keeps whatever it shows, because swapping needs
// both.
void KivoToggle::InitializeDynamicToggle(std::string_view text, Shared<Sprite> onSprite, Shared<Sprite> offSprite) {
    if (label) label->setText(text);
    iconOn = std::move(onSprite);
    iconOff = std::move(offSprite);
    UpdateColorTargets();
}

void KivoToggle::DoStateTransition(SelectableState state, bool instant) {
    Super::DoStateTransition(state, instant);
    // Colours depend on interactable() as well as on the value, so they are refreshed on
    // transitions too, after the base class has done its part.
    UpdateColorTargets();
}

void KivoToggle::UpdateColorTargets() {
    if (targetIcon && iconOff && iconOn) targetIcon->setSprite(isOn() ? iconOn : iconOff);
    // The toggle's own flag: a tab greyed by an enclosing group keeps its own look.
    for (const KivoToggleColorTarget& t : colorTargets) t.SetColorForState(interactable(), isOn());
}
