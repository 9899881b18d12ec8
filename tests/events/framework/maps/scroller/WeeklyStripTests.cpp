// The weekly map's strip: the same layout driven by its own length and badge levels.
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/config/KivoSagaMapConfigData.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapScrollerElement.h"
#include "events/framework/maps/scroller/KivoSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scroller/KivoSagaMapScrollerElement.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "support/Testing.h"

namespace {

// A part of the logged message, enough for ExpectError to match it.
constexpr const char* NO_THEME = "Could not find KivoSagaMapWeeklyEventsWorldSpaceConfigData";

// Builds a weekly strip from pieces made in code, so the tests know the node counts and distances
// exactly and need no content files. A test calls MakeStrip first, then gives the map its length
// with SetUpBadgeCheckPointLocation, and only then places the scroller.
class WeeklyStripTest : public ::testing::Test {
  protected:
    void TearDown() override { SceneManager::instance().Reset(); }

    // Makes a template holding one scroller element. With weekly false it carries the events hub's
    // element type instead and gets no nodes or segments, which is what the test of a foreign
    // piece needs.
    static Shared<Template> Piece(const std::string& name, int nodes, float distance, bool weekly = true) {
        auto root = Node::CreateDetached(name);
        // The shared layout fields are set through base for both kinds; element stays null for the
        // events hub kind.
        KivoVerticalScrollerElement* base = nullptr;
        KivoSagaMapScrollerElement* element = nullptr;
        if (weekly)
            base = element = root->AddComponent<KivoSagaMapScrollerElement>();
        else
            base = root->AddComponent<KivoEventsHubSagaMapScrollerElement>();
        base->_amountOfItemsInElement = nodes;
        base->_distanceToNextElement = distance;
        // The centre lies halfway, so neighbouring pieces meet edge to edge: a distance of 4.5
        // gives 2.25 above and 2.25 below.
        base->_heightFromCenterToTop = base->_heightFromCenterToBot = distance / 2;
        // A null element ends the loop before its first pass. Otherwise one node and one segment
        // are added per turn, so the same index means the same level in both lists.
        for (int i = 0; element && i < nodes; ++i) {
            Node* n = root->AddChild(Node::CreateDetached("Node"));
            element->levelNodes.push_back(Ref<KivoSagaMapLevelNode>(n->AddComponent<KivoSagaMapLevelNode>()));
            Node* s = root->AddChild(Node::CreateDetached("Segment"));
            element->pathSegments.push_back(Ref<KivoSagaMapPathSegment>(s->AddComponent<KivoSagaMapPathSegment>()));
        }
        return MakeShared<Template>(std::move(root));
    }

    // Pass a map node to put the strip under that map's controller; without one the strip stands
    // alone. The container and the pieces are assigned before Configure runs.
    void MakeStrip(bool weekly = true, Node* map = nullptr) {
        Node* root = Node::Create("WeeklyScroller", map);
        scroller = root->AddComponent<KivoSagaMapProceduralVerticalScroller>();
        Node* container = Node::Create("Elements", root);
        scroller->scrollElementsContainer = Ref<Transform>(&container->transform());
        // The start holds one node and the others three, so element 0 has node 0, element 1 nodes
        // 1 to 3, element 2 nodes 4 to 6 and element 3 nodes 7 to 9. The expected indices in the
        // tests follow from this.
        scroller->startingScrollElement = Piece("Start", 1, 3.0f, weekly);
        scroller->scrollElements = {Piece("A", 3, 4.5f, weekly), Piece("B", 3, 4.5f, weekly)};
        scroller->Configure({});
        scroller->setScrollRect({-4.5f, -8, 9, 16});
    }

