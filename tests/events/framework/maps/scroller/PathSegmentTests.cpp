// A path segment's two looks and the fill that moves between them.
#include "core/app/KivoTimeVals.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoSplinePath.h"
#include "support/Testing.h"
#include "ui/tweens/KivoGenericTweener.h"

namespace {

// Builds a segment with its sprites, spline and trail by hand, so a test can step the fill tween
// itself and look at each part between steps.
class PathSegmentTest : public ::testing::Test, public Lifetime {
  protected:
    void TearDown() override { SceneManager::instance().Reset(); }

    // A template so that both segment types are tested on the same node tree. Each call overwrites
    // locked, unlocked and trail, which then point at the newest segment's parts.
    template <class Segment>
    Segment* Make() {
        Node* root = Node::Create("Segment");
        auto* segment = root->AddComponent<Segment>();
        locked = Node::Create("locked", root)->AddComponent<SpriteRenderer>();
        unlocked = Node::Create("unlocked", root)->AddComponent<SpriteRenderer>();
        Node* splineNode = Node::Create("spline", root);
        auto* spline = splineNode->AddComponent<KivoSplinePath>();
        // Two points on a straight line of length 2, so with linear easing the head's x is twice
        // the progress: halfway through the fill it stands at 1.
        for (float x : {0.0f, 2.0f}) {
            Node* p = Node::Create("p", splineNode);
            p->transform().setLocalPosition({x, 0, 0});
            spline->points.push_back(Ref<Transform>(&p->transform()));
        }
        Node* head = Node::Create("head", root);
        trail = head->AddComponent<TrailRenderer>();
        // The head starts hidden, so a test that later finds it active knows that the fill
        // switched it on.
        head->SetActive(false);
        segment->lockedPathSprite = Ref<SpriteRenderer>(locked);
        segment->unlockedPathSprite = Ref<SpriteRenderer>(unlocked);
        segment->splinePath = Ref<KivoSplinePath>(spline);
        segment->trailRenderer = Ref<TrailRenderer>(trail);
        return segment;
    }
    SpriteRenderer* locked = nullptr;
    SpriteRenderer* unlocked = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(PathSegmentTest, LockedAndWalkedLooks) {
    auto* segment = Make<KivoEventsHubSagaMapPathSegment>();
    segment->SetLockedState(true);
    EXPECT_TRUE(locked->node().activeSelf());
    EXPECT_FALSE(unlocked->node().activeSelf());
    segment->SetLockedState(false);
    EXPECT_FALSE(locked->node().activeSelf());
    EXPECT_TRUE(unlocked->node().activeSelf());
    // The flag is set first and the state applied again after it, since SetLockedState is the call
    // that shows or hides the sprites.
    segment->keepLockedPathEnabled = true;
    segment->SetLockedState(false);
    EXPECT_TRUE(locked->node().activeSelf()) << "the unwalked path stays under the walked one";
    segment->SetPathColors(Color(1, 0, 0, 1), Color(0, 1, 0, 1));
    EXPECT_EQ(locked->color, Color(1, 0, 0, 1));
    EXPECT_EQ(unlocked->color, Color(0, 1, 0, 1));
}

// Follows one fill of a second through its three stages: created but idle, running, and finished.
// The steps are fed by hand, so the times are exact.
TEST_F(PathSegmentTest, TheFillRunsItsHeadAlongThePathThenShowsTheWalkedPath) {
    auto* segment = Make<KivoEventsHubSagaMapPathSegment>();
    segment->SetLockedState(true);
    int done = 0;
    auto tween = segment->GetPathFillTween(1.0f, 0, KivoTweenerBase::TweenEasing::Linear, {this, [&done] { ++done; }});
    // Asking for the tween changes nothing in the scene yet; the head stays hidden until the tween
    // is updated.
    EXPECT_FALSE(tween->tweenStarted());
    EXPECT_FALSE(trail->node().activeSelf());

    // The half second passed here does not count towards the fill: the head is still at x = 0
    // afterwards.
    tween->DoUpdate(KivoTimeVals(0.5f, 0.5f));  // the first step begins it
    EXPECT_NEAR(trail->transform().position().x, 0, 1e-3f);
    // Now 0.5 of 1 second has run, which puts the head at x = 1 on the path of length 2.
    tween->DoUpdate(KivoTimeVals(0.5f, 0.5f));
    EXPECT_TRUE(trail->node().activeSelf());
    EXPECT_TRUE(trail->emitting);
    EXPECT_EQ(trail->time, 1.0f);
    // While the fill runs both sprites are active with opposite mask settings, so the walked look
    // shows inside the mask and the unwalked one outside it.
    EXPECT_EQ(locked->maskInteraction, SpriteMaskInteraction::VisibleOutsideMask);
    EXPECT_EQ(unlocked->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_TRUE(locked->node().activeSelf());
    EXPECT_TRUE(unlocked->node().activeSelf());
    EXPECT_NEAR(trail->transform().position().x, 1.0f, 1e-3f);
    EXPECT_EQ(done, 0);

    // 0.5 + 0.6 passes the duration of 1, so this step ends the fill. It calls the completion
    // once, hides the head, and puts the trail time and both mask settings back to their resting
    // values.
    tween->DoUpdate(KivoTimeVals(0.6f, 0.6f));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(trail->node().activeSelf());
    EXPECT_FALSE(trail->emitting);
    EXPECT_EQ(trail->time, 0);
    EXPECT_FALSE(locked->node().activeSelf());
    EXPECT_TRUE(unlocked->node().activeSelf());
    EXPECT_EQ(locked->maskInteraction, SpriteMaskInteraction::None);
    EXPECT_EQ(unlocked->maskInteraction, SpriteMaskInteraction::None);

    // Kept under the walked path, the unwalked one ignores the mask while the head runs.
    segment->keepLockedPathEnabled = true;
    auto again = segment->GetPathFillTween(1.0f, 0, KivoTweenerBase::TweenEasing::Linear, {});
    // One short step is enough, because the mask settings are applied when the fill begins and not
    // at its end.
    again->DoUpdate(KivoTimeVals(0.2f, 0.2f));
    EXPECT_EQ(locked->maskInteraction, SpriteMaskInteraction::None);
}

// Same check for the other segment type, without touching keepLockedPathEnabled.
TEST_F(PathSegmentTest, TheWeeklyFillAlwaysHidesTheUnwalkedPathUnderTheMask) {
    auto* segment = Make<KivoSagaMapPathSegment>();
    segment->SetLockedState(true);
    auto tween = segment->GetPathFillTween(0.5f, 0, KivoTweenerBase::TweenEasing::Linear, {});
    tween->DoUpdate(KivoTimeVals(0.1f, 0.1f));
    EXPECT_EQ(locked->maskInteraction, SpriteMaskInteraction::VisibleOutsideMask);
    // 0.6 is longer than the whole 0.5 second fill, so this step finishes it whether or not the
    // first one counted.
    tween->DoUpdate(KivoTimeVals(0.6f, 0.6f));
    EXPECT_FALSE(locked->node().activeSelf());
    EXPECT_TRUE(unlocked->node().activeSelf());
}

}  // namespace
