// The switchable parts beside the notification manager: the history of what was left
// scheduled, the smart scheduler's choices and learning, and the card-game layer's builders.
#include <gtest/gtest.h>

#include <memory>

#include "support/Testing.h"

#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/render/Texture.h"
#include "services/notifications/KivoNotificationReceivedHistoryArchive.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "services/notifications/TavoNotificationManager.h"
#include "support/SharedHost.h"

namespace {
using Tag = KivoSmartNotificationTag;
using Boost = KivoSmartNotificationHistoryArchive::PriorityBoostType;

// Fixture for parts that are driven directly, without a manager, a scene or plug-ins: the tests
// hand them their storage, their random source and their device callback. Time stands at 08:00
// local unless a test moves it.
class PartsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>();
        Clock::Set(clock);
        At(2024, 5, 1, 8);  // a Wednesday
    }
    void TearDown() override {
        Files::SetCurrent(nullptr);
        Clock::Set(nullptr);
        StaticReset::RunAll();
    }
    /// Local time at the hour, in a UTC+2 zone.
    void At(int year, int month, int day, int hour, int minute = 0) {
        clock->SetUtcOffset(TimeSpan::FromHours(2));
        // Takes the offset off again, so 08:00 is stored as 06:00 UTC. An hour below two rolls
        // over into the day before in UTC.
        clock->SetUtcNow(DateTime(year, month, day, hour, minute, 0).AddHours(-2));
    }
    // Title and body are filled by default because a notification with both empty counts as a
    // badge only.
    static KivoNotification Note(int32_t code, const DateTime& when, std::string title = "t") {
        return KivoNotification(code, -1, "c", std::move(title), "b", when, "i", "", std::nullopt);
    }
    std::shared_ptr<ManualClock> clock;
};

}  // namespace

// ---- received history

