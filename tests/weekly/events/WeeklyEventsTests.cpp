// The weekly objective event: the week of the year across New Year, the weekly refresh and its
// prompt flags, the badges of a week, the archives and their save keys, the data asset's look-ups
// and the shipped content, on a pinned clock.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "analytics/remote/FirebaseRemoteConfig.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoSagaMapScrollerElement.h"
#include "goals/model/KivoGoalLibrary.h"
#include "goals/model/KivoGoalStatBase.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderDisplay.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"
#include "platform/DesktopPlugins.h"
#include "platform/PlatformSettings.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "support/CountedGoals.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"
#include "util/core/KivoUtil.h"
#include "weekly/events/archives/KivoWeeklyEventsArchives.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/data/KivoWeeklyEventsData.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {

using Manager = KivoWeeklyEventsManager;
using Status = KivoWeeklyEventBadgeStatus;

// The index counts Sundays from the year's first one, which is 0; the days before that Sunday
// belong to the week that began in the old year. Sunday 29 December 2024 shows the sum: the first
// Sunday is 7 January, 357 days earlier, and 357 / 7 = 51.
TEST(WeeklyWeeks, WeekIndexAcrossNewYear) {
    struct Case {
        DateTime date;
        int index;
    };
    // The cases sit on both sides of the edges where the count changes: the last second of a
    // Saturday against the Sunday after it, and the last days of a year that has 53 Sundays.
    const Case cases[] = {
        {DateTime(2022, 1, 1), 51},             // a Saturday: the last week of 2021, and 2022 has 52 weeks
        {DateTime(2022, 1, 2), 0},              // the first Sunday opens week 0
        {DateTime(2022, 1, 8, 23, 59, 59), 0},  // ... up to its Saturday's last second
        {DateTime(2022, 1, 9), 1},
        {DateTime(2017, 12, 31), 52},  // 2017 began on a Sunday: its 53rd week
        {DateTime(2017, 12, 30), 51},
        {DateTime(2018, 1, 7), 0},
        {DateTime(2024, 12, 29), 51},
    };
    for (const Case& c : cases) EXPECT_EQ(Manager::GetWeekIndexForDate(c.date), c.index) << c.date.ToString();
}

TEST(WeeklyWeeks, EverySundayOfAYearStepsThroughTheDefinitions) {
    for (int year = 2022; year <= 2034; ++year) {
        // The search starts from 31 December so that a 1 January which is itself a Sunday is
        // found. In 2023 it is one, and that year has 53 Sundays: expected reaches 52, so
        // NUM_WEEKS_IN_YEAR has to be at least 53 for each of them to have a definition.
        DateTime sunday = KivoUtil::FindNextDayAfterDate(DateTime(year, 1, 1).AddDays(-1), DayOfWeek::Sunday);
        int expected = 0;
        for (; sunday.year() == year; sunday = sunday.AddDays(7), ++expected) {
            EXPECT_EQ(Manager::GetWeekIndexForDate(sunday), expected) << sunday.ToString();
            EXPECT_LT(expected, Manager::NUM_WEEKS_IN_YEAR);
        }
    }
}

// The next refresh is strictly later than the date asked about. A Sunday at midnight therefore
// gives the Sunday a week on, 9 January to 16 January; were it to give the same day, a week just
// begun would at once be due again.
TEST(WeeklyWeeks, NextRefreshIsTheFollowingSundayAtMidnight) {
    EXPECT_EQ(Manager::GetNextRefreshDate(DateTime(2022, 1, 8, 23, 59, 0)), DateTime(2022, 1, 9));
    EXPECT_EQ(Manager::GetNextRefreshDate(DateTime(2022, 1, 9)), DateTime(2022, 1, 16));
    EXPECT_EQ(Manager::GetNextRefreshDate(DateTime(2022, 1, 12, 14, 30, 0)), DateTime(2022, 1, 16));
}

// Builds one manager by hand with data whose deal numbers tell which list entry was picked, and
// lets the tests write its state directly. The starting moment, 16 January 2022, is a Sunday at
// midnight, the edge of week 2.
class WeeklyManagerTest : public ::testing::Test {
  protected:
    // The pinned clock goes in after the static reset, and the tests that reset midway to play a
    // restart set it again too. The data is complete and assigned to the manager before
    // LoadDealObjectives, which builds the lists the manager plays from.
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(DateTime(2022, 1, 16, 0, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock);
        data = DataAsset::Create<KivoWeeklyEventsData>();
        objectives = DataAsset::Create<KivoWeeklyEventsObjectives>();
        // Sixty is far above the usual ten deals, so this cap leaves a week's length alone unless
        // a test lowers it.
        objectives->maxObjectivesPerWeek = 60;
        // A year of weeks: entry i plays deal 1000 + i.
        for (int i = 0; i < 53 * 10; ++i) objectives->allDealObjectives.emplace_back(1000 + i, 7, -1);
        data->allEventObjectives.push_back(objectives);
        manager = Node::Create("Weekly")->AddComponent<Manager>();
        manager->weeklyEventsData = data;
        // The manager's own levels are kept as the defaults to go back to: a refused set of remote
        // values has to end on these, 5, 25 and 50.
        manager->defaultBadgeLevels = manager->dealsToBadgeStatus;
        manager->SetFirebaseSagaMapValueToDefaultValue();
        manager->LoadDealObjectives();
    }
    // The scene goes first, while the pinned clock is still in place; the manager lives on a node
    // of that scene.
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    // Moves the clock and the latest time the manager has seen together. The manager counts from
    // that latest time when the clock is behind it, so moving the clock alone to an earlier date
    // would leave it in the later week. The kind is only stamped on the date, with no shift of its
    // hours.
    void SetNow(const DateTime& now) {
        clock->SetUtcNow(DateTime::SpecifyKind(now, DateTimeKind::Utc));
        manager->latestDateTimeEver = now;
    }
    std::shared_ptr<ManualClock> clock;
    Shared<KivoWeeklyEventsData> data;
    Shared<KivoWeeklyEventsObjectives> objectives;
    // Not owned: the component belongs to its node. After SceneManager's Reset it must not be used
    // until it points at a new manager, which is why the restart test over New Year assigns it
    // again.
    Manager* manager = nullptr;
};

// A refresh closes the old week before it opens the new one. The prompt is chosen from how the old
// week stood, started with 3 of 10 deals done, and then the count and the started flag are cleared
// for the new week.
TEST_F(WeeklyManagerTest, AWeekRefreshesAtItsSundayAndSetsThePromptThatFitsHowItEnded) {
    SetNow(DateTime(2022, 1, 16));
    // The refresh time equals the present moment: a week is due at its Sunday's midnight itself,
    // not a moment after it.
    manager->nextEventRefreshTime = DateTime(2022, 1, 16);
    manager->eventStarted = true;
    manager->dealsInCurrentEvent = 10;
    manager->dealsCompleted = 3;
    int refreshed = 0;
    manager->OnEventRefreshed.Add(Delegate<void()>::Unowned([&] { ++refreshed; }));
    manager->RefreshEventIfNeeded(false);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(manager->nextEventRefreshTime, DateTime(2022, 1, 23));
    EXPECT_EQ(manager->currentEventStartDate(), DateTime(2022, 1, 16));
    EXPECT_TRUE(manager->shouldShowEndEventPopupForCurrEvent);  // started and left unfinished
    EXPECT_FALSE(manager->shouldShowNewEventPopupForCurrEvent);
    EXPECT_EQ(manager->dealsCompleted, 0);
    EXPECT_FALSE(manager->eventStarted);
    EXPECT_EQ(manager->dealsInCurrentEvent, 10);
    EXPECT_EQ(manager->paceOfPrevEvent, 3.0f);  // the week had run out: no days left

    // Within the week nothing refreshes; the next week was never started.
    SetNow(DateTime(2022, 1, 22, 23, 59, 0));
    manager->RefreshEventIfNeeded(false);
    EXPECT_EQ(refreshed, 1);
    // The first refresh cleared eventStarted and no deal was played since. The week now ending was
    // never begun, so there is no result to show and the prompt is the one for a new event.
    SetNow(DateTime(2022, 1, 23));
    manager->RefreshEventIfNeeded(false);
    EXPECT_EQ(refreshed, 2);
    EXPECT_TRUE(manager->shouldShowNewEventPopupForCurrEvent);
    EXPECT_FALSE(manager->shouldShowEndEventPopupForCurrEvent);
}

