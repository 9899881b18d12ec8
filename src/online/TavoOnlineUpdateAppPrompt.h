#pragma once
// Stops online play on an app that is too old for it: the ad parameters name the oldest version
// code allowed online and the oldest one that may still see it at all.
#include <string>
#include <utility>

class TavoOnlineUpdateAppPrompt {
  public:
    static constexpr const char* AD_PARAMS_UPDATE_ONLINE_PROMPT_VERSION_KEY = "OnlineUpdatePromptVersionNumber";
    static constexpr const char* AD_PARAMS_ONLINE_UNAVAILABLE_PROMPT_VERSION_KEY =
        "OnlineUnavailablePromptVersionNumber";
    static constexpr const char* PROMPT_IMAGE = "Message Box Images/Img_Popup_Icon_MessageBox_AppIcon_";

    /// A version as (major, minor); they compare by major, then minor.
    using Version = std::pair<int, int>;

    virtual ~TavoOnlineUpdateAppPrompt() = default;

    /// True when it showed a prompt, and online play must not start.
    bool ShowIfNeeded();
    bool IsBehindTargetVersion(const std::string& versionKey);
    virtual Version GetCurrentVersion();
    virtual Version GetAdParamsVersion(const std::string& versionKey);
    virtual void ShowUpdatePrompt();
    virtual void ShowTemporarilyUnavailablePrompt();
};
