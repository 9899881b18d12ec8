// The brain-training manager on a pinned clock: the weekly schedule and its remote timing, the
// remote tier requirements, expiry into an archive, points, the restore link, saving.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/TreasureDataManager.h"
#include "analytics/qnes/QNESManager.h"
#include "analytics/remote/FirebaseRemoteConfig.h"
#include "cardtable/deals/KivoDealBase.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/net/MainThread.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "platform/DesktopPlugins.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/notifications/KivoLocalNotificationServiceBase.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "support/SetRemoteValues.h"
#include "support/SettingsGameManager.h"
#include "support/Testing.h"

namespace {

using Tier = KivoBrainTrainingEventBadgeTier;
using Tiers = std::vector<KivoBrainTrainingEventTierPointsConfig>;
using Values = std::vector<std::pair<std::string, int>>;

/// The smallest event type: no mini game of its own.
class TestBrainManager : public KivoBrainTrainingEventsManager {
    CORVANE_OBJECT(TestBrainManager, KivoBrainTrainingEventsManager)
  public:
    // With no mini game to ask, there is no points-per-game figure, so the archives restored by
    // link further down record zero mini games.
    KivoMiniGameBase* GetMiniGame() override { return nullptr; }
    using KivoBrainTrainingEventsManager::AttemptToAwardCardPoint;
    using KivoBrainTrainingEventsManager::CheckEventsStatus;
};

/// A device that lets the app post notifications.
class AllowingNotifications : public KivoLocalNotificationServiceBase {
  public:
    // The manager's reminder list stays empty until a service that answers true is installed; the
    // reminder test checks both sides of that.
    bool localNotificationsEnabled() override { return true; }
};

}  // namespace

REFLECT(TestBrainManager) {}
REFLECT(SettingsGameManager) {}

namespace {

// Each test gets a manager on a new scene node, a shared definition and a clock that moves only
// when told to. The usual order is DoFirstUpdate to create the events, At to move the time, then
// Tick, because the events move on in the manager's status check and not when the clock is set.
class BrainManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static state left by an earlier test is cleared first, before this test's own clock and
        // assets are put in place.
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 10, 10, 0, 0));  // a Tuesday
        Clock::Set(clock);
        definition = DataAsset::Create<KivoBrainTrainingEventDefinition>();
        definition->_definitionId = 1;
        // A tier lists its card points before its mini-game points: the first badge takes 2 card
        // points and 1 mini-game point. Over the four tiers that adds up to 14 and 10, the amounts
        // the completion loops below award.
        definition->brainTrainingTiers = {
            {Tier::First, 2, 1}, {Tier::Second, 3, 2}, {Tier::Third, 4, 3}, {Tier::Fourth, 5, 4}};
        definitions = DataAsset::Create<KivoBrainTrainingEventDefinitionCollectionSO>();
        // The same definition fills all 53 slots, so a test does not depend on which slot the
        // manager picks for a given week.
        definitions->eventDefinitions = std::vector<Shared<KivoBrainTrainingEventDefinition>>(53, definition);
        // The node holds the component; the fixture keeps a bare pointer, which must not be used
        // once TearDown has reset the scene.
        manager = Node::Create("Brain")->AddComponent<TestBrainManager>();
        manager->eventDefinitionCollection = definitions;
    }
    void TearDown() override {
        // The scene goes before the clock, so the manager is taken down while the pinned time is
        // still installed.
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    // The manager keeps a latest time of its own besides the clock. Moving both together keeps
    // them in agreement and lets a test jump backwards, as the restore test does to January 2023.
    void At(const DateTime& now) {
        clock->SetUtcNow(now);
        manager->latestDateTimeEver = now;
    }
    // One update with these time values is enough to run the status check, which the tests rely on
    // after every jump in time.
    void Tick() { manager->DoUpdate(KivoTimeVals(0.0f, 1.5f)); }
    // Values go in as strings, the form in which the fallback cache is read here. A key left out
    // stays absent, so the manager's default for it applies.
    static void Remote(FirebaseRemoteConfig& config, const Values& values) {
        for (const auto& [key, value] : values) config.fallbackCache.Set(key, AnalyticsValue(std::to_string(value)));
    }
    // Pending reports pile up across the cases of a test, so callers compare the count from before
    // and after a call. LastReport needs at least one report, hence the ASSERT on the count ahead
    // of it.
    static size_t Reports() { return KivoFirebaseCrashlyticsHandler::pendingExceptions().size(); }
    static std::string LastReport() { return KivoFirebaseCrashlyticsHandler::pendingExceptions().back().message; }

    std::shared_ptr<ManualClock> clock;
    Shared<KivoBrainTrainingEventDefinition> definition;
    Shared<KivoBrainTrainingEventDefinitionCollectionSO> definitions;
    TestBrainManager* manager = nullptr;
};

