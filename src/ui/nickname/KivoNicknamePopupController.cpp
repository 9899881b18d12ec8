/*
 * Takes a nickname from a text field to the service and back. Field changes flow from the layout
 * through nicknameStringUpdated into the controller's pending name, which the update button trims,
 * checks and sends. Replies arrive as server events: a confirmation stores the sent name, tells
 * the owner and runs the dismiss callback, while a duplicate or an error puts a warning in the
 * layouts and leaves the popup open. The pending and the sent name are kept apart because the
 * field can change while a request is under way. The subscriptions last from Init until dismissal
 * begins or the object is destroyed.
 */
#include "ui/nickname/KivoNicknamePopupController.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoNickname.h"
#include "core/prompts/KivoNicknameConfig.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto EMPTY_NAME_WARNING = LocKey::KivoKey("NO_TEXT_INVALID_ENTRY_MESSAGE");
constexpr auto NOT_ALLOWED_WARNING = LocKey::KivoKey("SELECT_ANOTHER_NICKNAME_MESSAGE");
constexpr auto TAKEN_WARNING = LocKey::KivoKey("DUPLICATE_NICKNAME_MESSAGE");
constexpr auto OFFLINE_WARNING = LocKey::KivoKey("NO_INTERNET_ERROR_MESSAGE");
constexpr auto FAILED_WARNING = LocKey::KivoKey("SERVER_ERROR_MESSAGE");

KivoNickname* NicknameManager() { return KivoNicknameConfig::nicknameManager(); }

// Null when there is no nickname manager, so callers have to check the result.
KivoINicknameServer* NicknameServer() {
    KivoNickname* nickname = NicknameManager();
    return nickname ? nickname->nicknameServer() : nullptr;
}
}  // namespace

REFLECT(KivoNicknamePopupElementsBase) {
    using E = KivoNicknamePopupElementsBase;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("invalidEntryText", &E::invalidEntryText);
    r.Field("descriptionLabel", &E::descriptionLabel);
}

REFLECT(KivoNicknamePopupElement) {
    using E = KivoNicknamePopupElement;
    r.Field("nicknameFrame", &E::nicknameFrame);
    r.Field("_layoutType", &E::_layoutType);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("canvasGroup", &E::canvasGroup);
    r.Field("updateNicknameButton", &E::updateNicknameButton).Required();
    r.Field("cancelButton", &E::cancelButton).Required();
    r.Field("nicknameTmpInputField", &E::nicknameTmpInputField).Required();
}

REFLECT(KivoNicknamePopupController) {
    using C = KivoNicknamePopupController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDimmer", &C::bgDimmer);
}

// ---------------------------------------------------------------- elements

void KivoNicknamePopupElementsBase::SetWarningText(const std::string& text) {
    if (!invalidEntryText) return;
    invalidEntryText->setText(text);
    invalidEntryText->node().SetActive(true);
    // The line stays up, but an empty one takes no room in a laid-out popup.
    if (auto* element = invalidEntryText->node().GetComponent<LayoutElement>()) element->setIgnoreLayout(text.empty());
}

void KivoNicknamePopupElementsBase::SetDescription(const std::string& text) {
    if (descriptionLabel) descriptionLabel->setText(text);
}

// The one path for field changes, typed or filled in by code. The warning goes first, since it
// spoke of the text that has just been replaced.
void KivoNicknamePopupElementsBase::OnFieldChanged(const std::string& text) {
    SetWarningText("");
    DelegateExtensions::InvokeNullCheck(nicknameStringUpdated, text);
}

void KivoNicknamePopupElement::OnCreated() {
    Super::OnCreated();
    if (nicknameTmpInputField)
        nicknameTmpInputField->onValueChanged.AddListener({this, &KivoNicknamePopupElement::OnValueChanged});
}

// Measures the frame, not the whole popup; without a frame or a rect transform the height is 0.
float KivoNicknamePopupElement::GetHeight() {
    auto* rt = nicknameFrame ? nicknameFrame->node().transformAs<RectTransform>() : nullptr;
    return rt ? rt->rect().height : 0;
}

void KivoNicknamePopupElement::DisableInteractions() {
    if (canvasGroup) canvasGroup->setInteractable(false);
}

