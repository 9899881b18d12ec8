/*
 * Wires the popup's two buttons and ties the view to the UI manager. Each layout gets the same
 * pair of actions, and the presentation getters answer from the layout on display. A tap on the
 * dimmer only asks the UI manager to dismiss the view; the clean-up waits for ViewWasDismissed.
 */
#include "daily/challenger/ui/TavoDailyChallengerFeatureRevealController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

REFLECT(TavoDailyChallengerFeatureRevealElements) {
    using E = TavoDailyChallengerFeatureRevealElements;
    r.Field("playNowButton", &E::playNowButton).Required();
    r.Field("notNowButton", &E::notNowButton).Required();
}

REFLECT(TavoDailyChallengerFeatureRevealController) {
    using C = TavoDailyChallengerFeatureRevealController;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

namespace {
// Clearing first means that a repeated call swaps the action instead of stacking a second one.
void ReplaceListeners(const Ref<KivoTMPButton>& button, const Delegate<void()>& action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (action) button->onClick.AddListener(action);
}
}  // namespace

// A press runs just the action given here; nothing in this class closes the popup on a press, so
// the action has to.
void TavoDailyChallengerFeatureRevealController::InitButtonCallbacks(Action onPlayNow, Action onNotNow) {
    ForEachLayout([&](TavoDailyChallengerFeatureRevealElements& element) {
        ReplaceListeners(element.playNowButton, onPlayNow);
        ReplaceListeners(element.notNowButton, onNotNow);
    });
}

// Neither button's action runs on this path.
void TavoDailyChallengerFeatureRevealController::ViewDismissedByClickingDimmer() {
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) ui->DismissView(this);
}

void TavoDailyChallengerFeatureRevealController::ViewWasDismissed() {
    if (bgDim) bgDim->Clear(false);
    // Comes last, since the node takes this view with it.
    Destroy(&node());
}

KivoPresentationParams* TavoDailyChallengerFeatureRevealController::GetPresentationParams() {
    // Null when no layout is on display.
    auto* element = currentlyDisplayedElement();
    return element ? element->presentationParams.get() : nullptr;
}

Transform* TavoDailyChallengerFeatureRevealController::GetPresentationTarget() {
    auto* element = currentlyDisplayedElement();
    return element ? element->presentationTarget.get() : nullptr;
}