// The week's countdown is the real time to its Sunday. On the night London's clocks go back it counts
// from the UTC now both times the repeated hour runs; the local clock then stands behind the latest
// time seen without having been set back.
TEST_F(WeeklyManagerTest, TheCountdownRunsOnThroughTheHourTheClocksGoBack) {
    auto autumn = SummerTimeClock::LondonAutumn(DateTime(2027, 10, 31, 0, 50, 0, DateTimeKind::Utc));  // 01:50 BST
    Clock::Set(autumn);
    manager->latestDateTimeEver = manager->sessionStartDate = KivoDateTime::Now();
    manager->nextEventRefreshTime = DateTime(2027, 11, 7);
    manager->DoUpdate({});
    // From 00:50 UTC to midnight on 7 November, when London is on UTC, is seven days less fifty
    // minutes: 604800 - 3000 = 601800 seconds.
    EXPECT_EQ(manager->approxSecondsToRefreshTime, TimeSpan(6, 23, 10, 0).totalSeconds());
    autumn->Advance(TimeSpan::FromMinutes(30));  // 01:20 GMT
    manager->DoUpdate({});
    // Half an hour of real time later the countdown is 1800 seconds lower, 600000. Counted from
    // the latest local time seen, 01:50, it would come to 598200 and so run half an hour ahead.
    EXPECT_EQ(manager->approxSecondsToRefreshTime, TimeSpan(6, 22, 40, 0).totalSeconds());
    // The latest time seen keeps 01:50 although the local clock now reads 01:20; it does not
    // follow the clock back through the repeated hour.
    EXPECT_EQ(manager->latestDateTimeEver.ticks(), DateTime(2027, 10, 31, 1, 50, 0).ticks());
}

// Moved six hours west an hour before the week's end, the device has seven hours to its own Sunday:
// the countdown says so and the week refreshes when they have run. A clock set back a day still
// counts from the latest time seen.
TEST_F(WeeklyManagerTest, AMoveWestCountsToTheNewZonesSundayAndAClockSetBackDoesNot) {
    clock->SetUtcOffset(TimeSpan(1, 0, 0));
    clock->SetUtcNow(DateTime(2022, 1, 15, 22, 0, 0));  // Saturday 23:00
    manager->latestDateTimeEver = manager->sessionStartDate = KivoDateTime::Now();
    manager->nextEventRefreshTime = DateTime(2022, 1, 16);
    manager->DoUpdate({});
    EXPECT_EQ(manager->approxSecondsToRefreshTime, 3600);
    // The local time drops from 23:00 to 17:00 while UTC stands still. That is what tells a change
    // of zone from a clock set back, where UTC itself goes back, as it does at the end of this
    // test.
    clock->SetUtcOffset(TimeSpan(-5, 0, 0));  // Saturday 17:00
    manager->DoUpdate({});
    EXPECT_EQ(manager->approxSecondsToRefreshTime, 7 * 3600);
    // 05:00 UTC is midnight on Sunday in the new zone, seven hours after the last update. The
    // first update is handed the same seven hours, 25200 seconds, as the time that has run; by the
    // end of the second one the week has changed.
    clock->SetUtcNow(DateTime(2022, 1, 16, 5, 0, 0));
    manager->DoUpdate(KivoTimeVals(0, 7 * 3600));
    manager->DoUpdate({});
    EXPECT_EQ(manager->nextEventRefreshTime, DateTime(2022, 1, 23));

    // The clock now reads Saturday 15 January, 00:00 local, a day earlier than the latest time
    // seen. Counted from the clock the refresh on the 23rd would be eight days off; counted from
    // the latest time it is seven.
    clock->SetUtcNow(DateTime(2022, 1, 15, 5, 0, 0));
    manager->DoUpdate({});
    EXPECT_EQ(manager->approxSecondsToRefreshTime, 7 * 24 * 3600);
}

// A genuine refresh is at most a week away, yet from 18 January the stored one is nineteen days
// off. It cannot belong to the present week, so it is replaced with the coming Sunday; kept as it
// was, it would hold this week open for nearly three.
TEST_F(WeeklyManagerTest, AStoredRefreshPastTheNextSundayStartsANewWeek) {
    SetNow(DateTime(2022, 1, 18));
    manager->nextEventRefreshTime = DateTime(2022, 2, 6);  // the clock went back
    manager->RefreshEventIfNeeded(false);
    EXPECT_EQ(manager->nextEventRefreshTime, DateTime(2022, 1, 23));
}

// A day's blocker armed at noon on the eve of a summer-time change ends at 13:00 after the clocks go
// forward and at 11:00 after they go back: a day of real time, not of clock faces.
TEST_F(WeeklyManagerTest, ABlockerLastsItsRealHoursOverASummerTimeChange) {
    struct Case {
        std::shared_ptr<SummerTimeClock> zone;
        DateTime armed, ends;
    } cases[] = {
        {SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 13, 17, 0, 0, DateTimeKind::Utc)),
         DateTime(2027, 3, 13, 12, 0, 0, DateTimeKind::Local), DateTime(2027, 3, 14, 13, 0, 0, DateTimeKind::Local)},
        {SummerTimeClock::LondonAutumn(DateTime(2027, 10, 30, 11, 0, 0, DateTimeKind::Utc)),
         DateTime(2027, 10, 30, 12, 0, 0, DateTimeKind::Local), DateTime(2027, 10, 31, 11, 0, 0, DateTimeKind::Local)},
    };
    manager->firebaseBlockerDurationHours = 24;
    for (const Case& c : cases) {
        // The zone's clock is in place before the blocker time is worked out, since the armed and
        // ending times are local ones. In New York noon is 17:00 UTC on the first day, and 17:00
        // UTC on the next reads 13:00; in London 11:00 UTC reads 12:00 and then 11:00.
        Clock::Set(c.zone);
        manager->latestDateTimeEver = c.armed;
        EXPECT_EQ(manager->GetNextUnblockTime().ToIsoString(), c.ends.ToIsoString());
    }
}

// A maximum of zero counts as missing data, not as a week without deals: the usual ten stay, and
// both messages are expected in the log. A positive maximum does cut the count, so with 5 the ten
// become five.
TEST_F(WeeklyManagerTest, AZeroMaximumPerWeekKeepsTheUsualLengthAndLogs) {
    objectives->maxObjectivesPerWeek = 0;
    ExpectErrors errors({"maxObjectivesPerWeek was set to 0", "no maximum objectives per week"});
    EXPECT_EQ(manager->GetNumDealsForNextEvent(), 10);
    objectives->maxObjectivesPerWeek = 5;
    EXPECT_EQ(manager->GetNumDealsForNextEvent(), 5);  // the remote count is capped by the data
}

