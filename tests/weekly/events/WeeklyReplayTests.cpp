// A failed weekly objective: replayed once, then traded for an easy deal that none of the week's
// levels plays; the ad parameters that put another objective or deal number in a level's place; the
// wait of a new player before the first week; the objective's value in its goal's progress stats;
// and the target time drawn from the player's own average.
#include <gtest/gtest.h>

#include "ads/KivoAdManager.h"
#include "ads/params/KivoAdParamsProvider.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/end/EndTestLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "goals/model/KivoGoalStatInt.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "support/Testing.h"
#include "support/ui/BuiltInAdParams.h"
#include "weekly/events/data/KivoWeeklyEventsData.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/objectives/KivoDealObjectiveStatAverageTime.h"

REFLECT(EndLogic) {}

namespace {

class Statistics : public KivoStatistics {
  public:
    using KivoStatistics::KivoStatistics;
};

class WeeklyLogic : public EndLogic {
    CORVANE_OBJECT(WeeklyLogic, EndLogic)
  public:
    Statistics statistics{{MakeShared<KivoStatistics::AverageTimeRecord>("weeklyTime")}};
    KivoStatistics* statisticsBase() const override { return const_cast<Statistics*>(&statistics); }
    void DealGame(Shared<KivoDealBase> deal, bool isReplay) override {
        calls.push_back(std::string(isReplay ? "replay " : "deal ") + (deal ? EnumName(deal->type) : "none"));
    }
    void DealWeeklyEventGame() override { calls.push_back("weekly"); }
};

class WeeklyGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(WeeklyGameManager, KivoGameManagerBase)
  public:
    WeeklyLogic* logic = nullptr;
    KivoGameLogic* gameLogicBase() const override { return logic; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppTitle() override { return "Corvane"; }
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

}  // namespace

REFLECT(WeeklyLogic) {}
REFLECT(WeeklyGameManager) {}

namespace {

using Manager = KivoWeeklyEventsManager;

class WeeklyReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Clock::Set(std::make_shared<ManualClock>(DateTime(2022, 1, 18, 12, 0, 0, DateTimeKind::Utc)));
        Random::SetShared(3);
        logic = Node::Create("Logic")->AddComponent<WeeklyLogic>();
        logic->setEnabled(false);
        logic->player->setCurrDealBase(MakeShared<EndDeal>(DealType::WeeklyEvent));
        game = Node::Create("GameManager")->AddComponent<WeeklyGameManager>();
        game->setEnabled(false);
        game->logic = logic;

        auto data = DataAsset::Create<KivoWeeklyEventsData>();
        for (int id : {7, 8}) {
            auto goal = DataAsset::Create<KivoObjectiveGoal>();
            goal->_goalID = id;
            data->objectiveGoalsLibrary.push_back(goal);
        }
        auto objectives = DataAsset::Create<KivoWeeklyEventsObjectives>();
        objectives->maxObjectivesPerWeek = 60;
        // Entry i plays deal 1000 + i; the week of 18 January 2022 (index 2) takes entries 20 to 29.
        for (int i = 0; i < 53 * 10; ++i) objectives->allDealObjectives.emplace_back(1000 + i, 7, -1);
        // Two easy deals that are also levels of the week, one that is not.
        for (int deal : {1020, 1025, 4242}) objectives->easyDealObjectives.emplace_back(deal, 8, -1);
        data->allEventObjectives.push_back(objectives);

        manager = Node::Create("Weekly")->AddComponent<Manager>();
        manager->weeklyEventsData = data;
        manager->defaultBadgeLevels = manager->dealsToBadgeStatus;
        manager->SetFirebaseSagaMapValueToDefaultValue();
        manager->LoadDealObjectives();
        manager->latestDateTimeEver = DateTime(2022, 1, 18, 12, 0, 0);
        manager->nextEventRefreshTime = DateTime(2022, 1, 16);  // the week before is over
        manager->RefreshEventIfNeeded(false);
        ASSERT_EQ(manager->GetCurrentDealNumber(), 1020);
        manager->OnWeeklyEventGameDealt();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    KivoGoal::GoalState State() const { return manager->currentDealObjective->backingGoal->currentGoalState(); }

