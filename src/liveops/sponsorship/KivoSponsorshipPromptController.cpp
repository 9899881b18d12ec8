/*
 * Carries a sponsor prompt's button presses from its layouts to whoever registered for them.
 * Configure hooks each layout's buttons to RaiseCTA and RaiseClose, which pass the press on to the
 * registered callbacks. Configuring does not touch those callbacks, so it may come before or after
 * registration. ViewWillBeDismissed clears them, and ViewWasDismissed destroys the prompt's node,
 * so an instance serves for one showing.
 */
#include "liveops/sponsorship/KivoSponsorshipPromptController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "liveops/sponsorship/KivoSponsorshipPromptConfig.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoSponsorshipPromptElements) {
    // Both buttons are marked required, yet Configure still tests each one, so a layout lacking
    // one gets its other button hooked up.
    r.Field("ctaButton", &KivoSponsorshipPromptElements::ctaButton).Required();
    r.Field("closeButton", &KivoSponsorshipPromptElements::closeButton).Required();
}

REFLECT(KivoSponsorshipPromptController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_dimmer", &KivoSponsorshipPromptController::_dimmer);
    // layoutPrefabs is inherited, not declared by this class.
    r.Field("layoutPrefabs", &KivoSponsorshipPromptController::layoutPrefabs);
}

// ---------------------------------------------------------------- one layout

void KivoSponsorshipPromptElements::Configure(const KivoSponsorshipPromptConfig& config) {
    // Copied because RaiseClose needs the name at the press, long after the caller's config may
    // have gone.
    closeButtonName = config.bottomCloseButtonName;
    if (ctaButton) {
        // Clearing first keeps a second Configure from raising one press twice. It also drops
        // listeners that other code put on this button's onClick.
        ctaButton->onClick.RemoveAllListeners();
        ctaButton->onClick.AddListener({this, &KivoSponsorshipPromptElements::RaiseCTA});
    }
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener({this, &KivoSponsorshipPromptElements::RaiseClose});
    }
}

void KivoSponsorshipPromptElements::RegisterForCTAButtonPressed(CTAAction action) {
    // Removing before adding keeps one entry per action: registering the same action twice still
    // gives one call per press.
    onCTAButtonPressed.Remove(action);
    onCTAButtonPressed.Add(action);
}

void KivoSponsorshipPromptElements::RegisterForCloseButtonPressed(CloseAction action) {
    onCloseButtonPressed.Remove(action);
    onCloseButtonPressed.Add(action);
}

// The buttons stay hooked to RaiseCTA and RaiseClose; a later press just finds no registered
// action.
void KivoSponsorshipPromptElements::ClearAllButtonCallbacks() {
    onCTAButtonPressed.RemoveAll();
    onCloseButtonPressed.RemoveAll();
}

void KivoSponsorshipPromptElements::RaiseCTA() { DelegateExtensions::InvokeNullCheck(onCTAButtonPressed); }

void KivoSponsorshipPromptElements::RaiseClose() {
    DelegateExtensions::InvokeNullCheck(onCloseButtonPressed, closeButtonName);
}

// ---------------------------------------------------------------- the prompt

void KivoSponsorshipPromptController::Configure(const KivoSponsorshipPromptConfig& config) {
    ForEachLayout([&](KivoSponsorshipPromptElements& layout) { layout.Configure(config); });
}

void KivoSponsorshipPromptController::RegisterForCTAButtonPressed(KivoSponsorshipPromptElements::CTAAction action) {
    // Goes to the layouts ForEachLayout visits, not to the displayed one alone, so the action does
    // not depend on which layout is showing.
    ForEachLayout([&](KivoSponsorshipPromptElements& layout) { layout.RegisterForCTAButtonPressed(action); });
}

void KivoSponsorshipPromptController::RegisterForCloseButtonPressed(KivoSponsorshipPromptElements::CloseAction action) {
    ForEachLayout([&](KivoSponsorshipPromptElements& layout) { layout.RegisterForCloseButtonPressed(action); });
}

void KivoSponsorshipPromptController::ClearAllButtonCallbacks() {
    ForEachLayout([](KivoSponsorshipPromptElements& layout) { layout.ClearAllButtonCallbacks(); });
}

void KivoSponsorshipPromptController::ViewWasDismissed() { Destroy(&node()); }

KivoPresentationParams* KivoSponsorshipPromptController::GetPresentationParams() {
    // No layout may be on display yet, so callers must accept null here and from
    // GetPresentationTarget.
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoSponsorshipPromptController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
