/*
 * Checks three things about time: yearly event periods, distances between two times, and a clock
 * fed by a server. The period and distance tests work on plain values, some with a clock set by
 * hand. The server tests hand answers straight to the manager's HandleTimeResponse and then move
 * two sources of time apart: the device's wall clock through clock_, and the real-time counter
 * through PassRealTime. The server time must follow the counter and the device's UTC offset, but
 * not the wall clock.
 */
#include "CoreTestSupport.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoEventPeriod.h"
#include "core/time/KivoServerTimeManager.h"
#include "core/time/KivoTimeSpan.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "support/SummerTimeClock.h"

namespace {

// The year comes last and defaults to 2024, a leap year, so 29 February exists.
DateTime Day(int month, int day, int year = 2024) { return DateTime(year, month, day); }

TEST(EventPeriod, DaysInsideAPeriodAcrossTheYearEndAndAroundHoles) {
    struct Case {
        KivoEventPeriod period;
        std::vector<std::pair<int, int>> inside, outside;  // month, day
    };
    // The second period wraps the year end: 31 December and 1 January are inside, while 6 January
    // and 14 December are not.
    std::vector<Case> cases = {
        {KivoEventPeriod(12, 1, 12, 31), {{12, 1}, {12, 31}}, {{11, 30}, {1, 1}}},
        {KivoEventPeriod(12, 15, 1, 5), {{12, 31}, {1, 1}, {1, 5}, {12, 15}}, {{1, 6}, {12, 14}}},
        {KivoEventPeriod(3, 10, 3, 10), {{3, 10}}, {{3, 9}, {3, 11}}},
        {KivoEventPeriod(2, 28, 3, 1), {{2, 28}, {2, 29}, {3, 1}}, {{2, 27}, {3, 2}}},
    };
    for (auto& c : cases) {
        // KivoDayMonth takes the day first, while the periods above take the month first.
        for (auto [m, d] : c.inside) EXPECT_TRUE(c.period.ContainsDayMonth(KivoDayMonth(d, m))) << m << "/" << d;
        for (auto [m, d] : c.outside) EXPECT_FALSE(c.period.ContainsDayMonth(KivoDayMonth(d, m))) << m << "/" << d;
    }

    KivoEventPeriod december(12, 1, 12, 31);
    // The embedded period cuts a hole: 25 December is out, while 23 and 27 December on either side
    // stay in. Passing true to ContainsDate ignores the hole.
    ASSERT_TRUE(december.AddEmbeddedPeriod(MakeShared<KivoEventPeriod>(12, 24, 12, 26)));
    EXPECT_FALSE(december.ContainsDate(Day(12, 25)));
    EXPECT_TRUE(december.ContainsDate(Day(12, 25), true));
    EXPECT_TRUE(december.ContainsDate(Day(12, 23)));
    EXPECT_TRUE(december.ContainsDate(Day(12, 27)));
    EXPECT_EQ(december.embeddedPeriods().size(), 1u);
}

TEST(EventPeriod, PeriodsThatWouldEmbedEachOtherAreRefused) {
    auto a = MakeShared<KivoEventPeriod>(12, 1, 12, 31);
    auto b = MakeShared<KivoEventPeriod>(12, 1, 12, 31);
    auto c = MakeShared<KivoEventPeriod>(12, 10, 12, 12);
    EXPECT_TRUE(a->AddEmbeddedPeriod(b));
    // An embedding that leads back to its start is refused, whether directly, through a third
    // period or with itself. Otherwise a lookup that follows the holes would go round without end.
    EXPECT_FALSE(b->AddEmbeddedPeriod(a));
    EXPECT_TRUE(b->AddEmbeddedPeriod(c));
    EXPECT_FALSE(c->AddEmbeddedPeriod(a));  // a holds c through b
    EXPECT_FALSE(a->AddEmbeddedPeriod(a));
    EXPECT_TRUE(a->ContainsDate(Day(12, 11)));  // a hole of a hole is inside again, and the lookup ends
}

TEST(EventPeriod, ContainedPeriodsAndStartYears) {
    KivoEventPeriod winter(12, 15, 1, 5);
    EXPECT_TRUE(winter.ContainsEventPeriod(KivoEventPeriod(12, 20, 1, 2)));
    // 1 to 10 January begins inside the winter but runs five days past its end, so it is not
    // contained.
    EXPECT_FALSE(winter.ContainsEventPeriod(KivoEventPeriod(1, 1, 1, 10)));
    // 3 January 2025 belongs to the winter that began on 15 December 2024. The June date lies in
    // no winter and gives year 1.
    EXPECT_EQ(winter.GetStartYearForDate(Day(1, 3, 2025)), 2024);
    EXPECT_EQ(winter.GetStartYearForDate(Day(12, 20, 2024)), 2024);
    EXPECT_EQ(winter.GetStartYearForDate(Day(6, 1, 2024)), 1);
}

TEST(TimeSpans, ExactAndCalendarDistance) {
    // Two hours pass, yet the dates are a day apart because midnight falls between them.
    KivoTimeSpan span(DateTime(2024, 3, 1, 23, 0, 0), DateTime(2024, 3, 2, 1, 0, 0));
    EXPECT_EQ(span.spanBetweenTimes, TimeSpan(2, 0, 0));
    EXPECT_EQ(span.spanBetweenDates, TimeSpan(1, 0, 0, 0));
}

TEST(TimeSpans, RealTimeAcrossASummerTimeChange) {
    // Half past midnight local on the day the clocks change: the next midnight is 22:30 away in
    // New York in spring and 24:30 in London in autumn, not the 23:30 the clock faces say.
    struct Case {
        // For New York, 05:30 UTC is 00:30 at five hours behind. The next midnight, at four hours
        // behind, is 04:00 UTC, which is 22:30 later.
        std::shared_ptr<SummerTimeClock> clock;
        TimeSpan untilMidnight;
    } cases[] = {
        {SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 14, 5, 30, 0, DateTimeKind::Utc)), TimeSpan(22, 30, 0)},
        {SummerTimeClock::LondonAutumn(DateTime(2027, 10, 30, 23, 30, 0, DateTimeKind::Utc)), TimeSpan(24, 30, 0)},
    };
    // Where the clocks go forward at midnight (the Azores, 28 March 2027), the day starts when they
    // jump: half an hour after 23:30, though the local clock never shows 00:00.
    {
        // The offset goes from -1 hour to zero at 01:00 UTC, so 00:30 UTC reads as 23:30. Local
        // 00:00 and 01:00 then stand for the same instant, which is why both distances below are
        // 30 minutes.
        Clock::Set(
            std::make_shared<SummerTimeClock>(DateTime(2027, 3, 28, 0, 30, 0, DateTimeKind::Utc), TimeSpan(-1, 0, 0),
                                              DateTime(2027, 3, 28, 1, 0, 0, DateTimeKind::Utc), TimeSpan::Zero));
        const DateTime now = KivoDateTime::Now(), midnight = now.date().AddDays(1);
        EXPECT_EQ(now.hour() * 60 + now.minute(), 23 * 60 + 30);
        EXPECT_EQ(KivoDateTime::RealTimeUntil(midnight), TimeSpan(0, 30, 0));
        EXPECT_EQ(KivoDateTime::RealTimeBetween(now, midnight.AddHours(1)), TimeSpan(0, 30, 0));
    }
    for (const auto& c : cases) {
        Clock::Set(c.clock);
        const DateTime now = KivoDateTime::Now(), midnight = now.date().AddDays(1);
        EXPECT_EQ(now.hour() * 60 + now.minute(), 30);
        EXPECT_EQ(KivoDateTime::RealTimeUntil(midnight), c.untilMidnight);
        EXPECT_EQ(KivoDateTime::RealTimeBetween(now, midnight), c.untilMidnight);
        EXPECT_EQ(KivoDateTime::RealTimeBetween(midnight, now), -c.untilMidnight);
    }
    // Takes away the clock set above, which would otherwise reach the tests that follow.
    Clock::Set(nullptr);
}