    WeeklyLogic* logic = nullptr;
    WeeklyGameManager* game = nullptr;
    Manager* manager = nullptr;
};

TEST_F(WeeklyReplayTest, TheFirstFailureReplaysTheSecondEasesAndTheThirdReplaysTheEasyDeal) {
    ASSERT_EQ(State(), KivoGoal::GoalState::InProgress);
    EXPECT_FALSE(manager->WillNextDealEase());
    manager->ReplayOrEaseDealObjective();
    EXPECT_EQ(logic->calls, (Calls{"replay WeeklyEvent"}));
    EXPECT_EQ(manager->GetCurrentDealNumber(), 1020);
    EXPECT_TRUE(manager->WillNextDealEase());

    // No easy deal may be one of the week's levels: only 4242 will do, whatever the draw.
    manager->ReplayOrEaseDealObjective();
    EXPECT_EQ(logic->calls, (Calls{"replay WeeklyEvent", "weekly"}));
    EXPECT_EQ(manager->GetCurrentDealNumber(), 4242);
    ASSERT_TRUE(manager->currentDealObjective->backingGoal);
    EXPECT_EQ(manager->currentDealObjective->backingGoal->goalID(), 8);
    EXPECT_EQ(State(), KivoGoal::GoalState::InProgress);
    EXPECT_EQ(manager->numReplaysOfCurrentObjective, 0);

    manager->ReplayOrEaseDealObjective();
    EXPECT_EQ(logic->calls, (Calls{"replay WeeklyEvent", "weekly", "replay WeeklyEvent"}));
    EXPECT_EQ(manager->GetCurrentDealNumber(), 4242);
    EXPECT_TRUE(manager->eventStarted);
}

TEST_F(WeeklyReplayTest, AnObjectiveNoLongerInPlayReplaysTheDealAsAnOrdinaryOne) {
    manager->currentDealObjective->backingGoal->setCurrentGoalState(KivoGoal::GoalState::Awarded);
    manager->ReplayOrEaseDealObjective();
    EXPECT_EQ(logic->calls, (Calls{"replay Random"}));
}

class WeeklyReplacementTest : public WeeklyReplayTest {
  protected:
    void SetUp() override {
        WeeklyReplayTest::SetUp();
        const BuiltInAdParams made = MakeAdManagerWithBuiltInParams();
        ads = made.ads, params = made.params;
    }
    KivoAdManager* ads = nullptr;
    KivoBuiltInAdParams* params = nullptr;
};

TEST_F(WeeklyReplacementTest, AdParametersReplaceAnObjectiveOrOnlyItsDealNumber) {
    const KivoDealObjective original(42, 7, 90);
    EXPECT_EQ(manager->GetReplacementKeyForObjectiveJSON(original, ""), "replaceObjectiveDealJSON_42");
    EXPECT_EQ(manager->GetReplacementKeyForObjectiveDealNumber(original, ""), "replaceObjectiveDealNumber_42");
    struct Case {
        const char* json;
        int number;
        bool found;
        int deal, goal, value;
    } cases[] = {
        {"", 42, false, 42, 7, 90},  // the same deal number
        {"", -1, false, 42, 7, 90},
        {"", 43, true, 43, 7, 90},  // the deal number alone
        // Equal in all but the name: no replacement, and the deal-number parameter is not read.
        {R"({"name":"another","dealNumber":42,"goalId":7,"statValue":90,"statSecondaryValue":-1})", 43, false, 42, 7,
         90},
        {R"({"dealNumber":44,"goalId":8,"statValue":60})", -1, true, 44, 8, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " / " + std::to_string(c.number));
        params->parameters = JsonValue::MakeObject();
        if (*c.json) params->parameters.Set("replaceObjectiveDealJSON_42", c.json);
        params->parameters.Set("replaceObjectiveDealNumber_42", std::to_string(c.number));
        bool found = !c.found;
        auto answer = manager->ReplaceDealObjectiveIfNeeded(original, found);
        ASSERT_TRUE(answer);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(answer->dealNumber, c.deal);
        EXPECT_EQ(answer->goalId, c.goal);
        EXPECT_EQ(answer->statValue, c.value);
        EXPECT_FALSE(answer->backingGoal);  // the caller attaches it
    }
    params->parameters.Set("replaceObjectiveDealJSON_42", "{not json");
    ExpectErrors errors("Attempted to parse invalid deal objective from adparams");
    bool found = true;
    EXPECT_TRUE(manager->ReplaceDealObjectiveIfNeeded(original, found)->Equals(original));
    EXPECT_FALSE(found);
}

TEST_F(WeeklyReplacementTest, AFailedObjectiveWithAReplacementIsDealtInItsPlaceKeepingItsState) {
    params->parameters.Set("replaceObjectiveDealNumber_1020", "3100");
    manager->ReplayOrEaseDealObjective();
    EXPECT_EQ(logic->calls, (Calls{"weekly"}));
    EXPECT_EQ(manager->GetCurrentDealNumber(), 3100);
    ASSERT_TRUE(manager->currentDealObjective->backingGoal);
    EXPECT_EQ(State(), KivoGoal::GoalState::InProgress);
    EXPECT_EQ(manager->numReplaysOfCurrentObjective, 1);
}

TEST_F(WeeklyReplayTest, ANewPlayerWaitsForTheWeekAfterInstallingOrForSevenDays) {
    struct Case {
        bool oldLockout;
        DateTime installed;
        DateTime start;
    };
    const Case cases[] = {
        {true, DateTime(2022, 1, 12, 9, 0, 0), DateTime(2022, 1, 16)},   // a Wednesday: the coming Sunday
        {true, DateTime(2022, 1, 15, 23, 0, 0), DateTime(2022, 1, 23)},  // a Saturday: a day is too little
        {true, DateTime(2022, 1, 16, 0, 0, 0), DateTime(2022, 1, 23)},   // a Sunday: the next one
        {false, DateTime(2022, 1, 15, 23, 0, 0), DateTime(2022, 1, 22, 23, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed.ToString());
        game->isFreshInstall = true;
        game->freshInstallDateTime = c.installed;
        manager->useOldEventLockout = c.oldLockout;
        KivoDictionaryStorage empty;
        manager->LoadMyData(empty);
        manager->DoFirstUpdate();
        EXPECT_EQ(manager->delayedStartDate, c.start);
    }
    // Now is Tuesday 18 January: a start on the 22nd still waits; once passed the wait is over for good.
    EXPECT_TRUE(manager->ShouldWeeklyEventsBeDelayed());
    manager->ForceDelayedStartHasPassed();
    EXPECT_FALSE(manager->ShouldWeeklyEventsBeDelayed());
    // A returning player keeps the saved date.
    game->isFreshInstall = false;
    manager->delayedStartHasPassed = false;
    manager->delayedStartDate = DateTime(2022, 1, 2);
    manager->DoFirstUpdate();
    EXPECT_EQ(manager->delayedStartDate, DateTime(2022, 1, 2));
    EXPECT_FALSE(manager->ShouldWeeklyEventsBeDelayed());
}

TEST_F(WeeklyReplayTest, ThePassedWaitIsSavedAndAClockSetBackCannotBringItBack) {
    manager->delayedStartDate = DateTime(2022, 1, 16);  // already behind the clock
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    EXPECT_TRUE(store.GetBool("DelayStartHasPassed", false));
    // The clock went back behind the start: the saved date moves to now, and nothing waits.
    Clock::Set(std::make_shared<ManualClock>(DateTime(2022, 1, 10, 12, 0, 0, DateTimeKind::Utc)));
    game->gameLastRanDateTime = DateTime(2022, 1, 18, 12, 0, 0);
    manager->LoadMyData(store);
    EXPECT_TRUE(manager->delayedStartHasPassed);
    EXPECT_EQ(manager->delayedStartDate, DateTime(2022, 1, 10, 12, 0, 0));
    EXPECT_FALSE(manager->ShouldWeeklyEventsBeDelayed());
}

// An objective's value goes to every stat its goal counts progress by, whether it carries progress
// over from game to game or only shows it; a stat that counts for neither keeps its own target.
TEST_F(WeeklyReplayTest, AnObjectivesValueGoesToEachStatItsGoalCountsProgressBy) {
    auto goal = DataAsset::Create<KivoObjectiveGoal>();
    goal->_goalID = 9;
    for (int i = 0; i < 3; ++i) {
        auto stat = DataAsset::Create<KivoGoalStatInt>();
        stat->setTarget(1);
        goal->stats.push_back(stat);
    }
    goal->stats[0]->_isProgressive = true;
    goal->stats[1]->useStatProgress = true;
    manager->weeklyEventsData->objectiveGoalsLibrary.push_back(goal);

    KivoDealObjective objective(42, 9, 5);
    objective.RetrieveBackingGoal(false);
    ASSERT_TRUE(objective.backingGoal);
    std::vector<int> targets;
    for (const auto& stat : objective.backingGoal->stats) targets.push_back(stat.As<KivoGoalStatInt>()->target());
    EXPECT_EQ(targets, (std::vector<int>{5, 5, 1}));
    EXPECT_EQ(objective.backingGoal->GetProgressMaxValue(), 5);
}

class AverageTime : public KivoDealObjectiveStatAverageTime {
  public:
    std::string GetRecordKey(int32_t) override { return "weeklyTime"; }
};

TEST_F(WeeklyReplayTest, TheTargetTimeFollowsThePlayersAverageOnceItHoldsEnoughGames) {
    AverageTime stat;
    stat.timeConfigs = {AverageTimeValues{100, 90, 60}};
    KivoStatistics::AverageRecord& record = *logic->statistics.GetAverageRecord("weeklyTime");
    for (int i = 0; i < 9; ++i) record.Update(i % 2 ? 99 : 101);
    stat.ImportStatValueFromDealObjective(120, -1, "", 0);
    EXPECT_EQ(stat.target(), 130);  // nine games: the type's default average, 100
    record.Update(40);              // a tenth: the player's own average, 94.1, rounds to 94
    stat.ImportStatValueFromDealObjective(120, -1, "", 0);
    EXPECT_EQ(stat.target(), 125);  // 120 + 94 - 90 = 124, up to a multiple of five
    stat.ImportStatValueFromDealObjective(20, -1, "", 0);
    EXPECT_EQ(stat.target(), 60);  // never below the type's minimum

    stat.ImportStatValueFromDealObjective(120, -1, "", 0);
    KivoDictionaryStorage store;
    stat.SaveMyData(store);
    EXPECT_EQ(store.GetInt("GoalTime", 0), 125);
    AverageTime loaded;
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.target(), 125);
}

}  // namespace
