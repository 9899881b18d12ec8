/*
 * Drives a dynamic event manager through its weekly cycle on a hand-set clock: an occurrence
 * starts in its window, ends, enters the history and waits as a finished result. Tests move the
 * clock with AtLocal and then call Tick, which runs one update pass at the server time. The passes
 * also depend on process-wide state, namely the network reachability, the outcome of the last time
 * request and the registered collection, so SetUp builds these first and TearDown lifts the
 * overrides. Saving through the collection puts the type's prefix on the keys, while saving
 * through the manager alone does not.
 */
#include <gtest/gtest.h>

#include "TestEventType.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoServerTimeManager.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Application.h"
#include "engine/scene/Node.h"
#include "goals/daily/KivoGoalsManager.h"
#include "support/Testing.h"

REFLECT(TestDynamicDefinition) {}

namespace {

// Local dates of the device; its zone is seven hours behind UTC so that a UTC slip shows.
const TimeSpan kOffset = TimeSpan::FromHours(-7);
// Mondays fall on 4 and 11 March 2024, so L(5, 9) is Tuesday 09:00 and L(7, 0) is the first moment
// of Thursday.
DateTime L(int day, int hour, int minute = 0) { return DateTime(2024, 3, day, hour, minute, 0, DateTimeKind::Local); }

class ManagerTest : public ::testing::Test {
  protected:
    // The clock starts at 05:00 local on Tuesday 5 March, inside the weekly window. The successful
    // time request makes that clock trusted; without it, or without the network, no occurrence
    // ends.
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(DateTime(2024, 3, 5, 12, 0, 0, DateTimeKind::Utc), kOffset);
        Clock::Set(clock);
        Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        Node::Create("Time")->AddComponent<KivoServerTimeManager>()->setLastRequestSucceeded(true);
        Node::Create("Goals")->AddComponent<KivoGoalsManager>();
        Node* node = Node::Create("Events");
        // The node stays inactive until the configuration is set, so the collection never becomes
        // active without one.
        node->SetActive(false);
        collection = node->AddComponent<TavoDynamicEventCollectionManager>();
        collection->configuration = DataAsset::Create<TavoDynamicEventCollectionConfiguration>();
        node->SetActive(true);
        definition = TestDynamicDefinition::Make("weekly");
        manager = MakeManager();
        collection->AddEventManager(manager);
    }
    void TearDown() override {
        Application::setInternetReachabilityOverride(std::nullopt);
        Clock::Set(nullptr);
    }

    // Makes a manager with a Monday to Thursday window but does not register it; that is left to
    // the caller. Managers made in one test share the definition, so what one saves another can
    // load.
    Shared<TestDynamicManager> MakeManager() {
        auto schedule = MakeShared<TestDynamicSchedule>();
        schedule->schedule.startDay = DayOfWeek::Monday;
        schedule->schedule.endDay = DayOfWeek::Thursday;
        schedule->eventDefinition = definition;
        auto made = MakeShared<TestDynamicManager>(schedule);
        KivoDictionaryStorage empty;
        made->LoadMyData(empty);  // as at start-up, which makes the history
        return made;
    }
    // Taking away the negative offset adds seven hours: L(7, 1) sets the clock to 08:00 UTC on 7
    // March.
    void AtLocal(DateTime local) { clock->SetUtcNow(local - kOffset); }
    DateTime Now() const { return TavoDynamicEventCollectionConfiguration::CurrentServerTime(); }
    // Moving the clock alone changes no occurrence; starting, ending and clearing by time happen
    // in this pass.
    void Tick() { manager->AttemptToAddAndUpdateAllEventStates(Now()); }

    std::shared_ptr<ManualClock> clock;
    TavoDynamicEventCollectionManager* collection = nullptr;
    Shared<TestDynamicDefinition> definition;
    Shared<TestDynamicManager> manager;
};

TEST_F(ManagerTest, TheRegisteredManagerIsFoundByItsTypeAndLinksItsDefinitions) {
    EXPECT_EQ(TestDynamicManager::instance(), manager.get());
    EXPECT_EQ(definition->GetAssociatedManager(), static_cast<TavoIDynamicEventManager*>(manager.get()));
    EXPECT_TRUE(manager->IsUserEligibleToActivateANewEventOfType());
    ::Destroy(&collection->node());
    // The fixture still holds the manager, so it is alive here. What is gone is its registration,
    // and eligibility depends on that.
    EXPECT_EQ(TestDynamicManager::instance(), nullptr);
    EXPECT_FALSE(manager->IsUserEligibleToActivateANewEventOfType());
}

