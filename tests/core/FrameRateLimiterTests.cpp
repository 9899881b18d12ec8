/*
 * Checks the frame rate limiter: which steps a refresh rate yields, how idle time lowers the
 * target rate, how blockers hold it, and how a bad frame time is reported. The limiter tests build
 * one with Make, feed it simulated frames and mostly read the static target rate. Nothing waits on
 * real time: Run supplies the deltas and the manual clock of CoreTest supplies the date. The last
 * test covers the separate tracker, which needs no fixture.
 */
#include "CoreTestSupport.h"
#include "core/framerate/KivoFrameRateLimiter.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"

namespace {

using Steps = std::vector<KivoFrameRateLimiter::Step>;

class FrameRateLimiterTest : public CoreTest, public Lifetime {
  protected:
    std::unique_ptr<KivoFrameRateLimiter> Make(int refreshRate, const Steps* steps = nullptr) {
        return KivoFrameRateLimiter::Create(steps, refreshRate);
    }
    // Feeds frames of 0.1 s. The small margin absorbs rounding in the running sum, so that 0.5 s
    // makes five frames and not a sixth.
    static void Run(KivoFrameRateLimiter& l, float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) l.DoUpdate(KivoTimeVals(0.1f, 0.1f));
    }
};

TEST_F(FrameRateLimiterTest, RefreshRatesPickTheirSteps) {
    // 165 Hz yields its third and its fifth, 55 and 33, while 100 Hz gets the same 60 and 30 as
    // 120 Hz although neither divides 100.
    const std::pair<int, Steps> cases[] = {
        {120, {{0, 60}, {0, 30}}}, {100, {{0, 60}, {0, 30}}}, {165, {{0, 55}, {0, 33}}}, {90, {{0, 90}, {0, 30}}}};
    for (auto& [rate, steps] : cases) EXPECT_EQ(Make(rate)->timeFramerateSteps, steps) << rate;
    // A list with a single step is not used as given: at 90 Hz its 45 is replaced by two steps of
    // 90.
    Steps one{{0, 45}};
    auto limiter = Make(90, &one);
    EXPECT_EQ(limiter->timeFramerateSteps, (Steps{{0, 90}, {0, 90}}));
    Run(*limiter, 5);
    EXPECT_EQ(KivoFrameRateLimiter::targetFrameRate(), 90);
    EXPECT_EQ(KivoFrameRateLimiter::RoundedRefreshRate(59.94, 1.0), 60);
    EXPECT_EQ(KivoFrameRateLimiter::RoundedRefreshRate(145, 2), 72);  // 72.5 goes to the even neighbour
}

TEST_F(FrameRateLimiterTest, IdleTimeStepsTheRateDownAndActivityBringsItBack) {
    // The first number of a step counts seconds from when the timer ran out, not from the step
    // before. With a timer of 15 s, 30 is due at 15 s, 20 at 25 s and 10 at 75 s.
    Steps steps{{0, 60}, {0, 30}, {10, 20}, {60, 10}};
    auto limiter = Make(60, &steps);
    int started = 0, stopped = 0;
    KivoFrameRateLimiter::OnFrameRateLimiterStarted += {this, [&started] { ++started; }};
    KivoFrameRateLimiter::OnFrameRateLimiterStopped += {this, [&stopped] { ++stopped; }};
    limiter->ResetTimer(15);
    Run(*limiter, 14.9f);
    EXPECT_EQ(KivoFrameRateLimiter::targetFrameRate(), 60);
    Run(*limiter, 0.2f);
    EXPECT_EQ(KivoFrameRateLimiter::targetFrameRate(), 30);
    Run(*limiter, 10);
    EXPECT_EQ(KivoFrameRateLimiter::targetFrameRate(), 20);
    Run(*limiter, 50);
    EXPECT_EQ(KivoFrameRateLimiter::targetFrameRate(), 10);
    // One event for each step down: 60 to 30, 30 to 20, 20 to 10. The way back to 60 raises a
    // single stop event.
    EXPECT_EQ(started, 3);
    limiter->ResetTimer(5);
    EXPECT_EQ(KivoFrameRateLimiter::targetFrameRate(), 60);
    EXPECT_FLOAT_EQ(limiter->timerCount, 5);
    limiter->ResetTimer(2);  // the larger remaining time stays
    EXPECT_FLOAT_EQ(limiter->timerCount, 5);
    EXPECT_EQ(stopped, 1);
    KivoFrameRateLimiter::SetFrameRate(60);
    EXPECT_EQ(stopped, 1);  // no change, no event
}

