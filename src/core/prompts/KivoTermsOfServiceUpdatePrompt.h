#pragma once
#include <functional>
#include <map>
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/base/Lifetime.h"

/// Asks an existing player to accept updated terms when the ad parameters announce a terms
/// version the player has not accepted yet. The body links to both legal pages.
class KivoTermsOfServiceUpdatePrompt : public KivoISaveable, public Lifetime {
  public:
    static constexpr const char* AD_PARAMS_TOS_UPDATE_PROMPT_VERSION_KEY = "TermsOfServiceUpdatePromptVersion";
    /// Assumed when nothing else is known; never prompted for.
    static constexpr const char* DEFAULT_UPDATE_PROMPT_VERSION = "CCPA_2020";
    /// A fresh install whose version is not known yet.
    static constexpr const char* FRESH_INSTALL_UPDATE_PROMPT_VERSION = "FreshInstall";
    static constexpr const char* AD_PARAMS_TOS_UPDATE_PROMPT_MAIN_TEXT = "TermsOfServiceUpdatePromptMainText";
    static constexpr const char* DEFAULT_UPDATE_PROMPT_MAIN_TEXT =
        "We've updated our {1} and {2} for {0}! Please review and \"Accept\" to continue";
    static constexpr const char* TEXT_LINK_TOS = "TOS";
    static constexpr const char* TEXT_LINK_TOS_STRING =
        "<link=\"TOS\"><color=blue><u>Terms of Service</u></color></link>";
    static constexpr const char* TEXT_LINK_PP = "PP";
    static constexpr const char* TEXT_LINK_PP_STRING = "<link=\"PP\"><color=blue><u>Privacy Policy</u></color></link>";
    static constexpr const char* CURRENT_UPDATE_PROMPT_VERSION = "CurrentUpdatePromptVersion";
    static constexpr const char* IMAGE = "Message Box Images/img_messagebox_happy_king";

    /// The version accepted (or one of the two markers); saved.
    std::string currentUpdatePromptVersion = DEFAULT_UPDATE_PROMPT_VERSION;
    /// What the ad parameters said at the last `ShouldShow`.
    std::string latestUpdatePromptVersion;

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void OnFreshInstall();
    void OnAdParamsReady();
    bool ShouldShow();
    bool AttemptToShow();
    void Show();
    std::string GetMainText();
    std::map<std::string, std::function<void()>> GetTextLinkActions();
    void OnTermsOfServiceClicked();
    void OnPrivacyPolicyClicked();
    /// Accept: the announced version becomes the accepted one (saved with the next save).
    void OnAccepted();
};

/// Shows the privacy policy once to a player who has never seen it.
class KivoPrivacyPolicy : public KivoISaveable, public Lifetime {
  public:
    static constexpr const char* PRIVACY_POLICY_SHOWN_KEY = "PrivacyPolicyMessageShown_1";
    static constexpr const char* IMAGE = "Message Box Images/Img_Popup_Icon_MessageBox_Privacy_";

    bool hasShown = false;

    /// On a fresh install the policy counts as shown.
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void OnFreshInstall() { hasShown = true; }
    bool ShouldShowPrivacyPolicyMessageBox() const { return !hasShown; }
    void ShowPrivacyPolicyMessageBox(std::function<void()> onDismissed);
    /// OK: demographic ads on, the event, shown, then the caller's step.
    void OnAccepted(const std::function<void()>& onDismissed);
};
