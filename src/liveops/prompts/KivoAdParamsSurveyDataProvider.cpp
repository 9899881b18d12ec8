/*
 * Answers the survey prompter's questions from the ad parameters, the game manager, the A/B test
 * manager and the Firebase remote config. Most survey settings pass through small helpers that
 * fall back to a default when there is no ad manager, so a missing manager yields an empty address
 * and the prompter stops there. Lists of Firebase test names and override addresses are cut from
 * single strings and must keep matching positions. The static provider's constructor at the end
 * sets up its two times.
 */
#include "liveops/prompts/KivoAdParamsSurveyDataProvider.h"

#include "ads/KivoAdManager.h"
#include "analytics/abtests/KivoABTestManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/StringUtil.h"
#include "engine/host/Application.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "util/core/KivoUtil.h"

std::string KivoAdParamsSurveyDataProvider::AdString(const char* key, const std::string& defaultValue) {
    return adManager ? adManager->GetAdParamString(key, defaultValue) : defaultValue;
}

int32_t KivoAdParamsSurveyDataProvider::AdInt(const char* key, int32_t defaultValue) {
    return adManager ? adManager->GetAdParamInt(key, defaultValue) : defaultValue;
}

// Without an ad manager this is a present but empty list, not nullopt.
std::optional<std::vector<std::string>> KivoAdParamsSurveyDataProvider::AdArray(const char* key) {
    return adManager ? adManager->GetAdParamArray(key) : std::vector<std::string>();
}