TEST_F(FrameRateLimiterTest, BlockersHoldStepZeroAndFreezeTheTimer) {
    auto limiter = Make(60);
    bool block = false;
    KivoFrameRateLimiter::Blocker blocker{this, [&block] { return block; }};
    limiter->AddFrameRateLimiterBlocker(blocker);
    limiter->AddFrameRateLimiterBlocker(blocker);
    EXPECT_EQ(limiter->frameRateLimiterBlockers.size(), 1u);
    limiter->ResetTimer(1);
    Run(*limiter, 0.5f);
    // Half of the one-second timer is left here. Five blocked seconds take nothing from it, and
    // the 0.6 s after the block ends run it out.
    block = true;
    Run(*limiter, 5);
    EXPECT_TRUE(limiter->IsBlocked());
    EXPECT_FLOAT_EQ(limiter->timerCount, 0.5f);
    EXPECT_EQ(KivoFrameRateLimiter::targetFrameRate(), 60);
    block = false;
    Run(*limiter, 0.6f);
    EXPECT_FALSE(limiter->IsBlocked());
    EXPECT_EQ(KivoFrameRateLimiter::targetFrameRate(), 30);
    limiter->RemoveFrameRateLimiterBlocker(blocker);
    EXPECT_TRUE(limiter->frameRateLimiterBlockers.empty());
}

TEST_F(FrameRateLimiterTest, ABadFrameTimeIsReportedOncePerDay) {
    auto limiter = Make(60);
    limiter->rollingWindowTime = 1;  // 60 frames
    for (int i = 0; i < 61; ++i) limiter->CheckDevicePerformance(KivoTimeVals(1 / 60.f, 1 / 60.f));
    EXPECT_NEAR(limiter->deltaTimeBaseline, 1 / 60.f, 1e-6);
    // The cap of 600 frames ends the loop even if no report comes, so the test then fails instead
    // of hanging.
    for (int i = 0; i < 600 && !limiter->hasLoggedBadAdToday; ++i) {
        limiter->CheckDevicePerformance(KivoTimeVals(0.1f, 0.1f));
    }
    EXPECT_TRUE(limiter->hasLoggedBadAdToday);
    EXPECT_EQ(limiter->lastBadAdDateTime, KivoDateTime::Now());

    // Saved and loaded the same day: no second report; the next day: a new one may go.
    KivoDictionaryStorage store;
    limiter->SaveMyData(store);
    auto restarted = Make(60);
    restarted->LoadMyData(store);
    EXPECT_TRUE(restarted->hasLoggedBadAdToday);
    clock_->Advance(TimeSpan(1, 0, 0, 0));
    // The same store is loaded again: the flag follows from the saved date compared with the
    // clock, not from a stored yes or no.
    restarted->LoadMyData(store);
    EXPECT_FALSE(restarted->hasLoggedBadAdToday);
    KivoDictionaryStorage empty;
    restarted->LoadMyData(empty);
    EXPECT_EQ(restarted->lastBadAdDateTime, DateTime::MinValue);
}

TEST(FrameRateTracker, MeasuresOverEachSecond) {
    KivoFrameRateTracker tracker;
    // 0.03125 is exactly 1/32, so 31 frames add up to 0.96875 s and the 32nd completes the second
    // without rounding, which allows the exact comparison.
    for (int i = 0; i < 31; ++i) tracker.DoUpdate(KivoTimeVals(0.03125f, 0.03125f));
    EXPECT_EQ(tracker.fps(), 0.0f);
    tracker.DoUpdate(KivoTimeVals(0.03125f, 0.03125f));
    EXPECT_EQ(tracker.fps(), 32.0f);
}

}  // namespace
