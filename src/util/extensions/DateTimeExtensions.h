#pragma once
#include <cstdint>
#include <string>

#include "engine/base/DateTime.h"

/// Whole units since the Unix epoch (by ticks alone, the kind ignored) and a short numeric date.
class DateTimeExtensions {
  public:
    static constexpr DateTime EPOCH_TIME = DateTime::UnixEpoch;

    static int64_t MillisecondsSinceEpoch(const DateTime& date);
    static int64_t SecondsSinceEpoch(const DateTime& date);
    static int64_t MinutesSinceEpoch(const DateTime& date);
    static int64_t HoursSinceEpoch(const DateTime& date);
    static int64_t DaysSinceEpoch(const DateTime& date);
    /// "M/d/yy", the separator that of the current culture.
    static std::string ToShortDateStringNoLeadingZero(const DateTime& date);
};
