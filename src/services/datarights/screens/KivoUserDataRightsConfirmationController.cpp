/*
 * Keeps a confirm button locked until the user has typed the shown code. When the screen is about
 * to appear, the controller makes a number unless a fixed word was set, gives it to every layout
 * and links each layout to itself. Typed text runs from the input field to its layout, which
 * rechecks its buttons, and then to the controller, which mirrors it into the hidden layouts.
 * Confirm and cancel run their stored action first and then dismiss the screen through the
 * controller.
 */
#include "services/datarights/screens/KivoUserDataRightsConfirmationController.h"

#include "engine/base/Random.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoUserDataRightsConfirmationElements) {
    r.Field("titleText", &KivoUserDataRightsConfirmationElements::titleText);
    r.Field("mainText", &KivoUserDataRightsConfirmationElements::mainText);
    r.Field("confirmationCodeTextTop", &KivoUserDataRightsConfirmationElements::confirmationCodeTextTop);
    r.Field("confirmationCodeTextBottom", &KivoUserDataRightsConfirmationElements::confirmationCodeTextBottom);
    r.Field("confirmationInputField", &KivoUserDataRightsConfirmationElements::confirmationInputField);
    r.Field("confirmCopyButton", &KivoUserDataRightsConfirmationElements::confirmCopyButton);
    r.Field("confirmDeleteButton", &KivoUserDataRightsConfirmationElements::confirmDeleteButton);
    r.Field("confirmDeleteButtonText", &KivoUserDataRightsConfirmationElements::confirmDeleteButtonText);
    r.Field("cancelButton", &KivoUserDataRightsConfirmationElements::cancelButton);
    r.Op("OnInputSelected", &KivoUserDataRightsConfirmationElements::OnInputSelected);
    r.Op("OnInputDeselected", &KivoUserDataRightsConfirmationElements::OnInputDeselected);
}

REFLECT(KivoUserDataRightsConfirmationController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoUserDataRightsConfirmationController::layoutPrefabs);
    r.Field("_dimmer", &KivoUserDataRightsConfirmationController::_dimmer);
}

namespace {

// Each Next call moves pos past one character, so start to pos spans exactly its bytes and a
// multi-byte character is copied whole. For example, "12 34" gives "1234", and text made up only
// of white space gives an empty string.
std::string WithoutWhiteSpace(std::string_view text) {
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        size_t start = pos;
        char32_t c = Utf8::Next(text, pos);
        if (!Utf8::IsWhiteSpace(c)) out.append(text.substr(start, pos - start));
    }
    return out;
}

}  // namespace

// ---- one layout

void KivoUserDataRightsConfirmationElements::OnCreated() {
    KivoMultiLayoutElementBase::OnCreated();
    if (confirmationInputField)
        confirmationInputField->onValueChanged.AddListener({this, [this](std::string text) { OnInputUpdated(text); }});
    // Both confirm buttons start hidden, and the matching setter shows the one that is wanted. The
    // setters therefore have to run after OnCreated, which would otherwise hide their button
    // again.
    if (confirmCopyButton) confirmCopyButton->node().SetActive(false);
    if (confirmDeleteButton) confirmDeleteButton->node().SetActive(false);
}

void KivoUserDataRightsConfirmationElements::SetTitleText(std::string_view text) {
    if (titleText) titleText->setText(text);
}

void KivoUserDataRightsConfirmationElements::SetMainText(std::string_view text) {
    if (mainText) mainText->setText(text);
}

void KivoUserDataRightsConfirmationElements::SetConfirmationCode(std::string_view code, bool isNumber) {
    if (confirmationInputField) {
        // A generated code consists of digits, so the field takes integers only; a fixed word
        // needs the standard type or its letters could not be typed.
        confirmationInputField->contentType = isNumber ? InputContentType::IntegerNumber : InputContentType::Standard;
        confirmationInputField->setCharacterLimit(INPUT_FIELD_CHARACTER_LIMIT);
    }
    if (confirmationCodeTextTop) confirmationCodeTextTop->setText(code);
    if (confirmationCodeTextBottom) confirmationCodeTextBottom->setText(code);
    generatedConfirmationCode = std::string(code);
    // The labels show the code with its spaces, while comparisons use this stripped form.
    processedConfirmationCode = WithoutWhiteSpace(code);
    // The field may already hold text from before, so the buttons are judged again at once: a new
    // code locks them until the old text is replaced by a matching one.
    UpdateButtons(confirmationInputField ? confirmationInputField->text() : std::string());
}

