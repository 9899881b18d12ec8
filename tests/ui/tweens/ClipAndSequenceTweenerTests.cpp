/*
 * Tests two tweeners that wrap something else: one runs a whole tween sequence as a single tween,
 * the other samples an animation clip by its eased progress. Both are driven through the manager
 * by Tick, where the first tick after Start begins the tween without counting toward its time. The
 * expected numbers below rely on that.
 */
#include "TweenTestSupport.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoSequenceTweener.h"

namespace {

using Easing = KivoTweenerBase::TweenEasing;

class WrapperTest : public TweenTest {
  protected:
    // Builds a sequence that logs how it completed. A test can still set onSequenceCleanup, which
    // is separate and also fires for a sequence that never started.
    Shared<KivoTweenSequenceController> Sequence(std::vector<Shared<KivoTweenerBase>> tweeners) {
        auto s = MakeShared<KivoTweenSequenceController>();
        s->AddTweeners(tweeners);
        s->onSequenceCompleted = {
            this, [this](bool cancelled, bool) { log.push_back(cancelled ? "cancelled" : "completed"); }};
        return s;
    }
    std::vector<std::string> log;
};

TEST_F(WrapperTest, SequenceTweenerStartsItsSequenceAtStartOrWhenTheDelayRunsOut) {
    auto inner = Probe(0.5f);
    auto now = MakeShared<KivoSequenceTweener>(Sequence({inner}));
    EXPECT_FLOAT_EQ(now->duration(), 0.5f);
    EXPECT_FALSE(now->blockFrameRateLimiter());
    now->Start();
    EXPECT_TRUE(now->tweenSequence->isPlaying());
    // Starting the wrapper starts the sequence at once, but the inner tween is just queued until
    // the manager ticks.
    EXPECT_TRUE(manager->IsTweenerWaitingToStart(inner));

    auto late = Probe(0.2f);
    auto delayed = MakeShared<KivoSequenceTweener>(Sequence({late}), 1.0f);
    auto sequence = delayed->tweenSequence;
    delayed->Start();
    // The first tick begins the wait, the second brings it to 0.5 s and the third to the full 1.0
    // s, so the sequence starts on the third.
    Tick(0.5f);
    Tick(0.5f);
    EXPECT_FALSE(sequence->isPlaying());
    Tick(0.5f);
    EXPECT_TRUE(sequence->isPlaying());
}

TEST_F(WrapperTest, SequenceTweenerWaitsForALoopingSequenceUntilCancelled) {
    auto loop = Probe(0.2f, 0, KivoTweenerBase::PlayStyle::Loop);
    auto wrapper = MakeShared<KivoSequenceTweener>(Sequence({loop}));
    int done = 0;
    wrapper->onTweenCompleted.Add(Count(done));
    wrapper->Start();
    // Two seconds cover many passes of the 0.2 s loop, yet the wrapper doesn't complete, because a
    // looping sequence has no end of its own.
    for (int i = 0; i < 20; ++i) Tick(0.1f);
    EXPECT_EQ(done, 0);
    wrapper->Remove(false, true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(log, std::vector<std::string>{"cancelled"});
}

TEST_F(WrapperTest, RemovingADelayedWrapperCleansItsSequenceUpWithoutStartingIt) {
    auto seq = Sequence({Probe(0.2f)});
    int cleaned = 0;
    // Adding the bool counts cleanups reported as cancelled; an uncancelled one would leave the
    // count at 0.
    seq->onSequenceCleanup = {this, [&](bool cancelled, bool) { cleaned += cancelled; }};
    auto wrapper = MakeShared<KivoSequenceTweener>(seq, 1.0f);
    wrapper->Start();
    Tick(0.1f);
    // Remove takes effect on the next tick, so the count is still 0 right after it. The log stays
    // empty because a sequence that never started doesn't report completion.
    wrapper->Remove(false, false);
    EXPECT_EQ(cleaned, 0);
    Tick(0.1f);  // it leaves: the cleanup callback cancels the unstarted sequence
    EXPECT_EQ(cleaned, 1);
    EXPECT_FALSE(seq->isPlaying());
    EXPECT_TRUE(log.empty());

    // With no sequence there is nothing to wait for, so the tweener counts as complete from the
    // outset.
    auto none = MakeShared<KivoSequenceTweener>(nullptr);
    EXPECT_TRUE(none->tweenCompleted());
}

TEST_F(WrapperTest, ClipTweenerSamplesTheClipAtTheEasedFactor) {
    Node* root = Node::Create("Root");
    Node* panel = Node::Create("Panel", root);
    auto* player = root->AddComponent<ClipPlayer>();
    auto clip = MakeShared<AnimationClip>();
    clip->setName("show");
    clip->AddTrack("Panel", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 100));
    // The 2 s duration stretches the 1 s clip: one second after the start the factor is 0.5, which
    // samples x = 50. The player itself never plays, since the tweener poses the nodes directly.
    auto slow = MakeShared<KivoEngineAnimationTweener>(Ref<ClipPlayer>(player), clip, 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(slow->duration(), 2);
    slow->Start();
    Tick(0.1f);
    Tick(1.0f);
    EXPECT_NEAR(panel->transform().localPosition().x, 50, 1e-3f);
    EXPECT_FALSE(player->isPlaying());

    // A duration of 0 falls back to the clip's own length, 1 s. BackOut overshoots on the way, but
    // the last sample still lands on the clip's end, x = 100.
    auto back = KivoEngineAnimationTweener::GetPooledTween(Ref<ClipPlayer>(player), clip, 0, Easing::BackOut);
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->duration(), 1);
    back->Start();
    for (int i = 0; i < 15; ++i) Tick(0.1f);
    EXPECT_NEAR(panel->transform().localPosition().x, 100, 1e-3f);

    ExpectErrors expected("Failed to create animation tweener. No clip and no default clip on animation");
    Node* bare = Node::Create("Bare");
    EXPECT_FALSE(
        KivoEngineAnimationTweener::GetPooledTween(Ref<ClipPlayer>(bare->AddComponent<ClipPlayer>()), nullptr));
}

}  // namespace