TEST_F(PartsTest, TheNextStartReportsTheFiveNewestThatFiredNewestFirst) {
    KivoNotificationReceivedHistoryArchive before;
    std::vector<KivoNotification> scheduled;
    // Codes 1 to 7, one an hour from 13:00 to 19:00 local.
    for (int i = 0; i < 7; ++i)
        scheduled.push_back(Note(i + 1, DateTime(2024, 5, 1, 13 + i, 0, 0, DateTimeKind::Local)));
    scheduled.push_back(Note(99, DateTime(2024, 5, 9, 9, 0, 0, DateTimeKind::Local)));  // still ahead
    // Set for moments: 20:30 local, the newest that fired, and 10:30 local the next day, still ahead.
    scheduled.push_back(Note(8, DateTime(2024, 5, 1, 18, 30, 0, DateTimeKind::Utc)));
    scheduled.push_back(Note(98, DateTime(2024, 5, 2, 8, 30, 0, DateTimeKind::Utc)));
    // The archive only remembers the schedule here; it reaches the storage with the save below,
    // which stands for the end of the session.
    before.OnDidScheduleLocalNotifications(&scheduled);
    KivoDictionaryStorage storage;
    before.SaveMyData(storage);

    At(2024, 5, 2, 10);
    // A second archive plays the next start, so what it knows can come only from the storage.
    KivoNotificationReceivedHistoryArchive after;
    after.LoadMyData(storage);
    std::map<std::string, std::string> parameters;
    // At 10:00 the next day eight have fired, codes 1 to 7 and 8 at 20:30. The five newest are
    // reported, so 3, 2 and 1 drop out. The moments given in UTC are sorted among the local ones
    // by their real time and printed as local time, and each entry ends in a comma, the last one
    // too.
    after.AddOnStartParameters(parameters);
    EXPECT_EQ(parameters.at("notification_received"),
              "8: 2024-05-01 20:30:00 +02,7: 2024-05-01 19:00:00 +02,6: 2024-05-01 18:00:00 +02,"
              "5: 2024-05-01 17:00:00 +02,4: 2024-05-01 16:00:00 +02,");

    // One whose time is now counts as received; all ahead reports nothing.
    KivoNotificationReceivedHistoryArchive edge;
    // Sets the last session's schedule directly, past the storage, to test the limit: a time equal
    // to now is in, one minute later is out.
    edge.lastSessionSchedule = std::vector<KivoNotificationReceivedSentData>{{KivoDateTime::Now().ToBinary(), 4}};
    std::map<std::string, std::string> now;
    edge.AddOnStartParameters(now);
    EXPECT_EQ(now.count("notification_received"), 1u);
    edge.lastSessionSchedule =
        std::vector<KivoNotificationReceivedSentData>{{KivoDateTime::Now().AddMinutes(1).ToBinary(), 4}};
    std::map<std::string, std::string> none;
    // With nothing to report the parameter is left out altogether instead of being sent empty.
    edge.AddOnStartParameters(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(PartsTest, ADamagedHistoryIsLoggedAndTheLoadGoesOn) {
    KivoDictionaryStorage storage;
    // Well-formed JSON, but with text where the time should be a number, so it is the reading of
    // the entry that fails.
    storage.SetString(KivoNotificationReceivedHistoryArchive::KEY_SESSION_SCHEDULE,
                      "{\"scheduled\":[{\"binaryTime\":\"x\"}]}");
    KivoNotificationReceivedHistoryArchive archive;
    {
        ExpectErrors guard{"The stored notification schedule is unreadable"};
        archive.LoadMyData(storage);
    }
    EXPECT_TRUE(archive.sessionSchedule.scheduled.empty());
    // Present but empty: the load ran to its end and found nothing, which differs from a history
    // that was never loaded.
    ASSERT_TRUE(archive.lastSessionSchedule.has_value());
    EXPECT_TRUE(archive.lastSessionSchedule->empty());
}

// ---- smart scheduler

namespace {

// Builds a small schedule with exact results. The slots start and end at the same minute, so a
// fire time has no room to vary, and their weights 3, 2 and 1 fix the order of preference. 10:59
// and 11:00 lie on either side of two hours after 9:00. Each number passed in is the most that one
// day takes, beginning with tomorrow.
Shared<KivoSmartNotificationSystemConfiguration> Configuration(std::vector<int> dayLimits) {
    auto config = DataAsset::Create<KivoSmartNotificationSystemConfiguration>();
    auto slot = [](int id, int h, int m, int eh, int em, float weight) {
        KivoSmartNotificationTimeslotDefinition s;
        s.id = id;
        s.startTime = {h, m};
        s.endTime = {eh, em};
        // The same weight on weekdays and at weekends, so the test's dates can move without
        // changing the outcome.
        s.weekday = s.weekend = weight;
        return s;
    };
    config->timeSchedule.timeslots = {slot(1, 9, 0, 9, 0, 3), slot(2, 10, 59, 10, 59, 2), slot(3, 11, 0, 11, 0, 1)};
    for (int limit : dayLimits) config->timeSchedule.days.push_back({limit});
    config->timeSchedule.dayZeroDoubleTimeLimit = {0, 0};
    config->timeSchedule.dayZeroSingleTimeLimit = {0, 0};
    KivoSmartNotificationTagDefinition goals, streak;
    goals.tag = Tag::Goals;
    streak.tag = Tag::Streak;
    // Above the tag left at its default, so the streak is placed first and gets the better slot.
    streak.normal = 2;
    config->smartTags = {goals, streak};
    // The numbers are the request codes by which a notification finds its item. Goals has two, so
    // a day has to choose between them.
    config->smartCollection.items = {{Tag::Goals, 1, KivoSmartNotificationItem::DateSetting::Any, 0},
                                     {Tag::Goals, 2, KivoSmartNotificationItem::DateSetting::Any, 0},
                                     {Tag::Streak, 22, KivoSmartNotificationItem::DateSetting::Any, 0}};
    return config;
}

}  // namespace

TEST_F(PartsTest, ADayTakesOneNotificationATagAndSlotsTwoHoursApart) {
    // A fixed seed makes the choice between the two goals repeatable; the assertions do not depend
    // on which one wins.
    Random random(7);
    std::vector<KivoNotification> device;
    KivoSmartNotificationScheduler scheduler(Configuration({0, 3}),
                                             [&](const KivoNotification& n) { device.push_back(n); });
    scheduler.random = &random;
    // Three days ahead is 4 May, yet the results fall on 3 May: items that allow any date are
    // moved to the day the scheduler picks.
    const DateTime later = KivoDateTime::Now().AddDays(3);
    std::vector<KivoNotification> available = {Note(1, later), Note(2, later), Note(22, later),
                                               Note(50, later),  // no item: straight to the device
                                               Note(1, later, "")};
    // Title and body are both empty now. It goes straight through despite its code having an item,
    // and uses up no place in a day.
    available.back().body.clear();  // badge only
    std::vector<KivoNotification> scheduled;
    // The two that bypass the choice come first in the result. On 3 May the streak then takes 9:00
    // and a goal 11:00, and the third place stays empty as no tag is left.
    scheduler.ScheduleNotificationsFromAvailable(available, scheduled);

    ASSERT_EQ(scheduled.size(), 4u) << "day 1 allows none; day 2 has two tags for its three places";
    EXPECT_EQ(scheduled[0].requestCode, 50);
    EXPECT_TRUE(scheduled[1].IsBadgeNotification());
    EXPECT_EQ(scheduled[2].requestCode, 22) << "the higher tag first";
    EXPECT_TRUE(scheduled[2].fireDate == DateTime(2024, 5, 3, 9, 0, 0, DateTimeKind::Local)) << "the best slot";
    EXPECT_TRUE(scheduled[3].fireDate == DateTime(2024, 5, 3, 11, 0, 0, DateTimeKind::Local))
        << "10:59 lies under two hours from 9:00; 11:00 does not";
    EXPECT_EQ(device.size(), scheduled.size());
}

// A reminder set for a moment falls on the device's day then, not on the day in Greenwich.
TEST_F(PartsTest, AMomentsDayIsTheLocalDay) {
    // Both days have room for one, so a day worked out wrongly would still be filled; the date at
    // the end tells the two apart.
    Shared<KivoSmartNotificationSystemConfiguration> config = Configuration({1, 1});
    // Ties the item with code 1 to the day of its own reminder, which makes the scheduler work
    // that day out.
    config->smartCollection.items[0].date = KivoSmartNotificationItem::DateSetting::Same;
    KivoSmartNotificationScheduler scheduler(config, nullptr);
    Random random(7);
    scheduler.random = &random;
    // 01:00 on 2 May here, still 1 May in Greenwich.
    std::vector<KivoNotification> available = {Note(1, DateTime(2024, 5, 1, 23, 0, 0, DateTimeKind::Utc))};
    std::vector<KivoNotification> scheduled;
    scheduler.ScheduleNotificationsFromAvailable(available, scheduled);
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].fireDate.date(), DateTime(2024, 5, 2));
}

