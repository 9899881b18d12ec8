#include <gtest/gtest.h>

#include "support/Testing.h"

#include <string>
#include <vector>

#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Lifetime.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "ui/tweens/KivoSequenceSteps.h"

namespace {

using Log = std::vector<std::string>;

/// Compares through the interface, as the queue holds its steps.
bool Same(const Shared<KivoIWinningSequence>& a, const Shared<KivoIWinningSequence>& b) { return a.get() == b.get(); }

/// A step that records what the queue does to it and completes when told.
class Step : public Lifetime, public KivoIWinningSequence {
  public:
    // The flags after the log answer canBeSkipped and canBeAutoSkipped; the last one makes the
    // step finish inside its own StartSequence.
    Step(std::string n, Log& l, bool skip = true, bool autoSkip = true, bool instant = false)
        : name(std::move(n)), log(l), skippable(skip), autoSkippable(autoSkip), completesAtOnce(instant) {}

    bool canBeSkipped() const override { return skippable; }
    bool canBeAutoSkipped() const override { return autoSkippable; }
    // Logs "start" before and "started" after the possible completion, so whatever the queue does
    // inside done() appears between the two entries.
    void StartSequence(Action done) override {
        log.push_back("start " + name);
        // Stored before the call below, so a late Complete or a cancel can still reach the
        // completion.
        onDone = done;
        if (completesAtOnce) done();
        log.push_back("started " + name);
    }
    // Leaves onDone in place after calling it, so a test can fire the same completion again later.
    // The check covers a step that was never started.
    void CancelSequence(bool performCallback, bool) override {
        log.push_back("cancel " + name);
        if (performCallback && onDone) onDone();
    }
    void SkipSequence() override { log.push_back("skip " + name); }
    float GetDuration() const override { return 1.0f; }
    void DoUpdate(KivoTimeVals) override { log.push_back("update " + name); }
    void DoFirstUpdate() override {}
    // Needs a started step, as an empty onDone is not checked here. The local copy keeps the
    // callable alive if the step or its onDone goes away during the call.
    void Complete() {
        Action d = onDone;
        d();
    }

    std::string name;
    Log& log;
    bool skippable, autoSkippable, completesAtOnce;
    Action onDone;
};

// Adds nothing to Step; it is a distinct type for the lookup by type to find.
class Banner : public Step {
    using Step::Step;
};

class QueueTest : public ::testing::Test, public Lifetime {
  protected:
    void TearDown() override { StaticReset::RunAll(); }

    Shared<Step> Make(const std::string& name, bool skip = true, bool autoSkip = true, bool instant = false) {
        return MakeShared<Step>(name, log, skip, autoSkip, instant);
    }
    // Starts the run with callbacks that log "complete", "onStart" and "onEnd". The casts are to a
    // reference, so a step not derived from Step would throw std::bad_cast; runs with framework
    // steps call BeginSequences directly.
    void Begin() {
        queue.BeginSequences({this, [this] { log.push_back("complete"); }},
                             {this,
                              [this](const Shared<KivoIWinningSequence>& s) {
                                  log.push_back("onStart " + dynamic_cast<Step&>(*s).name);
                              }},
                             {this, [this](const Shared<KivoIWinningSequence>& s) {
                                  log.push_back("onEnd " + dynamic_cast<Step&>(*s).name);
                              }});
    }

    // Declared before the queue so that it is destroyed after it: steps the queue still holds keep
    // a reference to this log.
    Log log;
    KivoWinningSequenceQueue queue;
};

TEST_F(QueueTest, PlaysStepsInOrderWithStartAndEndCallbacks) {
    auto a = Make("a"), b = Make("b");
    // The null entry is dropped on the way in: three entries give a length of 2.
    queue.Enqueue({a, nullptr, b});
    EXPECT_EQ(queue.Length(), 2);
    Begin();
    EXPECT_TRUE(queue.IsSequencePlaying());
    EXPECT_EQ(queue.Length(), 1);  // the running step is not counted
    // The timer exists only during the run; it is gone again once b completes.
    EXPECT_TRUE(queue.winningSequencesTimer());
    // Only the running step gets the update: the log has "update a" and nothing for b.
    queue.DoUpdate(KivoTimeVals(0.1f, 0.1f));
    a->Complete();
    b->Complete();
    EXPECT_EQ(log, (Log{"onStart a", "start a", "started a", "update a", "onEnd a", "onStart b", "start b", "started b",
                        "onEnd b", "complete"}));
    EXPECT_FALSE(queue.IsSequencePlaying());
    EXPECT_FALSE(queue.winningSequencesTimer());
}

TEST_F(QueueTest, EmptyRunCompletesInsideBegin) {
    // With nothing queued the completion runs before BeginSequences returns, without any start or
    // end callback.
    Begin();
    EXPECT_EQ(log, Log{"complete"});
    EXPECT_FALSE(queue.IsSequencePlaying());
}

TEST_F(QueueTest, StepCompletingInsideItsStartRunsTheNextAtOnce) {
    queue.Enqueue({Make("a", true, true, true), Make("b")});
    Begin();
    // "started a" comes last because a's StartSequence is still on the call stack while the queue
    // ends a and starts b.
    EXPECT_EQ(log, (Log{"onStart a", "start a", "onEnd a", "onStart b", "start b", "started b", "started a"}));
}

TEST_F(QueueTest, SkipCancelsTheRunningStepAndDropsAutoSkippableOnes) {
    // Only xp refuses the automatic skip, though a direct skip would be allowed; that is where the
    // dropping has to stop.
    auto banner = Make("banner"), celebration = Make("celebration"), xp = Make("xp", true, false), tail = Make("tail");
    queue.Enqueue({banner, celebration, xp, tail});
    Begin();
    log.clear();
    queue.SkipSequence();
    // The cancelled banner gets no onEnd. The waiting celebration is told to skip without ever
    // starting, xp then starts normally, and tail stays behind it, hence the length of 1 below.
    EXPECT_EQ(log, (Log{"cancel banner", "skip celebration", "onStart xp", "start xp", "started xp"}));
    EXPECT_EQ(queue.Length(), 1);

    // A late completion of the cancelled banner does not advance the run.
    log.clear();
    // The banner still holds the completion it was started with, so this call does reach the
    // queue's old callback.
    banner->Complete();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Same(queue.currWinningSequence(), xp));
}

