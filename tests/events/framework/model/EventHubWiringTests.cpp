// An event type under the dormant overlay's events hub, as the driver lays it: the hub hears of the
// manager and of the first event ever attempted.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "TestEventType.h"
#include "cardtable/logic/TestLogic.h"
#include "engine/base/Clock.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "goals/objective/KivoObjectiveHeaderAnimations.h"
#include "support/DormantFixture.h"
#include "support/LogicGameManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"

REFLECT(TestLogic) {}
REFLECT(LogicGameManager) {}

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

// A deal taken while the last one still deals first finishes that one, which starts its header intro
// just before the new deal replaces it. The intro then stops at its next step: no sound is asked of
// the new deal (which has no objective event to ask), and the header is no longer held in the intro.
TEST_F(EventHubWiringTest, AnIntroWhoseDealIsReplacedStopsAtItsNextStepWithoutItsSounds) {
    LayDormant("events");
    auto* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    tweens->DoFirstUpdate();
    auto* logic = Node::Create("Logic")->AddComponent<TestLogic>();
    Node::Create("GameManager")->AddComponent<LogicGameManager>()->logic = logic;
    auto header = DataAsset::Create<KivoObjectiveHeaderAnimations>();
    auto tick = [&](float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) tweens->DoUpdate({1.0f / 60, 1.0f / 60});
    };
    for (bool replaced : {false, true}) {
        logic->player->setCurrDealBase(MakeDeal(KivoDealBase::Type::HolidayEvent));
        auto intro = header->GetIntroTweenSequenceController(nullptr, 1,
                                                             KivoObjectiveHeaderElements::ObjectiveHeaderType::Normal);
        intro->StartSequence();
        if (replaced) logic->player->setCurrDealBase(MakeDeal(KivoDealBase::Type::Random));
        // Kept, the intro asks the hub for its deal's sounds (there is no holiday manager here).
        std::optional<ExpectErrors> missing;
        if (!replaced) missing.emplace("Objective event manager not found for current deal");
        tick(3);
        EXPECT_EQ(intro->isPlaying(), !replaced) << replaced;
        if (missing) EXPECT_EQ(missing->count(), 2);
        intro->CancelSequence();
    }
}

}  // namespace
