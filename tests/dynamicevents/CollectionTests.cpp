/*
 * Drives the collection of event managers through simulated frames on a Wednesday morning.
 * Managers are added with a weekly window that is still open or has just ended. Each frame updates
 * their occurrences and then hands the event chosen for display to the subscribed widget trackers,
 * or clears them when there is none. Noting trackers, counters on the test events and the saved
 * keys record what reached them. The clock, the network state and the goals manager are set up
 * before a collection is made, since eligibility and the windows depend on them.
 */
#include <gtest/gtest.h>

#include "TestEventType.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoServerTimeManager.h"
#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/ui/TavoDynamicEventWidgetTrackerDynamic.h"
#include "dynamicevents/ui/TavoDynamicEventWidgetUI.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "events/framework/minigames/KivoMiniGameBase.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "services/notifications/KivoLocalNotificationServiceBase.h"
#include "services/notifications/KivoNotificationManager.h"
#include "support/Testing.h"
#include "ui/widgets/buttons/KivoButton.h"

namespace {

const TimeSpan kOffset = TimeSpan::FromHours(5.5);

/// A widget location that notes what it was given.
class NotingTracker : public TavoIDynamicEventWidgetTracker {
  public:
    explicit NotingTracker(std::string key) : key(std::move(key)) {}
    std::string key;
    std::vector<TavoIDynamicEventInstance*> assigned;
    int clears = 0;
    int ticks = 0;
    bool HasDynamicEvent() override { return false; }
    // Counts the frames the collection passes on to this tracker.
    void DoUpdate(KivoTimeVals) override { ++ticks; }
    TavoDynamicEventWidgetUI* AssignDynamicEvent(TavoIDynamicEventInstance* instance) override {
        assigned.push_back(instance);
        // No widget is handed back, so tests with this tracker see which event was chosen without
        // any button being bound.
        return nullptr;
    }
    void Subscribe() override {}
    void Unsubscribe() override {}
    std::string GetLocationStringKey() override { return key; }
    void Clear() override { ++clears; }
};

class CollectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // Wednesday 10:00 local, five and a half hours ahead of UTC.
        clock = std::make_shared<ManualClock>(DateTime(2024, 3, 6, 4, 30, 0, DateTimeKind::Utc), kOffset);
        Clock::Set(clock);
        Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        Node::Create("Time")->AddComponent<KivoServerTimeManager>()->setLastRequestSucceeded(true);
        // Eligibility depends on this manager: the player turn test destroys it and the user stops
        // being eligible.
        Node::Create("Goals")->AddComponent<KivoGoalsManager>();
    }
    void TearDown() override {
        Application::setInternetReachabilityOverride(std::nullopt);
        Clock::Set(nullptr);
    }
    TavoDynamicEventCollectionManager* MakeCollection(bool withConfiguration = true) {
        Node* node = Node::Create("Events");
        // The node stays inactive while the settings are assigned, so the component finds them
        // when it wakes. A collection that wakes without them removes itself.
        node->SetActive(false);
        auto* made = node->AddComponent<TavoDynamicEventCollectionManager>();
        if (withConfiguration) made->configuration = DataAsset::Create<TavoDynamicEventCollectionConfiguration>();
        node->SetActive(true);
        return made;
    }
    /// A manager of its own type id whose weekly window holds today; `running` starts its occurrence.
    Shared<TestDynamicManager> AddManager(TavoDynamicEventCollectionManager& collection, const std::string& id,
                                          bool running, DayOfWeek endDay = DayOfWeek::Saturday) {
        auto schedule = MakeShared<TestDynamicSchedule>();
        schedule->schedule.startDay = DayOfWeek::Monday;
        schedule->schedule.endDay = endDay;
        schedule->eventDefinition = TestDynamicDefinition::Make(id);
        auto manager = MakeShared<TestDynamicManager>(schedule);
        manager->typeId = id;
        // Gives the manager the state of a first start before an occurrence is activated.
        KivoDictionaryStorage empty;
        manager->LoadMyData(empty);
        // Started a day ago, as a window that ended this morning would have been.
        if (running) manager->AttemptToActivateNewEvent(Clock::current().Now().AddDays(-1), false);
        // Added after the activation, so the collection receives a manager whose occurrence is
        // already running.
        collection.AddEventManager(manager);
        return manager;
    }

    std::shared_ptr<ManualClock> clock;
};

