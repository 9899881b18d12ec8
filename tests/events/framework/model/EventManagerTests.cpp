/*
 * Drives a TestEventManager through the life of its events: queued from the schedule, started,
 * expired and archived. Two kinds of time are at work: the manual clock decides which state an
 * event's dates give, while the seconds passed to DoUpdate decide when the manager looks. Tests of
 * the schedule itself advance both; the others fill the lists by hand or call Expire directly. The
 * save tests write to a store, reset the scene and load into a new manager given the same
 * definitions. That reset matters because the manager is a singleton, and a second one is refused
 * while the first lives.
 */
#include <gtest/gtest.h>

#include "TestEventType.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"
#include "support/Testing.h"

namespace {

const DateTime kNow(2026, 3, 10, 12, 0, 0);

class EventManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(kNow);
        Clock::Set(clock);
        // Running, ending soonest; running, ending later; coming; already over.
        definitions = {TestEventDefinition::Make(1, kNow - Days(1), kNow + Days(2)),
                       TestEventDefinition::Make(2, kNow - Days(3), kNow + Days(5)),
                       TestEventDefinition::Make(3, kNow + Days(4), kNow + Days(9)),
                       TestEventDefinition::Make(4, kNow - Days(9), kNow - Days(8))};
        // Comes last because Make hands over the definitions just built from kNow.
        manager = Make();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    static TimeSpan Days(double d) { return TimeSpan::FromDays(d); }
    // Hands each manager the same shared definitions, so one made after a reload resolves ids to
    // the very objects the first one used.
    TestEventManager* Make() {
        auto* m = Node::Create("Events")->AddComponent<TestEventManager>();
        m->UseDefinitions(definitions);
        return m;
    }
    /// Queues every definition and moves each to the list its dates give, as the status checks would.
    void Settle() {
        // Schedule only creates the instance and puts it in no list, hence the push by hand. The
        // lists come out as upcoming {3}, active {1, 2} and expired {4}, and later tests index
        // into them in that order.
        for (auto& d : definitions) {
            auto instance = manager->Schedule(d);
            (instance->IsEventUpcoming() ? manager->upcoming()
                                         : (instance->IsEventExpired() ? manager->expired() : manager->active()))
                .push_back(instance);
        }
    }
    static std::vector<int> Ids(const std::vector<Shared<KivoIEventInstance>>& list) {
        std::vector<int> ids;
        for (auto& i : list) ids.push_back(i->eventDefinitionId());
        return ids;
    }

    std::shared_ptr<ManualClock> clock;
    std::vector<Shared<TestEventDefinition>> definitions;
    TestEventManager* manager = nullptr;
};

TEST_F(EventManagerTest, ChecksTheScheduleOnceMoreThanASecondHasPassed) {
    // The wait is counted from the last check: 0.5 and 1.0 are not past a second, 1.5 is, and the
    // count starts again. Two more steps make exactly 1.0, so the third brings the next check.
    std::vector<int> checksAfter;
    for (int i = 0; i < 6; ++i) {
        manager->DoUpdate({0.5f, 0.5f});
        checksAfter.push_back(manager->statusChecks);
    }
    // 1.5 s is the first past the second; 2.5 s is exactly one after it and does not count.
    EXPECT_EQ(checksAfter, (std::vector<int>{0, 0, 1, 1, 1, 2}));
    // Five seconds in one frame bring one check, not five: time beyond the second is not made up
    // for.
    manager->DoUpdate({0.0f, 5.0f});
    EXPECT_EQ(manager->statusChecks, 3);
    // Game time does not count; a disabled feature counts nothing.
    manager->DoUpdate({9.0f, 0.0f});
    EXPECT_EQ(manager->statusChecks, 3);
    manager->enabled = false;
    manager->DoUpdate({0.0f, 5.0f});
    EXPECT_EQ(manager->statusChecks, 3);

    // A week of running: a frame's sixtieth of a second still counts towards the next check.
    manager->enabled = true;
    // At 604800 seconds neighbouring floats lie 0.0625 apart, so adding 1/60 to a running float
    // total would leave it unchanged and the checks would stop.
    manager->DoUpdate({0.0f, 7 * 24 * 3600.0f});
    EXPECT_EQ(manager->statusChecks, 4);
    // 90 frames make 1.5 seconds, room for exactly one more check.
    for (int frame = 0; frame < 90; ++frame) manager->DoUpdate({0.0f, 1.0f / 60});
    EXPECT_EQ(manager->statusChecks, 5);
}