// "a{b{" gives "a", "b" and "", and an empty text gives one empty piece, so the result always has
// at least one element.
std::vector<std::string> KivoAdParamsSurveyDataProvider::SplitAtDelimiter(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(FirebaseValueDelimiter, start);
        // The last piece has no delimiter after it; npos as the length takes the rest of the text.
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

std::string KivoAdParamsSurveyDataProvider::GetSurveyUrl() {
    // An empty address is the off switch: AttemptToShowSurveyPrompt returns false on it before
    // asking anything else.
    std::string url = AdString(SURVEY_URL_AD_PARAM_KEY, "");
    KivoUtil::ReplaceStringBuilderDataParameters(url);
    return url;
}

int32_t KivoAdParamsSurveyDataProvider::GetSurveyVersion() {
    return AdInt(SURVEY_VERSION_AD_PARAM_KEY, SURVEY_VERSION_DEFAULT);
}

int32_t KivoAdParamsSurveyDataProvider::GetMinDaysBetweenPrompts() {
    return AdInt(SURVEY_MIN_DAYS_AD_PARAM_KEY, SURVEY_MIN_DAYS_DEFAULT);
}

int32_t KivoAdParamsSurveyDataProvider::GetMaxSurveyPrompts() {
    return AdInt(SURVEY_MAX_PROMPTS_AD_PARAM_KEY, SURVEY_MAX_PROMPTS_DEFAULT);
}

std::string KivoAdParamsSurveyDataProvider::GetCurrentAppVersion() { return Application::version(); }

std::optional<std::vector<std::string>> KivoAdParamsSurveyDataProvider::GetValidAppVersions() {
    // Nullopt and an empty list both mean no version limit, so they are folded into one.
    return AdArray(SURVEY_APP_VERSIONS_KEY).value_or(std::vector<std::string>());
}

bool KivoAdParamsSurveyDataProvider::IsExistingUser() { return gameManager && gameManager->isExistingUser; }

bool KivoAdParamsSurveyDataProvider::IsSurveyForExistingUsersOnly() {
    return adManager && adManager->GetAdParamBool(SURVEY_EXISTING_USERS_ONLY_KEY, false);
}

std::optional<OrderedMap<std::string, std::string>> KivoAdParamsSurveyDataProvider::GetFirebaseABTests() {
    if (KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current()) return remote->GetFirebaseABTests();
    // Without the wrapper the groups are all unset.
    OrderedMap<std::string, std::string> groups;
    // Fills abtest1_bucket to abtest5_bucket, so a lookup meets the key with an empty value.
    for (int i = 1; i <= 5; ++i) groups.Set(Format("abtest{0}_bucket", i), std::string());
    return groups;
}

std::string KivoAdParamsSurveyDataProvider::GetRequiredFirebaseBucketGroup() {
    return AdString(SURVEY_FIREBASE_BUCKET_GROUP_KEY, "");
}

std::optional<std::vector<std::string>> KivoAdParamsSurveyDataProvider::GetRequiredFirebaseTestNames() {
    return SplitAtDelimiter(AdString(SURVEY_FIREBASE_TEST_NAMES_KEY, ""));
}

std::optional<std::vector<std::string>> KivoAdParamsSurveyDataProvider::GetFirebaseOverrideUrls() {
    // Splitting comes before the parameters are replaced, so a delimiter brought in by a
    // replacement does not shift later entries.
    std::vector<std::string> urls = SplitAtDelimiter(AdString(SURVEY_FIREBASE_OVERRIDE_URLS_KEY, ""));
    // Empty entries stay in the list to hold their index; the prompter uses the general survey
    // address for them.
    for (std::string& url : urls)
        if (!url.empty()) KivoUtil::ReplaceStringBuilderDataParameters(url);
    return urls;
}

std::optional<std::vector<const KivoABTest*>> KivoAdParamsSurveyDataProvider::GetActiveABTests() {
    Ref<KivoABTestManager> tests = KivoABTestManager::instance();
    // Nullopt fails the prompter's test match, but that match is reached only when a test name is
    // required.
    if (!tests) return std::nullopt;
    std::vector<const KivoABTest*> active;
    for (KivoABTest* test : tests->GetActiveABTests()) active.push_back(test);
    return active;
}

std::string KivoAdParamsSurveyDataProvider::GetRequiredABTestName() { return AdString(SURVEY_AB_TEST_NAME_KEY, ""); }

int32_t KivoAdParamsSurveyDataProvider::GetRequiredABTestBucketId() {
    // The fallback is the value that accepts any bucket, so a test name alone is enough to select
    // users.
    return AdInt(SURVEY_AB_TEST_BUCKET_ID_KEY, INT32_MIN);
}

RuntimePlatform KivoAdParamsSurveyDataProvider::GetCurrentPlatform() { return KivoUtil::GetCompiledPlatform(); }

std::optional<std::vector<RuntimePlatform>> KivoAdParamsSurveyDataProvider::GetValidPlatforms() {
    std::vector<std::string> entries = AdArray(SURVEY_PLATFORMS_KEY).value_or(std::vector<std::string>());
    // With no platforms listed, the survey is limited to the two mobile ones.
    if (entries.empty()) return std::vector<RuntimePlatform>{RuntimePlatform::Android, RuntimePlatform::IPhonePlayer};
    std::vector<RuntimePlatform> platforms;
    for (const std::string& entry : entries) {
        // Case does not matter: "iOS" becomes "ios" and selects IPhonePlayer. Names other than
        // these two add nothing.
        std::string name = Str::ToLowerInvariant(entry);
        if (name == "android")
            platforms.push_back(RuntimePlatform::Android);
        else if (name == "ios")
            platforms.push_back(RuntimePlatform::IPhonePlayer);
    }
    return platforms;
}

DateTime KivoAdParamsSurveyDataProvider::GetCurrentTime() { return KivoDateTime::Now(); }

DateTime KivoAdParamsSurveyDataProvider::GetCurrentVersionInstallTime() {
    // As the earliest date, MinValue loses to any real last prompt time when the prompter picks
    // the later of the two.
    return gameManager ? gameManager->currVersionInstallDateTime : DateTime::MinValue;
}

std::string KivoAdParamsSurveyDataProvider::GetCurrentLanguage() { return Application::systemLanguage(); }

bool KivoAdParamsSurveyDataProvider::IsInternetAccessible() { return KivoUtil::IsInternetAvailable(); }

KivoStaticSurveyDataProvider::KivoStaticSurveyDataProvider() {
    // Read once and then fixed, so GetCurrentTime does not advance by itself. It is set first
    // because the install time is derived from it, five days earlier.
    currentTime = KivoDateTime::Now();
    currentVersionInstallTime = currentTime - TimeSpan::FromDays(5);
}
