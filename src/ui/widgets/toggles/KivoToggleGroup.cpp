/*
 * Builds a row of tabs once from the end and middle templates and keeps one of them selected.
 * Populate fills activeToggles from left to right, and the other methods take their indices from
 * that shared list; until it has run, SetToggleActive does nothing. Code selects through
 * SetToggleActive, while a toggle's own change arrives at OnToggleValueChanged, which switches the
 * others off and passes the index to onSelectionChanged.
 */
#include "ui/widgets/toggles/KivoToggleGroup.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "ui/widgets/toggles/KivoToggle.h"

REFLECT(KivoToggleGroup) {
    r.Field("leftEndToggle", &KivoToggleGroup::leftEndToggle);
    r.Field("middleToggle", &KivoToggleGroup::middleToggle);
    r.Field("rightEndToggle", &KivoToggleGroup::rightEndToggle);
    r.Op("SetToggleActive", &KivoToggleGroup::SetToggleActive);
    r.Op("SetIsInteractable", &KivoToggleGroup::SetIsInteractable);
    r.Op("SetInteractable", &KivoToggleGroup::SetInteractable);
}

void KivoToggleGroup::Populate(const std::vector<std::string>& labels, int startingIndex) {
    if (!activeToggles.empty()) {
        Log::Error("Trying to populate a KivoToggleGroup that has already been populated!");
        return;
    }
    if (labels.size() < 2) {
        Log::Error("Trying to populate a KivoToggleGroup with less than two options!");
        return;
    }
    const int count = static_cast<int>(labels.size());
    activeToggles.push_back(leftEndToggle);
    if (middleToggle) {
        if (count > 2) {
            // The middle template itself serves as tab 1 and further middle tabs are copies of it:
            // four labels give left, middle, one copy (i = 2), right.
            for (int i = 1; i <= count - 2; ++i) {
                if (i == 1) {
                    activeToggles.push_back(middleToggle);
                    continue;
                }
                KivoToggle* copy = Instantiate(*middleToggle, middleToggle->node().parent());
                // The sibling position equals the tab index, which relies on the left and middle
                // toggles being siblings 0 and 1.
                copy->node().SetSiblingIndex(i);
                activeToggles.push_back(copy);
            }
        } else {
            middleToggle->node().SetActive(false);
        }
    }
    activeToggles.push_back(rightEndToggle);
    // The first choice is made before the handlers below are bound, so they cannot report it as a
    // selection change.
    SetToggleActive(startingIndex);
    for (size_t i = 0; i < activeToggles.size(); ++i) {
        KivoToggle* t = activeToggles[i].get();
        if (!t) continue;
        if (t->label) t->label->setText(labels[i]);
        t->onToggleValueChanged = {this, &KivoToggleGroup::OnToggleValueChanged};
    }
}

void KivoToggleGroup::PopulateDynamicTabs(int tabCount, int startingIndex) {
    std::vector<std::string> labels;
    for (int i = 0; i < tabCount; ++i) labels.push_back(Format("TempName{0}", i));
    Populate(labels, startingIndex);
}

void KivoToggleGroup::SetToggleActive(int index) {
    if (activeToggles.empty()) return;
    // Requests out of range land on the nearest end: with four tabs, 7 selects 3 and -1 selects 0.
    int chosen = std::clamp(index, 0, GetActiveToggleSize() - 1);
    for (int i = 0; i < GetActiveToggleSize(); ++i) {
        KivoToggle* t = activeToggles[i].get();
        if (!t) continue;
        t->setIsOn(i == chosen);
        t->UpdateColorTargets();
        t->setInteractable(!t->isOn());
    }
}

KivoToggle* KivoToggleGroup::GetToggleAtIndex(int index) const {
    if (index >= 0 && index < GetActiveToggleSize()) return activeToggles[index].get();
    Log::Error(Format("KivoToggleGroup - Unable to access toggle at index {0}", index));
    return nullptr;
}

void KivoToggleGroup::SetToggleLabels(const std::vector<std::string>& texts) {
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        KivoToggle* t = GetToggleAtIndex(i);
        if (t && t->label) t->label->setText(texts[i]);
    }
}

void KivoToggleGroup::SetIsInteractable(bool on) {
    // The selected tab stays locked even when the group is enabled.
    for (auto& ref : activeToggles)
        if (KivoToggle* t = ref.get()) t->setInteractable(on && !t->isOn());
}

void KivoToggleGroup::OnToggleValueChanged(KivoToggle& toggle, bool value) {
    // A change to off ends here, so the setIsOn(false) calls below cannot start another round,
    // should they notify.
    if (!value) return;
    int index = -1;
    for (int i = 0; i < GetActiveToggleSize(); ++i) {
        KivoToggle* t = activeToggles[i].get();
        if (t == &toggle) {
            index = i;
            continue;
        }
        if (!t) continue;
        t->setIsOn(false);
        t->UpdateColorTargets();
        t->setInteractable(true);
    }
    toggle.setInteractable(false);
    if (onSelectionChanged) {
        // Called through a copy, so a listener that replaces or clears onSelectionChanged does not
        // destroy the delegate while it runs.
        auto callback = onSelectionChanged;
        callback(index);
    }
}
