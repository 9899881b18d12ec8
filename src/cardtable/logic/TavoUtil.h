#pragma once
#include <string>

class TimeSpan;

/// Short countdown texts with unit letters ("3d 4h 5m"). A negative component shows as 0.
class TavoUtil {
  public:
    static std::string GetTimeUntilCurrentSeasonEndFormattedText(const TimeSpan& remaining);
    /// As above, but without the days while there are none left.
    static std::string GetTimeUntilCurrentEndFormattedText_DayHourMinFlexible(const TimeSpan& remaining);
    /// Days and hours; at least 1h while any time is left.
    static std::string GetTimeStringMoreThanDayRemaining(const TimeSpan& remaining);
    /// Hours and minutes; at least 1m.
    static std::string GetTimeStringLessThanDayRemaining(const TimeSpan& remaining);
    /// Minutes and two-digit seconds ("5m 07s").
    static std::string GetTimeStringLessThanHourRemaining(const TimeSpan& remaining);
};
