/*
 * Keeps the replay toggles acting as a single choice in every layout. A toggle switched on by the
 * user runs the caller's action, then SelectButton copies the choice to all layouts without
 * raising further toggle events. The controller stores no selection of its own: the toggles hold
 * it.
 */
#include "ui/menus/hud/KivoReplayController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/toggles/KivoToggle.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoReplayElements) {
    r.Field("stopButton", &KivoReplayElements::stopButton);
    r.Field("pauseButton", &KivoReplayElements::pauseButton);
    r.Field("playButton", &KivoReplayElements::playButton);
    r.Field("doubleSpeedButton", &KivoReplayElements::doubleSpeedButton);
    r.Field("tripleSpeedButton", &KivoReplayElements::tripleSpeedButton);
}

REFLECT(KivoReplayController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoReplayController::layoutPrefabs);
}

namespace {
// A new button type must be added here too, or SelectButton would neither switch it off nor
// refresh its colours.
constexpr KivoReplayElements::ButtonType ALL_BUTTONS[] = {
    KivoReplayElements::ButtonType::Stop, KivoReplayElements::ButtonType::Pause, KivoReplayElements::ButtonType::Play,
    KivoReplayElements::ButtonType::DoubleSpeed, KivoReplayElements::ButtonType::TripleSpeed};
}

KivoToggle* KivoReplayElements::GetButtonByType(ButtonType type) const {
    switch (type) {
        case ButtonType::Stop:
            return stopButton.get();
        case ButtonType::Pause:
            return pauseButton.get();
        case ButtonType::Play:
            return playButton.get();
        case ButtonType::DoubleSpeed:
            return doubleSpeedButton.get();
        case ButtonType::TripleSpeed:
            return tripleSpeedButton.get();
    }
    return nullptr;
}

// Speeds other than 2 and 3, such as 0 or 5, give Play; Stop and Pause are never returned.
KivoReplayElements::ButtonType KivoReplayElements::ReplaySpeedToButtonType(int32_t speed) {
    if (speed == 2) return ButtonType::DoubleSpeed;
    if (speed == 3) return ButtonType::TripleSpeed;
    return ButtonType::Play;
}

void KivoReplayController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoReplayElements>::Init(currentLayout, supportedLayouts);
    // Selecting is silent, so Play's action does not run at the start.
    SelectButton(ButtonType::Play);
}

void KivoReplayController::SetButtonAction(ButtonType button, Action action) {
    ForEachLayout([&](KivoReplayElements& e) {
        KivoToggle* toggle = e.GetButtonByType(button);
        if (!toggle) return;
        // The handler outlives this call, so it captures its own copies of the button and the
        // action.
        toggle->onToggleValueChanged = {this, [this, button, action](KivoToggle& t, bool on) {
                                            // Only the user's switch on counts, not a switch off or a
                                            // change made while the toggle is hidden.
                                            if (!on || !t.isActiveAndEnabled()) return;
                                            // The action runs before the selection: if it selects
                                            // another button itself, the SelectButton call below
                                            // still has the last word.
                                            DelegateExtensions::InvokeNullCheck(action);
                                            SelectButton(button);
                                        }};
    });
}

void KivoReplayController::SelectButton(ButtonType button) {
    ForEachLayout([&](KivoReplayElements& e) {
        if (KivoToggle* selected = e.GetButtonByType(button)) selected->SetIsOnWithoutNotify(true);
        // A layout that is not shown has no group to switch the others off.
        for (ButtonType other : ALL_BUTTONS)
            if (other != button)
                if (KivoToggle* t = e.GetButtonByType(other)) t->SetIsOnWithoutNotify(false);
        // Colours are refreshed in a separate pass, once all toggles have their final state,
        // because the silent setter skips the change handler.
        for (ButtonType any : ALL_BUTTONS)
            if (KivoToggle* t = e.GetButtonByType(any)) t->UpdateColorTargets();
    });
}
