// The clouds over an events-hub map: which banks show, where the line stands, and how they hold
// the strip back.
#include "MapStripFixture.h"
#include "events/framework/maps/clouds/KivoEventsHubSagaMapClouds.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {

class CloudsTest : public MapStripFixture {
  protected:
    void MakeClouds() {
        Node* n = Node::Create("Clouds");
        clouds = n->AddComponent<KivoEventsHubSagaMapClouds>();
        left = Node::Create("Left", n);
        right = Node::Create("Right", n);
        clouds->leftCloudsParent = Ref<Node>(left);
        clouds->rightCloudsParent = Ref<Node>(right);
        clouds->partingCloudHeight = 0.9f;
        clouds->scrollPadding = {{}, {}};
        clouds->scrollPadding[0].padding = 5;
        clouds->scrollPadding[0].devices = static_cast<int32_t>(LayoutDevices::Phone);
        clouds->scrollPadding[0].orientations = static_cast<int32_t>(LayoutOrientations::Portrait);
        clouds->scrollPadding[1].padding = 3;
        clouds->scrollPadding[1].devices = static_cast<int32_t>(LayoutDevices::Tablet);
        clouds->Configure(Ref<KivoEventsHubSagaMapProceduralVerticalScroller>(scroller));
        scroller->clouds = Ref<KivoEventsHubSagaMapClouds>(clouds);
    }
    void TearDown() override {
        KivoUIManagerBase::setCurrentLayout(KivoLayout());
        MapStripFixture::TearDown();
    }
    KivoEventsHubSagaMapClouds* clouds = nullptr;
    Node* left = nullptr;
    Node* right = nullptr;
};

TEST_F(CloudsTest, TheBanksShowOnTheFarSideOfThePathsWayIn) {
    MakeStrip(1000);
    MakeClouds();
    scroller->SetScrollerAtElement(1, 0);
    struct Case {
        int level;
        bool left, right;
        float offset;
    };
    for (Case c : {Case{4, true, true, 0.9f},  // centre left, reached from centre right
                   Case{6, false, true, 0},    // centre left, reached from the left
                   Case{2, true, false, 0},    // right
                   Case{5, false, true, 0},    // left
                   Case{7, true, true, 0.9f},  // centre right, reached from centre left
                   Case{8, true, false, 0},    // right
                   Case{1, true, true, 0.9f}}) {
        clouds->SetAttachedNode(c.level);
        EXPECT_EQ(left->activeSelf(), c.left) << c.level;
        EXPECT_EQ(right->activeSelf(), c.right) << c.level;
        EXPECT_EQ(clouds->cloudOffset, c.offset) << c.level;
        ASSERT_TRUE(clouds->attachedNode()) << c.level;
        EXPECT_EQ(clouds->attachedNode()->levelNumber(), c.level);
        EXPECT_EQ(clouds->node().parent(), &clouds->attachedNode()->node());
        EXPECT_NEAR(clouds->transform().position().y, clouds->attachedNode()->transform().position().y + c.offset,
                    1e-4f);
        EXPECT_TRUE(clouds->node().activeSelf());
    }
    // A level that is not laid out leaves them waiting, inactive, under the scroller.
    clouds->SetAttachedNode(400);
    EXPECT_FALSE(clouds->attachedNode());
    EXPECT_FALSE(clouds->node().activeSelf());
    EXPECT_EQ(clouds->node().parent(), &scroller->node());
    EXPECT_EQ(scroller->GetCloudLevel(), 400);
    // With nothing to part, clearing them takes them away at once.
    Ref<KivoEventsHubSagaMapClouds> kept(clouds);
    scroller->ClearClouds();
    EXPECT_FALSE(kept);
    EXPECT_EQ(scroller->GetCloudLevel(), -1);
}

TEST_F(CloudsTest, PaddingFollowsTheScreenAndHoldsTheStripBelowTheCloudLine) {
    MakeStrip(1000);
    MakeClouds();
    KivoUIManagerBase::setCurrentLayout(KivoLayout(static_cast<int32_t>(LayoutDevices::Tablet),
                                                   static_cast<int32_t>(LayoutOrientations::Landscape), -1, -1));
    EXPECT_EQ(clouds->GetScrollPadding(), 3);
    KivoUIManagerBase::setCurrentLayout(KivoLayout(static_cast<int32_t>(LayoutDevices::Phone),
                                                   static_cast<int32_t>(LayoutOrientations::Landscape), -1, -1));
    EXPECT_EQ(clouds->GetScrollPadding(), 0);
    KivoUIManagerBase::setCurrentLayout(KivoLayout(static_cast<int32_t>(LayoutDevices::Phone),
                                                   static_cast<int32_t>(LayoutOrientations::Portrait), -1, -1));
    ASSERT_EQ(clouds->GetScrollPadding(), 5);

    // Level 3 stands too low once the map is placed at the bottom: the placement lifts the strip
    // until its node is the padding above the scroll area's bottom.
    clouds->SetAttachedNode(3);
    scroller->SetScrollerAtElement(0, 0);
    ASSERT_TRUE(clouds->attachedNode());
    EXPECT_NEAR(clouds->attachedNode()->transform().position().y, -8 + 5, 1e-4f);
    // And no move takes it lower.
    scroller->UpdateElementPositions(-2, false);
    EXPECT_NEAR(clouds->attachedNode()->transform().position().y, -8 + 5, 1e-4f);
    scroller->UpdateElementPositions(1, false);
    EXPECT_NEAR(clouds->attachedNode()->transform().position().y, -8 + 6, 1e-4f);
}

}  // namespace
