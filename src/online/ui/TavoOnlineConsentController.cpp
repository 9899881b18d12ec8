/*
 * Wires the two answers of a popup that exists in several layouts, of which one is displayed at a
 * time. Callbacks go to the buttons of each instanced layout, so they work whichever layout is on
 * show, while the presentation getters ask the displayed one. Dismissal destroys the node, and the
 * callbacks go with it.
 */
#include "online/ui/TavoOnlineConsentController.h"

#include "engine/scene/Reflect.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoPresentation.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

REFLECT(TavoOnlineConsentElements) {
    using E = TavoOnlineConsentElements;
    r.OwnNode(false);
    r.Field("_layoutType", &E::_layoutType);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("acceptButton", &E::acceptButton).Required();
    r.Field("noButton", &E::noButton).Required();
}

REFLECT(TavoOnlineConsentController) {
    using C = TavoOnlineConsentController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("_dimmer", &C::_dimmer);
}

// Reaches just the layouts instanced so far, so call it after they exist. It adds a listener and
// removes none: a second call makes both actions run on one press.
void TavoOnlineConsentController::SetAcceptButtonCallback(std::function<void()> action) {
    for (const Ref<TavoOnlineConsentElements>& element : instancedLayouts)
        if (element && element->acceptButton)
            element->acceptButton->onClick.AddListener(Delegate<void()>::Unowned([action] {
                // Calling an empty std::function would throw, so a null action makes the press do
                // nothing.
                if (action) action();
            }));
}

void TavoOnlineConsentController::SetNoButtonCallback(std::function<void()> action) {
    for (const Ref<TavoOnlineConsentElements>& element : instancedLayouts)
        if (element && element->noButton)
            element->noButton->onClick.AddListener(Delegate<void()>::Unowned([action] {
                if (action) action();
            }));
}

void TavoOnlineConsentController::ViewWasDismissed() { Destroy(&node()); }

// Null while no layout is displayed.
KivoPresentationParams* TavoOnlineConsentController::GetPresentationParams() {
    TavoOnlineConsentElements* element = currentlyDisplayedElement();
    return element ? element->presentationParams.get() : nullptr;
}

Transform* TavoOnlineConsentController::GetPresentationTarget() {
    TavoOnlineConsentElements* element = currentlyDisplayedElement();
    return element ? element->presentationTarget.get() : nullptr;
}
