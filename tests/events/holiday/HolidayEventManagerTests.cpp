// The holiday manager on a pinned clock: which objective each level plays, the weekly schedule
// and its definitions, the remote map layout, a won deal, expiry and the saved keys.
#include <gtest/gtest.h>

#include <set>

#include "ads/KivoAdManager.h"
#include "ads/params/KivoAdParamsProvider.h"
#include "analytics/remote/FirebaseRemoteConfig.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "support/Testing.h"
#include "support/ui/BuiltInAdParams.h"

namespace {

using Manager = KivoHolidayEventsManager;
using Objective = KivoHolidayEventDealObjective;
using Info = HolidayEventObjectiveInfo;
using Status = KivoHolidayEventBadgeStatus;
using Levels = std::vector<int32_t>;

// The block size and goal count the fixture builds from. With 53 week blocks in a year the normal
// list holds 53 x 50 = 2650 objectives, so a block's deals are found by adding its offset to
// 10000.
constexpr int kPerWeek = 50;
constexpr int kGoals = 5;

// Normal objective i plays deal 10000 + i with goal 1 + i % 5; a year and a block of them.
Objective Normal(int i) { return Objective(10000 + i, 1 + i % kGoals, -1); }

// Builds a whole content set in memory and a manager on a pinned clock, so each expected deal
// number can be worked out by hand. Deal ranges do not overlap: 500 to 502 are tutorials, 700 and
// 701 challenges, 900 is the easy one, and normal deals start at 10000. A deal number alone
// therefore tells which pool it came from.
class HolidayManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // 10 March 2026 is a Tuesday, in the week of Sunday 8 March. The clock goes in after the
        // static reset, the same order the save test uses when it imitates a restart.
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 10, 12, 0, 0));
        Clock::Set(clock);
        data = DataAsset::Create<KivoHolidayEventsData>();
        // A look for each badge, as content has: the map asks for them.
        for (int badge = 1; badge <= 5; ++badge) {
            data->sagaMapBadgeNodeConfig.sagaMapBadgeConfigs.emplace_back();
            data->sagaMapBadgeNodeConfig.sagaMapBadgeConfigs.back().badgeStatus = KivoHolidayEventBadgeStatus(badge);
        }
        // Goals 1 to 5 serve the normal objectives. Goals 6 and 7 are left for the challenge pool,
        // so by default no challenge shares a goal with a normal level. Goal id sits at library
        // position id - 1, which the challenge test relies on.
        for (int id = 1; id <= kGoals + 2; ++id) {
            auto goal = DataAsset::Create<KivoObjectiveGoal>();
            goal->_goalID = id;
            data->objectiveGoalsLibrary.push_back(goal);
        }
        set = DataAsset::Create<KivoHolidayEventsObjectives>();
        set->maxObjectivesPerWeek = kPerWeek;
        // Deals 10000 to 12649, one full year of blocks, so the offset wraps to 0 exactly where a
        // new year's blocks begin.
        for (int i = 0; i < Manager::NUM_WEEKS_IN_YEAR * kPerWeek; ++i) set->allDealObjectives.push_back(Normal(i));
        for (int i = 0; i < 3; ++i) set->tutorialDealObjectives.emplace_back(500 + i, 1, -1);
        set->easyDealObjectives.emplace_back(900, 2, -1);
        set->challengeDealObjectives = {Objective(700, 6, -1), Objective(701, 7, -1)};
        data->allEventObjectives.push_back(set);
        // Left empty, so no goals count as alike at first. The data asset shares this object, and
        // a test that fills it later changes what the manager sees.
        groups = DataAsset::Create<KivoHolidayEventsObjectiveGroups>();
        data->objectiveGroups = groups;

        // One definition a week of 2026, by its Sunday; position = week index - 1.
        definitions = DataAsset::Create<KivoHolidayEventDefinitionCollectionSO>();
        std::vector<Shared<KivoHolidayEventDefinition>> list;
        // 53 Sundays from 4 January 2026. The year has 52 of them, so the last entry is 3 January
        // 2027.
        for (DateTime sunday(2026, 1, 4); list.size() < size_t(Manager::NUM_WEEKS_IN_YEAR);
             sunday = sunday.AddDays(7)) {
            auto definition = DataAsset::Create<KivoHolidayEventDefinition>();
            // The id is the Sunday written as a number: 8 March 2026 gives 20260000 + 300 + 8 =
            // 20260308. The schedule tests compare against this form.
            definition->_definitionId = sunday.year() * 10000 + sunday.month() * 100 + sunday.day();
            list.push_back(definition);
        }
        definitions->SetEventDefinitions(list);

        manager = Node::Create("Holiday")->AddComponent<Manager>();
        manager->_holidayEventsData = data;
        manager->eventDefinitionCollection = definitions;
        manager->defaultHeaderTheme = DataAsset::Create<KivoObjectiveHeaderTheme>();
        // With tutorials on, levels 0 to 2 would come from the tutorial list instead of the week's
        // block.
        manager->tutorialsAreActive = false;
        // Must follow the assignment of the data asset, since the sets are read from it.
        manager->LoadDealObjectives();
    }
    void TearDown() override {
        // Takes the scene down while the pinned clock is still installed. The raw manager pointer
        // must not be used after this.
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    // Moves both the clock and the manager's latest reading, from which the week offset is taken.
    // A tick alone never moves that reading back, so writing it directly is what lets a test go
    // from 2026 to a date in 2022.
    void At(const DateTime& now) {
        clock->SetUtcNow(now);
        manager->latestDateTimeEver = now;
    }
    /// One status check: more than a second of real time.
    void Tick() { manager->DoUpdate(KivoTimeVals(0.0f, 1.5f)); }
    // Moves to a time and runs one status check there. The result is null when no week is running
    // at that time, as on a refresh day before its hour.
    Shared<KivoHolidayEventInstance> Start(const DateTime& now) {
        At(now);
        Tick();
        return manager->activeEvent();
    }
    // Takes a level index counted from 0, and turns a missing objective into -1, which no deal in
    // the fixture uses.
    int32_t DealOf(int level) {
        auto objective = manager->GetDealObjective(level);
        return objective ? objective->dealNumber : -1;
    }

    std::shared_ptr<ManualClock> clock;
    Shared<KivoHolidayEventsData> data;
    Shared<KivoHolidayEventsObjectives> set;
    Shared<KivoHolidayEventsObjectiveGroups> groups;
    Shared<KivoHolidayEventDefinitionCollectionSO> definitions;
    Manager* manager = nullptr;
};

