// An event type under the dormant overlay's events hub, as the driver lays it: the hub hears of the
// manager and of the first event ever attempted.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestEventType.h"
#include "engine/base/Clock.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "goals/objective/KivoObjectiveHeaderAnimations.h"
#include "support/DormantFixture.h"

namespace {

class EventHubWiringTest : public DormantFixture {};

TEST_F(EventHubWiringTest, AManagerRegistersWithTheHubAndTheFirstAttemptEndsItsNewUserLockout) {
    Clock::Set(std::make_shared<ManualClock>(DateTime(2026, 3, 10, 12, 0, 0)));
    auto nodes = LayDormant("events");
    Node* events = FeatureNode(nodes, "events");
    ASSERT_TRUE(events);
    auto hub = KivoEventsHubManager::instance();
    ASSERT_TRUE(hub);
    auto* manager = Node::Create("TestEvents", events)->AddComponent<TestEventManager>();
    manager->UseDefinitions(
        {TestEventDefinition::Make(1, KivoDateTime::Now(), KivoDateTime::Now() + TimeSpan::FromDays(3))});
    manager->DoFirstUpdate();
    manager->DoFirstUpdate();
    auto registered = hub->eventManagers();
    EXPECT_EQ(std::count(registered.begin(), registered.end(), static_cast<KivoIEventManager*>(manager)), 1);

    EXPECT_FALSE(hub->hasEventEverBeenAttempted());
    manager->Schedule(manager->GetEventDefinitionsTyped()[0])->MarkEventAttempted();
    EXPECT_TRUE(hub->hasEventEverBeenAttempted());
    Clock::Set(nullptr);
}

// While the hub is there the objective header's intro sounds are the deal's objective event's own:
// with none for the deal that is logged, and the framework's sound does not stand in for it.
TEST_F(EventHubWiringTest, TheHeaderIntroSoundsAskTheHubForTheObjectiveEventOfTheDeal) {
    auto header = DataAsset::Create<KivoObjectiveHeaderAnimations>();
    header->PlayObjectiveHeaderIntroInAudio();  // no hub: the framework's sounds, and nothing logged
    header->PlayObjectiveHeaderIntroUpAudio();
    auto nodes = LayDormant("events");
    ASSERT_TRUE(KivoEventsHubManager::IsFeatureAvailable());
    ExpectErrors missing("Objective event manager not found for current deal");
    header->PlayObjectiveHeaderIntroInAudio();
    header->PlayObjectiveHeaderIntroUpAudio();
    EXPECT_EQ(missing.count(), 2);
}

}  // namespace
