#include "TweenTestSupport.h"
#include "ui/tweens/KivoTweenSequenceController.h"

// A tweener that ended in a tick and is started again before the next one (by input or game
// logic of the same frame, or by whoever listens to its sequence) must run that new run.
namespace {
TEST_F(TweenTest, ARestartBetweenCompletionAndLeaveRuns) {
    Node* node = Node::Create("card");
    Ref<Transform> at(&node->transform());
    auto t = KivoPositionTweener::GetPooledTween(Vector3(), Vector3(1, 0, 0), at, false, 0.1f);
    t->Start();
    Tick(0.05f);
    Tick(0.2f);
    ASSERT_TRUE(t->tweenCompleted());

    // Same frame, after the tick: played again towards another place.
    int done = 0;
    t->Init(Vector3(1, 0, 0), Vector3(2, 0, 0), at, false, 0.1f, 0, KivoTweenerBase::TweenEasing::Linear, Count(done));
    t->Start();
    for (int i = 0; i < 4; ++i) Tick(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(node->transform().localPosition().x, 2.0f, 1e-5f);
}

TEST_F(TweenTest, ASequenceReplayedRightAfterItsCancelPlaysAgain) {
    KivoTweenSequenceController s;
    auto p = Probe(0.3f);
    std::vector<std::string> log;
    s.onSequenceCompleted = {this, [&](bool cancelled, bool) {
                                 log.push_back(cancelled ? "cancelled" : "completed");
                                 if (cancelled) {
                                     p->Init(0.3f);
                                     s.AddTweener(p);
                                     s.StartSequence();
                                 }
                             }};
    s.AddTweener(p);
    s.StartSequence();
    Tick(0.1f);
    Tick(0.1f);
    s.CancelSequence();
    for (int i = 0; i < 6; ++i) Tick(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled", "completed"}));
    EXPECT_FALSE(s.isPlaying());
}
}  // namespace