// Walks one week through its whole life: running from Tuesday the 10th, archived after Friday the
// 13th, replaced by the queued week on the 17th. The queued start lies seven days after the
// running start.
TEST_F(BrainManagerTest, ARunningWeekStartsAtOnceAndTheNextIsQueued) {
    manager->DoFirstUpdate();
    auto active = manager->activeEvent();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->GetEventStartTime(), DateTime(2026, 3, 10));
    EXPECT_EQ(active->GetEventEndTime(), DateTime(2026, 3, 13));
    ASSERT_TRUE(manager->upcomingEvent());
    EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2026, 3, 17));
    EXPECT_EQ(manager->upcomingEvent()->GetEventEndTime(), DateTime(2026, 3, 20));

    // Friday: the week goes to the archive and is not made again from the same window.
    At(DateTime(2026, 3, 13, 0, 0, 1));
    // One second past the end is enough for a single status check to expire the week.
    Tick();
    EXPECT_FALSE(manager->activeEvent());
    ASSERT_TRUE(manager->expiredEvent());
    // The expired event is the very object that was active, so its points and badges stay with it.
    EXPECT_EQ(manager->expiredEvent(), active);
    EXPECT_EQ(manager->brainTrainingEventArchiveCollection()->GetEventArchives().size(), 1u);

    At(DateTime(2026, 3, 17, 0, 0, 1));
    // The queued week becomes the active one and the week of the 24th takes its place in the
    // queue, both in the same check.
    Tick();
    ASSERT_TRUE(manager->activeEvent());
    EXPECT_EQ(manager->activeEvent()->GetEventStartTime(), DateTime(2026, 3, 17));
    EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2026, 3, 24));
}

TEST_F(BrainManagerTest, OutsideTheWindowOnlyTheNextWeekIsQueued) {
    At(DateTime(2026, 3, 14, 9, 0, 0));  // Saturday
    manager->DoFirstUpdate();
    EXPECT_FALSE(manager->activeEvent());
    ASSERT_TRUE(manager->upcomingEvent());
    EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2026, 3, 17));
}

