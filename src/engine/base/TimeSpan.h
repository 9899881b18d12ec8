#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Culture;

/// A signed duration in 100 ns ticks.
class TimeSpan {
  public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond) {}

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    // Rounded to the nearest millisecond (halves away from zero), like date arithmetic;
    // NaN throws ArgumentException, overflow OverflowException.
    static TimeSpan FromDays(double v);
    static TimeSpan FromHours(double v);
    static TimeSpan FromMinutes(double v);
    static TimeSpan FromSeconds(double v);
    static TimeSpan FromMilliseconds(double v);
    static constexpr TimeSpan FromTicks(int64_t t) { return TimeSpan(t); }

    constexpr int64_t ticks() const { return ticks_; }
    // Components, truncated toward zero; negative for a negative span.
    constexpr int days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }
    constexpr double totalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double totalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double totalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double totalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double totalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    TimeSpan Duration() const;
    TimeSpan Negate() const;
    TimeSpan Add(TimeSpan o) const;
    TimeSpan Subtract(TimeSpan o) const;

    /// "c" (the default: [-][d.]hh:mm:ss[.fffffff]), "g", "G", or a custom pattern of d, h, m, s, f, F
    /// with quoted or backslash-escaped literals (e.g. "hh\\:mm\\:ss"). FormatException on a bad pattern.
    std::string ToString(std::string_view format = {}) const;
    std::string ToString(std::string_view format, const Culture& culture) const;
    /// "[-][d.]hh:mm[:ss[.fffffff]]" or "[-]d"; none when unreadable or out of range.
    static std::optional<TimeSpan> TryParse(std::string_view text);
    /// As TryParse; FormatException when unreadable.
    static TimeSpan Parse(std::string_view text);

    TimeSpan operator+(TimeSpan o) const { return Add(o); }
    TimeSpan operator-(TimeSpan o) const { return Subtract(o); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan& operator+=(TimeSpan o) { return *this = Add(o); }
    TimeSpan& operator-=(TimeSpan o) { return *this = Subtract(o); }
    /// Scaled, rounded to the nearest tick; OverflowException beyond the range.
    TimeSpan operator*(double f) const;
    TimeSpan operator/(double f) const;
    double operator/(TimeSpan o) const { return static_cast<double>(ticks_) / static_cast<double>(o.ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

  private:
    int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
