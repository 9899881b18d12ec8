#pragma once
#include "engine/base/Clock.h"

/// A device in a zone whose offset from UTC changes once, at a given moment, as it does when summer
/// time starts or ends. The clock moves only when told to.
class SummerTimeClock final : public Clock {
  public:
    SummerTimeClock(DateTime utcNow, TimeSpan before, DateTime changeUtc, TimeSpan after)
        : now_(DateTime::SpecifyKind(utcNow, DateTimeKind::Utc)), change_(changeUtc), before_(before), after_(after) {}

    DateTime UtcNow() override { return now_; }
    TimeSpan UtcOffset(DateTime utc) override { return utc.ticks() < change_.ticks() ? before_ : after_; }
    double RealtimeSeconds() override { return realtime_; }
    int64_t TickCount() override { return ++tick_; }

    void SetUtcNow(DateTime utc) { now_ = DateTime::SpecifyKind(utc, DateTimeKind::Utc); }
    void Advance(TimeSpan span) {
        now_ = now_ + span;
        realtime_ += span.totalSeconds();
    }

    /// New York, 14 March 2027: 02:00 EST becomes 03:00 EDT.
    static std::shared_ptr<SummerTimeClock> NewYorkSpring(DateTime utcNow) {
        return std::make_shared<SummerTimeClock>(utcNow, TimeSpan(-5, 0, 0),
                                                 DateTime(2027, 3, 14, 7, 0, 0, DateTimeKind::Utc), TimeSpan(-4, 0, 0));
    }
    /// London, 31 October 2027: 02:00 BST becomes 01:00 GMT.
    static std::shared_ptr<SummerTimeClock> LondonAutumn(DateTime utcNow) {
        return std::make_shared<SummerTimeClock>(utcNow, TimeSpan(1, 0, 0),
                                                 DateTime(2027, 10, 31, 1, 0, 0, DateTimeKind::Utc), TimeSpan::Zero);
    }

  private:
    DateTime now_;
    DateTime change_;
    TimeSpan before_;
    TimeSpan after_;
    double realtime_ = 0;
    int64_t tick_ = 0;
};
