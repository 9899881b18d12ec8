// The streak's evening reminders: which text goes out on which evening, the everyday rotation,
// the badge pictures with the number drawn in, and the plan reaching the device's schedule.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "support/Testing.h"

#include "core/time/KivoDateTime.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/KivoDailyStreakNotificationData.h"
#include "daily/streak/KivoStreakFreezeInventory.h"
#include "daily/streak/TavoDailyStreakManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/Files.h"
#include "engine/net/MainThread.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/notifications/CorvaneNotificationManager.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopPlugins.h"
#include "util/localization/KivoLocalization.h"

namespace {

using Codes = KivoNotificationManager::KivoRequestCodes;
using Texture_ = DailyStreakNotificationTextureType;

// Builds one reminder text in memory. The name is what a planned reminder reports in its user
// info, and the request code is what the tests compare. With no texture type given, the text asks
// for no badge picture.
Shared<KivoDailyStreakNotificationObject> Text(const char* name, Codes code, std::string_view key,
                                               std::vector<MessageReplacementKey> keys = {},
                                               Texture_ texture = Texture_::None) {
    auto object = DataAsset::Create<KivoDailyStreakNotificationObject>();
    object->setName(name);
    object->requestCodeId = code;
    object->message.setKeyText(std::string("Tavo.") + std::string(key));
    // An id of 0 means the key was not found in the text tables. Checking here names the misspelt
    // key at once, and it works only if the tables were loaded beforehand.
    EXPECT_NE(object->message.serializedLocId, 0) << key;
    object->messageReplacementKeys = std::move(keys);
    object->notificationTextureType = texture;
    return object;
}

// Wraps the texts of one situation under its group id. The order of the list matters, since the
// tests expect everyday texts to be taken from first to last.
Shared<KivoDailyStreakNotificationGroup> Group(GroupId id,
                                               std::vector<Shared<KivoDailyStreakNotificationObject>> list) {
    auto group = DataAsset::Create<KivoDailyStreakNotificationGroup>();
    group->groupId = id;
    group->notificationsObjects = std::move(list);
    return group;
}

/// One text a kind (three everyday ones), each known by its request code.
Shared<KivoDailyStreakNotificationData> SmallData() {
    auto data = DataAsset::Create<KivoDailyStreakNotificationData>();
    // Texts with this key speak of the streak as it will be after the next win: a streak of 3
    // reads as day 4.
    const auto plusOne = std::vector{MessageReplacementKey::CurrentStreakPlusOne};
    // Only G1 asks for a badge, so a plan that starts with it also exercises the drawing. LostA
    // and LostB share one message, as do LostC and LostD, so the request code and not the wording
    // tells them apart.
    data->notificationData = {
        Group(GroupId::GenericNextDay,
              {Text("G1", Codes::DailyStreak_Generic_1, "DAILY_STREAK_NOTIFICATION_GENERIC1", plusOne,
                    Texture_::GoldBadgeWithNumber),
               Text("G2", Codes::DailyStreak_Generic_2, "DAILY_STREAK_NOTIFICATION_GENERIC2", plusOne),
               Text("G3", Codes::DailyStreak_Generic_3, "DAILY_STREAK_NOTIFICATION_GENERIC3", plusOne)}),
        Group(GroupId::Milestone_7,
              {Text("M7", Codes::DailyStreak_Milestone_7_1, "DAILY_STREAK_NOTIFICATION_MILESTONE7A", plusOne)}),
        Group(GroupId::OneDayAfterLosingStreak,
              {Text("Lost1", Codes::DailyStreak_DayAfterLosingStreak_1, "DAILY_STREAK_NOTIFICATION_LOST_YESTERDAY_A")}),
        Group(GroupId::DaysAfterLosingStreak,
              {Text("LostA", Codes::DailyStreak_DaysAfterLosingStreak_1, "DAILY_STREAK_NOTIFICATION_LOST_DAYS_B"),
               Text("LostB", Codes::DailyStreak_DaysAfterLosingStreak_2, "DAILY_STREAK_NOTIFICATION_LOST_DAYS_B"),
               Text("LostC", Codes::DailyStreak_DaysAfterLosingStreak_3, "DAILY_STREAK_NOTIFICATION_LOST_DAYS_C"),
               Text("LostD", Codes::DailyStreak_DaysAfterLosingStreak_4, "DAILY_STREAK_NOTIFICATION_LOST_DAYS_C")}),
        Group(GroupId::StreakFreezesRemaining,
              {Text("Frozen", Codes::DailyStreak_Used_Freeze_1, "DAILY_STREAK_NOTIFICATION_FREEZE_SAVED_A",
                    {MessageReplacementKey::FreezesAvailable})}),
        Group(GroupId::StreakFreezesEmpty,
              {Text("Empty", Codes::DailyStreak_Freezes_Empty, "DAILY_STREAK_NOTIFICATION_FREEZES_GONE")}),
    };
    // Called by hand, and only after the groups are filled in, because this data is built in code
    // and not read from content.
    data->OnLoaded();
    return data;
}

// Runs a real streak manager and notification manager against a temporary folder and a manual
// clock. Each test starts on 8 December at 10:00 with no wins, then shapes the history with
// WinDaysAgo and SetFreezes before asking for a plan.
class StreakReminderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // The text tables load before any text key is resolved, as they do at the app's start.
        KivoLocalization::Get(LocKey::TavoKey("DAILY_STREAK_DAY_STREAK"));
        clock = std::make_shared<ManualClock>();
        Clock::Set(clock);
        files = std::make_unique<Files>(temp.path().string());
        // Files keeps a plain pointer here while the fixture owns the object, so the pointer has
        // to be cleared before the object is freed.
        Files::SetCurrent(files.get());
        MainThread::SetMainThread();
        DesktopPlugins::Install();
        // Tuesday 8 December 2026.
        At(8, 10);
        notifications = Node::Create("Notifications")->AddComponent<CorvaneNotificationManager>();
        streak = Node::Create("Streak")->AddComponent<KivoDailyStreakManager>();
        streak->streakFreezeInventory = DataAsset::Create<KivoStreakFreezeInventory>();
        // The small set stands in for the shipped texts, so each expected code can be read off
        // SmallData. Tests of the shipped texts replace it themselves.
        streak->notificationData = SmallData();
        streak->ActivateRemoteConfigValues();
    }
    // The scene goes first, while the files and the clock its components may use still exist. The
    // current Files pointer is cleared before files.reset() frees what it points to.
    void TearDown() override {
        SceneManager::instance().Reset();
        MainThread::Clear();
        Files::SetCurrent(nullptr);
        files.reset();
        Clock::Set(nullptr);
        StaticReset::RunAll();
    }
    // Sets the UTC time on a day of December 2026. Only the clock moves; no update runs and no win
    // is logged.
    void At(int day, int hour, int minute = 0) { clock->SetUtcNow(DateTime(2026, 12, day, hour, minute, 0)); }
    /// Wins on the days before today, from `daysAgo` back to yesterday.
    void WinDaysAgo(int daysAgo) {
        const DateTime now = clock->UtcNow();
        for (int d = daysAgo; d >= 1; --d) {
            clock->SetUtcNow(now.AddDays(-d));
            streak->LogDailyWinStreak(KivoDateTime::Now(), false, false);
        }
        clock->SetUtcNow(now);
    }
    // The capacity is raised to 8 before the count is set, so that the largest count used in these
    // tests, 7, fits within it.
    void SetFreezes(int held) {
        streak->streakFreezeInventory->maxFreezes = 8;
        streak->streakFreezeInventory->set_freezesAvailable(held);
    }
    /// (request code name, whole days from today) of each planned reminder.
    std::vector<std::pair<std::string, int>> Plan() {
        std::vector<std::pair<std::string, int>> plan;
        for (const KivoNotification& n : streak->GetLocalNotificationsToSchedule()) {
            EXPECT_EQ(n.fireDate.hour(), 19);
            plan.emplace_back(KivoNotificationManager::RequestCodeName(n.requestCode),
                              int((n.fireDate.date() - KivoDateTime::Today()).totalDays()));
        }
        return plan;
    }
    // Changes only the permission entry of the stored notification state and writes the rest back
    // as it was read.
    void Permit() {
        JsonValue state = DesktopNotifications::Load();
        state.Set("permission", int(NotificationPermissionStatus::Allowed));
        DesktopNotifications::Store(state);
    }

    TempFolder temp;
    std::unique_ptr<Files> files;
    std::shared_ptr<ManualClock> clock;
    CorvaneNotificationManager* notifications = nullptr;
    KivoDailyStreakManager* streak = nullptr;
};