TEST_F(ManagerTest, TheManagerFoundByItsTypeFollowsEveryChangeOfTheList) {
    ASSERT_EQ(TestDynamicManager::instance(), manager.get());
    auto replacement = MakeManager();
    // The list is assigned directly, without AddEventManager, and the lookup has to follow that
    // too.
    collection->eventManagers = {replacement};
    EXPECT_EQ(TestDynamicManager::instance(), replacement.get());
    collection->eventManagers.clear();
    EXPECT_EQ(TestDynamicManager::instance(), nullptr);
    collection->AddEventManager(manager);
    EXPECT_EQ(TestDynamicManager::instance(), manager.get());

    // A collection made after this one is gone, wherever it lands, starts with nothing registered.
    ::Destroy(&collection->node());
    Node* node = Node::Create("Events");
    node->SetActive(false);
    collection = node->AddComponent<TavoDynamicEventCollectionManager>();
    collection->configuration = DataAsset::Create<TavoDynamicEventCollectionConfiguration>();
    node->SetActive(true);
    EXPECT_EQ(TestDynamicManager::instance(), nullptr);
    collection->AddEventManager(replacement);
    EXPECT_EQ(TestDynamicManager::instance(), replacement.get());
}

// The window closes at midnight as Thursday begins, so the occurrence gets 4 March 00:00 and 7
// March 00:00 as its dates, although the pass that starts it runs on Tuesday at 05:00.
TEST_F(ManagerTest, AnOccurrenceStartsInItsWindowWithTheScheduledDatesAndFinishesOnATrustedClock) {
    Tick();  // Tuesday 05:00 local: inside Monday to Thursday
    auto active = manager->activeEvent();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->GetProgressArchive().scheduledStartDate, L(4, 0));
    EXPECT_EQ(active->GetExpirationDate(), L(7, 0));
    EXPECT_EQ(manager->toastChecks, 1);
    Tick();  // no second occurrence while one runs
    EXPECT_EQ(manager->activeEvent(), active);

    // One minute past the end. The network and the time request fail one at a time, which shows
    // that each alone holds the end back.
    AtLocal(L(7, 0, 1));
    Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    Tick();
    EXPECT_EQ(manager->activeEvent(), active) << "nothing ends offline";
    Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    KivoServerTimeManager::instance()->setLastRequestSucceeded(false);
    Tick();
    EXPECT_EQ(manager->activeEvent(), active) << "nothing ends on an untrusted clock";
    KivoServerTimeManager::instance()->setLastRequestSucceeded(true);
    Tick();
    EXPECT_FALSE(manager->activeEvent());
    EXPECT_EQ(manager->finishedEvent(), active);
    EXPECT_EQ(active->willFinish, 1);
    ASSERT_EQ(manager->GetHistory()->completedArchives.size(), 1u);
    // The history is keyed by the scheduled end, not by 00:01, when the end was noticed.
    EXPECT_EQ(manager->GetHistory()->completedArchives.begin()->first, L(7, 0));
}

// Each case breaks one condition and keeps the others good, so an unwanted start points at that
// condition. Thursday 09:00 is already nine hours past the end.
TEST_F(ManagerTest, NothingStartsOutsideTheWindowOfflineOrForAUserWhoOptedOut) {
    struct Case {
        const char* name;
        DateTime at;
        bool online;
        bool viewable;
        bool suppressed;
    } cases[] = {
        {"after the window", L(7, 9), true, true, false},
        {"offline", L(5, 9), false, true, false},
        {"not viewable", L(5, 9), true, false, false},
        {"access suppressed", L(5, 9), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case carries over no flags, and storing it in the fixture's field
        // makes Tick drive it.
        manager = MakeManager();
        collection->eventManagers = {manager};
        AtLocal(c.at);
        Application::setInternetReachabilityOverride(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                              : NetworkReachability::NotReachable);
        manager->SetEventsViewable(c.viewable);
        manager->_suppressesAnyAccessToEvents = c.suppressed;
        Tick();
        EXPECT_FALSE(manager->activeEvent());
    }
}

// Opting out does not cut a running occurrence short: its content stays reachable and its
// finishing step still runs. The unseen result is then dropped in the same pass, and with nothing
// left, access closes too.
TEST_F(ManagerTest, AnOptedOutUserKeepsTheRunningOccurrenceUntilItEndsAndNeverItsResult) {
    Tick();
    auto active = manager->activeEvent();
    manager->SetEventsViewable(false);
    EXPECT_FALSE(manager->AreEventsViewable());
    manager->_suppressesAnyAccessToEvents = true;
    EXPECT_TRUE(manager->IsUserEligibleToAccessEventContentOfType()) << "content already had stays reachable";
    Tick();
    EXPECT_EQ(manager->activeEvent(), active);
    AtLocal(L(7, 1));
    Tick();
    EXPECT_FALSE(manager->activeEvent());
    EXPECT_EQ(active->willFinish, 1);
    EXPECT_FALSE(manager->finishedEvent()) << "an unseen result waits only for a user who takes part";
    EXPECT_FALSE(manager->IsUserEligibleToAccessEventContentOfType());
}

// Both runs end on 7 March 00:00 and so share one history key. The second, with 5 wins, overwrites
// the 3 of the first, and the existing record does not keep the same window from starting again.
TEST_F(ManagerTest, ATypeWithoutAFinishedStateGoesStraightToIdleAndAnEqualDateReplacesItsRecord) {
    manager->finishedState = false;
    Tick();
    manager->activeEvent()->GetTypedProgressArchive().wins = 3;
    AtLocal(L(7, 1));
    Tick();
    EXPECT_FALSE(manager->activeEvent());
    EXPECT_FALSE(manager->finishedEvent());
    // The same window again, as after a reactivation: its record replaces the first.
    AtLocal(L(5, 1));
    Tick();
    manager->activeEvent()->GetTypedProgressArchive().wins = 5;
    AtLocal(L(7, 1));
    Tick();
    auto& records = manager->GetHistory()->completedArchives;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.begin()->second->GetEventHistoryChartProgress(), 5);
}

