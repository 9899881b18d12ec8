/*
 * Tests the life of a tweener in the manager: Start puts it in a waiting list, the next Tick joins
 * it, later ticks move it, and a completed one leaves in the tick after its end. Completion
 * callbacks run at the moment of the end, while cleanup callbacks wait for that leave. The tests
 * use probe tweeners that record their samples, and they tick in known steps so that factors can
 * be worked out by hand. They also cover ends, restarts and exceptions that come from inside
 * callbacks, where the manager is in the middle of its own work.
 */
#include "TweenTestSupport.h"

namespace {

using Style = KivoTweenerBase::PlayStyle;

TEST_F(TweenTest, StartingTwiceSchedulesOnceAndShowsTheStartAtOnceOnlyWithoutDelay) {
    auto now = Probe(1, 0);
    now->Start();
    now->Start();
    // The second Start finds the tweener already waiting, so it is neither scheduled nor sampled
    // again.
    EXPECT_EQ(now->scheduled, 1);
    ASSERT_EQ(now->samples.size(), 1u);
    EXPECT_EQ(now->samples[0].factor, 0.0f);
    EXPECT_TRUE(manager->IsTweenerWaitingToStart(now));
    EXPECT_TRUE(now->tweenRunning());

    auto later = Probe(1, 0.5f);
    later->Start();
    // A delayed tween must not show its start value early, because its target may still be shown
    // elsewhere until the delay is over.
    EXPECT_TRUE(later->samples.empty());
}

TEST_F(TweenTest, DelayedTweenBeginsOnTheUpdateThatUsesUpTheDelayAndMovesByTheRest) {
    auto p = Probe(1, 0.5f);
    int began = 0;
    p->onTweenBegan.Add({this, [&] { ++began; }});
    p->Start();
    Tick(0.2f);  // joins; the first update consumes no time
    Tick(0.2f);
    Tick(0.2f);
    EXPECT_EQ(began, 0);
    EXPECT_TRUE(p->samples.empty());
    Tick(0.2f);  // 0.6 s of delay clock
    EXPECT_EQ(began, 1);
    // The clock stands at 0.6 s against a delay of 0.5 s. The remaining 0.1 s is not lost but
    // moves the 1 s tween to factor 0.1.
    EXPECT_NEAR(p->tweenFactor(), 0.1f, 1e-5f);
    EXPECT_NEAR(p->last(), 0.1f, 1e-5f);
}

TEST_F(TweenTest, ABeganCallbackThatEndsItsTweenerLeavesItOnItsEndValue) {
    // Covers a start without delay and one where the delay runs out during a later tick. In both,
    // the step in progress must not write a sample over the end value set by the callback.
    for (float delay : {0.0f, 0.1f}) {
        auto p = Probe(1, delay);
        int done = 0;
        p->SetOnTweenCompleted(Count(done));
        p->onTweenBegan.Add({this, [&] { p->Remove(true, true); }});
        p->Start();
        for (int i = 0; i < 3; ++i) Tick(0.2f);
        EXPECT_TRUE(p->tweenCompleted()) << delay;
        EXPECT_EQ(done, 1) << delay;
        // Fatal, because the lines below read the last sample, which an empty list does not have.
        ASSERT_FALSE(p->samples.empty());
        EXPECT_EQ(p->last(), 1.0f) << delay;
        EXPECT_TRUE(p->samples.back().finished) << delay;
    }
}

TEST_F(TweenTest, OnceEndsExactlyOnItsEndValueAndNeverSamplesPastIt) {
    auto p = Probe(1);
    int done = 0;
    p->SetOnTweenCompleted(Count(done));
    p->Start();
    // The ticks move the tween to 0, 0.3, 0.6, 0.9 and then 1.2, and the last must be cut to
    // exactly 1.
    for (int i = 0; i < 5; ++i) Tick(0.3f);
    EXPECT_TRUE(p->tweenCompleted());
    EXPECT_EQ(done, 1);
    for (auto& s : p->samples) EXPECT_LE(s.factor, 1.0f);
    EXPECT_EQ(p->samples.back().factor, 1.0f);
    EXPECT_TRUE(p->samples.back().finished);
    // The finished flag belongs to the final sample alone, so a receiver can rely on seeing it
    // once.
    EXPECT_EQ(std::count_if(p->samples.begin(), p->samples.end(), [](auto& s) { return s.finished; }), 1);
}

TEST_F(TweenTest, PlayStylesEndWhereTheyShould) {
    struct Case {
        Style style;
        float runtimeLimit;
        int ticks;
        bool ends;
        float endFactor;
    };
    // Ticks of 0.25 s on a 1 s tween; the first tick moves nothing.
    const Case cases[] = {
        {Style::PingPongOnce, KivoTweenerBase::NO_RUNTIME_LIMIT, 10, true, 0.0f},
        {Style::PingPongOnce, KivoTweenerBase::NO_RUNTIME_LIMIT, 9, false, 0.0f},
        {Style::Loop, KivoTweenerBase::NO_RUNTIME_LIMIT, 200, false, 0.0f},
        {Style::Loop, 1.6f, 13, true, 1.0f},
        {Style::PingPong, KivoTweenerBase::NO_RUNTIME_LIMIT, 200, false, 0.0f},
        {Style::PingPong, 1.0f, 10, true, 0.0f},
    };
    // Nine ticks move 2 s, exactly there and back, and PingPongOnce has not ended yet; the tenth
    // ends it. A runtime limit does not stop a tween midway either: the loop limited to 1.6 s ends
    // on 1 and the ping-pong limited to 1 s ends back on 0.
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.style)) + " ticks " + std::to_string(c.ticks));
        auto p = MakeShared<ProbeTweener>();
        p->Init(1, 0, KivoTweenerBase::TweenEasing::Linear, nullptr, c.style, nullptr, c.runtimeLimit);
        p->Start();
        for (int i = 0; i < c.ticks; ++i) Tick(0.25f);
        EXPECT_EQ(p->tweenCompleted(), c.ends);
        if (c.ends) {
            EXPECT_EQ(p->last(), c.endFactor);
        }
        for (auto& s : p->samples) EXPECT_TRUE(s.factor >= 0 && s.factor <= 1);
        // Takes the endless cases out without an end value or callbacks; otherwise they would go
        // on being updated during the cases after them.
        p->Remove(false, false);
    }
}

