/*
 * Turns dates into whole units since the epoch through one shared division, and formats a short
 * date with the current culture.
 */
#include "util/extensions/DateTimeExtensions.h"

#include "engine/base/Culture.h"

namespace {

// With 1e7 ticks to the second, a date 1.5 seconds before the epoch gives -1, not -2, so the
// seconds on both sides of the epoch count as 0.
int64_t Units(const DateTime& date, double ticksPerUnit) {
    double units = static_cast<double>(date.ticks() - DateTimeExtensions::EPOCH_TIME.ticks()) / ticksPerUnit;
    return static_cast<int64_t>(units);  // toward zero
}

}  // namespace

int64_t DateTimeExtensions::MillisecondsSinceEpoch(const DateTime& date) { return Units(date, 1e4); }
int64_t DateTimeExtensions::SecondsSinceEpoch(const DateTime& date) { return Units(date, 1e7); }
int64_t DateTimeExtensions::MinutesSinceEpoch(const DateTime& date) { return Units(date, 6e8); }
int64_t DateTimeExtensions::HoursSinceEpoch(const DateTime& date) { return Units(date, 3.6e10); }
int64_t DateTimeExtensions::DaysSinceEpoch(const DateTime& date) { return Units(date, 8.64e11); }

std::string DateTimeExtensions::ToShortDateStringNoLeadingZero(const DateTime& date) {
    return date.ToString("M/d/yy", Culture::Current());
}