// Plays one long week deal by deal and checks three results of the same calls: where the badge
// changes, what the archive holds afterwards, and the pace noted when the last deal is done.
TEST_F(WeeklyManagerTest, CompletedDealsRaiseTheArchivedBadge) {
    SetNow(DateTime(2022, 1, 18, 10, 0, 0));
    manager->nextEventRefreshTime = DateTime(2022, 1, 23);
    // The length is raised by hand because the usual ten deals would end the week after the first
    // badge, with the levels at 25 and 50 out of reach.
    manager->dealsInCurrentEvent = 60;
    std::vector<std::pair<int, Status>> seen;
    for (int deal = 1; deal <= 60; ++deal) {
        manager->OnDealComplete();
        Status s = manager->GetCurrentBadgeStatus();
        // Only a change of badge is recorded, with the deal that brought it, so the list ends up
        // holding the thresholds themselves: 5, 25 and 50, reached exactly on those deals.
        if (seen.empty() || seen.back().second != s) seen.emplace_back(deal, s);
    }
    const std::vector<std::pair<int, Status>> expected = {
        {1, Status::NONE}, {5, Status::FirstBadge}, {25, Status::SecondBadge}, {50, Status::ThirdBadge}};
    EXPECT_EQ(seen, expected);
    manager->OnDealComplete();  // past the event's length: stays at 60
    EXPECT_EQ(manager->dealsCompleted, 60);
    // Any moment within the week finds its record. The sixty calls wrote to one record rather than
    // adding one each, so the archive still has a size of 1.
    auto week = manager->archives.GetArchiveForWeek(DateTime(2022, 1, 18));
    ASSERT_TRUE(week);
    EXPECT_EQ(manager->archives.GetWeekArchives().size(), 1u);
    EXPECT_EQ(week->startDate, DateTime(2022, 1, 16));
    EXPECT_EQ(week->endDate, DateTime(2022, 1, 22, 23, 59, 59));
    // Week 2 of 2022: the first Sunday is 2 January with index 0, the 9th has 1 and the 16th has
    // 2.
    EXPECT_EQ(week->definitionId, 2);
    EXPECT_TRUE(week->hasBeenCompleted);
    EXPECT_EQ(week->eventType, KivoWeeklyEventType::HOLIDAY);
    // Completed with five days left: its pace counts the deals 1.4 times.
    EXPECT_FLOAT_EQ(manager->paceOfPrevEvent, 60 * 1.4f);
}

// Saves a manager in the middle of a week, clears the scene and the statics as a restart would,
// and loads the store into a new manager. The key names are spelled out because saves already on
// devices are read by them: a renamed key would lose that value.
TEST_F(WeeklyManagerTest, SavedStateLoadsBackWithItsRefreshMovedToSunday) {
    SetNow(DateTime(2022, 1, 12, 15, 0, 0));
    manager->dealsCompleted = 4;
    manager->dealsInCurrentEvent = 10;
    manager->eventStarted = true;
    manager->nextEventRefreshTime = DateTime(2022, 1, 12, 14, 30, 0);  // a Wednesday, 14:30
    manager->dealsToDecorationNodeStatus = {};
    manager->shouldShowNewEventPopupForCurrEvent = true;
    manager->archives.SetDataForWeek(DateTime(2022, 1, 9), DateTime(2022, 1, 15, 23, 59, 59), 1, Status::FirstBadge,
                                     false, 5, false, KivoWeeklyEventType::HOLIDAY);
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    for (const char* key :
         {"WeeklyEventDealsCompleted", "WeeklyEventStarted", "WeeklyEventRefresh", "TutorialEndDate",
          "NumReplaysCurrentObjective", "0Id", "0StartDate", "0BadgeEarned", "KivoWeeklyEventsArchiveNumWeekArchives",
          "PaceOfPrevWeeklyEvent", "DealsInCurrentlyWeeklyEvent", "EventBadgeLevels", "EventDecorationLevels",
          "HasShownNewEventPopupForCurrWeeklyEvent", "WeeklyEventsLatestDateTimeEver", "DelayStartDateForNewUsers",
          "DelayStartHasPassed", "ActiveEventObjectiveType"})
        EXPECT_TRUE(store.HasKey(key)) << key;
    // No refresh ran, so no deal objective was assigned; its values are written only when there is
    // one.
    EXPECT_FALSE(store.HasKey("KivoWeeklyEventsManager.CurrentDealObjective.DealNumber"));
    // The levels are stored as one string with commas between them. The decoration list goes
    // through the same kind of text, which is why an empty list does not come back empty.
    EXPECT_EQ(store.GetString("EventBadgeLevels", ""), "5,25,50");

    SceneManager::instance().Reset();
    StaticReset::RunAll();
    Clock::Set(clock);
    Manager* loaded = Node::Create("Loaded")->AddComponent<Manager>();
    loaded->LoadMyData(store);
    // The stored time is Wednesday at 14:30. Loading takes off the three days since Sunday and the
    // fourteen hours, and the thirty minutes stay.
    EXPECT_EQ(loaded->nextEventRefreshTime, DateTime(2022, 1, 9, 0, 30, 0));
    EXPECT_EQ(loaded->dealsCompleted, 4);
    EXPECT_TRUE(loaded->eventStarted);
    EXPECT_TRUE(loaded->shouldShowNewEventPopupForCurrEvent);
    EXPECT_EQ(loaded->dealsToBadgeStatus, (std::vector<int32_t>{5, 25, 50}));
    EXPECT_EQ(loaded->dealsToDecorationNodeStatus, (std::vector<int32_t>{0}));  // an empty list reads as one 0
    EXPECT_EQ(loaded->latestDateTimeEver, DateTime(2022, 1, 12, 15, 0, 0));
    ASSERT_EQ(loaded->archives.GetWeekArchives().size(), 1u);
    EXPECT_EQ(loaded->archives.GetWeekArchives()[0]->badgeEarnedStatus, Status::FirstBadge);
}

// The two numbers are stored under separate keys and can disagree. With 14 done out of 10 the
// count is brought down to 10 at load, so later code can rely on the deals done not exceeding the
// event's length.
TEST_F(WeeklyManagerTest, ACountAboveTheEventIsCutAtLoad) {
    KivoDictionaryStorage store;
    store.SetInt("WeeklyEventDealsCompleted", 14);
    store.SetInt("DealsInCurrentlyWeeklyEvent", 10);
    manager->LoadMyData(store);
    EXPECT_EQ(manager->dealsCompleted, 10);
}

