// Goal statistics that hang on optional features: the weekly-event goal's once-a-week admission,
// its saved keys and the won deal that earns it, and what each feature's statistic answers while
// its manager is absent. The small table's reflection is in StreakStatTests.cpp.
#include "support/DormantFixture.h"

#include "cardtable/deals/KivoDealDescription.h"
#include "cardtable/logic/TestLogic.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/model/KivoGoal.h"
#include "goals/model/KivoGoalStats.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {

class WeeklyGoalStatTest : public DormantFixture {
  protected:
    void SetUp() override {
        DormantFixture::SetUp();
        LayDormant("weekly");
        weekly = KivoWeeklyEventsManager::instance();
        ASSERT_TRUE(weekly);
        Week(DateTime(2026, 3, 11));
        goals = Node::Create("Goals")->AddComponent<KivoGoalsManager>();
        goals->currentGoals.resize(3);
        stat = DataAsset::Create<KivoGoalStatWinWeeklyEventGame>();
        stat->setName("WinWeeklyEventGame");
    }
    void TearDown() override {
        DestroyImmediate(&goals->node());
        DormantFixture::TearDown();
    }
    void Week(const DateTime& date) { weekly->sessionStartDate = date; }
    // Puts a goal whose first statistic carries this one's name into the Medium slot, or empties it.
    void Offered(bool offered) {
        if (!offered) {
            goals->currentGoals[1] = nullptr;
            return;
        }
        auto goal = DataAsset::Create<KivoGoal>();
        auto copy = DataAsset::Create<KivoGoalStatWinWeeklyEventGame>();
        copy->setName(stat->name());
        goal->stats.push_back(copy);
        goals->currentGoals[1] = goal;
    }

    Ref<KivoWeeklyEventsManager> weekly;
    KivoGoalsManager* goals = nullptr;
    Shared<KivoGoalStatWinWeeklyEventGame> stat;
};

TEST_F(WeeklyGoalStatTest, TheGoalIsAdmittedOnceAWeekAndAgainInTheNextWeek) {
    const int32_t week = weekly->GetCurrentWeekIndex();
    // A new week admits it and remembers the week.
    EXPECT_TRUE(stat->RequirementsForAllowingGoalMet());
    EXPECT_EQ(stat->eventIdWhenGivenGoal, week);
    // Same week, not yet in the slot: still admitted.
    EXPECT_TRUE(stat->RequirementsForAllowingGoalMet());
    // Once seen in the Medium slot it is given for this week and refused from then on.
    Offered(true);
    EXPECT_FALSE(stat->RequirementsForAllowingGoalMet());
    EXPECT_TRUE(stat->hasGivenWeeklyEventGoal);
    Offered(false);
    EXPECT_FALSE(stat->RequirementsForAllowingGoalMet());
    // The next week admits it again.
    Week(DateTime(2026, 3, 18));
    EXPECT_TRUE(stat->RequirementsForAllowingGoalMet());
    EXPECT_FALSE(stat->hasGivenWeeklyEventGoal);
    EXPECT_EQ(stat->eventIdWhenGivenGoal, week + 1);
}

TEST_F(WeeklyGoalStatTest, AGoalStillShownFromTheWeekBeforeDoesNotUseUpTheNewWeek) {
    EXPECT_TRUE(stat->RequirementsForAllowingGoalMet());
    Offered(true);
    Week(DateTime(2026, 3, 18));
    // The slot still holds last week's goal as the week turns: it is marked as left over...
    EXPECT_TRUE(stat->RequirementsForAllowingGoalMet());
    EXPECT_TRUE(stat->existingGoalFromPreviousEvent);
    // ...so the next look clears the mark instead of giving this week's goal.
    EXPECT_TRUE(stat->RequirementsForAllowingGoalMet());
    EXPECT_FALSE(stat->existingGoalFromPreviousEvent);
    EXPECT_FALSE(stat->hasGivenWeeklyEventGoal);
    EXPECT_FALSE(stat->RequirementsForAllowingGoalMet());
}

