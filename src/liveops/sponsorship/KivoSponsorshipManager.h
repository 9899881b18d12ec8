#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class KivoSponsorshipPromptConfigSO;
class KivoSponsorshipPromptController;
struct KivoSponsorshipPromptConfig;

/// Offers a sponsor's prompt at start-up, at most once per prompt and user. Live operations switch
/// each prompt on, give it dates and a chance through ad parameters keyed by its id.
class KivoSponsorshipManager : public KivoSingletonManagerBehaviour<KivoSponsorshipManager> {
    CORVANE_OBJECT(KivoSponsorshipManager, KivoSingletonManagerBehaviour<KivoSponsorshipManager>)
  public:
    static constexpr const char* SPONSORSHIP_PROMPT_SHOWN_EVENT = "SponsorshipPopupShown";
    static constexpr const char* SPONSORSHIP_PROMPT_CLICKED_EVENT = "SponsorshipPopupClicked";
    static constexpr const char* SPONSORSHIP_PROMPT_PARAM_ID = "parameter_sponsorship_id";
    static constexpr const char* SPONSORSHIP_PROMPT_PARAM_NAME = "parameter_sponsorship_name";
    static constexpr const char* SPONSORSHIP_PROMPT_CLICK_OPTION_PARAM = "parameter_sponsorship_click_option";
    static constexpr const char* SPONSORSHIP_PROMPT_ENABLED_AD_PARAMS_KEY_FORMAT = "SponsorshipPromptEnabled_{0}";
    static constexpr const char* SPONSORSHIP_PROMPT_START_DATE_AD_PARAMS_KEY_FORMAT = "SponsorshipPromptStartDate_{0}";
    static constexpr const char* SPONSORSHIP_PROMPT_END_DATE_AD_PARAMS_KEY_FORMAT = "SponsorshipPromptEndDate_{0}";
    static constexpr const char* SPONSORSHIP_PROMPT_CHANCE_AD_PARAMS_KEY_FORMAT = "SponsorshipPromptChance_{0}";
    static constexpr const char* SPONSORSHIP_PROMPT_SHOWN_KEY_FORMAT = "SponsorshipPromptShown_{0}";

    /// In order of priority.
    std::vector<Shared<KivoSponsorshipPromptConfigSO>> sponsorshipPromptConfigs;
    std::map<std::string, bool> sponsorshipPromptsShownStatus;

    static bool IsFeatureAvailable() { return bool(instance()); }

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    /// True when a prompt was shown; the start-up chain then stops.
    bool AttemptToShowSponsorshipPrompt();
    bool CanShowAnySponsorshipPrompt();
    bool CanSponsorshipPromptBeShown(const KivoSponsorshipPromptConfig& config);
    bool ShowSponsorshipPrompt(const KivoSponsorshipPromptConfig& config);

    void HandleSponsorshipPromptShown(const KivoSponsorshipPromptConfig& config);
    void HandleSponsorshipPromptCTAButtonPressed(KivoSponsorshipPromptController* prompt,
                                                 const KivoSponsorshipPromptConfig& config);
    void HandleSponsorshipPromptCloseButtonPressed(KivoSponsorshipPromptController* prompt,
                                                   const KivoSponsorshipPromptConfig& config,
                                                   const std::string& closeButtonName);

    /// "MM/dd/yyyy" at the start of its day; the least date-time (logged) for any other text.
    static DateTime ConvertDateStringToDateTime(const std::string& dateString);

  private:
    void DismissPrompt(KivoSponsorshipPromptController* prompt);
};