// The entry is found from the year, the week and the deal: 530 entries for each year after 2022,
// ten for each week, then the deal's index. The year's part comes round when the list holds fewer
// years, so 3 January 2023 gives 530 with two years of objectives and 0 with one.
TEST_F(WeeklyManagerTest, AWeeksObjectivesFollowItsWeekAndYear) {
    struct Case {
        DateTime session;
        int yearsOfObjectives;
        int dealIndex;
        int entry;  // -1: none
    };
    const Case cases[] = {
        {DateTime(2022, 1, 18), 1, 3, 23},    // week 2 of the first year
        {DateTime(2023, 1, 3), 1, 0, 0},      // a year later the one year of objectives comes round
        {DateTime(2023, 1, 3), 2, 0, 530},    // ... or the second year is taken
        {DateTime(2022, 12, 25), 1, 9, 519},  // 2022's last week (index 51), its last objective
        {DateTime(2022, 12, 25), 1, 20, -1},  // an index does not wrap past the list's end
        {DateTime(2021, 12, 19), 1, 0, 30},   // before the first year (week 50): |500 - 530|
    };
    for (const Case& c : cases) {
        objectives->allDealObjectives.clear();
        for (int i = 0; i < 53 * 10 * c.yearsOfObjectives; ++i)
            objectives->allDealObjectives.emplace_back(1000 + i, 7, -1);
        // The lists the manager plays from are built by this call, so it has to follow a change to
        // the asset before the change can show.
        manager->LoadDealObjectives();
        // The session's start decides the week. The clock stays at 16 January 2022 throughout, so
        // the differing results come from this date.
        manager->sessionStartDate = c.session;
        std::unique_ptr<KivoDealObjective> o;
        if (c.entry < 0) {
            // The expected error covers just this one call; the cases with a valid entry run
            // without it.
            ExpectErrors invalid("produced an invalid deal objective index");
            o = manager->GetDealObjective(c.dealIndex);
        } else {
            o = manager->GetDealObjective(c.dealIndex);
        }
        SCOPED_TRACE(c.session.ToString());
        if (c.entry < 0) {
            EXPECT_FALSE(o);
        } else {
            ASSERT_TRUE(o);
            EXPECT_EQ(o->dealNumber, 1000 + c.entry);
            // The caller owns what it gets. A pointer into the asset would let a change to the
            // active objective alter the shared list, and would dangle once the list is rebuilt as
            // it is for each case above.
            EXPECT_NE(o.get(), &manager->GetActiveObjectives()->allDealObjectives[size_t(c.entry)]);  // a copy
        }
    }
}

// The week from Sunday 31 December 2023 is 2023's 53rd; on 3 January it reads as week 0 of 2024.
// A restart that week keeps the objectives it began with; the next week takes its own.
TEST_F(WeeklyManagerTest, ARestartInTheWeekOverNewYearKeepsItsObjectives) {
    SetNow(DateTime(2023, 12, 31, 10, 0, 0));
    manager->nextEventRefreshTime = DateTime(2023, 12, 31);
    manager->RefreshEventIfNeeded(false);
    ASSERT_EQ(manager->nextEventRefreshTime, DateTime(2024, 1, 7));
    // Sunday 31 December 2023 has index 52, because 2023 began on a Sunday: 52 * 10 + 5 = 525. The
    // year adds 530, which comes round to nothing with one year of objectives.
    EXPECT_EQ(manager->GetDealObjective(5)->dealNumber, 1000 + 525);
    const int32_t week = manager->GetCurrentWeekIndex();

    KivoDictionaryStorage stores[2];  // as saved now, and as an older build saved it
    for (KivoDictionaryStorage& store : stores) manager->SaveMyData(store);
    // An older save is made by taking away the one key that carries the week's session date; the
    // rest of the two stores is the same.
    stores[1].DeleteKey("WeeklyEventSessionStartDate");
    for (bool withDate : {true, false}) {
        SCOPED_TRACE(withDate ? "saved with its date" : "saved without it");
        KivoDictionaryStorage& store = stores[withDate ? 0 : 1];
        SceneManager::instance().Reset();
        StaticReset::RunAll();
        Clock::Set(clock);
        clock->SetUtcNow(DateTime(2024, 1, 3, 9, 0, 0, DateTimeKind::Utc));
        // The fixture's pointer moves to the new manager as well, since the reset above took away
        // the node that held the old one.
        Manager* loaded = manager = Node::Create("Loaded")->AddComponent<Manager>();
        // The data asset and the lists are in place before the save is loaded, the same order the
        // fixture keeps. The asset itself outlives the reset because the fixture holds it.
        loaded->weeklyEventsData = data;
        loaded->LoadDealObjectives();
        loaded->LoadMyData(store);
        loaded->RefreshEventIfNeeded(false);  // the same week: nothing to refresh
        ASSERT_EQ(loaded->nextEventRefreshTime, DateTime(2024, 1, 7));
        // An older record has no date to keep: the objectives follow the day it loads on.
        EXPECT_EQ(loaded->GetDealObjective(5)->dealNumber, 1000 + (withDate ? 525 : 5));
        if (!withDate) continue;
        EXPECT_EQ(loaded->GetCurrentWeekIndex(), week);
        // The latest time seen is moved by hand past Sunday's midnight to bring on the refresh. It
        // takes a new session date, so the saved one holds for the week it was saved in and no
        // longer.
        loaded->latestDateTimeEver = DateTime(2024, 1, 7, 8, 0, 0);
        loaded->RefreshEventIfNeeded(false);
        EXPECT_EQ(loaded->GetDealObjective(0)->dealNumber, 1000);  // week 0 of 2024, from its first Sunday
    }
}

// The year's part of an index is wrapped by the length of the list, so an empty list has to be
// caught before that division. Both getters then log and return none, and a caller must be ready
// for a null objective.
TEST_F(WeeklyManagerTest, ATypeWithoutObjectivesAnswersNoneInsteadOfDividingByZero) {
    objectives->allDealObjectives.clear();
    objectives->easyDealObjectives.clear();
    manager->LoadDealObjectives();
    ExpectErrors errors({"found no deal objectives", "found no easy deal objectives"});
    EXPECT_FALSE(manager->GetDealObjective(0));
    EXPECT_FALSE(manager->GetEasyDealObjective());
}

// With a tutorial by length the first deals come from the tutorial list, as many as it has. The
// deals after it are not shifted: index 2 plays the week's entry 22, not its entry 20, so the
// week's first two are passed over.
TEST_F(WeeklyManagerTest, TheTutorialListLeadsUntilItsEndDate) {
    objectives->tutorialDealObjectives = {KivoDealObjective(1, 7, -1), KivoDealObjective(2, 7, -1)};
    manager->LoadDealObjectives();
    manager->tutorialType = Manager::TutorialType::Length;
    SetNow(DateTime(2022, 1, 18));
    manager->sessionStartDate = DateTime(2022, 1, 18);
    EXPECT_EQ(manager->GetDealObjective(1)->dealNumber, 2);
    EXPECT_EQ(manager->GetDealObjective(2)->dealNumber, 1000 + 22);  // past the tutorial: the week's own
    // The end date is exclusive: with the end on the very moment the manager stands at, the
    // tutorial no longer applies and index 1 gives the week's own entry 21.
    manager->tutorialEndDate = DateTime(2022, 1, 18);                // over
    EXPECT_EQ(manager->GetDealObjective(1)->dealNumber, 1000 + 21);
}

// An easy objective must not repeat a deal the player meets in the same week. Week 2 with ten
// deals plays 1020 to 1029, so 5000 may be given at once.
TEST_F(WeeklyManagerTest, AnEasyObjectiveAvoidsTheWeeksDeals) {
    SetNow(DateTime(2022, 1, 18));
    manager->sessionStartDate = DateTime(2022, 1, 18);
    manager->dealsInCurrentEvent = 10;
    objectives->easyDealObjectives = {KivoDealObjective(5000, 7, -1)};
    manager->LoadDealObjectives();
    EXPECT_EQ(manager->GetEasyDealObjective()->dealNumber, 5000);
    // Both candidates are now deals of the week, its first and its last. With nothing unique to
    // offer, the manager logs and still returns one of them, so the player is not left without a
    // deal; which one is left open.
    objectives->easyDealObjectives = {KivoDealObjective(1020, 7, -1), KivoDealObjective(1029, 7, -1)};
    manager->LoadDealObjectives();
    ExpectErrors clash("No unique easy deals found!");
    auto easy = manager->GetEasyDealObjective();
    ASSERT_TRUE(easy);
    EXPECT_TRUE(easy->dealNumber == 1020 || easy->dealNumber == 1029);
}