void KivoUserDataRightsConfirmationElements::SetCopyConfirmButton(Action action) {
    // Both confirm buttons share this one action. If the copy and the delete setter are both
    // called, both buttons show and both run the action set last.
    confirmAction = std::move(action);
    if (!confirmCopyButton) return;
    confirmCopyButton->node().SetActive(true);
    // The button stays locked until the next UpdateButtons, which runs when the text changes or a
    // code is set, even if matching text is already in the field.
    confirmCopyButton->setInteractable(false);
    // Without the removal, a second call would leave two listeners and one click would run the
    // action twice.
    confirmCopyButton->onClick.RemoveAllListeners();
    confirmCopyButton->onClick.AddListener({this, &KivoUserDataRightsConfirmationElements::OnConfirm});
}

void KivoUserDataRightsConfirmationElements::SetDeleteConfirmButton(std::string_view label, Action action) {
    confirmAction = std::move(action);
    if (confirmDeleteButtonText) confirmDeleteButtonText->setText(label);
    if (!confirmDeleteButton) return;
    confirmDeleteButton->node().SetActive(true);
    confirmDeleteButton->setInteractable(false);
    confirmDeleteButton->onClick.RemoveAllListeners();
    confirmDeleteButton->onClick.AddListener({this, &KivoUserDataRightsConfirmationElements::OnConfirm});
}

void KivoUserDataRightsConfirmationElements::SetCancelAction(Action action) {
    cancelAction = std::move(action);
    if (!cancelButton) return;
    cancelButton->onClick.RemoveAllListeners();
    cancelButton->onClick.AddListener({this, &KivoUserDataRightsConfirmationElements::OnCancel});
}

// Until this is set, typed text stays in its own layout, and confirm and cancel run their action
// without closing the screen.
void KivoUserDataRightsConfirmationElements::SetParentController(KivoUserDataRightsConfirmationController* controller) {
    parentConfirmationController = Ref<KivoUserDataRightsConfirmationController>(controller);
}

void KivoUserDataRightsConfirmationElements::UpdateButtons(std::string_view typed) {
    // The empty check comes first because an empty code would equal an empty field and unlock the
    // buttons with nothing typed. For example, the code "DELETE ME" is held as "DELETEME"; typing
    // "delete me" gives "deleteme", which is equal apart from case, so the buttons are enabled.
    const bool matches = !processedConfirmationCode.empty() &&
                         Utf8::EqualsIgnoreCase(WithoutWhiteSpace(typed), processedConfirmationCode);
    if (confirmCopyButton) confirmCopyButton->setInteractable(matches);
    if (confirmDeleteButton) confirmDeleteButton->setInteractable(matches);
}

void KivoUserDataRightsConfirmationElements::OnInputUpdated(const std::string& text) {
    UpdateButtons(text);
    // Only the layout on screen passes its text on; the others receive it without notifying.
    if (parentConfirmationController && node().activeInHierarchy())
        parentConfirmationController->OnInputUpdated(*this, text);
}

void KivoUserDataRightsConfirmationElements::OnInputSelected() {
    // The two labels carry the same code, and this method and OnInputDeselected switch them in
    // opposite ways, so that one is visible at a time.
    if (confirmationCodeTextTop) confirmationCodeTextTop->node().SetActive(true);
    if (confirmationCodeTextBottom) confirmationCodeTextBottom->node().SetActive(false);
}

void KivoUserDataRightsConfirmationElements::OnInputDeselected() {
    if (confirmationCodeTextTop) confirmationCodeTextTop->node().SetActive(false);
    if (confirmationCodeTextBottom) confirmationCodeTextBottom->node().SetActive(true);
}

void KivoUserDataRightsConfirmationElements::OnConfirm() {
    // Dismissing first would not stop the action: the copy is taken before either runs.
    Action action = confirmAction;
    // The action runs while the screen still exists; dismissal ends in ViewWasDismissed, which
    // destroys the node.
    DelegateExtensions::InvokeNullCheck(action);
    Dismiss();
}