TEST_F(QueueTest, UnskippableStepIgnoresSkip) {
    auto levelUp = Make("levelUp", false, false);
    queue.Enqueue({levelUp, Make("next")});
    Begin();
    log.clear();
    queue.SkipSequence();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Same(queue.currWinningSequence(), levelUp));
}

TEST_F(QueueTest, SkipOfTheLastStepEndsTheRun) {
    queue.Enqueue({Make("only")});
    Begin();
    log.clear();
    queue.SkipSequence();
    // The cancelled step has no "onEnd" entry, but the run as a whole still reports its
    // completion.
    EXPECT_EQ(log, (Log{"cancel only", "complete"}));
}

TEST_F(QueueTest, CancelAllCallsCompletionOnlyWhenAskedAndClearsEverything) {
    // Both passes use the same queue, so the second one also needs the first to have left nothing
    // behind.
    for (bool perform : {true, false}) {
        log.clear();
        queue.Enqueue({Make("a"), Make("b")});
        Begin();
        queue.CancelAllSequences(perform);
        Log expected{"onStart a", "start a", "started a", "cancel a"};
        if (perform) expected.push_back("complete");
        EXPECT_EQ(log, expected) << perform;
        EXPECT_EQ(queue.Length(), 0);
        EXPECT_FALSE(queue.IsSequencePlaying());
        // No callbacks remain stored: a new empty run completes without the old ones.
        log.clear();
        // Begins with no callbacks at all; a completion kept from the run above would show up in
        // the log here.
        queue.BeginSequences({});
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(QueueTest, CompletionMayBeginANewRunOnTheSameQueue) {
    queue.Enqueue({Make("a", true, true, true)});
    // Passes only a completion, so no onStart or onEnd entries appear in this log.
    queue.BeginSequences({this, [this] {
                              log.push_back("complete");
                              queue.Enqueue({Make("second")});
                              queue.BeginSequences({});
                          }});
    EXPECT_TRUE(queue.IsSequencePlaying());
    // The whole second run starts inside a's StartSequence, so "started a" is last. The queue must
    // not clear its state after calling the completion, or it would wipe out the run just begun.
    EXPECT_EQ(log, (Log{"start a", "complete", "start second", "started second", "started a"}));
}

TEST_F(QueueTest, CancelCurrentWithCallbackKeepsTheStepThatFollows) {
    auto a = Make("a"), b = Make("b");
    queue.Enqueue({a, b});
    Begin();
    log.clear();
    // With the callback the step's own completion runs, so the queue advances as if a had
    // finished, onEnd included. By the time the cancel returns b is current and must not be
    // cleared.
    queue.CancelCurrentSequence(true);
    EXPECT_EQ(log, (Log{"cancel a", "onEnd a", "onStart b", "start b", "started b"}));
    ASSERT_TRUE(queue.IsSequencePlaying());
    EXPECT_TRUE(Same(queue.currWinningSequence(), b));
    b->Complete();
    EXPECT_EQ(log.back(), "complete");
}

TEST_F(QueueTest, InsertAtFrontAndTypeLookupSeeOnlyWaitingSteps) {
    auto running = MakeShared<Banner>("running", log);
    auto waiting = MakeShared<Banner>("waiting", log);
    queue.Enqueue({running, Make("plain")});
    Begin();
    // The running step is a Banner too, but it has left the waiting list, so the lookup finds
    // nothing.
    EXPECT_FALSE(queue.GetSequenceOfType<Banner>());
    queue.InsertAtFront(waiting);
    EXPECT_EQ(queue.GetSequenceOfType<Banner>().get(), waiting.get());
    EXPECT_TRUE(Same(queue.GetWinningSequences().front(), waiting));

    // The goals screen's jump: an unskippable step at the front, then a skip.
    auto jump = Make("jump", false, false);
    // The jump goes in front of waiting. As it refuses the automatic skip, the skip below cancels
    // only the running step and stops at the jump, leaving the others untouched.
    queue.InsertAtFront(jump);
    log.clear();
    queue.SkipSequence();
    EXPECT_EQ(log, (Log{"cancel running", "onStart jump", "start jump", "started jump"}));
}

TEST_F(QueueTest, FrameworkStepsRunInTheQueue) {
    auto* timers = Node::Create("timers")->AddComponent<KivoTimerManager>();
    bool acted = false;
    auto pause = MakeShared<KivoSequencableTimer>(1.0f);
    auto action = MakeShared<KivoSequenceableAction>([&](KivoSequenceableAction::Action done) {
        acted = true;
        done();
    });
    queue.Enqueue({pause, action});
    queue.BeginSequences({this, [this] { log.push_back("complete"); }});
    // Two updates of 0.6 s make 1.2 s against a pause of 1 s: the action must not run after the
    // first and must run within the second, completing the queue there.
    timers->DoUpdate({0.6f, 0.6f});
    EXPECT_FALSE(acted);
    timers->DoUpdate({0.6f, 0.6f});
    EXPECT_TRUE(acted);
    EXPECT_EQ(log, Log{"complete"});
    SceneManager::instance().Reset();
}
}  // namespace
