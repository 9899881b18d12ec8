#pragma once
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class KivoToggle;

/// A segmented row of two or more tabs made from three template toggles (left end, middle,
/// right end); exactly one tab is on, and the tab that is on cannot be pressed again.
class KivoToggleGroup : public Behaviour {
    CORVANE_OBJECT(KivoToggleGroup, Behaviour)
  public:
    using OnToggleGroupSelectionChanged = Delegate<void(int)>;

    OnToggleGroupSelectionChanged onSelectionChanged;
    Ref<KivoToggle> leftEndToggle;
    Ref<KivoToggle> middleToggle;
    Ref<KivoToggle> rightEndToggle;
    std::vector<Ref<KivoToggle>> activeToggles;

    void Populate(const std::vector<std::string>& labels, int startingIndex);
    void PopulateDynamicTabs(int tabCount, int startingIndex);
    void SetToggleActive(int index);
    KivoToggle* GetToggleAtIndex(int index) const;
    void SetToggleLabels(const std::vector<std::string>& texts);
    void SetIsInteractable(bool on);
    void SetInteractable(bool on) { SetIsInteractable(on); }
    bool IsInitialized() const { return !activeToggles.empty(); }
    int GetActiveToggleSize() const { return static_cast<int>(activeToggles.size()); }

  private:
    void OnToggleValueChanged(KivoToggle& toggle, bool value);
};
