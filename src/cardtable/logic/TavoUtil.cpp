/*
 * Turns a time span into short texts, one method per range of remaining time. Negative components
 * are raised to 0, and the two coarser countdowns round a small remainder up so as not to read as
 * finished early.
 */
#include "cardtable/logic/TavoUtil.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/TimeSpan.h"

namespace {

int Shown(int component) { return std::max(component, 0); }

}  // namespace

std::string TavoUtil::GetTimeUntilCurrentSeasonEndFormattedText(const TimeSpan& remaining) {
    return Format("{0}d {1}h {2}m", Shown(remaining.days()), Shown(remaining.hours()), Shown(remaining.minutes()));
}

std::string TavoUtil::GetTimeUntilCurrentEndFormattedText_DayHourMinFlexible(const TimeSpan& remaining) {
    if (remaining.days() > 0) return GetTimeUntilCurrentSeasonEndFormattedText(remaining);
    return Format("{0}h {1}m", Shown(remaining.hours()), Shown(remaining.minutes()));
}

std::string TavoUtil::GetTimeStringMoreThanDayRemaining(const TimeSpan& remaining) {
    int days = Shown(remaining.days());
    int hours = Shown(remaining.hours());
    // With 20 minutes left both components are 0 but ticks are positive, giving "0d 1h"; a span of
    // exactly zero gives "0d 0h".
    if (remaining.days() <= 0 && remaining.hours() <= 0 && remaining.ticks() > 0) hours = 1;
    return Format("{0}d {1}h", days, hours);
}

std::string TavoUtil::GetTimeStringLessThanDayRemaining(const TimeSpan& remaining) {
    int hours = Shown(remaining.hours());
    int minutes = Shown(remaining.minutes());
    // With 45 seconds left this gives "0h 1m", and so does a zero or negative span.
    if (remaining.hours() < 1 && remaining.minutes() < 1) minutes = 1;
    return Format("{0}h {1}m", hours, minutes);
}

std::string TavoUtil::GetTimeStringLessThanHourRemaining(const TimeSpan& remaining) {
    return Format("{0}m {1:00}s", Shown(remaining.minutes()), Shown(remaining.seconds()));
}
