#pragma once
#include <gtest/gtest.h>
#include <memory>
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

/// A map's twelve-hour blocker armed at 20:00 on the eve of a summer-time change ends at 09:00 after the
/// clocks go forward and at 07:00 after they go back, not at the 08:00 of the clock faces. For any
/// manager that arms it from its latest time seen; the clock is left in the second zone.
template <class Manager>
void ExpectTwelveHourBlockerLastsItsRealHours(Manager& manager) {
    struct Case {
        std::shared_ptr<SummerTimeClock> zone;
        DateTime armed, ends;
    } cases[] = {
        {SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 14, 1, 0, 0, DateTimeKind::Utc)),
         DateTime(2027, 3, 13, 20, 0, 0), DateTime(2027, 3, 14, 9, 0, 0)},
        {SummerTimeClock::LondonAutumn(DateTime(2027, 10, 30, 19, 0, 0, DateTimeKind::Utc)),
         DateTime(2027, 10, 30, 20, 0, 0), DateTime(2027, 10, 31, 7, 0, 0)},
    };
    for (const Case& c : cases) {
        Clock::Set(c.zone);
        manager.latestDateTimeEver = c.armed;
        EXPECT_EQ(manager.GetNextUnblockTime().ToIsoString(), c.ends.ToIsoString());
    }
}
