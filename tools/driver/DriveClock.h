#pragma once
#include <optional>
#include <string>

#include "engine/base/Clock.h"

/// The driver's virtual clock: it moves only when told to, and its zone is either a fixed offset or a
/// named zone of the system's zone data whose offset follows that zone's summer time. The tick count
/// never repeats.
class DriveClock final : public Clock {
  public:
    DriveClock(DateTime utcNow, TimeSpan utcOffset)
        : utcNow_(DateTime::SpecifyKind(utcNow, DateTimeKind::Utc)), offset_(utcOffset) {}

    DateTime UtcNow() override { return utcNow_; }
    TimeSpan UtcOffset(DateTime utc) override;
    double RealtimeSeconds() override { return realtime_; }
    int64_t TickCount() override { return ++tick_; }
    /// Worked out once after each move, at the first reading: the date is read many times a frame.
    DateTime Now() override;

    /// A fixed offset from UTC; drops any named zone.
    void SetUtcOffset(TimeSpan offset);
    /// A named zone ("America/New_York"); false, and no change, when the system knows no such zone.
    bool SetTimeZone(const std::string& name);
    /// The zone's name, or empty on a fixed offset.
    const std::string& timeZone() const { return zone_; }

    /// Moves both the wall clock and real time.
    void AdvanceSeconds(double seconds);
    /// Moves only the wall clock, as a user changing the device's date does.
    void ShiftWallClock(TimeSpan span);

    /// Hours ahead of UTC written "+5:45" or "-11", or an offset in hours ("5.75"); nothing when neither.
    static std::optional<TimeSpan> ParseOffset(const std::string& text);

  private:
    DateTime utcNow_;
    TimeSpan offset_;
    std::string zone_;
    double realtime_ = 0;
    int64_t tick_ = 0;
    DateTime local_;
    bool localKnown_ = false;
};
