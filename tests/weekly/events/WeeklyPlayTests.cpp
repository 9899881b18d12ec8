// The weekly event's answers to its screens: the time left, the week's status, its analytics
// columns, and the average-time goal's target.
#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/Testing.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/data/KivoWeeklyEventsData.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/objectives/KivoDealObjectiveStatAverageTime.h"

namespace {

using Manager = KivoWeeklyEventsManager;
using Status = Manager::ObjectiveEventStatus;

// Gives each test a manager on a fresh scene with a manual clock. The tests set its counters and
// dates by hand and read the answers straight back, with no frame updates in between.
class WeeklyPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // A fixed UTC time keeps the week and year in the expected strings the same on every run.
        clock = std::make_shared<ManualClock>(DateTime(2022, 1, 18, 0, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock);
        data = DataAsset::Create<KivoWeeklyEventsData>();
        // One definition for each possible week, so the current week finds one whatever its index;
        // they all share a location, so the expected name doesn't depend on the week.
        for (int i = 0; i < Manager::NUM_WEEKS_IN_YEAR; ++i) {
            auto definition = DataAsset::Create<KivoWeeklyEventDefinition>();
            definition->locationName = LocString(LocKey::KivoKey("WEEKLY_EVENTS_LOCATION_02"));
            data->eventDefinitions.push_back(definition);
        }
        manager = Node::Create("Weekly")->AddComponent<Manager>();
        manager->weeklyEventsData = data;
        // The manager's own dates are set to agree with the manual clock, and the refresh lies
        // five days ahead, so the week is still running.
        manager->latestDateTimeEver = manager->sessionStartDate = DateTime(2022, 1, 18);
        manager->nextEventRefreshTime = DateTime(2022, 1, 23);
        manager->dealsInCurrentEvent = 10;
    }
    // The scene is emptied while the manual clock is still set, and only then is the clock taken
    // away.
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    std::shared_ptr<ManualClock> clock;
    Shared<KivoWeeklyEventsData> data;
    Manager* manager = nullptr;
};