TEST_F(TweenTest, ZeroLengthTweenCompletesInTheManagersTickNotInsideStart) {
    auto p = Probe(0);
    int done = 0;
    p->SetOnTweenCompleted(Count(done));
    p->Start();
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(p->tweenCompleted());
    // The joining tick takes no time, but a tween of no length is already at its end and completes
    // in it.
    Tick(0.016f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(p->last(), 1.0f);

    auto delayed = MakeShared<KivoGenericTweener>(0.5f, Count(done));
    delayed->Start();
    // This tick joins, so the delay clock reads 0 and then 0.3 s. The third tick brings it to 0.6
    // s, past the delay of 0.5 s, and only then does the action run.
    Tick(0.3f);
    Tick(0.3f);
    EXPECT_EQ(done, 1);
    Tick(0.3f);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, RemovingRunsCompletionAtOnceAndOnlyOncePerTick) {
    auto managed = Probe(1);
    int done = 0, cleaned = 0;
    managed->SetOnTweenCompleted(Count(done));
    managed->onTweenCleanup.Add({this, [&](KivoTweenerBase&) { ++cleaned; }});
    managed->Start();
    Tick(0.1f);
    managed->Remove();
    // The first call already set the end value and ran the completion. The repeat changes nothing,
    // and cleanup still waits for the next tick.
    managed->Remove();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(managed->last(), 1.0f);
    EXPECT_EQ(cleaned, 0);
    Tick(0.1f);
    EXPECT_EQ(cleaned, 1);

    // Removed while still waiting: completion now, cleanup never.
    auto waiting = Probe(1);
    int waitingDone = 0, waitingCleaned = 0;
    waiting->SetOnTweenCompleted(Count(waitingDone));
    waiting->onTweenCleanup.Add({this, [&](KivoTweenerBase&) { ++waitingCleaned; }});
    waiting->Start();
    waiting->Remove(false, true);
    EXPECT_EQ(waitingDone, 1);
    EXPECT_FALSE(manager->IsTweenerWaitingToStart(waiting));
    Tick(0.1f);
    Tick(0.1f);
    EXPECT_EQ(waitingCleaned, 0);
}

TEST_F(TweenTest, ACompletedTweenerStaysFoundUntilTheNextTickRunsItsCleanup) {
    Node* node = Node::Create("card");
    auto t = KivoPositionTweener::GetPooledTween(Vector3(), Vector3(1, 0, 0), Ref<Transform>(&node->transform()), false,
                                                 0.1f);
    std::vector<std::string> log;
    t->onTweenCleanup.Add({this, [&](KivoTweenerBase&) { log.push_back("cleanup"); }});
    t->Start();
    // A tweener counts for its target while it is still waiting to join.
    EXPECT_TRUE(manager->HasTweenersForTarget(&node->transform()));
    Tick(0.05f);
    // Completes the tween, but the manager keeps it until the next tick, so queries for its target
    // must still find it.
    Tick(0.2f);
    EXPECT_TRUE(t->tweenCompleted());
    EXPECT_EQ(manager->GetTweenersForTarget(&node->transform()).size(), 1u);
    EXPECT_TRUE(log.empty());
    Tick(0.05f);
    EXPECT_EQ(log, std::vector<std::string>{"cleanup"});
    EXPECT_FALSE(manager->HasTweenersForTarget(&node->transform()));
    // The pooled tweener was reset for reuse and lost its target.
    EXPECT_FALSE(t->target());
    EXPECT_FALSE(t->tweenCompleted());
    // A query for another target type never matches transform tweeners.
    EXPECT_FALSE(manager->HasTweenersForTarget(static_cast<const Node*>(node)));
}

// Tweeners of a transform whose target side lies at different distances from their tweener side, beside a
// tweener of no target.
class NearTransformTweener : public ProbeTweener, public KivoITargetTweener<Transform> {
  public:
    Ref<Transform> on;
    TargetHandle target() const override { return on; }
};
// Stands between the two bases of FarTransformTweener. Its virtual table pointer and five doubles
// push the target side further from the tweener side, so an offset found for one class would be
// wrong for the other.
struct Padding {
    virtual ~Padding() = default;
    double padding[5] = {};
};
class FarTransformTweener : public ProbeTweener, public Padding, public KivoITargetTweener<Transform> {
  public:
    Ref<Transform> on;
    TargetHandle target() const override { return on; }
};

TEST_F(TweenTest, TargetQueriesFindTheirTweenersThroughEveryClassAskedAgainAndAgain) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    auto near = MakeShared<NearTransformTweener>();
    near->on = Ref<Transform>(&a->transform());
    auto far = MakeShared<FarTransformTweener>();
    far->on = Ref<Transform>(&b->transform());
    // Has no target side at all and must be passed over by the queries without ending the search.
    auto none = Probe(5);
    for (const Shared<KivoTweenerBase>& t :
         {Shared<KivoTweenerBase>(none), Shared<KivoTweenerBase>(near), Shared<KivoTweenerBase>(far)}) {
        t->Init(5, 0, KivoTweenerBase::TweenEasing::Linear, nullptr, KivoTweenerBase::PlayStyle::Once);
        t->Start();
    }
    // Repeated so that the later rounds also cover whatever the manager may keep from an earlier
    // query.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(manager->GetTweenersForTarget(&a->transform()), std::vector<Shared<KivoTweenerBase>>{near}) << round;
        EXPECT_EQ(manager->GetTweenersForTarget(&b->transform()), std::vector<Shared<KivoTweenerBase>>{far}) << round;
        // The target each tweener holds now, not the one it held when first asked.
        std::swap(near->on, far->on);
        // The names are exchanged together with the targets, so a still means the node that near
        // holds and the expectations stay the same in each round.
        std::swap(a, b);
        Tick(0.1f);
    }
    // Removes near alone. The tweener on the other node must survive a removal aimed at this
    // target.
    manager->RemoveTweenersForTarget(&a->transform(), false, false);
    Tick(0.1f);
    EXPECT_FALSE(manager->HasTweenersForTarget(&a->transform()));
    EXPECT_TRUE(manager->HasTweenersForTarget(&b->transform()));
}