class ServerTimeTest : public CoreTest, public Lifetime {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Five hours behind UTC, so a UTC time taken for a local one would fail the comparisons.
        clock_->SetUtcOffset(TimeSpan(-5, 0, 0));
        Time::Reset();
        manager = Node::Create("servertime")->AddComponent<KivoServerTimeManager>();
    }
    // Moves the real-time counter and leaves the wall clock where it is.
    void PassRealTime(double seconds) {
        realtime += seconds;
        Time::BeginFrame(seconds, realtime);
    }
    // The number counts seconds since 1970 and means 1 January 2024, 00:00 UTC.
    static constexpr const char* kGood = "<?xml version=\"1.0\"?><string>1704067200</string>";
    KivoServerTimeManager* manager = nullptr;
    double realtime = 0;
};

TEST_F(ServerTimeTest, WithoutAnAnswerTheDeviceClockAnswers) {
    EXPECT_FALSE(manager->hasEverReceivedServerTime());
    EXPECT_EQ(manager->currentTime(), KivoDateTime::Now());
    EXPECT_FALSE(manager->IsServerTimeAvailableAndTrusted());
}

TEST_F(ServerTimeTest, AnAnswerRunsOnTheRealTimeCounter) {
    PassRealTime(10);
    manager->HandleTimeResponse(true, kGood);
    EXPECT_TRUE(manager->IsServerTimeAvailableAndTrusted());
    clock_->ShiftWallClock(TimeSpan(400, 0, 0, 0));  // the user moves the device's date
    PassRealTime(90);
    // The answer said midnight UTC and 90 seconds have passed on the counter, hence 00:01:30. The
    // 400 days added to the wall clock do not show.
    DateTime expected = DateTime(2024, 1, 1, 0, 1, 30, DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(manager->currentTime(), expected);
    EXPECT_EQ(manager->currentTime().kind(), DateTimeKind::Local);

    // A failed answer untrusts but keeps the clock running from the last good one.
    manager->HandleTimeResponse(false, kGood);
    EXPECT_FALSE(manager->lastRequestSucceeded());
    EXPECT_FALSE(manager->lastRequestTrusted());
    EXPECT_EQ(manager->currentTime(), expected);
}

TEST_F(ServerTimeTest, TheClockFollowsTheDevicesOffsetAfterTheAnswer) {
    // Answered at 01:30 in New York on the night the clocks go forward; an hour on, the device is
    // on summer time and so is the answer. Moving zone later moves it again.
    manager->HandleTimeResponse(true, "<string>1805005800</string>");
    // The answer is 06:30 UTC, or 01:30 at five hours behind. An hour later 07:30 UTC reads 03:30
    // at four hours behind, and 13:15 at 5:45 ahead.
    EXPECT_EQ(manager->currentTime(), DateTime(2027, 3, 14, 1, 30, 0, DateTimeKind::Local));
    clock_->SetUtcOffset(TimeSpan(-4, 0, 0));
    PassRealTime(3600);
    EXPECT_EQ(manager->currentTime(), DateTime(2027, 3, 14, 3, 30, 0, DateTimeKind::Local));
    clock_->SetUtcOffset(TimeSpan(5, 45, 0));
    EXPECT_EQ(manager->currentTime(), DateTime(2027, 3, 14, 13, 15, 0, DateTimeKind::Local));
}

TEST_F(ServerTimeTest, MalformedAnswersFail) {
    for (const char* content : {"<string>12ab</string>", "<string>1704067200", "</string>1<string>", "",
                                "<string></string>", "<string>99999999999999999</string>"}) {
        // A good answer comes first in each pass, so the failure has to come from the content
        // under test and not from the pass before.
        manager->HandleTimeResponse(true, kGood);
        manager->HandleTimeResponse(true, content);
        EXPECT_FALSE(manager->lastRequestSucceeded()) << content;
    }
    // Spaces around the number and a minus sign are accepted: -60 is one minute before 1970.
    manager->HandleTimeResponse(true, "<string> -60 </string>");
    EXPECT_EQ(manager->serverTime(), DateTime(1969, 12, 31, 23, 59, 0, DateTimeKind::Utc).ToLocalTime());
}

TEST_F(ServerTimeTest, WithoutTheServiceRequestsFailAndCallersStillHearBack) {
    std::vector<bool> answers;
    manager->HandleTimeResponse(true, kGood);
    manager->OnResume();
    EXPECT_FALSE(manager->IsServerTimeAvailableAndTrusted());
    // The answer arrives within the call, with ok false and a time of zero ticks, so the caller is
    // not left waiting.
    manager->PerformTimeDependentAction({this, [&answers](const DateTime& t, bool ok) {
                                             answers.push_back(ok);
                                             EXPECT_EQ(t.ticks(), 0);
                                         }});
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(manager->areThereActiveRequestForServerTime());

    manager->HandleTimeResponse(true, kGood);
    manager->PerformTimeDependentAction({this, [&answers](const DateTime&, bool ok) { answers.push_back(ok); }});
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(ServerTimeTest, RequestSpacingCountsFromTheLastRequestSent) {
    // The argument is in minutes. With the request sent at 100 s, 299 s later is one second short
    // of five minutes and 300 s is enough.
    PassRealTime(100);
    manager->FetchLatestTime();
    PassRealTime(299);
    EXPECT_FALSE(manager->HasEnoughTimePassedSinceLastServerTimeRequest(5));
    PassRealTime(1);
    EXPECT_TRUE(manager->HasEnoughTimePassedSinceLastServerTimeRequest(5));
}

}  // namespace
