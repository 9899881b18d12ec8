/*
 * Follows groups of tweeners through KivoTweenSequenceController and KivoTweenTracker, both of
 * which listen to their members and report when the last one has ended. Members are added first
 * and then started together, after which Tick moves them and completion, cancelling or stopping
 * closes the group. The fixture writes the controller's callbacks to a log with their flags, so
 * order and repetition show up in one comparison. Trackers can also hold other trackers, which
 * count as members until they complete.
 */
#include "TweenTestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoTweenTracker.h"

namespace {

class SequenceTest : public TweenTest {
  protected:
    // Started is a list that is added to, while cleanup and completed are single callbacks that
    // this assignment replaces. All three write to the fixture's log, so the controller must not
    // report after the fixture is gone.
    void Watch(KivoTweenSequenceController& s) {
        s.onSequenceStarted.Add({this, [this] { log.push_back("started"); }});
        s.onSequenceCleanup = {this, [this](bool c, bool u) { log.push_back(Flags("cleanup", c, u)); }};
        s.onSequenceCompleted = {this, [this](bool c, bool u) { log.push_back(Flags("completed", c, u)); }};
    }
    // Only flags that are set add a word: (true, false) after "cleanup" gives "cleanup cancelled",
    // and two false flags leave the bare name.
    static std::string Flags(const char* what, bool c, bool u) {
        return std::string(what) + (c ? " cancelled" : "") + (u ? " undo" : "");
    }
    std::vector<std::string> log;
};

TEST_F(SequenceTest, AnEmptySequenceCompletesInsideStart) {
    KivoTweenSequenceController s;
    Watch(s);
    s.StartSequence();
    // There is no tweener to wait for, so all three reports come before StartSequence returns and
    // without a tick.
    EXPECT_EQ(log, (std::vector<std::string>{"started", "cleanup", "completed"}));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(SequenceTest, CompletesWhenTheLastTweenerDoesInTheDocumentedOrder) {
    KivoTweenSequenceController s;
    Watch(s);
    auto a = Probe(0.2f);
    auto b = Probe(0.2f, 0.3f, KivoTweenerBase::PlayStyle::PingPongOnce);
    b->onTweenCompleted.Add(Note(log, "b before"));
    s.AddTweener(a);
    s.AddTweener(b);
    // AddTweener puts the sequence's own listener into the tweener's completion list. This one is
    // added later and therefore runs after the sequence has reported, unlike the one added before
    // it.
    b->onTweenCompleted.Add(Note(log, "b after"));
    // The longest member counts: b waits 0.3 s and runs 0.2 s there and 0.2 s back, which makes
    // 0.7 s against 0.2 s for a.
    EXPECT_FLOAT_EQ(s.CalculateTotalDuration(), 0.7f);
    s.StartSequence();
    // The first of these ticks takes no time, so 0.5 s have passed: a is done and b is not. Four
    // more make 0.9 s, beyond the 0.7 s total.
    for (int i = 0; i < 6; ++i) Tick(0.1f);
    EXPECT_TRUE(s.isPlaying());
    for (int i = 0; i < 4; ++i) Tick(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"started", "b before", "cleanup", "completed", "b after"}));
    EXPECT_TRUE(s.activeTweeners().empty());
}

TEST_F(SequenceTest, CancelKeepsValuesAndReportsOnceWithTheCallersFlags) {
    // The second cancel flag makes no difference to the sequence's own reports; both rounds expect
    // the same log.
    for (bool withCallbacks : {false, true}) {
        SCOPED_TRACE(withCallbacks);
        log.clear();
        KivoTweenSequenceController s;
        Watch(s);
        auto a = Probe(1);
        auto loop = Probe(1, 0, KivoTweenerBase::PlayStyle::Loop);
        s.AddTweeners({a, loop});
        s.StartSequence();
        Tick(0.1f);
        Tick(0.5f);
        s.CancelSequence(true, withCallbacks);
        EXPECT_EQ(log, (std::vector<std::string>{"started", "cleanup cancelled undo", "completed cancelled undo"}));
        EXPECT_NEAR(a->last(), 0.5f, 1e-5f);
        EXPECT_FALSE(s.isPlaying());
        // The sequence is no longer playing, so a second cancel reports nothing and the log keeps
        // its three entries.
        s.CancelSequence();
        EXPECT_EQ(log.size(), 3u);
        // These ticks would move a further if the cancel had only closed the sequence and left its
        // tweeners running.
        Tick(0.1f);
        Tick(0.1f);
        EXPECT_NEAR(a->last(), 0.5f, 1e-5f);
    }
}

