// The scroll views between a map's controller and its strip: where they put the map, and where
// they put the blocker.
#include "MapStripFixture.h"
#include "events/framework/maps/blockers/KivoEventsHubSagaMapBlocker.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/config/KivoSagaMapDefinitions.h"
#include "events/framework/maps/scrollview/KivoEventsHubSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/scrollview/KivoSagaMapWorldSpaceScrollView.h"

namespace {

using BlockerState = KivoSagaMapBlockerDefinition::BlockerState;

// Puts a scroll view on top of the fixture's strip, so tests go through the view and read the
// result from the scroller and the config.
class ScrollViewTest : public MapStripFixture {
  protected:
    KivoEventsHubSagaMapWorldSpaceScrollView* MakeView(int levels) {
        // Has to come first: it creates the scroller and config the view is given below.
        MakeStrip(levels);
        Node* n = Node::Create("ScrollView");
        auto* view = n->AddComponent<KivoEventsHubSagaMapWorldSpaceScrollView>();
        view->scroller = Ref<KivoEventsHubSagaMapProceduralVerticalScroller>(scroller);
        // View and test share one config object, so a blocker definition assigned to config later
        // is seen by the view too.
        view->sagaMapConfigData = config;
        return view;
    }
};

TEST_F(ScrollViewTest, ALevelPastTheEndPlacesTheMapOnItsLastLevel) {
    auto* view = MakeView(30);
    // Level 45 of 30 is brought back to 30, the last one. That is node 29, the second node of
    // element 10, which starts at node 28; hence segment 1 below.
    view->SetSagaMapToLevel(45, true, false);
    ASSERT_TRUE(view->GetNodeForLevel(30));
    EXPECT_NEAR(view->GetNodeForLevel(30)->transform().position().y, 8 - 1.5f, 1e-4f) << "a step under the top";
    EXPECT_EQ(view->GetScrollerElementForLevel(30)->currentIndex(), 10);
    EXPECT_EQ(view->GetPathSegmentStartingAtLevel(30), view->GetScrollerElementForLevel(30)->pathSegments[1]);

    // Reaching a level of the element in the middle calls back at once; a far one scrolls there.
    int calls = 0;
    Delegate<void()> done{this, [&calls] { ++calls; }};
    // A starting node index plus one is a level number, here the first level of the element in the
    // middle.
    view->AttemptToScrollSagaMapToLevel(
        scroller->GetStartingNodeIndexBasedOnElementIndex(scroller->currentElementIndex()) + 1, done);
    EXPECT_EQ(calls, 1);
    // Level 2 lies in element 1, far down the strip, so the completion is still pending and the
    // count stays at 1.
    view->AttemptToScrollSagaMapToLevel(2, done);
    EXPECT_TRUE(scroller->autoScrolling);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScrollViewTest, TheBlockerStandsOnTheNextTargetOrStaysWhileItsCountdownRuns) {
    auto* view = MakeView(30);
    // With a distance of 5 and no excluded ranges, the targets are 6, 11, 16 and so on, one past
    // each multiple of 5.
    config->blockerDefinition = MakeShared<KivoSagaMapBlockerDefinition>(5, BlockerExclusionMode::SkipPosition,
                                                                         std::vector<BlockerExcludeRange>{});
    Node* blockerNode = Node::Create("Blocker");
    scroller->levelBlocker = Ref<KivoEventsHubSagaMapBlocker>(blockerNode->AddComponent<KivoEventsHubSagaMapBlocker>());
    view->SetSagaMapToLevel(3, true, false);

    // The return value tells whether the blocked level changed. Levels 3 and 4 share target 6, so
    // the second call returns false.
    EXPECT_TRUE(view->UpdateBlockedLevel(3, 30, BlockerState::NotStarted, true));
    EXPECT_EQ(view->GetBlockerLevel(), 6);
    EXPECT_FALSE(view->UpdateBlockedLevel(4, 30, BlockerState::NotStarted, true));
    // While its countdown runs the blocker stays on the level the player reached.
    EXPECT_TRUE(view->UpdateBlockedLevel(8, 30, BlockerState::InProgress, true));
    EXPECT_EQ(view->GetBlockerLevel(), 8);
    // Past the map's end there is none, and that is a change.
    EXPECT_TRUE(view->UpdateBlockedLevel(28, 30, BlockerState::NotStarted, true));
    EXPECT_EQ(view->GetBlockerLevel(), -1);
    EXPECT_TRUE(view->UpdateBlockedLevel(3, 30, BlockerState::NotStarted, true));
    // With the last argument false the blocker goes from 6 to -1, yet the call returns false,
    // unlike the change to -1 above.
    EXPECT_FALSE(view->UpdateBlockedLevel(3, 30, BlockerState::NotStarted, false));
    EXPECT_EQ(view->GetBlockerLevel(), -1);
    EXPECT_FALSE(view->IsBlockerEnabled());
}

// Needs no strip: targets come from the definitions alone. The ranges are tried in list order,
// each against the target as moved so far. NextLevel moves a hit to the level after the range, so
// 6 in {6, 8} gives 9, and {9, 9} then gives 10. SkipPosition adds a whole distance, so 6 gives
// 11.
TEST_F(ScrollViewTest, WeeklyBlockerTargetsSkipTheirExcludedRangesOnce) {
    Node* n = Node::Create("WeeklyView");
    auto* view = n->AddComponent<KivoSagaMapWorldSpaceScrollView>();
    auto definitions = DataAsset::Create<KivoSagaMapDefinitions>();
    definitions->blockerLevelsDistance = 5;
    view->Configure(definitions, {});
    struct Case {
        BlockerExclusionMode mode;
        std::vector<BlockerExcludeRange> ranges;
        int reached, target;
    };
    using M = BlockerExclusionMode;
    for (const Case& c : std::vector<Case>{
             {M::NextLevel, {}, 1, 6},
             {M::NextLevel, {}, 5, 6},
             {M::NextLevel, {}, 6, 11},
             {M::NextLevel, {{6, 8}}, 3, 9},
             {M::SkipPosition, {{6, 8}}, 3, 11},
             // An earlier range the moved target falls into is not looked at again.
             {M::SkipPosition, {{11, 13}, {6, 8}}, 3, 11},
             {M::NextLevel, {{6, 8}, {9, 9}}, 3, 10},
         }) {
        // The view holds these same definitions, so editing them between cases takes effect
        // without another Configure.
        definitions->blockerExclusionMode = c.mode;
        definitions->excludedBlockerLevels = c.ranges;
        EXPECT_EQ(view->GetBlockerTargetLevel(c.reached), c.target) << c.reached;
    }
    // The boundary is inclusive: an index equal to the second argument is unlocked, one more is
    // locked.
    EXPECT_TRUE(KivoSagaMapWorldSpaceScrollView::IsLevelIndexUnlocked(3, 3));
    EXPECT_FALSE(KivoSagaMapWorldSpaceScrollView::IsLevelIndexUnlocked(4, 3));
}

}  // namespace
