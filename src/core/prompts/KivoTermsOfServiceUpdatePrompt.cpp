/*
 * Implements two consent prompts that share the message box helpers above them. The terms prompt
 * compares the version announced by the ad parameters with the accepted one, shows a box with
 * links when they differ, and records the new version on acceptance. The privacy prompt keeps a
 * single shown flag, which is set on acceptance or on a fresh install. Button and link actions can
 * run after the prompt object is gone, so they check its life token before they touch it.
 */
#include "core/prompts/KivoTermsOfServiceUpdatePrompt.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/localization/KivoLocalization.h"

namespace {

std::string Text(std::string_view name) { return KivoLocalization::Get(LocKey::KivoKey(name)); }

std::string AppTitle() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    return manager ? manager->GetAppTitle() : std::string();
}

/// An ad parameter as text. Without an ad manager every parameter answers its default.
std::string AdParamString(std::string_view key, std::string_view defaultValue) {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    return ads ? ads->GetAdParamString(std::string(key), std::string(defaultValue)) : std::string(defaultValue);
}

// Returns null when there is no UI manager or no box could be made; callers must check before
// using it.
KivoMessageBoxController* NewMessageBox() {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    return ui ? ui->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox") : nullptr;
}

void ShowBox(KivoMessageBoxController* box) {
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) ui->ShowView(box);
}

}  // namespace

// ---- terms of service

void KivoTermsOfServiceUpdatePrompt::LoadMyData(KivoIStorageReader& reader) {
    currentUpdatePromptVersion = reader.GetString(CURRENT_UPDATE_PROMPT_VERSION, DEFAULT_UPDATE_PROMPT_VERSION);
}

void KivoTermsOfServiceUpdatePrompt::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(CURRENT_UPDATE_PROMPT_VERSION, currentUpdatePromptVersion);
}

// If the ad parameters hold no version yet, the "FreshInstall" marker is stored, and ShouldShow
// later replaces it with the announced version.
void KivoTermsOfServiceUpdatePrompt::OnFreshInstall() {
    currentUpdatePromptVersion =
        AdParamString(AD_PARAMS_TOS_UPDATE_PROMPT_VERSION_KEY, FRESH_INSTALL_UPDATE_PROMPT_VERSION);
}

void KivoTermsOfServiceUpdatePrompt::OnAdParamsReady() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    // Existing players keep their accepted version here; overwriting it with the announced one
    // would stop ShouldShow from seeing a difference.
    if (!manager || !manager->isFreshInstall) return;
    // Falls back to the default version, not to the fresh install marker, when the parameter is
    // absent.
    currentUpdatePromptVersion = AdParamString(AD_PARAMS_TOS_UPDATE_PROMPT_VERSION_KEY, DEFAULT_UPDATE_PROMPT_VERSION);
}

// Changes state as well as answering: it either resolves the fresh install marker or stores the
// announced version for OnAccepted. With "CCPA_2020" accepted, an announced "V2" returns true,
// while an announced "CCPA_2020" returns false.
bool KivoTermsOfServiceUpdatePrompt::ShouldShow() {
    std::string announced = AdParamString(AD_PARAMS_TOS_UPDATE_PROMPT_VERSION_KEY, DEFAULT_UPDATE_PROMPT_VERSION);
    // A fresh install takes whatever is current as accepted.
    if (currentUpdatePromptVersion == FRESH_INSTALL_UPDATE_PROMPT_VERSION) {
        // Later calls compare against this version, so a new install is prompted only once the
        // announced version changes again.
        currentUpdatePromptVersion = announced;
        return false;
    }
    latestUpdatePromptVersion = announced;
    return announced != currentUpdatePromptVersion && announced != DEFAULT_UPDATE_PROMPT_VERSION;
}

bool KivoTermsOfServiceUpdatePrompt::AttemptToShow() {
    bool show = ShouldShow();
    if (show) Show();
    return show;
}