// The refresh fills the current objective and the one after it together, here entries 20 and 21 of
// week 2, so both are ready before any deal is played.
TEST_F(WeeklyManagerTest, TheRefreshAssignsTheWeeksFirstTwoObjectives) {
    SetNow(DateTime(2022, 1, 16));
    manager->nextEventRefreshTime = DateTime(2022, 1, 16);
    manager->RefreshEventIfNeeded(false);
    ASSERT_TRUE(manager->currentDealObjective && manager->nextDealObjective);
    EXPECT_EQ(manager->GetCurrentDealNumber(), 1000 + 20);
    EXPECT_EQ(manager->nextDealObjective->dealNumber, 1000 + 21);
}

// A date tutorial plays its own list for a whole week: that week has as many levels as the list,
// and the week after it the usual number, whatever the flag of the last assignment says.
TEST_F(WeeklyManagerTest, ATutorialWeekHasTheTutorialsLengthAndTheWeekAfterTheUsualOne) {
    objectives->tutorialDealObjectives = {KivoDealObjective(1, 7, -1), KivoDealObjective(2, 7, -1)};
    manager->LoadDealObjectives();
    SetNow(DateTime(2022, 1, 16));
    manager->nextEventRefreshTime = DateTime(2022, 1, 16);
    // The flag is made to disagree with the lists on purpose. The length of the new week has to
    // come from the tutorial list itself, 2 deals, and not from a flag that may be out of date.
    manager->isTutorialActive = false;  // as loaded before the sets were built
    manager->RefreshEventIfNeeded(false);
    EXPECT_EQ(manager->dealsInCurrentEvent, 2);
    EXPECT_EQ(manager->GetCurrentDealNumber(), 1);

    // Dealing a game is what gives the tutorial its end. The week that follows is index 3, so it
    // has the usual ten deals and starts at entry 30.
    manager->OnWeeklyEventGameDealt();  // the tutorial now ends with this week
    SetNow(DateTime(2022, 1, 23));
    manager->RefreshEventIfNeeded(false);
    EXPECT_EQ(manager->dealsInCurrentEvent, 10);
    EXPECT_EQ(manager->GetCurrentDealNumber(), 1000 + 30);
}
// Remote values are taken or refused as one set. A single bad value drops the whole set, good ones
// included, and puts the code's defaults back, because nodes, badges and blockers make sense only
// in relation to one another.
TEST_F(WeeklyManagerTest, RemoteMapValuesAreCheckedAsAWhole) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> values;
        int maxPerWeek;
        const char* report;  // none: accepted
    };
    const std::vector<std::pair<const char*, int>> ok = {{"saga_map_badge_1_level", 6},
                                                         {"saga_map_badge_2_level", 12},
                                                         {"saga_map_badge_3_level", 20},
                                                         {"saga_map_blocker_exclude_start_level", 1},
                                                         {"saga_map_blocker_exclude_end_level", 2},
                                                         {"saga_map_blocker_level_distance", 4}};
    // The extra values come after the accepted ones and are set later under the same key, so they
    // replace them. A second badge at 6, for instance, takes the place of 12 and then equals the
    // first badge.
    auto with = [&](std::vector<std::pair<const char*, int>> extra) {
        std::vector<std::pair<const char*, int>> v = ok;
        v.insert(v.end(), extra.begin(), extra.end());
        return v;
    };
    // A case differs from the accepted set in one respect, so its report names a single cause.
    // Moving the first badge from 6 to 5 is enough to put it on a blocker level. The code's own
    // defaults fail too: ten nodes have no room for a badge at 25.
    const Case cases[] = {
        {"accepted", with({{"saga_map_number_of_nodes", 20}}), 60, nullptr},
        {"too many nodes", with({{"saga_map_number_of_nodes", 20}}), 15,
         "\"saga_map_number_of_nodes : 20\" is outside the range expected: [1, 15]."},
        {"repeated badge", with({{"saga_map_number_of_nodes", 60}, {"saga_map_badge_2_level", 6}}), 60,
         "\"saga_map_badge_2_level : 6\" is invalid! Make sure these values are defined in unique ascending order."},
        {"blocker on a badge", with({{"saga_map_number_of_nodes", 20}, {"saga_map_badge_1_level", 5}}), 60,
         "Value for \"saga_map_blocker_level_distance : 4\" was already assigned to one of the badges."},
        {"code defaults", {}, 60, "\"saga_map_badge_2_level : 25\" is outside the range expected: [1, 10]."},
        {"end before start", with({{"saga_map_number_of_nodes", 20}, {"saga_map_blocker_exclude_start_level", 3}}), 60,
         "\"saga_map_blocker_exclude_end_level : 2\" invalid! Value must be greater than Start Level value: 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of pending reports is shared and keeps growing over the cases. Its size
        // beforehand marks where this case's own reports begin.
        const size_t before = KivoFirebaseCrashlyticsHandler::pendingExceptions().size();
        objectives->maxObjectivesPerWeek = c.maxPerWeek;
        // The same manager serves all the cases, so what an earlier one accepted is cleared;
        // otherwise the blocker range from the first case would still be there when a later case
        // expects none.
        manager->firebaseBlockerDistance = 0;
        manager->currentBlockerExcludeRanges.clear();
        FirebaseRemoteConfig config;
        for (const auto& [key, value] : c.values) config.fallbackCache.Set(key, AnalyticsValue(std::to_string(value)));
        manager->LoadFirebaseRemoteConfigData(config);
        const auto& all = KivoFirebaseCrashlyticsHandler::pendingExceptions();
        const std::vector<KivoFirebaseCrashlyticsHandler::PendingException> reports(all.begin() + long(before),
                                                                                    all.end());
        if (!c.report) {
            EXPECT_TRUE(reports.empty());
            // Here the count comes from the remote values, 20 in place of the default 10, and lies
            // under the maximum of 60, so it is not cut.
            EXPECT_EQ(manager->GetNumDealsForNextEvent(), 20);
            EXPECT_EQ(manager->GetBadgeLevelsForNextEvent(), (std::vector<int32_t>{6, 12, 20}));
            EXPECT_EQ(manager->GetBlockerDistanceForNextEvent(), 4);
            ASSERT_EQ(manager->currentBlockerExcludeRanges.size(), 1u);
            EXPECT_EQ(manager->currentBlockerExcludeRanges[0].endLevel, 2);
        } else {
            // Exactly one report: the check stops at the first value that does not fit instead of
            // listing everything that follows from it.
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NE(reports[0].message.find(c.report), std::string::npos) << reports[0].message;
            EXPECT_EQ(manager->firebaseNumberOfNodes, 10);
            EXPECT_EQ(manager->GetBadgeLevelsForNextEvent(), (std::vector<int32_t>{5, 25, 50}));
            // The range is empty although valid looking blocker values may have been sent, which
            // shows that nothing is applied before the whole set has passed.
            EXPECT_TRUE(manager->currentBlockerExcludeRanges.empty());
        }
        // No case sends a duration, so the default of 24 hours stands whether the set was accepted
        // or refused.
        EXPECT_EQ(manager->firebaseBlockerDurationHours, 24);
    }
}