TEST_F(CollectionTest, WithoutItsSettingsTheCollectionRemovesItself) {
    TavoDynamicEventCollectionManager* made = MakeCollection(false);
    EXPECT_FALSE(TavoDynamicEventCollectionManager::instance());
    EXPECT_FALSE(TavoDynamicEventCollectionManager::isUserEligibleToExperienceAnyEventSystem());
    EXPECT_TRUE(made->node().isDestroyed());
}

TEST_F(CollectionTest, WithNoManagerEveryAnswerIsEmptyAndTheSaveHoldsNothing) {
    TavoDynamicEventCollectionManager* collection = MakeCollection();
    EXPECT_TRUE(TavoDynamicEventCollectionManager::isUserEligibleToExperienceAnyEventSystem());
    collection->DoFirstUpdate();
    ASSERT_TRUE(collection->eventWidgetTracker);
    EXPECT_EQ(collection->eventWidgetTracker->GetLocationStringKey(), "PLAYFIELD");
    NotingTracker tracker("PLAYFIELD");
    // Subscribing clears the tracker at once, as no event is available, and the frame that follows
    // clears it again. That gives the count of 2.
    collection->SubscribeTracker(&tracker);
    collection->DoUpdate(KivoTimeVals::ONE);
    EXPECT_EQ(tracker.clears, 2) << "cleared at subscription and at every frame";
    EXPECT_TRUE(tracker.assigned.empty());
    EXPECT_TRUE(collection->GetAllActiveEvents().empty());
    EXPECT_TRUE(collection->GetAllFinishedEvents().empty());
    EXPECT_FALSE(collection->AttemptToDoDynamicEventActionsOnPlayerTurn());
    EXPECT_FALSE(collection->AttemptToDoDynamicEventActionsWhileLeaguesHubIsOpen({}, {}, 0));
    EXPECT_FALSE(collection->ShouldBadgeToolbarPlayButton());
    EXPECT_TRUE(collection->CheckPlayMenuButtonsBadgeStatus().empty());
    EXPECT_TRUE(collection->GetLocalNotificationsToSchedule().empty());
    EXPECT_FALSE(collection->HandleMultiRestoreParameters({{"a", "b"}}));
    EXPECT_EQ(collection->TryGetDynamicEventResultsBanner(nullptr), nullptr);
    KivoDictionaryStorage store;
    collection->SaveMyData(store);
    EXPECT_TRUE(store.GetDictionary().empty());
}

TEST_F(CollectionTest, TheWidgetShowsTheFirstRunningEventBeforeAnyFinishedOne) {
    TavoDynamicEventCollectionManager* collection = MakeCollection();
    auto finishing = AddManager(*collection, "AAA", true, DayOfWeek::Wednesday);
    auto running = AddManager(*collection, "BBB", true);
    // Updates just this one manager by hand: its window closed on Wednesday, so its occurrence
    // moves to finished while the other keeps running.
    finishing->AttemptToAddAndUpdateAllEventStates(Clock::current().Now());
    ASSERT_TRUE(finishing->finishedEvent());
    // The finished event's manager was added first, yet the running event wins. Order in the list
    // does not outrank running over finished.
    EXPECT_EQ(collection->GetEventToDisplayInWidgets(), running->GetActiveEvent());

    // A suppressed event still holds the place, so the finished event is not shown instead and the
    // tracker is cleared.
    running->activeEvent()->suppressWidget = true;
    NotingTracker tracker("PLAYFIELD");
    collection->SubscribeTracker(&tracker);
    EXPECT_TRUE(tracker.assigned.empty()) << "the search stops at the suppressed event";
    EXPECT_EQ(tracker.clears, 1);

    // Unlike suppressing the event, this takes the manager out of the search altogether, and the
    // finished event gets its turn.
    running->widgets = false;
    collection->DoUpdate(KivoTimeVals::ONE);
    ASSERT_EQ(tracker.assigned.size(), 1u);
    EXPECT_EQ(tracker.assigned[0], finishing->GetFinishedEvent());
    EXPECT_EQ(tracker.ticks, 1);
}

/// A location that shows every event on the widget it is handed.
class FixedWidgetTracker : public NotingTracker {
  public:
    using NotingTracker::NotingTracker;
    TavoDynamicEventWidgetUI* widget = nullptr;
    TavoDynamicEventWidgetUI* AssignDynamicEvent(TavoIDynamicEventInstance* instance) override {
        NotingTracker::AssignDynamicEvent(instance);
        return widget;
    }
};

TavoDynamicEventWidgetUI* MakeWidget() {
    auto* widget = Node::Create("Widget")->AddComponent<TavoDynamicEventWidgetUI>();
    widget->button = Node::Create("Button")->AddComponent<KivoButton>();
    return widget;
}

