// The souvenir map's configuration, made afresh for each showing, and the souvenir shops' states
// on it: an emptied shop is drawn plain, and the shop just won stays open while the marker walks on.
#include <gtest/gtest.h>

#include "analytics/remote/FirebaseRemoteConfig.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "support/Testing.h"

namespace {

using Manager = KivoTravelSouvenirEventsManager;
using Button = KivoEventsHubSagaMapNodeButtonBase;
using NodeType = Button::NodeType;
using NodeState = Button::NodeState;

// Builds a souvenir event manager by hand on a pinned clock and checks the map data it hands out
// and the shop buttons that read it. SetUp fills in the definitions, goals and schedule but leaves
// the event off, so a test sees the idle manager until it calls Start, which switches the event on
// through the remote configuration and runs the first update. The tests then question the manager
// directly, or link it to a map controller and a shop button and drive the button's state changes.
class SouvenirMapTest : public ::testing::Test {
  protected:
    // The static reset runs before the clock is pinned and the manager is made, so the new manager
    // starts without state from an earlier test.
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 11, 10, 0, 0));
        Clock::Set(clock);
        auto definitions = DataAsset::Create<KivoTravelSouvenirEventDefinitionCollectionSO>();
        // One definition for each possible week number, with ids 201 to 253, so whichever week the
        // pinned date falls in has one.
        for (int week = 1; week <= 53; ++week) {
            auto definition = DataAsset::Create<KivoTravelSouvenirEventDefinition>();
            definition->_definitionId = 200 + week;
            definitions->eventDefinitions.push_back(definition);
        }
        manager = Node::Create("Souvenir")->AddComponent<Manager>();
        manager->SetDefinitions(definitions);
        auto goal = DataAsset::Create<KivoDealObjectiveFindTravelTokenGoal>();
        goal->_goalID = 1;
        goal->stats.push_back(DataAsset::Create<KivoDealObjectiveStatFindTravelTokens>());
        manager->objectiveGoalsLibrary = {goal};
        // Three years of 53 weeks of 30 token deals: 2026 is the third year.
        auto schedule = DataAsset::Create<KivoTravelSouvenirEventObjectives>();
        for (int year = 0; year < 3; ++year) {
            KivoTravelSouvenirYearsEventObjectives years;
            for (int week = 0; week < 53; ++week) {
                KivoTravelSouvenirWeeksEventObjectives weeks;
                // Ids depend on the year and the deal but not on the week: the third year (index
                // 2) runs from 2000 to 2029, and each of its 53 weeks repeats that range.
                for (int deal = 0; deal < 30; ++deal)
                    weeks.weekObjectives.push_back(
                        MakeShared<KivoTravelSouvenirEventDealObjective>(1000 * year + deal, 1, "14,27"));
                years.yearObjectives.push_back(weeks);
            }
            schedule->scheduledObjectives.push_back(years);
        }
        manager->travelEventObjectives = {schedule};
        manager->latestDateTimeEver = clock->UtcNow();
    }
    // The scene goes first, while the pinned clock is still installed. The manager pointer belongs
    // to a scene node, so it must not be used after this.
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    // The enabling value has to be loaded before the first update, which is where the occurrence
    // is expected to begin. The result can be null, so callers assert on it before going on.
    Shared<KivoTravelSouvenirEventInstance> Start() {
        FirebaseRemoteConfig config;
        config.fallbackCache.Set(Manager::CONFIG_IS_ENABLED_KEY, AnalyticsValue("true"));
        manager->LoadFirebaseRemoteConfigData(&config);
        manager->DoFirstUpdate();
        return manager->activeEvent();
    }

    std::shared_ptr<ManualClock> clock;
    Manager* manager = nullptr;
};

TEST_F(SouvenirMapTest, EachShowingGetsANewConfigurationWithShopsAtTheBadgeLevels) {
    EXPECT_FALSE(manager->CreateSagaMapConfigData());
    EXPECT_TRUE(manager->PopulateBadgeNodeData().empty());
    // Without an occurrence a won deal's map opens nothing.
    manager->HandleShowSagaMap(true, true);
    EXPECT_FALSE(manager->sagaMapUIController);
    EXPECT_FALSE(manager->IsEventViewDisplayed());

    auto active = Start();
    ASSERT_TRUE(active);
    auto first = manager->CreateSagaMapConfigData();
    auto second = manager->CreateSagaMapConfigData();
    ASSERT_TRUE(first && second);
    // Compares the pointers, not the contents: two calls must give two separate objects, so a
    // change made to one showing's configuration cannot reach the next.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->totalNumLevels, 30);
    EXPECT_EQ(first->blockerDefinition, active->blockerDefinition());
    for (int level = 1; level <= 30; ++level) {
        const bool shop = level == 10 || level == 20 || level == 30;
        // The Normal fallback lets a plain level be either missing from the map or listed as
        // Normal; only levels 10, 20 and 30 must be present with the shop type.
        EXPECT_EQ(first->specialNodeLocations.GetOr(level, NodeType::Normal),
                  shop ? NodeType::TravelSouvenirBadge : NodeType::Normal)
            << level;
        // The shops draw themselves: their looks are empty.
        auto look = first->GetBadgeNodeConfigIfAny(level);
        EXPECT_EQ(bool(look), shop) << level;
        if (look) EXPECT_FALSE(look->badgeSprite);
    }
}

