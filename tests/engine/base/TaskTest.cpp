/*
 * Steps a TaskScheduler by hand and checks when its coroutines resume, stop and free what they
 * hold. Frames owns the scheduler and both clocks; each Step moves the clocks, opens the new
 * frame, runs the waiting routines and then those waiting for the end of the frame. The routines
 * append to a log or count their steps, so the tests read the order of events from plain values.
 */
#include <gtest/gtest.h>

#include "engine/base/Task.h"
#include "support/Testing.h"

namespace {
struct Owner : Lifetime {
    void Die() { EndLife(); }
};

// Drives a scheduler the way the scene does: one frame at a time, fixed steps of game time.
struct Frames {
    TaskScheduler s;
    uint64_t frame = 1;
    double game = 0, real = 0;
    Frames() { s.BeginFrame(frame, game, real); }
    void Step(double gameDelta = 0.1, double realDelta = 0.1) {
        game += gameDelta;
        real += realDelta;
        s.BeginFrame(++frame, game, real);
        s.RunRoutines();
        s.RunEndOfFrame();
    }
};

Task Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await NextFrame{};
    log.push_back("child end");
}

Task Parent(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame{};
    log.push_back("frame");
    // The child's first step runs at once, in the same frame as the line above, and the parent
    // goes on in the very frame the child ends.
    co_await Child(log);
    log.push_back("after child");
    co_await EndOfFrame{};
    log.push_back("end of frame");
    co_await Seconds(0.25f);
    log.push_back("seconds");
}
}  // namespace

TEST(Task, StepsInFrameOrder) {
    Frames f;
    std::vector<std::string> log;
    TaskHandle h = f.s.Start(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // the first step runs inside Start
    f.Step();
    EXPECT_EQ(log.back(), "child start");
    f.Step();
    // RunRoutines resumes the child, which hands back to the parent, and RunEndOfFrame then
    // resumes the parent once more within the same step. The 0.25 s wait thus begins at game time
    // 0.2, and the steps below reach 0.3, 0.4 and 0.5, the first time past 0.45.
    EXPECT_EQ(log,
              (std::vector<std::string>{"start", "frame", "child start", "child end", "after child", "end of frame"}));
    f.Step();  // 0.1 s of the 0.25
    f.Step();
    EXPECT_EQ(log.back(), "end of frame");
    EXPECT_TRUE(f.s.IsRunning(h));
    f.Step();
    EXPECT_EQ(log.back(), "seconds");
    EXPECT_FALSE(f.s.IsRunning(h));
    EXPECT_EQ(f.s.count(), 0u);
}

TEST(Task, RealTimeAndPredicates) {
    Frames f;
    bool flag = false;
    std::vector<int> log;
    // Captures live in the lambda object, not in the coroutine's frame, so the lambda must be a
    // named local that outlives each resume.
    auto waits = [&]() -> Task {
        co_await Seconds(1.0f, TimeBase::Real);
        log.push_back(1);
        co_await WaitUntil([&] { return flag; });
        log.push_back(2);
        co_await WaitWhile([&] { return flag; });
        log.push_back(3);
    };
    f.s.Start(waits());
    f.Step(0, 0.5);  // game time frozen, real time moves
    EXPECT_TRUE(log.empty());
    f.Step(0, 0.5);
    EXPECT_EQ(log, (std::vector<int>{1}));
    f.Step();
    f.Step();
    EXPECT_EQ(log.size(), 1u);
    flag = true;
    f.Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    f.Step();
    EXPECT_EQ(log.size(), 2u);
    flag = false;
    f.Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST(Task, StoppingAndOwners) {
    Frames f;
    int steps = 0;
    auto counting = [&]() -> Task {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    };
    Owner owner;
    TaskHandle a = f.s.Start(counting(), &owner);
    TaskHandle b = f.s.Start(counting());
    f.Step();
    // Each routine counts once inside Start and once in the step: 2 + 2.
    EXPECT_EQ(steps, 4);
    owner.Die();  // its routine is dropped without another step
    f.Step();
    EXPECT_EQ(steps, 5);
    EXPECT_FALSE(f.s.IsRunning(a));
    EXPECT_TRUE(f.s.Stop(b));
    EXPECT_FALSE(f.s.Stop(b));
    f.Step();
    EXPECT_EQ(steps, 5);

    // A routine that stops itself finishes its current step, then never runs again.
    TaskHandle self;
    auto selfStopping = [&]() -> Task {
        // self is assigned only when Start returns, and Start runs the first step itself, so the
        // routine must wait once before it can use the handle.
        co_await NextFrame{};
        f.s.Stop(self);
        ++steps;
        co_await NextFrame{};
        ++steps;
    };
    self = f.s.Start(selfStopping());
    f.Step();
    f.Step();
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(f.s.count(), 0u);
}

TEST(Task, StartedInsideARoutineWaitsForTheNextPass) {
    Frames f;
    std::vector<std::string> log;
    auto inner = [&]() -> Task {
        log.push_back("inner 1");
        co_await NextFrame{};
        log.push_back("inner 2");
    };
    auto outer = [&]() -> Task {
        co_await NextFrame{};
        f.s.Start(inner());
        log.push_back("outer");
    };
    f.s.Start(outer());
    f.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"inner 1", "outer"}));
    f.Step();
    EXPECT_EQ(log.back(), "inner 2");
}

