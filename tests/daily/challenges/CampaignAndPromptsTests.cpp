// The catch-up campaign's days and months, and the rules of the prompts and of the month's
// expiration notice: when each is due and what it remembers.
#include "DailyTestSupport.h"

#include <map>

#include "core/time/KivoDateTime.h"
#include "daily/challenges/campaign/KivoDailyChallengeCampaign.h"
#include "daily/challenges/prompts/KivoDailyChallengeInGameReminder.h"
#include "daily/challenges/prompts/KivoDailyChallengeMonthExpirationNotification.h"
#include "daily/challenges/prompts/KivoDailyChallengeNotificationPrompt.h"
#include "daily/challenges/prompts/KivoDailyChallengeStuckPrompt.h"

using CampaignStatus = KivoDailyChallengeCampaignStatus;

namespace {

// Puts a campaign on the DailyTest manager and feeds it from a map in place of a real ad source,
// so a test sets the campaign's terms with one call and then reads the effect on the campaign or
// on the manager.
class CampaignTest : public DailyTest {
  protected:
    // The lookup holds its own copy of the values. A key that isn't in the map gives nullopt,
    // which lets the reader tell an absent parameter from an empty one. Repeated calls reach the
    // same campaign object, so state from the earlier announcement is still there when the next
    // one is read.
    void Announce(std::map<std::string, std::string> values) {
        campaign().ReadAdParameters([values](const std::string& key) -> std::optional<std::string> {
            auto it = values.find(key);
            if (it == values.end()) return std::nullopt;
            return it->second;
        });
    }
    // Created on first use and kept by the manager, because numViewableMonths and CanViewMonth are
    // asked through the manager's side and must see the campaign that the test announced.
    KivoDailyChallengeCampaign& campaign() {
        if (!manager->dailyChallengeCampaign)
            manager->dailyChallengeCampaign = std::make_unique<KivoDailyChallengeCampaign>();
        return *manager->dailyChallengeCampaign;
    }
    // Dates are written month/day/year. With three prior days the warning starts on 7 March (10 -
    // 3), the campaign itself runs from the 10th, and the 20th still belongs to it.
    std::map<std::string, std::string> March(const char* id, const char* months) {
        return {{"DCC_EventID", id},
                {"DCC_NumberOfMonthsAvailable", months},
                {"DCC_PriorDays", "3"},
                {"DCC_StartDate", "3/10/2025"},
                {"DCC_EndDate", "3/20/2025"}};
    }
};

TEST_F(CampaignTest, ItsStatusRunsFromTheWarningToTheLastDay) {
    Announce(March("spring", "4"));
    // Each pair sits on an edge: the 6th is one day before the warning, the 7th its first day, the
    // 10th the start. The end date has a status of its own, Ending, and the 21st is already
    // outside.
    const std::vector<std::pair<int, CampaignStatus>> days = {
        {6, CampaignStatus::Inactive}, {7, CampaignStatus::Upcoming}, {10, CampaignStatus::Active},
        {19, CampaignStatus::Active},  {20, CampaignStatus::Ending},  {21, CampaignStatus::Inactive}};
    for (const auto& [day, status] : days) {
        campaign().SetCurrentCampaignStatus(DateTime(2025, 3, day));
        EXPECT_EQ(campaign().currentCampaignStatus, status) << day;
    }
    Announce(March("spring", "1"));
    EXPECT_EQ(campaign()._availableMonths, 2) << "never fewer than two months";
    // The expected error is announced before the call that logs it. A start date that can't be
    // parsed leaves the campaign Inactive, even though the end date beside it is valid.
    ExpectError("Error parsing Date String");
    Announce({{"DCC_EventID", "x"}, {"DCC_StartDate", "not a date"}, {"DCC_EndDate", "3/20/2025"}});
    EXPECT_EQ(campaign().currentCampaignStatus, CampaignStatus::Inactive);
}

TEST_F(CampaignTest, ARunningCampaignOpensMoreMonths) {
    Announce(March("spring", "4"));
    EXPECT_TRUE(campaign().CampaignIsRunning());
    EXPECT_EQ(manager->numViewableMonths(), 4);
    // Four viewable months count the current one: March, February, January and December, so the
    // oldest playable date is the first of December 2024, across the year's end.
    EXPECT_EQ(KivoDailyChallengesArchives::GetOldestPlayableDate(DateTime(2025, 3, 15)), DateTime(2024, 12, 1));
    EXPECT_TRUE(KivoDailyChallengesManager::CanViewMonth(DateTime(2024, 12, 5), DateTime(2025, 3, 15)));

    // The campaign's data stays as it was here. An untrusted clock alone takes the count from four
    // back to the usual two, and the flag is restored before the next check so that the date is
    // the one cause left.
    time->setLastRequestSucceeded(false);
    EXPECT_EQ(manager->numViewableMonths(), 2) << "not without the server's time";
    time->setLastRequestSucceeded(true);
    Pin(DateTime(2025, 3, 21, 9, 0, 0));
    EXPECT_EQ(manager->numViewableMonths(), 2) << "over once its last day passed";
}

TEST_F(CampaignTest, ItsMessageWaitsForAMonthWithoutGoldAndComesOncePerCampaign) {
    Announce(March("spring", "3"));
    EXPECT_TRUE(campaign().ShouldShowCampaignMessage());
    // A window of three months seen from March reaches back to January. The loop fills all 31 days
    // of January and all 28 of February and leaves March alone, so the unfinished current month
    // doesn't keep the message due.
    for (int month : {1, 2})
        for (int day = 1; day <= DateTime::DaysInMonth(2025, month); ++day) Complete(DateTime(2025, month, day));
    EXPECT_FALSE(campaign().ShouldShowCampaignMessage()) << "every month of the window holds gold";

    // With the archive empty again, gold can no longer hold the message back, which leaves the
    // flag as the reason for the refusal below.
    archives().ClearAllData();
    campaign().showActiveMessage = false;  // as showing it does
    EXPECT_FALSE(campaign().ShouldShowCampaignMessage());
    KivoDictionaryStorage store;
    campaign().SaveMyData(store);
    // A second object reads the store, so what it holds can come from the saved data alone. The
    // two message flags are saved apart: having shown the active message doesn't use up the
    // upcoming one.
    KivoDailyChallengeCampaign loaded;
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.campaignID, "spring");
    EXPECT_TRUE(loaded.showUpcomingMessage);
    EXPECT_FALSE(loaded.showActiveMessage);
    // Same dates and months as before, with another ID: the ID is what marks a campaign as new and
    // makes its message due again.
    Announce(March("summer", "3"));
    EXPECT_TRUE(campaign().ShouldShowCampaignMessage()) << "a new campaign is due again";

