#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Lifetime.h"

class KivoISurveyDataProvider;

/// Invites the user, after a finished game, to an online survey: at most a few times per survey,
/// some days apart, to the users the survey targets, and never again once taken. A survey is its
/// address and version; a new one starts the count again.
class KivoSurveyPrompter : public Lifetime, public KivoISaveable {
  public:
    static constexpr const char* LAST_SURVEY_URL_KEY = "LastSurveyUrl";
    static constexpr const char* LAST_SURVEY_VERSION_KEY = "LastSurveyVersion";
    static constexpr const char* LAST_SURVEY_PROMPT_TIME = "LastSurveyPromptTime";
    static constexpr const char* CURR_SURVEY_TIMES_PROMPTED = "CurrSurveyTimesPrompted";
    static constexpr const char* CURR_SURVEY_TAKEN = "CurrSurveyTaken";
    static constexpr const char* SURVEY_IMAGE = "Message Box Images/img_messagebox_icon_survey_";

    /// ArgumentException for a missing provider.
    explicit KivoSurveyPrompter(std::shared_ptr<KivoISurveyDataProvider> dataProvider);

    /// True when the invitation was shown.
    bool AttemptToShowSurveyPrompt();
    void DebugForceShowSurveyPrompt();
    void DebugMarkSurveyAsTaken() { currSurveyTaken = true; }
    /// Opens the survey in the browser; only web addresses are opened.
    void ShowSurvey(const std::string& surveyUrl);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    /// The rules in order; a remote-configuration group may name an address of its own.
    bool CanShowSurvey(const std::string& surveyUrl, std::optional<std::string>& overrideUrl);

    const std::shared_ptr<KivoISurveyDataProvider> dataProvider;
    std::string lastSurveyUrl;
    int32_t lastSurveyVersion = 0;
    DateTime lastSurveyPromptTime = DateTime::MinValue;
    int32_t currSurveyTimesPrompted = 0;
    bool currSurveyTaken = false;

  private:
    void ShowSurveyPrompt(const std::string& surveyUrl);
    bool MatchesABTest();
    bool MatchesFirebaseGroup(std::optional<std::string>& overrideUrl);
};
