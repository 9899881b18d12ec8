/*
 * Runs a bug-report form that may exist in several layouts at once. Setters write to each layout,
 * while getters read the one currently displayed. A press on submit goes through the check in the
 * elements class, then through a callback to the controller, which asks the UI manager to dismiss
 * the view; cancel takes the same path without the check. ViewWasDismissed then reports the
 * outcome and destroys the node, so the form's values must be read by the end of that callback.
 */
#include "ui/views/KivoJiraReportBugPopupController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoJiraReportBugPopupElements) {
    r.OwnNode(false);
    r.Field("userNameInputField", &KivoJiraReportBugPopupElements::userNameInputField);
    r.Field("titleInputField", &KivoJiraReportBugPopupElements::titleInputField);
    r.Field("descriptionInputField", &KivoJiraReportBugPopupElements::descriptionInputField);
    r.Field("submitButton", &KivoJiraReportBugPopupElements::submitButton);
    r.Field("cancelButton", &KivoJiraReportBugPopupElements::cancelButton);
    r.Field("selectJiraProjectKeyButton", &KivoJiraReportBugPopupElements::selectJiraProjectKeyButton);
    r.Field("selectJiraProjectKeyText", &KivoJiraReportBugPopupElements::selectJiraProjectKeyText);
    r.Field("selectJiraIssueParentButton", &KivoJiraReportBugPopupElements::selectJiraIssueParentButton);
    r.Field("selectJiraIssueParentText", &KivoJiraReportBugPopupElements::selectJiraIssueParentText);
    r.Field("errorText", &KivoJiraReportBugPopupElements::errorText);
    r.Field("allPlaceholderText", &KivoJiraReportBugPopupElements::allPlaceholderText);
    r.Field("screenshotPreviewImage", &KivoJiraReportBugPopupElements::screenshotPreviewImage);
    r.Field("bugObjects", &KivoJiraReportBugPopupElements::bugObjects);
    r.Field("taskObjects", &KivoJiraReportBugPopupElements::taskObjects);
    r.Op("PerformSubmitAction", &KivoJiraReportBugPopupElements::PerformSubmitAction);
    r.Op("OnCancel", &KivoJiraReportBugPopupElements::OnCancel);
}

REFLECT(KivoJiraReportBugPopupController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoJiraReportBugPopupController::layoutPrefabs);
    r.Field("_dimmer", &KivoJiraReportBugPopupController::_dimmer);
}

// ---- elements

void KivoJiraReportBugPopupElements::Init() {
    // Listeners are added on each call and not removed here, so Init is to be run once per layout.
    // Widgets missing from a layout are skipped.
    if (submitButton)
        submitButton->onClick.AddListener(
            Event<>::Listener(this, &KivoJiraReportBugPopupElements::PerformSubmitAction));
    if (cancelButton)
        cancelButton->onClick.AddListener(Event<>::Listener(this, &KivoJiraReportBugPopupElements::OnCancel));
    // The three text fields share one handler, so an edit in any of them hides the error message.
    for (const Ref<InputField>& field : {userNameInputField, titleInputField, descriptionInputField})
        if (field)
            field->onValueChanged.AddListener(
                Event<std::string>::Listener(this, &KivoJiraReportBugPopupElements::OnFieldChanged));
    HideErrorText();
}

void KivoJiraReportBugPopupElements::OnCancel() { DelegateExtensions::InvokeNullCheck(onCancelButtonPressed); }

void KivoJiraReportBugPopupElements::SetUserName(const std::string& name) {
    // Filling in the name from code uses the setter that does not notify, so it does not count as
    // user input and leaves a shown error alone.
    if (userNameInputField) userNameInputField->SetTextWithoutNotify(name);
}

void KivoJiraReportBugPopupElements::SetJiraProjectKey(const std::string& key) {
    // The key is kept apart from its label, because the getter reads this copy; a layout without
    // the label still returns the right key.
    jiraProjectKey = key;
    if (selectJiraProjectKeyText) selectJiraProjectKeyText->setText(key);
}

void KivoJiraReportBugPopupElements::SetJiraIssueParent(const std::string& parent) {
    jiraIssueParent = parent;
    if (selectJiraIssueParentText) selectJiraIssueParentText->setText(parent);
}

std::string KivoJiraReportBugPopupElements::GetUserName() const {
    // A missing input field reads as empty, so a layout without a name field cannot pass the
    // submit check.
    return userNameInputField ? userNameInputField->text() : std::string{};
}
std::string KivoJiraReportBugPopupElements::GetTitle() const {
    return titleInputField ? titleInputField->text() : std::string{};
}
std::string KivoJiraReportBugPopupElements::GetDescription() const {
    return descriptionInputField ? descriptionInputField->text() : std::string{};
}

