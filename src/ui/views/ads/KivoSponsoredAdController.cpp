/*
 * Connects the buttons of a sponsored ad's layouts to two callbacks and answers the view stack
 * from the layout on display. Init adds the listeners, so a tap on either button runs the callback
 * set at that moment. Neither handler dismisses the view; that is left to the callback's owner.
 * The node is destroyed once dismissal has finished.
 */
#include "ui/views/ads/KivoSponsoredAdController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoSponsoredAdElements) {
    r.Field("closeButton", &KivoSponsoredAdElements::closeButton);
    r.Field("actionButton", &KivoSponsoredAdElements::actionButton);
}

REFLECT(KivoSponsoredAdController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoSponsoredAdController::layoutPrefabs);
    r.Field("_onlyDimTablet", &KivoSponsoredAdController::_onlyDimTablet);
    r.Field("_dimmer", &KivoSponsoredAdController::_dimmer);
}

void KivoSponsoredAdController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // The base runs before the loop, so the listeners go onto the layouts it leaves behind.
    KivoMultiLayoutUI<KivoSponsoredAdElements>::Init(currentLayout, supportedLayouts);
    ForEachLayout([this](KivoSponsoredAdElements& e) {
        // Either button may be absent from a layout. The listener names the controller's method,
        // not the callback itself, so a callback set after Init still takes effect.
        if (e.closeButton) e.closeButton->onClick.AddListener({this, &KivoSponsoredAdController::OnCloseButtonPressed});
        if (e.actionButton)
            e.actionButton->onClick.AddListener({this, &KivoSponsoredAdController::OnActionButtonPressed});
    });
}

// Goes through the null check because calling an empty std::function throws.
void KivoSponsoredAdController::OnCloseButtonPressed() { DelegateExtensions::InvokeNullCheck(delOnCloseButtonPressed); }

void KivoSponsoredAdController::OnActionButtonPressed() {
    DelegateExtensions::InvokeNullCheck(delOnActionButtonPressed);
}

// Destroyed after dismissal, not at its start, so the layout can still answer for its params and
// target while the view is leaving.
void KivoSponsoredAdController::ViewWasDismissed() { Destroy(&node()); }

bool KivoSponsoredAdController::IsCovering() {
    auto* e = currentlyDisplayedElement();
    // False while no layout is displayed.
    return e && e->isCovering();
}

KivoPresentationParams* KivoSponsoredAdController::GetPresentationParams() {
    // Asked anew on each call, as the displayed layout can change with the screen.
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoSponsoredAdController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
