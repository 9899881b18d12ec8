// The daily-challenges manager: which months and days can be viewed and played, the reminder
// schedule, the first late crown, and its whole state through a save, a damaged one and none.
#include "DailyTestSupport.h"

#include "daily/challenges/campaign/KivoDailyChallengeCampaign.h"
#include "daily/challenges/prompts/KivoDailyChallengeInGameReminder.h"
#include "daily/challenges/prompts/KivoDailyChallengeNotificationPrompt.h"
#include "daily/challenges/prompts/KivoDailyChallengeStuckPrompt.h"
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/ui/TestUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/views/KivoBadge.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

using M = KivoDailyChallengesManager;
using Status = KivoDailyChallengeStatus;

namespace {

// Adds nothing to DailyTest and only gives these tests a suite name of their own. The manager, the
// pinned time and the archives come from the base, where today is 15 March 2025 unless a test
// calls Pin().
class ManagerTest : public DailyTest {};

TEST_F(ManagerTest, TheNextMonthOpensInTheLastWeek) {
    // The second argument is today. From 28 June the reach is seven days: 5 July can be played and
    // 6 July, the eighth day, cannot. From 20 June the first of July is eleven days off, so the
    // month stays closed.
    EXPECT_TRUE(M::CanViewMonth(DateTime(2025, 7, 1), DateTime(2025, 6, 28)));
    EXPECT_TRUE(M::CanPlayChallenge(DateTime(2025, 7, 5), DateTime(2025, 6, 28)));
    EXPECT_FALSE(M::CanPlayChallenge(DateTime(2025, 7, 6), DateTime(2025, 6, 28)));
    EXPECT_FALSE(M::CanViewMonth(DateTime(2025, 7, 1), DateTime(2025, 6, 20)));

    EXPECT_TRUE(M::CanViewMonth(DateTime(2025, 3, 1), DateTime(2025, 3, 15)));
    EXPECT_TRUE(M::CanViewMonth(DateTime(2025, 2, 1), DateTime(2025, 3, 15)));
    // Looking back, the month before the current one is open in full, and 31 January, one day
    // earlier than that, is already out of reach.
    EXPECT_FALSE(M::CanViewMonth(DateTime(2025, 1, 31), DateTime(2025, 3, 15)));
    EXPECT_TRUE(M::IsChallengeAvailable(DateTime(2025, 2, 1), DateTime(2025, 3, 15)));
    // Today is not a future date, and a late hour in the second argument does not change that:
    // days are compared, not times.
    EXPECT_FALSE(M::IsDateWithinFutureDateRange(DateTime(2025, 3, 15), DateTime(2025, 3, 15, 23, 0, 0)));

    // Unlike the static checks above, this one takes today from the manager's own time. One minute
    // before midnight on the 15th is still Current.
    EXPECT_EQ(manager->GetDCType(DateTime(2025, 3, 14)), "Previous");
    EXPECT_EQ(manager->GetDCType(DateTime(2025, 3, 15, 23, 59, 0)), "Current");
    EXPECT_EQ(manager->GetDCType(DateTime(2025, 3, 16)), "Future");
}

TEST_F(ManagerTest, RemindersFireOnTheDaysAfterTheLastRefresh) {
    Pin(DateTime(2025, 5, 1, 9, 0, 0));
    manager->notificationsEnabled = true;
    // The refresh records 1 May as the day the schedule is counted from. Reminders then fall 1, 2,
    // 3, 7 and 30 days later, on 2, 3, 4, 8 and 31 May, at 20:00, the default hour.
    manager->RefreshNotifications();
    std::vector<DateTime> fires;
    for (const KivoNotification& n : manager->GetLocalNotificationsToSchedule()) fires.push_back(n.fireDate);
    const std::vector<DateTime> expected = {DateTime(2025, 5, 2, 20, 0, 0), DateTime(2025, 5, 3, 20, 0, 0),
                                            DateTime(2025, 5, 4, 20, 0, 0), DateTime(2025, 5, 8, 20, 0, 0),
                                            DateTime(2025, 5, 31, 20, 0, 0)};
    EXPECT_EQ(fires, expected);
    const KivoNotification first = manager->GetLocalNotificationsToSchedule().front();
    EXPECT_EQ(first.notificationChannelID, "DailyNotificationChannelID");
    EXPECT_EQ(first.largeIconName, "icon_calendar_notification_large");
    ASSERT_TRUE(first.userInfo);
    // The notification carries the same key that links use as `handledKey` in the tests below,
    // which ties a tapped reminder to the link handling.
    EXPECT_EQ(std::get<bool>(first.userInfo->Get("isDailyChallengeReminder")), true);

    // Counted from 30 April the same steps give 1, 2, 3, 7 and 30 May. At 21:00 on 1 May that
    // day's reminder at 20:00 has passed, so it is left out and four remain.
    manager->notificationsScheduledDate = DateTime(2025, 4, 30);
    Pin(DateTime(2025, 5, 1, 21, 0, 0));
    fires.clear();
    // Only dates are kept here, so the expected list needs no hour.
    for (const KivoNotification& n : manager->GetLocalNotificationsToSchedule()) fires.push_back(n.fireDate.date());
    EXPECT_EQ(fires, (std::vector<DateTime>{DateTime(2025, 5, 2), DateTime(2025, 5, 3), DateTime(2025, 5, 7),
                                            DateTime(2025, 5, 30)}));
    // 7 May is the seven-day step. 5 May lies between the steps for three and seven days and has
    // no reminder.
    EXPECT_TRUE(manager->IsNotificationScheduledForDate(DateTime(2025, 5, 7)));
    EXPECT_FALSE(manager->IsNotificationScheduledForDate(DateTime(2025, 5, 5)));
    // Switching reminders off empties the schedule at once, even though the recorded date is still
    // set.
    manager->DisableNotifications();
    EXPECT_TRUE(manager->GetLocalNotificationsToSchedule().empty());
}

TEST_F(ManagerTest, OnlyTheFirstLateCrownAsksForItsExplanation) {
    // Crowns won on time do not raise the flag, however many there are.
    manager->SetDataForDay(DateTime(2025, 3, 1), Status::CompletedOnTime, 0, 0, 0);
    manager->SetDataForDay(DateTime(2025, 3, 2), Status::CompletedOnTime, 0, 0, 0);
    EXPECT_FALSE(manager->needsToSeeNonJeweledPrompt);
    // The first late crown raises it, and showing the explanation takes it down again. The late
    // crown of the 4th then leaves it down, so the flag follows the first late crown and not each
    // one.
    manager->SetDataForDay(DateTime(2025, 3, 3), Status::CompletedLate, 0, 0, 0);
    EXPECT_TRUE(manager->needsToSeeNonJeweledPrompt);
    EXPECT_TRUE(manager->AttemptToShowLateCrownPrompt(DateTime(2025, 3, 3)));
    EXPECT_FALSE(manager->needsToSeeNonJeweledPrompt);
    manager->SetDataForDay(DateTime(2025, 3, 4), Status::CompletedLate, 0, 0, 0);
    EXPECT_FALSE(manager->needsToSeeNonJeweledPrompt);
    EXPECT_FALSE(manager->AttemptToShowNonPerfectCrownPrompt(DateTime(2025, 3, 3))) << "no perfect games here";
}

TEST_F(ManagerTest, ItsStateComesBackFromASaveAndStartsFreshWithout) {
    // An empty store stands for a first start: the load still has to create the prompts, the
    // reminder and the campaign, and leave the hour at its default of 20.
    KivoDictionaryStorage fresh;
    manager->LoadMyData(fresh);
    EXPECT_TRUE(manager->notificationPrompt && manager->inGameReminder && manager->stuckPrompt &&
                manager->dailyChallengeCampaign);
    EXPECT_EQ(manager->notificationHour, 20);
    EXPECT_FALSE(manager->archives().hasPlayedAnyChallenges());

    // The values set from here on are ones a fresh load would not give, such as hour 7 where the
    // default is 20, so a field lost in saving or loading shows up in the second manager.
    manager->notificationsEnabled = true;
    manager->notificationHour = 7;
    manager->numTimesBadgeRemoved = 2;
    manager->lastDailyChallengeDealtAtTime = DateTime(2025, 3, 14, 8, 0, 0);
    manager->notificationPrompt->numTimesDisplayed = 2;
    manager->stuckPrompt->AddShownForHintTime(DateTime(2025, 3, 1));
    manager->dailyChallengeCampaign->campaignID = "spring";
    Complete(DateTime(2025, 3, 9));
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    EXPECT_TRUE(store.HasKey("DailyChallengeNotificationsEnabled"));
    // The hint times are saved one key each, with the index at the end of the key, so the single
    // time added above is found under 0.
    EXPECT_TRUE(store.HasKey("DailyChallengeStuckPromptLastTimeShown0"));
    EXPECT_TRUE(store.HasKey("DailyChallengeCampaignCurrentDailyChallengeCampaignID"));

    // The first manager is still alive, so creating a second one logs this error. It has to be
    // announced before the component is added.
    ExpectError("Singleton object already exists!");
    auto* other = Node::Create("Other")->AddComponent<DailyTestManager>();
    other->LoadMyData(store);
    EXPECT_TRUE(other->notificationsEnabled);
    EXPECT_EQ(other->notificationHour, 7);
    EXPECT_EQ(other->numTimesBadgeRemoved, 2);
    EXPECT_EQ(other->lastDailyChallengeDealtAtTime, DateTime(2025, 3, 14, 8, 0, 0));
    EXPECT_EQ(other->notificationPrompt->numTimesDisplayed, 2);
    EXPECT_EQ(other->stuckPrompt->shownForHintTimes[0], DateTime(2025, 3, 1));
    EXPECT_EQ(other->dailyChallengeCampaign->campaignID, "spring");
    EXPECT_EQ(other->archives().GetStatusForDay(DateTime(2025, 3, 9)), Status::CompletedOnTime);

    // Two kinds of damage: text where the hour should be a number, and a count of cached deals of
    // 1 << 30, or 1,073,741,824, with no deals behind it. The load must come through both.
    KivoDictionaryStorage damaged;
    damaged.SetString("DailyChallengeNotificationTime_Hour", "eight");
    damaged.SetInt("DailyTestCacheCount", 1 << 30);
    ExpectError("Singleton object already exists!");
    auto* third = Node::Create("Third")->AddComponent<DailyTestManager>();
    {
        // The guard lives only inside these braces, so the two messages are expected from the load
        // alone and not from the checks after it.
        ExpectErrors guard{"DailyChallengeNotificationTime_Hour", "Bad cached winning deal"};
        third->LoadMyData(damaged);
    }
    // The unreadable hour falls back to the default, and the impossible count leaves no cached
    // deals instead of a partly filled list.
    EXPECT_EQ(third->notificationHour, 20);
    EXPECT_FALSE(third->HasCachedWinningDeals());
}

TEST_F(ManagerTest, ALinkDateThatIsNoDateIsLoggedAndDropped) {
    PendingLink link;
    link.handledKey = "isDailyChallengeReminder";
    link.queryParameters = MakeShared<KivoLinkParameters>();
    // Link dates are written month-day-year, as in "03-18-2025" in the next test. Year first does
    // not parse, so the date is logged and dropped, while the answer depends only on whether the
    // screen can be reached.
    link.queryParameters->Set("isDailyChallengeReminder", JsonValue(std::string("2025-06-05")));
    ExpectError("Failed to parse date \"2025-06-05\" from Daily Challenge deep link");
    EXPECT_EQ(manager->AttemptHandleLink(link, HandlingContext::LinkReceived), LinkStatus::Wait) << "no UI yet";
}

TEST_F(ManagerTest, ALinkSelectsItsDayOnTheScreenOnTopAndWaitsUnderAPopup) {
    // The content roots must be set and reloaded before the first Template::Load, which finds the
    // message box and the screen through them.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Camera::SetScreenSize(540, 960);
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<TestUIManager>();
    ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
    ui->DoFirstUpdate();
    auto* screen =
        Instantiate<KivoDailyChallengesController>(Template::Load("daily/challenges/screen/DailyChallenges"), root);
    ASSERT_NE(screen, nullptr);
    const KivoLayout current(int(LayoutDevices::Phone), int(LayoutOrientations::Portrait), -1, -1);
    const KivoLayout supported(int(LayoutDevices::Phone), -1, -1, -1);
    screen->Init(&current, &supported, time, &archives());
    // Starting on the 15th makes the move to the 18th below visible.
    screen->SelectDay(DateTime(2025, 3, 15));
    // The UI manager needs both the reference to the screen and the screen shown as a view. The
    // assertion after these lines stops the test if either did not take, since the link answers
    // depend on it.
    ui->dailyChallengesMenu = Ref<KivoDailyChallengesController>(screen);
    ui->ShowView(screen);
    ASSERT_TRUE(ui->IsDailyChallengesUIShowing());
    const auto link = [](const char* date) {
        PendingLink pending;
        pending.handledKey = "isDailyChallengeReminder";
        pending.queryParameters = MakeShared<KivoLinkParameters>();
        pending.queryParameters->Set("isDailyChallengeReminder", JsonValue(std::string(date)));
        return pending;
    };

    // Cancel is the answer of a link that is finished with, not of one that failed: the screen has
    // moved to the 18th. That day is three days ahead of today and still within the playable week.
    EXPECT_EQ(manager->AttemptHandleLink(link("03-18-2025"), HandlingContext::LinkReceived), LinkStatus::Cancel);
    EXPECT_EQ(screen->selectedDay().date(), DateTime(2025, 3, 18));

    KivoMessageBoxController* box = ui->CreateMessageBox();
    ASSERT_NE(box, nullptr);
    // With the box on top the link is told to wait and the selection stays on the 18th, so the
    // link can be tried again once the box has gone.
    ui->ShowMessageBox(box);
    EXPECT_EQ(manager->AttemptHandleLink(link("03-10-2025"), HandlingContext::LinkReceived), LinkStatus::Wait)
        << "the screen is not on top";
    EXPECT_EQ(screen->selectedDay().date(), DateTime(2025, 3, 18));
}

TEST_F(ManagerTest, APlayMenuLayoutWithBadgeTargetsBadgesThemInsteadOfItsButtons) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
    canvas->AddComponent<Canvas>();
    auto* menu = Instantiate<KivoPlayMenuController>(Template::Load("ui/menus/PlayMenu"), canvas);
    ASSERT_NE(menu, nullptr);
    const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
    menu->Init(&portrait, &phone);
    KivoPlayMenuElements* e = menu->currentlyDisplayedElement();
    ASSERT_NE(e, nullptr);
    // The target is a child of the displayed element but not of the daily-challenge button, so the
    // two counts below cannot pick up each other's badges.
    auto* target = Node::Create("BadgeSpot", &e->node(), &RectTransform::StaticType())->transformAs<RectTransform>();
    e->dailyChallengeBadgeOverrideTargets = {Ref<RectTransform>(target)};
    const auto badgesUnder = [](Node& n) { return n.GetComponentsInChildren<KivoBadge>(true).size(); };
    Node& buttonLabel = e->dailyChallengeButton->label->node();

