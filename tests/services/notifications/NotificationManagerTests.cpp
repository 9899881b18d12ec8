// Local notifications end to end on the desktop: providers and the refresh, the come-back
// reminders, the platform service's calls into the notification plug-in and its schedule file,
// permission, channels and the prompts that ask for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "support/Testing.h"

#include "ads/KivoAdManager.h"
#include "ads/params/KivoAdParamsProvider.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Files.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/notifications/CorvaneNotificationManager.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"
#include "services/notifications/KivoINotificationProvider.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "support/SummerTimeClock.h"
#include "support/ui/TestUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
using Codes = KivoNotificationManager::KivoRequestCodes;

/// A provider that hands out what the test gives it, or fails.
struct ListProvider : Lifetime, KivoINotificationProvider {
    // The list is copied out on each call, so a test can change it between two refreshes and the
    // next refresh sees the change.
    std::vector<KivoNotification> list;
    // While this is true the call throws and the list is never reached; clearing it turns the
    // provider into an ordinary one with whatever list it holds.
    bool fail = false;
    // Counts failing calls too, as it goes up before the throw.
    int asked = 0;
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override {
        ++asked;
        if (fail) throw std::runtime_error("provider broke");
        return list;
    }
};

/// Just enough of a game to delete its data.
class DeletingGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(DeletingGameManager, KivoGameManagerBase)
  public:
    // Both getters return null, so the deletion in the last two tests of this fixture runs with
    // neither game logic nor user settings behind it.
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

// Fixture in which the device is a stored JSON state: the desktop plug-ins write to it and the
// tests read it back. An assertion on it therefore covers the whole way from the manager through
// the platform service to the plug-in, not just what the manager believes it has scheduled.
class NotificationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes before the clock, the files and the plug-ins are put in place, so it
        // cannot undo any of them.
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>();
        Clock::Set(clock);
        // With local time two hours ahead of UTC, a time handed on without conversion shows up as
        // a wrong value. In a zone at offset zero the two would agree and hide it.
        clock->SetUtcOffset(TimeSpan::FromHours(2));
        clock->SetUtcNow(DateTime(2026, 5, 1, 8, 0, 0));  // 10:00 local
        files = std::make_unique<Files>(temp.path().string());
        // Registers a raw pointer while the fixture keeps the ownership, so TearDown has to clear
        // it before the member is destroyed.
        Files::SetCurrent(files.get());
        MainThread::SetMainThread();
        DesktopPlugins::Install();
    }
    void TearDown() override {
        // The scene goes first, while files and clock are still there for whatever the components
        // do as they are taken down. The statics are reset last, once nothing in the scene can
        // write to them again.
        SceneManager::instance().Reset();
        MainThread::Clear();
        Files::SetCurrent(nullptr);
        Clock::Set(nullptr);
        StaticReset::RunAll();
    }
    // Changes one key of the stored device state and leaves channels and scheduled reminders as
    // they are. It can be called before the manager exists or in the middle of a test, as if the
    // player had changed the setting outside the game.
    void Permit(NotificationPermissionStatus status) {
        JsonValue state = DesktopNotifications::Load();
        state.Set("permission", int(status));
        DesktopNotifications::Store(state);
    }
    // Adding the component is enough to set the service up: the channel test finds its channel in
    // the stored state right after this call, without a frame having run. The pointer is borrowed,
    // as the node is left to the scene that TearDown resets.
    CorvaneNotificationManager* MakeManager() {
        return Node::Create("Notifications")->AddComponent<CorvaneNotificationManager>();
    }
    // Loads the state anew on each call. A value taken before a refresh does not follow it, so ask
    // again after each step.
    static JsonValue Scheduled() { return DesktopNotifications::Load()["scheduled"]; }
    // Fixes what the tests do not vary: no badge number of its own (-1), the come-back channel,
    // the texts and no user info. The kind of the date passed in is kept, and it matters: Local
    // means a time of day, Utc a moment.
    static KivoNotification At(int32_t code, const DateTime& when) {
        KivoNotification n(code, -1, KivoNotificationManager::NOTIFICATION_CHANNEL_ID_COME_BACK, "Corvane", "Come play",
                           when, "icon", "", std::nullopt);
        return n;
    }

    TempFolder temp;
    std::unique_ptr<Files> files;
    std::shared_ptr<ManualClock> clock;
};

}  // namespace

REFLECT(DeletingGameManager) {}