// The first argument of GetTimeLeftString adds the label, the second picks the short form. The
// short form starts at the largest unit that isn't zero and shows at most two; the long form keeps
// all four, zeros included. Fractions are dropped, not rounded: 59.9 reads as 59s.
TEST_F(WeeklyPlayTest, TimeLeftTextsInTheirShortAndLongForms) {
    struct Case {
        float seconds;
        const char* button;
        const char* longForm;
    } cases[] = {
        {3 * 86400 + 5 * 3600 + 10 * 60 + 7.8f, "3d 5h", "3d 5h 10m 7s"},
        {59.9f, "59s", "0d 0h 0m 59s"},
        {60, "1m 0s", "0d 0h 1m 0s"},
        {3600, "1h 0m", "0d 1h 0m 0s"},
        {86399, "23h 59m", "0d 23h 59m 59s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        manager->approxSecondsToRefreshTime = c.seconds;
        EXPECT_EQ(manager->GetTimeLeftString(false, true), c.button);
        EXPECT_EQ(manager->GetTimeLeftString(true, false), std::string("Ends in ") + c.longForm);
    }
    // With all of the week's deals done the label changes from the end of this trip to the start
    // of the next.
    manager->dealsCompleted = manager->dealsInCurrentEvent;
    manager->approxSecondsToRefreshTime = 59;
    EXPECT_EQ(manager->GetTimeLeftString(true, true), "Next trip in 59s");
    // A week past its end says so, without the label.
    manager->approxSecondsToRefreshTime = -1;
    EXPECT_EQ(manager->GetTimeLeftString(true, false), "This week's trip is over");
}

// The level is the deals completed plus one: 4 of 10 done means level 5, which is midway. In a
// one-deal event, 1 of 1 stands at level 2 and still answers STARTED, so that answer wins over
// COMPLETE.
TEST_F(WeeklyPlayTest, StatusFollowsTheHighestUnlockedLevel) {
    struct Case {
        int deals, completed;
        Status status;
    } cases[] = {
        {10, 0, Status::NONE},      {10, 1, Status::STARTED}, {10, 4, Status::MIDWAY},
        {10, 10, Status::COMPLETE}, {1, 1, Status::STARTED},  // level 2 of a one-deal event
    };
    for (const Case& c : cases) {
        manager->dealsInCurrentEvent = c.deals;
        manager->dealsCompleted = c.completed;
        EXPECT_EQ(manager->GetCurrentEventStatus(), c.status) << c.deals << "/" << c.completed;
    }
}

TEST_F(WeeklyPlayTest, PlayerDataCountsTheArchivesAndTheWeeksBefore) {
    const DateTime start = manager->currentEventStartDate();
    // Each archived week ends one second before the next begins, so the two lie back to back just
    // before the current week.
    manager->archives.SetDataForWeek(start.AddDays(-7), start.AddSeconds(-1), 1, KivoWeeklyEventBadgeStatus::FirstBadge,
                                     false, 6, false, KivoWeeklyEventType::HOLIDAY);
    manager->archives.SetDataForWeek(start.AddDays(-14), start.AddDays(-7).AddSeconds(-1), 0,
                                     KivoWeeklyEventBadgeStatus::NONE, false, 3, false, KivoWeeklyEventType::HOLIDAY);
    manager->dealsCompleted = 1;
    AnalyticsEvent d;
    d.Set("parameter_num_objectives_in_event", int32_t(99));  // kept: only added when absent
    manager->PopulatePlayerData(d);
    EXPECT_EQ(std::get<int32_t>(d["stat_badges"]), 1);
    // 6 + 3 from the archived weeks; the deal completed in the current week isn't in the sum.
    EXPECT_EQ(std::get<int32_t>(d["stat_totalobjectivedealscompleted"]), 9);
    EXPECT_EQ(std::get<std::string>(d["parameter_objective_event_status"]), "STARTED");
    // Counted back from the current week: the nearest archived week has 6, the one before it 3,
    // and both are sent as text.
    EXPECT_EQ(std::get<std::string>(d["parameter_last_one_event_objs_completed"]), "6");
    EXPECT_EQ(std::get<std::string>(d["parameter_last_two_event_objs_completed"]), "3");
    EXPECT_EQ(std::get<int32_t>(d["parameter_num_objectives_in_event"]), 99);
    // Not playing a weekly deal: no deal columns.
    EXPECT_FALSE(d.ContainsKey("parameter_current_event"));
    EXPECT_FALSE(d.ContainsKey("parameter_is_weekly_event_tutorial_deal"));

    AnalyticsEvent rv = manager->GetWeeklyEventsRVTreasureData();
    EXPECT_EQ(std::get<std::string>(rv["parameter_current_event"]), "Frozen Lake-2022");
    EXPECT_EQ(std::get<std::string>(rv["parameter_current_event_type"]), "objective event");
    // The week index counts from zero, the reported number from one.
    EXPECT_EQ(std::get<int32_t>(rv["parameter_objective_event_deal_number"]), manager->GetCurrentWeekIndex() + 1);

    // With no definition to describe the week, both calls give back an empty event, without even
    // the archive totals.
    data->eventDefinitions.clear();
    AnalyticsEvent none;
    manager->PopulatePlayerData(none);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(manager->GetWeeklyEventsRVTreasureData().empty());
}

// Names a record that the statistics don't hold, which leads the import to the default average.
class TestAverageTime : public KivoDealObjectiveStatAverageTime {
  public:
    std::string GetRecordKey(int32_t) override { return "no_such_record"; }
};

TEST(WeeklyAverageTime, TargetMovesWithThePlayerAndRoundsUpToFive) {
    TestAverageTime stat;
    stat.timeConfigs = {AverageTimeValues{100, 90, 60}};
    // Goal value plus average minus the config's second number: 120 + 100 - 90 = 130.
    EXPECT_EQ(stat.CalculateGoalTime(120, 100, 0), 130);
    struct Case {
        int goalTime, target;
    } cases[] = {{130, 130}, {61, 65}, {60, 60}, {12, 60}};
    // 61 goes up to 65, 60 is already a multiple of five and stays, and 12 is lifted to the
    // config's minimum of 60.
    for (const Case& c : cases) EXPECT_EQ(stat.TargetForGoalTime(c.goalTime, 0), c.target) << c.goalTime;
    TestAverageTime bare;
    // Even without a config the target doesn't fall to zero: the lowest is five.
    EXPECT_EQ(bare.TargetForGoalTime(0, 0), 5);
    // Without a record of the player's games the type's default average stands in.
    stat.ImportStatValueFromDealObjective(120, -1, "", 0);
    // The default average of 100 gives 120 + 100 - 90 = 130, which needs no rounding.
    EXPECT_EQ(stat.target(), 130);
    EXPECT_TRUE(stat.saveGoalStatData);
}

}  // namespace