    // The last digit isn't enough: 12 and 111 take "th" although they end in 2 and 1, while 23
    // follows its last digit.
    EXPECT_EQ(KivoDailyChallengeCampaign::GetOrdinalNumberSuffix(1), "st");
    EXPECT_EQ(KivoDailyChallengeCampaign::GetOrdinalNumberSuffix(12), "th");
    EXPECT_EQ(KivoDailyChallengeCampaign::GetOrdinalNumberSuffix(23), "rd");
    EXPECT_EQ(KivoDailyChallengeCampaign::GetOrdinalNumberSuffix(111), "th");
    EXPECT_EQ(KivoDailyChallengeCampaign::GetCampaignMessageImage(2),
              "Message Box Images/Img_Popup_Icon_MessageBox_DCC_Winter");
}

// The refusals vary one condition at a time: the gap since the last showing, the count, the flag,
// or the earliest allowed date. The gap includes its edge, so six days are too few and seven are
// enough.
TEST(DailyNotificationPrompt, AWeekApartThreeTimesAtMost) {
    using P = KivoDailyChallengeNotificationPrompt;
    const DateTime shown(2025, 5, 1, 10, 0, 0);
    EXPECT_TRUE(P::ShouldShow(0, false, shown, DateTime(), DateTime()));
    EXPECT_FALSE(P::ShouldShow(1, false, shown.AddDays(6), DateTime(), shown));
    EXPECT_TRUE(P::ShouldShow(1, false, shown.AddDays(7), DateTime(), shown));
    EXPECT_FALSE(P::ShouldShow(3, false, shown.AddDays(30), DateTime(), shown));
    EXPECT_FALSE(P::ShouldShow(1, true, shown.AddDays(30), DateTime(), shown));
    // Eight days have passed, so the weekly gap is met, but the earliest allowed date lies on the
    // ninth day and wins.
    EXPECT_FALSE(P::ShouldShow(1, false, shown.AddDays(8), shown.AddDays(9), shown));
    P prompt;
    prompt.ForbidPromptUntilDate(shown);
    // An earlier date can't shorten a ban already set; the later of the two dates stands.
    prompt.ForbidPromptUntilDate(shown.AddDays(-3));
    EXPECT_EQ(prompt.earliestDisplayDate, shown);
}

