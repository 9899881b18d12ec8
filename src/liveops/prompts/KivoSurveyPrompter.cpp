/*
 * Decides whether to offer the user a survey, shows the offer in a message box and opens the web
 * page if the user accepts. AttemptToShowSurveyPrompt is the normal way in: it gets the address,
 * runs the checks, shows the box and then records the prompt. The checks take their rules from the
 * data provider and compare them with the prompter's own history, which SaveMyData and LoadMyData
 * carry between sessions. Acceptance arrives later through a button callback, so it has to confirm
 * that the prompter still exists.
 */
#include "liveops/prompts/KivoSurveyPrompter.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/abtests/KivoABTest.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/StringUtil.h"
#include "liveops/prompts/KivoISurveyDataProvider.h"
#include "platform/DesktopDevice.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

KivoSurveyPrompter::KivoSurveyPrompter(std::shared_ptr<KivoISurveyDataProvider> provider)
    : dataProvider(std::move(provider)) {
    // Tests the member, as the parameter has already been moved from. The other methods use the
    // provider without a check, so a null one must not get past here.
    if (!dataProvider)
        throw ArgumentException("Attempted to create an KivoSurveyPrompter with an invalid data provider.");
}

bool KivoSurveyPrompter::AttemptToShowSurveyPrompt() {
    std::string surveyUrl = dataProvider->GetSurveyUrl();
    if (surveyUrl.empty()) return false;
    std::optional<std::string> overrideUrl;
    if (!CanShowSurvey(surveyUrl, overrideUrl)) return false;
    // A matched group may come with an empty override, which counts as none and leaves the general
    // address in use.
    ShowSurveyPrompt(overrideUrl && !overrideUrl->empty() ? *overrideUrl : surveyUrl);
    ++currSurveyTimesPrompted;
    lastSurveyPromptTime = dataProvider->GetCurrentTime();
    return true;
}

// Skips the checks and leaves the prompt count and time as they were.
void KivoSurveyPrompter::DebugForceShowSurveyPrompt() { ShowSurveyPrompt(dataProvider->GetSurveyUrl()); }

// Not a pure query: it also records which survey is current and resets its history, and those
// changes remain even if a later check refuses.
bool KivoSurveyPrompter::CanShowSurvey(const std::string& surveyUrl, std::optional<std::string>& overrideUrl) {
    if (!dataProvider->IsInternetAccessible()) return false;
    int32_t version = dataProvider->GetSurveyVersion();
    // A new address or version is a new survey. Going from version 1 to 2 at the same address
    // clears the count and the taken mark, but not the last prompt time, so the waiting period
    // still applies.
    if (surveyUrl != lastSurveyUrl || version != lastSurveyVersion) {
        lastSurveyUrl = surveyUrl;
        lastSurveyVersion = version;
        currSurveyTimesPrompted = 0;
        currSurveyTaken = false;
    } else if (currSurveyTaken) {
        return false;
    }
    if (dataProvider->GetCurrentLanguage() != "English") return false;
    if (currSurveyTimesPrompted >= dataProvider->GetMaxSurveyPrompts()) return false;
    // The later date counts. Installed on day 10, last prompted on day 8, with a minimum of 3: day
    // 12 is refused and day 13 passes.
    DateTime reference = std::max(dataProvider->GetCurrentVersionInstallTime(), lastSurveyPromptTime);
    if ((dataProvider->GetCurrentTime() - reference).totalDays() < dataProvider->GetMinDaysBetweenPrompts())
        return false;
    if (auto versions = dataProvider->GetValidAppVersions(); versions && !versions->empty()) {
        std::string current = dataProvider->GetCurrentAppVersion();
        // Versions are compared as whole strings, so "1.0" does not match "1.0.0".
        if (std::find(versions->begin(), versions->end(), current) == versions->end()) return false;
    }
    if (dataProvider->IsSurveyForExistingUsersOnly() && !dataProvider->IsExistingUser()) return false;
    if (!MatchesABTest()) return false;
    if (!MatchesFirebaseGroup(overrideUrl)) return false;
    auto platforms = dataProvider->GetValidPlatforms();
    if (!platforms || platforms->empty()) return true;
    return std::find(platforms->begin(), platforms->end(), dataProvider->GetCurrentPlatform()) != platforms->end();
}

// A required test must be active and include the user; a bucket is compared only if one is named.
// A user in the test but with no bucket then fails.
bool KivoSurveyPrompter::MatchesABTest() {
    std::string required = dataProvider->GetRequiredABTestName();
    if (required.empty()) return true;
    auto tests = dataProvider->GetActiveABTests();
    if (!tests || tests->empty()) return false;
    // The list may hold null entries, which are passed over.
    auto it = std::find_if(tests->begin(), tests->end(),
                           [&required](const KivoABTest* t) { return t && t->testName() == required; });
    if (it == tests->end()) return false;
    const KivoABTest& test = **it;
    if (!test.IsUserInTest()) return false;
    int32_t bucketId = dataProvider->GetRequiredABTestBucketId();
    if (bucketId == INT32_MIN) return true;
    const KivoABTest::Bucket* bucket = test.GetBucket();
    return bucket && bucket->id == bucketId;
}