TEST(Task, ExceptionsAreLoggedAndEndTheRoutine) {
    Frames f;
    bool caught = false;
    auto thrower = []() -> Task {
        co_await NextFrame{};
        throw InvalidOperationException("boom in child");
    };
    auto catcher = [&]() -> Task {
        try {
            co_await thrower();
        } catch (const InvalidOperationException&) {
            caught = true;
        }
    };
    f.s.Start(catcher());
    f.Step();
    EXPECT_TRUE(caught);

    ExpectError("boom at top");
    auto top = []() -> Task {
        co_await NextFrame{};
        throw InvalidOperationException("boom at top");
    };
    TaskHandle h = f.s.Start(top(), nullptr, "top");
    f.Step();
    EXPECT_FALSE(f.s.IsRunning(h));
    EXPECT_EQ(f.s.count(), 0u);
}

TEST(Task, DestroyingTheSchedulerFreesSuspendedRoutines) {
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    {
        Frames f;
        // The pointer is a parameter, so it is moved into the coroutine's frame; from then on that
        // frame holds the only reference, and watch expires when the frame is destroyed.
        auto holder = [](std::shared_ptr<int> keep) -> Task {
            co_await NextFrame{};
            co_await NextFrame{};
            (void)keep;
        };
        f.s.Start(holder(std::move(alive)));
        f.Step();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

// A frame's destructor that stops another routine must not pull the list from under the scheduler.
TEST(Task, StoppingFromADestructorIsSafe) {
    Frames f;
    TaskHandle other;
    struct StopsOnDestroy {
        TaskScheduler* s;
        TaskHandle* h;
        bool armed = true;
        StopsOnDestroy(TaskScheduler* s_, TaskHandle* h_) : s(s_), h(h_) {}
        // Making the coroutine moves the parameter into its frame. The moved-from object must be
        // disarmed, or its destructor would stop the other routine before the test gets there.
        StopsOnDestroy(StopsOnDestroy&& o) noexcept : s(o.s), h(o.h) { o.armed = false; }
        ~StopsOnDestroy() {
            if (armed) s->Stop(*h);
        }
    };
    auto waiting = []() -> Task {
        for (;;) co_await NextFrame{};
    };
    auto guarded = [](StopsOnDestroy) -> Task {
        for (;;) co_await NextFrame{};
    };
    other = f.s.Start(waiting());
    TaskHandle first = f.s.Start(guarded(StopsOnDestroy{&f.s, &other}));
    f.s.Start(waiting());
    f.Step();
    EXPECT_TRUE(f.s.IsRunning(other));
    // Destroying the first routine's frame runs the guard, which calls Stop again from inside this
    // Stop. Of three routines one is left, and the last step walks the list once more.
    EXPECT_TRUE(f.s.Stop(first));
    EXPECT_FALSE(f.s.IsRunning(other));
    EXPECT_EQ(f.s.count(), 1u);
    f.Step();
}