// Weeks count from the year's first Sunday, and earlier days belong to the year before. In 2024
// that Sunday is 7 January, so the 13th is still week 1 and the 14th is week 2. 1 January 2025
// comes before its first Sunday, the 5th, and so takes 52 from 2024.
TEST(HolidayWeeks, WeekIndexFromTheFirstFullWeek) {
    struct Case {
        DateTime date;
        int index;
    } cases[] = {
        {DateTime(2022, 1, 2), 1},     // the year's first Sunday
        {DateTime(2022, 1, 1), 52},    // the last week of 2021
        {DateTime(2023, 12, 31), 53},  // 2023 began on a Sunday
        {DateTime(2024, 1, 1), 1},     // week 53 of 2023 folds over 2024's 52
        {DateTime(2024, 1, 13), 1},   {DateTime(2024, 1, 14), 2}, {DateTime(2025, 1, 1), 52},
    };
    for (const Case& c : cases) EXPECT_EQ(Manager::GetWeekIndexForDate(c.date), c.index) << c.date.ToString();
}

TEST_F(HolidayManagerTest, TheWeekOffsetMovesOneBlockAWeekAndWrapsTheList) {
    At(DateTime(2022, 1, 2));
    EXPECT_EQ(manager->GetWeekOffset(), 0);
    // Index 49 is the last level of a 50 level block, so it is read at list position 0 + 49. One
    // week later the same list is read from position 50.
    EXPECT_EQ(DealOf(49), 10049);
    At(DateTime(2022, 1, 9));
    EXPECT_EQ(DealOf(0), 10050);
    // Week 10 of 2023: 50 x (53 + 9) = 3100, over 2650 objectives.
    At(DateTime(2023, 3, 5));
    // Checked first, so that a wrong week index is not mistaken for a fault in the offset.
    ASSERT_EQ(Manager::GetWeekIndexForDate(DateTime(2023, 3, 5)), 10);
    // The list is exactly one year of blocks long, so the 53 weeks of the earlier year cancel out:
    // 3100 - 2650 = 450, which is nine blocks of 50.
    EXPECT_EQ(manager->GetWeekOffset(), 450);
    EXPECT_EQ(DealOf(0), 10450);
    EXPECT_EQ(DealOf(49), 10499);
}

TEST_F(HolidayManagerTest, ALevelGivesTheSameObjectiveAllWeekAndTheNextBlockOnSunday) {
    At(DateTime(2026, 3, 14, 23, 0, 0));  // a Saturday
    auto saturday = manager->GetDealObjective(4);
    ASSERT_TRUE(saturday);
    // Two separate calls must agree, because a level may be asked for again at any point in the
    // week.
    EXPECT_TRUE(saturday->Equals(*manager->GetDealObjective(4)));
    EXPECT_EQ(saturday->objectiveInfo, Info::Normal);
    // A week starting on Tuesday spans this Sunday: its levels now come from the next block.
    manager->eventRefreshDayOfWeek = DayOfWeek::Tuesday;
    At(DateTime(2026, 3, 15, 1, 0, 0));
    // The block follows the Sunday week of the latest reading, not the refresh day, so the same
    // level index moves on by exactly 50 deals.
    EXPECT_EQ(DealOf(4), saturday->dealNumber + kPerWeek);
}