TEST_F(SouvenirMapTest, AShopIsAchievedOnlyWhenItsButtonShowsThatLevelAsAchieved) {
    auto* shop = Node::Create("shop")->AddComponent<KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge>();
    struct Case {
        NodeType type;
        bool button;
        int shown;
        NodeState state;
        bool achieved;
    };
    // The level asked about is always 10. The first row meets every condition and each later row
    // breaks just one: the state, the level shown, the button's presence, then the node type.
    const Case cases[] = {
        {NodeType::TravelSouvenirBadge, true, 10, NodeState::Achieved, true},
        {NodeType::TravelSouvenirBadge, true, 10, NodeState::Unlocked, false},
        {NodeType::TravelSouvenirBadge, true, 20, NodeState::Achieved, false},
        {NodeType::TravelSouvenirBadge, false, 10, NodeState::Achieved, false},
        {NodeType::Badge, true, 10, NodeState::Achieved, false},
    };
    for (const Case& c : cases) {
        // The fields are written directly rather than through UpdateState, so the answer depends
        // on these values alone and no map is needed.
        shop->displayedLevelNumber = c.shown;
        shop->currentState = c.state;
        EXPECT_EQ(manager->HasShopNodeBeenAchieved(c.type, c.button ? shop : nullptr, 10), c.achieved)
            << int(c.type) << " " << c.button << " " << c.shown << " " << int(c.state);
    }
}

TEST_F(SouvenirMapTest, TheShopJustWonStaysOpenWhileTheMapWalksToTheNextLevel) {
    auto active = Start();
    ASSERT_TRUE(active);
    while (active->GetEventProgress() < 10) manager->OnDealComplete();
    // Ten wins put the marker's next stop at 11, which makes level 10 the shop just won, the case
    // the rest of the test depends on.
    ASSERT_EQ(manager->highestUnlockedLevel(), 11);

    auto* map = Node::Create("map")->AddComponent<KivoEventsHubSagaMapWorldSpaceController>();
    // No map is shown here, so the controller is linked by hand; the transition flag set on it
    // below is what tells a walk in progress from a finished one.
    manager->sagaMapWorldSpaceController = Ref<KivoEventsHubSagaMapWorldSpaceController>(map);
    auto config = manager->CreateSagaMapConfigData();
    auto* shop = Node::Create("shop")->AddComponent<KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge>();
    shop->Init(config);
    // A button reused from a mirrored slot faces forward again where the path does not turn.
    shop->transform().setLocalEulerAngles(Vector3(0, 180, 0));

    map->isUnlockNextLevelTransitionInProgress = true;
    // Starts the button as Unlocked, so the Achieved request that follows has an open state to
    // preserve.
    shop->UpdateState(10, NodeState::Unlocked, false);
    shop->UpdateState(10, NodeState::Achieved, false);
    EXPECT_EQ(shop->currentState, NodeState::Unlocked);
    EXPECT_FALSE(manager->HasShopNodeBeenAchieved(NodeType::TravelSouvenirBadge, shop, 10));
    // The half turn set above must be gone after the updates; the small tolerance allows for
    // rounding in the angle conversion.
    EXPECT_NEAR(shop->transform().localEulerAngles().y, 0.0f, 0.01f);

    // An earlier shop, or the same one once the walk is over, is achieved.
    shop->UpdateState(9, NodeState::Achieved, false);
    EXPECT_EQ(shop->currentState, NodeState::Achieved);
    // The level 9 update left the button Achieved. Without putting it back, the last check would
    // pass even if UpdateState changed nothing.
    shop->currentState = NodeState::Unlocked;
    map->isUnlockNextLevelTransitionInProgress = false;
    shop->UpdateState(10, NodeState::Achieved, false);
    EXPECT_EQ(shop->currentState, NodeState::Achieved);
    // This also needs the button to show level 10 again after its turn at 9, since a button
    // showing another level does not count as achieved.
    EXPECT_TRUE(manager->HasShopNodeBeenAchieved(NodeType::TravelSouvenirBadge, shop, 10));
}

}  // namespace