TEST_F(ManagerTest, ViewingAFinishedOccurrenceKeepsTheFirstDateAndGivesWayToARunningOne) {
    Tick();
    AtLocal(L(7, 1));
    Tick();
    auto finished = manager->finishedEvent();
    ASSERT_TRUE(finished);
    // Unseen, it waits beside next week's occurrence; seen, it goes at once.
    AtLocal(L(11, 9));
    Tick();
    ASSERT_TRUE(manager->activeEvent());
    EXPECT_EQ(manager->finishedEvent(), finished);
    bool first = false;
    manager->OnWillViewFinishedEvent(*finished, L(11, 10), first);
    EXPECT_TRUE(first);
    EXPECT_FALSE(manager->finishedEvent());
    // The local shared pointer keeps the occurrence alive after the manager has let it go. This
    // second viewing reports false and leaves 10:00 as the viewed date.
    manager->OnWillViewFinishedEvent(*finished, L(11, 11), first);
    EXPECT_FALSE(first);
    EXPECT_EQ(finished->GetProgressArchive().viewedFinishedEvent, L(11, 10));
}

// Seen at 02:00, the result is due to go at 06:00. At 05:59 it stays, and at exactly four hours it
// goes.
TEST_F(ManagerTest, ASeenResultStaysItsHoursWhileNothingElseRuns) {
    Tick();
    AtLocal(L(7, 1));
    Tick();
    bool first = false;
    manager->OnWillViewFinishedEvent(*manager->finishedEvent(), L(7, 2), first);
    AtLocal(L(7, 5, 59));
    Tick();
    EXPECT_TRUE(manager->finishedEvent());
    AtLocal(L(7, 6));
    Tick();
    EXPECT_FALSE(manager->finishedEvent());
}

// The stranger shares the definition but belongs to another manager. Refused calls change nothing;
// an accepted one moves the same object from finished to active, and asking again while it is
// active also succeeds.
TEST_F(ManagerTest, OnlyItsOwnFinishedOccurrenceIsReactivated) {
    Tick();
    AtLocal(L(7, 1));
    Tick();
    auto finished = manager->finishedEvent();
    auto otherManager = MakeManager();
    TestDynamicInstance stranger(otherManager.get(), definition, otherManager->scheduleDefinition);
    EXPECT_FALSE(manager->ReactivateEvent(&stranger));
    EXPECT_FALSE(manager->ReactivateEvent(nullptr));
    EXPECT_EQ(manager->finishedEvent(), finished);
    EXPECT_TRUE(manager->ReactivateEvent(finished.get()));
    EXPECT_EQ(manager->activeEvent(), finished);
    EXPECT_FALSE(manager->finishedEvent());
    EXPECT_TRUE(manager->ReactivateEvent(finished.get()));
}

