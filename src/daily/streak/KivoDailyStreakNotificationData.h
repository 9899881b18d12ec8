#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/scene/DataAsset.h"
#include "services/notifications/KivoNotificationManager.h"
#include "util/localization/LocString.h"

class DateTime;

/// The large icon of a streak reminder: none, or a badge with the streak number drawn into it.
enum class DailyStreakNotificationTextureType : int32_t {
    None = 0,
    GoldBadgeWithNumber = 1,
    SilverBadgeWithNumber = 2
};
ENUM_NAMES(DailyStreakNotificationTextureType, None, GoldBadgeWithNumber, SilverBadgeWithNumber)

/// What a reminder's text is filled with, argument by argument.
enum class MessageReplacementKey : int32_t {
    CurrentStreak = 0,
    CurrentStreakPlusOne = 1,
    LongestStreak = 2,
    UserLevel = 3,
    AppName = 4,
    FreezesAvailable = 5
};
ENUM_NAMES(MessageReplacementKey, CurrentStreak, CurrentStreakPlusOne, LongestStreak, UserLevel, AppName,
           FreezesAvailable)

/// One streak reminder text and the rules of when it may be used.
class KivoDailyStreakNotificationObject : public DataAsset {
    CORVANE_OBJECT(KivoDailyStreakNotificationObject, DataAsset)
  public:
    using RequestCode = KivoNotificationManager::KivoRequestCodes;
    /// The user-info key that carries the chosen text's name back when the reminder is opened.
    static constexpr const char* NOTIFICATION_OBJECT_NAME_KEY = "KivoDailyStreakNotificationObjectName";

    LocString message;
    DailyStreakNotificationTextureType notificationTextureType = DailyStreakNotificationTextureType::None;
    RequestCode requestCodeId = RequestCode::DailyStreak_Generic_1;
    bool doUseCustomTrackingID = false;
    RequestCode trackingCodeId = RequestCode::DailyStreak_Generic_1;
    std::vector<MessageReplacementKey> messageReplacementKeys;
    /// Streak (or freeze) values at which the text must not be used.
    std::vector<int32_t> forbiddenStreakDaysToShowMessage;
    /// Months (1 to 12) in which the text may be used; empty means every month.
    std::vector<int32_t> monthsRangeToShowMessage;

    int32_t GetRequestCodeInt() const { return static_cast<int32_t>(requestCodeId); }
    /// The code reported to analytics.
    int32_t GetTrackingCodeInt() const {
        return static_cast<int32_t>(doUseCustomTrackingID ? trackingCodeId : requestCodeId);
    }
    DailyStreakNotificationTextureType GetNotificationTextureType() const { return notificationTextureType; }
    bool IsForbidden(int32_t value) const;
    bool IsAllowedInMonth(int32_t month) const;
};

/// The kinds of streak reminder: milestones, the rotating everyday texts, freeze texts and the
/// texts for the days after a streak was lost.
enum class GroupId : int32_t {
    Milestone_100 = 0,
    Milestone_30 = 1,
    Milestone_15 = 2,
    Milestone_10 = 3,
    Milestone_7 = 4,
    MilestoneAlmostPerfectWeek = 5,
    MilestoneLongestStreak = 6,
    GenericNextDay = 7,
    OneDayAfterLosingStreak = 8,
    DaysAfterLosingStreak = 9,
    StreakFreezesRemaining = 10,
    StreakFreezesEmpty = 11,
    None = 12
};
ENUM_NAMES(GroupId, Milestone_100, Milestone_30, Milestone_15, Milestone_10, Milestone_7, MilestoneAlmostPerfectWeek,
           MilestoneLongestStreak, GenericNextDay, OneDayAfterLosingStreak, DaysAfterLosingStreak,
           StreakFreezesRemaining, StreakFreezesEmpty, None)

/// The texts of one kind of streak reminder.
class KivoDailyStreakNotificationGroup : public DataAsset {
    CORVANE_OBJECT(KivoDailyStreakNotificationGroup, DataAsset)
  public:
    GroupId groupId = GroupId::None;
    std::vector<Shared<KivoDailyStreakNotificationObject>> notificationsObjects;

    /// A uniformly random object whose forbidden values lack `forbiddenValue`; none when none qualifies.
    Shared<KivoDailyStreakNotificationObject> GetRandomNotificationObject(std::optional<int32_t> forbiddenValue);
    Shared<KivoDailyStreakNotificationObject> GetNotificationObjectByIndex(int32_t index) const;
};

/// Every streak reminder text, and the inputs the streak sets before each plan.
class KivoDailyStreakNotificationData : public DataAsset {
    CORVANE_OBJECT(KivoDailyStreakNotificationData, DataAsset)
  public:
    std::vector<Shared<KivoDailyStreakNotificationGroup>> notificationData;
    /// Built from the list once; a second group with the same id is a content error.
    std::map<GroupId, Shared<KivoDailyStreakNotificationGroup>> notificationsGroups;

    int32_t currentStreak = 0;
    int32_t highestWinStreak = 0;
    bool isAlmostPerfectWeek = false;
    int32_t lastGenericNotificationIndex = 0;
    int32_t streakFreezesAvailable = 0;
    int32_t daysSinceStreakOrFreeze = 0;

    void OnLoaded() override;

    void SetCurrentStreak(int32_t value) { currentStreak = value; }
    void SetHighestStreak(int32_t value) { highestWinStreak = value; }
    void SetIsAlmostPerfectWeek(bool value) { isAlmostPerfectWeek = value; }
    void SetStreakFreezesAvailable(int32_t value) { streakFreezesAvailable = value; }
    void SetDaysSinceStreakOrFreeze(int32_t value) { daysSinceStreakOrFreeze = value; }
    /// A negative index stands for the last everyday text.
    void SetLastGenericNotificationIndex(int32_t index);

    /// The text for the k-th evening from now, or none for that day.
    Shared<KivoDailyStreakNotificationObject> GetNotificationDataForDay(int32_t notificationDay, bool wasTodayPlayed);
    Shared<KivoDailyStreakNotificationObject> GetFirstStreakNotificationMessage();
    Shared<KivoDailyStreakNotificationObject> GetStreakFreezeMessage(int32_t freezesRemaining, int32_t freezesUsed);
    /// The forbidden value defaults to the current streak.
    Shared<KivoDailyStreakNotificationObject> GetRandomMessageFromNotificationsGroup(
        GroupId group, std::optional<int32_t> forbiddenValue = std::nullopt);
    /// From the index on, wrapping, the first object allowed for the value and this month.
    Shared<KivoDailyStreakNotificationObject> GetMessageFromNotificationsGroupByIndex(
        GroupId group, int32_t index, std::optional<int32_t> forbiddenValue = std::nullopt);
    GroupId GetNotificationObjectsGroupId(const Shared<KivoDailyStreakNotificationObject>& object);
    int32_t GetNotificationsGroupLength(GroupId group);
    static int32_t GetTotalDaysInCurrentMonth();
    static bool IsTomorrowLastDayOfMonth();
    Shared<KivoDailyStreakNotificationObject> GetNextGenericMessage();

  private:
    void BuildGroups();
    /// The group of that id; logs when content has none.
    KivoDailyStreakNotificationGroup* Group(GroupId group);
    bool groupsBuilt_ = false;
};