// The link's number says how many weeks before the current one to fill, and its hash is taken over
// that number followed by the salt from the platform settings. The current week is worked out from
// nextEventRefreshTime.
TEST_F(WeeklyManagerTest, ARestoreLinkFillsEarlierWeeksOnlyWhenSigned) {
    SetNow(DateTime(2022, 1, 20));
    manager->nextEventRefreshTime = DateTime(2022, 1, 23);  // the week of Sunday 16 January
    const std::string hash = KivoUtil::CalcMD5("3" + std::string("0a1b2c3d4e5f67"));
    {
        // Shipped without a secret: even a link signed with the right one is refused.
        ExpectErrors refused("restore hash code does not match. Param = 3");
        manager->AttemptBadgeCollectionRestoreFromUrl("3", hash);
        EXPECT_TRUE(manager->archives.GetWeekArchives().empty());
    }
    PlatformSettings::SetCurrent(
        PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9","salts":{"weeklyBadgeRestore":"0a1b2c3d4e5f67"}})"));
    {
        // Two different refusals. The first hash belongs to the number 4 and does not fit 3. The
        // second fits its text, but the text is no number, and it is read as -1.
        ExpectErrors refused({"does not match", "Restore badges = -1."});
        manager->AttemptBadgeCollectionRestoreFromUrl("3", KivoUtil::CalcMD5("4" + std::string("0a1b2c3d4e5f67")));
        manager->AttemptBadgeCollectionRestoreFromUrl("x", KivoUtil::CalcMD5("x" + std::string("0a1b2c3d4e5f67")));
        EXPECT_TRUE(manager->archives.GetWeekArchives().empty());
    }
    // The week of 9 January already has its third badge and was looked at. The restore passes over
    // it with an equal badge, which must not make it appear as new again.
    manager->archives.SetDataForWeek(DateTime(2022, 1, 9), DateTime(2022, 1, 15, 23, 59, 59), 1, Status::ThirdBadge,
                                     true, 10, true, KivoWeeklyEventType::HOLIDAY);
    manager->AttemptBadgeCollectionRestoreFromUrl("3", hash);
    const auto& weeks = manager->archives.GetWeekArchives();
    ASSERT_EQ(weeks.size(), 2u);    // 9 and 2 January; 26 December 2021 is before the feature
    EXPECT_TRUE(weeks[0]->viewed);  // a badge no higher keeps its viewed flag
    EXPECT_EQ(weeks[1]->startDate, DateTime(2022, 1, 2));
    EXPECT_EQ(weeks[1]->endDate, DateTime(2022, 1, 8, 23, 59, 59));
    EXPECT_EQ(weeks[1]->badgeEarnedStatus, Status::ThirdBadge);
    EXPECT_EQ(weeks[1]->definitionId, 0);
    EXPECT_EQ(weeks[1]->dealsCompleted, 10);
    EXPECT_TRUE(weeks[1]->hasBeenCompleted);
    // More badge levels than badges: a restored week holds the fifth, the top one a week can hold.
    manager->dealsToBadgeStatus = {1, 2, 3, 4, 5, 6, 7};
    // Moving the refresh on by a week makes 23 January the current week, so one week back is that
    // of the 16th, which has no record yet.
    manager->nextEventRefreshTime = DateTime(2022, 1, 30);
    manager->AttemptBadgeCollectionRestoreFromUrl("1", KivoUtil::CalcMD5("1" + std::string("0a1b2c3d4e5f67")));
    auto restored = manager->archives.GetArchiveForWeek(DateTime(2022, 1, 16));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->badgeEarnedStatus, Status::FifthBadge);
    // The settings are shared by the whole process and TearDown does not touch them, so the salt
    // is taken out again here.
    PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9"})"));
}

// A value of -1 means the goal has no such number, and the description leaves it out. The
// description also becomes the name when none is given, but equality looks at the goal's values
// and not at the name, so a renamed copy is still the same objective.
TEST(WeeklyObjective, DescriptionEqualityAndSavedValues) {
    KivoDealObjective a(12, 3, 90), b(12, 3, 90, 4, "x");
    EXPECT_EQ(a.ToString(), "Goal ID: 3, Deal #12, X: 90");
    EXPECT_EQ(b.name, "Goal ID: 3, Deal #12, X: 90, Y: 4");
    EXPECT_EQ(KivoDealObjective(12, 3, -1).ToString(), "Goal ID: 3, Deal #12");
    KivoDealObjective renamed(a);
    renamed.name = "other";
    EXPECT_TRUE(renamed.Equals(a));
    EXPECT_FALSE(b.Equals(a));
    KivoDictionaryStorage store;
    // The prefix is put before the keys written while it is in force. It is taken off again before
    // reading, which is why the look-ups below spell the key out in full.
    store.AddKeyPrefix("P.");
    b.SaveMyData(store);
    store.RemoveKeyPrefix("P.");
    EXPECT_EQ(store.GetString("P.StatSolution", ""), "x");
    EXPECT_EQ(store.GetInt("P.StatSecondaryValue", 0), 4);
}

// ---- archives

class WeeklyArchivesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(DateTime(2023, 6, 1, 12, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock);
    }
    void TearDown() override { Clock::Set(nullptr); }
    // Writes a week as the manager would: the end is one second before the next Sunday, so
    // neighbouring weeks neither overlap nor share a moment, and the definition follows from the
    // start date.
    void Write(const DateTime& start, Status badge, bool viewed, int deals, bool completed) {
        archives.SetDataForWeek(start, start.AddDays(7).AddSeconds(-1), Manager::GetWeekIndexForDate(start), badge,
                                viewed, deals, completed, KivoWeeklyEventType::HOLIDAY);
    }
    std::shared_ptr<ManualClock> clock;
    KivoWeeklyEventsArchives archives;
};

// A second write to the same week is merged into its record. Deals and completion take the new
// values, while the badge can only rise. The viewed flag belongs to the badge: it stays with a
// badge that is kept and is replaced along with a better one.
TEST_F(WeeklyArchivesTest, ALowerBadgeKeepsTheBestAndItsViewedFlag) {
    Write(DateTime(2023, 1, 8), Status::FirstBadge, true, 5, false);
    Write(DateTime(2023, 1, 8), Status::NONE, false, 7, true);
    ASSERT_EQ(archives.GetWeekArchives().size(), 1u);
    auto week = archives.GetWeekArchives()[0];
    EXPECT_EQ(week->badgeEarnedStatus, Status::FirstBadge);
    EXPECT_TRUE(week->viewed);
    EXPECT_EQ(week->dealsCompleted, 7);
    EXPECT_TRUE(week->hasBeenCompleted);
    Write(DateTime(2023, 1, 8), Status::SecondBadge, false, 25, true);
    // The pointer was fetched before this write and shows its result: the record is changed in
    // place, not exchanged for a new one.
    EXPECT_EQ(week->badgeEarnedStatus, Status::SecondBadge);
    EXPECT_FALSE(week->viewed);
}