TEST_F(NotificationTest, TheGameServiceCreatesOnlyTheComeBackChannel) {
    MakeManager();
    JsonValue channels = DesktopNotifications::Load()["channels"];
    // The key lists are compared as a whole, so an extra channel fails this just as a missing one
    // does. The assertion stops the test here because the lookups below need the entry.
    ASSERT_EQ(channels.Keys(), std::vector<std::string>{"ComeBackNotificationChannelID"});
    EXPECT_EQ(channels["ComeBackNotificationChannelID"].GetString("name"), "Corvane Notifications");
    EXPECT_EQ(channels["ComeBackNotificationChannelID"].GetString("description"), "Notifications for Corvane");
    EXPECT_EQ(channels["ComeBackNotificationChannelID"].GetInt("importance"), 2);
}

TEST_F(NotificationTest, ARefreshSchedulesEveryProviderInOrderAndKeepsPastOnesInItsResult) {
    Permit(NotificationPermissionStatus::Allowed);
    CorvaneNotificationManager* manager = MakeManager();
    ListProvider first, second, broken, last;
    // It is 10:00 local, so these two fall at 13:00 and at 09:00, the second already past.
    first.list = {At(int32_t(Codes::NewGoals), KivoDateTime::Now().AddHours(3)),
                  At(int32_t(Codes::GoalsLeft), KivoDateTime::Now().AddHours(-1))};
    second.list = {At(int32_t(Codes::DailyStreak_Badge), KivoDateTime::Now().AddDays(1))};
    // The failing provider sits in the middle on purpose of the order below: the reminder of the
    // one registered after it shows that the loop goes on after the throw.
    broken.fail = true;
    last.list = {At(int32_t(Codes::Leagues_PostLoss), KivoDateTime::Now().AddDays(2))};
    manager->RegisterNotificationProvider(&first);
    manager->RegisterNotificationProvider(&second);
    // A repeated registration has to be ignored. Were it kept, the provider would be asked twice
    // and the result would hold six entries instead of four.
    manager->RegisterNotificationProvider(&first);
    manager->RegisterNotificationProvider(&broken);
    manager->RegisterNotificationProvider(&last);

    std::vector<KivoNotification> result;
    {
        // The exception must not leave the refresh: it is caught there and logged. The guard's
        // block ends with this one refresh, so the later ones are not covered by it.
        ExpectErrors guard{"provider broke"};
        result = manager->RefreshLocalNotifications();
    }
    EXPECT_EQ(first.asked, 1) << "registered twice, asked once";
    // Two from the first provider, one from the second, none from the failing one and one from the
    // last. Index 1 is then the past reminder, which shows that the order of registration and the
    // order within a list are both kept.
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[1].requestCode, int32_t(Codes::GoalsLeft)) << "a past one is in the result";
    JsonValue scheduled = Scheduled();
    ASSERT_EQ(scheduled.size(), 3u) << "the past one never reaches the device; a failing provider costs no other";
    EXPECT_EQ(scheduled[0].GetInt("requestCode"), int32_t(Codes::NewGoals));
    EXPECT_EQ(scheduled[1].GetInt("requestCode"), int32_t(Codes::DailyStreak_Badge));
    EXPECT_EQ(scheduled[2].GetInt("requestCode"), int32_t(Codes::Leagues_PostLoss));

    // Every refresh starts over: what a provider no longer wants leaves the device.
    first.list.clear();
    broken.fail = false;
    manager->RefreshLocalNotifications();
    // The first provider's list is empty now and the mended one never had any entries, which
    // leaves one reminder each from the second and the last.
    EXPECT_EQ(Scheduled().size(), 2u);
    manager->CancelAllLocalNotifications();
    EXPECT_EQ(Scheduled().size(), 0u);

    // Going to the background refreshes only when the game opts in; coming back always does.
    manager->OnAppPause();
    // The schedule was emptied just above, so a refresh during the pause would show here as two
    // reminders.
    EXPECT_EQ(Scheduled().size(), 0u);
    manager->OnAppResume();
    EXPECT_EQ(Scheduled().size(), 2u);
}

TEST_F(NotificationTest, WithoutPermissionARefreshCancelsAndSchedulesNothing) {
    Permit(NotificationPermissionStatus::Denied);
    CorvaneNotificationManager* manager = MakeManager();
    ListProvider provider;
    provider.list = {At(1, KivoDateTime::Now().AddHours(3))};
    manager->RegisterNotificationProvider(&provider);
    // Set so that waiting for the ad parameters cannot be what keeps the result empty.
    manager->adParamsReady = true;
    EXPECT_TRUE(manager->RefreshLocalNotifications().empty());
    // The permission is checked before the providers are asked, so a denied player costs them no
    // work.
    EXPECT_EQ(provider.asked, 0);
    EXPECT_EQ(Scheduled().size(), 0u);
    EXPECT_TRUE(manager->localNotificationsDenied());
    EXPECT_EQ(manager->notificationStatus(), "Denied");
}