TEST_F(EventManagerTest, QueuesStartsAndExpiresAndArchivesEachEventOnce) {
    // The three listeners write to one list, so the order across the different events is checked
    // as well.
    std::vector<std::string> heard;
    manager->onEventUpcoming.Add(Delegate<void(Shared<TestEventInstance>)>::Unowned(
        [&](Shared<TestEventInstance> i) { heard.push_back(Format("queued {0}", i->eventDefinitionId())); }));
    manager->onEventStarted.Add(Delegate<void(Shared<TestEventInstance>)>::Unowned(
        [&](Shared<TestEventInstance> i) { heard.push_back(Format("started {0}", i->eventDefinitionId())); }));
    manager->onEventExpired.Add(Delegate<void(Shared<TestEventInstance>)>::Unowned(
        [&](Shared<TestEventInstance> i) { heard.push_back(Format("expired {0}", i->eventDefinitionId())); }));
    manager->DoUpdate({0, 1.5f});
    // Events 1 and 2 are already running and 4 is over, so only event 3, still to come, is queued.
    EXPECT_EQ(heard, (std::vector<std::string>{"queued 3"}));
    // Event 3 runs from day 4 to day 9. Day 5 falls inside it and day 10 after it, so each of the
    // next two checks moves it on by one list.
    clock->Advance(Days(5));
    manager->DoUpdate({0, 1.5f});
    EXPECT_EQ(Ids(manager->GetActiveEvents()), (std::vector<int>{3}));
    clock->Advance(Days(5));
    manager->DoUpdate({0, 1.5f});
    EXPECT_EQ(heard, (std::vector<std::string>{"queued 3", "started 3", "expired 3"}));
    EXPECT_EQ(Ids(manager->GetExpiredEvents()), (std::vector<int>{3}));
    EXPECT_EQ(manager->eventArchiveCollection()->GetEventArchives().size(), 1u);
    // Expiring it again adds no second record.
    manager->Expire(manager->expired()[0]);
    EXPECT_EQ(manager->eventArchiveCollection()->GetEventArchives().size(), 1u);
}

TEST_F(EventManagerTest, AThrowingListenerIsLoggedAndTheExpiryGoesOn) {
    int after = 0;
    manager->onEventExpired.Add(Delegate<void(Shared<TestEventInstance>)>::Unowned(
        [](Shared<TestEventInstance>) { throw ArgumentException("boom"); }));
    manager->onEventExpired.Add(
        Delegate<void(Shared<TestEventInstance>)>::Unowned([&](Shared<TestEventInstance>) { ++after; }));
    // Has to be in place before Expire runs, because the error is logged during that call.
    ExpectError("boom");
    manager->Expire(manager->Schedule(definitions[3]));
    // The exception ends the round of listeners, so the one added second is not reached, yet the
    // archive record is still written.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(manager->eventArchiveCollection()->GetEventArchives().size(), 1u);
}

