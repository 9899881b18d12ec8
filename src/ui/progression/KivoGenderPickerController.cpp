/*
 * Asks the gender question in each layout the view supports and turns a button press into one
 * callback. The controller's Init gives every layout a delegate back to itself, then has it wire
 * its buttons and default labels, then replaces those labels with the two wordings of the newest
 * title at the player's level. A press travels from button to layout to controller, which reports
 * the pick and then asks the UI manager to dismiss the view. Once dismissed, the view destroys its
 * own node.
 */
#include "ui/progression/KivoGenderPickerController.h"

#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

REFLECT(KivoGenderPickerElements) {
    using E = KivoGenderPickerElements;
    r.Field("showHideCanvasGroup", &E::showHideCanvasGroup);
    r.Field("buttonFemale", &E::buttonFemale);
    r.Field("buttonImageFemale", &E::buttonImageFemale);
    r.Field("buttonMale", &E::buttonMale);
    r.Field("buttonImageMale", &E::buttonImageMale);
    r.Field("defaultLocKeyFemale", &E::defaultLocKeyFemale);
    r.Field("defaultLocKeyMale", &E::defaultLocKeyMale);
}

REFLECT(KivoGenderPickerController) {
    using C = KivoGenderPickerController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

// ---------------------------------------------------------------- elements

void KivoGenderPickerElements::Init() {
    // A missing button is logged and skipped, so the remaining ones still get their listeners. The
    // text button and the picture button of one gender share a handler, so either counts as the
    // same pick.
    auto bind = [this](const Ref<KivoTMPButton>& button, void (KivoGenderPickerElements::*pick)(),
                       const char* missing) {
        if (!button) {
            KivoLogger::LogError(missing);
            return;
        }
        button->onClick.AddListener({this, pick});
    };
    bind(buttonFemale, &KivoGenderPickerElements::GenderFemalePicked,
         "[KivoGenderPickerElements]: Reference to buttonFemale Is Missing!");
    SetButtonText(buttonFemale.get(), defaultLocKeyFemale);
    bind(buttonMale, &KivoGenderPickerElements::GenderMalePicked,
         "[KivoGenderPickerElements]: Reference to buttonMale Is Missing!");
    SetButtonText(buttonMale.get(), defaultLocKeyMale);
    bind(buttonImageFemale, &KivoGenderPickerElements::GenderFemalePicked,
         "[KivoGenderPickerElements]: Reference to buttonImageFemale Is Missing!");
    bind(buttonImageMale, &KivoGenderPickerElements::GenderMalePicked,
         "[KivoGenderPickerElements]: Reference to buttonImageMale Is Missing!");
}

// Leaves the label as it is when the text is not valid, so a title lacking one wording keeps the
// default written by Init. A null button, or one without a label, is passed over.
void KivoGenderPickerElements::SetButtonText(KivoTMPButton* button, const LocString& text) {
    if (button && button->label && text.IsValid()) button->label->setText(text.Get());
}

void KivoGenderPickerElements::GenderFemalePicked() {
    if (genderPicked.isSet()) genderPicked(KivoGender::Female);
}

void KivoGenderPickerElements::GenderMalePicked() {
    if (genderPicked.isSet()) genderPicked(KivoGender::Male);
}

// ---------------------------------------------------------------- controller

void KivoGenderPickerController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    // Stays null without an initialized progression manager; the buttons then keep their default
    // texts.
    const KivoTitleData* newest = progression && KivoProgressionManager::IsInitialized()
                                      ? progression->GetNewestTitleForLevel(progression->GetPlayerLevel())
                                      : nullptr;
    ForEachLayout([&](KivoGenderPickerElements& element) {
        // Set before Init wires the buttons, so no press can reach a layout that has nowhere to
        // send it.
        element.genderPicked = {this, &KivoGenderPickerController::HandleGenderPicked};
        element.Init();
        // Has to follow element.Init, which writes the default texts and would otherwise cover the
        // title's wordings.
        if (newest) {
            element.SetButtonFemaleText(newest->femaleTitleID);
            element.SetButtonMaleText(newest->maleTitleID);
        }
    });
}

// The pick is reported before the dismissal, because a dismissed view destroys its node in
// ViewWasDismissed. Without a UI manager the callback still runs, but nothing closes the view.
void KivoGenderPickerController::HandleGenderPicked(KivoGender gender) {
    if (genderPickedCallback.isSet()) genderPickedCallback(gender);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
}

void KivoGenderPickerController::ViewWasDismissed() { Destroy(&node()); }

// Null while no layout is displayed, as with the target below.
KivoPresentationParams* KivoGenderPickerController::GetPresentationParams() {
    KivoGenderPickerElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoGenderPickerController::GetPresentationTarget() {
    KivoGenderPickerElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}
