#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/scene/Event.h"
#include "engine/ui/controls/Selectable.h"

class Graphic;
class ToggleGroup;

enum class ToggleTransition : uint8_t { None, Fade };
ENUM_NAMES(ToggleTransition, None, Fade)

/// An on/off switch. A tap flips it (a toggle in a group that does not allow all off stays on);
/// `graphic` (the check mark) shows while on, faded in and out with `Fade`.
class Toggle : public Selectable, public PointerClickHandler {
    CORVANE_OBJECT(Toggle, Selectable)
  public:
    bool isOn() const { return isOn_; }
    /// Sets and tells listeners (only on a change).
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;
    const Ref<ToggleGroup>& group() const { return group_; }
    void setGroup(ToggleGroup* group);

    Event<bool> onValueChanged;

    void OnPointerClick(PointerEvent& e) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic(bool instant);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};
