#pragma once
#include <cstdint>
#include <memory>

#include "engine/base/DateTime.h"
#include "engine/base/TimeSpan.h"

/// The one source of wall-clock and real time. The system clock reads the device; the driver and
/// tests put a virtual one in its place with Clock::Set.
class Clock {
  public:
    virtual ~Clock() = default;

    /// The current moment in UTC (kind Utc).
    virtual DateTime UtcNow() = 0;
    /// Local time minus UTC at the given UTC moment (daylight saving included).
    virtual TimeSpan UtcOffset(DateTime utc) = 0;
    /// Seconds since an arbitrary start; never goes back.
    virtual double RealtimeSeconds() = 0;
    /// Strictly increasing across all calls in the process: no value comes twice. Seeds come from it.
    virtual int64_t TickCount() = 0;

    /// Local now (kind Local): UtcNow() moved by UtcOffset() at that moment.
    virtual DateTime Now();

    static Clock& current();
    /// Replaces the clock; null restores the system clock.
    static void Set(std::shared_ptr<Clock> clock);
    static std::shared_ptr<Clock> shared();
};

/// The device: the system's real-time clock, the process's time zone, a steady clock.
class SystemClock : public Clock {
  public:
    DateTime UtcNow() override;
    TimeSpan UtcOffset(DateTime utc) override;
    double RealtimeSeconds() override;
    int64_t TickCount() override;
};

/// A clock that moves only when told to, for the driver and tests. The tick count still never repeats.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(DateTime utcNow = DateTime(2024, 1, 1, 12, 0, 0, DateTimeKind::Utc),
                         TimeSpan utcOffset = TimeSpan::Zero)
        : utcNow_(DateTime::SpecifyKind(utcNow, DateTimeKind::Utc)), offset_(utcOffset) {}

    DateTime UtcNow() override { return utcNow_; }
    TimeSpan UtcOffset(DateTime) override { return offset_; }
    double RealtimeSeconds() override { return realtime_; }
    int64_t TickCount() override { return ++tick_; }
    /// The date is read many times a frame while the clock stands still: the local moment is worked out
    /// once after each move, at the first reading, so that an unrepresentable one still throws there.
    DateTime Now() override {
        if (!localKnown_) {
            local_ = DateTime::SpecifyKind(utcNow_ + offset_, DateTimeKind::Local);
            localKnown_ = true;
        }
        return local_;
    }

    void SetUtcNow(DateTime utc) {
        utcNow_ = DateTime::SpecifyKind(utc, DateTimeKind::Utc);
        localKnown_ = false;
    }
    void SetUtcOffset(TimeSpan offset) {
        offset_ = offset;
        localKnown_ = false;
    }
    /// Moves both the wall clock and real time.
    void Advance(TimeSpan span) {
        utcNow_ = utcNow_ + span;
        realtime_ += span.totalSeconds();
        localKnown_ = false;
    }
    void AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }
    /// Moves only the wall clock, as a user changing the device's date does.
    void ShiftWallClock(TimeSpan span) {
        utcNow_ = utcNow_ + span;
        localKnown_ = false;
    }

  private:
    DateTime utcNow_;
    TimeSpan offset_;
    double realtime_ = 0;
    int64_t tick_ = 0;
    DateTime local_;
    bool localKnown_ = false;
};