// Day and duration are accepted or rejected as a pair: start day 5 with duration 0 gives Tuesday
// for three days, not Friday. The cases share one manager, and the first leaves it on Friday for
// two days, so the next one also shows that a bad value overwrites an earlier good timing rather
// than leaving it.
TEST_F(BrainManagerTest, RemoteTimingOutOfRangeFallsBackToTuesdayForThreeDays) {
    struct Case {
        Values values;
        DayOfWeek day;
        int duration;
        const char* report;
    } cases[] = {
        {{{"brain_training_event_start_day_of_week", 5}, {"brain_training_event_duration", 2}},
         DayOfWeek::Friday,
         2,
         nullptr},
        {{{"brain_training_event_start_day_of_week", 7}}, DayOfWeek::Tuesday, 3, "Expected: 0-6 Actual:7!"},
        {{{"brain_training_event_start_day_of_week", -1}}, DayOfWeek::Tuesday, 3, "Expected: 0-6 Actual:-1!"},
        {{{"brain_training_event_start_day_of_week", 5}, {"brain_training_event_duration", 0}},
         DayOfWeek::Tuesday,
         3,
         "Expected: 1-7 Actual: 0!"},
        {{{"brain_training_event_start_day_of_week", 5}, {"brain_training_event_duration", 8}},
         DayOfWeek::Tuesday,
         3,
         "Expected: 1-7 Actual: 8!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report ? c.report : "accepted");
        // A new config for each case keeps the keys of one case from leaking into the next.
        FirebaseRemoteConfig config;
        Remote(config, c.values);
        const size_t before = Reports();
        {
            // A bad value is an error of the log as well as a report.
            std::optional<ExpectErrors> errors;
            // The expectation exists only for the bad cases; for the accepted one no error is
            // announced. The inner block ends its life right after the call it covers.
            if (c.report) errors.emplace(c.report);
            manager->ValidateAndUpdateLatestEventTimingRemoteConfigData(&config);
        }
        EXPECT_EQ(manager->firebaseEventStartDayOfWeek, c.day);
        EXPECT_EQ(manager->GetFirebaseNextEventDurationInDays(), c.duration);
        if (c.report) {
            ASSERT_EQ(Reports(), before + 1);
            // The report is searched for the text, since the message may hold more around it.
            EXPECT_NE(LastReport().find(c.report), std::string::npos) << LastReport();
        } else {
            EXPECT_EQ(Reports(), before);
        }
    }
}

// The eight requirements are taken over together or not at all.
TEST_F(BrainManagerTest, RemoteTiersStandOnlyWhenAllFourAreInRange) {
    FirebaseRemoteConfig config;
    Remote(config, {{"brain_training_card_point_tier_1_requirement_memory", 7},
                    {"brain_training_mini_game_point_tier_4_requirement_memory", 9}});
    manager->ValidateAndLoadBrainTrainingEventPointsParameters(&config);
    // Only two of the eight keys are set, yet four complete tiers come out; the first tier's
    // mini-game requirement reads 1 without a key of its own.
    ASSERT_EQ(manager->firebaseEventTierPointsConfig.size(), 4u);
    EXPECT_EQ(manager->firebaseEventTierPointsConfig[0].cardGamePointsRequired(), 7);
    EXPECT_EQ(manager->firebaseEventTierPointsConfig[0].miniGamePointsRequired(), 1);
    EXPECT_EQ(manager->firebaseEventTierPointsConfig[3].miniGamePointsRequired(), 9);

    // 0 and 1000 lie just outside the accepted range of 1 to 999. The bad number is in tier three,
    // so the valid 7 for tier one has to be dropped along with it. On the first pass the list
    // still holds the four good tiers from above, which shows that a failed load empties it.
    for (int bad : {0, 1000}) {
        FirebaseRemoteConfig broken;
        Remote(broken, {{"brain_training_card_point_tier_1_requirement_memory", 7},
                        {"brain_training_mini_game_point_tier_3_requirement_memory", bad}});
        const size_t before = Reports();
        {
            ExpectErrors errors("Threshold Tier Third:");
            manager->ValidateAndLoadBrainTrainingEventPointsParameters(&broken);
        }
        EXPECT_TRUE(manager->firebaseEventTierPointsConfig.empty()) << bad;
        ASSERT_EQ(Reports(), before + 1);
        EXPECT_NE(LastReport().find("Threshold Tier Third:"), std::string::npos) << LastReport();
    }
    // Without remote tiers the event keeps its definition's.
    manager->DoFirstUpdate();
    ASSERT_TRUE(manager->activeEvent());
    // The 2 comes from the definition; a leftover of the remote values would read 7.
    EXPECT_EQ(manager->activeEvent()->GetCurrentTierPointsConfig()->cardGamePointsRequired(), 2);
}

TEST_F(BrainManagerTest, TheFirstUpdateSchedulesOnceFromTheRemoteTimingBeforeTheConfigurationHasStarted) {
    // The manager is handed no config here and finds the remote values through the game manager,
    // which therefore has to exist before the first update.
    auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
    auto remote = MakeShared<SetRemoteValues>();
    // Day 2 is Tuesday. A seven-day event ends on the 17th, the day on which the following week
    // would otherwise start.
    remote->ints = {{"brain_training_event_start_day_of_week", 2}, {"brain_training_event_duration", 7}};
    game->firebaseRemoteConfig = remote;
    ASSERT_FALSE(remote->isInitialized());
    manager->DoFirstUpdate();
    // No activation has happened: the status check alone makes the weeks, and the queued one
    // follows the running one's end by a week.
    ASSERT_TRUE(manager->activeEvent());
    EXPECT_EQ(manager->activeEvent()->GetEventStartTime(), DateTime(2026, 3, 10));
    EXPECT_EQ(manager->activeEvent()->GetEventEndTime(), DateTime(2026, 3, 17));
    ASSERT_TRUE(manager->upcomingEvent());
    EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2026, 3, 24));
}