TEST_F(HolidayManagerTest, TutorialLevelsComeFirstWhileTutorialsAreActive) {
    At(DateTime(2022, 1, 2));
    manager->tutorialsAreActive = true;
    EXPECT_EQ(DealOf(0), 500);
    EXPECT_EQ(DealOf(2), 502);
    // Tutorials cover the first three entries of the block and do not push them back: level index
    // 3 reads normal position 3, not 0.
    EXPECT_EQ(DealOf(3), 10003);
    {
        ExpectErrors errors("invalid tutorial deal objective index: -1");
        EXPECT_FALSE(manager->GetDealObjective(-1));
    }
    manager->tutorialsAreActive = false;
    EXPECT_EQ(DealOf(0), 10000);
    // The year's last block: a level past the block runs off the list.
    At(DateTime(2023, 12, 31));
    // 31 December 2023 is week 53: 50 x (53 + 52) = 5250, less 2650 leaves 2600.
    EXPECT_EQ(manager->GetWeekOffset(), 2600);
    ExpectErrors errors("invalid deal objective index: 2650");
    // Only the offset wraps. Position 2600 + 50 = 2650 is one past the end, and gives an error and
    // no objective, not the first entry again.
    EXPECT_EQ(DealOf(kPerWeek), -1);
}

TEST_F(HolidayManagerTest, ChallengeLevelsDrawASeededChallengeAwayFromAlikeNeighbours) {
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    // The fourth argument lists the challenge levels counted from 1, while GetDealObjective takes
    // an index from 0. Level 8 is therefore asked for as 7 below.
    week->HandleEventStarted(50, {3, 13, 25, 40, 50}, {5, 17, 27, 38, 47}, {8}, {});
    auto first = manager->GetDealObjective(7);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->objectiveInfo, Info::Challenge);
    EXPECT_GE(first->dealNumber, 700);
    // The draw is seeded, so asking again must repeat the same challenge and not roll a new one.
    EXPECT_TRUE(first->Equals(*manager->GetDealObjective(7)));
    // Both challenge goals grouped with every normal goal: each candidate conflicts, one is still given.
    KivoHolidayEventsObjectiveGroup all;
    for (int id = 1; id <= kGoals + 2; ++id) all.objectives.push_back(data->objectiveGoalsLibrary[size_t(id - 1)]);
    // One group now holds all seven goals, so whichever goals the neighbouring levels play, both
    // challenges count as alike to them.
    groups->objectiveGroups = {all};
    ExpectErrors errors("No valid challenge objective candidates found for deal type ");
    auto forced = manager->GetDealObjective(7);
    // A failed search is logged but still yields a challenge: a level must not be left without an
    // objective.
    ASSERT_TRUE(forced);
    EXPECT_EQ(forced->objectiveInfo, Info::Challenge);
}

TEST_F(HolidayManagerTest, EasyObjectivesAvoidTheWeeksDealsAndAnEmptyPoolGivesNone) {
    Start(DateTime(2026, 3, 10, 12, 0, 0));
    auto easy = manager->GetEasyDealObjective();
    ASSERT_TRUE(easy);
    // Deal 900 lies outside the normal range, so it cannot clash with any deal of the week and is
    // the one possible answer.
    EXPECT_EQ(easy->dealNumber, 900);
    EXPECT_EQ(easy->objectiveInfo, Info::Eased);
    {
        // Its one deal is also this week's level 1: logged, and used all the same.
        manager->dealObjectivesSets[0].easyDealObjectives = {Objective(DealOf(1), 2, -1)};
        ExpectErrors errors("No unique easy deals found!");
        ASSERT_TRUE(manager->GetEasyDealObjective());
    }
    // Nothing to draw from: none, without drawing from the empty list.
    manager->dealObjectivesSets[0].easyDealObjectives.clear();
    EXPECT_FALSE(manager->GetEasyDealObjective());
}

// Adds an ad manager with settable parameters to the holiday fixture, for the tests of remotely
// replaced objectives.
class HolidayReplacementTest : public HolidayManagerTest {
  protected:
    void SetUp() override {
        // Runs first because it resets static state, which should not happen once the ad manager
        // has been made.
        HolidayManagerTest::SetUp();
        const BuiltInAdParams made = MakeAdManagerWithBuiltInParams();
        ads = made.ads, params = made.params;
    }
    KivoAdManager* ads = nullptr;
    KivoBuiltInAdParams* params = nullptr;
};