void KivoNicknamePopupElement::SetNicknameText(const std::string& name) {
    if (!nicknameTmpInputField) return;
    // A name that fails the check is shown as an empty field, and the empty text is also what gets
    // reported as the pending name.
    const std::string shown = KivoNickname::HasValidNickname(name) ? name : std::string();
    // Filling the field is a change like typing, so the controller's pending name follows it;
    // an unchanged text would not tell anyone, so report it here.
    if (nicknameTmpInputField->text() == shown)
        OnFieldChanged(shown);
    else
        nicknameTmpInputField->setText(shown);
}

// Adds a listener and removes none, so a second call does not take back the first callback.
void KivoNicknamePopupElement::SetCancelButtonCallback(Action action) {
    if (cancelButton) cancelButton->onClick.AddListener(std::move(action));
}

void KivoNicknamePopupElement::SetUpdateButtonCallback(Action action) {
    if (updateNicknameButton) updateNicknameButton->onClick.AddListener(std::move(action));
}

// ---------------------------------------------------------------- controller

void KivoNicknamePopupController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    KivoNickname* manager = NicknameManager();
    // Without a manager the fields start out empty.
    const std::string current = manager ? manager->nickname() : std::string();
    ForEachLayout([&](KivoNicknamePopupElementsBase& e) {
        // This has to be set before SetNicknameText below: filling the field reports through it,
        // and that is how the pending name gets its first value. In the other order nickname_
        // would stay empty although the field shows the stored name.
        e.nicknameStringUpdated = {this, [this](const std::string& text) { setNickname(text); }};
        e.SetUpdateButtonCallback({this, &KivoNicknamePopupController::UpdateStoredNickname});
        e.SetNicknameText(current);
    });
    Subscribe();
}

void KivoNicknamePopupController::Subscribe() {
    KivoINicknameServer* server = NicknameServer();
    // The flag keeps a second call from adding the handlers twice. If there is no server it stays
    // false, so Unsubscribe has nothing to undo.
    if (!server || subscribed_) return;
    server->AddConfirmationMessageReceived({this, &KivoNicknamePopupController::ConfirmationReturnResponse});
    server->AddDuplicateResponseReceived({this, &KivoNicknamePopupController::DuplicateNicknameReturnResponse});
    server->AddErrorMessageReceived({this, &KivoNicknamePopupController::ErrorReturnResponse});
    subscribed_ = true;
}

// Runs both when dismissal begins and on destruction; the flag turns the second call into a no-op.
// A reply that comes in after this no longer reaches the popup.
void KivoNicknamePopupController::Unsubscribe() {
    if (!subscribed_) return;
    // Cleared before the server is looked up, so the popup counts as unsubscribed even if the
    // server has gone.
    subscribed_ = false;
    KivoINicknameServer* server = NicknameServer();
    if (!server) return;
    // The removals must name the same object and methods as the additions in Subscribe; a handler
    // added there needs its counterpart here.
    server->RemoveConfirmationMessageReceived({this, &KivoNicknamePopupController::ConfirmationReturnResponse});
    server->RemoveDuplicateResponseReceived({this, &KivoNicknamePopupController::DuplicateNicknameReturnResponse});
    server->RemoveErrorMessageReceived({this, &KivoNicknamePopupController::ErrorReturnResponse});
}

// Typing changes one layout's field, so the pending name is copied to the others here, ready for
// the layout that fits the new size. Refilling also clears the warnings, because it goes through
// OnFieldChanged.
void KivoNicknamePopupController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    // Copy first: filling each field reports back into the pending name.
    const std::string typed = nickname_;
    ForEachLayout([&](KivoNicknamePopupElementsBase& e) { e.SetNicknameText(typed); });
}

void KivoNicknamePopupController::SetCancelButtonCallback(Action action) {
    // Kept as well as given to the buttons, because the back button and a confirmed name close the
    // popup through the same callback.
    dismissCallback = action;
    ForEachLayout([&](KivoNicknamePopupElementsBase& e) { e.SetCancelButtonCallback(action); });
}

void KivoNicknamePopupController::SetDescription(const std::string& text) {
    ForEachLayout([&](KivoNicknamePopupElementsBase& e) { e.SetDescription(text); });
}

// Written to the hidden layouts too, so the warning is still there if another layout takes over.
void KivoNicknamePopupController::SetWarningEverywhere(const std::string& text) {
    ForEachLayout([&](KivoNicknamePopupElementsBase& e) { e.SetWarningText(text); });
}

