#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include "engine/base/OrderedMap.h"

#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"
#include "engine/base/TimeSpan.h"

/// A value a notification carries back to the app when the user opens it from the notification.
using KivoNotificationValue = std::variant<bool, int32_t, std::string>;
/// In insertion order, which the JSON handed to the device keeps.
using KivoNotificationUserInfo = OrderedMap<std::string, KivoNotificationValue>;

/// One local notification as a feature builds it; the platform service turns it into a device
/// notification. Its request code is its identity on the device: cancelling goes by code.
class KivoNotification {
  public:
    enum class RepeatInterval : int32_t { NoRepeat = 0, Day = 16, Hour = 32, Minute = 64, Second = 128, Week = 256 };

    int32_t requestCode = -1;
    int32_t notificationID = -1;
    std::string notificationChannelID;
    std::string title;
    std::string body;
    std::string actionTitle;
    std::string iconName;
    std::string largeIconName;
    int32_t badgeCount = 1;
    /// A UTC date is a moment ("in an hour"); a local one is a time of day on a day ("at nine tomorrow").
    DateTime fireDate;
    RepeatInterval interval = RepeatInterval::NoRepeat;
    /// Absent and empty are alike to the device; absent is kept so a record says what it was given.
    std::optional<KivoNotificationUserInfo> userInfo;

    /// Fired now, with the manager's icons.
    KivoNotification();
    KivoNotification(std::string title, std::string body);
    KivoNotification(int32_t requestCode, int32_t notificationID, std::string channel, std::string title,
                     std::string body, DateTime fireDate, std::string iconName, std::string largeIconName,
                     std::string actionTitle, int32_t badgeCount, RepeatInterval interval,
                     std::optional<KivoNotificationUserInfo> userInfo);
    KivoNotification(int32_t requestCode, int32_t notificationID, std::string channel, std::string title,
                     std::string body, DateTime fireDate, std::string iconName, std::string largeIconName,
                     std::optional<KivoNotificationUserInfo> userInfo);

    /// The UTC moment it fires. A local fire date comes the first time from now that the clock shows it (a
    /// repeated time the first time round, unless that is behind); a time that a clock going forward skips
    /// comes as much later as the clock jumps (02:30 at 03:30).
    DateTime FireMoment() const;
    /// Whether its fire date is behind now: a local one as the clock faces read it, a UTC one as a moment.
    bool HasPassed() const;

    /// Only sets a badge: no title and no body.
    bool IsBadgeNotification() const { return title.empty() && body.empty(); }
    std::string ToString() const;
    /// The user info as a JSON object; empty text when there is none or it is empty.
    std::string UserInfoJson() const;

    static TimeSpan GetRepeatIntervalAsTimeSpan(RepeatInterval interval);
    static int64_t RepeatIntervalToMilliseconds(RepeatInterval interval);
};
ENUM_NAMES(KivoNotification::RepeatInterval, NoRepeat, Day, Hour, Minute, Second, Week)