using Schedule = std::vector<std::pair<std::string, int>>;

}  // namespace

// Six wins, from the 2nd to the 7th, come before each row. Without a win today the next one would
// be the seventh, so tonight gets the milestone text. Missing today loses the streak by tomorrow
// evening, unless freezes carry it further.
TEST_F(StreakReminderTest, EachEveningGetsTheTextOfWhatWillHaveHappenedByThen) {
    struct Case {
        const char* what;
        int hour;
        bool wonToday;
        int freezes;
        Schedule expected;
    };
    // In the last row the win covers today, so the first reminder is tomorrow's. Missed days then
    // spend the two freezes by evenings 2 and 3, and evening 4 reports the loss. The next text is
    // number 3 and not number 1, because it follows the evening's place in the plan and not the
    // days since the loss.
    const Case cases[] = {
        {"streak 6 before today's game, 10:00",
         10,
         false,
         0,
         {{"DailyStreak_Milestone_7_1", 0},
          {"DailyStreak_DayAfterLosingStreak_1", 1},
          {"DailyStreak_DaysAfterLosingStreak_1", 2},
          {"DailyStreak_DaysAfterLosingStreak_2", 3},
          {"DailyStreak_DaysAfterLosingStreak_3", 4},
          {"DailyStreak_DaysAfterLosingStreak_4", 5}}},
        {"the same after 19:00: tonight's reminder has gone by",
         20,
         false,
         0,
         {{"DailyStreak_DayAfterLosingStreak_1", 1},
          {"DailyStreak_DaysAfterLosingStreak_1", 2},
          {"DailyStreak_DaysAfterLosingStreak_2", 3},
          {"DailyStreak_DaysAfterLosingStreak_3", 4},
          {"DailyStreak_DaysAfterLosingStreak_4", 5}}},
        {"won today with two freezes: freezes melt before the streak is lost",
         10,
         true,
         2,
         {{"DailyStreak_Generic_1", 1},
          {"DailyStreak_Used_Freeze_1", 2},
          {"DailyStreak_Freezes_Empty", 3},
          {"DailyStreak_DayAfterLosingStreak_1", 4},
          {"DailyStreak_DaysAfterLosingStreak_3", 5},
          {"DailyStreak_DaysAfterLosingStreak_4", 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one manager, so the history of the row before has to be wiped. The
        // everyday rotation is not reset; only the last row expects an everyday text, so Generic_1
        // is still next.
        streak->activityDates.clear();
        streak->lastWinDate = DateTime();
        streak->highestWinStreak = 0;
        At(8, c.hour);
        WinDaysAgo(6);
        // Set after the past wins, so the row starts from exactly this count whatever logging
        // those wins did to it.
        SetFreezes(c.freezes);
        // This win makes the streak 7, so tomorrow's reminder speaks of 8 and is an everyday text,
        // not the milestone one.
        if (c.wonToday) streak->LogDailyWinStreak(KivoDateTime::Now(), false, false);
        EXPECT_EQ(Plan(), c.expected);
    }
}

TEST_F(StreakReminderTest, MoreFreezesPlanMoreEveningsAndTextsCountTheFreezesLeft) {
    WinDaysAgo(3);
    streak->LogDailyWinStreak(KivoDateTime::Now(), false, false);
    SetFreezes(7);
    const std::vector<KivoNotification> plan = streak->GetLocalNotificationsToSchedule();
    // Today is won, so the plan starts tomorrow with an everyday text. Six evenings follow with 6
    // down to 1 freezes left, and the eighth finds none: 1 + 6 + 1 = 8.
    ASSERT_EQ(plan.size(), 8u);
    // The second evening finds one of seven freezes spent.
    EXPECT_NE(plan[1].body.find("Freezes left: 6."), std::string::npos) << plan[1].body;
    EXPECT_EQ(plan[7].requestCode, int32_t(Codes::DailyStreak_Freezes_Empty));
    const KivoNotificationUserInfo& info = *plan[1].userInfo;
    EXPECT_EQ(std::get<std::string>(info.Get("KivoDailyStreakNotificationObjectName")), "Frozen");
    // The interval is counted in days from today. plan[0] is tomorrow, so plan[1] lies 2 days
    // ahead.
    EXPECT_EQ(std::get<int32_t>(info.Get("parameter_notification_time_interval")), 2);
    EXPECT_EQ(plan[1].notificationChannelID, "ComeBackNotificationChannelID");
}

TEST_F(StreakReminderTest, TheEverydayTextRotatesOncePerDayHoweverOftenThePlanIsMade) {
    WinDaysAgo(3);
    // Plans afresh on each call, which is what puts the rotation to the test. The front entry is
    // tonight's reminder while today is not won, and tomorrow's once it is.
    auto first = [&] { return streak->GetLocalNotificationsToSchedule().front(); };
    EXPECT_EQ(first().requestCode, int32_t(Codes::DailyStreak_Generic_1));
    At(8, 15);
    EXPECT_EQ(first().requestCode, int32_t(Codes::DailyStreak_Generic_1)) << "later the same day";
    EXPECT_NE(first().body.find("Day 4 "), std::string::npos) << first().body;
    // Keeps the streak alive into the 9th. Without this win the front text on that day would be
    // about a lost streak and not an everyday one.
    streak->LogDailyWinStreak(KivoDateTime::Now(), false, false);
    At(9, 9);
    EXPECT_EQ(first().requestCode, int32_t(Codes::DailyStreak_Generic_2)) << "the next day";
    EXPECT_EQ(first().requestCode, int32_t(Codes::DailyStreak_Generic_2));
    // The index counts from 0 and names the text to use next: after Generic_1 and Generic_2 it
    // stands at 2, the third entry, even though five plans were made.
    EXPECT_EQ(streak->nextGenericDailyStreakNotificationIndex, 2);
}

TEST_F(StreakReminderTest, NoRemindersBeforeTheFirstWinOrWhileTheFeatureIsOff) {
    EXPECT_TRUE(streak->GetLocalNotificationsToSchedule().empty()) << "never won";
    // There are wins now, so the empty plan below can only come from the switched-off feature.
    WinDaysAgo(2);
    streak->firebaseDailyStreakEnabled = false;
    EXPECT_TRUE(streak->GetLocalNotificationsToSchedule().empty());
    EXPECT_FALSE(streak->RegisterNotificationProvider());
}

TEST_F(StreakReminderTest, TheDigitsLandWhereTheBadgeLeavesRoomForThem) {
    struct Case {
        int number;
        Texture_ type;
        std::vector<int32_t> xs;
        int y;
        float scale;
    };
    // Each digit gets one x, from left to right: 12 takes 30 and 101, which are 71 apart, while
    // the four digits of 2024 sit 50 apart. The scale shrinks as digits are added, from 0.91 to
    // 0.715 to 0.52, and the silver rows multiply it by a further 1.07.
    const Case cases[] = {
        {12, Texture_::GoldBadgeWithNumber, {30, 101}, 57, 0.91f},
        {105, Texture_::SilverBadgeWithNumber, {12, 76, 140}, 93, 0.715f * 1.07f},
        {7, Texture_::GoldBadgeWithNumber, {68}, 57, 0.91f},
        {2024, Texture_::SilverBadgeWithNumber, {17, 67, 117, 167}, 103, 0.52f * 1.07f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(KivoDailyStreakManager::CalculateXOffsets(c.number, c.type), c.xs);
        EXPECT_EQ(KivoDailyStreakManager::CalculateYOffset(c.number, c.type), c.y);
        EXPECT_FLOAT_EQ(KivoDailyStreakManager::CalculateScale(c.number, c.type), c.scale);
    }

    // Only the digit's solid pixels are copied, scaled, and clipped to the badge.
    Shared<Texture> badge = Texture::Create(40, 40);
    Shared<Texture> digit = Texture::Create(20, 20);
    // The left half of the digit is solid and the right half has an alpha of 100, so one picture
    // shows both what is copied and what is left out.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) digit->SetPixel(x, y, Color32(10, 20, 30, x < 10 ? 255 : 100));
    // At half scale the 20 by 20 digit covers 10 by 10 pixels from (30, 0). Its solid half lands
    // on x 30 to 34 and y 0 to 9, so (34, 9) is the last pixel drawn, and (35, 0) and (34, 10) lie
    // just outside.
    KivoDailyStreakManager::ApplyNumberPixelsToBadgeTexture(*badge, *digit, 30, 0, 0.5f);
    EXPECT_EQ(badge->GetPixel32(30, 0).a, 255);
    EXPECT_EQ(badge->GetPixel32(34, 9).a, 255);
    EXPECT_EQ(badge->GetPixel32(35, 0).a, 0) << "faint pixels stay out";
    EXPECT_EQ(badge->GetPixel32(34, 10).a, 0) << "scaled to half";
}

TEST_F(StreakReminderTest, ABadgeIsDrawnOncePerNumberAndAFailedPictureCostsOnlyTheIcon) {
    using T = Texture_;
    const std::string path = streak->PrepareNotificationBadgeImageWithNumber(12, T::GoldBadgeWithNumber);
    ASSERT_FALSE(path.empty());
    // The file name holds the badge type but not the number, so a new number overwrites the
    // picture of the old one at the same path.
    EXPECT_EQ(path, files->PathOf("Attachments/GoldBadgeWithNumber_badgeWithNumber.png"));
    // This remembered type and number decide whether the file can be used again, since the path
    // alone cannot tell 12 from 13.
    EXPECT_EQ(streak->lastSavedGoldTextureInfo, "GoldBadgeWithNumber_12");
    Shared<Texture> drawn = Texture::Load(path);
    Shared<Texture> plain = Resources::Load<Texture>(KivoDailyStreakManager::GetBadgePath(T::GoldBadgeWithNumber));
    ASSERT_TRUE(drawn && plain);
    EXPECT_EQ(drawn->width(), plain->width());
    EXPECT_NE(drawn->GetPixels32(), plain->GetPixels32()) << "the number is drawn in";

    // The same number again reuses the file; a new one writes it again.
    ASSERT_TRUE(files->Write("Attachments/GoldBadgeWithNumber_badgeWithNumber.png", "kept"));
    EXPECT_EQ(streak->PrepareNotificationBadgeImageWithNumber(12, T::GoldBadgeWithNumber), path);
    EXPECT_EQ(files->Read("Attachments/GoldBadgeWithNumber_badgeWithNumber.png"), "kept");
    EXPECT_EQ(streak->PrepareNotificationBadgeImageWithNumber(13, T::GoldBadgeWithNumber), path);
    EXPECT_NE(files->Read("Attachments/GoldBadgeWithNumber_badgeWithNumber.png"), "kept");
    EXPECT_TRUE(streak->PrepareNotificationBadgeImageWithNumber(5, T::None).empty());

    // A folder that cannot be made: logged, no icon, the cache keeps the last good picture.
    ASSERT_TRUE(files->Delete("Attachments/GoldBadgeWithNumber_badgeWithNumber.png"));
    // The folder has to go before a plain file can take its name, and that file is what stops the
    // folder from being made again.
    std::filesystem::remove_all(files->PathOf("Attachments"));
    ASSERT_TRUE(files->Write("Attachments", "a file in the way"));
    // Three wins ask for a badge with 4 while the remembered one is 13, so the plan has to draw
    // and runs into the blocked folder.
    WinDaysAgo(3);
    std::vector<KivoNotification> plan;
    {
        // The guard covers this one call only, so the two errors are expected here and nowhere
        // else in the test.
        ExpectErrors guard{"Cannot create", "folder could not be created"};
        plan = streak->GetLocalNotificationsToSchedule();
    }
    ASSERT_FALSE(plan.empty()) << "the reminder still goes out";
    EXPECT_EQ(plan.front().requestCode, int32_t(Codes::DailyStreak_Generic_1));
    EXPECT_TRUE(plan.front().largeIconName.empty());
    EXPECT_EQ(streak->lastSavedGoldTextureInfo, "GoldBadgeWithNumber_13");
}

TEST_F(StreakReminderTest, ANewDaysWinPutsTheShippedRemindersOnTheDevicesSchedule) {
    Permit();
    streak->notificationData =
        DataAsset::Load<KivoDailyStreakNotificationData>("daily/streak/notifications/StreakNotifications");
    ASSERT_TRUE(streak->notificationData);
    // The first update registers the manager as a reminder provider, which the count below checks.
    streak->DoFirstUpdate();
    const auto providers = notifications->notificationProviders();
    EXPECT_EQ(std::count(providers.begin(), providers.end(), streak), 1) << "registered once";

    WinDaysAgo(2);
    // No plan is requested by the test after this win. The schedule is read straight from the
    // stored state, so logging the win with both flags true must have put the reminders there.
    streak->LogDailyWinStreak(KivoDateTime::Now(), true, true);
    JsonValue scheduled = DesktopNotifications::Load()["scheduled"];
    std::vector<std::string> streakCodes;
    std::string firstIcon;
    for (size_t i = 0; i < scheduled.size(); ++i) {
        const std::string code = KivoNotificationManager::RequestCodeName(int32_t(scheduled[i].GetInt("requestCode")));
        // The schedule is shared by all providers, so entries with other codes are passed over.
        // The icon kept is that of the first streak reminder.
        if (!code.starts_with("DailyStreak")) continue;
        if (streakCodes.empty()) firstIcon = scheduled[i].GetString("largeIcon");
        streakCodes.push_back(code);
    }
    ASSERT_EQ(streakCodes.size(), 6u);
    EXPECT_TRUE(streakCodes.front().starts_with("DailyStreak_Generic_")) << streakCodes.front();
    EXPECT_FALSE(firstIcon.empty());
    EXPECT_TRUE(files->Exists("Attachments/GoldBadgeWithNumber_badgeWithNumber.png"));
    // Two earlier wins and today's make 3, and the reminder for tomorrow evening shows the number
    // the next win would reach.
    EXPECT_EQ(streak->lastSavedGoldTextureInfo, "GoldBadgeWithNumber_4") << "tomorrow's number";
}

TEST_F(StreakReminderTest, ThePromptComesAtConfiguredStreaksOnceAndNeverOnNeighbouringDays) {
    // Makes a prompt for one streak length. The body text is the same for each, as only the count
    // matters to the rules tested here.
    auto config = [](int32_t streak) {
        auto c = DataAsset::Create<KivoStreakPopUpConfigData>();
        c->streakCount = streak;
        c->popupBodyText.setKeyText("Tavo.DAILY_STREAK_PROMPT_BODY_3");
        return c;
    };
    streak->dailyStreakPopupConfig = {config(3), config(4)};
    EXPECT_FALSE(streak->PassesStreakNotificationRules(3)) << "never won";

    WinDaysAgo(2);
    streak->LogDailyWinStreak(KivoDateTime::Now(), false, false);
    ASSERT_EQ(streak->GetCurrentStreak(), 3);
    EXPECT_TRUE(streak->AttemptToShowDailyStreakNotification());
    // Showing the prompt leaves two records: the last streak shown, which holds back the day
    // after, and the list of streaks seen, which stops a repeat at the same value.
    EXPECT_EQ(streak->lastPopupStreakShown, 3);
    EXPECT_EQ(streak->seenStreakPopUps, std::vector<int32_t>{3});
    EXPECT_FALSE(streak->AttemptToShowDailyStreakNotification()) << "once per streak value";

    // The next day at 4: the prompt for 3 came yesterday, so 4 waits; no game is won here either.
    At(9, 10);
    streak->LogDailyWinStreak(KivoDateTime::Now(), false, false);
    EXPECT_FALSE(streak->PassesStreakNotificationRules(4));
    EXPECT_FALSE(streak->AttemptToShowDailyStreakNotification());

    // With the reminders' channel on there is nothing to ask.
    streak->seenStreakPopUps.clear();
    streak->lastPopupStreakShown = -1;
    ASSERT_TRUE(streak->PassesStreakNotificationRules(4));
    Permit();
    EXPECT_FALSE(streak->AttemptToShowDailyStreakNotification());

    // The flag chooses between a name built around the streak count and one generic name.
    EXPECT_EQ(KivoDailyStreakManager::GetStreakPopupName(7, false), "StreakPopup7Days");
    EXPECT_EQ(KivoDailyStreakManager::GetStreakPopupName(7, true), "GenericNotificationReminder");
}

TEST_F(StreakReminderTest, TheCardGameStreakNamesWhatCountsUnderTheEndOfGameScreen) {
    // The base manager is removed first so that the derived one is the only streak manager in the
    // scene. The `streak` pointer must not be used after this.
    DestroyImmediate(&streak->node());
    auto* tavo = Node::Create("TavoStreak")->AddComponent<TavoDailyStreakManager>();
    EXPECT_EQ(tavo->dailyStreakEndResultText(), KivoLocalization::Get(LocKey::TavoKey("DAILY_STREAK_END_RESULT_GAME")));
    // The flag alone moves the text from games to rounds, and it is read on each call, so the same
    // manager gives both answers.
    tavo->firebaseDailySteakRoundActivationEnabled = true;
    EXPECT_EQ(tavo->dailyStreakEndResultText(),
              KivoLocalization::Get(LocKey::TavoKey("DAILY_STREAK_END_RESULT_ROUND")));
}

TEST_F(StreakReminderTest, TheShippedTextsNeverGiveTwoEveningsOfOnePlanTheSameRequestCode) {
    streak->notificationData =
        DataAsset::Load<KivoDailyStreakNotificationData>("daily/streak/notifications/StreakNotifications");
    ASSERT_TRUE(streak->notificationData);
    // Up to the largest capacity the remote values allow the six freeze texts, one a spent freeze.
    for (int held = 0; held <= 6; ++held) {
        SCOPED_TRACE(held);
        // Clears the wins of the round before, so that each count of freezes starts from the same
        // five days.
        streak->activityDates.clear();
        WinDaysAgo(5);
        SetFreezes(held);
        std::set<int32_t> codes;
        const std::vector<KivoNotification> plan = streak->GetLocalNotificationsToSchedule();
        // insert reports false when the code is already in the set, so a code used twice in one
        // plan fails here and is printed.
        for (const KivoNotification& n : plan) EXPECT_TRUE(codes.insert(n.requestCode).second) << n.requestCode;
        // A plan has at least 6 evenings and grows only when the freezes need more: 2 freezes
        // still give 6, while 6 freezes give 7.
        EXPECT_EQ(plan.size(), size_t(std::max(held + 1, 6)));
    }
}