bool KivoSurveyPrompter::MatchesFirebaseGroup(std::optional<std::string>& overrideUrl) {
    // Cleared first, so no path that returns early leaves an old address behind.
    overrideUrl.reset();
    std::string group = dataProvider->GetRequiredFirebaseBucketGroup();
    if (group.empty()) return true;
    auto groups = dataProvider->GetFirebaseABTests();
    auto names = dataProvider->GetRequiredFirebaseTestNames();
    if (!groups || !names || names->empty()) return false;
    // The order of names decides, and the index is kept to pick the address. With names "A", "B"
    // and the group's value "B", found is 1 and the second override is used.
    std::optional<size_t> found;
    for (size_t i = 0; i < names->size() && !found; ++i)
        for (const auto& [key, value] : *groups)
            if (key == group && value == (*names)[i]) {
                found = i;
                break;
            }
    if (!found) return false;
    auto overrides = dataProvider->GetFirebaseOverrideUrls();
    // A list shorter than the names leaves the override unset, and the general address is used.
    if (overrides && *found < overrides->size()) overrideUrl = (*overrides)[*found];
    return true;
}

void KivoSurveyPrompter::ShowSurveyPrompt(const std::string& surveyUrl) {
    if (!KivoGameManagerBase::instance()) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    // Shared by the decline button and the cancel action, so both are logged as SurveyNo.
    auto decline = [] { KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "SurveyNo"); };
    // The button may be pressed after this prompter is gone. The weak pointer lets the callback
    // find that out before it touches this, without keeping the token alive.
    std::weak_ptr<LifeToken> life = lifeToken();
    box->SetTitle(KivoLocalization::Get(LocKey::KivoKey("SURVEY_PROMPT_TITLE")))
        .SetMainText(KivoLocalization::Get(LocKey::KivoKey("SURVEY_PROMPT_BODY")))
        .SetImage(SURVEY_IMAGE)
        .SetButton1(KivoLocalization::Get(LocKey::KivoKey("SURVEY_PROMPT_DECLINE")), decline,
                    KivoMessageBoxController::ButtonColor::Red)
        .SetButton2(
            KivoLocalization::Get(LocKey::KivoKey("SURVEY_PROMPT_ACCEPT")),
            [this, life, surveyUrl] {
                KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "SurveyYes");
                auto token = life.lock();
                if (token && token->alive) ShowSurvey(surveyUrl);
            },
            KivoMessageBoxController::ButtonColor::Green)
        .SetCancelAction(decline);
    ui->ShowMessageBox(box);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "SurveyPrompt");
}

void KivoSurveyPrompter::ShowSurvey(const std::string& surveyUrl) {
    // The address comes from the ad parameters: only a web page may be opened from it.
    bool web = Str::StartsWithIgnoreCase(surveyUrl, "https://") || Str::StartsWithIgnoreCase(surveyUrl, "http://");
    if (!web) {
        KivoLogger::LogWarning("The survey's address is not a web page and was not opened");
        return;
    }
    // Set after the address check, so a rejected address does not mark the survey as taken.
    currSurveyTaken = true;
    if (!DesktopDevice::OpenUrl(surveyUrl)) KivoLogger::LogWarning("No browser could open the survey");
}

// Uses the same keys and types as LoadMyData; a field added to one has to be added to the other.
void KivoSurveyPrompter::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(LAST_SURVEY_URL_KEY, lastSurveyUrl);
    writer.SetInt(LAST_SURVEY_VERSION_KEY, lastSurveyVersion);
    writer.SetDateTime(LAST_SURVEY_PROMPT_TIME, lastSurveyPromptTime);
    writer.SetInt(CURR_SURVEY_TIMES_PROMPTED, currSurveyTimesPrompted);
    writer.SetBool(CURR_SURVEY_TAKEN, currSurveyTaken);
}

// With nothing stored, the empty address differs from any real one, so the first survey counts as
// new, and MinValue lets the install time decide the waiting period.
void KivoSurveyPrompter::LoadMyData(KivoIStorageReader& reader) {
    lastSurveyUrl = reader.GetString(LAST_SURVEY_URL_KEY, "");
    lastSurveyVersion = reader.GetInt(LAST_SURVEY_VERSION_KEY, 0);
    lastSurveyPromptTime = reader.GetDateTime(LAST_SURVEY_PROMPT_TIME, DateTime::MinValue);
    currSurveyTimesPrompted = reader.GetInt(CURR_SURVEY_TIMES_PROMPTED, 0);
    currSurveyTaken = reader.GetBool(CURR_SURVEY_TAKEN, false);
}
