// What the strip keeps in step with its pieces: the marker and the blocked level.
#include "MapStripFixture.h"
#include "events/framework/maps/blockers/KivoEventsHubSagaMapBlocker.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/marker/KivoHolidayEventsSagaMapLevelMarker.h"

namespace {

// A thousand levels leave room to place the strip so far away that level 5 has no live node.
TEST_F(MapStripFixture, TheMarkerFollowsItsLevelsNodeAsPiecesComeAndGo) {
    MakeStrip(1000);
    auto definitions = DataAsset::Create<KivoEventsHubSagaMapDefinitions>();
    auto root = Node::CreateDetached("Marker");
    root->AddComponent<KivoHolidayEventsSagaMapLevelMarker>();
    definitions->nodeMarkerPrefab = MakeShared<Template>(std::move(root));
    // The marker is made from this prefab, so the definitions must be on the config before
    // InitLevelMarker runs.
    config->sagaMapDefinitions = definitions;

    // Lays out elements 0 to 4. Level 5 is node 4, the first node of element 2, so its node is
    // live.
    scroller->SetScrollerAtElement(2, 0);
    scroller->InitLevelMarker(5);
    ASSERT_TRUE(scroller->levelMarker);
    EXPECT_EQ(scroller->markedLevel, 5);
    ASSERT_TRUE(scroller->GetMarkedNode());
    EXPECT_EQ(scroller->GetMarkedNode()->levelNumber(), 5);
    EXPECT_TRUE(scroller->levelMarker->node().activeSelf());
    // Marker and node share a parent, the piece itself, so the marker moves along with the piece
    // as the strip scrolls.
    EXPECT_EQ(scroller->levelMarker->node().parent(), scroller->GetMarkedNode()->node().parent());

    // Placed far away, the marked level is not laid out: the marker hides until it comes back.
    scroller->SetScrollerAtElement(200, 0);
    EXPECT_FALSE(scroller->GetMarkedNode());
    EXPECT_FALSE(scroller->levelMarker->node().activeSelf());
    EXPECT_FALSE(scroller->GetMarkerPath().has_value());
    scroller->SetScrollerAtElement(2, 0);
    EXPECT_TRUE(scroller->levelMarker->node().activeSelf());

    // Element 0 is live here, so level 1 does have a node; its empty path is not caused by a
    // missing one. -1 stands for no marked level.
    for (int level : {1, -1}) {
        scroller->markedLevel = level;
        EXPECT_FALSE(scroller->GetMarkerPath().has_value()) << level;
    }
}

// Adds what the blocker needs one part at a time, config, definition, then blocker object, and
// checks that the level reads -1 until all are there.
TEST_F(MapStripFixture, TheBlockedLevelLivesInTheConfigurationsBlockerDefinition) {
    MakeStrip(1000);
    scroller->sagaMapConfigData = nullptr;
    {
        // Setting a level without a config logs this error and stores nothing; reading it back
        // just gives -1.
        ExpectErrors guard{"SagaMapConfigData must be set on Scroller before setting blocker level"};
        scroller->setBlockerLevel(6);
    }
    EXPECT_EQ(scroller->blockerLevel(), -1);
    scroller->sagaMapConfigData = config;
    scroller->setBlockerLevel(6);  // no definition: nothing to hold it
    EXPECT_EQ(scroller->blockerLevel(), -1);

    config->blockerDefinition = MakeShared<KivoSagaMapBlockerDefinition>(5, BlockerExclusionMode::SkipPosition,
                                                                         std::vector<BlockerExcludeRange>{});
    // SetBlockedLevel also needs the blocker object, so the definition alone still leaves the
    // level at -1.
    scroller->SetBlockedLevel(6);  // no blocker object: nothing happens
    EXPECT_EQ(scroller->blockerLevel(), -1);
    int calls = 0;
    scroller->PlayBlockAnimation({this, [&calls] { ++calls; }});
    EXPECT_EQ(calls, 0) << "without a blocker the completion is not called";

    Node* blockerNode = Node::Create("Blocker");
    scroller->levelBlocker = Ref<KivoEventsHubSagaMapBlocker>(blockerNode->AddComponent<KivoEventsHubSagaMapBlocker>());
    // Element 2 holds nodes 4 to 6, so level 6, node 5, is live and GetBlockedNode can find it.
    scroller->SetScrollerAtElement(2, 0);
    scroller->SetBlockedLevel(6);
    EXPECT_EQ(config->blockerDefinition->blockerLevel(), 6);
    ASSERT_TRUE(scroller->GetBlockedNode());
    EXPECT_EQ(scroller->GetBlockedNode()->levelNumber(), 6);
    // -1 clears the block, and no node is reported any more even though the pieces stay laid out.
    scroller->SetBlockedLevel(-1);
    EXPECT_FALSE(scroller->GetBlockedNode());
}

}  // namespace