TEST_F(NotificationTest, ADeadProviderIsDropped) {
    Permit(NotificationPermissionStatus::Allowed);
    CorvaneNotificationManager* manager = MakeManager();
    auto provider = std::make_unique<ListProvider>();
    manager->RegisterNotificationProvider(provider.get());
    // No unregister call is made. The manager has to notice by itself that the provider is gone
    // and must not call through the pointer it was given.
    provider.reset();
    EXPECT_TRUE(manager->notificationProviders().empty());
    EXPECT_TRUE(manager->RefreshLocalNotifications().empty());

    // A feature made again often lands where the old one lived: it is a new provider all the same.
    alignas(ListProvider) unsigned char storage[sizeof(ListProvider)];
    // Placement new forces both providers to the same address, which the heap would do only by
    // chance. A manager that told providers apart by address alone would take the second for the
    // first, already registered, and miss its reminder.
    auto* first = new (storage) ListProvider();
    manager->RegisterNotificationProvider(first);
    // An object made by placement new has its destructor called by hand. The manager still holds
    // the registration at this point, which is the state the second provider has to cope with.
    first->~ListProvider();
    auto* second = new (storage) ListProvider();
    second->list = {At(int32_t(Codes::NewGoals), KivoDateTime::Now().AddDays(1))};
    manager->RegisterNotificationProvider(second);
    EXPECT_EQ(manager->RefreshLocalNotifications().size(), 1u);
    EXPECT_EQ(second->asked, 1);
    // Ends the lifetime before the buffer goes out of scope; the bytes themselves need no freeing.
    second->~ListProvider();
}

