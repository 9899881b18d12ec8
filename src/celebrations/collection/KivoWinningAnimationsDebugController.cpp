/*
 * Passes button actions, texts and a progress value from an owner to the layouts of the
 * celebrations' debug screen. The setters write to all layouts, while the button lookup, the back
 * button and the presentation getters use the one currently displayed. No playback state is held
 * here: what a button does is decided by the action given to SetButtonAction.
 */
#include "celebrations/collection/KivoWinningAnimationsDebugController.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"

REFLECT(KivoWinningAnimationsDebugElements) {
    using E = KivoWinningAnimationsDebugElements;
    r.Field("exitButton", &E::exitButton);
    r.Field("previousButton", &E::previousButton);
    r.Field("playStopButton", &E::playStopButton);
    r.Field("nextButton", &E::nextButton);
    r.Field("saveButton", &E::saveButton);
    r.Field("timeLimitButton", &E::timeLimitButton);
    r.Field("nameLabel", &E::nameLabel);
    r.Field("progressFill", &E::progressFill);
}

REFLECT(KivoWinningAnimationsDebugController) {
    using C = KivoWinningAnimationsDebugController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
}

Button* KivoWinningAnimationsDebugElements::GetButtonByType(ButtonType type) const {
    switch (type) {
        case ButtonType::Exit:
            return exitButton.get();
        case ButtonType::Previous:
            return previousButton.get();
        case ButtonType::PlayStop:
            return playStopButton.get();
        case ButtonType::Next:
            return nextButton.get();
        case ButtonType::Save:
            return saveButton.get();
        case ButtonType::TimeLimit:
            return timeLimitButton.get();
    }
    // Reached only by a value outside the enumerators, such as 6 cast to ButtonType.
    return nullptr;
}

// Runs the listeners attached to the button without a real press, and does nothing when the layout
// lacks that button.
void KivoWinningAnimationsDebugElements::InvokeButtonAction(ButtonType type) {
    if (Button* button = GetButtonByType(type)) button->onClick.Invoke();
}

// Listeners are added, not replaced, so an owner should set the action for a button type once.
void KivoWinningAnimationsDebugController::SetButtonAction(ButtonType type, std::function<void()> action) {
    ForEachLayout([&](KivoWinningAnimationsDebugElements& e) {
        // The inner lambda copies the action because the parameter is gone by the time of a click;
        // a reference to it would dangle.
        if (Button* button = e.GetButtonByType(type))
            button->onClick.AddListener({this, [action] {
                                             // Calling an empty std::function throws, so with an
                                             // empty action the button does nothing.
                                             if (action) action();
                                         }});
    });
}

void KivoWinningAnimationsDebugController::SetButtonText(ButtonType type, const std::string& text) {
    ForEachLayout([&](KivoWinningAnimationsDebugElements& e) {
        if (Button* button = e.GetButtonByType(type))
            if (Label* label = button->GetComponentInChildren<Label>(true)) label->setText(text);
    });
}

void KivoWinningAnimationsDebugController::SetAnimationName(const std::string& text) {
    ForEachLayout([&](KivoWinningAnimationsDebugElements& e) {
        if (e.nameLabel) e.nameLabel->setText(text);
    });
}

void KivoWinningAnimationsDebugController::SetAnimationProgress(float progress) {
    ForEachLayout([&](KivoWinningAnimationsDebugElements& e) {
        // A progress of 1.2 fills the bar and -0.1 empties it, so the owner may pass a raw ratio.
        if (e.progressFill) e.progressFill->setFillAmount(std::clamp(progress, 0.0f, 1.0f));
    });
}

Button* KivoWinningAnimationsDebugController::GetButtonByType(ButtonType type) const {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetButtonByType(type) : nullptr;
}

bool KivoWinningAnimationsDebugController::HandleBackButtonPressed() {
    // Back takes the same path as the Exit button, so leaving the screen depends on the action the
    // owner attached to Exit. The press counts as handled even when no layout is displayed.
    if (auto* e = currentlyDisplayedElement()) e->InvokeButtonAction(ButtonType::Exit);
    return true;
}

KivoPresentationParams* KivoWinningAnimationsDebugController::GetPresentationParams() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoWinningAnimationsDebugController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
