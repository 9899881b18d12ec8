#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/TimeSpan.h"

struct Culture;

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
/// Sunday 0 ... Saturday 6.
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// How Parse treats a text without a zone and what kind it answers.
enum class DateTimeStyles : unsigned {
    None = 0,
    AllowWhiteSpaces = 1,   // accepted always; kept for callers that name it
    AssumeLocal = 2,        // a text without a zone is local time
    AssumeUniversal = 4,    // a text without a zone is UTC
    AdjustToUniversal = 8,  // the result is converted to UTC
    RoundtripKind = 16,     // "Z" gives Utc, an offset gives Local, none Unspecified
};
inline constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline constexpr bool HasStyle(DateTimeStyles s, DateTimeStyles f) {
    return (static_cast<unsigned>(s) & static_cast<unsigned>(f)) != 0;
}

/// A moment as 100 ns ticks since 0001-01-01 00:00:00, with a kind. MinValue and MaxValue serve as
/// "unset". Comparison looks at the ticks only, never at the kind.
class DateTime {
  public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t FileTimeEpochTicks = 504'911'232'000'000'000;  // 1601-01-01

    constexpr DateTime() = default;
    /// ArgumentOutOfRangeException outside [0, MaxTicks].
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// ArgumentOutOfRangeException for a day that does not exist.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;  // 1970-01-01, Utc

    // From the injectable Clock.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();

    static bool IsLeapYear(int year);
    /// ArgumentOutOfRangeException for a month outside 1..12.
    static int DaysInMonth(int year, int month);
    static bool IsValid(int year, int month, int day);
    static DateTime SpecifyKind(DateTime d, DateTimeKind kind) { return DateTime(d.ticks_, kind, 0); }

    constexpr int64_t ticks() const { return ticks_; }
    constexpr DateTimeKind kind() const { return kind_; }
    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    DayOfWeek dayOfWeek() const { return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
    /// 1 ... 366.
    int dayOfYear() const;
    /// Midnight of the same day, same kind.
    DateTime date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, 0); }
    TimeSpan timeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
    void components(int& year, int& month, int& day) const;

    // Out-of-range results throw ArgumentOutOfRangeException. Fractional amounts round to the
    // nearest millisecond (halves away from zero), so that stored dates stay whole milliseconds.
    DateTime Add(TimeSpan span) const;
    DateTime Subtract(TimeSpan span) const { return Add(-span); }
    TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double v) const;
    DateTime AddSeconds(double v) const;
    DateTime AddMinutes(double v) const;
    DateTime AddHours(double v) const;
    DateTime AddDays(double v) const;
    /// The day is clamped to the end of the target month (31 Jan + 1 month = 28/29 Feb).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    /// Utc stays; Local goes back by the clock's offset; Unspecified is taken as local.
    DateTime ToUniversalTime() const;
    /// Local stays; Utc and Unspecified (taken as UTC) move by the clock's offset.
    DateTime ToLocalTime() const;

    /// Kind in the top two bits: Utc adds 2^62; Local is stored as UTC with bit 63 set.
    int64_t ToBinary() const;
    /// ArgumentException for data no ToBinary gives.
    static DateTime FromBinary(int64_t data);
    /// 100 ns intervals since 1601-01-01 UTC; ArgumentOutOfRangeException before that.
    int64_t ToFileTimeUtc() const;
    int64_t ToFileTime() const { return ToFileTimeUtc(); }
    static DateTime FromFileTimeUtc(int64_t fileTime);
    /// Local time of a file time.
    static DateTime FromFileTime(int64_t fileTime);
    /// Seconds or milliseconds since 1970-01-01 UTC of this moment taken as UTC (a Local one is
    /// converted first), rounded toward negative infinity.
    int64_t ToUnixTimeSeconds() const;
    int64_t ToUnixTimeMilliseconds() const;
    static DateTime FromUnixTimeSeconds(int64_t seconds);
    static DateTime FromUnixTimeMilliseconds(int64_t milliseconds);

    /// Standard formats ("d", "D", "f", "F", "g", "G" (the default), "M", "o"/"O", "r"/"R", "s", "t",
    /// "T", "u", "U", "Y") or a custom pattern (yyyy, MM, MMM, MMMM, dd, ddd, dddd, HH, hh, mm, ss,
    /// f..fffffff, F..FFFFFFF, tt, K, z, zz, zzz, quoted and backslash-escaped literals).
    /// FormatException for a bad format.
    std::string ToString(std::string_view format = {}) const;
    std::string ToString(std::string_view format, const Culture& culture) const;
    std::string ToShortDateString() const;
    std::string ToLongTimeString() const;
    std::string ToIsoString() const { return ToString("o"); }

    /// Lenient reading of ISO 8601 ("2024-03-07", "2024-03-07T10:20:30.1234567Z", with "+02:00"
    /// offsets, a space in place of the T), of the culture's own short date and time form, and of
    /// month names. An offset or "Z" gives a Local result unless styles say otherwise.
    static std::optional<DateTime> TryParse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static std::optional<DateTime> TryParse(std::string_view text, const Culture& culture,
                                            DateTimeStyles styles = DateTimeStyles::None);
    /// As TryParse; FormatException when unreadable.
    static DateTime Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static DateTime Parse(std::string_view text, const Culture& culture, DateTimeStyles styles = DateTimeStyles::None);
    /// The text must match the custom pattern exactly (leading and trailing white space allowed).
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format,
                                                 DateTimeStyles styles = DateTimeStyles::None);
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format, const Culture& culture,
                                                 DateTimeStyles styles);
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateTimeStyles styles = DateTimeStyles::None);

    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Add(-s); }
    TimeSpan operator-(DateTime o) const { return Subtract(o); }
    DateTime& operator+=(TimeSpan s) { return *this = Add(s); }
    DateTime& operator-=(TimeSpan s) { return *this = Add(-s); }
    constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    constexpr auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

  private:
    constexpr DateTime(int64_t ticks, DateTimeKind kind, int) : ticks_(ticks), kind_(kind) {}
    friend struct DateTimeConstants;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

struct DateTimeConstants {
    static constexpr DateTime Make(int64_t ticks, DateTimeKind kind) { return DateTime(ticks, kind, 0); }
};
inline constexpr DateTime DateTime::MinValue = DateTimeConstants::Make(0, DateTimeKind::Unspecified);
inline constexpr DateTime DateTime::MaxValue = DateTimeConstants::Make(DateTime::MaxTicks, DateTimeKind::Unspecified);
inline constexpr DateTime DateTime::UnixEpoch = DateTimeConstants::Make(DateTime::UnixEpochTicks, DateTimeKind::Utc);

/// How the first week of a year is chosen.
enum class CalendarWeekRule { FirstDay, FirstFullWeek, FirstFourDayWeek };

/// Week number (1 ... 53) of the date in the Gregorian calendar, weeks starting on `firstDayOfWeek`.
/// A day before the first week counts in the last week of the year before.
int WeekOfYear(DateTime date, CalendarWeekRule rule, DayOfWeek firstDayOfWeek);

#include "engine/base/EnumNames.h"
ENUM_NAMES(DateTimeKind, Unspecified, Utc, Local)
ENUM_NAMES(CalendarWeekRule, FirstDay, FirstFullWeek, FirstFourDayWeek)
ENUM_NAMES(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday)
