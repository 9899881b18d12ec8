#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

enum class KivoSmartNotificationTag : int32_t {
    None = 0,
    Goals = 1,
    Comeback = 2,
    Streak = 3,
    GameInProgress = 4,
    Achievements = 1001,
    Seasons = 1002,
    Tournaments = 1003,
    DailyChallenger = 1004,
    Champions = 1005,
    CaptureTheCrowns = 1006,
    SpecialOpponents = 1007,
    Leagues = 1008,
    OnlineGame = 1009
};
ENUM_NAMES(KivoSmartNotificationTag, None, Goals, Comeback, Streak, GameInProgress, Achievements, Seasons, Tournaments,
           DailyChallenger, Champions, CaptureTheCrowns, SpecialOpponents, Leagues, OnlineGame)

/// What the smart scheduler knows of one kind of notification.
struct KivoSmartNotificationItem {
    CORVANE_STRUCT(KivoSmartNotificationItem)
  public:
    /// How the day a notification is placed on may relate to the fire date its provider gave it.
    enum class DateSetting : int32_t { Any = 0, Same = 1, Min = 2, Max = 3, Ignore = 4 };
    KivoSmartNotificationTag tag = KivoSmartNotificationTag::None;
    /// A request code of the notification manager.
    int32_t id = 0;
    DateSetting date = DateSetting::Any;
    float modPriority = 0;
};
ENUM_NAMES(KivoSmartNotificationItem::DateSetting, Any, Same, Min, Max, Ignore)

struct KivoSmartNotificationCollectionDefinition {
    CORVANE_STRUCT(KivoSmartNotificationCollectionDefinition)
  public:
    std::vector<KivoSmartNotificationItem> items;
};

/// How a tag ranks and how the user's reactions move it.
struct KivoSmartNotificationTagDefinition {
    CORVANE_STRUCT(KivoSmartNotificationTagDefinition)
  public:
    KivoSmartNotificationTag tag = KivoSmartNotificationTag::None;
    float normal = 1;
    float modEngage = 1;
    float modNotify = 2;
    float dayDecay = 3;
    float modDecay = 1;
    /// May be used on the day of scheduling.
    bool dayZero = false;
};

struct KivoSmartNotificationTimeOnly {
    CORVANE_STRUCT(KivoSmartNotificationTimeOnly)
  public:
    int32_t hours = 0;
    int32_t minutes = 0;
    int GetTotalMinutes() const { return hours * 60 + minutes; }
};

struct KivoSmartNotificationTimeslotDefinition {
    CORVANE_STRUCT(KivoSmartNotificationTimeslotDefinition)
  public:
    using TimeOnly = KivoSmartNotificationTimeOnly;
    int32_t id = 0;
    TimeOnly startTime;
    TimeOnly endTime;
    float weekday = 0;
    float weekend = 0;
};

struct KivoSmartNotificationDayDefinition {
    CORVANE_STRUCT(KivoSmartNotificationDayDefinition)
  public:
    int32_t notificationLimit = 1;
};

struct KivoSmartNotificationScheduleDefinition {
    CORVANE_STRUCT(KivoSmartNotificationScheduleDefinition)
  public:
    KivoSmartNotificationTimeOnly dayZeroDoubleTimeLimit;
    KivoSmartNotificationTimeOnly dayZeroSingleTimeLimit;
    KivoSmartNotificationDayDefinition dayZeroDoubleDefinition;
    KivoSmartNotificationDayDefinition dayZeroSingleDefinition;
    int32_t dayZeroHourOffset = 2;
    std::vector<KivoSmartNotificationTimeslotDefinition> timeslots;
    /// Entry n-1 is the day n days after today; the last entry is the last day scheduled.
    std::vector<KivoSmartNotificationDayDefinition> days;
};

/// The smart scheduler's tuning: slots, days, tags and the kinds of notification it knows.
class KivoSmartNotificationSystemConfiguration : public DataAsset {
    CORVANE_OBJECT(KivoSmartNotificationSystemConfiguration, DataAsset)
  public:
    static constexpr float MAXIMUM_TAG_PRIORITY_MODIFIER = 8;
    static constexpr float ADDITIONAL_PRIORITY_IN_24_HOURS = 1;
    static constexpr float ADDITIONAL_PRIORITY_HIGHEST_OPEN_TIMESLOT = 3;
    static constexpr float ADDITIONAL_PRIORITY_HIGHEST_PLAY_TIMESLOT = 2;
    static constexpr float ADDITIONAL_PRIORITY_SECOND_PLAY_TIMESLOT = 1;

    KivoSmartNotificationScheduleDefinition timeSchedule;
    std::vector<KivoSmartNotificationTagDefinition> smartTags;
    KivoSmartNotificationCollectionDefinition smartCollection;

    /// The item of a request code (a later item of the same code wins); null for none.
    const KivoSmartNotificationItem* GetItemForRequestCode(int32_t requestCode);
    const KivoSmartNotificationTagDefinition* GetTagDefinition(KivoSmartNotificationTag tag) const;

  private:
    std::optional<std::map<int32_t, size_t>> itemsByCode_;
};