    KivoSagaMapProceduralVerticalScroller* scroller = nullptr;
};

TEST_F(WeeklyStripTest, TheMapsLengthEndsTheStripAndHidesWhatLiesPastIt) {
    ExpectError(NO_THEME);  // no weekly map is shown, so its pieces have no theme to take
    MakeStrip();
    scroller->SetUpBadgeCheckPointLocation(8, {4, 8});
    // Eight levels are nodes 0 to 7, and node 7 is the first one of element 3.
    EXPECT_EQ(scroller->endingElementIndex, 3);
    EXPECT_EQ(scroller->badgeLevels, (std::vector<int>{4, 8}));
    scroller->SetScrollerAtElement(0, 0);
    ASSERT_EQ(scroller->spawnedElements.size(), 5u);
    // The five live elements hold 1 + 4 * 3 = 13 nodes, counting those past the last level.
    EXPECT_EQ(scroller->GetSagaMapNodeHeight(), 13);
    // A move of zero shifts nothing but still runs the weekly pass over the elements.
    scroller->UpdateElementPositions(0, false);
    auto* ending = CastComponent<KivoSagaMapScrollerElement>(scroller->spawnedElements[3].get());
    ASSERT_NE(ending, nullptr);
    // Level 8 is this element's first node. The other two would be levels 9 and 10, past the map's
    // length, so they are inactive although the element itself is live.
    EXPECT_TRUE(ending->levelNodes[0]->node().activeSelf());
    EXPECT_FALSE(ending->levelNodes[1]->node().activeSelf());
    EXPECT_FALSE(ending->levelNodes[2]->node().activeSelf());
    EXPECT_EQ(scroller->GetNodeForLevel(8)->levelIndex, 7);
    // Level 20 is node 19, on element 7, which is not among the live ones; the lookup then gives
    // back null.
    EXPECT_FALSE(scroller->GetNodeForLevel(20));

    // The weekly pass takes its direction from the last drag, not from the move.
    scroller->dragOffset = -1;
    scroller->UpdateElementPositions(0, false);
    scroller->SetBlockedLevel(5);
    EXPECT_EQ(scroller->blockerLevel(), 5);
    EXPECT_FALSE(scroller->GetMarkerPath().has_value());
}

// The weekly pass must report an events hub piece and carry on, keeping the strip at five
// elements.
TEST_F(WeeklyStripTest, APieceOfAnotherKindIsReportedByTheWeeklyPass) {
    ExpectError("is not type KivoSagaMapScrollerElement");
    MakeStrip(false);
    scroller->SetUpBadgeCheckPointLocation(30, {});
    scroller->SetScrollerAtElement(2, 0);
    scroller->UpdateElementPositions(0.1f, false);
    EXPECT_EQ(scroller->spawnedElements.size(), 5u);
    // Level 5 is node 4, on element 2, where the strip was placed. The null therefore comes from
    // the element's kind and not from it being out of range.
    EXPECT_FALSE(scroller->GetNodeForLevel(5));
}

TEST_F(WeeklyStripTest, AnUnlockScrollKeepsThePreviousLevelsPathAndTheNewNodeLive) {
    ExpectError(NO_THEME);
    ExpectError("Could not get saga map theme");  // a week without its definition
    Node* mapNode = Node::Create("Map");
    auto* map = mapNode->AddComponent<KivoSagaMapWorldSpaceController>();
    // Set before MakeStrip, so the controller above the strip already has its config when the
    // strip is configured.
    map->sagaMapConfigData = MakeShared<KivoSagaMapWeeklyEventsConfigData>(
        30, std::vector<int>{10, 20, 30}, std::vector<int>{}, nullptr, nullptr, nullptr);
    MakeStrip(true, mapNode);
    Camera::SetScreenSize(540, 960);
    auto* camera = Node::Create("MapCamera")->AddComponent<Camera>();
    camera->orthographic = true;
    // Half the visible height, so 16 units fill the 960 pixels of the screen.
    camera->orthographicSize = 8;
    camera->transform().setPosition({0, 0, -10});
    scroller->referenceCamera = Ref<Camera>(camera);
    scroller->SetUpBadgeCheckPointLocation(30, {10, 20, 30});
    // Level 7 won: the map opens on it with level 8 reached and scrolls there. The scroll area's
    // bottom sits at the strip's origin, so level 7's element leaves the view as the scroll ends.
    map->currentLevel = 8;
    map->isUnlockNextLevelTransitionInProgress = true;
    scroller->setScrollRect({-4.5f, 0, 9, 8});
    scroller->SetScrollerAtNodeIndex(6);
    ASSERT_EQ(scroller->currentElementIndex(), 2);
    int calls = 0;
    // The callback writes to a local, which has to live until the scroll is over; the loop below
    // runs it to its end.
    scroller->SetUpAutoScrollToNodeIndex(7, Delegate<void()>::Unowned([&calls] { ++calls; }));
    Time::Reset();
    double now = 0;
    constexpr float kFrame = 1.0f / 60;
    // Capped at 600 frames, ten seconds of play, so a scroll that doesn't arrive fails the check
    // on calls instead of hanging. The global clock is moved on before the scroller's update,
    // keeping it in step with the delta passed in.
    for (int i = 0; i < 600 && scroller->autoScrolling; ++i) {
        now += kFrame;
        Time::BeginFrame(kFrame, now);
        scroller->DoUpdate(kFrame, kFrame);
    }
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(scroller->currentElementIndex(), 3);
    // Node 6 sits on element 2, one below the current element 3. It has left the view, but while
    // the unlock is in progress it must not be recycled.
    ASSERT_TRUE(scroller->GetScrollerElementForNodeIndex(6)) << "the segment of level 7 is on a live element";
    EXPECT_TRUE(CastComponent<KivoSagaMapScrollerElement>(scroller->GetScrollerElementForNodeIndex(6).get())
                    ->GetPathSegment(6));
    EXPECT_TRUE(scroller->GetNodeForLevel(8)) << "the node of level 8 is on a live element";
    EXPECT_EQ(scroller->spawnedElements.size(), 5u);

    // Once the unlock is over the element that left the view is recycled as usual.
    map->isUnlockNextLevelTransitionInProgress = false;
    // The weekly pass reads its direction from dragOffset, so the small downward move alone would
    // not say which way the strip goes. Element 2 is then dropped at the bottom and element 7
    // joins at the top.
    scroller->dragOffset = -1;
    scroller->UpdateElementPositions(-0.01f, false);
    std::vector<int> indices;
    for (auto& e : scroller->spawnedElements) indices.push_back(e->currentIndex());
    EXPECT_EQ(indices, (std::vector<int>{3, 4, 5, 6, 7}));
    Time::Reset();
}

}  // namespace