TEST_F(PartsTest, TagBoostsCountOnceADayAndStopAtEight) {
    KivoSmartNotificationScheduler scheduler(Configuration({1}), nullptr);
    const DateTime now = KivoDateTime::Now();
    scheduler.BoostTag(Tag::Goals, Boost::Engagement, 5, now);
    // Same tag, same kind of boost and same day, so it adds nothing and the value stays at 5.
    scheduler.BoostTag(Tag::Goals, Boost::Engagement, 5, now.AddHours(2));
    EXPECT_FLOAT_EQ(scheduler.archive->FindTag(Tag::Goals)->priorityModifer, 5);
    // Another kind of boost does count on the same day: 5 + 5 = 10, held at the limit of 8.
    scheduler.BoostTag(Tag::Goals, Boost::OpenNotification, 5, now);
    EXPECT_FLOAT_EQ(scheduler.archive->FindTag(Tag::Goals)->priorityModifer, 8);
    // Three quiet days decay it by one.
    scheduler.DecayHistory(now.AddDays(3));
    EXPECT_FLOAT_EQ(scheduler.archive->FindTag(Tag::Goals)->priorityModifer, 7);
}

TEST_F(PartsTest, HistoryOfTwentyEightDaysIsKeptAndOlderGoes) {
    KivoSmartNotificationScheduler scheduler(Configuration({1}), nullptr);
    // 9:00 lies in slot 1, so the boost opens that slot's history with one day.
    scheduler.IncrementHistoryForTimeslot(Boost::OpenNotification, DateTime(2024, 5, 1, 9, 0, 0, DateTimeKind::Local));
    // A reference into the archive: the two old days are put in through it, and the effect of the
    // cleaning is read from it.
    auto& days = scheduler.archive->FindSlot(1)->perDayData;
    ASSERT_EQ(days.size(), 1u);
    const DateTime today = KivoDateTime::Today();
    days.push_back({today.AddDays(-28).ToBinary(), 1, 0});
    days.push_back({today.AddDays(-29).ToBinary(), 1, 0});
    // The limit is inclusive. Today and the day 28 days back stay, the one 29 days back goes,
    // which leaves two.
    scheduler.CleanHistory(today);
    EXPECT_EQ(days.size(), 2u);

    KivoDictionaryStorage storage;
    scheduler.SaveMyData(storage);
    KivoSmartNotificationScheduler restored(Configuration({1}), nullptr);
    restored.LoadMyData(storage);
    EXPECT_EQ(restored.archive->FindSlot(1)->perDayData.size(), 2u);

    // Cut off in the middle, so it cannot be parsed. The history loaded just before must not
    // survive: the load ends with an empty one.
    storage.SetString("SmartNotification_SMART_DATA", "[1,2");
    ExpectErrors guard{"The smart notification history is unreadable"};
    restored.LoadMyData(storage);
    EXPECT_TRUE(restored.archive->historyData.timeHistory.empty());
}