TEST_F(EventManagerTest, ListsAndSortsItsInstances) {
    Settle();
    // Upcoming first, then active, then expired, each in its own list order.
    EXPECT_EQ(Ids(manager->GetAllEvents()), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_TRUE(manager->IsEventActive());
    // Ending soonest first, whatever the list order.
    std::swap(manager->active()[0], manager->active()[1]);
    EXPECT_EQ(Ids(manager->GetEventsEndingSoonest()), (std::vector<int>{1, 2}));
    EXPECT_EQ(manager->GetEventDefinitionById(3), Shared<KivoIEventDefinition>(definitions[2]));
    EXPECT_FALSE(manager->GetEventDefinitionById(99));
}

TEST_F(EventManagerTest, IgnoredEventsSuppressItsPromptsUntilThePlayerPlays) {
    // Attempted without progress: ignored once, however often it is handled.
    auto ignored = manager->Schedule(definitions[3]);
    ignored->MarkEventAttempted();
    // The counter goes up here because the event was attempted and its progress is still 0. The
    // second call finds the same instance already counted.
    manager->Expire(ignored);
    manager->Expire(ignored);
    EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 1);
    // Unattempted, or with progress: not ignored.
    auto unattempted = manager->Schedule(definitions[0]);
    auto progressed = manager->Schedule(definitions[1]);
    progressed->MarkEventAttempted();
    progressed->SetEventProgress(1);
    manager->Expire(unattempted);
    manager->Expire(progressed);
    EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 1);
    // Trying later counts each event once; with nothing active it does nothing.
    manager->NewEventPromptTryLaterPressed();
    EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 1);
    // A fresh instance, put in the active list by hand because trying later acts on active events.
    manager->active().push_back(manager->Schedule(definitions[0]));
    manager->NewEventPromptTryLaterPressed();
    manager->NewEventPromptTryLaterPressed();
    EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 2);
    EXPECT_TRUE(manager->CanShowNewEventPrompt());
    // This takes the counter from 2 to 3, and at 3 all three kinds of prompt are held back. Two
    // ignored events still let the new event prompt through.
    manager->eventPopupSuppression().IncrementEventIgnoredCounter();
    EXPECT_FALSE(manager->CanShowNewEventPrompt());
    EXPECT_FALSE(manager->CanShowEventExpiredPrompt());
    EXPECT_FALSE(manager->CanShowEventEndingSoonPrompt());
    manager->NewEventPromptPlayNowPressed();
    EXPECT_TRUE(manager->CanShowNewEventPrompt());
}

TEST_F(EventManagerTest, SavesAndLoadsItsListsArchiveAndSuppressionUnderItsPrefix) {
    Settle();
    // Index 1 of the active list is event 2, which is why its progress is looked for under
    // Active_1 below.
    manager->active()[1]->SetEventProgress(6);
    // Settle pushed event 4 straight into the expired list; expiring it here gives the archive its
    // one record. It was never attempted, so the ignored counter stays at 0 until the next line.
    manager->Expire(manager->expired()[0]);
    manager->eventPopupSuppression().IncrementEventIgnoredCounter();
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    for (const char* key :
         {"TestEventsNumUpcoming", "TestEventsNumActive", "TestEventsNumExpired", "TestEventsActive_1EventProgress",
          "TestEventsUpcoming_0StartTime", "TestEventsNumArchives", "TestEventsArchive_0EventDefinition",
          "TestEventsEventIgnoredCounterKey", "TestEventsExpired_0Reward_Earned"})
        EXPECT_TRUE(store.HasKey(key)) << key;
    // rfind from position 0 is a starts-with test: a key without the prefix could collide with
    // another event type's data in the same store.
    for (const auto& [key, value] : store.GetDictionary()) EXPECT_EQ(key.rfind("TestEvents", 0), 0u) << key;

    // The old manager has to go before Make, or the new one would be refused as a second
    // singleton.
    SceneManager::instance().Reset();
    manager = Make();
    manager->LoadMyData(store);
    // Event 4 appears once, although it was expired again after it was already in the list.
    EXPECT_EQ(Ids(manager->GetAllEvents()), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(manager->active()[1]->GetEventProgress(), 6);
    EXPECT_EQ(manager->active()[1]->eventDefinition(), definitions[1]);
    EXPECT_EQ(manager->eventArchiveCollection()->GetEventArchives().size(), 1u);
    EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 1);
}

