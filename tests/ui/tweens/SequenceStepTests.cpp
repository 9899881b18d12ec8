/*
 * Drives single steps of a sequence without the queue that would own them. A step receives a
 * completion callback in StartSequence and calls it when its work is done, while cancelling or
 * skipping can end it early. The tests play the queue's part with a callback that writes to a log,
 * so both the number and the order of calls can be compared.
 */
#include "TweenTestSupport.h"

#include "core/timers/KivoTimerManager.h"
#include "ui/tweens/KivoSequenceSteps.h"

namespace {

class StepTest : public TweenTest {
  protected:
    // The timer manager is created after the base set-up and is advanced by calling its DoUpdate
    // directly.
    void SetUp() override {
        TweenTest::SetUp();
        timers = Node::Create("timers")->AddComponent<KivoTimerManager>();
    }
    KivoSequenceableAction::Action Done(const char* text) {
        // Only the pointer is captured, so the text must outlive the callback; the string literals
        // passed here do.
        return {this, [this, text] { log.push_back(text); }};
    }
    std::vector<std::string> log;
    KivoTimerManager* timers = nullptr;
};

TEST_F(StepTest, ActionRunsCleanupThenTheQueuesCompletionOnce) {
    KivoSequenceableAction::Action done;
    // The step's work merely stores the done callback, which lets the test decide when the step
    // finishes.
    KivoSequenceableAction step(
        [&](KivoSequenceableAction::Action d) { done = d; },
        [&](bool interrupted) { log.push_back(interrupted ? "cleanup true" : "cleanup false"); });
    step.StartSequence(Done("queue"));
    done();
    done();
    // The second done brings no second cleanup, but it does reach the queue's callback again.
    EXPECT_EQ(log, (std::vector<std::string>{"cleanup false", "queue", "queue"}));
}

TEST_F(StepTest, SkippingARunningActionCleansUpOnceAndLaterDoneStillCompletes) {
    KivoSequenceableAction::Action done;
    KivoSequenceableAction step(
        [&](KivoSequenceableAction::Action d) { done = d; },
        [&](bool interrupted) { log.push_back(interrupted ? "cleanup true" : "cleanup false"); });
    step.StartSequence(Done("queue"));
    // The cancel runs the cleanup with true, and the skip after it adds none. The done callback
    // still held by the work reaches the queue even so.
    step.CancelSequence(false, true);
    step.SkipSequence();
    done();
    EXPECT_EQ(log, (std::vector<std::string>{"cleanup true", "queue"}));

    log.clear();
    // There is no work and StartSequence is never called, yet skipping runs the cleanup.
    KivoSequenceableAction unstarted(nullptr, [&](bool interrupted) { log.push_back(interrupted ? "true" : "false"); });
    unstarted.SkipSequence();
    EXPECT_EQ(log, std::vector<std::string>{"true"});
}

TEST_F(StepTest, TimerCompletesOnTimeOrAtOnceWhenCancelledWithCallback) {
    KivoSequencableTimer pause(1.0f);
    pause.StartSequence(Done("paused"));
    // 0.6 s is short of the 1 s pause, and the second update brings the clock to 1.2 s.
    timers->DoUpdate(KivoTimeVals(0.6f, 0.6f));
    EXPECT_TRUE(log.empty());
    timers->DoUpdate(KivoTimeVals(0.6f, 0.6f));
    EXPECT_EQ(log, std::vector<std::string>{"paused"});

    log.clear();
    KivoSequencableTimer silent(1.0f);
    silent.StartSequence(Done("silent"));
    silent.CancelSequence(false, true);
    // Five updates make 3 s, well past the 1 s timer, so a timer left alive by the cancel would
    // show in the log.
    for (int i = 0; i < 5; ++i) timers->DoUpdate(KivoTimeVals(0.6f, 0.6f));
    EXPECT_TRUE(log.empty());

    KivoSequencableTimer loud(1.0f);
    loud.StartSequence(Done("loud"));
    // The first flag asks for the callback, which runs once; the updates that follow must not
    // bring a second call.
    loud.CancelSequence(true, true);
    for (int i = 0; i < 5; ++i) timers->DoUpdate(KivoTimeVals(0.6f, 0.6f));
    EXPECT_EQ(log, std::vector<std::string>{"loud"});
}

}  // namespace
