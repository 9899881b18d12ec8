/*
 * Ticks the timers and the state machine by hand and checks what they call and when. A started
 * timer waits in the manager until a tick takes it in, and from then on each tick moves it by real
 * time, or by one frame for frame timers. Callbacks carry an owner and are skipped once it is
 * gone. The state machine tests record the hooks of each state in a shared trace and compare their
 * order.
 */
#include <limits>

#include "CoreTestSupport.h"
#include "core/timers/KivoStateMachine.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Node.h"

namespace {

class TimerTest : public CoreTest, public Lifetime {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        timers = Node::Create("timers")->AddComponent<KivoTimerManager>();
    }
    /// A tick whose game delta is capped as the game manager caps it.
    void Tick(float realDelta) { timers->DoUpdate(KivoTimeVals(std::min(realDelta, 0.2f), realDelta)); }
    // The fixture is the callback's owner. The counter is held by reference, so it must outlive
    // the ticks.
    KivoTimerBase::OnTimerCompleteCallback Count(int& n) {
        return {this, [&n](KivoTimerBase&) { ++n; }};
    }
    KivoTimerManager* timers = nullptr;
};

TEST_F(TimerTest, CountdownAndCountupEndExactlyOnTarget) {
    int down = 0, up = 0;
    auto countdown = timers->StartCountdownTimer(1.0f, Count(down));
    auto countup = timers->StartCountupTimer(2.0f, Count(up));
    // Three ticks of 0.4 make 1.2 s, so the countdown ends on the third and is held at 0 rather
    // than -0.2. The count-up stands at 1.95 after the next tick and then ends at 2.0, not 2.7.
    Tick(0.4f);
    Tick(0.4f);
    EXPECT_EQ(down, 0);
    Tick(0.4f);
    EXPECT_EQ(down, 1);
    EXPECT_EQ(countdown->time(), 0.0f);
    EXPECT_EQ(countdown->currentState(), KivoTimerBase::States::Stop);
    Tick(0.75f);
    EXPECT_EQ(up, 0);
    Tick(0.75f);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(countup->time(), 2.0f);
    Tick(5.0f);
    EXPECT_EQ(down + up, 2);
}

TEST_F(TimerTest, TimersRunOnRealTimeNotCappedGameTime) {
    int done = 0;
    auto timer = timers->StartCountdownTimer(1.0f, Count(done));
    // This tick carries 0.2 s of game time and 0.5 s of real time. On game time 0.8 would be left.
    Tick(0.5f);
    EXPECT_FLOAT_EQ(timer->time(), 0.5f);
}

TEST_F(TimerTest, AStopwatchRunsUntilStopped) {
    auto watch = timers->StartCountupTimer(KivoCountupTimer::INFINITE_COUNT_UP_TIME, nullptr);
    for (int i = 0; i < 100; ++i) Tick(10.0f);
    EXPECT_FLOAT_EQ(watch->time(), 1000.0f);
    watch->Stop();
    Tick(10.0f);
    EXPECT_FLOAT_EQ(watch->time(), 1000.0f);
}

TEST_F(TimerTest, IntervalFiresOncePerWholeIntervalEvenInOneLongFrame) {
    int fired = 0;
    auto interval = timers->StartIntervalTimer(1.0f, Count(fired));
    // 3.5 s passes the marks 1, 2 and 3, so the callback runs three times and the next mark is
    // 4.0.
    Tick(3.5f);
    EXPECT_EQ(fired, 3);
    EXPECT_FLOAT_EQ(interval->nextIntervalTime(), 4.0f);
    // A callback that stops it midway does not stop the firings already due in that tick.
    int fired2 = 0;
    Shared<KivoIntervalTimer> stopping;
    stopping = timers->StartIntervalTimer(1.0f, {this, [&fired2](KivoTimerBase& t) {
                                                     ++fired2;
                                                     t.Stop();
                                                 }});
    Tick(2.5f);
    EXPECT_EQ(fired2, 2);
    Tick(2.0f);
    EXPECT_EQ(fired2, 2);
    EXPECT_THROW(KivoIntervalTimer(0.0f, nullptr), ArgumentOutOfRangeException);
}

TEST_F(TimerTest, FrameTimersCountTheTickThatTakesThemIn) {
    std::vector<int> completedAt;
    int tick = 0;
    // The callback reads tick by reference when it runs, but keeps its own n. The sum tells both:
    // 303 is the three-frame timer ending on tick 3.
    for (int n : {0, 1, 3}) {
        timers->StartFrameTimer(
            n, {this, [&completedAt, &tick, n](KivoTimerBase&) { completedAt.push_back(n * 100 + tick); }});
    }
    for (tick = 1; tick <= 4; ++tick) timers->DoUpdate(KivoTimeVals::ZERO);
    EXPECT_EQ(completedAt, (std::vector<int>{1, 101, 303}));
}

