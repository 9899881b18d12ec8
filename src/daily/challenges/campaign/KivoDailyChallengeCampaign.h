#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"

enum class KivoDailyChallengeCampaignStatus : int32_t { Upcoming = 0, Active = 1, Ending = 2, Inactive = 3 };
ENUM_NAMES(KivoDailyChallengeCampaignStatus, Upcoming, Active, Ending, Inactive)

/// A catch-up period announced through the ad parameters: while it runs, more past months of
/// daily challenges can be viewed and played, and up to three messages (before, during and on its
/// last day) invite the user at app start.
class KivoDailyChallengeCampaign : public KivoISaveable {
  public:
    using Status = KivoDailyChallengeCampaignStatus;
    /// Reads one ad parameter; none when the parameters do not hold it.
    using ParameterSource = std::function<std::optional<std::string>(const std::string&)>;

    static constexpr const char* EVENT_ID_KEY = "DCC_EventID";
    static constexpr const char* NUMBER_OF_MONTHS_KEY = "DCC_NumberOfMonthsAvailable";
    static constexpr const char* PRIOR_DAYS_KEY = "DCC_PriorDays";
    static constexpr const char* IMAGE_ID_KEY = "DCC_ImageID";
    static constexpr const char* TITLE_PRIOR_KEY = "DCC_TitlePrior";
    static constexpr const char* TITLE_DURING_KEY = "DCC_TitleDuring";
    static constexpr const char* TITLE_ENDING_KEY = "DCC_TitleEnding";
    static constexpr const char* START_DATE_KEY = "DCC_StartDate";
    static constexpr const char* END_DATE_KEY = "DCC_EndDate";
    static constexpr const char* CAMPAIGN_ID_SAVE_KEY = "CurrentDailyChallengeCampaignID";
    static constexpr int32_t MINIMUM_MONTHS = 2;

    std::string campaignID;
    std::string titleUpcoming;
    std::string titleActive;
    std::string titleEnding;
    DateTime lastUpdatedDate;
    DateTime startDate;
    DateTime endDate;
    int32_t _availableMonths = MINIMUM_MONTHS;
    int32_t imageID = 1;
    int32_t startDateWarning = 1;
    bool showUpcomingMessage = false;
    bool showActiveMessage = false;
    bool showEndingMessage = false;
    Status currentCampaignStatus = Status::Inactive;

    /// Reads the ad parameters of the ad manager.
    void DoFirstUpdate();
    void ReadAdParameters(const ParameterSource& parameter);

    /// The server time's day; zero without the server-time manager.
    static DateTime currentDate();
    int32_t availableMonths();
    bool CampaignIsRunning() const;
    void SetCurrentCampaignStatus(const DateTime& date);

    bool ShouldShowCampaignMessage();
    void ShowCampaignMessage();
    void ShowCampaignMessage(Status campaignStatus, const std::string& title);
    bool CanShowCampaignMessage(Status status) const;
    std::string GetCampaignMessageTitle(Status campaignStatus) const;
    std::string GetCampaignMessageMainText(Status campaignStatus) const;
    static std::string GetCampaignMessageImage(int32_t id);
    std::string GetCampaignDateStartString() const;
    static std::string GetOrdinalNumberSuffix(int32_t number);
    void DebugForceShowCampaignMessage(int32_t promptNum);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    void ClearShowFlag(Status status);
};