TEST_F(HolidayReplacementTest, AdParametersReplaceAnObjectiveOrItsDealNumber) {
    // The arguments are deal 345, goal 2 and stat value 3. The deal number is what the parameter
    // keys end in.
    Objective original(345, 2, 3);
    original.objectiveInfo = Info::Challenge;
    EXPECT_EQ(manager->GetReplacementKeyForObjectiveJSON(original, ""), "replaceObjectiveDealJSON_345");
    EXPECT_EQ(manager->GetReplacementKeyForObjectiveDealNumber(original, ""), "replaceObjectiveDealNumber_345");
    // Each row gives the two parameters, then the expected outcome. A number of -1, or the
    // objective's own 345, replaces nothing. JSON outranks the number: in the fourth row it
    // matches the original, so 400 is ignored and nothing counts as replaced.
    struct Case {
        const char* json;
        int number;
        bool found;
        int deal, value;
    } cases[] = {
        {"", 345, false, 345, 3},
        {"", -1, false, 345, 3},
        {"", 400, true, 400, 3},
        {R"({"dealNumber":345,"goalId":2,"statValue":3,"statSecondaryValue":-1})", 400, false, 345, 3},
        {R"({"dealNumber":345,"goalId":2,"statValue":4,"statSecondaryValue":-1})", -1, true, 345, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " / " + std::to_string(c.number));
        params->parameters = JsonValue::MakeObject();
        // An empty text leaves the key out altogether, so those rows test the number alone.
        if (*c.json) params->parameters.Set("replaceObjectiveDealJSON_345", c.json);
        params->parameters.Set("replaceObjectiveDealNumber_345", std::to_string(c.number));
        // Starts as the opposite of the expected answer, so the check passes only if the call
        // writes the flag in both outcomes.
        bool found = !c.found;
        auto answer = manager->ReplaceDealObjectiveIfNeeded(original, found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(answer->dealNumber, c.deal);
        EXPECT_EQ(answer->statValue, c.value);
        // The kind is not part of the JSON, so it has to be carried over from the original. Losing
        // it would turn a replaced challenge into a level of no kind.
        EXPECT_EQ(answer->objectiveInfo, Info::Challenge);
    }
    params->parameters.Set("replaceObjectiveDealJSON_345", "{not json");
    ExpectErrors errors("Attempted to parse invalid deal objective from adparams");
    bool found = true;
    // Broken JSON falls back to the original objective, and the flag that came in as true is
    // cleared.
    EXPECT_TRUE(manager->ReplaceDealObjectiveIfNeeded(original, found)->Equals(original));
    EXPECT_FALSE(found);
}

TEST_F(HolidayManagerTest, TheObjectiveRecordNamesComparesAndReadsItsLayout) {
    // A stat value of -1 means unset and is left out of the name: the first objective shows X
    // alone, the second, with -1 and 7, shows Y alone.
    EXPECT_EQ(Objective(345, 12, 3).name, "Goal ID: 12, Deal #345, X: 3");
    EXPECT_EQ(Objective(345, 12, -1, 7, "").ToString(), "Goal ID: 12, Deal #345, Y: 7");
    Objective a(1, 2, 3, 4, "x"), b(1, 2, 3, 4, "x");
    b.name = "other";
    b.objectiveInfo = Info::Eased;
    // Equality compares the numbers and the stat text but not the name or kind. A test that cares
    // about the kind has to compare it separately.
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(Objective(1, 2, 3, 4, "y")));
    manager->currentDealObjective = std::make_unique<Objective>(1, 2, 3, -1, "12");
    EXPECT_EQ(manager->GetCurrentDealLayout(), 12);
    manager->currentDealObjective->statStringValue = "";
    ExpectErrors errors("returned an invalid layout ID.");
    EXPECT_EQ(manager->GetCurrentDealLayout(), -1);
    manager->currentDealObjective->statStringValue = "12a";
    // The whole text must be a number; the leading 12 is not accepted by itself.
    EXPECT_EQ(manager->GetCurrentDealLayout(), -1);
}

TEST_F(HolidayManagerTest, TheDataAssetAnswersNoneForMissingSetsAndReadsMetadataLines) {
    {
        ExpectErrors errors({"allEventObjectives is null", "easyDealObjectives is an empty list",
                             "could not be found for deal type: 3."});
        // The fixture has one set, at deal type 0. For type 3 the getters answer with null, zero
        // or an empty list, so callers must check the result before using it.
        EXPECT_FALSE(data->GetEventObjectives(3));
        EXPECT_EQ(data->GetMaxObjectivesPerWeek(3), 0);
        EXPECT_FALSE(data->GetEasyDealObjectives(3));
        EXPECT_TRUE(data->GetChallengeDealObjectives(3).empty());
    }
    EXPECT_FALSE(data->GetObjectiveGoalFromGoalID(-1));
    EXPECT_EQ(data->GetObjectiveGoalFromGoalID(3)->goalID(), 3);
    // Lines end at \n alone, so the \r stays in the first text. A line counts only with a numeric
    // deal number and a tab after it, which drops abc and 13. Text after a second tab is ignored,
    // so 14 keeps just "last".
    auto map = KivoHolidayEventsData::ParseDealMetadata("12\tfirst\r\nabc\tskipped\n13\n14\tlast\textra");
    EXPECT_EQ(map, (std::map<int32_t, std::string>{{12, "first\r"}, {14, "last"}}));
    // One map per deal type, the position being the type. GetMetadata takes the deal number first
    // and the type second.
    data->dealMetadata = {map};
    EXPECT_EQ(data->GetMetadata(14, 0), "last");
    ExpectErrors errors("Deal metadata not found for deal number 14 and deal type 1");
    EXPECT_EQ(data->GetMetadata(14, 1), "");
}