TEST_F(EventManagerTest, ADamagedSavedInstanceCostsOnlyThatInstance) {
    Settle();
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    // Three kinds of damage: event 1 loses its end time, the upcoming count is negative, and the
    // expired count promises three instances where one was stored.
    store.DeleteKey("TestEventsActive_0EndTime");
    store.SetInt("TestEventsNumUpcoming", -1);
    store.SetInt("TestEventsNumExpired", 3);
    SceneManager::instance().Reset();
    manager = Make();
    ExpectError("TestEvents events");
    manager->LoadMyData(store);
    // Loading carries on past the broken instance at index 0 and still reads event 2 at index 1.
    EXPECT_EQ(Ids(manager->GetActiveEvents()), (std::vector<int>{2}));
    EXPECT_EQ(Ids(manager->GetUpcomingEvents()), (std::vector<int>{}));
    EXPECT_EQ(Ids(manager->GetExpiredEvents()), (std::vector<int>{4}));
    // Play goes on: the next checks queue what the schedule still holds.
    manager->DoUpdate({0, 1.5f});
    // Event 3 was lost with its count, but it still lies ahead in the schedule, so it is queued
    // afresh.
    EXPECT_EQ(Ids(manager->GetUpcomingEvents()), (std::vector<int>{3}));
}

TEST_F(EventManagerTest, RewardCollectionListsActiveEventsThenRecordsWithAKnownDefinition) {
    Settle();
    manager->Expire(manager->expired()[0]);
    // Id 50 is in no list given to the manager, so its archive record cannot be matched to a
    // definition and is left out of the result.
    auto gone = TestEventDefinition::Make(50, kNow - Days(30), kNow - Days(29));
    manager->Expire(manager->Schedule(gone));
    auto data = manager->GetEventsRewardCollectionData();
    std::vector<int> ids;
    for (auto& d : data) ids.push_back(d->eventDefinition->definitionId());
    // Event 3 is missing because it has not started. Event 4 comes from its archive record and is
    // listed once, although it is in the expired list too.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4}));
}

TEST_F(EventManagerTest, SelectingAnEventOfAnotherTypeDoesNothing) {
    // Shares its definition, rewards and status classes with the test type, so only the class of
    // the instance itself can tell the two apart.
    struct Foreign : KivoEventInstance<TestEventDefinition, TestEventRewards, TestRewardsStatus> {
        explicit Foreign(Shared<TestEventDefinition> d) : KivoEventInstance(d) {}
        int GetNumberOfLevelsInEvent() const override { return 1; }
        Shared<TestRewardsStatus> CreateRewardsStatus() override { return MakeShared<TestRewardsStatus>(); }
    };
    manager->HandleEventSelected(Shared<KivoIEventInstance>(manager->Schedule(definitions[0])));
    manager->HandleEventSelected(Shared<KivoIEventInstance>(MakeShared<Foreign>(definitions[0])));
    manager->HandleEventSelected(nullptr);
    // Only the first of the three selections counts; the foreign instance and the null are passed
    // over.
    EXPECT_EQ(manager->selected, 1);
}

TEST_F(EventManagerTest, IsReachableAsItsTypesSingletonWhileEnabled) {
    EXPECT_EQ(TestEventManager::instance().get(), manager);
    EXPECT_EQ(TestEventManager::current(), manager);
    EXPECT_TRUE(TestEventManager::IsFeatureAvailable());
    manager->enabled = false;
    EXPECT_FALSE(TestEventManager::IsFeatureAvailable());
    ExpectError("Singleton object already exists!");
    // The existing manager keeps its place even though it is disabled at this point.
    Make();
    EXPECT_EQ(TestEventManager::instance().get(), manager);
    EXPECT_EQ(TestEventManager::current(), manager);
    ExpectError("Event Definition Collection is null");
    // Gets no UseDefinitions call, so its first update finds no collection and logs that.
    auto* bare = Node::Create("Bare")->AddComponent<TestEventManager>();
    bare->DoFirstUpdate();
    // Gone, it is reached no more, and the ones it refused do not stand in for it.
    DestroyImmediate(&manager->node());
    // The component went with its node, so the pointer must not be used again.
    manager = nullptr;
    EXPECT_FALSE(TestEventManager::instance());
    EXPECT_EQ(TestEventManager::current(), nullptr);
    EXPECT_FALSE(TestEventManager::IsFeatureAvailable());
}

}  // namespace