// Both ends of a week are inclusive. From Sunday 8 January at midnight to Saturday the 14th at
// 23:59:59 the week is found; the seconds just outside belong to its neighbours, which have no
// record here.
TEST_F(WeeklyArchivesTest, AWeekHoldsItsLastSecondButNotTheNextSunday) {
    Write(DateTime(2023, 1, 8), Status::FirstBadge, false, 5, false);
    EXPECT_TRUE(archives.GetArchiveForWeek(DateTime(2023, 1, 14, 23, 59, 59)));
    EXPECT_FALSE(archives.GetArchiveForWeek(DateTime(2023, 1, 15)));
    EXPECT_FALSE(archives.GetArchiveForWeek(DateTime(2023, 1, 7, 23, 59, 59)));
}

TEST_F(WeeklyArchivesTest, TotalsYearsAndViewing) {
    EXPECT_EQ(archives.GetOldestViewableYear(DateTime(2023, 6, 1)), DateTime(2023, 1, 1));
    // Counts cannot be negative, so a sum of zero means that each of the three is zero for an
    // empty archive.
    EXPECT_EQ(archives.GetNumBadgesEarned() + archives.GetNumDealsCompleted() + archives.GetTotalNumCompletedEvents(),
              0);
    Write(DateTime(2022, 12, 25), Status::ThirdBadge, false, 50, true);
    Write(DateTime(2023, 1, 1), Status::NONE, false, 3, false);
    Write(DateTime(2023, 1, 8), Status::FirstBadge, false, 6, false);
    // NONE is not a badge, so three weeks give two. The deals count whatever the badge, 50 + 3 + 6
    // = 59, and one week was completed.
    EXPECT_EQ(archives.GetNumBadgesEarned(), 2);
    EXPECT_EQ(archives.GetNumDealsCompleted(), 59);
    EXPECT_EQ(archives.GetTotalNumCompletedEvents(), 1);
    EXPECT_EQ(archives.GetOldestViewableYear(DateTime(2023, 6, 1)), DateTime(2022, 1, 1));
    // Of the date only its year matters. The week of 25 December ends on the 31st and stays with
    // 2022, leaving the weeks of 1 and 8 January.
    EXPECT_EQ(archives.GetWeekArchivesForYear(DateTime(2023, 3, 3)).size(), 2u);
    archives.SetYearViewed(DateTime(2023, 3, 3));
    EXPECT_FALSE(archives.GetWeekArchives()[0]->viewed);
    EXPECT_TRUE(archives.GetWeekArchives()[2]->viewed);
}

// Each record is stored under its position in the list, with its enums as plain numbers: the
// second badge as 2 and the holiday type as 2. Those numbers live on in players' saves, so the
// enums must not be renumbered.
TEST_F(WeeklyArchivesTest, SavedUnderTheirIndexAndOldRecordsKnowCompletionByTheThirdBadge) {
    Write(DateTime(2023, 1, 8), Status::SecondBadge, true, 25, false);
    KivoDictionaryStorage store;
    archives.SaveMyData(store);
    EXPECT_EQ(store.GetInt("0Id", -1), 1);
    EXPECT_EQ(store.GetInt("0BadgeEarned", -1), 2);
    EXPECT_EQ(store.GetInt("0EventType", -1), 2);
    EXPECT_EQ(store.GetInt("KivoWeeklyEventsArchiveNumWeekArchives", -1), 1);

    // An older record has no completion entry. It counts as completed when it holds the third
    // badge or better, so the stored 3 is complete and the 2 is not; a missing event type is read
    // as HOLIDAY.
    KivoDictionaryStorage old;
    old.SetInt("KivoWeeklyEventsArchiveNumWeekArchives", 2);
    old.SetInt("0BadgeEarned", 3);
    old.SetInt("1BadgeEarned", 2);
    KivoWeeklyEventsArchives loaded;
    loaded.LoadMyData(old);
    ASSERT_EQ(loaded.GetWeekArchives().size(), 2u);
    EXPECT_TRUE(loaded.GetWeekArchives()[0]->hasBeenCompleted);
    EXPECT_FALSE(loaded.GetWeekArchives()[1]->hasBeenCompleted);
    EXPECT_EQ(loaded.GetWeekArchives()[1]->eventType, KivoWeeklyEventType::HOLIDAY);
}

// ---- the data asset

TEST(WeeklyData, BadgeLooksFallBackAndRecolourByMode) {
    StaticReset::RunAll();
    auto data = DataAsset::Create<KivoWeeklyEventsData>();
    auto first = MakeShared<Sprite>(), fifthFill = MakeShared<Sprite>();
    WeeklyEventsSagaMapBadgeConfig a;
    a.badgeStatus = Status::FirstBadge;
    a.mapBadgeBorderSprite = first;
    a.badgeColor = Color(1, 0, 0, 1);
    a.badgeRecolorMode = BadgeRecolorMode::RecolorLocked;
    WeeklyEventsSagaMapBadgeConfig e;
    e.badgeStatus = Status::FifthBadge;
    e.mapBadgePathFillSprite = fifthFill;
    data->sagaMapBadgeNodeConfig.sagaMapBadgeConfigs = {a, e};
    {
        ExpectErrors missing("Badge Config could not be found for badge status: FourthBadge");
        EXPECT_EQ(data->GetBadgeBorderSpriteForStatus(Status::FourthBadge), first);
        EXPECT_EQ(data->GetBadgePathFillOutlineForStatus(Status::FourthBadge), fifthFill);
        EXPECT_EQ(missing.count(), 2);
    }
    EXPECT_FALSE(data->ShouldRecolorBadge(Status::NONE, true));  // NONE without a config logs nothing
    // The mode recolours the badge only while it is locked. The second argument says whether it
    // is, so true gives the configured red and false gives white, which leaves the sprite's own
    // colours unchanged.
    EXPECT_EQ(data->GetBadgeColorForStatus(Status::FirstBadge, true), Color(1, 0, 0, 1));
    EXPECT_EQ(data->GetBadgeColorForStatus(Status::FirstBadge, false), Color(1, 1, 1, 1));
    EXPECT_EQ(data->GetBorderColorForStatus(Status::FirstBadge), Color(1, 1, 1, 1));
}

TEST(WeeklyData, MetadataLinesMapNumbersToTexts) {
    // One line per deal: a number, a tab and the text. Lines without a number in front or without
    // a tab are skipped, a later line replaces an earlier one with the same number, a carriage
    // return is cut off, and an empty text still counts as an entry.
    auto m = KivoWeeklyEventsData::ParseDealMetadata("123\tfirst\nname\tskipped\n77 no tab\n123\tagain\r\n9\t\n");
    EXPECT_EQ(m, (std::map<int32_t, std::string>{{123, "again"}, {9, ""}}));
    auto data = DataAsset::Create<KivoWeeklyEventsData>();
    // The list is indexed by objective type, and a type beyond its end answers false instead of
    // reading past it.
    data->dealMetadata = {m};
    EXPECT_TRUE(data->HasMetadata(123, 0));
    EXPECT_FALSE(data->HasMetadata(123, 1));
    ExpectErrors missing("Deal metadata not found for deal number 5 and deal type 0");
    EXPECT_EQ(data->GetMetadata(5, 0), "");
}