TEST_F(CollectionTest, TheWidgetsButtonOpensTheEventItShowsOnceAFrameAfterFrame) {
    TavoDynamicEventCollectionManager* collection = MakeCollection();
    auto finishing = AddManager(*collection, "AAA", true, DayOfWeek::Wednesday);
    auto running = AddManager(*collection, "BBB", true);
    finishing->AttemptToAddAndUpdateAllEventStates(Clock::current().Now());
    FixedWidgetTracker tracker("PLAYFIELD");
    // Set before subscribing, because subscribing may already assign an event to the widget.
    tracker.widget = MakeWidget();
    collection->SubscribeTracker(&tracker);
    for (int i = 0; i < 3; ++i) collection->DoUpdate(KivoTimeVals::ONE);
    KivoButton& button = *tracker.widget->button;
    // The subscription and three frames all offered the same event. If each had added a listener,
    // one click would open the event several times.
    EXPECT_EQ(button.onClick.listenerCount(), 1u);
    button.onClick.Invoke();
    EXPECT_EQ(running->activeEvent()->activeClicks, 1);

    // Another event on the same widget takes the click over.
    running->widgets = false;
    collection->DoUpdate(KivoTimeVals::ONE);
    button.onClick.Invoke();
    EXPECT_EQ(running->activeEvent()->activeClicks, 1);
    EXPECT_EQ(finishing->finishedEvent()->finishedClicks, 1);

    // A button whose listeners were taken away, and a new widget, are bound again.
    button.onClick.RemoveAllListeners();
    // The event and the widget are unchanged here, so the frame has to notice the missing listener
    // itself and bind the button again.
    collection->DoUpdate(KivoTimeVals::ONE);
    button.onClick.Invoke();
    EXPECT_EQ(finishing->finishedEvent()->finishedClicks, 2);
    tracker.widget = MakeWidget();
    collection->DoUpdate(KivoTimeVals::ONE);
    tracker.widget->button->onClick.Invoke();
    EXPECT_EQ(finishing->finishedEvent()->finishedClicks, 3);
    EXPECT_EQ(tracker.widget->button->onClick.listenerCount(), 1u);
}

TEST_F(CollectionTest, ALocationTakesOneTrackerAndAGoneTrackerIsForgotten) {
    TavoDynamicEventCollectionManager* collection = MakeCollection();
    NotingTracker first("PLAYFIELD"), second("PLAYFIELD");
    collection->SubscribeTracker(&first);
    collection->SubscribeTracker(&second);
    EXPECT_EQ(collection->TryGetTrackerForKey("PLAYFIELD"), &first);
    EXPECT_EQ(collection->activeWidgetTrackers.size(), 1u);
    // The second tracker was turned away and not queued, so the location stays empty once the
    // first one leaves.
    collection->UnsubscribeTracker(&first);
    EXPECT_EQ(collection->TryGetTrackerForKey("PLAYFIELD"), nullptr);
    {
        TavoDynamicEventWidgetTrackerDynamic dynamic("PLAYFIELD", nullptr);
        // This tracker is given no collection and finds the current one itself. Leaving the block
        // destroys it, and that must remove it from the list, which would otherwise keep a
        // dangling pointer.
        dynamic.Subscribe();
        EXPECT_EQ(collection->TryGetTrackerForKey("PLAYFIELD"), &dynamic);
    }
    EXPECT_TRUE(collection->activeWidgetTrackers.empty());
}

TEST_F(CollectionTest, GameEventsReachTheRunningEventsLastRegisteredFirst) {
    TavoDynamicEventCollectionManager* collection = MakeCollection();
    // Shared by all three events, each adding its id when asked, so the order of the entries is
    // the order of the calls.
    std::vector<std::string> asks;
    for (const char* id : {"ONE", "TWO", "THR"})
        AddManager(*collection, id, true)->activeEvent()->objectiveAsks = &asks;
    collection->GameDealt();
    EXPECT_EQ(asks, (std::vector<std::string>{"THR", "TWO", "ONE"}));
}