class PromptsTest : public DailyTest {};

TEST_F(PromptsTest, TheInGameReminderComesBeforeAReminderOfTheDay) {
    Pin(DateTime(2025, 5, 1, 9, 0, 0));
    manager->notificationsEnabled = true;
    // The reminders are planned from 1 May with notifications already on. Later pins move the
    // clock without planning again, so the prompt is judged against this one plan.
    manager->RefreshNotifications();
    KivoDailyChallengeInGameReminder reminder;
    // The two pins stand a minute on either side of 20:00, when the day's reminder is due. Once
    // that time has passed, the prompt has nothing left to come before.
    Pin(DateTime(2025, 5, 2, 19, 59, 0));
    EXPECT_TRUE(reminder.ShouldShow());
    Pin(DateTime(2025, 5, 2, 20, 1, 0));
    EXPECT_FALSE(reminder.ShouldShow());
    Pin(DateTime(2025, 5, 5, 10, 0, 0));
    EXPECT_FALSE(reminder.ShouldShow()) << "no reminder that day";
    Pin(DateTime(2025, 5, 3, 10, 0, 0));
    reminder.lastDisplayedDate = DateTime(2025, 5, 3);
    EXPECT_FALSE(reminder.ShouldShow()) << "once a day";
    // Cleared so that the refusal below rests on the calendar having been seen at 8:00 the same
    // day, not on the prompt's own last showing.
    reminder.lastDisplayedDate = DateTime();
    manager->uiLastShown = DateTime(2025, 5, 3, 8, 0, 0);
    EXPECT_FALSE(reminder.ShouldShow()) << "the calendar was seen today";
}

TEST_F(PromptsTest, HintsBringTheStuckPromptBackAtMostThreeTimesAMonth) {
    KivoDailyChallengeStuckPrompt prompt;
    EXPECT_TRUE(prompt.ShouldShowForHintTrigger());
    // Until it is dismissed the prompt shows without looking at hint times; from here on the
    // recorded times decide.
    prompt.hasBeenDismissed = true;
    const DateTime now(2025, 3, 15, 12, 0, 0);
    prompt.AddShownForHintTime(now.AddDays(-20));
    prompt.AddShownForHintTime(now.AddDays(-10));
    EXPECT_TRUE(prompt.ShouldShowForHintTrigger()) << "two of three slots used";
    // Thirty hours is more than a day, so the refusal comes from the third showing within thirty
    // days and not from the daily gap. The newest time goes to slot 0 and pushes the older ones
    // back.
    prompt.AddShownForHintTime(now.AddHours(-30));
    EXPECT_FALSE(prompt.ShouldShowForHintTrigger()) << "three within thirty days";
    EXPECT_EQ(prompt.shownForHintTimes[0], now.AddHours(-30));
    EXPECT_EQ(prompt.shownForHintTimes[2], now.AddDays(-20));
    // Eleven days later the oldest showing is 31 days back and no longer counts, which leaves two
    // of the three slots in use.
    Pin(now.AddDays(11));
    EXPECT_TRUE(prompt.ShouldShowForHintTrigger());
    prompt.AddShownForHintTime(KivoDateTime::Now().AddHours(-23));
    EXPECT_FALSE(prompt.ShouldShowForHintTrigger()) << "a day apart";
    EXPECT_EQ(KivoDailyChallengeStuckPrompt::GetShownForHintTimeSerializationKey(2), "LastTimeShown2");
}