TEST_F(SequenceTest, PooledTweenersStayEndedAfterACancelInsteadOfRunningOn) {
    Node* node = Node::Create("panel");
    auto* group = node->AddComponent<CanvasGroup>();
    KivoTweenSequenceController s;
    auto fade = KivoCanvasGroupAlphaTweener::GetPooledTween(0, 1, Ref<CanvasGroup>(group), 1);
    auto loop =
        KivoVector3Tweener::GetPooledTween(Vector3(), Vector3(1, 1, 1), 1, 0, KivoTweenerBase::TweenEasing::Linear,
                                           nullptr, KivoTweenerBase::PlayStyle::Loop);
    s.AddTweeners({fade, loop});
    s.StartSequence();
    Tick(0.1f);
    Tick(0.25f);
    s.CancelSequence();
    float alpha = group->alpha();
    EXPECT_NEAR(alpha, 0.25f, 1e-5f);
    // The cancelled tweeners leave during these ticks. Returning them to the pool must not revive
    // them, or alpha would go on rising and the loop would never leave the manager.
    Tick(0.25f);
    Tick(0.25f);
    EXPECT_EQ(group->alpha(), alpha);
    EXPECT_FALSE(manager->IsManaged(fade));
    EXPECT_FALSE(manager->IsManaged(loop));
}

TEST_F(SequenceTest, ATweenerEndedBeforeItsFirstTickDoesNotKeepTheSequenceOpen) {
    KivoTweenSequenceController s;
    Watch(s);
    auto quick = Probe(1);
    auto slow = Probe(0.3f);
    s.AddTweeners({quick, slow});
    s.StartSequence();
    quick->Remove(true, true);  // ended while still waiting to join
    // The slow tweener needs 0.3 s and the ticks give 0.4 s. The sequence can close only if the
    // early end of the quick one was counted too.
    for (int i = 0; i < 5; ++i) Tick(0.1f);
    EXPECT_EQ(log.back(), "completed");
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(SequenceTest, EndTweenersEndsFromTheLastAddedAndReportsOnce) {
    KivoTweenSequenceController s;
    Watch(s);
    auto a = Probe(1), b = Probe(1);
    a->onTweenCompleted.Add(Note(log, "a"));
    b->onTweenCompleted.Add(Note(log, "b"));
    s.AddTweeners({a, b});
    s.StartSequence();
    Tick(0.1f);
    s.EndTweeners(true, true, false, true);
    // The tweeners end in reverse order of adding, and the sequence reports only after the last of
    // them. Undo is set here, but cancelled is not.
    EXPECT_EQ(log, (std::vector<std::string>{"started", "b", "a", "cleanup undo", "completed undo"}));
    EXPECT_EQ(a->last(), 1.0f);
}

TEST_F(SequenceTest, TrackerStopsAtEndValuesSilentlyOrFiresOnceWhenAsked) {
    auto a = Probe(1), b = Probe(1);
    KivoTweenTracker tracker({a, b});
    int fired = 0, doneA = 0;
    a->onTweenCompleted.Add(Count(doneA));
    tracker.onAllTweensComplete.Add({this, [&] { ++fired; }});
    tracker.StartAllTweens();
    Tick(0.1f);
    // With its default arguments the stop moves the members to their end value but runs neither
    // their callbacks nor the tracker's.
    tracker.StopAllTweens();
    EXPECT_EQ(a->last(), 1.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(doneA, 0);

    auto c = Probe(1), d = Probe(1);
    KivoTweenTracker loud({c, d});
    loud.onAllTweensComplete.Add({this, [&] { ++fired; }});
    // The tracker was never started. Two members end in this call, yet the tracker's own event
    // fires only once.
    loud.StopAllTweens(true, true, true);
    EXPECT_EQ(fired, 1);
}

TEST_F(SequenceTest, NestedTrackersStartAtAnyDepthAndReportUpwards) {
    auto inner = MakeShared<KivoTweenTracker>(std::vector<Shared<KivoTweenerBase>>{Probe(0.1f)});
    auto middle = MakeShared<KivoTweenTracker>(std::vector<Shared<KivoTweenerBase>>{Probe(0.2f)});
    middle->TrackOtherTracker(inner);
    KivoTweenTracker outer({Probe(0.1f)});
    outer.TrackOtherTracker(middle);
    int fired = 0;
    outer.onAllTweensComplete.Add({this, [&] { ++fired; }});
    outer.StartAllTweens(true);
    // The innermost tweener is waiting in the manager, which shows that the start went down
    // through both levels.
    EXPECT_TRUE(manager->IsTweenerWaitingToStart(inner->activeTweeners()[0]));
    // The ticks give 0.4 s, enough for the longest member at 0.2 s. The outer event waits for the
    // nested trackers, which are dropped from the list once they complete.
    for (int i = 0; i < 5; ++i) Tick(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(outer.nestedTweenTrackers().empty());

    // Already completed tweeners are not tracked, and such a tracker is not nested.
    auto done = Probe(1);
    done->EndTween(false, false);
    auto empty = MakeShared<KivoTweenTracker>(std::vector<Shared<KivoTweenerBase>>{done});
    EXPECT_FALSE(empty->HasActiveTweeners());
    outer.TrackOtherTracker(empty);
    EXPECT_TRUE(outer.nestedTweenTrackers().empty());
}

}  // namespace
