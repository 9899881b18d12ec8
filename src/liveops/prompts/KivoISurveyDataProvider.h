#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/env/KivoPlatformStrings.h"
#include "engine/base/DateTime.h"
#include "engine/base/OrderedMap.h"

class KivoABTest;

/// Everything the survey prompter needs to know about the survey and the user, so that the
/// rules can come from the ad parameters in the app and from fixed values elsewhere.
class KivoISurveyDataProvider {
  public:
    virtual ~KivoISurveyDataProvider() = default;
    virtual std::string GetSurveyUrl() = 0;
    virtual int32_t GetSurveyVersion() = 0;
    virtual int32_t GetMinDaysBetweenPrompts() = 0;
    virtual int32_t GetMaxSurveyPrompts() = 0;
    virtual std::string GetCurrentAppVersion() = 0;
    /// None or empty: every version.
    virtual std::optional<std::vector<std::string>> GetValidAppVersions() = 0;
    virtual bool IsExistingUser() = 0;
    virtual bool IsSurveyForExistingUsersOnly() = 0;
    virtual std::optional<OrderedMap<std::string, std::string>> GetFirebaseABTests() = 0;
    virtual std::string GetRequiredFirebaseBucketGroup() = 0;
    virtual std::optional<std::vector<std::string>> GetRequiredFirebaseTestNames() = 0;
    virtual std::optional<std::vector<std::string>> GetFirebaseOverrideUrls() = 0;
    virtual std::optional<std::vector<const KivoABTest*>> GetActiveABTests() = 0;
    virtual std::string GetRequiredABTestName() = 0;
    /// The least 32-bit integer accepts any bucket.
    virtual int32_t GetRequiredABTestBucketId() = 0;
    virtual RuntimePlatform GetCurrentPlatform() = 0;
    /// None or empty: every platform.
    virtual std::optional<std::vector<RuntimePlatform>> GetValidPlatforms() = 0;
    virtual DateTime GetCurrentTime() = 0;
    virtual DateTime GetCurrentVersionInstallTime() = 0;
    /// The system language by its English name ("English").
    virtual std::string GetCurrentLanguage() = 0;
    virtual bool IsInternetAccessible() = 0;
};
