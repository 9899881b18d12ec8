/*
 * Runs a text menu that can hold several layouts, of which one is displayed. A press on Done
 * travels from the button to its layout, and from there through the callback set in Init to the
 * controller, which asks the UI manager to dismiss the view and then calls its owner. The back
 * button and a click on the dimmer end in the same controller handler. Questions about
 * presentation are answered by the layout displayed at that moment.
 */
#include "ui/menus/settings/KivoTextBlockMenuController.h"

#include "core/app/KivoGameManagerBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoTextBlockMenuElements) {
    r.Field("doneButton", &KivoTextBlockMenuElements::doneButton);
    r.Field("titleLabel", &KivoTextBlockMenuElements::titleLabel);
    r.Field("descriptionLabel", &KivoTextBlockMenuElements::descriptionLabel);
}

REFLECT(KivoTextBlockMenuController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoTextBlockMenuController::layoutPrefabs);
    r.Field("_dimmer", &KivoTextBlockMenuController::_dimmer);
    r.Op("OnDoneButtonPressed", &KivoTextBlockMenuController::OnDoneButtonPressed);
}

void KivoTextBlockMenuElements::OnCreated() {
    KivoMultiLayoutElementBase::OnCreated();
    if (doneButton) doneButton->onClick.AddListener({this, &KivoTextBlockMenuElements::OnDoneButtonPressed});
}

void KivoTextBlockMenuElements::OnDoneButtonPressed() { DelegateExtensions::InvokeNullCheck(onDoneButtonPressed); }

void KivoTextBlockMenuController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoTextBlockMenuElements>::Init(currentLayout, supportedLayouts);
    // Each layout gets the callback, since any of them may be the one whose button is pressed. The
    // lambda keeps a bare this pointer, so a layout must not call it once the controller is gone.
    ForEachLayout(
        [this](KivoTextBlockMenuElements& e) { e.SetOnDoneButtonPressed([this] { OnDoneButtonPressed(); }); });
}

bool KivoTextBlockMenuController::clickingDimmerDismissesView() {
    // Without a UI manager the answer is no, as on a device that is not a tablet.
    auto ui = KivoUIManagerBase::instance();
    return ui && ui->isTablet();
}

bool KivoTextBlockMenuController::HandleBackButtonPressed() {
    OnDoneButtonPressed();
    return true;
}

// The menu serves for one showing: its node is destroyed once it has been dismissed.
void KivoTextBlockMenuController::ViewWasDismissed() { Destroy(&node()); }

KivoPresentationParams* KivoTextBlockMenuController::GetPresentationParams() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoTextBlockMenuController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}

bool KivoTextBlockMenuController::IsCovering() {
    auto* e = currentlyDisplayedElement();
    return e && e->isCovering();
}

void KivoTextBlockMenuController::PopulateText(std::string_view argTitle, std::string_view argDescription) {
    // The hidden layouts get the text too, so a later switch of layout shows the same words.
    // Either label may be absent from a layout.
    ForEachLayout([&](KivoTextBlockMenuElements& e) {
        if (e.titleLabel) e.titleLabel->setText(argTitle);
        if (e.descriptionLabel) e.descriptionLabel->setText(argDescription);
    });
}

void KivoTextBlockMenuController::OnDoneButtonPressed() {
    // The inner callback captures nothing, so it does not depend on this view, whose node
    // ViewWasDismissed destroys.
    if (auto ui = KivoUIManagerBase::instance())
        ui->DismissView(this, {}, [] {
            if (auto gm = KivoGameManagerBase::instance()) gm->OnBlockingViewDismissed();
        });
    // The owner is called even when there was no UI manager to dismiss the view.
    DelegateExtensions::InvokeNullCheck(onDoneButtonPressed);
}