// Follows a queued event through three activations: unchanged timing keeps it, a start inside it
// removes it until the next check, and a start outside it replaces it at once.
TEST_F(BrainManagerTest, ANewRemoteTimingReplacesTheQueuedEvent) {
    At(DateTime(2026, 3, 14, 9, 0, 0));  // Saturday, no event running
    manager->DoFirstUpdate();
    auto queued = manager->upcomingEvent();
    FirebaseRemoteConfig same;
    // An empty config means the default of Tuesday for three days, which is what the queued week
    // already has. The pointer comparison shows that the event was kept, not rebuilt with the same
    // dates.
    manager->HandleEventTimingRemoteConfigManagerValuesActivated(&same);
    EXPECT_EQ(manager->upcomingEvent(), queued);

    // A Wednesday start falls inside the queued Tuesday week: that week goes at once, and the
    // next status check queues the Wednesday one.
    FirebaseRemoteConfig inside;
    // Day 3 is Wednesday the 18th, inside the queued span from the 17th to the 20th.
    Remote(inside, {{"brain_training_event_start_day_of_week", 3}});
    manager->HandleEventTimingRemoteConfigManagerValuesActivated(&inside);
    EXPECT_FALSE(manager->upcomingEvent());
    Tick();
    ASSERT_TRUE(manager->upcomingEvent());
    EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2026, 3, 18));
    EXPECT_EQ(manager->upcomingEvent()->GetEventEndTime(), DateTime(2026, 3, 21));

    FirebaseRemoteConfig other;
    // Day 6 is Saturday, and the clock stands on Saturday the 14th, so the start moves to the
    // 21st. That is where the queued Wednesday week ends rather than a day inside it, and the new
    // event is there without a Tick.
    Remote(other, {{"brain_training_event_start_day_of_week", 6}, {"brain_training_event_duration", 1}});
    manager->HandleEventTimingRemoteConfigManagerValuesActivated(&other);
    ASSERT_TRUE(manager->upcomingEvent());
    EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2026, 3, 21));  // the next Saturday
    EXPECT_EQ(manager->upcomingEvent()->GetEventEndTime(), DateTime(2026, 3, 22));
}

