#pragma once
#include <optional>
#include <string>

#include "engine/scene/DataAsset.h"

/// The settings a consent-management platform is started with.
class ConsentManagementConfig : public DataAsset {
    CORVANE_OBJECT(ConsentManagementConfig, DataAsset)
  public:
    ~ConsentManagementConfig() override = default;
    /// Trimmed of surrounding white space; none when missing or blank.
    static std::optional<std::string> SanitizeInputString(const std::optional<std::string>& text);

  protected:
    ConsentManagementConfig() = default;
};

/// The consent platform's settings as the editor set them.
class DidomiConfig : public ConsentManagementConfig {
    CORVANE_OBJECT(DidomiConfig, ConsentManagementConfig)
  public:
    bool iOSEnabledByDefault = false;
    bool androidEnabledByDefault = false;
    std::string apiKey;
    std::string remoteConfigurationURL;
    std::string providerId;
    bool disableDidomiRemoteConfig = false;
    std::string languageCode;
    std::string noticeId;
    std::string debugNoticeId;
    bool editorDisableMockUI = false;

    bool GetiOSEnabledByDefault() const { return iOSEnabledByDefault; }
    bool GetAndroidEnabledByDefault() const { return androidEnabledByDefault; }
    std::optional<std::string> GetApiKey() const { return SanitizeInputString(apiKey); }
    std::optional<std::string> GetRemoteConfigUrl() const { return SanitizeInputString(remoteConfigurationURL); }
    std::optional<std::string> GetProviderId() const { return SanitizeInputString(providerId); }
    bool GetDisableDidomiRemoteConfig() const { return disableDidomiRemoteConfig; }
    std::optional<std::string> GetLanguageCode() const { return SanitizeInputString(languageCode); }
    std::optional<std::string> GetNoticeId() const { return SanitizeInputString(noticeId); }
    std::optional<std::string> GetDebugNoticeId() const { return SanitizeInputString(debugNoticeId); }
    bool GetEditorDisableMockUI() const { return editorDisableMockUI; }
};
