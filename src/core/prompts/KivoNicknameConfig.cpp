/*
 * Runs the nickname flow between the Android dialog, the alias service and the caller, using
 * static state. Show stores the caller's callbacks and opens the Java dialog; AttemptToSetNickname
 * attaches the service listeners and sends the name; OnConfirmation, OnDuplicate or OnError then
 * takes the answer. A confirmation stores the name, detaches the listeners and calls successCB,
 * while the other two open an error box that leads to cancelling or back to Show.
 * nicknameBeingValidated carries the name between these steps, so it must be set before the
 * request goes out.
 */
#include "core/prompts/KivoNicknameConfig.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/player/KivoPlayerIDManager.h"
#include "core/prompts/KivoNickname.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/base/StaticReset.h"
#include "platform/JavaBridge.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/winningdeals/KivoPlayableWinningDealsManager.h"

KivoNicknameConfig::OnNicknameConfigSuccess KivoNicknameConfig::successCB;
KivoNicknameConfig::OnNicknameConfigFailed KivoNicknameConfig::failedCB;
KivoNicknameConfig::OnNicknameConfigCancelled KivoNicknameConfig::cancelledCB;
std::string KivoNicknameConfig::nicknameBeingValidated;

namespace {

// Returns the four static members to their empty state on a static reset, so that no callback or
// half-validated name is carried past it. A further static member of this flow needs a line here
// too.
const StaticReset::Registration resetConfig([] {
    KivoNicknameConfig::successCB = nullptr;
    KivoNicknameConfig::failedCB = nullptr;
    KivoNicknameConfig::cancelledCB = nullptr;
    KivoNicknameConfig::nicknameBeingValidated.clear();
});

std::string Text(std::string_view name) { return KivoLocalization::Get(LocKey::KivoKey(name)); }

// The service's answers reach these class-wide functions. Each delegate is made once: a new one
// would be a listener of its own, so removing it would leave the one added before.
Lifetime& CallbackOwner() {
    static Lifetime owner;
    return owner;
}
const KivoINicknameServer::Callback& ConfirmationCB() {
    static const KivoINicknameServer::Callback cb{&CallbackOwner(), &KivoNicknameConfig::OnConfirmation};
    return cb;
}
const KivoINicknameServer::Callback& DuplicateCB() {
    static const KivoINicknameServer::Callback cb{&CallbackOwner(), &KivoNicknameConfig::OnDuplicate};
    return cb;
}
const KivoINicknameServer::Callback& ErrorCB() {
    static const KivoINicknameServer::Callback cb{&CallbackOwner(), &KivoNicknameConfig::OnError};
    return cb;
}

// Also runs on the first attempt, before anything was added, and does nothing when the manager or
// its server is missing.
void RemoveServerCallbacks() {
    KivoNickname* nickname = KivoNicknameConfig::nicknameManager();
    KivoINicknameServer* server = nickname ? nickname->nicknameServer() : nullptr;
    if (!server) return;
    server->RemoveConfirmationMessageReceived(ConfirmationCB());
    server->RemoveDuplicateResponseReceived(DuplicateCB());
    server->RemoveErrorMessageReceived(ErrorCB());
}

// The service listeners stay attached while this box is open: cancelling detaches them through
// OnNicknameCancelled, and a retry gets them replaced by the next AttemptToSetNickname.
void ShowErrorBox(std::string_view messageKey, const std::string& retryName) {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    auto* box = ui ? ui->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox") : nullptr;
    if (!box) {
        // With nowhere to explain the refusal the flow ends as cancelled, so the caller is answered.
        KivoNicknameConfig::OnNicknameCancelled();
        return;
    }
    box->SetTitle(Text("NICKNAME_ERROR_TITLE"))
        .SetMainText(Text(messageKey))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Warning_")
        .SetButton1(
            Text("CANCEL"), [] { KivoNicknameConfig::OnNicknameCancelled(); },
            KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(
            Text("RETRY"),
            [retryName] {
                // Show takes its callbacks by value, so the static members are copied here before
                // Show assigns to them.
                KivoNicknameConfig::Show(KivoNicknameConfig::successCB, KivoNicknameConfig::failedCB, retryName,
                                         "NAME_PROMPT_DESCRIPTION", nullptr);
            },
            KivoMessageBoxController::ButtonColor::Blue)
        .SetCancelAction([] { KivoNicknameConfig::OnNicknameCancelled(); });
    ui->ShowView(box);
}

}  // namespace

KivoNickname* KivoNicknameConfig::nicknameManager() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    return manager ? manager->nicknameManager.get() : nullptr;
}

