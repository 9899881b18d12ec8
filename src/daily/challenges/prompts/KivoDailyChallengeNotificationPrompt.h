#pragma once
#include <cstdint>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"

/// Asks the user to switch daily reminders on: three times at most, a week apart.
class KivoDailyChallengeNotificationPrompt : public KivoISaveable {
  public:
    static constexpr int32_t MAX_NUM_TIMES_SHOWN = 3;
    static constexpr int32_t MIN_DAYS_BETWEEN_PROMPTS = 7;
    static constexpr const char* NUM_TIMES_DISPLAYED_KEY = "NumTimesDisplayed";
    static constexpr const char* LAST_TIME_DISPLAYED_KEY = "LastTimeDisplayed";
    static constexpr const char* EARLIEST_DISPLAY_DATE_KEY = "EarliestDisplayDate";

    int32_t numTimesDisplayed = 0;
    DateTime lastTimeDisplayed;
    DateTime earliestDisplayDate;

    bool AttemptToShow();
    bool ShouldShow() const;
    static bool ShouldShow(int32_t argNumTimesDisplayed, bool argNotificationsEnabled, const DateTime& argCurrTime,
                           const DateTime& argEarliestDisplayDate, const DateTime& argLastTimeDisplayed);
    void Show();
    /// Not before that date; an earlier date changes nothing.
    void ForbidPromptUntilDate(const DateTime& allowedDate);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    void OnEnablePressed();
};
