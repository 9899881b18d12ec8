/*
 * Flips an on/off state and fades a graphic to match. Clicks and both setters meet in Set, which
 * may refuse to switch off the last toggle of a group, then stores the state, has the group turn
 * the others off, updates the graphic and tells listeners. The toggle joins its group while
 * enabled and leaves it when disabled or destroyed.
 */
#include "engine/ui/controls/Toggle.h"

#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/controls/ClickSound.h"
#include "engine/ui/controls/ToggleGroup.h"

REFLECT(Toggle) {
    r.Property("isOn", &Toggle::isOn, &Toggle::setIsOn);
    r.Field("toggleTransition", &Toggle::toggleTransition);
    r.Field("graphic", &Toggle::graphic);
    r.Property(
        "group", [](const Toggle& t) { return t.group(); },
        [](Toggle& t, const Ref<ToggleGroup>& g) { t.setGroup(g.get()); });
    r.Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::setIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (group_) group_->UnregisterToggle(this);
    group_ = Ref<ToggleGroup>(group);
    // An inactive toggle only remembers the group; OnEnabled registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // The one toggle that is on in a group that needs one stays on.
    if (!on && group_ && group_->isActiveAndEnabled() && !group_->allowSwitchOff && isActiveAndEnabled()) {
        bool another = false;
        for (auto& t : group_->toggles())
            if (t && t.get() != this && t->isOn_) another = true;
        // Refused before isOn_ changes, so neither the graphic nor the listeners see a flip.
        if (!another) return;
    }
    // Stored before the group is told, so listeners of the toggles being turned off already see
    // this one on. Their events come before its own.
    isOn_ = on;
    if (on && group_ && isActiveAndEnabled()) group_->NotifyToggleOn(this, notify);
    ShowGraphic(toggleTransition == ToggleTransition::None || !isActiveAndEnabled());
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic(bool instant) {
    if (!graphic) return;
    graphic->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEvent&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // The new state is worked out when the callback runs, from isOn_ at that moment.
    ClickSound::Around(*this, [this] { setIsOn(!isOn_); });
}

void Toggle::OnEnabled() {
    Selectable::OnEnabled();
    if (group_) {
        group_->RegisterToggle(this);
        // Joining while on turns the others off without events, so the toggle enabled last wins.
        if (isOn_) group_->NotifyToggleOn(this, false);
    }
    ShowGraphic(true);
}

void Toggle::OnDisabled() {
    Selectable::OnDisabled();
    if (group_) group_->UnregisterToggle(this);
}

void Toggle::OnDestroyed() {
    if (group_) group_->UnregisterToggle(this);
}