class ExpirationTest : public DailyTest {
  protected:
    void SetUp() override {
        DailyTest::SetUp();
        // Six completed days pass the minimum of five and stay far from February's gold, so by
        // default the notice is held back by the date alone. The base SetUp has to run first,
        // since Complete works on what it builds.
        for (int day = 1; day <= 6; ++day) Complete(DateTime(2025, 2, day));
        notice = std::make_unique<KivoDailyChallengeMonthExpirationNotification>();
    }
    std::unique_ptr<KivoDailyChallengeMonthExpirationNotification> notice;
};

TEST_F(ExpirationTest, ItComesInAMonthsLastWeekWhileLastMonthLacksGold) {
    // The last week begins when seven days remain: 31 - 23 = 8 is too early, 31 - 24 = 7 is due.
    EXPECT_FALSE(notice->ShouldShow(DateTime(2025, 3, 23, 12, 0, 0)));
    EXPECT_TRUE(notice->ShouldShow(DateTime(2025, 3, 24, 12, 0, 0)));
    // Seen from February the month before is January, where this fixture completes nothing, yet
    // the notice is due. The minimum of five is therefore not counted in the previous month alone.
    EXPECT_TRUE(notice->ShouldShow(DateTime(2025, 2, 21, 12, 0, 0))) << "28 - 21 = 7";

    archives().ClearAllData();
    for (int day = 1; day <= 4; ++day) Complete(DateTime(2025, 2, day));
    EXPECT_FALSE(notice->ShouldShow(DateTime(2025, 3, 24, 12, 0, 0))) << "fewer than five completed";
    // Days 5 to 28 complete the month, so the minimum is now met and the gold is what refuses.
    for (int day = 5; day <= 28; ++day) Complete(DateTime(2025, 2, day));
    EXPECT_FALSE(notice->ShouldShow(DateTime(2025, 3, 24, 12, 0, 0))) << "February holds gold";
    game->isFreshInstall = true;
    // 25 April is in the last week (30 - 25 = 5) and March has no gold, so the fresh install is
    // what holds the notice back.
    EXPECT_FALSE(notice->ShouldShow(DateTime(2025, 4, 25, 12, 0, 0)));
}

TEST_F(ExpirationTest, OnceARunAndTenDaysApart) {
    Pin(DateTime(2025, 3, 24, 12, 0, 0));
    EXPECT_TRUE(notice->AttemptToShow());
    EXPECT_TRUE(notice->hasShown());
    EXPECT_FALSE(notice->AttemptToShow());
    KivoDictionaryStorage store;
    notice->SaveMyData(store);
    // A new object stands for the next run: it hasn't shown anything itself and knows of the
    // earlier showing through the stored date.
    auto next = std::make_unique<KivoDailyChallengeMonthExpirationNotification>();
    next->LoadMyData(store);
    EXPECT_EQ(next->lastDayShown, DateTime(2025, 3, 24, 12, 0, 0));
    // 31 March is still in the last week but just seven days after the showing. 24 April is 31
    // days after it and has six days left in its month, so both conditions hold.
    EXPECT_FALSE(next->ShouldShow(DateTime(2025, 3, 31, 12, 0, 0)));
    EXPECT_TRUE(next->ShouldShow(DateTime(2025, 4, 24, 12, 0, 0)));
    // The date is stored under this text, so a changed key would make saved games forget when the
    // notice last came.
    EXPECT_EQ(KivoDailyChallengeMonthExpirationNotification::LAST_DAY_SHOWN_KEY,
              std::string("DAILY_CHALLENGE_EXPIRATION_NOTIFICATION_LAST_SHOWN"));
}

}  // namespace
