#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"

enum class KivoProgressionEventStatus : int32_t { Upcoming = 0, Active = 1, Ending = 2, Inactive = 3 };
ENUM_NAMES(KivoProgressionEventStatus, Upcoming, Active, Ending, Inactive)

/// An experience event announced through ad parameters: its dates, titles, multiplier and
/// which of its three messages the user has still to see.
class KivoProgressionEvent : public KivoISaveable {
  public:
    static constexpr const char* CURRENT_PROGRESSION_EVENT_ID = "CurrentProgressionEventID";
    static constexpr const char* SHOW_EVENT_MESSAGE_PREFIX = "ShowEventMessage_";
    static constexpr const char* UPCOMING = "Upcoming";
    static constexpr const char* ACTIVE = "Active";
    static constexpr const char* ENDING = "Ending";
    static constexpr const char* AD_PARAMS_KEY_EVENT_ID = "PE_EventID";
    static constexpr const char* AD_PARAMS_KEY_START_DATE = "PE_StartDate";
    static constexpr const char* AD_PARAMS_KEY_END_DATE = "PE_EndDate";
    static constexpr const char* AD_PARAMS_KEY_PRIOR_DAYS_WARNING = "PE_PriorDays";
    static constexpr const char* AD_PARAMS_KEY_TITLE_UPCOMING = "PE_TitlePrior";
    static constexpr const char* AD_PARAMS_KEY_TITLE_ACTIVE = "PE_TitleDuring";
    static constexpr const char* AD_PARAMS_KEY_TITLE_ENDING = "PE_TitleEnding";
    static constexpr const char* AD_PARAMS_KEY_IMAGE_ID = "PE_ImageID";
    static constexpr const char* AD_PARAMS_KEY_XP_MULTIPLIER = "PE_XPMultiplier";

    bool progressionEventsEnabled = true;
    std::string eventID;
    std::string titleUpcoming;
    std::string titleActive;
    std::string titleEnding;
    DateTime startDate;
    DateTime endDate;
    int32_t imageID = 1;
    int32_t startDateWarning = 1;
    bool showUpcomingMessage = false;
    bool showActiveMessage = false;
    bool showEndingMessage = false;
    KivoProgressionEventStatus currentEventStatus = KivoProgressionEventStatus::Inactive;
    float currentXPMultiplier = 1.0f;

    /// Reads the event from the ad manager's parameters and sets its status for today.
    void DoFirstUpdate();
    /// Reads the event from a parameter lookup (name to value, none when absent).
    void ReadAdParameters(const std::function<std::optional<std::string>(const std::string&)>& parameter);
    void SetCurrentEventStatus(const DateTime& date);
    void SetProgressionEventsOverride(bool enabled) { progressionEventsEnabled = enabled; }
    bool EventIsRunning() const;
    bool ShouldShowEventMessage() const;
    bool CanShowEventMessage(KivoProgressionEventStatus status) const;
    void ShowEventMessage();
    void ShowEventMessage(KivoProgressionEventStatus status, const std::string& title);
    std::string GetEventMessageTitle(KivoProgressionEventStatus status) const;
    std::string GetEventMessageMainText(KivoProgressionEventStatus status) const;
    static std::string GetEventMessageImage(int32_t imageId);
    std::string GetEventDateStartString() const;
    /// The date of the server time; the zero date when none is known.
    DateTime currentDate() const;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    void ClearShowFlag(KivoProgressionEventStatus status);
};
