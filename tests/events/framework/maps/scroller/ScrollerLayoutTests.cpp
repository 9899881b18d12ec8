// The strip's index mapping, placement around a target element, the per-move pass and recycling.
#include <algorithm>
#include <numeric>

#include "MapStripFixture.h"

namespace {

using Location = SagaMapNodeLocation;

TEST_F(MapStripFixture, ElementsAndNodesMapBothWays) {
    MakeStrip(1000);
    struct Case {
        int element, startNode;
    };
    for (Case c : {Case{0, 0}, {1, 1}, {2, 4}, {3, 7}, {10, 28}, {333, 997}})
        EXPECT_EQ(scroller->GetStartingNodeIndexBasedOnElementIndex(c.element), c.startNode) << c.element;
    struct NodeCase {
        int node, element;
    };
    for (NodeCase c : {NodeCase{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {999, 333}, {1000, 334}})
        EXPECT_EQ(scroller->GetElementIndexBasedOnNodeIndex(c.node), c.element) << c.node;
    for (int n = 0; n <= 3000; ++n) {
        int e = scroller->GetElementIndexBasedOnNodeIndex(n);
        int start = scroller->GetStartingNodeIndexBasedOnElementIndex(e);
        int count = e == 0 ? 1 : 3;
        ASSERT_TRUE(start <= n && n < start + count) << "node " << n << " went to element " << e;
    }
    EXPECT_EQ(scroller->endingElementIndex, 334);
    EXPECT_EQ(scroller->GetPrefabBasedOnElementIndex(0), scroller->startingScrollElement);
    EXPECT_EQ(scroller->GetPrefabBasedOnElementIndex(1), scroller->scrollElements[0]);
    EXPECT_EQ(scroller->GetPrefabBasedOnElementIndex(4), scroller->scrollElements[1]);

    std::vector<Location> expected{Location::Center,      Location::Center,      Location::Right,
                                   Location::CenterRight, Location::CenterLeft,  Location::Left,
                                   Location::CenterLeft,  Location::CenterRight, Location::Right};
    for (int level = 0; level < static_cast<int>(expected.size()); ++level)
        EXPECT_EQ(scroller->GetNodeLocation(level), expected[static_cast<size_t>(level)]) << level;
    EXPECT_EQ(scroller->GetNodeLocation(14), Location::Right);
}

TEST_F(MapStripFixture, PlacementLaysTheTargetAndItsNeighboursAroundTheReference) {
    MakeStrip(1000);
    const float bottomReference = -8 + 1.5f;  // y min + the start's half height: the first level displayed

    // At the bottom, every element goes upward from the starting one.
    scroller->SetScrollerAtElement(0, 0);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(Y(0), bottomReference);
    EXPECT_FLOAT_EQ(Y(1), bottomReference + START_DISTANCE);
    EXPECT_FLOAT_EQ(Y(4), bottomReference + START_DISTANCE + 3 * DISTANCE);

    // At element 1, element 0 goes below it with its centre on the reference.
    scroller->SetScrollerAtElement(1, 0);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(Y(1), bottomReference + START_DISTANCE);
    EXPECT_FLOAT_EQ(Y(0), bottomReference);

    // In the middle the target sits at the origin, less its node's step and the offset.
    scroller->SetScrollerAtElement(100, 0.5f);
    EXPECT_EQ(Indices(), (std::vector<int>{98, 99, 100, 101, 102}));
    EXPECT_FLOAT_EQ(Y(100), -0.5f);
    EXPECT_FLOAT_EQ(Y(102), -0.5f + 2 * DISTANCE);
    EXPECT_FLOAT_EQ(Y(98), -0.5f - 2 * DISTANCE);
    EXPECT_EQ(scroller->currentElementIndex(), 100);
    for (auto& e : scroller->spawnedElements) {
        EXPECT_EQ(e->currentStartNodeIndex(), scroller->GetStartingNodeIndexBasedOnElementIndex(e->currentIndex()));
        EXPECT_EQ(e->levelNodes[0]->levelIndex, e->currentStartNodeIndex());
        EXPECT_EQ(e->levelNodes[2]->node().name(), Format("Level {0}", e->currentStartNodeIndex() + 3));
        EXPECT_EQ(e->node().name(), Format("Element {0} [{1}]", e->currentIndex(), e->originalName()));
    }
    EXPECT_EQ(scroller->spawnedElements[2]->originalName(), "LeftToRight");
    EXPECT_EQ(scroller->GetNodeForLevel(301)->levelIndex, 300);
    EXPECT_FALSE(scroller->GetNodeForLevel(400));

    // At the ending element of a finite map, everything goes downward from the top anchor, and
    // then the last level (the top node of element 333) comes to a node step under the top.
    scroller->SetScrollerAtElement(334, 0);
    EXPECT_EQ(Indices(), (std::vector<int>{330, 331, 332, 333, 334}));
    const float lastElement = 8 - 1.5f - 1.5f;
    EXPECT_FLOAT_EQ(Y(333), lastElement);
    EXPECT_FLOAT_EQ(Y(334), lastElement + DISTANCE);
    EXPECT_FLOAT_EQ(Y(330), lastElement - 3 * DISTANCE);

    // Every element ever made is live or pooled, and a placement reuses them all.
    EXPECT_EQ(scroller->spawnedElements.size(), 5u);
    int made = LiveElementComponents();
    scroller->SetScrollerAtElement(100, 0);
    EXPECT_EQ(LiveElementComponents(), made);
    for (auto& e : scroller->elementPool) {
        EXPECT_FALSE(e->node().activeSelf());
        EXPECT_EQ(e->node().name(), "PooledElement (" + e->originalName() + ")");
    }
}

TEST_F(MapStripFixture, ShortFiniteMapHidesWhatLiesPastItsLastLevel) {
    MakeStrip(8);  // nodes 0..7; element 3 holds nodes 7, 8 and 9
    EXPECT_EQ(scroller->endingElementIndex, 3);
    scroller->SetScrollerAtElement(0, 0);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(scroller->HasReachedLimitNode());
    EXPECT_TRUE(scroller->IsLastNodeOfSpawnedElementsFinalNode());
    auto& ending = scroller->spawnedElements[3];
    EXPECT_TRUE(ending->levelNodes[0]->node().activeSelf());
    EXPECT_FALSE(ending->levelNodes[1]->node().activeSelf());
    EXPECT_FALSE(ending->levelNodes[2]->node().activeSelf());
    for (auto& s : ending->pathSegments) EXPECT_FALSE(s->node().activeSelf()) << "no path leaves the last level";
    for (auto& n : scroller->spawnedElements[4]->levelNodes) EXPECT_FALSE(n->node().activeSelf());
    EXPECT_TRUE(scroller->spawnedElements[2]->pathSegments[2]->node().activeSelf());

    scroller->ForEachSpawnedElement([](KivoEventsHubSagaMapScrollerElement& e) {
        e.UpdateElementActiveNodes(false, 5);
        for (auto& n : e.levelNodes) EXPECT_FALSE(n->node().activeSelf());
        e.UpdateElementActiveNodes(true, 0);
        for (auto& n : e.levelNodes) EXPECT_FALSE(n->node().activeSelf());
    });
}

TEST_F(MapStripFixture, IndexEventsSayWhetherMovingTheStripMadeThem) {
    MakeStrip(1000);
    std::vector<std::pair<int, bool>> raised;
    scroller->AddOnCurrentIndexUpdatedListener(
        {this, [&raised](Ref<KivoEventsHubSagaMapScrollerElement> e, bool manual) {
             raised.emplace_back(e ? e->currentIndex() : -1, manual);
         }});
    scroller->SetScrollerAtElement(100, 0);
    scroller->SetScrollerAtElement(100, 0);
    EXPECT_EQ(raised, (std::vector<std::pair<int, bool>>{{100, false}}));
    // Half an element down, the one above is nearer the origin.
    scroller->UpdateElementPositions(-DISTANCE / 2 - 0.1f, false);
    EXPECT_EQ(raised.back(), (std::pair<int, bool>{101, true}));
    EXPECT_EQ(raised.size(), 2u);
    scroller->UpdateElementPositions(0, false);
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(MapStripFixture, DraggingAcrossAThousandLevelsKeepsTheSameFiveElements) {
    MakeStrip(1000);
    scroller->SetScrollerAtElement(0, 0);
    // The first screenful fills the pool with one piece of each kind; after it nothing is made.
    for (int i = 0; i < 18; ++i) scroller->UpdateElementPositions(-0.9f, false);
    size_t nodes = SceneManager::instance().nodeCount();
    std::vector<const KivoEventsHubSagaMapScrollerElement*> seen;
    for (auto& e : scroller->spawnedElements) seen.push_back(e.get());
    for (auto& e : scroller->elementPool) seen.push_back(e.get());

    auto checkStrip = [&] {
        ASSERT_EQ(scroller->spawnedElements.size(), 5u);
        std::vector<int> idx = Indices();
        for (size_t i = 1; i < idx.size(); ++i) ASSERT_EQ(idx[i], idx[i - 1] + 1);
        for (size_t i = 1; i < idx.size(); ++i)
            ASSERT_GT(Y(idx[i]), Y(idx[i - 1])) << "elements stay in order up the strip";
    };
    // Up the map: the strip moves down, higher levels come into view.
    int guard = 0;
    while (!scroller->HasReachedLimitNode() && ++guard < 20000) {
        scroller->UpdateElementPositions(-0.9f, false);
        checkStrip();
    }
    EXPECT_TRUE(scroller->HasReachedLimitNode());
    int top = Indices().back();
    EXPECT_EQ(top, 333) << "the element of the last level came in";
    // Past the end, no element is recycled any more.
    for (int i = 0; i < 40; ++i) scroller->UpdateElementPositions(-0.9f, false);
    EXPECT_EQ(Indices().back(), top);

    // And all the way down again.
    guard = 0;
    while (Indices().front() != 0 && ++guard < 20000) {
        scroller->UpdateElementPositions(0.9f, false);
        checkStrip();
    }
    EXPECT_EQ(Indices().front(), 0);
    for (int i = 0; i < 40; ++i) scroller->UpdateElementPositions(0.9f, false);
    EXPECT_EQ(Indices().front(), 0);

    EXPECT_EQ(SceneManager::instance().nodeCount(), nodes);
    for (auto& e : scroller->spawnedElements) EXPECT_NE(std::find(seen.begin(), seen.end(), e.get()), seen.end());
    // The first recycle goes to the pool; after it, every recycle reuses what is there.
    EXPECT_LE(scroller->elementPool.size(), 2u);
}

TEST_F(MapStripFixture, RecyclingWithOneElementLeansOnTheOneThatLeft) {
    MakeStrip(1000, true, 1);
    scroller->SetScrollerAtElement(10, 0);
    EXPECT_EQ(Indices(), (std::vector<int>{10}));
    scroller->UpdateElementPositions(-(8 + HALF + 0.1f), false);
    EXPECT_EQ(Indices(), (std::vector<int>{11}));
    EXPECT_EQ(scroller->spawnedElements[0]->currentStartNodeIndex(),
              scroller->GetStartingNodeIndexBasedOnElementIndex(11));
}

}  // namespace