void KivoNicknameConfig::Show(OnNicknameConfigSuccess success, OnNicknameConfigFailed failed,
                              const std::string& nameToShow, const std::string& descriptionKey,
                              OnNicknameConfigCancelled cancelled) {
    successCB = std::move(success);
    failedCB = std::move(failed);
    cancelledCB = std::move(cancelled);
    nicknameBeingValidated.clear();
    std::string name = nameToShow;
    // A retry after an empty entry arrives with an empty name, so the stored nickname is passed to
    // the dialog instead.
    if (name.empty())
        if (KivoNickname* nickname = nicknameManager()) name = nickname->nickname();
    // Keeps its default value when the name is empty or ".", so the marker for no name never
    // reaches the dialog as text.
    JavaValue encoded;
    if (KivoNickname::HasValidNickname(name))
        if (auto text = KivoUtil::EncodeStringForAndroidJava(name)) encoded = *text;
    try {
        JavaBridge::CallStatic(DIALOG_CLASS, "Show",
                               {Text("EDIT_NAME"), Text(descriptionKey), Text("NAME_PROMPT_TEXTFIELD_PLACEHOLDER"),
                                Text("CANCEL"), Text("OK"), encoded});
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}

void KivoNicknameConfig::AttemptToSetNickname(const std::string& name) {
    // Both refusals happen before a request is made, and pass an empty retry name so that the
    // refused text is not offered again.
    if (name.empty()) return ShowErrorBox("NO_TEXT_INVALID_ENTRY_MESSAGE", {});
    if (name == KivoNickname::ANONYMOUS_NICKNAME) return ShowErrorBox("SELECT_ANOTHER_NICKNAME_MESSAGE", {});
    KivoNickname* nickname = nicknameManager();
    if (!nickname) return;
    if (KivoINicknameServer* server = nickname->nicknameServer()) {
        // A duplicate or error answer leaves the listeners attached, so a second attempt would add
        // them again and one answer would be handled twice.
        RemoveServerCallbacks();
        server->AddConfirmationMessageReceived(ConfirmationCB());
        server->AddDuplicateResponseReceived(DuplicateCB());
        server->AddErrorMessageReceived(ErrorCB());
    }
    // Has to be set before the request: the service client can raise its error during the call
    // when an address is missing, and OnError reads this name for the retry.
    nicknameBeingValidated = name;
    nickname->AttemptNicknameUpdate(name, GetBaseURL(), GetCreateAliasURL());
}

void KivoNicknameConfig::OnConfirmation() {
    // Reads the name when it runs, which is after the player ID lookup has called back if there is
    // a lookup. The lookup's bool is ignored, so either result completes the flow.
    auto finish = [] {
        const std::string name = nicknameBeingValidated;
        if (KivoNickname* nickname = nicknameManager()) nickname->SetUpdatedNickname(name);
        RemoveServerCallbacks();
        // Calls a copy, because the callback may start a new flow through Show, which would
        // replace successCB while it is still running.
        if (auto cb = successCB) cb(name);
    };
    if (Ref<KivoPlayerIDManager> ids = KivoPlayerIDManager::instance()) {
        ids->GetPlayerIDForUsername(nicknameBeingValidated,
                                    Delegate<void(bool)>::Unowned([finish](bool) { finish(); }));
        return;
    }
    finish();
}

void KivoNicknameConfig::OnDuplicate() { ShowErrorBox("DUPLICATE_NICKNAME_MESSAGE", nicknameBeingValidated); }

void KivoNicknameConfig::OnError() {
    ShowErrorBox(KivoUtil::IsInternetAvailable() ? "SERVER_ERROR_MESSAGE" : "NO_INTERNET_ERROR_MESSAGE",
                 nicknameBeingValidated);
}

// Listeners are detached before the callbacks run; otherwise a callback that starts a new attempt
// would lose the listeners it had just attached. Both callbacks are called when both are set.
void KivoNicknameConfig::OnNicknameCancelled() {
    RemoveServerCallbacks();
    if (auto cb = failedCB) cb();
    if (auto cb = cancelledCB) cb();
}

// Prefers the winning deals manager and falls back to the daily challenges manager when the first
// is absent or has no such asset. The pointer remains owned by the manager, and a null result is
// passed on with the request.
const KivoPlatformStrings* KivoNicknameConfig::GetBaseURL() {
    if (Ref<KivoPlayableWinningDealsManager> winning = KivoPlayableWinningDealsManager::instance();
        winning && winning->baseURL)
        return winning->baseURL.get();
    if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance(); daily && daily->baseURL)
        return daily->baseURL.get();
    KivoLogger::LogError("Unable to find Base URL asset on Winning Deals Manager or Daily Challenge Manager");
    return nullptr;
}

// Chosen independently of GetBaseURL, so the two assets can come from different managers when one
// of them holds only one asset.
const KivoPlatformStrings* KivoNicknameConfig::GetCreateAliasURL() {
    if (Ref<KivoPlayableWinningDealsManager> winning = KivoPlayableWinningDealsManager::instance();
        winning && winning->createAliasURL)
        return winning->createAliasURL.get();
    if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance(); daily && daily->createAliasURL)
        return daily->createAliasURL.get();
    KivoLogger::LogError("Unable to find Create Alias URL asset on Winning Deals Manager or Daily Challenge Manager");
    return nullptr;
}
