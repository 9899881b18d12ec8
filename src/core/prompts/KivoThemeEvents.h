/*
 * Declares the data of the seasonal themes and the class that offers them. A designer-ordered list
 * of specs is turned into a lookup by title and a list of periods, and the saved state is a
 * handled year per period, a reminder time and a switch for the offers. The title ties a spec, its
 * period and its save key together.
 */
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "util/localization/LocString.h"

// Declared only, since this header just refers to periods; the source file includes the full type.
class KivoEventPeriod;

// Starts at 1 so that a cast to int gives the calendar month.
enum class Month {
    January = 1,
    February,
    March,
    April,
    May,
    June,
    July,
    August,
    September,
    October,
    November,
    December
};
ENUM_NAMES(Month, January, February, March, April, May, June, July, August, September, October, November, December)

/// One seasonal theme: a yearly period with its background and card back.
struct KivoThemeEventSpecification {
    CORVANE_STRUCT(KivoThemeEventSpecification)
  public:
    // Must be non-empty and unique; one violation makes the whole set of events be dropped.
    std::string title;
    Month startMonth = Month::January;
    int startDay = 1;
    Month endMonth = Month::January;
    int endDay = 1;
    // This id and the card back id are compared with the UniqueId of the current items to tell
    // whether the theme is in use.
    int backgroundCustomizationId = 0;
    int cardBackCustomizationId = 0;
    std::string messageBoxImage;
    // When not valid, a general message is shown instead.
    LocString messageBoxTextKey;
    // Sent as an analytics parameter; when empty, the theme's events are not logged.
    std::string messageBoxShowEventName;
};

/// The themes of the year, in priority order.
class KivoThemeEventSpecifications : public DataAsset {
    CORVANE_OBJECT(KivoThemeEventSpecifications, DataAsset)
  public:
    std::vector<KivoThemeEventSpecification> themeEventSpecifications;
    const std::vector<KivoThemeEventSpecification>& GetThemeEventSpecifications() const {
        return themeEventSpecifications;
    }
};

/// Offers a seasonal theme once per occurrence of its period, and reminds the player a day after
/// an offer was put aside.
class KivoThemeEvents : public KivoISaveable {
  public:
    static constexpr const char* HANDLED_KEY_PREFIX = "KivoThemeEvents_Handled_";
    static constexpr const char* REMINDER_KEY = "KivoCustomizationReminderScheduledDateKey";
    static constexpr const char* ENABLE_NOTIFICATIONS_KEY = "KivoThemeEvents_EnableInGameNotificationKey";

    KivoThemeEvents();
    ~KivoThemeEvents() override;

    const Shared<KivoThemeEventSpecifications>& themeEventSpecs() const { return themeEventSpecs_; }
    void setThemeEventSpecs(Shared<KivoThemeEventSpecifications> specs);

    // Filled together with eventPeriods and keyed by title, so a period finds its spec through its
    // own title.
    std::map<std::string, KivoThemeEventSpecification> themeEventSpecsDict;
    std::vector<Shared<KivoEventPeriod>> eventPeriods;
    // MaxValue means that no reminder is scheduled.
    DateTime reminderScheduledTime = DateTime::MaxValue;
    // Turned off by the tick box of an offer; it holds back theme offers, while the reminder check
    // ignores it.
    bool inGameNotificationsEnabled = true;

    bool AttemptToShowThemeEventMessageBox();
    Shared<KivoEventPeriod> GetThemeEventForDate(const DateTime& date) const;
    Shared<KivoEventPeriod> GetUnhandledThemeEventForDate(const DateTime& date) const;
    bool IsThemeCurrentlySet(const KivoEventPeriod& period) const;
    void MarkEventAsHandledForDate(KivoEventPeriod& period, const DateTime& date);
    void ShowThemeEventMessageboxForEventPeriod(const KivoEventPeriod& period, std::function<void()> onClose);
    void MessageboxPreviewThemeFromSpec(const KivoThemeEventSpecification& spec);
    bool ShouldShowCustomizationReminder() const;
    void ShowCustomizationReminderMessagebox();
    void ScheduleCustomizationReminder();
    void UnscheduleCustomizationReminder();
    static std::string EventHandledKeyForEventPeriod(const KivoEventPeriod& period);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    // Rebuilds both containers from themeEventSpecs_; a null asset leaves them empty.
    void ProcessThemeEventSpecifications();
    Shared<KivoThemeEventSpecifications> themeEventSpecs_;
};
