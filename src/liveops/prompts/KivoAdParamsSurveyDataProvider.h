/*
 * Declares two sources of answers for the survey prompter behind one interface. The first looks
 * its answers up at each call, using the parameter keys and defaults listed here and two manager
 * handles that may be null. The second returns public fields, whose initial values pass the
 * prompter's checks for language, platform, version, user and test groups, so a trial changes just
 * the field it is about. Neither decides whether to prompt; that stays with the prompter.
 */
#pragma once
#include "engine/base/Ref.h"
#include "liveops/prompts/KivoISurveyDataProvider.h"

class KivoAdManager;
class KivoGameManagerBase;

/// The survey as the live team publishes it through the ad parameters; the defaults keep the
/// feature off until an address is given.
class KivoAdParamsSurveyDataProvider : public KivoISurveyDataProvider {
  public:
    // Separates entries within one parameter string, so an entry cannot itself contain this
    // character.
    static constexpr char FirebaseValueDelimiter = '{';
    static constexpr int32_t SURVEY_VERSION_DEFAULT = 1;
    // The prompter refuses once its count reaches this number: with 2, the counts 0 and 1 pass and
    // 2 is refused.
    static constexpr int32_t SURVEY_MAX_PROMPTS_DEFAULT = 2;
    // Counted from the later of the version's install and the last prompt: two days after it is
    // too early, three days passes.
    static constexpr int32_t SURVEY_MIN_DAYS_DEFAULT = 3;
    static constexpr const char* SURVEY_URL_AD_PARAM_KEY = "surveyUrl";
    static constexpr const char* SURVEY_VERSION_AD_PARAM_KEY = "surveyVersion";
    static constexpr const char* SURVEY_MIN_DAYS_AD_PARAM_KEY = "surveyMinDays";
    static constexpr const char* SURVEY_MAX_PROMPTS_AD_PARAM_KEY = "surveyMaxPrompts";
    static constexpr const char* SURVEY_APP_VERSIONS_KEY = "surveyAppVersions";
    static constexpr const char* SURVEY_EXISTING_USERS_ONLY_KEY = "surveyExistingUsersOnly";
    static constexpr const char* SURVEY_AB_TEST_NAME_KEY = "surveyABTestName";
    // When absent, GetRequiredABTestBucketId falls back to INT32_MIN, which accepts any bucket.
    static constexpr const char* SURVEY_AB_TEST_BUCKET_ID_KEY = "surveyABTestBucketId";
    static constexpr const char* SURVEY_FIREBASE_BUCKET_GROUP_KEY = "surveyFirebaseBucketGroup";
    // Pairs by position with the override addresses: the second name goes with the second address.
    static constexpr const char* SURVEY_FIREBASE_TEST_NAMES_KEY = "surveyFirebaseTestNames";
    static constexpr const char* SURVEY_FIREBASE_OVERRIDE_URLS_KEY = "surveyFirebaseOverrideUrls";
    static constexpr const char* SURVEY_PLATFORMS_KEY = "surveyPlatforms";

    // Inside the initialisers the moved names are the parameters, which hide the members of the
    // same name.
    KivoAdParamsSurveyDataProvider(Ref<KivoGameManagerBase> gameManager, Ref<KivoAdManager> adManager)
        : gameManager(std::move(gameManager)), adManager(std::move(adManager)) {}

    std::string GetSurveyUrl() override;
    int32_t GetSurveyVersion() override;
    int32_t GetMinDaysBetweenPrompts() override;
    int32_t GetMaxSurveyPrompts() override;
    std::string GetCurrentAppVersion() override;
    std::optional<std::vector<std::string>> GetValidAppVersions() override;
    bool IsExistingUser() override;
    bool IsSurveyForExistingUsersOnly() override;
    std::optional<OrderedMap<std::string, std::string>> GetFirebaseABTests() override;
    std::string GetRequiredFirebaseBucketGroup() override;
    std::optional<std::vector<std::string>> GetRequiredFirebaseTestNames() override;
    std::optional<std::vector<std::string>> GetFirebaseOverrideUrls() override;
    std::optional<std::vector<const KivoABTest*>> GetActiveABTests() override;
    std::string GetRequiredABTestName() override;
    int32_t GetRequiredABTestBucketId() override;
    RuntimePlatform GetCurrentPlatform() override;
    std::optional<std::vector<RuntimePlatform>> GetValidPlatforms() override;
    DateTime GetCurrentTime() override;
    DateTime GetCurrentVersionInstallTime() override;
    std::string GetCurrentLanguage() override;
    bool IsInternetAccessible() override;