std::string KivoTermsOfServiceUpdatePrompt::GetMainText() {
    std::string format = AdParamString(AD_PARAMS_TOS_UPDATE_PROMPT_MAIN_TEXT, DEFAULT_UPDATE_PROMPT_MAIN_TEXT);
    try {
        // The argument order is fixed for server texts too: {0} is the app title, {1} the terms
        // link and {2} the privacy link.
        return Format(format, AppTitle(), std::string(TEXT_LINK_TOS_STRING), std::string(TEXT_LINK_PP_STRING));
    } catch (const FormatException& e) {
        // A broken server text must not keep the player from accepting.
        KivoLogger::LogWarning(Format("Terms prompt text is not a valid format: {0}", e.message()));
        return Format(DEFAULT_UPDATE_PROMPT_MAIN_TEXT, AppTitle(), std::string(TEXT_LINK_TOS_STRING),
                      std::string(TEXT_LINK_PP_STRING));
    }
}

// The keys must equal the link ids inside TEXT_LINK_TOS_STRING and TEXT_LINK_PP_STRING, "TOS" and
// "PP".
std::map<std::string, std::function<void()>> KivoTermsOfServiceUpdatePrompt::GetTextLinkActions() {
    // The box may outlive the prompt: each action checks that it is still there.
    return {{TEXT_LINK_TOS,
             [this, life = lifeToken()] {
                 if (life->alive) OnTermsOfServiceClicked();
             }},
            {TEXT_LINK_PP, [this, life = lifeToken()] {
                 if (life->alive) OnPrivacyPolicyClicked();
             }}};
}

void KivoTermsOfServiceUpdatePrompt::OnTermsOfServiceClicked() {
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance()) manager->ShowQuenbyTermsOfService();
}

void KivoTermsOfServiceUpdatePrompt::OnPrivacyPolicyClicked() {
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance()) manager->ShowPrivacyPolicy();
}

void KivoTermsOfServiceUpdatePrompt::OnAccepted() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "privacy_ok");
    // Relies on ShouldShow having filled latestUpdatePromptVersion, so Show should be reached
    // through AttemptToShow or after a ShouldShow call.
    currentUpdatePromptVersion = latestUpdatePromptVersion;
}

void KivoTermsOfServiceUpdatePrompt::Show() {
    KivoMessageBoxController* box = NewMessageBox();
    if (!box) return;
    box->SetTitle(AppTitle())
        .SetMainText(GetMainText())
        .SetImage(IMAGE)
        .SetCancelable(false)
        .SetButton1(
            Text("ACCEPT"),
            [this, life = lifeToken()] {
                if (life->alive) OnAccepted();
            },
            KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    box->EnableTouchOnTextLinks(GetTextLinkActions());
    ShowBox(box);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "privacy_imp");
}

// ---- privacy policy

void KivoPrivacyPolicy::LoadMyData(KivoIStorageReader& reader) {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    // The saved flag is not read on a fresh install, so a stored false cannot bring the prompt up.
    if (manager && manager->isFreshInstall)
        hasShown = true;
    else
        hasShown = reader.GetBool(PRIVACY_POLICY_SHOWN_KEY, false);
}

void KivoPrivacyPolicy::SaveMyData(KivoIStorageWriter& writer) { writer.SetBool(PRIVACY_POLICY_SHOWN_KEY, hasShown); }

void KivoPrivacyPolicy::OnAccepted(const std::function<void()>& onDismissed) {
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->EnableDemographicAds(true);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "privacy_ok");
    // Set before the caller's step runs, so a callback that asks ShouldShowPrivacyPolicyMessageBox
    // already gets false.
    hasShown = true;
    if (onDismissed) onDismissed();
}

void KivoPrivacyPolicy::ShowPrivacyPolicyMessageBox(std::function<void()> onDismissed) {
    KivoMessageBoxController* box = NewMessageBox();
    if (!box) return;
    box->SetTitle(Text("PRIVACY_POLICY_TITLE"))
        .SetMainText(Text("PRIVACY_POLICY_MAIN_TEXT"))
        .SetImage(IMAGE)
        .SetCancelable(false)
        .SetButton1(
            Text("OK"),
            [this, life = lifeToken(), onDismissed] {
                if (life->alive) OnAccepted(onDismissed);
            },
            KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    ShowBox(box);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "privacy_imp");
}