TEST_F(ManagerTest, TheSaveHoldsBothOccurrencesAndTheHistoryUnderTheTypePrefix) {
    Tick();
    AtLocal(L(7, 1));
    Tick();
    AtLocal(L(11, 9));
    Tick();
    manager->activeEvent()->GetTypedProgressArchive().wins = 4;
    KivoDictionaryStorage store;
    collection->SaveMyData(store);
    for (const char* key :
         {"TavoEVENT_TST_SUPPRESS_VIEWING_EVENT", "TavoEVENT_TST_ACTIVE_", "TavoEVENT_TST_ACTIVE_START_DATE",
          "TavoEVENT_TST_ACTIVE_WINS", "TavoEVENT_TST_FINISHED_", "TavoEVENT_TST_FINISHED_END_DATE",
          "TavoEVENT_TST_HISTORY_NumEntries", "TavoEVENT_TST_HISTORY_Entry_0_DATE_COMPLETED"})
        EXPECT_TRUE(store.HasKey(key)) << key;
    // An access flag that is not set writes no key, and the missing key loads as not suppressed.
    EXPECT_FALSE(store.HasKey("TavoEVENT_TST_SUPPRESS_ANY_EVENT_ACCESS"));
    // The key that is only the prefix holds the definition's id, which tells the load which event
    // to create.
    EXPECT_EQ(store.GetString("TavoEVENT_TST_ACTIVE_", ""), "weekly");

    auto loaded = MakeManager();
    collection->eventManagers = {loaded};
    collection->LoadMyData(store);
    ASSERT_TRUE(loaded->activeEvent());
    EXPECT_EQ(loaded->activeEvent()->GetTypedProgressArchive().wins, 4);
    // Only the running occurrence is resumed; the finished one is restored without that call.
    EXPECT_EQ(loaded->activeEvent()->resumed, 1);
    ASSERT_TRUE(loaded->finishedEvent());
    EXPECT_EQ(loaded->finishedEvent()->resumed, 0);
    EXPECT_EQ(loaded->finishedEvent()->GetExpirationDate(), L(7, 0));
    EXPECT_EQ(loaded->GetHistory()->completedArchives.size(), 1u);
    EXPECT_FALSE(loaded->IsSuppressingAnyAccessToFeature());
}

TEST_F(ManagerTest, AnUnknownSavedEventIsLoggedAndNotWrittenAgainWhileAnEmptyIdIsSilent) {
    KivoDictionaryStorage store;
    store.SetString("ACTIVE_", "");
    store.SetString("FINISHED_", "retired");
    store.SetDateTime("FINISHED_END_DATE", L(1, 0));
    {
        // An id with no matching definition costs one logged error and leaves the state empty; the
        // end date stored beside it does not bring an occurrence into being.
        ExpectErrors expected("Unable to create event instance for event: TST retired");
        manager->LoadMyData(store);
        EXPECT_EQ(expected.count(), 1);
    }
    EXPECT_FALSE(manager->activeEvent());
    EXPECT_FALSE(manager->finishedEvent());
    KivoDictionaryStorage saved;
    manager->SaveMyData(saved);
    EXPECT_FALSE(saved.HasKey("FINISHED_"));
    EXPECT_FALSE(saved.HasKey("ACTIVE_"));
}

TEST_F(ManagerTest, APageOpeningNamesTheStatusTheEventAndTheEntryPoint) {
    AnalyticsParams parameters;
    manager->LogEventPageOpened(nullptr, "Playfield_Active", &parameters);
    EXPECT_EQ(parameters.TryGet("parameter_event_status"), nullptr);
    Tick();
    parameters = {};
    // A name the caller put in first is replaced by the event's own.
    parameters.Add("parameter_event_name", "caller's");
    manager->LogEventPageOpened(manager->GetActiveEvent(), "Playfield_Active", &parameters);
    EXPECT_EQ(*parameters.TryGet("parameter_event_status"), "Active");
    EXPECT_EQ(*parameters.TryGet("parameter_event_name"), "Test Event");
    EXPECT_EQ(*parameters.TryGet("parameter_deprecated_entry_point"), "Playfield_Active");
}

// The clock stays at 01:00, and the clearing is called directly with its own time. One hour after
// the viewing the four-hour stay still holds, but the first-run flag overrides it. Clearing the
// result also brings one more toast check.
TEST_F(ManagerTest, AFinishedOccurrenceSeenInAnEarlierRunGoesAtTheFirstServerTime) {
    Tick();
    AtLocal(L(7, 1));
    Tick();
    bool first = false;
    manager->OnWillViewFinishedEvent(*manager->finishedEvent(), L(7, 2), first);
    manager->AttemptToClearFinishedEvents(false, L(7, 3), true);
    EXPECT_TRUE(manager->finishedEvent()) << "seen an hour ago in this run: stays four hours";
    const int toasts = manager->toastChecks;
    manager->AttemptToClearFinishedEvents(true, L(7, 3), true);
    EXPECT_FALSE(manager->finishedEvent());
    EXPECT_EQ(manager->toastChecks, toasts + 1);
}

}  // namespace