TEST_F(HolidayManagerTest, SetsOfOtherSizesAreLoggedAndKept) {
    auto other = DataAsset::Create<KivoHolidayEventsObjectives>();
    other->maxObjectivesPerWeek = kPerWeek;
    // One normal objective against 2650 in the first set, and one tutorial against three.
    other->allDealObjectives = {Normal(0)};
    other->tutorialDealObjectives = {Normal(1)};
    other->easyDealObjectives = {Normal(2)};
    data->allEventObjectives.push_back(other);
    ExpectErrors errors("Holiday Events Data Error: Data sets contain different number of objectives");
    manager->LoadDealObjectives();
    // The mismatch is reported but does not stop loading, and neither set is dropped.
    EXPECT_EQ(manager->dealObjectivesSets.size(), 2u);
}

// ---- the schedule

TEST_F(HolidayManagerTest, ATuesdayRefreshQueuesTheNextWeekAndStartsTodaysAtItsHour) {
    manager->eventRefreshDayOfWeek = DayOfWeek::Tuesday;
    manager->eventRefreshHour = 9;
    // 10 March is itself the Tuesday, an hour before the refresh. Nothing is active yet, and the
    // week already queued is the one of 17 March.
    EXPECT_FALSE(Start(DateTime(2026, 3, 10, 8, 0, 0)));
    ASSERT_TRUE(manager->upcomingEvent());
    EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2026, 3, 17, 9, 0, 0));
    auto week = Start(DateTime(2026, 3, 10, 9, 0, 1));
    ASSERT_TRUE(week);
    EXPECT_EQ(week->GetEventStartTime(), DateTime(2026, 3, 10, 9, 0, 0));
    EXPECT_EQ(week->GetEventEndTime(), DateTime(2026, 3, 17, 9, 0, 0));
    // The definition belongs to the Sunday before the start, 8 March, although this week begins on
    // the 10th.
    EXPECT_EQ(week->eventDefinitionId(), 20260308);
    // The first level's objective was given at the start.
    ASSERT_TRUE(manager->currentDealObjective);
    EXPECT_EQ(manager->currentDealObjective->backingGoal()->currentGoalState(), KivoGoal::GoalState::InProgress);
}

TEST_F(HolidayManagerTest, AFridayArrivalJoinsTheWeekThatBeganOnTuesday) {
    manager->eventRefreshDayOfWeek = DayOfWeek::Tuesday;
    manager->eventRefreshHour = 9;
    auto week = Start(DateTime(2026, 3, 13, 15, 0, 0));
    ASSERT_TRUE(week);
    // A late arrival gets the week's real start, not the time of arrival, so the end stays on
    // Tuesday the 17th for everyone.
    EXPECT_EQ(week->GetEventStartTime(), DateTime(2026, 3, 10, 9, 0, 0));
    EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2026, 3, 17, 9, 0, 0));
    // Setting the clock back keeps the latest reading, and the week stays.
    clock->SetUtcNow(DateTime(2026, 3, 12, 15, 0, 0));
    Tick();
    EXPECT_EQ(manager->latestDateTimeEver, DateTime(2026, 3, 13, 15, 0, 0));
    EXPECT_EQ(manager->activeEvent(), week);
}

TEST_F(HolidayManagerTest, AWeekExpiresASecondAfterItsEndIntoTheArchiveAndTheQueuedOneStarts) {
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    // A recognisable value, followed below into the archive and the total of completed deals.
    week->SetEventProgress(7);
    Start(DateTime(2026, 3, 15, 0, 0, 0));
    // The end time itself, midnight on the 15th, still belongs to the old week. Expiry needs one
    // second more.
    EXPECT_EQ(manager->activeEvent(), week);
    EXPECT_FALSE(manager->expiredEvent());
    // A single status check both archives the old week and starts the queued one, so there is no
    // tick in between without an active week.
    auto next = Start(DateTime(2026, 3, 15, 0, 0, 1));
    EXPECT_EQ(manager->expiredEvent(), week);
    ASSERT_TRUE(next);
    EXPECT_NE(next, week);
    EXPECT_EQ(next->eventDefinitionId(), 20260315);
    ASSERT_EQ(manager->holidayEventArchiveCollection()->GetEventArchivesTyped().size(), 1u);
    EXPECT_EQ(manager->holidayEventArchiveCollection()->GetEventArchivesTyped()[0]->eventProgress(), 7);
    EXPECT_EQ(manager->GetNumDealsCompleted(), 7);
}

// The clock moved on past the queued week too while the app ran: the week that ended is archived once,
// and the week now running starts, not the ended one again from the reading before the move.
TEST_F(HolidayManagerTest, AClockMovedPastTheWeeksEndArchivesItOnceAndStartsTheCurrentWeek) {
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    // Sets the clock only, without At, so that the manager still holds the reading of 10 March
    // when the tick begins.
    clock->SetUtcNow(DateTime(2026, 3, 25, 12, 0, 0));
    Tick();
    EXPECT_EQ(manager->expiredEvent(), week);
    ASSERT_TRUE(manager->activeEvent());
    // 25 March is a Wednesday in the week of Sunday the 22nd. The queued week of the 15th has
    // passed as well and is skipped.
    EXPECT_EQ(manager->activeEvent()->eventDefinitionId(), 20260322);
    Tick();
    EXPECT_EQ(manager->expiredEvent(), week);
    // The second tick must find nothing left to expire, or the same week would be archived twice.
    EXPECT_EQ(manager->holidayEventArchiveCollection()->GetEventArchivesTyped().size(), 1u);
}