TEST_F(NotificationTest, AComeBackReminderFiresAtSevenInTheEveningAndReachesThePlugInInUtc) {
    Permit(NotificationPermissionStatus::Allowed);
    CorvaneNotificationManager* manager = MakeManager();
    // The three numbers come back in the user info as the notification id (7), the come-back day
    // (1) and the interval in days (14). The date follows from the interval: 1 May plus 14 days is
    // 15 May, and the hour is set to 19:00 local whatever the time now.
    KivoNotification reminder = manager->ScheduleComeBackNotification(7, 1, 14, "We miss you");
    EXPECT_TRUE(reminder.fireDate == DateTime(2026, 5, 15, 19, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(reminder.badgeCount, 0);
    EXPECT_EQ(reminder.notificationChannelID, "ComeBackNotificationChannelID");
    // Compared as text, so the order of the keys counts: they come out sorted by name. The same
    // text travels to the plug-in as the reminder's data, checked below.
    EXPECT_EQ(
        reminder.UserInfoJson(),
        R"({"comeBackNotificationDay":1,"parameter_notification_id":7,"parameter_notification_time_interval":14})");

    JsonValue scheduled = Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    // The plug-in takes milliseconds in UTC: 19:00 local at two hours ahead is 17:00 UTC.
    EXPECT_EQ(scheduled[0].GetLong("fireMs"),
              DateTime(2026, 5, 15, 17, 0, 0, DateTimeKind::Utc).ToUnixTimeMilliseconds());
    EXPECT_EQ(scheduled[0].GetString("body"), "We miss you");
    EXPECT_EQ(scheduled[0].GetString("data"), reminder.UserInfoJson());

    // Day 0 after 19:00 is already past: built, but never handed over.
    clock->SetUtcNow(DateTime(2026, 5, 1, 18, 0, 0));
    // Without this the reminder for 15 May would still be counted. The clock now stands at 20:00
    // local, an hour after the time that day 0 would fire.
    manager->CancelAllLocalNotifications();
    manager->ScheduleComeBackNotification(7, 1, 0, "Tonight");
    EXPECT_EQ(Scheduled().size(), 0u);
}

// A reminder set for a moment keeps it; one set for a time of day comes the first time the clock shows
// it, and one in the hour a clock skips comes that much later. East of Greenwich a moment an hour ahead
// is no longer taken for one already past.
TEST_F(NotificationTest, AReminderReachesThePlugInAtItsMomentAcrossAClockChange) {
    Permit(NotificationPermissionStatus::Allowed);
    CorvaneNotificationManager* manager = MakeManager();
    // A clock four hours behind UTC until 06:00 UTC on 7 November 2027 and five hours behind from
    // then on. Local time runs up to 02:00 and falls back to 01:00, so 01:30 comes twice: at 05:30
    // UTC and again at 06:30 UTC.
    auto newYorkAutumn = [](DateTime utc) {
        return std::make_shared<SummerTimeClock>(utc, TimeSpan(-4, 0, 0),
                                                 DateTime(2027, 11, 7, 6, 0, 0, DateTimeKind::Utc), TimeSpan(-5, 0, 0));
    };
    // The kind chooses the rule that a case tests. A date made by this helper is a moment and has
    // to arrive unchanged; one made by the next helper is a time of day that the zone's clock has
    // to turn into a moment.
    auto utc = [](int month, int day, int hour, int minute) {
        return DateTime(2027, month, day, hour, minute, 0, DateTimeKind::Utc);
    };
    auto local = [](int month, int day, int hour, int minute) {
        return DateTime(2027, month, day, hour, minute, 0, DateTimeKind::Local);
    };
    struct Case {
        const char* what;
        std::shared_ptr<SummerTimeClock> zone;
        DateTime fire;
        std::optional<DateTime> reaches;  // nothing: not handed over
    };
    // Two cases traced. New York's clock jumps from 02:00 to 03:00 at 07:00 UTC on 14 March, so
    // 02:30 does not exist; taken with the offset before the jump, five hours, it is 07:30 UTC,
    // when the clock shows 03:30. On 7 November 01:30 normally means the first one, 05:30 UTC, but
    // at 06:10 UTC that has passed and the second, 06:30 UTC, is the next time the clock shows it.
    const Case cases[] = {
        {"an hour after 01:30 as New York goes forward", SummerTimeClock::NewYorkSpring(utc(3, 14, 6, 30)),
         utc(3, 14, 7, 30), utc(3, 14, 7, 30)},
        {"an hour after 01:30 the first time round", newYorkAutumn(utc(11, 7, 5, 30)), utc(11, 7, 6, 30),
         utc(11, 7, 6, 30)},
        {"half an hour after 01:30 in London going back", SummerTimeClock::LondonAutumn(utc(10, 31, 0, 30)),
         utc(10, 31, 1, 0), utc(10, 31, 1, 0)},
        {"a minute ago", newYorkAutumn(utc(11, 7, 5, 30)), utc(11, 7, 5, 29), std::nullopt},
        {"02:30 that New York skips", SummerTimeClock::NewYorkSpring(utc(3, 14, 1, 0)), local(3, 14, 2, 30),
         utc(3, 14, 7, 30)},
        {"09:00 after New York goes forward", SummerTimeClock::NewYorkSpring(utc(3, 14, 1, 0)), local(3, 14, 9, 0),
         utc(3, 14, 13, 0)},
        {"01:30 that New York repeats", newYorkAutumn(utc(11, 7, 1, 0)), local(11, 7, 1, 30), utc(11, 7, 5, 30)},
        {"01:30 set at 01:10 the second time round", newYorkAutumn(utc(11, 7, 6, 10)), local(11, 7, 1, 30),
         utc(11, 7, 6, 30)},
        {"01:30 that London repeats", SummerTimeClock::LondonAutumn(utc(10, 30, 20, 0)), local(10, 31, 1, 30),
         utc(10, 31, 0, 30)},
        {"09:00 after London goes back", SummerTimeClock::LondonAutumn(utc(10, 30, 20, 0)), local(10, 31, 9, 0),
         utc(10, 31, 9, 0)},
    };
    for (const Case& c : cases) {
        // One manager lives through all the cases while the clock beneath it is swapped, so the
        // conversion has to use the zone in force when a reminder is scheduled, not one kept from
        // the start.
        Clock::Set(c.zone);
        manager->CancelAllLocalNotifications();
        // A code of its own: the manager remembers the reminders a case before may have seen shown.
        KivoNotification n = At(int32_t(Codes::TimedTourneyContinue) + int32_t(&c - cases), c.fire);
        manager->ScheduleLocalNotification(&n);
        JsonValue scheduled = Scheduled();
        if (!c.reaches) {
            EXPECT_EQ(scheduled.size(), 0u) << c.what;
            continue;
        }
        EXPECT_EQ(scheduled.size(), 1u) << c.what;
        // Skips the lookup when there is nothing to look up, but lets the other cases run; an
        // assertion that ends the test would hide their results.
        if (scheduled.size() != 1u) continue;
        // Compared as ISO text so that a failure prints two readable times instead of two
        // millisecond counts.
        EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(scheduled[0].GetLong("fireMs")).ToIsoString(),
                  c.reaches->ToIsoString())
            << c.what;
    }
}

// A reminder for 01:30 on the night New York's clocks go back, shown the first time round, is not shown
// again when a refresh comes in the hour's second run; one taken back before it came still comes then.
TEST_F(NotificationTest, AReminderShownInTheRepeatedHourIsNotShownAgainTheSecondTimeRound) {
    Permit(NotificationPermissionStatus::Allowed);
    CorvaneNotificationManager* manager = MakeManager();
    // Starts at 05:10 UTC, which is 01:10 local in the first run of the repeated hour.
    auto zone =
        std::make_shared<SummerTimeClock>(DateTime(2027, 11, 7, 5, 10, 0, DateTimeKind::Utc), TimeSpan(-4, 0, 0),
                                          DateTime(2027, 11, 7, 6, 0, 0, DateTimeKind::Utc), TimeSpan(-5, 0, 0));
    Clock::Set(zone);
    const DateTime halfPastOne(2027, 11, 7, 1, 30, 0, DateTimeKind::Local);
    ListProvider provider;
    manager->RegisterNotificationProvider(&provider);
    // Takes UTC because local time cannot tell the two runs apart: hour 5 is one o'clock the first
    // time, hour 6 is one o'clock again.
    auto at = [&](int hour, int minute) { zone->SetUtcNow(DateTime(2027, 11, 7, hour, minute, 0, DateTimeKind::Utc)); };

    provider.list = {At(int32_t(Codes::DailyStreak_Generic_1), halfPastOne)};
    manager->RefreshLocalNotifications();  // 01:10 the first time
    at(5, 31);
    // 05:31 UTC is 01:31 local, a minute after the reminder was due. From here on it counts as
    // shown.
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 1);
    at(5, 40);  // 01:40, a refresh before the hour runs again
    manager->RefreshLocalNotifications();
    at(6, 10);  // 01:10 again
    // The provider still offers the reminder, and 01:30 lies ahead once more at 06:30 UTC. A
    // refresh starts the schedule over, so the fact that it was shown has to outlive the refresh
    // at 01:40 as well, or it would be scheduled a second time here.
    manager->RefreshLocalNotifications();
    EXPECT_EQ(Scheduled().size(), 0u) << "already shown";
    at(6, 31);
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 0);

    // Taken back at 01:20 the first time round, it was never shown: it comes the second time.
    provider.list = {At(int32_t(Codes::DailyStreak_Generic_2), halfPastOne)};
    // Turns the clock back to 01:10 in the first run, and the same night is played again.
    at(5, 10);
    manager->RefreshLocalNotifications();
    provider.list.clear();
    at(5, 20);
    // The empty list takes the reminder off the device ten minutes before it is due, so nothing is
    // shown at 05:30 UTC.
    manager->RefreshLocalNotifications();
    provider.list = {At(int32_t(Codes::DailyStreak_Generic_2), halfPastOne)};
    at(6, 10);
    // Its first 01:30 has gone by unseen, which leaves the second at 06:30 UTC. Having been
    // scheduled once before is not enough to suppress it; it must have been shown.
    manager->RefreshLocalNotifications();
    at(6, 31);
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 1);
}

