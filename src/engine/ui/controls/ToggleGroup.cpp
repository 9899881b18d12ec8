/*
 * Holds the registered toggles and turns the others off when one reports that it went on. Toggles
 * register themselves and call NotifyToggleOn, which writes their state directly; SetAllTogglesOff
 * and EnsureValidState go through the toggles' own Set.
 */
#include "engine/ui/controls/ToggleGroup.h"

#include "engine/ui/controls/Toggle.h"

REFLECT(ToggleGroup) { r.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Clears out dead references, then ignores a toggle already listed, so registering twice is
    // harmless.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    for (auto& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.push_back(Ref<Toggle>(toggle));
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Iterates over a copy, since a listener may register or unregister toggles and so change
    // toggles_ during the loop.
    auto copy = toggles_;
    for (auto& t : copy) {
        if (!t || t.get() == toggle || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowGraphic(t->toggleTransition == ToggleTransition::None);
        if (notify) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& t : toggles_)
        if (t && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& t : toggles_)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool saved = allowSwitchOff;
    // Lifted for the loop, because Set would otherwise refuse to turn off the last toggle that is
    // on.
    allowSwitchOff = true;
    auto copy = toggles_;
    for (auto& t : copy)
        if (t) t->Set(false, notify);
    allowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn() || toggles_.empty()) return;
    for (auto& t : toggles_)
        if (t) {
            t->setIsOn(true);
            // One is enough, and leaving at once matters: listeners of setIsOn may have changed
            // the list.
            break;
        }
}

void ToggleGroup::OnStart() { EnsureValidState(); }
