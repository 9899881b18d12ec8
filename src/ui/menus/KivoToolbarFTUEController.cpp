/*
 * Drives the walkthrough on the displayed layout only. Init wires the tap area to
 * HandleTargetAreaTapped, which uses _currentStep to decide what a tap does and then tells the
 * owner through advanceCallback. Closing takes two stages: DismissSelf asks the UI manager to
 * dismiss the view, and the node is destroyed later in ViewWasDismissed. Widgets, a manager or a
 * layout that is not there are skipped quietly.
 */
#include "ui/menus/KivoToolbarFTUEController.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "ui/manager/KivoUIManager.h"

REFLECT(KivoToolbarFTUEElements) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_layoutType", &KivoToolbarFTUEElements::_layoutType);
    r.Field("presentationParams", &KivoToolbarFTUEElements::presentationParams);
    r.Field("presentationTarget", &KivoToolbarFTUEElements::presentationTarget);
    r.Field("instructionText", &KivoToolbarFTUEElements::instructionText);
    r.Field("targetTouchArea", &KivoToolbarFTUEElements::targetTouchArea);
    r.Field("darkeningArea", &KivoToolbarFTUEElements::darkeningArea);
}

// The step and the advance callback are not registered here; they are run-time state that begins
// with the defaults in the header.
REFLECT(KivoToolbarFTUEController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoToolbarFTUEController::layoutPrefabs);
    r.Field("textStage1", &KivoToolbarFTUEController::textStage1);
    r.Field("textStage2", &KivoToolbarFTUEController::textStage2);
    r.Op("HandleTargetAreaTapped", &KivoToolbarFTUEController::HandleTargetAreaTapped);
}

void KivoToolbarFTUEElements::SetDisplayText(std::string_view text) {
    if (instructionText) instructionText->setText(text);
}

void KivoToolbarFTUEElements::SetAdvanceAreaCallback(Callback callback) {
    if (!targetTouchArea) return;
    // Clearing first keeps one tap equal to one step. With a second listener left on the button, a
    // single tap would run through both stages at once.
    targetTouchArea->onClick.RemoveAllListeners();
    targetTouchArea->onClick.AddListener(std::move(callback));
}

void KivoToolbarFTUEElements::SetDarkeningScreenHeight(float height) {
    if (!darkeningArea) return;
    if (auto* rect = darkeningArea->node().transformAs<RectTransform>()) {
        // The width is written back unchanged. The height goes into the size delta as given, with
        // no conversion on the way from the controller.
        rect->setSizeDelta({rect->sizeDelta().x, height});
        // A layout that places the area sees the new height.
        LayoutRebuilder::MarkLayoutForRebuild(rect);
    }
}

void KivoToolbarFTUEController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // The base has to run first, because the lines below ask it for the displayed element.
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    if (auto ui = KivoUIManager::instance()) ui->SetToolbarShowing(true);
    if (auto* shown = currentlyDisplayedElement()) {
        shown->SetDisplayText(textStage1.Get());
        shown->SetAdvanceAreaCallback({this, &KivoToolbarFTUEController::HandleTargetAreaTapped});
    }
}

void KivoToolbarFTUEController::SetScreenDarkeningHeight(float screenY) {
    if (auto* shown = currentlyDisplayedElement()) shown->SetDarkeningScreenHeight(screenY);
}

void KivoToolbarFTUEController::HandleTargetAreaTapped() {
    auto ui = KivoUIManager::instance();
    if (_currentStep == TutorialSteps::Stage1) {
        if (auto* shown = currentlyDisplayedElement()) shown->SetDisplayText(textStage2.Get());
        if (ui) ui->SetToolbarShowing(false);
        // The step moves on before the callback runs, so an owner that reads currentStep() there
        // sees Stage2 after the first tap, and Stage2 again after the second.
        _currentStep = TutorialSteps::Stage2;
    } else {
        if (ui) ui->SetToolbarShowing(true);
        DismissSelf();
    }
    if (advanceCallback) {
        // Runs a copy, so a callback that sets a new one through SetFTUEAdvancedCallback does not
        // replace the delegate being executed.
        Callback callback = advanceCallback;
        callback();
    }
}

// Init gave text and a tap callback to one layout only, so a new screen size ends the walkthrough
// instead of switching to a layout that was never set up.
void KivoToolbarFTUEController::HandleScreenSizeChanged(const KivoLayout&) { DismissSelf(); }

void KivoToolbarFTUEController::DismissSelf() {
    if (auto ui = KivoUIManagerBase::instance()) ui->DismissView(this);
}

void KivoToolbarFTUEController::ViewWasDismissed() { Destroy(&node()); }

KivoPresentationParams* KivoToolbarFTUEController::GetPresentationParams() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->presentationParams.get() : nullptr;
}

Transform* KivoToolbarFTUEController::GetPresentationTarget() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->presentationTarget.get() : nullptr;
}