TEST_F(NotificationTest, TheComeBackRemindersWaitForTheAdParametersAndFollowThem) {
    Permit(NotificationPermissionStatus::Allowed);
    CorvaneNotificationManager* manager = MakeManager();
    auto* ads = Node::Create("Ads")->AddComponent<KivoAdManager>();
    auto provider = std::make_unique<KivoBuiltInAdParams>("corvane");
    // Taken before the ownership moves to the ad manager, so the loop can change the settings in
    // place. It is valid as long as that component keeps the provider.
    KivoBuiltInAdParams* params = provider.get();
    ads->adParamsProvider = std::move(provider);

    // Permission, ad manager and parameter provider are all there already, so it is the flag set
    // below that holds the reminders back.
    EXPECT_TRUE(manager->RefreshLocalNotifications().empty()) << "before the ad parameters arrive";
    EXPECT_EQ(Scheduled().size(), 0u);

    manager->adParamsReady = true;
    struct Case {
        // The parameters as JSON; the days below are the intervals expected from them, with an
        // empty list for no reminders at all.
        const char* settings;
        std::vector<int> days;
    };
    // The first case gives the intervals used when nothing is set. The second shows that 0 is a
    // valid interval, not a sign for unset, and the third that switching the reminders off wins
    // over a day that is set.
    const Case cases[] = {
        {"{}", {14, 28, 60}},
        {R"({"ComeBackNotificationsDay1":0,"ComeBackNotificationsDay2":3,"ComeBackNotificationsDay3":9})", {0, 3, 9}},
        {R"({"ComeBackNotificationsEnabled":false,"ComeBackNotificationsDay1":1})", {}},
    };
    for (const Case& c : cases) {
        // The settings change under a living manager and the next refresh picks them up. The last
        // case also shows that the three reminders of the case before it are removed.
        params->parameters = JsonValue::Parse(c.settings);
        std::vector<KivoNotification> result = manager->RefreshLocalNotifications();
        ASSERT_EQ(result.size(), c.days.size()) << c.settings;
        // Holds for an interval of 0 too, because it is 10:00 and today's 19:00 is still ahead.
        // With the clock past that hour one reminder fewer would reach the device.
        EXPECT_EQ(Scheduled().size(), c.days.size()) << c.settings;
        for (size_t k = 0; k < result.size(); ++k) {
            EXPECT_EQ(result[k].requestCode, KivoNotificationManager::comeBackRequestCodes[k]);
            EXPECT_TRUE(result[k].fireDate == KivoDateTime::Today().AddDays(c.days[k]).AddHours(19)) << c.settings;
            // The come-back day counts from 1 while the index counts from 0, hence k + 1. Doubled
            // braces in the format stand for single ones, so the first reminder of the first case
            // ends in an interval of 14.
            EXPECT_EQ(result[k].UserInfoJson(),
                      Format(R"({{"comeBackNotificationDay":{0},"parameter_notification_id":{1},)"
                             R"("parameter_notification_time_interval":{2}}})",
                             k + 1, result[k].requestCode, c.days[k]));
        }
    }
}