// An award returns whether it added at least one point to a meter of the running tier. Points
// beyond a full meter are kept apart as pending invalid points.
TEST_F(BrainManagerTest, AwardsFillTheMetersAndTheFourthBadgeCompletesTheEvent) {
    manager->DoFirstUpdate();
    auto active = manager->activeEvent();
    ASSERT_TRUE(active);
    EXPECT_TRUE(manager->AttemptToAwardCardPoint());
    EXPECT_TRUE(manager->AttemptToAwardCardPoint());
    // The card meter is full: the award waits to be shown and does not count.
    EXPECT_FALSE(manager->AttemptToAwardCardPoint());
    EXPECT_EQ(active->cardGamePendingInvalidPoints, 1);
    // The toast is due because the card meter is full while the mini-game meter still lacks its
    // point.
    EXPECT_TRUE(manager->ShouldShowPlayMiniGameToast());

    // 3 points with 1 missing: 1 added, 2 pending.
    EXPECT_TRUE(manager->AttemptToAwardMiniGamePoints(3));
    EXPECT_EQ(active->miniGamePendingInvalidPoints, 2);
    EXPECT_EQ(active->currentTier, Tier::Second);

    // Exactly the points of tiers two to four. Each mini-game award completes its tier, so the
    // next pass starts on empty meters; the card points must come first, or the award would not
    // finish the tier.
    for (const auto& [card, mini] : {std::pair{3, 2}, {4, 3}, {5, 4}}) {
        for (int i = 0; i < card; ++i) EXPECT_TRUE(manager->AttemptToAwardCardPoint());
        EXPECT_TRUE(manager->AttemptToAwardMiniGamePoints(mini));
    }
    EXPECT_TRUE(active->IsEventCompleted());
    EXPECT_EQ(active->rewardsStatus()->highestCompletedBadgeTier, Tier::Fourth);
    // A completed event no longer counts as in progress, although its last day has not passed.
    EXPECT_FALSE(manager->IsEventInProgress());
    EXPECT_FALSE(manager->ShouldShowPlayMiniGameToast());

    // Outside the window nothing counts.
    At(DateTime(2026, 3, 14));
    clock->SetUtcNow(DateTime(2026, 3, 14));
    // The event is completed here as well, but the next test gets true for such an award inside
    // the event's days, so it is the date that refuses this one.
    EXPECT_FALSE(manager->AttemptToAwardMiniGamePoints(1));
}

// The last meters stay full once the event is completed, so every later mini-game award finds it
// completed again: the award that completed it earns the last badge and reports it, and only that one.
TEST_F(BrainManagerTest, TheCompletionIsReportedOnceThoughLaterAwardsFindTheEventCompleted) {
    // The main thread is marked and the desktop services are installed before the analytics
    // components are created and started.
    MainThread::SetMainThread();
    DesktopPlugins::Install();
    Node* node = Node::Create("Analytics");
    auto* analytics = node->AddComponent<KivoAnalyticsManager>();
    auto* td = node->AddComponent<TreasureDataManager>();
    td->treasureDataAPIKey = "test";
    // The key and the link between the two components are in place before the first update starts
    // analytics.
    analytics->treasureDataManager = Ref<TreasureDataManager>(td);
    QNESManager::instance().Initialize("corvane", true);
    analytics->DoFirstUpdate();
    // Work queued while starting up runs now, before the capture begins, so the captured text
    // covers the event's own reports.
    MainThread::RunPending();
    DesktopAnalyticsLog::CaptureForTests(true);

    manager->DoFirstUpdate();
    auto active = manager->activeEvent();
    ASSERT_TRUE(active);
    for (const auto& [card, mini] : {std::pair{2, 1}, {3, 2}, {4, 3}, {5, 4}}) {
        for (int i = 0; i < card; ++i) manager->AttemptToAwardCardPoint();
        manager->AttemptToAwardMiniGamePoints(mini);
    }
    ASSERT_TRUE(active->IsEventCompleted());
    // With the flag cleared, a badge earned a second time would show by setting it again.
    active->hasPendingBadgeAnimation = false;               // the page has shown the last badge
    // The award is accepted although no meter can take the point: 1 and then 2 points end up as
    // the 3 pending ones.
    EXPECT_TRUE(manager->AttemptToAwardMiniGamePoints(1));  // still inside the event's days
    EXPECT_TRUE(manager->AttemptToAwardMiniGamePoints(2));
    EXPECT_FALSE(active->hasPendingBadgeAnimation);
    EXPECT_EQ(active->miniGamePendingInvalidPoints, 3);
    // Reports wait in a queue, so they have to be sent before the captured text is read.
    analytics->SendQueuedEvents();
    int reported = 0;
    // The capture holds one JSON object to a line. Empty pieces are removed because they would not
    // parse.
    for (auto& text : Str::Split(DesktopAnalyticsLog::captured(), '\n', Str::SplitOptions::RemoveEmpty)) {
        const JsonValue line = JsonValue::Parse(text);
        if (line["service"].AsString() == "treasuredata" && line["event"].AsString() == "CompletedPassiveEvent")
            ++reported;
    }
    DesktopAnalyticsLog::CaptureForTests(false);
    // Drops work still waiting for the main thread, so that it does not run in a later test.
    MainThread::Clear();
    EXPECT_EQ(reported, 1) << DesktopAnalyticsLog::captured();
}

