/*
 * Fills and reads the deal-number popup in each of its layouts at once. The controller's setters
 * pass a value or callback to the layout elements through ForEachLayout, while its getters ask the
 * currently displayed element alone. That works because an edit in one layout's field is copied
 * silently into the others. The elements check each widget reference before use, so a layout may
 * leave out a label, button or field. Cancelling goes through the UI manager, and the controller
 * destroys its own node once it has been dismissed.
 */
#include "ui/menus/settings/KivoNumberedDealSelectorController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"

// Each string is the name its member is registered under, so renaming a member here does not need
// a new string, whereas changing a string changes the name that stored layouts must use.
REFLECT(KivoNumberedDealSelectorElements) {
    r.Field("textSolvedDealsValues", &KivoNumberedDealSelectorElements::textSolvedDealsValues);
    r.Field("buttonDeal", &KivoNumberedDealSelectorElements::buttonDeal);
    r.Field("buttonCancel", &KivoNumberedDealSelectorElements::buttonCancel);
    r.Field("inputField", &KivoNumberedDealSelectorElements::inputField);
    r.Field("inputErrorText", &KivoNumberedDealSelectorElements::inputErrorText);
    r.Field("inputFieldStroke", &KivoNumberedDealSelectorElements::inputFieldStroke);
    r.Field("windowTextString", &KivoNumberedDealSelectorElements::windowTextString);
}

REFLECT(KivoNumberedDealSelectorController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoNumberedDealSelectorController::layoutPrefabs);
    r.Field("_dimmer", &KivoNumberedDealSelectorController::_dimmer);
    // Registered by name so that a button can be bound to it from data, without a call to
    // SetCancelButtonListener.
    r.Op("HandleButtonCancelClicked", &KivoNumberedDealSelectorController::HandleButtonCancelClicked);
}

namespace {
// Channels run from 0 to 1 in the order red, green, blue, alpha: a full red for a wrong entry, a
// light blue-grey for the usual state.
constexpr Color ERROR_STROKE{1, 0, 0.1f, 1};
constexpr Color NORMAL_STROKE{0.68f, 0.71f, 0.75f, 1};
}  // namespace

// ---- one layout

void KivoNumberedDealSelectorElements::SetDealButtonInteractable(bool argEnabled) {
    if (buttonDeal) buttonDeal->setInteractable(argEnabled);
}

void KivoNumberedDealSelectorElements::SetDealButtonListener(Action onClickAction) {
    // An empty action is dropped here, so the button never holds a listener with nothing to run.
    // Listeners add up: calling this twice with two actions makes one click run both, unlike
    // SetInputField, which clears the old ones first.
    if (buttonDeal && onClickAction)
        buttonDeal->onClick.AddListener(
            {this, [a = std::move(onClickAction)] { DelegateExtensions::InvokeNullCheck(a); }});
}

void KivoNumberedDealSelectorElements::SetCancelButtonListener(Action onClickAction) {
    if (buttonCancel && onClickAction)
        buttonCancel->onClick.AddListener(
            {this, [a = std::move(onClickAction)] { DelegateExtensions::InvokeNullCheck(a); }});
}

void KivoNumberedDealSelectorElements::UpdateSolvedDealTMPValue(std::string_view value) {
    if (textSolvedDealsValues) textSolvedDealsValues->setText(value);
}

void KivoNumberedDealSelectorElements::SetBodyText(std::string_view value) {
    if (windowTextString) windowTextString->setText(value);
}

void KivoNumberedDealSelectorElements::SetInputField(InputContentType contentType, TextAction onValueChanged) {
    if (!inputField) return;
    inputField->contentType = contentType;
    // Clearing first means one handler at a time: a second call replaces the first, and an empty
    // onValueChanged leaves the field with no listener at all. Listeners added to the field
    // elsewhere go too.
    inputField->onValueChanged.RemoveAllListeners();
    if (onValueChanged)
        inputField->onValueChanged.AddListener({this, [a = std::move(onValueChanged)](std::string text) {
                                                    DelegateExtensions::InvokeNullCheck(a, text);
                                                }});
}

void KivoNumberedDealSelectorElements::SetInputFieldActive(bool argIsActive) {
    if (inputField) inputField->node().SetActive(argIsActive);
}

void KivoNumberedDealSelectorElements::SetInputFieldText(std::string_view text, bool invokeOnValueChanged) {
    if (!inputField) return;
    // Setting the text is always silent, and the notification is a separate step, so the caller
    // decides whether listeners hear of it. The controller's mirroring passes false and relies on
    // this.
    inputField->SetTextWithoutNotify(text);
    // Listeners get the text read back from the field rather than the argument, so they see what
    // the field really holds.
    if (invokeOnValueChanged) inputField->onValueChanged.Invoke(inputField->text());
}

void KivoNumberedDealSelectorElements::SetInputFieldCharacterLimit(int characterLimit) {
    if (inputField) inputField->setCharacterLimit(characterLimit);
}