void KivoJiraReportBugPopupElements::ShowErrorText(const std::string& text) {
    // Without an error label the message is dropped, but the submission that caused it is still
    // stopped by the caller.
    if (!errorText) return;
    errorText->node().SetActive(true);
    errorText->setText(text);
}

void KivoJiraReportBugPopupElements::HideErrorText() {
    if (errorText) errorText->node().SetActive(false);
}

void KivoJiraReportBugPopupElements::PerformSubmitAction() {
    // The name is tested first, so a wholly empty form reports the missing name and not the
    // missing title.
    if (GetUserName().empty()) {
        ShowErrorText("Must enter a user name!");
        return;
    }
    // Either text is enough: an empty title with the description "crash" passes, and only two
    // empty ones are refused.
    if (GetDescription().empty() && GetTitle().empty()) {
        ShowErrorText("Must enter a title or description!");
        return;
    }
    // Clears the message left by an earlier refused attempt before the callback runs.
    HideErrorText();
    DelegateExtensions::InvokeNullCheck(onSubmitButtonPressed);
}

// ---- controller

void KivoJiraReportBugPopupController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // The base sets up first, as the loop below works on its layouts.
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    ForEachLayout([this](KivoJiraReportBugPopupElements& e) {
        e.Init();
        // The callbacks capture this controller by raw pointer, so it must still exist whenever
        // one of its layouts can be pressed.
        e.SetOnSubmitButtonPressed([this] { OnSubmitButtonPressed(); });
        e.SetOnCancelButtonPressed([this] { OnCancelButtonPressed(); });
    });
}

void KivoJiraReportBugPopupController::SetUserName(const std::string& name) {
    // Each layout has its own widgets, so the value goes to all of them and is there whichever one
    // is displayed.
    ForEachLayout([&](KivoJiraReportBugPopupElements& e) { e.SetUserName(name); });
}
void KivoJiraReportBugPopupController::SetJiraProjectKey(const std::string& key) {
    ForEachLayout([&](KivoJiraReportBugPopupElements& e) { e.SetJiraProjectKey(key); });
}
void KivoJiraReportBugPopupController::SetAllJiraProjectKeys(const std::vector<std::string>& keys) {
    ForEachLayout([&](KivoJiraReportBugPopupElements& e) { e.SetAllJiraProjectKeys(keys); });
}
void KivoJiraReportBugPopupController::SetJiraIssueParent(const std::string& parent) {
    ForEachLayout([&](KivoJiraReportBugPopupElements& e) { e.SetJiraIssueParent(parent); });
}
void KivoJiraReportBugPopupController::SetAllJiraIssueParents(const std::vector<std::string>& parents) {
    ForEachLayout([&](KivoJiraReportBugPopupElements& e) { e.SetAllJiraIssueParents(parents); });
}

std::string KivoJiraReportBugPopupController::GetUserName() const {
    // With no layout displayed the getters answer with an empty string, which a caller cannot tell
    // from a field left blank.
    auto* e = currentlyDisplayedElement();
    return e ? e->GetUserName() : std::string{};
}
std::string KivoJiraReportBugPopupController::GetDescription() const {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetDescription() : std::string{};
}
std::string KivoJiraReportBugPopupController::GetTitle() const {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetTitle() : std::string{};
}
std::string KivoJiraReportBugPopupController::GetJiraBoardName() const {
    auto* e = currentlyDisplayedElement();
    // The value returned is the project key set through SetJiraProjectKey.
    return e ? e->GetJiraProjectKey() : std::string{};
}
std::string KivoJiraReportBugPopupController::GetJiraParentIssue() const {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetJiraParentIssue() : std::string{};
}

void KivoJiraReportBugPopupController::OnCancelButtonPressed() {
    // Set before the dismissal, because ViewWasDismissed passes this flag on; set afterwards, a
    // cancel could be reported as a submission.
    isCanceled = true;
    if (auto manager = KivoUIManagerBase::instance()) manager->DismissView(this);
}

void KivoJiraReportBugPopupController::OnSubmitButtonPressed() {
    // Leaves isCanceled untouched, so a plain submission reports its default, false.
    if (auto manager = KivoUIManagerBase::instance()) manager->DismissView(this);
}

bool KivoJiraReportBugPopupController::HandleBackButtonPressed() {
    OnSubmitButtonPressed();
    return true;
}

void KivoJiraReportBugPopupController::ViewWasDismissed() {
    // The callback runs before the node is destroyed, so the receiver can still call GetTitle,
    // GetDescription and the other getters from inside it.
    DelegateExtensions::InvokeNullCheck(onDismissedAction, isCanceled);
    Destroy(&node());
}

KivoPresentationParams* KivoJiraReportBugPopupController::GetPresentationParams() {
    auto* e = currentlyDisplayedElement();
    // Presentation settings belong to the layout on display; the manager gets null when there is
    // none.
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoJiraReportBugPopupController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