// ---- the card-game layer's builders

TEST_F(PartsTest, BuiltNotificationsCarryTheirCodeAndTheDefaultIcon) {
    KivoNotification n = TavoNotificationManager::GenerateNotification(
        111, "SpecialOpponent_Announcement", TavoNotificationManager::NOTIFICATION_CHANNEL_ID_SPECIAL_OPPONENTS, "",
        "A rival waits", "", KivoDateTime::Now().AddDays(1), "");
    // The name passed in becomes a key set to true beside the request code, by which an opened
    // notification can be told apart.
    EXPECT_EQ(n.UserInfoJson(), R"({"SpecialOpponent_Announcement":true,"parameter_notification_id":111})");
    EXPECT_EQ(n.badgeCount, 1);
    EXPECT_EQ(n.largeIconName, "");
    EXPECT_THROW(TavoNotificationManager::GenerateNotification(1, "", "c", "", "b", "", KivoDateTime::Now(), ""),
                 ArgumentException);
}

TEST_F(PartsTest, AnOversizedIconIsRefusedAndStillUnloaded) {
    TempFolder temp;
    Files files(temp.path().string());
    Files::SetCurrent(&files);
    int loads = 0, unloads = 0;
    auto load = [&] {
        ++loads;
        // One pixel too wide is enough; the height is within the limit.
        return Texture::Create(257, 256);
    };
    std::string path;
    {
        ExpectErrors guard{"notification texture is too large 257x256. It should be 256x256 or smaller."};
        // The refusal still has to release the texture, as it was loaded by then. The load and
        // unload counts must match on this path too.
        path = TavoNotificationManager::BuildNotificationImage("42", "NOTI_SO_PROGRESS", 0, load, [&] { ++unloads; });
    }
    EXPECT_EQ(path, "");
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(unloads, 1);
    {
        ExpectErrors guard{"Notifications: no texture found"};
        EXPECT_EQ(TavoNotificationManager::BuildNotificationImage(
                      "42", "NOTI_SO_PROGRESS", 0, [] { return Shared<Texture>(); }, [&] { ++unloads; }),
                  "");
    }
    EXPECT_EQ(unloads, 1) << "nothing was loaded, nothing to let go of";
}

TEST_F(PartsTest, AnIconIsDrawnToAFileOncePerTextureAndWrittenAgainWhenItGoes) {
    // Drawing the icon needs a graphics context, so the test stops here when there is none.
    ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context";
    TempFolder temp;
    Files files(temp.path().string());
    Files::SetCurrent(&files);
    int loads = 0;
    auto load = [&] {
        ++loads;
        std::vector<Color32> pixels(size_t(256 * 256), Color32(200, 40, 40, 255));
        return Texture::FromPixels(256, 256, pixels);
    };
    // The third word of the path comes from the image name, while the first argument identifies
    // the texture. That is how two textures can share one file below.
    const std::string path = TavoNotificationManager::BuildNotificationImage("7", "NOTI_LEAGUES_OPPONENT", 0, load, {});
    ASSERT_EQ(path, files.PathOf("Attachments/NOTI_LEAGUES_OPPONENT.png"));
    Shared<Texture> written = Texture::Load(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width(), 256);
    // Red reads back as 200, so the colour survives both the drawing and the trip through the PNG
    // file.
    EXPECT_EQ(written->GetPixel32(10, 10).r, 200);
    EXPECT_EQ(TavoNotificationManager::BuildNotificationImage("7", "NOTI_LEAGUES_OPPONENT", 0, load, {}), path);
    EXPECT_EQ(loads, 1);
    // Same file name but another texture, so the file on disk is out of date although it exists.
    TavoNotificationManager::BuildNotificationImage("8", "NOTI_LEAGUES_OPPONENT", 0, load, {});
    EXPECT_EQ(loads, 2) << "another texture for the same file";
    // The texture is the one written last, so remembering that alone would return a path to
    // nothing. The file's presence has to be checked as well.
    files.Delete("Attachments/NOTI_LEAGUES_OPPONENT.png");
    TavoNotificationManager::BuildNotificationImage("8", "NOTI_LEAGUES_OPPONENT", 0, load, {});
    EXPECT_EQ(loads, 3) << "a file deleted behind the app's back is written again";
}