TEST_F(TweenTest, FrameRateFlagFollowsBlockingTweenersAndIgnoresVolumeFades) {
    auto p = Probe(0.1f);
    EXPECT_FALSE(manager->AreBlockFrameRateTweenersActive());
    p->Start();
    // A tweener that is only waiting already counts, before its first tick.
    EXPECT_TRUE(manager->AreBlockFrameRateTweenersActive());
    Tick(0.05f);
    Tick(0.2f);  // completes in this tick: still counted
    EXPECT_TRUE(manager->AreBlockFrameRateTweenersActive());
    Tick(0.05f);
    EXPECT_FALSE(manager->AreBlockFrameRateTweenersActive());

    auto fade = KivoAudioSourceVolumeTweener::GetPooledTween(0, 1, nullptr, 1);
    fade->Start();
    Tick(0.05f);
    // The fade is started and ticked, but a volume change does not count as blocking the frame
    // rate.
    EXPECT_FALSE(manager->AreBlockFrameRateTweenersActive());
}

TEST_F(TweenTest, AFailingTweenerIsLoggedAndTheOthersRunOn) {
    auto bad = Probe(1);
    auto good = Probe(1);
    bad->Start();
    good->Start();
    // Set after Start, because a tweener without delay is sampled inside Start and would throw
    // there, outside the manager's tick.
    bad->throwOnSample = true;
    {
        ExpectErrors expected("Exception during tween's DoUpdate function");
        Tick(0.1f);
        Tick(0.5f);
    }
    // The good tweener comes after the failing one and still gets its full 0.5 s.
    EXPECT_NEAR(good->last(), 0.5f, 1e-5f);

    KivoTweenManager::logsErrorsToCrashlytics = true;
    ExpectErrors expected("[TweenManager]");
    Tick(0.1f);
}

