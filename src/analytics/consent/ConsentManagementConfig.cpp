#include "analytics/consent/ConsentManagementConfig.h"

#include "engine/base/StringUtil.h"

REFLECT(ConsentManagementConfig) {}

REFLECT(DidomiConfig) {
    r.Field("iOSEnabledByDefault", &DidomiConfig::iOSEnabledByDefault);
    r.Field("androidEnabledByDefault", &DidomiConfig::androidEnabledByDefault);
    r.Field("apiKey", &DidomiConfig::apiKey);
    r.Field("remoteConfigurationURL", &DidomiConfig::remoteConfigurationURL);
    r.Field("providerId", &DidomiConfig::providerId);
    r.Field("disableDidomiRemoteConfig", &DidomiConfig::disableDidomiRemoteConfig);
    r.Field("languageCode", &DidomiConfig::languageCode);
    r.Field("noticeId", &DidomiConfig::noticeId);
    r.Field("debugNoticeId", &DidomiConfig::debugNoticeId);
    r.Field("editorDisableMockUI", &DidomiConfig::editorDisableMockUI);
}

std::optional<std::string> ConsentManagementConfig::SanitizeInputString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string_view trimmed = Str::Trim(*text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}