/// A deal of a chosen type and nothing else.
class TypedDeal : public KivoDealBase {
  public:
    // The overrides below are the least the base class needs; the type is the one thing the tests
    // vary.
    explicit TypedDeal(Type type) : KivoDealBase(type, DateTime::Now()) {}
    std::string GetAnalyticsNameForLayout() override { return "test"; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
};

// A deal needs both an event to count for and an ordinary type. Random, winning and numbered deals
// qualify; daily, tutorial, holiday, weekly and online ones do not.
TEST_F(BrainManagerTest, OnlyOrdinaryDealsOfARunningEventCount) {
    using Type = KivoDealBase::Type;
    EXPECT_FALSE(manager->IsEventDeal(MakeShared<TypedDeal>(Type::Random))) << "no event yet";
    manager->DoFirstUpdate();
    auto active = manager->activeEvent();
    ASSERT_TRUE(active);
    const std::pair<Type, bool> kinds[] = {
        {Type::Random, true},    {Type::Winning, true},       {Type::Numbered, true},     {Type::Daily, false},
        {Type::Tutorial, false}, {Type::HolidayEvent, false}, {Type::WeeklyEvent, false}, {Type::OnlineGame, false}};
    for (const auto& [type, counts] : kinds)
        EXPECT_EQ(manager->IsEventDeal(MakeShared<TypedDeal>(type)), counts) << int(type);
    // A missing deal is answered with false even while an event runs.
    EXPECT_FALSE(manager->IsEventDeal(nullptr));

    // Once completed, a deal counts only while the last badge waits to be shown.
    for (const auto& [card, mini] : {std::pair{2, 1}, {3, 2}, {4, 3}, {5, 4}}) {
        for (int i = 0; i < card; ++i) manager->AttemptToAwardCardPoint();
        manager->AttemptToAwardMiniGamePoints(mini);
    }
    ASSERT_TRUE(active->IsEventCompleted());
    // The flag is set by hand in both directions, so the two answers differ by nothing else.
    active->hasPendingBadgeAnimation = true;
    EXPECT_TRUE(manager->IsEventDeal(MakeShared<TypedDeal>(Type::Random)));
    active->hasPendingBadgeAnimation = false;
    EXPECT_FALSE(manager->IsEventDeal(MakeShared<TypedDeal>(Type::Random)));
}

TEST_F(BrainManagerTest, TheToastCounterFallsOneADealAndNotBelowZero) {
    manager->numDealsUntilNextToastShown = 2;
    manager->OnEventGameDealt();
    EXPECT_EQ(manager->numDealsUntilNextToastShown, 1);
    manager->OnEventGameDealt();
    // The third deal finds the counter at 0 and leaves it there.
    manager->OnEventGameDealt();
    EXPECT_EQ(manager->numDealsUntilNextToastShown, 0);
    manager->numDealsUntilNextToastShown = 2;
    manager->DoFirstUpdate();  // an event start resets it
    EXPECT_EQ(manager->numDealsUntilNextToastShown, 0);
}

// The count in the link is a number of finished weeks, taken backwards from the current date. On
// the 11th the week of the 10th is still running, so three weeks means those of 3 March, 24
// February and 17 February.
TEST_F(BrainManagerTest, ARestoreLinkAddsPastWeeksWithTheFourthBadge) {
    At(DateTime(2026, 3, 11, 9, 0, 0));  // Wednesday: this week's event has not ended
    // Without the brain key the link is not for this manager: it returns false and no error is
    // expected.
    EXPECT_FALSE(manager->HandleMultiRestoreParameters({{"holiday", "3"}}));
    {
        ExpectErrors errors({"is not an integer", "Restore weeks = 0.", "Restore weeks = -2."});
        for (const char* bad : {"x", "0", "-2"})
            EXPECT_FALSE(manager->HandleMultiRestoreParameters({{"brain", bad}})) << bad;
    }
    {
        ExpectErrors errors("is not an integer");
        // The number is made of digits but is larger than a 32-bit integer can hold, and is
        // refused like text.
        EXPECT_FALSE(manager->HandleMultiRestoreParameters({{"brain", "99999999999"}}));
    }
    EXPECT_TRUE(manager->HandleMultiRestoreParameters({{"brain", "3"}}));
    // This is a reference to the manager's own list, so the size check at the end sees the week
    // added by the second link.
    auto& archives = manager->eventArchiveCollectionTyped().GetEventArchivesTyped();
    ASSERT_EQ(archives.size(), 3u);
    std::vector<DateTime> starts;
    for (auto& archive : archives) {
        starts.push_back(archive->startTime());
        EXPECT_EQ(archive->highestBadgeTierCompleted(), Tier::Fourth);
        EXPECT_EQ(archive->miniGamesCompleted, 0) << "no mini game: no points a game";
    }
    // Sorting keeps the comparison independent of the order in which the weeks were added.
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, (std::vector<DateTime>{DateTime(2026, 2, 17), DateTime(2026, 2, 24), DateTime(2026, 3, 3)}));
    // Weeks on record stay as they are.
    EXPECT_TRUE(manager->HandleMultiRestoreParameters({{"brain", "4"}}));
    EXPECT_EQ(archives.size(), 4u);
}

