#pragma once
#include "ui/menus/KivoToolbarController.h"

/// The game's bottom bar: it can always be toggled, and a toggle first finishes the one running.
class CorvaneToolbarController : public KivoToolbarController {
    CORVANE_OBJECT(CorvaneToolbarController, KivoToolbarController)
  public:
    bool CanToggleToolbar() override { return true; }
    void ToggleToolbar(Callback onCompletion, bool toggleStatContainer) override;
};
