#pragma once
#include "engine/scene/Event.h"
#include "engine/ui/controls/Selectable.h"

/// A tappable control. `onClick` runs when a pointer that went down on it comes up on it, while
/// the button is interactable and active.
class Button : public Selectable, public PointerClickHandler {
    CORVANE_OBJECT(Button, Selectable)
  public:
    Event<> onClick;

    void OnPointerClick(PointerEvent& e) override;
    /// Clicks as a tap would (only when interactable and active).
    void Press();
};