TEST_F(NotificationTest, ADueReminderIsShownOnceOnTheDesktop) {
    Permit(NotificationPermissionStatus::Allowed);
    CorvaneNotificationManager* manager = MakeManager();
    KivoNotification n = At(int32_t(Codes::ComeBack_1), KivoDateTime::Now().AddHours(1));
    manager->ScheduleLocalNotification(&n);
    // Returns how many reminders this call showed. It is 10:00 and the reminder is due at 11:00,
    // so there are none yet.
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 0);
    // To 11:01, one minute past due.
    clock->Advance(TimeSpan::FromMinutes(61));
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 1);
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 0);
    // Showing a reminder takes it out of the stored schedule, which is why the second call found
    // nothing.
    EXPECT_EQ(Scheduled().size(), 0u);
}

TEST_F(NotificationTest, TheArgumentsOfTheNativeSchedulingCall) {
    auto recorder = MakeShared<JavaObject>(KivoAndroidNotificationService::NATIVE_MANAGER_CLASS_NAME);
    std::vector<JavaArgs> calls;
    // The other two methods are defined as well, so that a call of theirs finds something to run,
    // but their arguments are not kept.
    for (const char* method : {"scheduleNotification", "cancelNotification", "createNotificationChannel"})
        recorder->Define(method, [&calls, method](const JavaArgs& a) {
            // Turned into a string to compare the text; two character pointers would be compared
            // by address.
            if (std::string(method) == "scheduleNotification") calls.push_back(a);
            return JavaValue();
        });
    auto nativeClass = MakeShared<JavaClass>(KivoAndroidNotificationService::NATIVE_MANAGER_CLASS_NAME);
    nativeClass->DefineStatic("instance", [recorder](const JavaArgs&) { return JavaValue(recorder); });
    // Has to happen before the service is initialized, since that is when it looks for its native
    // object.
    JavaBridge::RegisterClass(nativeClass);
    CorvaneAndroidNotificationService service;
    service.Initialize();

    KivoNotification plain = At(5, KivoDateTime::Now().AddHours(1));
    plain.interval = KivoNotification::RepeatInterval::Day;
    service.ScheduleLocalNotification(plain);
    // The user info now exists but holds nothing. It has to look the same to the plug-in as none
    // at all, rather than arrive as an empty JSON object.
    plain.userInfo = KivoNotificationUserInfo{};
    service.ScheduleLocalNotification(plain);
    ASSERT_EQ(calls.size(), 2u);
    // The arguments are matched by position, so their number and order are a contract with the
    // Java method. Adding one in the middle shifts the indexes checked below.
    ASSERT_EQ(calls[0].size(), 11u);
    // A daily repeat goes over as milliseconds: 24 * 60 * 60 * 1000 = 86400000.
    EXPECT_EQ(calls[0][1].AsLong(), 86400000);
    EXPECT_EQ(calls[0][6].AsString(), calls[0][7].AsString()) << "the body goes twice";
    EXPECT_EQ(calls[0][10].AsString(), "") << "no user info";
    EXPECT_EQ(calls[1][10].AsString(), "") << "an empty user info";
}