TEST_F(WeeklyGoalStatTest, ItAsksForAWeeklyDealAndKeepsItsWeekUnderItsOwnKeys) {
    KivoDealDescription description;
    EXPECT_TRUE(stat->GetRequiredDealDescription(description));
    EXPECT_EQ(description.dealType, KivoDealBase::Type::WeeklyEvent);

    stat->hasGivenWeeklyEventGoal = true;
    stat->eventIdWhenGivenGoal = 11;
    KivoDictionaryStorage store;
    stat->SaveMyData(store);
    EXPECT_TRUE(store.GetBool("WeeklyEventGoal", false));
    EXPECT_EQ(store.GetInt("EventIndexWhenGivenGoal", -5), 11);
    auto loaded = DataAsset::Create<KivoGoalStatWinWeeklyEventGame>();
    loaded->LoadMyData(store);
    EXPECT_TRUE(loaded->hasGivenWeeklyEventGoal);
    EXPECT_EQ(loaded->eventIdWhenGivenGoal, 11);
    // A fresh store loads week 0, not the code's -1.
    KivoDictionaryStorage empty;
    loaded->LoadMyData(empty);
    EXPECT_EQ(loaded->eventIdWhenGivenGoal, 0);
}

TEST_F(WeeklyGoalStatTest, AWonWeeklyDealEarnsAGoalGivenBeforeTheFeatureWentOff) {
    auto* logic = Node::Create("Logic")->AddComponent<TestLogic>();
    auto won = [&](KivoDealBase::Type type) {
        logic->player->setCurrDealBase(MakeDeal(type));
        return stat->EvaluateGameWin(logic);
    };
    EXPECT_TRUE(won(KivoDealBase::Type::WeeklyEvent));
    EXPECT_FALSE(won(KivoDealBase::Type::Random));
    // The events hub takes the weekly feature over: no new goal is offered, but the one in play
    // is still earned by its deal.
    Node* hub = Node::Create("Hub");
    hub->AddComponent<KivoEventsHubManager>();
    ASSERT_FALSE(KivoWeeklyEventsManager::IsFeatureAvailable());
    EXPECT_FALSE(stat->RequirementsForAllowingGoalMet());
    EXPECT_TRUE(won(KivoDealBase::Type::WeeklyEvent));
    DestroyImmediate(hub);
    DestroyImmediate(&logic->node());
}

TEST(FeatureGoalStats, WithoutTheirManagersTheyRefuseTheirGoals) {
    StaticReset::RunAll();
    auto weekly = DataAsset::Create<KivoGoalStatWinWeeklyEventGame>();
    weekly->eventIdWhenGivenGoal = 7;
    weekly->hasGivenWeeklyEventGoal = true;
    EXPECT_FALSE(weekly->RequirementsForAllowingGoalMet());
    EXPECT_EQ(weekly->eventIdWhenGivenGoal, -1);
    EXPECT_FALSE(weekly->hasGivenWeeklyEventGoal);
    EXPECT_FALSE(weekly->EvaluateGameWin(nullptr));

    auto holiday = DataAsset::Create<KivoGoalStatWinHolidayEventGame>();
    EXPECT_FALSE(holiday->RequirementsForAllowingGoalMet());
    KivoDealDescription description;
    EXPECT_TRUE(holiday->GetRequiredDealDescription(description));
    EXPECT_EQ(description.dealType, KivoDealBase::Type::HolidayEvent);

    auto trophy = DataAsset::Create<KivoGoalStatEarnTrophy>();
    trophy->trophyToEarn = KivoDailyChallengeTrophyType::Silver;
    EXPECT_FALSE(trophy->RequirementsForAllowingGoalMet());
    EXPECT_FALSE(trophy->EvaluateGameWin(nullptr));
    std::vector<std::string> parameters;
    trophy->GetDescriptionFormatParams(parameters);
    EXPECT_EQ(parameters, std::vector<std::string>{"Silver"});

    auto puzzle = DataAsset::Create<KivoGoalStatCompletePuzzle>();
    EXPECT_FALSE(puzzle->RequirementsForAllowingGoalMet());
    EXPECT_FALSE(puzzle->EvaluateGameWin(nullptr));
}

}  // namespace