    // The badge must be due to begin with, or the empty count on the button further down would
    // prove nothing.
    ASSERT_TRUE(manager->ShouldBadgeFeature());
    e->HandleDailyChallengeButtonBadging();
    EXPECT_EQ(badgesUnder(target->node()), 1u);
    EXPECT_EQ(badgesUnder(buttonLabel), 0u);
    // The button is entered as badged with an empty list, because its badge hangs on the target.
    // The entry is checked with count() first, since operator[] on the next line would create a
    // missing one and hide the failure.
    ASSERT_TRUE(e->badgedButtons.count(PlayMenuButtons::DailyChallenge));
    EXPECT_TRUE(e->badgedButtons[PlayMenuButtons::DailyChallenge].empty());
    EXPECT_TRUE(manager->featureIsBadged);

    // Once the number of removals reaches the limit the badge is no longer due. The same call then
    // takes it off the target and drops the button's entry, so it works in both directions.
    manager->numTimesBadgeRemoved = M::MAX_BADGE_REMINDERS;
    e->HandleDailyChallengeButtonBadging();
    EXPECT_EQ(badgesUnder(target->node()), 0u);
    EXPECT_FALSE(e->badgedButtons.count(PlayMenuButtons::DailyChallenge));
}

TEST_F(ManagerTest, UnbuiltChoicesAnswerNo) {
    EXPECT_FALSE(manager->ShouldShowRVForDate(DateTime(2025, 3, 16)));
    EXPECT_FALSE(manager->ShouldShowFutureDCEndGamePopup(MakeShared<DailyTestDeal>(DateTime(2025, 3, 16))));
    // On 15 March the two months are February and March, in line with what CanViewMonth allows for
    // that day. April is still more than a week away.
    EXPECT_EQ(manager->numViewableMonths(), 2);
}

}  // namespace