TEST_F(HolidayManagerTest, ADefinitionIsFoundByItsSundayElseByTheWeekIndex) {
    Shared<KivoHolidayEventDefinition> sunday = manager->GetEventDefinitionByStartDate(DateTime(2026, 1, 4));
    ASSERT_TRUE(sunday);
    EXPECT_EQ(sunday->definitionId(), 20260104);
    // Tuesday 6 January is taken back to its Sunday, the 4th, before the lookup.
    EXPECT_EQ(manager->GetEventDefinitionByStartDate(DateTime(2026, 1, 6, 9, 0, 0)), sunday);
    // 7 and 9 January 2024 have no definition of their own: week index 1 gives the list's first.
    EXPECT_EQ(manager->GetEventDefinitionByStartDate(DateTime(2024, 1, 7)), definitions->eventDefinitions[0]);
    EXPECT_EQ(manager->GetEventDefinitionByStartDate(DateTime(2024, 1, 9)), definitions->eventDefinitions[0]);
    // The result lies after the given time: 15:00 on a Sunday is already past that day's midnight
    // refresh, so the next one is a week later.
    EXPECT_EQ(manager->GetNextRefreshDate(DateTime(2026, 3, 8, 15, 0, 0)), DateTime(2026, 3, 15));
}

// ---- the layout and a won deal