TEST_F(NotificationTest, AMissingPlugInIsLoggedAndTheServiceLivesOn) {
    // A device whose notification plug-in is missing: one error, then nothing is posted.
    JavaBridge::Reset();
    // With the player class there, the bridge looks like a real device, and the absence of the
    // plug-in is an error. Without this class, as further down, the service stays silent instead.
    JavaBridge::RegisterClass(MakeShared<JavaClass>(std::string(JavaBridge::PLAYER_CLASS)));
    CorvaneAndroidNotificationService service;
    {
        ExpectErrors guard{"Failed to get the Android Notification Manager!"};
        service.Initialize();
    }
    // Both calls come after the guard has ended: without a native object they return without
    // posting or logging anything more.
    service.ScheduleLocalNotification(At(5, KivoDateTime::Now().AddHours(1)));
    service.CancelAllLocalNotifications();
    EXPECT_FALSE(service.nativeNotificationService());

    // No device bridge at all, as in a content check: quiet.
    JavaBridge::Reset();
    CorvaneAndroidNotificationService quiet;
    quiet.Initialize();
    EXPECT_FALSE(quiet.nativeNotificationService());
}

TEST_F(NotificationTest, PermissionIsAskedOnceAndAnsweredInALaterFrame) {
    // No permission is stored beforehand, so the player counts as not asked yet, which is
    // different from having refused.
    CorvaneNotificationManager* manager = MakeManager();
    EXPECT_FALSE(manager->localNotificationsEnabled());
    EXPECT_FALSE(manager->AreLocalNotificationsAllowedByDefault()) << "the desktop stands for a phone of level 34";
    int answers = 0;
    bool enabled = false;
    manager->RegisterForLocalNotifications([&](bool on) {
        ++answers;
        enabled = on;
    });
    // The answer arrives while the loop runs, so frames have to pass. Running more than one also
    // gives a second, unwanted answer the chance to show up in the count.
    for (int i = 0; i < 3; ++i) EngineLoop::instance().Tick(1.0 / 60);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(manager->localNotificationsEnabled());
    // The manager created this channel itself. The one asked about below was never created on this
    // device, and an unknown channel counts as switched off and is logged as an error.
    EXPECT_TRUE(manager->AreChannelNotificationsEnabled("ComeBackNotificationChannelID"));
    {
        ExpectErrors guard{"Failed to find Android notification channel with ID LeaguesSeasonsNotificationChannelID"};
        EXPECT_FALSE(manager->AreChannelNotificationsEnabled("LeaguesSeasonsNotificationChannelID"));
    }
}