void KivoNicknamePopupController::UpdateStoredNickname() {
    // Spaces around a name would show on the boards as a gap, and a name of spaces alone as no name.
    const std::string name(Utf8::Trim(nickname_));
    // The check runs on the trimmed name, so a field holding " Ann " sends "Ann". The pending name
    // itself is not trimmed, and the field keeps the spaces.
    if (KivoNickname::HasValidNickname(name)) {
        // Recorded before the request goes out, so that a reply finds the name it belongs to even
        // if it comes during the call.
        nicknameSent_ = name;
        if (KivoNickname* manager = NicknameManager())
            manager->AttemptNicknameUpdate(nicknameSent_, KivoNicknameConfig::GetBaseURL(),
                                           KivoNicknameConfig::GetCreateAliasURL());
    } else if (name.empty()) {
        // Reached with an empty field and with one that holds only spaces, as both trim to
        // nothing.
        SetWarningEverywhere(KivoLocalization::Get(EMPTY_NAME_WARNING));
    } else {
        SetWarningEverywhere(KivoLocalization::Get(NOT_ALLOWED_WARNING));
    }
}

void KivoNicknamePopupController::ConfirmationReturnResponse() {
    // What the player typed since does not count: the service confirmed the name it was sent.
    if (!KivoNickname::HasValidNickname(nicknameSent_)) return;
    // A local copy, so both callees get the same text even if one of them leads to a change of
    // nicknameSent_.
    const std::string confirmed = nicknameSent_;
    if (KivoNickname* manager = NicknameManager()) manager->SetUpdatedNickname(confirmed);
    // The order matters to listeners: the manager has been given the name before the owner is
    // told, and the dismissal comes last, when nothing here needs the popup any more.
    DelegateExtensions::InvokeNullCheck(nicknameUpdatedCallback, confirmed);
    DelegateExtensions::InvokeNullCheck(dismissCallback);
}

// The field is left as it is, so the player can edit the name that was taken; the next change
// clears the warning.
void KivoNicknamePopupController::DuplicateNicknameReturnResponse() {
    SetWarningEverywhere(KivoLocalization::Get(TAKEN_WARNING));
}

void KivoNicknamePopupController::ErrorReturnResponse() {
    // The connection is checked when the error arrives, not when the name was sent, to choose
    // between the offline and the server text.
    SetWarningEverywhere(KivoLocalization::Get(KivoUtil::IsInternetAvailable() ? FAILED_WARNING : OFFLINE_WARNING));
}

void KivoNicknamePopupController::ViewWillBeShown() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoNicknamePopupElementsBase* current = currentlyDisplayedElement();
    if (!ui) return;
    // Layouts that are not displayed have their present tween created and ended at once, without
    // playing it. The displayed layout is left out, since GetPresentationTarget offers that one
    // for the real presentation. If none is displayed, each layout is treated this way.
    ForEachLayout([&](KivoNicknamePopupElementsBase& e) {
        if (&e == current) return;
        Transform* target = e.GetPresentationTarget();
        KivoPresentationParams* params = e.GetPresentationParams();
        // Leaves only this layout out: the return ends the lambda's call, not the loop.
        if (!target || !params) return;
        if (Shared<KivoTweenerBase> tween = ui->CreateTweener(*target, params->presentParameters, false, {}))
            tween->EndTween(true, false);
    });
}

void KivoNicknamePopupController::ViewWillBeDismissed() { Unsubscribe(); }

void KivoNicknamePopupController::ViewWasDismissed() { Destroy(&node()); }

// Covers a popup that is destroyed without having been dismissed, whose handlers would otherwise
// stay registered with the server.
void KivoNicknamePopupController::OnDestroyed() { Unsubscribe(); }

// Back acts like the cancel button. It reports the press as handled even when no dismiss callback
// has been set.
bool KivoNicknamePopupController::HandleBackButtonPressed() {
    DelegateExtensions::InvokeNullCheck(dismissCallback);
    return true;
}

KivoPresentationParams* KivoNicknamePopupController::GetPresentationParams() {
    KivoNicknamePopupElementsBase* element = currentlyDisplayedElement();
    // Null while no layout is displayed.
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoNicknamePopupController::GetPresentationTarget() {
    KivoNicknamePopupElementsBase* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}