TEST_F(HolidayManagerTest, RemoteLayoutValuesStandOnlyWhenAllPass) {
    using Values = std::vector<std::pair<const char*, int>>;
    // A layout that passes, with a map of 30 levels. Badges may use levels 1 to 30, decorations 2
    // to 29, and no level may hold both.
    const Values accepted = {
        {"saga_map_number_of_nodes", 30},    {"saga_map_badge_1_level", 3},       {"saga_map_badge_2_level", 10},
        {"saga_map_badge_3_level", 20},      {"saga_map_badge_4_level", 25},      {"saga_map_badge_5_level", 30},
        {"saga_map_decoration_1_level", 5},  {"saga_map_decoration_2_level", 12}, {"saga_map_decoration_3_level", 18},
        {"saga_map_decoration_4_level", 22}, {"saga_map_decoration_5_level", 28}};
    // Appends the changes after the accepted values. They are stored in order, so a repeated key
    // ends with the later value and each case differs from the accepted layout by one setting.
    auto with = [&](Values extra) {
        Values all = accepted;
        for (auto& e : extra) all.push_back(e);
        return all;
    };
    struct Case {
        const char* name;
        Values values;
        // Null marks a layout that must be accepted; otherwise this is part of the one report
        // expected.
        const char* report;
    } cases[] = {
        {"accepted", accepted, nullptr},
        {"no blocker", with({{"saga_map_blocker_level_distance", -1}}), nullptr},
        {"decoration on the last level", with({{"saga_map_decoration_5_level", 30}}),
         "\"saga_map_decoration_5_level : 30\" is outside the range expected: [2, 29]."},
        {"badge past the map", with({{"saga_map_badge_5_level", 31}}),
         "\"saga_map_badge_5_level : 31\" is outside the range expected: [1, 30]."},
        {"badges out of order", with({{"saga_map_badge_2_level", 3}}), "Make sure these values are defined in unique"},
        {"decoration on a badge", with({{"saga_map_decoration_2_level", 10}}),
         "\"saga_map_decoration_2_level : 10\"  was already assigned to one of the badges."},
        {"blocker distance 0", with({{"saga_map_blocker_level_distance", 0}}),
         "-1 for no blocker or a value greater than 1."},
        {"blocker without exclusions", with({{"saga_map_blocker_level_distance", 4}}),
         "\"saga_map_blocker_exclude_start_level : 0\" is outside the range."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of reports is static and keeps growing across the cases, so each one is
        // measured from its own starting count.
        const size_t before = KivoFirebaseCrashlyticsHandler::pendingExceptions().size();
        FirebaseRemoteConfig config;
        for (const auto& [key, value] : c.values) config.fallbackCache.Set(key, AnalyticsValue(std::to_string(value)));
        manager->TryLoadSagaMapRemoteConfigValues(&config);
        const auto& all = KivoFirebaseCrashlyticsHandler::pendingExceptions();
        if (!c.report) {
            EXPECT_EQ(all.size(), before);
            EXPECT_EQ(manager->GetNumDealsForNextEvent(), 30);
            EXPECT_EQ(manager->GetBadgeLevelsForNextEvent(), (Levels{3, 10, 20, 25, 30}));
            EXPECT_EQ(manager->GetDecorationLevelsForNextEvent(), (Levels{5, 12, 18, 22, 28}));
            // Holds both with the key absent and with an explicit -1: either way there is no
            // blocker.
            EXPECT_EQ(manager->GetBlockerDefinitionForNextEvent().blockerLevelsDistance, -1);
        } else {
            ASSERT_EQ(all.size(), before + 1);
            EXPECT_NE(all.back().message.find(c.report), std::string::npos) << all.back().message;
            // A rejected layout goes back to the defaults as a whole. The two accepted cases
            // before had set 30 levels, so 50 here also shows that an earlier layout is not kept.
            EXPECT_EQ(manager->GetNumDealsForNextEvent(), 50);
            EXPECT_EQ(manager->GetBadgeLevelsForNextEvent(), (Levels{3, 13, 25, 40, 50}));
        }
    }
}

TEST_F(HolidayManagerTest, TheBadgeIsTheHighestBadgeLevelReached) {
    struct Case {
        int progress;
        Status status;
    } cases[] = {{0, Status::NONE},         {2, Status::NONE},         {3, Status::FirstBadge},
                 {24, Status::SecondBadge}, {49, Status::FourthBadge}, {50, Status::FifthBadge}};
    // The default badge levels are 3, 13, 25, 40 and 50. Progress 24 has passed 13 but not 25, so
    // it gives the second badge.
    for (const Case& c : cases) EXPECT_EQ(manager->GetBadgeStatusForLevel(c.progress), c.status) << c.progress;
    manager->dealsToBadgeStatus = {1, 2, 3, 4, 5, 6};
    ExpectErrors errors("KivoHolidayEventBadgeStatus does not support 6 badges");
    // A sixth level has no status to match it: the problem is logged and the answer stays at the
    // fifth badge.
    EXPECT_EQ(manager->GetBadgeStatusForLevel(6), Status::FifthBadge);
}

TEST_F(HolidayManagerTest, AWonDealRaisesProgressAndBadgeAwardsTheGoalAndArmsTheBlocker) {
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    week->blockerDefinition().SetBlockerLevel(11);
    // Eight levels done makes level 9 the highest unlocked, two wins short of the blocker.
    week->SetEventProgress(8);
    manager->OnDealComplete();
    EXPECT_EQ(week->GetEventProgress(), 9);
    EXPECT_EQ(week->rewardsStatus()->badgeStatus, Status::FirstBadge);
    EXPECT_EQ(manager->currentDealObjective->backingGoal()->currentGoalState(), KivoGoal::GoalState::Awarded);
    // Progress 9 unlocks level 10, still below the blocker at 11, so its timer must not run yet.
    EXPECT_EQ(week->blockerDefinition().blockerTimerState(), KivoSagaMapBlockerDefinition::BlockerState::NotStarted);
    manager->OnDealComplete();
    EXPECT_EQ(manager->highestUnlockedLevel(), 11);
    EXPECT_EQ(week->blockerDefinition().blockerTimerState(), KivoSagaMapBlockerDefinition::BlockerState::InProgress);
    // The blocker lifts at the next midnight, not a full day later: started at noon on the 10th,
    // it ends after twelve hours.
    EXPECT_EQ(week->blockerDefinition().blockerUnblockTime(), DateTime(2026, 3, 11, 0, 0, 0));
    // The next level's objective is given anew once the last one was awarded.
    const int32_t before = manager->currentDealObjective->dealNumber;
    manager->AssignNextDealObjective();
    // The objective held until now was given at the start for index 0. Progress is now 10, so the
    // new one is read ten positions further on.
    EXPECT_EQ(manager->currentDealObjective->dealNumber, before + 10);
    // The last level completes the week, and a further win leaves it there.
    week->SetEventProgress(49);
    manager->OnDealComplete();
    EXPECT_TRUE(week->IsEventCompleted());
    manager->OnDealComplete();
    EXPECT_EQ(week->GetEventProgress(), 50);
    EXPECT_EQ(week->rewardsStatus()->badgeStatus, Status::FifthBadge);
    // The badge rose from first to fifth within the week, yet the week counts as one reward.
    EXPECT_EQ(manager->GetNumRewardsEarned(), 1);
}

TEST_F(HolidayManagerTest, TutorialsEndWhenTheirWeekPassesTheTutorialLevelsOrAnotherWeekStarts) {
    manager->tutorialsAreActive = true;
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    EXPECT_EQ(manager->currentDealObjective->dealNumber, 500);
    manager->OnEventGameDealt();
    // Dealing a game records which week the tutorials began in; the second half of this test
    // depends on it.
    EXPECT_EQ(manager->tutorialStartedDefinitionID, 20260308);
    EXPECT_TRUE(week->HasEventBeenAttempted());
    week->SetEventProgress(1);
    manager->OnDealComplete();
    // Progress is now 2, with the third tutorial level still to play. The next win makes it 3, the
    // length of the tutorial list, and ends them.
    EXPECT_TRUE(manager->tutorialsAreActive);
    manager->OnDealComplete();
    EXPECT_FALSE(manager->tutorialsAreActive);
    // Recorded in one week, a start with another ends them too.
    manager->tutorialsAreActive = true;
    Start(DateTime(2026, 3, 15, 0, 0, 1));
    // The recorded week is still 20260308 while the one starting is 20260315, and that difference
    // alone ends the tutorials.
    EXPECT_FALSE(manager->tutorialsAreActive);
}

// ---- saving

TEST_F(HolidayManagerTest, SaveAndLoadRoundTripTheWeekTheObjectiveAndTheFlags) {
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    week->SetEventProgress(4);
    manager->numReplaysOfCurrentObjective = 1;
    manager->tutorialStartedDefinitionID = 20260308;
    // The kind is a set of flags. Two at once show that the combined value, 6, is saved and not
    // just one of them.
    manager->currentDealObjective->objectiveInfo = Info::Normal | Info::Eased;
    // Copied by value, because the manager and its objective are destroyed below.
    const Objective saved = *manager->currentDealObjective;
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    EXPECT_EQ(store.GetInt("HolidayEventsCurrentDealObjective.ObjectiveInfo", 0), 6);
    EXPECT_EQ(store.GetInt("HolidayEventsNumActive", 0), 1);

    SceneManager::instance().Reset();
    // Together with the scene reset this imitates a restart: just the store and the content assets
    // carry over. The reset comes before the clock is set again.
    StaticReset::RunAll();
    Clock::Set(clock);
    manager = Node::Create("Holiday")->AddComponent<Manager>();
    manager->_holidayEventsData = data;
    manager->eventDefinitionCollection = definitions;
    manager->LoadMyData(store);
    ASSERT_TRUE(manager->activeEvent());
    EXPECT_EQ(manager->activeEvent()->GetEventProgress(), 4);
    ASSERT_TRUE(manager->currentDealObjective);
    EXPECT_TRUE(manager->currentDealObjective->Equals(saved));
    // Equals ignores the kind, so it needs a check of its own.
    EXPECT_EQ(manager->currentDealObjective->objectiveInfo, Info::Normal | Info::Eased);
    // The goal has to be built again at load from the saved goal id; without it the objective
    // could not be tracked.
    EXPECT_TRUE(manager->currentDealObjective->backingGoal());
    EXPECT_EQ(manager->numReplaysOfCurrentObjective, 1);
    // A load without this key gives true, so false here proves the flag came from the store.
    EXPECT_FALSE(manager->tutorialsAreActive);
    EXPECT_EQ(manager->tutorialStartedDefinitionID, 20260308);
    EXPECT_EQ(manager->latestDateTimeEver, DateTime(2026, 3, 10, 12, 0, 0));
}

TEST_F(HolidayManagerTest, MissingKeysLoadAsANewPlayerAndAKindlessObjectiveIsRepaired) {
    KivoDictionaryStorage empty;
    clock->SetUtcNow(DateTime(2026, 4, 1, 8, 0, 0));
    manager->LoadMyData(empty);
    EXPECT_TRUE(manager->tutorialsAreActive);
    EXPECT_EQ(manager->tutorialStartedDefinitionID, -1);
    // With no saved reading, the latest one starts from the current clock.
    EXPECT_EQ(manager->latestDateTimeEver, DateTime(2026, 4, 1, 8, 0, 0));
    EXPECT_FALSE(manager->currentDealObjective);

    // A saved week whose objective has no kind and sits one past a challenge level.
    auto week = Start(DateTime(2026, 4, 1, 9, 0, 0));
    ASSERT_TRUE(week);
    week->HandleEventStarted(50, {3, 13, 25, 40, 50}, {5, 17, 27, 38, 47}, {8}, {});
    // Eight levels done makes level 9 the highest unlocked, one past the challenge at level 8.
    week->SetEventProgress(8);
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    // Imitates a save in which the kind was not written. Loading gives Unknown, and the repair
    // waits for the first update.
    store.DeleteKey("HolidayEventsCurrentDealObjective.ObjectiveInfo");
    manager->defaultEnableChallengeLevels = true;
    manager->LoadMyData(store);
    ASSERT_TRUE(manager->currentDealObjective);
    EXPECT_EQ(manager->currentDealObjective->objectiveInfo, Info::Unknown);
    // No game in progress: the level played is the one before the highest unlocked, level 8.
    manager->DoFirstUpdate();
    EXPECT_EQ(manager->currentDealObjective->objectiveInfo, Info::Challenge);
}

TEST_F(HolidayManagerTest, AnObjectiveWhoseGoalHasNoTemplateIsDroppedAtLoad) {
    ASSERT_TRUE(Start(DateTime(2026, 3, 10, 12, 0, 0)));
    // The library holds ids 1 to 7, so 99 is saved without complaint but finds no template when
    // loaded. The whole objective is then dropped, not kept without a goal.
    manager->currentDealObjective->goalId = 99;
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    manager->LoadMyData(store);
    EXPECT_FALSE(manager->currentDealObjective);
}

}  // namespace