namespace {
// How well the kit's paper text reads on `c`, as the ratio of their relative luminances.
double ContrastWithPaper(const Color& c) {
    auto luminance = [](double r, double g, double b) {
        // Undoes the sRGB curve: luminance is a weighted sum of linear light, not of the stored
        // channel values.
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const double paper = luminance(0xFB / 255.0, 0xF6 / 255.0, 0xEA / 255.0);
    return (paper + 0.05) / (luminance(c.r, c.g, c.b) + 0.05);
}
}  // namespace

TEST(WeeklyContent, TheShippedDataHasAPlaceForEveryWeek) {
    StaticReset::RunAll();
    DesktopPlugins::Install();
    // The content is read from the source tree and the build's output by full path, so the test
    // does not depend on the directory it is run from. The reload makes the loader take the new
    // roots; both steps are repeated at the end with the relative ones.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    auto data = DataAsset::Load<KivoWeeklyEventsData>("data/weekly/WeeklyEventsData");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->eventDefinitions.size(), size_t(Manager::NUM_WEEKS_IN_YEAR));
    std::set<std::string> names;
    for (const auto& d : data->eventDefinitions) {
        ASSERT_TRUE(d && d->GetMapTheme());
        EXPECT_TRUE(d->locationName.IsValid());
        names.insert(d->GetEnglishEventLocationName());
        // Every week's pictures load: its badge in colour and grey, its marker and a card per decoration level.
        ASSERT_TRUE(d->eventResources) << d->GetEnglishEventLocationName();
        EXPECT_TRUE(d->eventResources->badgeTexture()) << d->GetEnglishEventLocationName();
        EXPECT_TRUE(d->eventResources->grayscaleBadgeTexture()) << d->GetEnglishEventLocationName();
        EXPECT_TRUE(d->eventResources->markerSprite()) << d->GetEnglishEventLocationName();
        EXPECT_EQ(d->eventResources->GetDecorationRevealedTextures().size(), 3u);
        // The week's colour tints the experience bar's empty track, under its pale count and the fill.
        EXPECT_GE(ContrastWithPaper(d->GetMapTheme()->progressionColor), 4.5) << d->GetEnglishEventLocationName();
    }
    auto header = DataAsset::Load<KivoObjectiveHeaderTheme>("data/weekly/WeeklyHeaderTheme");
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->headerDecorationLeft() && header->headerDecorationRight());
    // A set drops repeated names, so having as many names as weeks proves that they all differ;
    // together with the next check, none of them is empty.
    EXPECT_EQ(names.size(), size_t(Manager::NUM_WEEKS_IN_YEAR));
    EXPECT_EQ(names.count(""), 0u);
    ASSERT_EQ(data->GetObjectiveTypeCount(), 1);
    const auto* all = data->GetAllDealObjectives(0);
    const auto* easy = data->GetEasyDealObjectives(0);
    ASSERT_TRUE(all && easy && data->GetTutorialDealObjectives(0));
    // Ten objectives for each of 53 weeks, the layout on which the manager bases the start of a
    // week. A list of another length would shift the years against it.
    EXPECT_EQ(all->size(), 530u);
    EXPECT_GE(data->GetMaxObjectivesPerWeek(0), 10);
    std::set<int32_t> weekDeals;
    for (const KivoDealObjective& o : *all) {
        weekDeals.insert(o.dealNumber);
        EXPECT_TRUE(data->GetObjectiveGoalFromGoalID(o.goalId)) << o.ToString();
    }
    for (const KivoDealObjective& o : *easy) {
        // No easy deal appears in any week's list, so with the shipped data the search for a
        // unique easy deal always has something to find.
        EXPECT_FALSE(weekDeals.count(o.dealNumber)) << o.ToString();
        EXPECT_TRUE(data->GetObjectiveGoalFromGoalID(o.goalId)) << o.ToString();
    }
    // These two are the badges whose pictures stand in for a missing config, so they have to be
    // there themselves.
    for (Status s : {Status::FirstBadge, Status::FifthBadge})
        EXPECT_TRUE(data->GetSagaMapBadgeNodeConfig().GetBadgeConfigForBadgeStatus(s));
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

// A decoration level's card waits on the spot nearest its node, and the remote values may make any
// level a decoration level: every node's card stands off every node of its own piece and of the
// mirrored pieces above and below it.
TEST(WeeklyContent, DecorationCardsStandOffTheNodesAroundThem) {
    StaticReset::RunAll();
    DesktopPlugins::Install();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    // Half the card back's outline, and a node's disc as the current level grows it.
    constexpr float CARD_HALF_WIDTH = 0.45f, CARD_HALF_HEIGHT = 0.6f, NODE_RADIUS = 0.6f * 1.2f;
    // Gives null when the template cannot be instantiated or lacks the scroller component, so the
    // assertion below reports it instead of a crash.
    auto load = [](const char* name) {
        Node* made = Instantiate(Template::Load(std::string("events/maps/weekly/elements/") + name), nullptr);
        return made ? made->GetComponent<KivoSagaMapScrollerElement>() : nullptr;
    };
    KivoSagaMapScrollerElement* leftToRight = load("LeftToRight");
    KivoSagaMapScrollerElement* rightToLeft = load("RightToLeft");
    ASSERT_TRUE(leftToRight && rightToLeft);
    // Positions are local to their piece and depth is dropped, so nodes of two pieces can be
    // compared once the vertical step between them is added.
    auto at = [](const Transform& t) { return Vector2(t.localPosition().x, t.localPosition().y); };
    // The two pieces mirror each other and alternate along the map, so each is checked once with
    // the other as its neighbour.
    for (auto [piece, other] : {std::pair{leftToRight, rightToLeft}, std::pair{rightToLeft, leftToRight}}) {
        std::vector<Vector2> nodes;
        for (const auto& n : piece->levelNodes) nodes.push_back(at(n->transform()));
        const float step = piece->distanceToNextElement();
        for (const auto& n : other->levelNodes)
            for (float dy : {-step, step}) nodes.push_back(at(n->transform()) + Vector2(0, dy));
        for (size_t i = 0; i < piece->levelNodes.size(); ++i) {
            Transform* spot = piece->GetDecorationTransformForNode(*piece->levelNodes[i]);
            // The piece's own transform as an answer means that no decoration spot was found for
            // the node; its position would say nothing about a card.
            ASSERT_TRUE(spot && spot != &piece->transform()) << piece->node().name();
            const Vector2 card = at(*spot);
            for (const Vector2& node : nodes) {
                // The distance from the node's centre to the nearest point of the card.
                const float dx = std::max(std::abs(card.x - node.x) - CARD_HALF_WIDTH, 0.0f);
                const float dy = std::max(std::abs(card.y - node.y) - CARD_HALF_HEIGHT, 0.0f);
                EXPECT_GT(dx * dx + dy * dy, NODE_RADIUS * NODE_RADIUS)
                    << piece->node().name() << ": the card at " << card.x << "," << card.y << " of node " << i
                    << " meets the node at " << node.x << "," << node.y;
            }
        }
    }
    // The two pieces were instantiated into the scene, and this test has no fixture to clear it.
    SceneManager::instance().Reset();
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

// A goal whose header shows a count must count its progress against the target, not against a
// single "done".
TEST(WeeklyContent, GoalsShownWithACountCountTowardsTheirTarget) {
    StaticReset::RunAll();
    DesktopPlugins::Install();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    auto data = DataAsset::Load<KivoWeeklyEventsData>("data/weekly/WeeklyEventsData");
    ASSERT_TRUE(data);
    // The helper's count must be above zero; a library without a single counted goal would
    // otherwise pass with nothing checked.
    EXPECT_GT(ExpectCountedGoalsCountTowardsTheirTargets(data->objectiveGoalsLibrary), 0);
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

}  // namespace