    /// Splits at every delimiter, keeping empty pieces.
    static std::vector<std::string> SplitAtDelimiter(const std::string& text);

    // Either handle may be null; the methods test it at each use and answer with a default.
    Ref<KivoGameManagerBase> gameManager;
    Ref<KivoAdManager> adManager;

  private:
    // These three share the null check on adManager, so a new parameter read through them needs no
    // check of its own.
    std::string AdString(const char* key, const std::string& defaultValue);
    int32_t AdInt(const char* key, int32_t defaultValue);
    std::optional<std::vector<std::string>> AdArray(const char* key);
};

/// Fixed answers, for trying the prompter during development.
class KivoStaticSurveyDataProvider : public KivoISurveyDataProvider {
  public:
    // Sets just the two times, which depend on the clock; the remaining fields have their values
    // below.
    KivoStaticSurveyDataProvider();

    // The getters read the fields at each call, so a field changed between two prompts takes
    // effect on the next one.
    std::string GetSurveyUrl() override { return surveyUrl; }
    int32_t GetSurveyVersion() override { return surveyVersion; }
    int32_t GetMinDaysBetweenPrompts() override { return minDaysBetweenPrompts; }
    int32_t GetMaxSurveyPrompts() override { return maxSurveyPrompts; }
    std::string GetCurrentAppVersion() override { return currentAppVersion; }
    std::optional<std::vector<std::string>> GetValidAppVersions() override { return validAppVersions; }
    bool IsExistingUser() override { return isExistingUser; }
    bool IsSurveyForExistingUsersOnly() override { return isSurveyForExistingUsersOnly; }
    std::optional<OrderedMap<std::string, std::string>> GetFirebaseABTests() override { return activeFirebaseABTests; }
    std::string GetRequiredFirebaseBucketGroup() override { return requiredFirebaseBucket; }
    std::optional<std::vector<std::string>> GetRequiredFirebaseTestNames() override {
        return requiredFirebaseTestNames;
    }
    std::optional<std::vector<std::string>> GetFirebaseOverrideUrls() override { return firebaseOverrideUrls; }
    std::optional<std::vector<const KivoABTest*>> GetActiveABTests() override { return activeABTests; }
    std::string GetRequiredABTestName() override { return requiredABTestName; }
    int32_t GetRequiredABTestBucketId() override { return requiredABTestBucketId; }
    RuntimePlatform GetCurrentPlatform() override { return currentPlatform; }
    std::optional<std::vector<RuntimePlatform>> GetValidPlatforms() override { return validPlatforms; }
    DateTime GetCurrentTime() override { return currentTime; }
    DateTime GetCurrentVersionInstallTime() override { return currentVersionInstallTime; }
    std::string GetCurrentLanguage() override { return currentLanguage; }
    bool IsInternetAccessible() override { return isInternetAccessible; }

    std::string surveyUrl = "https://corvane.app/survey";
    int32_t surveyVersion = 1;
    // With 0 the waiting rule passes even at the very moment of the last prompt, as the difference
    // of 0 days is not below 0.
    int32_t minDaysBetweenPrompts = 0;
    // The largest int32, so the prompt count does not become a limit in practice.
    int32_t maxSurveyPrompts = 2147483647;
    std::string currentAppVersion = "1.0";
    // Empty means no version limit.
    std::vector<std::string> validAppVersions;
    bool isExistingUser = true;
    bool isSurveyForExistingUsersOnly = false;
    // Plain pointers that own nothing: the tests must outlive their use by the prompter.
    std::vector<const KivoABTest*> activeABTests;
    // While this is empty the prompter skips the A/B test check, and the bucket id below is not
    // looked at.
    std::string requiredABTestName;
    int32_t requiredABTestBucketId = INT32_MIN;
    OrderedMap<std::string, std::string> activeFirebaseABTests;
    // While this is empty the Firebase check passes at once and no override address is chosen.
    std::string requiredFirebaseBucket;
    std::vector<std::string> requiredFirebaseTestNames;
    std::vector<std::string> firebaseOverrideUrls;
    RuntimePlatform currentPlatform = RuntimePlatform::Android;
    std::vector<RuntimePlatform> validPlatforms;
    // Stands still unless it is set again. With a minimum of 1 day, a prompt records this same
    // time, and the next is refused until the field is moved a day ahead.
    DateTime currentTime;
    DateTime currentVersionInstallTime;
    // Must match the prompter's "English" exactly, including case.
    std::string currentLanguage = "English";
    bool isInternetAccessible = true;
};