TEST_F(TimerTest, PauseResumeStopAndRestartRules) {
    int done = 0;
    // Made directly and not through the manager, so no tick moves it until Start puts it in
    // timersToAdd.
    auto timer = MakeShared<KivoCountdownTimer>(1.0f, Count(done));
    Tick(0.5f);  // not started: nothing happens
    EXPECT_EQ(timer->time(), 1.0f);
    timer->Start();
    timer->Start();  // waiting to be taken in: added once
    EXPECT_EQ(timers->timersToAdd.size(), 1u);
    Tick(0.25f);
    timer->Pause();
    Tick(0.25f);
    EXPECT_FLOAT_EQ(timer->time(), 0.75f);
    timer->Resume();
    Tick(0.25f);
    EXPECT_FLOAT_EQ(timer->time(), 0.5f);
    timer->Stop();
    Tick(1.0f);
    EXPECT_EQ(done, 0);
    timer->Start();  // a stopped timer stays stopped
    Tick(1.0f);
    EXPECT_EQ(timer->currentState(), KivoTimerBase::States::Stop);
    EXPECT_EQ(done, 0);
    // Runs the callback even though the timer has already stopped, which Stop by itself did not
    // do.
    timer->StopAndCallCompleteDelegate();
    EXPECT_EQ(done, 1);

    // A timer that no Shared holds refuses to start.
    KivoCountdownTimer onStack(1.0f, nullptr);
    EXPECT_THROW(onStack.Start(), InvalidOperationException);
}

TEST_F(TimerTest, ATimerStartedFromACallbackRunsFromTheNextTick) {
    Shared<KivoCountdownTimer> second;
    auto first = timers->StartCountdownTimer(
        0.1f, {this, [this, &second](KivoTimerBase&) { second = timers->StartCountdownTimer(1.0f, nullptr); }});
    // The second timer is made during this tick and loses none of its 0.5 s. It is first moved by
    // the next tick.
    Tick(0.5f);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->time(), 1.0f);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(second->time(), 0.5f);
}

TEST_F(TimerTest, ACallbackWhoseOwnerIsGoneIsSkipped) {
    int done = 0;
    {
        // The owner goes at the end of the block, before the tick that ends the timer, so the
        // timer runs out without a call.
        auto owner = std::make_unique<Lifetime>();
        timers->StartCountdownTimer(0.1f, {owner.get(), [&done](KivoTimerBase&) { ++done; }});
    }
    Tick(1.0f);
    EXPECT_EQ(done, 0);
}

struct Step : KivoState {
    // The states of one machine share this list, so it shows the order across them. It must
    // outlive the states.
    std::vector<std::string>& trace;
    std::string name;
    bool canExit = true;
    Step(std::vector<std::string>& t, std::string n) : trace(t), name(std::move(n)) {}
    void DoFirstUpdate() override { trace.push_back("enter " + name); }
    void DoUpdate(KivoTimeVals) override { trace.push_back("tick " + name); }
    bool CanExit() override { return canExit; }
    void DoExit() override { trace.push_back("exit " + name); }
};

TEST(StateMachine, GuardedAndForcedSwitches) {
    std::vector<std::string> trace;
    KivoStateMachine machine;
    auto a = MakeShared<Step>(trace, "a");
    auto b = MakeShared<Step>(trace, "b");
    EXPECT_TRUE(machine.SwitchToState(a));
    a->canExit = false;
    EXPECT_FALSE(machine.SwitchToState(b));
    machine.DoUpdate(KivoTimeVals::ONE);
    a->canExit = true;
    EXPECT_TRUE(machine.SwitchToState(Shared<KivoState>(a)));  // already current: true, no hooks
    // The switches run the enter and exit hooks themselves: b is entered and left with no DoUpdate
    // between, so it leaves no tick in the trace.
    machine.ForceSwitchToState(b);
    machine.SwitchToState(nullptr);
    machine.DoUpdate(KivoTimeVals::ONE);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter a", "tick a", "exit a", "enter b", "exit b"}));
    EXPECT_FALSE(machine.currentState());
}

TEST(TimeVals, ProductIsComponentwise) {
    KivoTimeVals x(0.2f, 0.5f);
    EXPECT_EQ(KivoTimeVals::ZERO * x, KivoTimeVals::ZERO);
    EXPECT_EQ(KivoTimeVals::ONE * x, x);
    KivoTimeVals p = x * KivoTimeVals(2.0f, 3.0f);
    EXPECT_FLOAT_EQ(p.deltaGameTime(), 0.4f);
    EXPECT_FLOAT_EQ(p.deltaRealTime(), 1.5f);
}

}  // namespace

namespace {
// What a timer tells the app's loop, which may sleep until the nearest one is due.
TEST_F(TimerTest, EachTimerKnowsHowLongUntilItNextCallsBack) {
    auto countdown = timers->StartCountdownTimer(1.0f, nullptr);
    auto countup = timers->StartCountupTimer(2.0f, nullptr);
    auto watch = timers->StartCountupTimer(KivoCountupTimer::INFINITE_COUNT_UP_TIME, nullptr);
    auto interval = timers->StartIntervalTimer(0.75f, nullptr);
    auto frames = timers->StartFrameTimer(3, nullptr);
    Tick(0.5f);
    // At 0.5 s the interval timer is due at 0.75, so 0.25 is left. At 1.0 s it has fired and is
    // next due at 1.5, so 0.5 is left.
    EXPECT_FLOAT_EQ(countdown->SecondsLeft(), 0.5f);
    EXPECT_FLOAT_EQ(countup->SecondsLeft(), 1.5f);
    EXPECT_EQ(watch->SecondsLeft(), std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(interval->SecondsLeft(), 0.25f);
    EXPECT_EQ(frames->SecondsLeft(), 0.0f) << "counts frames: every one is needed";
    Tick(0.5f);
    EXPECT_FLOAT_EQ(interval->SecondsLeft(), 0.5f) << "the next interval";
}
}  // namespace
