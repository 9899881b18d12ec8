// The weekly map's strip: the same layout driven by its own length and badge levels.
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapScrollerElement.h"
#include "events/framework/maps/scroller/KivoSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scroller/KivoSagaMapScrollerElement.h"
#include "support/Testing.h"

namespace {

constexpr const char* NO_THEME = "Could not find KivoSagaMapWeeklyEventsWorldSpaceConfigData";

class WeeklyStripTest : public ::testing::Test {
  protected:
    void TearDown() override { SceneManager::instance().Reset(); }

    static Shared<Template> Piece(const std::string& name, int nodes, float distance, bool weekly = true) {
        auto root = Node::CreateDetached(name);
        KivoVerticalScrollerElement* base = nullptr;
        KivoSagaMapScrollerElement* element = nullptr;
        if (weekly)
            base = element = root->AddComponent<KivoSagaMapScrollerElement>();
        else
            base = root->AddComponent<KivoEventsHubSagaMapScrollerElement>();
        base->_amountOfItemsInElement = nodes;
        base->_distanceToNextElement = distance;
        base->_heightFromCenterToTop = base->_heightFromCenterToBot = distance / 2;
        for (int i = 0; element && i < nodes; ++i) {
            Node* n = root->AddChild(Node::CreateDetached("Node"));
            element->levelNodes.push_back(Ref<KivoSagaMapLevelNode>(n->AddComponent<KivoSagaMapLevelNode>()));
            Node* s = root->AddChild(Node::CreateDetached("Segment"));
            element->pathSegments.push_back(Ref<KivoSagaMapPathSegment>(s->AddComponent<KivoSagaMapPathSegment>()));
        }
        return MakeShared<Template>(std::move(root));
    }

    void MakeStrip(bool weekly = true) {
        Node* root = Node::Create("WeeklyScroller");
        scroller = root->AddComponent<KivoSagaMapProceduralVerticalScroller>();
        Node* container = Node::Create("Elements", root);
        scroller->scrollElementsContainer = Ref<Transform>(&container->transform());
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
    EXPECT_EQ(scroller->endingElementIndex, 3);
    EXPECT_EQ(scroller->badgeLevels, (std::vector<int>{4, 8}));
    scroller->SetScrollerAtElement(0, 0);
    ASSERT_EQ(scroller->spawnedElements.size(), 5u);
    EXPECT_EQ(scroller->GetSagaMapNodeHeight(), 13);
    scroller->UpdateElementPositions(0, false);
    auto* ending = CastComponent<KivoSagaMapScrollerElement>(scroller->spawnedElements[3].get());
    ASSERT_NE(ending, nullptr);
    EXPECT_TRUE(ending->levelNodes[0]->node().activeSelf());
    EXPECT_FALSE(ending->levelNodes[1]->node().activeSelf());
    EXPECT_FALSE(ending->levelNodes[2]->node().activeSelf());
    EXPECT_EQ(scroller->GetNodeForLevel(8)->levelIndex, 7);
    EXPECT_FALSE(scroller->GetNodeForLevel(20));

    // The weekly pass takes its direction from the last drag, not from the move.
    scroller->dragOffset = -1;
    scroller->UpdateElementPositions(0, false);
    scroller->SetBlockedLevel(5);
    EXPECT_EQ(scroller->blockerLevel(), 5);
    EXPECT_FALSE(scroller->GetMarkerPath().has_value());
}

TEST_F(WeeklyStripTest, APieceOfAnotherKindIsReportedByTheWeeklyPass) {
    ExpectError("is not type KivoSagaMapScrollerElement");
    MakeStrip(false);
    scroller->SetUpBadgeCheckPointLocation(30, {});
    scroller->SetScrollerAtElement(2, 0);
    scroller->UpdateElementPositions(0.1f, false);
    EXPECT_EQ(scroller->spawnedElements.size(), 5u);
    EXPECT_FALSE(scroller->GetNodeForLevel(5));
}

}  // namespace
