#include "game/ui/CorvaneToolbarController.h"

REFLECT(CorvaneToolbarController) {}

void CorvaneToolbarController::ToggleToolbar(Callback onCompletion, bool toggleStatContainer) {
    // A second toggle starts from where the first was going.
    EndCurrentToggleAnimationTween(true);
    KivoToolbarController::ToggleToolbar(std::move(onCompletion), toggleStatContainer);
}