TEST_F(CollectionTest, EachManagerIsSavedUnderItsOwnPrefixAndAskedForItsReminders) {
    TavoDynamicEventCollectionManager* collection = MakeCollection();
    AddManager(*collection, "CTC", true);
    AddManager(*collection, "TTO", false);
    KivoDictionaryStorage store;
    collection->SaveMyData(store);
    // The prefix is built from the manager's type id. The idle manager still saves its settings
    // under its own prefix, but no active occurrence, and it asks for no reminder.
    EXPECT_EQ(store.GetString("TavoEVENT_CTC_ACTIVE_", ""), "CTC");
    EXPECT_TRUE(store.HasKey("TavoEVENT_TTO_SUPPRESS_VIEWING_EVENT"));
    EXPECT_FALSE(store.HasKey("TavoEVENT_TTO_ACTIVE_"));
    auto reminders = collection->GetLocalNotificationsToSchedule();
    ASSERT_EQ(reminders.size(), 1u);
}

/// A device that lets the app post notifications.
class AllowingNotifications : public KivoLocalNotificationServiceBase {
  public:
    bool localNotificationsEnabled() override { return true; }
};

TEST_F(CollectionTest, TheRemindersAreMadeAgainWhenAnOccurrenceMovesOnWhileTheAppRuns) {
    Node::Create("Notifications")->AddComponent<KivoNotificationManager>();
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    ASSERT_TRUE(notifications);
    // Replaced before anything is scheduled, so the refresh finds a device that permits
    // notifications.
    notifications->localNotificationService = std::make_unique<AllowingNotifications>();
    TavoDynamicEventCollectionManager* collection = MakeCollection();
    // Its window ended this morning: the first frame finds the occurrence finished.
    auto manager = AddManager(*collection, "AAA", true, DayOfWeek::Wednesday);
    collection->DoFirstUpdate();
    notifications->RefreshLocalNotifications();
    ASSERT_EQ(notifications->previouslyScheduledNotifications.size(), 1u);
    // Emptied by hand so that whatever appears afterwards must come from a new refresh and not
    // from the one above.
    notifications->previouslyScheduledNotifications.clear();

    collection->DoUpdate(KivoTimeVals::ONE);
    ASSERT_TRUE(manager->finishedEvent());
    EXPECT_EQ(notifications->previouslyScheduledNotifications.size(), 1u) << "made from the finished occurrence";
    notifications->previouslyScheduledNotifications.clear();
    // A frame without a change of state must not schedule again, or the reminders would be rebuilt
    // on every frame.
    collection->DoUpdate(KivoTimeVals::ONE);
    EXPECT_TRUE(notifications->previouslyScheduledNotifications.empty()) << "nothing moved, nothing made";
}

/// A mini game that only stands over the table.
class IdleMiniGame : public KivoMiniGameBase {
  public:
    bool HasGameInProgress() override { return true; }
    std::string GetMiniGameTypeName() override { return "Idle"; }

  protected:
    AnalyticsParams GetMiniGameEndGameRelatedAnalytics(AnalyticsParams p) override { return p; }
    AnalyticsParams GetMiniGameBaseRelatedAnalytics(AnalyticsParams p) override { return p; }
};

TEST_F(CollectionTest, ThePlayerTurnIsOfferedOnlyToAnEligibleUser) {
    TavoDynamicEventCollectionManager* collection = MakeCollection();
    AddManager(*collection, "CTC", true)->takesPlayerTurn = true;
    EXPECT_TRUE(collection->AttemptToDoDynamicEventActionsOnPlayerTurn());
    // Nor while a mini game stands over the table: its prompts wait for a later turn.
    Node::Create("Timers")->AddComponent<KivoTimerManager>();
    auto* miniGames = Node::Create("MiniGames")->AddComponent<KivoMiniGameManager>();
    Shared<IdleMiniGame> game = MakeShared<IdleMiniGame>();
    // The event would still take the turn, so the false that follows comes from the mini game
    // alone. Once it is deactivated, the offer is made again.
    miniGames->ActivateGame(game);
    EXPECT_FALSE(collection->AttemptToDoDynamicEventActionsOnPlayerTurn());
    miniGames->DeactivateGame(game);
    EXPECT_TRUE(collection->AttemptToDoDynamicEventActionsOnPlayerTurn());
    // Without the goals manager the user is not eligible, and the turn is refused before the
    // willing event gets it.
    DestroyImmediate(&KivoGoalsManager::instance()->node());
    EXPECT_FALSE(TavoDynamicEventCollectionManager::isUserEligibleToExperienceAnyEventSystem());
    EXPECT_FALSE(collection->AttemptToDoDynamicEventActionsOnPlayerTurn());
}