TEST_F(BrainManagerTest, TheRestoreStopsAtTheFeaturesFirstWeek) {
    // The week of 17 January ends at midnight on the 20th, exactly the time set here, and already
    // counts as finished.
    At(DateTime(2023, 1, 20));
    // Ten weeks are asked for, but the walk back ends early and still reports success.
    EXPECT_TRUE(manager->HandleMultiRestoreParameters({{"brain", "10"}}));
    for (auto& archive : manager->eventArchiveCollectionTyped().GetEventArchivesTyped())
        EXPECT_GE(archive->startTime(), KivoBrainTrainingEventsManager::dateFeatureIntroduced);
    EXPECT_EQ(manager->eventArchiveCollectionTyped().GetEventArchivesTyped().size(), 3u);  // 17, 10 and 3 January
}

TEST_F(BrainManagerTest, SaveAndLoadKeepTheEventAndTheManagersKeys) {
    manager->DoFirstUpdate();
    manager->AttemptToAwardCardPoint();
    manager->numDealsUntilNextToastShown = 2;
    manager->hasViewedFTUEOverlay = true;
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    EXPECT_TRUE(store.HasKey("BrainTrainingEventsLatestDateTimeEver"));
    EXPECT_TRUE(store.HasKey("BrainTrainingNumDealsUntilNextToast"));
    EXPECT_TRUE(store.HasKey("BrainTrainingHasViewedFTUEOverlay"));

    // The live values are changed first, so that the checks after loading can pass only if the
    // store supplied them.
    manager->numDealsUntilNextToastShown = 0;
    manager->hasViewedFTUEOverlay = false;
    manager->LoadMyData(store);
    EXPECT_EQ(manager->numDealsUntilNextToastShown, 2);
    EXPECT_TRUE(manager->hasViewedFTUEOverlay);
    ASSERT_TRUE(manager->activeEvent());
    EXPECT_EQ(manager->activeEvent()->cardGamePoints, 1);
    EXPECT_EQ(manager->activeEvent()->GetEventStartTime(), DateTime(2026, 3, 10));

    KivoDictionaryStorage empty;
    // Loading a store without the keys resets both fields to their defaults instead of keeping
    // what was there.
    manager->LoadMyData(empty);
    EXPECT_EQ(manager->numDealsUntilNextToastShown, 0);
    EXPECT_FALSE(manager->hasViewedFTUEOverlay);
}