void KivoNumberedDealSelectorElements::SetInputErrorTextActive(bool argIsActive) {
    if (!inputErrorText) return;
    inputErrorText->node().SetActive(argIsActive);
    // The stroke follows the error label: showing the label turns it red, hiding it restores the
    // normal colour. A layout without the label returns above and keeps its stroke as it is.
    SetInputStrokeColor(argIsActive);
}

void KivoNumberedDealSelectorElements::SetInputStrokeColor(bool isWrong) {
    if (inputFieldStroke) inputFieldStroke->setColor(isWrong ? ERROR_STROKE : NORMAL_STROKE);
}

std::string KivoNumberedDealSelectorElements::GetInputFieldText() const {
    return inputField ? inputField->text() : std::string();
}

// ---- controller

void KivoNumberedDealSelectorController::ViewWasDismissed() { Destroy(&node()); }

KivoPresentationParams* KivoNumberedDealSelectorController::GetPresentationParams() {
    // The presentation settings belong to the layout on screen, so the result can differ after a
    // layout change. Null means no layout is displayed, and callers must allow for it.
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoNumberedDealSelectorController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}

void KivoNumberedDealSelectorController::UpdateSolvedDealTMPValueText(std::string_view value) {
    ForEachLayout([&](KivoNumberedDealSelectorElements& e) { e.UpdateSolvedDealTMPValue(value); });
}

void KivoNumberedDealSelectorController::SetBodyText(std::string_view value) {
    ForEachLayout([&](KivoNumberedDealSelectorElements& e) { e.SetBodyText(value); });
}

void KivoNumberedDealSelectorController::SetDealButtonListener(Action onClickAction) {
    // The action is copied for each layout, not moved: after a move the first layout would have it
    // and the next could receive an empty function, which its element ignores, leaving that button
    // dead.
    ForEachLayout([&](KivoNumberedDealSelectorElements& e) { e.SetDealButtonListener(onClickAction); });
}

void KivoNumberedDealSelectorController::SetCancelButtonListener(Action onClickAction) {
    ForEachLayout([&](KivoNumberedDealSelectorElements& e) { e.SetCancelButtonListener(onClickAction); });
}

void KivoNumberedDealSelectorController::HandleButtonCancelClicked() {
    // Without a UI manager instance the click does nothing. Otherwise the manager runs the
    // dismissal, and the node is destroyed in ViewWasDismissed, not here.
    if (auto ui = KivoUIManagerBase::instance()) ui->DismissView(this, {}, {}, true, true, true);
}

void KivoNumberedDealSelectorController::SetDealButtonInteractable(bool argEnabled) {
    ForEachLayout([&](KivoNumberedDealSelectorElements& e) { e.SetDealButtonInteractable(argEnabled); });
}

void KivoNumberedDealSelectorController::SetInputField(InputContentType contentType, TextAction onValueChanged) {
    ForEachLayout([&](KivoNumberedDealSelectorElements& e) {
        // The handler remembers which layout it was made for, so that it can skip that one when
        // copying. The pointer is taken from the element itself because the reference e is only a
        // parameter of this pass.
        KivoNumberedDealSelectorElements* source = &e;
        e.SetInputField(contentType, [this, source, onValueChanged](const std::string& text) {
            // The owner hears of the change before the other layouts are updated, so during its
            // callback their fields may still show the previous entry.
            DelegateExtensions::InvokeNullCheck(onValueChanged, text);
            // Every layout shows the same entry, so a rotation keeps what was typed.
            ForEachLayout([&](KivoNumberedDealSelectorElements& other) {
                // Passing false stops the copy from raising a change of its own. With two layouts
                // A and B, typing 12 in A calls the owner once and sets B quietly; with true, B's
                // handler would write back to A and the two would call each other without end.
                if (&other != source) other.SetInputFieldText(text, false);
            });
        });
    });
}

void KivoNumberedDealSelectorController::SetInputFieldActive(bool argIsActive) {
    ForEachLayout([&](KivoNumberedDealSelectorElements& e) { e.SetInputFieldActive(argIsActive); });
}

void KivoNumberedDealSelectorController::SetInputFieldText(std::string_view text, bool invokeOnValueChanged) {
    // With invokeOnValueChanged set, each layout that has a field raises its own change, so with
    // two such layouts the owner's callback runs twice for one call. Owners should tolerate the
    // repeat.
    ForEachLayout([&](KivoNumberedDealSelectorElements& e) { e.SetInputFieldText(text, invokeOnValueChanged); });
}

std::string KivoNumberedDealSelectorController::GetInputFieldText() const {
    // Reading one layout is enough since the fields are kept alike. An empty string can mean an
    // empty field, a layout without a field, or no layout displayed.
    auto* e = currentlyDisplayedElement();
    return e ? e->GetInputFieldText() : std::string();
}

void KivoNumberedDealSelectorController::SetInputFieldCharacterLimit(int characterLimit) {
    ForEachLayout([&](KivoNumberedDealSelectorElements& e) { e.SetInputFieldCharacterLimit(characterLimit); });
}

void KivoNumberedDealSelectorController::SetInputErrorTextActive(bool argIsActive) {
    ForEachLayout([&](KivoNumberedDealSelectorElements& e) { e.SetInputErrorTextActive(argIsActive); });
}