TEST_F(TweenTest, AThrowingCleanupIsLoggedOnceAndDoesNotStopLaterTicks) {
    auto bad = Probe(0.1f);
    bad->onTweenCleanup.Add({this, [](KivoTweenerBase&) { throw std::runtime_error("cleanup failed"); }});
    auto other = Probe(0.1f);
    int otherCleaned = 0;
    other->onTweenCleanup.Add({this, [&](KivoTweenerBase&) { ++otherCleaned; }});
    // Runs far longer than the other two, so it shows whether ticks go on being handled after the
    // exception.
    auto runner = Probe(10);
    bad->Start();
    other->Start();
    runner->Start();
    Tick(0.05f);
    Tick(0.2f);
    {
        ExpectErrors expected("cleanup failed");
        Tick(0.1f);
        // The failed cleanup must not be tried again or logged a second time in the same tick.
        EXPECT_EQ(expected.count(), 1);
    }
    EXPECT_EQ(otherCleaned, 1);
    Tick(1.0f);
    Tick(1.0f);
    // After the joining tick come 0.2, 0.1, 1 and 1 s, together 2.3 s of 10. The tick in which the
    // cleanup threw counts as well.
    EXPECT_NEAR(runner->last(), 0.23f, 1e-4f);
}

TEST_F(TweenTest, ACompletionThatRestartsItsOwnTweenerKeepsItManaged) {
    auto p = Probe(0.2f);
    int runs = 0;
    // Each run registers the restart again, as Init empties the completion list.
    std::function<void()> restart;
    restart = [&] {
        // The first two completions start the tweener again and the third lets it end. The restart
        // happens while the manager is ending the same tweener, so the new Start must keep it from
        // being dropped.
        if (++runs < 3) {
            p->Init(0.2f, 0, KivoTweenerBase::TweenEasing::Linear, {this, [&] { restart(); }});
            p->Start();
        }
    };
    p->SetOnTweenCompleted({this, [&] { restart(); }});
    p->Start();
    // Three runs of 0.2 s need far fewer ticks than these, so the count would also show a fourth
    // run.
    for (int i = 0; i < 20; ++i) Tick(0.1f);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(p->tweenCompleted());
}