// Three things must hold before a reminder is offered: a notification manager exists, its service
// allows notifications, and noon of the queued start is still ahead.
TEST_F(BrainManagerTest, TheReminderIsCode41AtNoonOfTheQueuedStart) {
    manager->DoFirstUpdate();
    EXPECT_TRUE(manager->GetLocalNotificationsToSchedule().empty()) << "no notification manager";
    Node::Create("notifications")->AddComponent<KivoNotificationManager>();
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    ASSERT_TRUE(notifications);
    EXPECT_TRUE(manager->GetLocalNotificationsToSchedule().empty()) << "notifications not allowed";
    notifications->localNotificationService = std::make_unique<AllowingNotifications>();

    std::vector<KivoNotification> list = manager->GetLocalNotificationsToSchedule();
    ASSERT_EQ(list.size(), 1u);
    const KivoNotification& n = list[0];
    EXPECT_EQ(n.requestCode, 41);
    EXPECT_EQ(n.notificationID, -1);
    EXPECT_EQ(n.notificationChannelID, "BrainTrainingEventNotificationChannelID");
    EXPECT_EQ(n.fireDate, DateTime(2026, 3, 17, 12, 0, 0));
    EXPECT_FALSE(n.title.empty());
    // The text's placeholder has to be filled in before the notification is handed over.
    EXPECT_EQ(n.body.find("{0}"), std::string::npos) << n.body;
    EXPECT_EQ(n.badgeCount, 0);
    ASSERT_TRUE(n.userInfo);
    EXPECT_EQ(n.UserInfoJson(), "{\"isBrainTrainingEventReminder\":true}");

    // Past the start's noon there is nothing to remind of.
    clock->SetUtcNow(DateTime(2026, 3, 17, 12, 0, 1));
    EXPECT_TRUE(manager->GetLocalNotificationsToSchedule().empty());
}

TEST_F(BrainManagerTest, AWeekQueuedWhileTheAppRunsHasItsReminderOnTheDeviceAtOnce) {
    Node::Create("notifications")->AddComponent<KivoNotificationManager>();
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    ASSERT_TRUE(notifications);
    notifications->localNotificationService = std::make_unique<AllowingNotifications>();
    manager->DoFirstUpdate();
    // Reads back what the notification manager remembers as scheduled, limited to this event's
    // request code.
    auto fires = [&] {
        std::vector<DateTime> out;
        for (const KivoNotification& n : notifications->previouslyScheduledNotifications)
            if (n.requestCode == 41) out.push_back(n.fireDate);
        return out;
    };
    notifications->RefreshLocalNotifications();
    EXPECT_EQ(fires(), std::vector<DateTime>{DateTime(2026, 3, 17, 12, 0, 0)});

    // Back a week later, past the start day's noon: the resume's refresh finds the queued week
    // begun before the check has moved it on; the check then queues the next week, whose reminder
    // goes out with it.
    At(DateTime(2026, 3, 17, 13, 0, 0));
    notifications->RefreshLocalNotifications();
    EXPECT_TRUE(fires().empty());
    Tick();
    ASSERT_TRUE(manager->upcomingEvent());
    EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2026, 3, 24, 0, 0, 0));
    // No refresh is called between the Tick and this check, so queueing the new week must itself
    // have led to the scheduling.
    EXPECT_EQ(fires(), std::vector<DateTime>{DateTime(2026, 3, 24, 12, 0, 0)});
}

}  // namespace
