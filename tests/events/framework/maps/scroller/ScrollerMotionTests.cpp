// Following the finger, coasting, the bottom and top limits and the animated scroll.
#include "MapStripFixture.h"
#include "engine/scene/Time.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"

namespace {

class ScrollerMotionTest : public MapStripFixture {
  protected:
    static constexpr float PIXELS_PER_UNIT = 60;  // 960 pixels show 16 units
    static constexpr float FRAME = 1.0f / 60;

    void PressAndMove(float units) {
        Vector2 at{270, 480};
        scroller->OnPointerDown(at);
        scroller->OnDrag(at + Vector2{0, units * PIXELS_PER_UNIT});
        scroller->DoUpdate(FRAME, FRAME);
    }
    float FirstY() const { return scroller->spawnedElements.front()->transform().localPosition().y; }
    float LastY() const { return scroller->spawnedElements.back()->transform().localPosition().y; }
};

TEST_F(ScrollerMotionTest, TheStripFollowsTheFingerUpToItsTopSpeed) {
    MakeStrip(1000);
    scroller->SetScrollerAtElement(100, 0);
    float before = Y(100);
    PressAndMove(0.3f);
    EXPECT_NEAR(Y(100) - before, 0.3f, 1e-3f);
    EXPECT_NEAR(scroller->dragOffset, 0.3f, 1e-3f);

    before = Y(100);
    scroller->OnDrag(Vector2{270, 480} + Vector2{0, 0.3f * PIXELS_PER_UNIT + 3 * PIXELS_PER_UNIT});
    scroller->DoUpdate(FRAME, FRAME);
    EXPECT_NEAR(Y(100) - before, scroller->scrollMaxSpeed, 1e-3f);

    // Released, it coasts the way it last went, slowing until it rests.
    scroller->OnPointerUp({0, 0});
    EXPECT_FALSE(scroller->receivingInput);
    float lowest = scroller->spawnedElements.front()->currentIndex();
    before = Y(static_cast<int>(lowest));
    scroller->DoUpdate(FRAME, FRAME);
    EXPECT_GT(Y(static_cast<int>(lowest)), before);
    for (int i = 0; i < 2000 && scroller->dragOffset != 0; ++i) scroller->DoUpdate(FRAME, FRAME);
    EXPECT_EQ(scroller->dragOffset, 0);
    EXPECT_EQ(scroller->currentScrollSpeed, 0);
    int resting = scroller->spawnedElements.front()->currentIndex();
    before = Y(resting);
    scroller->DoUpdate(FRAME, FRAME);
    EXPECT_EQ(Y(resting), before);
}

TEST_F(ScrollerMotionTest, CoastingSlowsByTheDecelerationEachFrame) {
    MakeStrip(1000);
    scroller->SetScrollerAtElement(100, 0);
    scroller->dragOffset = 0.05f;
    scroller->currentScrollSpeed = 0.05f;
    scroller->autoScrollTime = 1000;  // leave the smoothing out of it
    scroller->UpdateScrollSpeed(0.1f);
    EXPECT_NEAR(scroller->currentScrollSpeed, 0.05f - 0.1f * 0.1f, 1e-6f);
    scroller->UpdateScrollSpeed(0.5f);
    EXPECT_EQ(scroller->currentScrollSpeed, 0) << "it stops the frame it would cross zero";
    EXPECT_EQ(scroller->dragOffset, 0);
}

TEST_F(ScrollerMotionTest, TheBottomAndTopLimitsStopTheStripOnTheirMargins) {
    MakeStrip(1000);
    scroller->SetScrollerAtElement(0, 0);
    // The starting element's bottom edge 0.2 below the limit (y min, no margins here).
    float bottomEdge = FirstY() - 1.5f;
    scroller->UpdateElementPositions(-8 - 0.2f - bottomEdge, false);
    ASSERT_EQ(scroller->spawnedElements.front()->currentIndex(), 0);
    float before = FirstY();
    PressAndMove(0.5f);
    EXPECT_NEAR(FirstY() - before, 0.2f, 1e-4f);
    before = FirstY();
    scroller->OnDrag(Vector2{270, 480} + Vector2{0, 0.5f * PIXELS_PER_UNIT + 30});
    scroller->DoUpdate(FRAME, FRAME);
    EXPECT_NEAR(FirstY(), before, 1e-4f);
    scroller->StopScrollerInput();

    // A finite map's last level stops a node step under the top, where placing it put it.
    scroller->SetScrollerAtElement(334, 0);
    auto lastLevelY = [&] { return scroller->GetNodeForLevel(1000)->transform().position().y; };
    const float limit = 8 - 1.5f;
    EXPECT_NEAR(lastLevelY(), limit, 1e-4f);
    scroller->UpdateElementPositions(0.6f, false);
    PressAndMove(-1.0f);
    EXPECT_NEAR(lastLevelY(), limit, 1e-4f);
    before = LastY();
    scroller->OnDrag(Vector2{270, 480} + Vector2{0, -1.5f * PIXELS_PER_UNIT});
    scroller->DoUpdate(FRAME, FRAME);
    EXPECT_NEAR(LastY(), before, 1e-4f);
    scroller->StopScrollerInput();

    // An infinite map has no top limit.
    SceneManager::instance().Reset();
    MakeStrip(1000, true);
    scroller->SetScrollerAtElement(100, 0);
    before = LastY();
    PressAndMove(-0.6f);
    EXPECT_NEAR(LastY() - before, -0.6f, 1e-3f);
}

// Ten levels leave the ending element nothing but the three nodes past the last level; measured
// from its top, with the top steps, the top limit would leave most of the screen empty sky above
// the last level, or on a screen this short let every level leave it.
TEST_F(ScrollerMotionTest, TheLastLevelOfAFiniteMapStopsAStepUnderTheTop) {
    struct Case {
        const char* name;
        int levels;
        float height;  // of the scroll area, from -4 up
        float rest;    // where the last level stands at the top
    } cases[] = {
        {"a step under the top", 10, 8, 4 - 1.5f},
        {"a screen too short keeps it a step above the bottom", 10, 2, -4 + 1.5f},
        // Five levels fit: the first keeps to the bottom, where the start's bottom edge is.
        {"a map that fits keeps its first level on the bottom", 5, 10, -4 + 1.5f + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::instance().Reset();
        MakeStrip(c.levels);
        scroller->setScrollRect({-4.5f, -4, 9, c.height});
        auto lastLevelY = [&] { return scroller->GetNodeForLevel(c.levels)->transform().position().y; };

        scroller->SetScrollerAtElement(scroller->endingElementIndex, 0);
        EXPECT_NEAR(lastLevelY(), c.rest, 1e-4f) << "placed at the top";
        scroller->UpdateElementPositions(0.6f, false);
        PressAndMove(-1.0f);
        EXPECT_NEAR(lastLevelY(), c.rest, 1e-4f) << "a drag stops on it";
        scroller->OnDrag(Vector2{270, 480} + Vector2{0, -3 * PIXELS_PER_UNIT});
        scroller->DoUpdate(FRAME, FRAME);
        EXPECT_NEAR(lastLevelY(), c.rest, 1e-4f);
        scroller->StopScrollerInput();
    }
}

TEST_F(ScrollerMotionTest, AnimatedScrollsHeadForTheirNodeAndAPressCancelsThem) {
    MakeStrip(1000);
    scroller->SetScrollerAtElement(100, 0);
    int calls = 0;
    Delegate<void()> done{this, [&calls] { ++calls; }};
    scroller->SetUpAutoScrollToNodeIndex(scroller->GetStartingNodeIndexBasedOnElementIndex(100) + 1, done);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scroller->autoScrolling);

    scroller->SetUpAutoScrollToNodeIndex(scroller->GetStartingNodeIndexBasedOnElementIndex(120), done);
    EXPECT_TRUE(scroller->autoScrolling);
    EXPECT_FLOAT_EQ(scroller->currentScrollSpeed, -0.14f);
    EXPECT_EQ(scroller->dragOffset, -1);
    scroller->OnPointerDown({-50, -50});  // outside the touch area
    EXPECT_FALSE(scroller->autoScrolling);
    EXPECT_FALSE(scroller->receivingInput);
    for (int i = 0; i < 10; ++i) scroller->DoUpdate(FRAME, FRAME);
    EXPECT_EQ(calls, 1);

    // Toward a lower element it runs until it arrives or fades, then calls back once.
    scroller->SetUpAutoScrollToNodeIndex(scroller->GetStartingNodeIndexBasedOnElementIndex(99), done);
    EXPECT_FLOAT_EQ(scroller->currentScrollSpeed, 0.14f);
    for (int i = 0; i < 600 && scroller->autoScrolling; ++i) scroller->DoUpdate(FRAME, FRAME);
    EXPECT_FALSE(scroller->autoScrolling);
    EXPECT_EQ(calls, 2);
}

TEST_F(ScrollerMotionTest, AnInactiveOrUninteractableScrollerStays) {
    MakeStrip(1000);
    scroller->SetScrollerAtElement(100, 0);
    scroller->SetInteractable(false);
    scroller->OnPointerDown({270, 480});
    EXPECT_FALSE(scroller->receivingInput);
    scroller->SetInteractable(true);

    scroller->dragOffset = 0.5f;
    scroller->currentScrollSpeed = 0.5f;
    scroller->node().SetActive(false);
    scroller->DoUpdate(FRAME, FRAME);
    EXPECT_EQ(scroller->dragOffset, 0);
    EXPECT_EQ(scroller->currentScrollSpeed, 0);
    scroller->node().SetActive(true);

    // A drag that wanders out of the touch area lets go.
    scroller->OnPointerDown({270, 480});
    EXPECT_TRUE(scroller->receivingInput);
    scroller->OnDrag({270, 2000});
    EXPECT_FALSE(scroller->receivingInput);
}

TEST_F(ScrollerMotionTest, AnUnlockScrollKeepsThePreviousLevelsPathAndTheNewNodeLive) {
    MakeStrip(30);
    auto* map = Node::Create("Map")->AddComponent<KivoEventsHubSagaMapWorldSpaceController>();
    config->sagaMapController = Ref<KivoEventsHubSagaMapWorldSpaceController>(map);
    // Level 7 won: the map opens on it with level 8 displayed and scrolls there. The scroll area's
    // bottom sits at the strip's origin, so level 7's element leaves the view as the scroll ends.
    map->currentDisplayedLevel = 8;
    map->isUnlockNextLevelTransitionInProgress = true;
    scroller->setScrollRect({-4.5f, 0, 9, 8});
    scroller->SetScrollerAtNodeIndex(6);
    ASSERT_EQ(scroller->currentElementIndex(), 2);
    int calls = 0;
    scroller->SetUpAutoScrollToNodeIndex(7, {this, [&calls] { ++calls; }});
    Time::Reset();
    double now = 0;
    for (int i = 0; i < 600 && scroller->autoScrolling; ++i) {
        now += FRAME;
        Time::BeginFrame(FRAME, now);
        scroller->DoUpdate(FRAME, FRAME);
    }
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(scroller->currentElementIndex(), 3);
    ASSERT_TRUE(scroller->GetScrollerElementForNodeIndex(6)) << "the segment of level 7 is on a live element";
    EXPECT_TRUE(scroller->GetScrollerElementForNodeIndex(6)->GetPathSegment(6));
    EXPECT_TRUE(scroller->GetNodeForLevel(8)) << "the node of level 8 is on a live element";
    EXPECT_EQ(scroller->spawnedElements.size(), 5u);

    // Once the unlock is over the element that left the view is recycled as usual.
    map->isUnlockNextLevelTransitionInProgress = false;
    scroller->UpdateElementPositions(-0.01f, false);
    EXPECT_EQ(Indices(), (std::vector<int>{3, 4, 5, 6, 7}));
    Time::Reset();
}

}  // namespace
