/*
 * Builds notifications and turns their fire date into what the device needs. A UTC date passes
 * through unchanged, while any other kind is read as a clock face and resolved against the current
 * clock's offsets at the time of the call. The result of FireMoment can therefore change with the
 * time zone, and callers compute it when they hand a reminder over.
 */
#include "services/notifications/KivoNotification.h"

#include <algorithm>

#include "core/time/KivoDateTime.h"
#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "services/notifications/KivoNotificationManager.h"

namespace {

// Without a manager the icon name is empty, so a notification can be built before the manager
// exists.
std::string ManagerSmallIcon() {
    Ref<KivoNotificationManager> manager = KivoNotificationManager::instance();
    return manager ? manager->DefaultSmallIconName() : std::string();
}

std::string ManagerLargeIcon() {
    Ref<KivoNotificationManager> manager = KivoNotificationManager::instance();
    return manager ? manager->DefaultIconName() : std::string();
}

}  // namespace

KivoNotification::KivoNotification() : KivoNotification(std::string(), std::string()) {}

KivoNotification::KivoNotification(std::string title_, std::string body_)
    : title(std::move(title_)),
      body(std::move(body_)),
      iconName(ManagerSmallIcon()),
      largeIconName(ManagerLargeIcon()),
      fireDate(KivoDateTime::Now()) {}

KivoNotification::KivoNotification(int32_t requestCode_, int32_t notificationID_, std::string channel,
                                   std::string title_, std::string body_, DateTime fireDate_, std::string iconName_,
                                   std::string largeIconName_, std::string actionTitle_, int32_t badgeCount_,
                                   RepeatInterval interval_, std::optional<KivoNotificationUserInfo> userInfo_)
    : requestCode(requestCode_),
      notificationID(notificationID_),
      notificationChannelID(std::move(channel)),
      title(std::move(title_)),
      body(std::move(body_)),
      actionTitle(std::move(actionTitle_)),
      iconName(std::move(iconName_)),
      largeIconName(std::move(largeIconName_)),
      badgeCount(badgeCount_),
      fireDate(fireDate_),
      interval(interval_),
      userInfo(std::move(userInfo_)) {}

// The short form delegates with an empty action title, a badge count of 1 and no repeat.
KivoNotification::KivoNotification(int32_t requestCode_, int32_t notificationID_, std::string channel,
                                   std::string title_, std::string body_, DateTime fireDate_, std::string iconName_,
                                   std::string largeIconName_, std::optional<KivoNotificationUserInfo> userInfo_)
    : KivoNotification(requestCode_, notificationID_, std::move(channel), std::move(title_), std::move(body_),
                       fireDate_, std::move(iconName_), std::move(largeIconName_), std::string(), 1,
                       RepeatInterval::NoRepeat, std::move(userInfo_)) {}

DateTime KivoNotification::FireMoment() const {
    if (fireDate.kind() == DateTimeKind::Utc) return fireDate;
    Clock& clock = Clock::current();
    const int64_t local = fireDate.ticks();
    // A day either side of the face holds the offsets in force before and after any change on its day.
    auto offsetAround = [&](int64_t shift) {
        // The shifted time is clamped so that a date near either end of the calendar still makes a
        // valid DateTime.
        const int64_t at = std::clamp<int64_t>(local + shift, 0, DateTime::MaxTicks);
        return clock.UtcOffset(DateTime(at, DateTimeKind::Utc)).ticks();
    };
    const int64_t before = offsetAround(-TimeSpan::TicksPerDay), after = offsetAround(TimeSpan::TicksPerDay);
    // Local time minus offset is UTC: 02:30 at an offset of +2 hours gives 00:30.
    auto moment = [&](int64_t offset) { return std::clamp<int64_t>(local - offset, 0, DateTime::MaxTicks); };
    // Checks a candidate by converting it back: it counts only if the offset in force at that very
    // moment leads to the wanted local time.
    auto showsFace = [&](int64_t utc) {
        return utc + clock.UtcOffset(DateTime(utc, DateTimeKind::Utc)).ticks() == local;
    };
    // Say the clock goes back from 03:00 to 02:00 as +2 becomes +1, and the date is 02:30. The
    // candidates are 00:30 and 01:30 UTC, and both show 02:30. On an ordinary day the two offsets
    // agree and the candidates are equal.
    const int64_t early = std::min(moment(before), moment(after)), late = std::max(moment(before), moment(after));
    // A repeated time counts the first time round, or the second when the first is behind (a reminder set
    // within the repeated hour); a skipped one keeps the offset it had before the jump.
    const bool earlyShows = showsFace(early), lateShows = showsFace(late);
    // This default holds when neither candidate shows the time. If the clock jumps from 02:00 to
    // 03:00 as +1 becomes +2, 02:30 gives 01:30 UTC with the earlier offset, which the clock shows
    // as 03:30.
    int64_t utc = moment(before);
    if (earlyShows && lateShows)
        utc = early >= clock.UtcNow().ticks() ? early : late;
    else if (earlyShows)
        utc = early;
    else if (lateShows)
        utc = late;
    return DateTime(utc, DateTimeKind::Utc);
}

bool KivoNotification::HasPassed() const {
    // Like is compared with like: a UTC date with UTC now, another date with the local clock. A
    // date equal to now has not passed yet.
    if (fireDate.kind() == DateTimeKind::Utc) return fireDate < KivoDateTime::UtcNow();
    return fireDate < KivoDateTime::Now();
}

std::string KivoNotification::UserInfoJson() const {
    if (!userInfo || userInfo->empty()) return {};
    JsonValue object = JsonValue::MakeObject();
    // The visitor hands each value on with its own type, so a number or a bool is not turned into
    // text first.
    for (const auto& [key, value] : *userInfo) std::visit([&](const auto& v) { object.Set(key, JsonValue(v)); }, value);
    return object.Dump();
}

std::string KivoNotification::ToString() const {
    return "Notifications:KivoNotification: title: " + title + " body: " + body + " largeIconName: " + largeIconName +
           " " +
           Format("requestCode: {0} notificationID: {1} notificationChannelID: {2} ", requestCode, notificationID,
                  notificationChannelID) +
           Format("fireDate: {0} interval: {1} userInfo: {2}", fireDate, interval, UserInfoJson());
}

TimeSpan KivoNotification::GetRepeatIntervalAsTimeSpan(RepeatInterval interval) {
    switch (interval) {
        case RepeatInterval::Day:
            return TimeSpan::FromDays(1);
        case RepeatInterval::Hour:
            return TimeSpan::FromHours(1);
        case RepeatInterval::Minute:
            return TimeSpan::FromMinutes(1);
        case RepeatInterval::Second:
            return TimeSpan::FromSeconds(1);
        case RepeatInterval::Week:
            return TimeSpan::FromDays(7);
        // NoRepeat lands here along with values outside the enum, and the empty span becomes 0
        // milliseconds for the plug-in.
        default:
            return TimeSpan();
    }
}

int64_t KivoNotification::RepeatIntervalToMilliseconds(RepeatInterval interval) {
    // Ticks are divided down to milliseconds; an hour comes out as 3600000.
    return GetRepeatIntervalAsTimeSpan(interval).ticks() / TimeSpan::TicksPerMillisecond;
}