TEST_F(TweenTest, ResetTweenerCancelsALeaveAndRunsAgain) {
    auto p = Probe(0.1f);
    int done = 0;
    p->SetOnTweenCompleted(Count(done));
    p->Start();
    Tick(0.05f);
    Tick(0.2f);
    EXPECT_EQ(done, 1);
    // The tweener has completed and would leave in the next tick. The reset takes it back to its
    // start value and calls off that leave.
    manager->ResetTweener(p);
    EXPECT_EQ(p->last(), 0.0f);
    Tick(0.05f);
    EXPECT_TRUE(manager->IsManaged(p));
    Tick(0.2f);
    // The callback was registered once and counts again, so resetting through the manager keeps
    // the completion list.
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, NullArgumentsAreLoggedAndIgnored) {
    // One message for each of the four calls below, in the same order.
    ExpectErrors expected({"Attempting to add a null tweener", "Attempting to remove a null tweener",
                           "Attempting to reset a null tweener", "Attempting to check if a null tweener has started"});
    manager->StartTween(nullptr);
    manager->RemoveTweener(nullptr);
    manager->ResetTweener(nullptr);
    EXPECT_FALSE(manager->IsTweenerWaitingToStart(nullptr));
}

TEST_F(TweenTest, SpeedMultiplierScalesTimeAndRefusesNonPositiveValues) {
    auto p = Probe(1);
    p->Start();
    Tick(0.1f);
    p->SetSpeedMultiplier(2);
    Tick(0.25f);
    // The 0.25 s tick counts double and gives 0.5 of the 1 s tween.
    EXPECT_NEAR(p->tweenFactor(), 0.5f, 1e-5f);
    {
        ExpectErrors expected("Speed multiplier for tween should not be <= 0.");
        p->SetSpeedMultiplier(0);
    }
    // The refused value leaves the earlier multiplier in place; a Reset brings it back to 1.
    EXPECT_EQ(p->speedTimeScale(), 2.0f);
    p->Reset();
    EXPECT_EQ(p->speedTimeScale(), 1.0f);
}

TEST_F(TweenTest, EndTweenFlagsChooseBetweenEndValueAndCallbacks) {
    auto silent = Probe(1);
    int done = 0;
    silent->SetOnTweenCompleted(Count(done));
    // The first flag writes the end value and the second runs the callbacks. The next case turns
    // them round and must complete without a sample.
    silent->EndTween(true, false);
    EXPECT_EQ(silent->last(), 1.0f);
    EXPECT_EQ(done, 0);

    auto inPlace = Probe(1);
    inPlace->SetOnTweenCompleted(Count(done));
    inPlace->EndTween(false, true);
    EXPECT_TRUE(inPlace->samples.empty());
    EXPECT_EQ(done, 1);
    // Already completed, so it is ignored even with both flags set, and the count stays at 1.
    inPlace->EndTween(true, true);
    EXPECT_EQ(done, 1);

    // A failing sample still completes and runs the callbacks before the error leaves.
    auto failing = Probe(1);
    failing->SetOnTweenCompleted(Count(done));
    failing->throwOnSample = true;
    EXPECT_THROW(failing->EndTween(true, true), std::runtime_error);
    EXPECT_TRUE(failing->tweenCompleted());
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, PlayBackwardRunsFromTheEndToTheStart) {
    auto p = Probe(1);
    // Playing backward shows the end value at once, before an update.
    p->Play(false);
    EXPECT_EQ(p->last(), 1.0f);
    // The updates are given by hand instead of through the manager and offer 1.5 s for a tween of
    // 1 s, so the last sample must be held at 0.
    for (int i = 0; i < 3; ++i) p->DoUpdate(KivoTimeVals(0.5f, 0.5f));
    EXPECT_TRUE(p->tweenCompleted());
    EXPECT_EQ(p->last(), 0.0f);
}

}  // namespace