void KivoUserDataRightsConfirmationElements::OnCancel() {
    // The local copy keeps the function alive while it runs, even if the action itself sets a new
    // cancelAction.
    Action action = cancelAction;
    DelegateExtensions::InvokeNullCheck(action);
    Dismiss();
}

void KivoUserDataRightsConfirmationElements::Dismiss() {
    if (parentConfirmationController) parentConfirmationController->Dismiss();
}

// ---- the controller

void KivoUserDataRightsConfirmationController::SetTitleText(std::string_view text) {
    ForEachLayout([&](KivoUserDataRightsConfirmationElements& e) { e.SetTitleText(text); });
}

void KivoUserDataRightsConfirmationController::SetMainText(std::string_view text) {
    ForEachLayout([&](KivoUserDataRightsConfirmationElements& e) { e.SetMainText(text); });
}

void KivoUserDataRightsConfirmationController::SetConfirmationCode(std::string_view text) {
    // Without this, ViewWillBeShown would overwrite the fixed word with a generated number.
    useGeneratedCode = false;
    ForEachLayout([&](KivoUserDataRightsConfirmationElements& e) { e.SetConfirmationCode(text, false); });
}

void KivoUserDataRightsConfirmationController::SetCopyConfirmButton(Action action) {
    // The action is copied into each layout. Moving it would leave the second layout and those
    // after it with an empty function.
    ForEachLayout([&](KivoUserDataRightsConfirmationElements& e) { e.SetCopyConfirmButton(action); });
}

void KivoUserDataRightsConfirmationController::SetDeleteConfirmButton(std::string_view label, Action action) {
    ForEachLayout([&](KivoUserDataRightsConfirmationElements& e) { e.SetDeleteConfirmButton(label, action); });
}

void KivoUserDataRightsConfirmationController::SetCancelAction(Action action) {
    ForEachLayout([&](KivoUserDataRightsConfirmationElements& e) { e.SetCancelAction(action); });
}

std::string KivoUserDataRightsConfirmationController::GenerateConfirmationCode() {
    // The lower bound is the smallest number with eight digits, so no padding is needed. The upper
    // bound has nine digits, so the length holds because Range leaves that bound out: the largest
    // code is 99999999.
    return std::to_string(Random::shared().Range(10000000, 100000000));
}

void KivoUserDataRightsConfirmationController::OnInputUpdated(const KivoUserDataRightsConfirmationElements& source,
                                                              const std::string& text) {
    ForEachLayout([&](KivoUserDataRightsConfirmationElements& e) {
        // The source already holds the text, and a layout on screen is left to its own typing. A
        // layout without a field has nothing to keep in step.
        if (&e == &source || e.node().activeInHierarchy() || !e.confirmationInputField) return;
        // Setting the text silently keeps the hidden field from reporting the change back, but it
        // also skips that layout's own check, so UpdateButtons has to be called by hand.
        e.confirmationInputField->SetTextWithoutNotify(text);
        e.UpdateButtons(text);
    });
}

void KivoUserDataRightsConfirmationController::ViewWillBeShown() {
    if (useGeneratedCode) {
        // The code is made once, outside the loop. With a code for each layout, text mirrored from
        // the shown one would not match in the others.
        std::string code = GenerateConfirmationCode();
        ForEachLayout([&](KivoUserDataRightsConfirmationElements& e) { e.SetConfirmationCode(code, true); });
    }
    ForEachLayout([this](KivoUserDataRightsConfirmationElements& e) { e.SetParentController(this); });
}

namespace {
// The code moves above the field only while an on-screen keyboard would cover it; the desktop
// types on its own keyboard, so the code stays below the text where it was read.
bool OnScreenKeyboardShowing() { return false; }
}  // namespace

void KivoUserDataRightsConfirmationController::OnUpdate() {
    const bool showing = OnScreenKeyboardShowing();
    // The labels are touched only when the keyboard state changes, not on every update.
    if (showing == isKeyboardShowing) return;
    isKeyboardShowing = showing;
    ForEachLayout([showing](KivoUserDataRightsConfirmationElements& e) {
        if (showing)
            e.OnInputSelected();
        else
            e.OnInputDeselected();
    });
}