// A finished occurrence dropped in the frame in which the next one starts: the new one, wherever it
// lands in memory, gets a widget of its own, not the old one's that says the event is over.
TEST_F(CollectionTest, AnOccurrenceStartingAsTheLastOneGoesGetsAFreshWidget) {
    TavoDynamicEventCollectionManager* collection = MakeCollection();
    auto manager = AddManager(*collection, "AAA", true, DayOfWeek::Wednesday);
    auto root = Node::CreateDetached("Widget");
    root->AddComponent<TavoDynamicEventWidgetUI>();
    manager->scheduleDefinition->eventDefinition->prefabLocationPairs = {
        {"PLAYFIELD", MakeShared<Template>(std::move(root), "Widget")}};
    const DateTime now = Clock::current().Now();
    manager->AttemptToAddAndUpdateAllEventStates(now);
    ASSERT_TRUE(manager->finishedEvent());
    // Viewed one hour ago, which is recent enough for the finished occurrence to stay through the
    // next frame. The value of five hours further down is long enough for it to go.
    manager->finishedEvent()->GetProgressArchive().viewedFinishedEvent = now.AddHours(-1);
    Node* parent = Node::Create("Playfield");
    TavoDynamicEventWidgetTrackerDynamic tracker("PLAYFIELD", &parent->transform());
    collection->SubscribeTracker(&tracker);
    collection->DoUpdate(KivoTimeVals::ONE);
    ASSERT_TRUE(tracker.widget);
    EXPECT_TRUE(tracker.widget->markedFinished);

    // Seen long enough ago, it goes; this week's window now holds today, so the next one starts.
    manager->finishedEvent()->GetProgressArchive().viewedFinishedEvent = now.AddHours(-5);
    manager->scheduleDefinition->schedule.endDay = DayOfWeek::Saturday;
    // Both steps happen in this one frame: the old occurrence is dropped and the next one starts.
    // A tracker that compared nothing but addresses could take the new occurrence for the old one
    // if it landed in the same memory.
    collection->DoUpdate(KivoTimeVals::ONE);
    ASSERT_FALSE(manager->finishedEvent());
    ASSERT_TRUE(manager->activeEvent());
    ASSERT_TRUE(tracker.widget);
    EXPECT_EQ(tracker.widget->eventInstance, manager->GetActiveEvent());
    EXPECT_FALSE(tracker.widget->markedFinished) << "the running occurrence counts down";
}

}  // namespace

TEST_F(CollectionTest, TheFramesWalkFollowsTheListThroughEveryChange) {
    TavoDynamicEventCollectionManager* collection = MakeCollection();
    NotingTracker tracker("PLAYFIELD");
    collection->SubscribeTracker(&tracker);
    auto first = AddManager(*collection, "AAA", true);
    // The tracker subscribed while the list was empty, so this frame shows that a manager added
    // later is picked up.
    collection->DoUpdate(KivoTimeVals::ONE);
    ASSERT_EQ(tracker.assigned.size(), 1u);
    EXPECT_EQ(tracker.assigned.back(), first->GetActiveEvent()) << "an added manager is walked";

    // Replaced whole, an empty handle among the new ones: it is passed over.
    auto second = AddManager(*collection, "BBB", true);
    // Assigning the whole list drops the first manager as well. The list of raw pointers leaves
    // out the empty handle, so the frame has no null to guard against.
    collection->eventManagers = {Shared<TavoIDynamicEventManager>(), second};
    EXPECT_EQ(collection->eventManagers.pointers(), std::vector<TavoIDynamicEventManager*>{second.get()});
    collection->DoUpdate(KivoTimeVals::ONE);
    EXPECT_EQ(tracker.assigned.back(), second->GetActiveEvent()) << "the replaced list is walked";
    // The window ended: the frame's own check finishes the occurrence of the manager now listed.
    clock->Advance(TimeSpan::FromDays(4));
    collection->DoUpdate(KivoTimeVals::ONE);
    EXPECT_FALSE(second->GetActiveEvent());
    EXPECT_TRUE(first->GetActiveEvent()) << "a manager no longer listed is not updated";

    const size_t assigned = tracker.assigned.size();
    const int clears = tracker.clears;
    collection->eventManagers.clear();
    EXPECT_TRUE(collection->eventManagers.pointers().empty());
    collection->DoUpdate(KivoTimeVals::ONE);
    EXPECT_EQ(tracker.assigned.size(), assigned);
    EXPECT_EQ(tracker.clears, clears + 1) << "with no manager the widget is cleared";
    // This tracker does not unsubscribe itself when destroyed, so it is taken out before it goes
    // out of scope.
    collection->UnsubscribeTracker(&tracker);
}