TEST_F(NotificationTest, PromptsForAnEnabledChannelAndAMissingPendingPromptShowNothing) {
    Permit(NotificationPermissionStatus::Allowed);
    CorvaneNotificationManager* manager = MakeManager();
    bool called = false;
    // False means that no prompt came up, and then the callback is not run either. The callback
    // reports a prompt being shown, not the player's answer to it; the next test sees it run
    // before a button is pressed.
    EXPECT_FALSE(manager->AttemptToShowGenericNotificationPermissionPrompt("ComeBackNotificationChannelID", "", "", "",
                                                                           [&] { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_FALSE(manager->AttemptToShowPendingNotificationPermissionPrompt("AfterGameNotificationPrompt"));
}

TEST_F(NotificationTest, EnablingFromTheGenericPromptAsksForPermissionAndThenReschedules) {
    // Points the resources at the source tree, where the message box template is found, and puts
    // the usual roots back in the destructor, which also runs when an assertion leaves the test
    // early. The content is reloaded after each change so that it matches the roots in force.
    struct Roots {
        Roots() {
            Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
            ContentLoader::instance().Reload();
        }
        ~Roots() {
            Resources::SetRoots({"content", "build/content"});
            ContentLoader::instance().Reload();
        }
    } roots;
    Node::Create("Tweens")->AddComponent<KivoTweenManager>()->DoFirstUpdate();
    Node::Create("Analytics")->AddComponent<KivoAnalyticsManager>();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<TestUIManager>();
    // Set by hand because the manager is built in code here. The prompt's box is made from this
    // template, so without it nothing could be shown or clicked.
    ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
    // Counts analytics events by the lines they leave in the crash log's pending messages. The
    // whole line has to match. The counts run on through the test, so a 1 that stays 1 means that
    // the event was not sent again.
    auto logged = [](const std::string& name) {
        const auto& crumbs = KivoFirebaseCrashlyticsHandler::pendingLogMessages();
        return std::count(crumbs.begin(), crumbs.end(), "[Analytics] " + name);
    };

    CorvaneNotificationManager* manager = MakeManager();
    ListProvider provider;
    provider.list = {At(int32_t(Codes::NewGoals), KivoDateTime::Now().AddHours(3))};
    manager->RegisterNotificationProvider(&provider);
    int called = 0;
    EXPECT_TRUE(manager->AttemptToShowGenericNotificationPermissionPrompt("ComeBackNotificationChannelID", "", "", "",
                                                                          [&] { ++called; }));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(logged("PopupShown"), 1);
    auto* box = ui->GetShowingUI<KivoMessageBoxController>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->currentlyDisplayedElement()->titleText->text().empty());

    // The second button is the one that agrees. The click is logged at once, but the system's
    // answer takes some frames, so the events and the refresh that depend on it are checked after
    // the loop has run.
    box->currentlyDisplayedElement()->button2->onClick.Invoke();
    EXPECT_EQ(logged("PopupClicked"), 1);
    for (int i = 0; i < 3; ++i) EngineLoop::instance().Tick(1.0 / 60);
    EXPECT_EQ(logged("ClickedAllowOSNotificationPrompt"), 1);
    EXPECT_EQ(logged("GoToOSSettings"), 0);
    // Nobody asked the provider while permission was missing, and the grant set off exactly one
    // refresh.
    EXPECT_EQ(provider.asked, 1);
    EXPECT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(ui->GetShowingUI<KivoMessageBoxController>(), nullptr);

    // Allowed now: the same channel is not asked about again.
    EXPECT_FALSE(manager->AttemptToShowGenericNotificationPermissionPrompt("ComeBackNotificationChannelID", "", "", "",
                                                                           [&] { ++called; }));
    EXPECT_EQ(called, 1);

    // Refused before: the prompt leads to the system's settings instead of asking.
    Permit(NotificationPermissionStatus::Denied);
    EXPECT_TRUE(
        manager->AttemptToShowGenericNotificationPermissionPrompt("ComeBackNotificationChannelID", "", "", "", {}));
    box = ui->GetShowingUI<KivoMessageBoxController>();
    ASSERT_NE(box, nullptr);
    box->currentlyDisplayedElement()->button2->onClick.Invoke();
    EXPECT_EQ(logged("GoToOSSettings"), 1);
    for (int i = 0; i < 3; ++i) EngineLoop::instance().Tick(1.0 / 60);
    // Still the single answer from the first round: the frames just run brought no second one from
    // the system, whether granted or refused.
    EXPECT_EQ(logged("ClickedAllowOSNotificationPrompt") + logged("ClickedDontAllowOSNotificationPrompt"), 1);
    EXPECT_EQ(ui->GetShowingUI<KivoMessageBoxController>(), nullptr);
}

TEST_F(NotificationTest, DeletingTheDataTakesTheScheduledRemindersToo) {
    Permit(NotificationPermissionStatus::Allowed);
    CorvaneNotificationManager* manager = MakeManager();
    manager->ScheduleComeBackNotification(7, 1, 14, "We miss you");
    // The ids differ, so this stands beside the first reminder instead of replacing it; the
    // deletion has two to remove.
    manager->ScheduleComeBackNotification(8, 2, 28, "Still here");
    ASSERT_EQ(Scheduled().size(), 2u);
    // Nothing links the game manager to the notification manager here, so the deletion has to find
    // it by itself.
    auto* game = Node::Create("GameManager")->AddComponent<DeletingGameManager>();
    game->DeleteGameData(false);
    EXPECT_EQ(Scheduled().size(), 0u) << "no reminder fires after the data is gone";
    EXPECT_EQ(DesktopNotifications::Load()["channels"].size(), 1u) << "the device keeps its channels";
}

// The game runs on until it is closed after the player has deleted their data: no refresh in that
// time may put a reminder back on the device.
TEST_F(NotificationTest, NoRefreshPutsARemindersBackOnceTheDataIsDeleted) {
    Permit(NotificationPermissionStatus::Allowed);
    CorvaneNotificationManager* manager = MakeManager();
    manager->adParamsReady = true;
    ListProvider provider;
    provider.list = {At(int32_t(Codes::DailyStreak_Badge), KivoDateTime::Now().AddDays(1))};
    // The provider stays registered with a full list to the end. The zeros after the deletion
    // therefore come from the refresh declining to schedule, not from a lack of reminders.
    manager->RegisterNotificationProvider(&provider);
    auto* game = Node::Create("GameManager")->AddComponent<DeletingGameManager>();
    manager->RefreshLocalNotifications();
    ASSERT_EQ(Scheduled().size(), 1u) << "a live game schedules its reminders";

    game->DeleteGameData(false);
    ASSERT_EQ(Scheduled().size(), 0u);
    // The app coming back to the front, or a feature whose reminders changed, refreshes.
    manager->OnAppResume();
    EXPECT_TRUE(manager->RefreshLocalNotifications().empty());
    EXPECT_EQ(Scheduled().size(), 0u) << "a deleted player is not called back";
}
