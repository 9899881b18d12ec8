#pragma once
#include <functional>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"

/// The message box that offers goal reminders to a user who has not switched them on: at most
/// three times, at least seven days apart.
class KivoDailyGoalsNotificationPrompt : public KivoISaveable {
  public:
    static constexpr int MAX_NUM_TIMES_SHOWN = 3;
    static constexpr int MIN_DAYS_BETWEEN_PROMPTS = 7;
    static constexpr const char* NUM_TIMES_DISPLAYED_KEY = "NumTimesDisplayed";
    static constexpr const char* LAST_TIME_DISPLAYED_KEY = "LastTimeDisplayed";
    static constexpr const char* EARLIEST_DISPLAY_DATE_KEY = "EarliestDisplayDate";

    int numTimesDisplayed = 0;
    DateTime lastTimeDisplayed = DateTime::MinValue;
    DateTime earliestDisplayDate = DateTime::MinValue;

    bool AttemptToShow(std::function<void()> onCloseCallback);
    bool ShouldShow() const;
    static bool ShouldShow(int timesDisplayed, bool notificationsEnabled, const DateTime& now,
                           const DateTime& earliestDisplayDate, const DateTime& lastTimeDisplayed);
    void Show(std::function<void()> onDismissedCallback);
    void ForbidPromptUntilDate(const DateTime& date);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};
