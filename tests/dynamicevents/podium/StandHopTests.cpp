// The stand template's animator played for real: its hop clips carry the avatar from stand to stand
// and its states end, so a chain of hops finishes well before the animator's callback timeout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionStandView.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/host/EngineLoop.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "support/Testing.h"

namespace {

using Stand = TavoPodiumCompetitionStandView;

class StandHopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // The test support fails on errors only; the animator's warnings are caught here.
        sink = Log::AddSink([this](const LogEntry& e) {
            if (e.level == LogLevel::Warning && e.message.starts_with("Animator on"))
                animatorWarnings.push_back(e.message);
        });
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node* column = Node::Create("Column", nullptr, &RectTransform::StaticType());
        Shared<Template> prefab = Template::Load("dynamicevents/podium/Stand");
        ASSERT_TRUE(prefab);
        for (int i = 0; i < 3; ++i) {
            Node* copy = Instantiate(*prefab, column);
            copy->transformAs<RectTransform>()->setAnchoredPosition({0, -240.0f * static_cast<float>(i)});
            stands.push_back(copy->GetComponent<Stand>());
            ASSERT_TRUE(stands.back() && stands.back()->animationController);
        }
        Frames(2);
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        EXPECT_TRUE(animatorWarnings.empty())
            << animatorWarnings.size()
            << " animator warnings, the first: " << (animatorWarnings.empty() ? "" : animatorWarnings.front());
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        StaticReset::RunAll();
    }
    // One frame as the game steps it: its timers, then the engine with the animators.
    void Frames(int n, const std::function<void()>& each = {}) {
        for (int i = 0; i < n; ++i) {
            timers->DoUpdate(KivoTimeVals{1.0f / 60, 1.0f / 60});
            EngineLoop::instance().Tick(1.0 / 60);
            if (each) each();
        }
    }
    Vector3 ViewOf(size_t stand) const { return stands[stand]->participantView->node().transform().position(); }
    Vector3 AnchorOf(size_t stand) const { return stands[stand]->GetAvatarContainerPosition(); }

    KivoTimerManager* timers = nullptr;
    std::vector<Stand*> stands;
    std::vector<std::string> animatorWarnings;
    int sink = -1;
};

}  // namespace

TEST_F(StandHopTest, TheHopClipCarriesTheAvatarBetweenTheStandsAndLandsIt) {
    const float from = AnchorOf(2).y, to = AnchorOf(1).y;
    bool done = false;
    stands[2]->PlayAnimationHopAndUpdate(
        *stands[1], [&] { done = true; }, {}, false, true, true, true, nullptr);
    std::vector<float> heights, factors;
    bool landed = false;
    int frames = 0;
    while (!done && frames < 600) {
        Frames(1, [&] {
            heights.push_back(stands[2]->participantView->node().transform().position().y);
            factors.push_back(stands[2]->hopFactor);
            landed = landed || stands[2]->hasCurrentHopLanded;
        });
        ++frames;
    }
    ASSERT_TRUE(done);
    // A launch of 0.2 s, a hop of 0.45 s and the settling of 0.35 s.
    EXPECT_NEAR(frames / 60.0f, 1.0f, 0.1f);
    bool between = false;
    for (size_t i = 0; i < factors.size(); ++i)
        if (factors[i] > 0.2f && factors[i] < 0.8f && heights[i] > from + 1 && heights[i] < to - 1) between = true;
    EXPECT_TRUE(between) << "the avatar is seen on its way, not only at either end";
    EXPECT_TRUE(landed);
    EXPECT_NEAR(ViewOf(2).y, AnchorOf(2).y, 0.5f);
    EXPECT_NEAR(ViewOf(1).y, AnchorOf(1).y, 0.5f);
}

// The user climbing two stands as the standings page plays it: while the first hop lands, the stand
// of the second hop that is not yet moving takes off early, so it has run on into its hop state by the
// time the second hop plays it; that hop must still end on its own.
TEST_F(StandHopTest, AClimbWithAnEarlyTakeOffEndsEveryHopWithoutWaitingOnTheTimeout) {
    bool done = false;
    int hops = 0;
    stands[2]->PlayAnimationHopAndUpdate(
        *stands[1],
        [&] {
            ++hops;
            stands[1]->PlayAnimationHopAndUpdate(
                *stands[0],
                [&] {
                    ++hops;
                    done = true;
                },
                {}, false, false, true, true, nullptr);
        },
        {}, false, true, true, false, stands[0]);
    int frames = 0;
    while (!done && frames < 900) Frames(1), ++frames;
    ASSERT_TRUE(done) << "a hop waited on the animator's timeout";
    EXPECT_EQ(hops, 2);
    EXPECT_LT(frames / 60.0f, 2.5f);
    Frames(30);
    for (size_t i = 0; i < stands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(ViewOf(i).y, AnchorOf(i).y, 0.5f) << "every avatar back on its own stand";
        EXPECT_FALSE(stands[i]->animationController->animator->hasPendingCompletion());
    }
}

// Stands at rest, then cancelled and sent back to rest as a page does when it is left: resetting their
// flags writes only the parameters the controller holds as flags, never its hop speed and lengths.
TEST_F(StandHopTest, StandsAtRestAndCancelledLeaveTheAnimatorNothingToWarnAbout) {
    Frames(120);
    for (Stand* stand : stands) stand->CancelAnimations();
    Frames(60);
    EXPECT_TRUE(animatorWarnings.empty()) << animatorWarnings.size() << " warnings";
}

// At the landing the stands trade participants, so each stand's own view now shows the one that has
// just arrived on it: from then on that view must be seen where the arrival is, not back where it set off.
TEST_F(StandHopTest, AfterTheLandingEachArrivalIsSeenOnTheStandItReached) {
    bool done = false;
    stands[2]->PlayAnimationHopAndUpdate(
        *stands[1], [&] { done = true; }, {}, false, true, true, true, nullptr);
    int framesLanded = 0, frames = 0;
    while (!done && frames < 600) {
        Frames(1, [&] {
            if (done || !stands[2]->hasCurrentHopLanded) return;
            ++framesLanded;
            EXPECT_NEAR(ViewOf(2).y, AnchorOf(2).y, 0.5f) << "frame " << frames;
            EXPECT_NEAR(ViewOf(1).y, AnchorOf(1).y, 0.5f) << "frame " << frames;
        });
        ++frames;
    }
    ASSERT_TRUE(done);
    EXPECT_GT(framesLanded, 0) << "the rebound after the landing is seen";
}
