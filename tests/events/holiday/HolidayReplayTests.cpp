// A failed holiday objective: replayed once, then traded for an easy one, or played again when
// there is no easy one; outside the event the deal goes on as an ordinary one.
#include <gtest/gtest.h>

#include "cardtable/end/EndTestLogic.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"
#include "support/Testing.h"

// Sets up a running holiday week on a pinned clock with an objective already dealt, then reports
// failures to the events manager to see which deal it asks for. The test table deals nothing: it
// appends a text for each request to `calls`, so a test compares the whole sequence of requests
// and then the objective the manager holds. The fixture builds the content in memory, hands it to
// the manager and starts the week before a test body runs. Between two failures the state lives in
// the manager's current objective and its replay count.
REFLECT(EndLogic) {}

namespace {

using Objective = KivoHolidayEventDealObjective;
using Info = HolidayEventObjectiveInfo;

// Neither override calls its base, so the player's current deal stays the one SetUp gave it and a
// request leaves only its text. The text is the kind of request and then the deal type, as in
// "replay HolidayEvent"; a null deal is written as "none".
class HolidayLogic : public EndLogic {
    CORVANE_OBJECT(HolidayLogic, EndLogic)
  public:
    void DealGame(Shared<KivoDealBase> deal, bool isReplay) override {
        calls.push_back(std::string(isReplay ? "replay " : "deal ") + (deal ? EnumName(deal->type) : "none"));
    }
    void DealHolidayEventGame() override { calls.push_back("holiday"); }
};

}  // namespace

REFLECT(HolidayLogic) {}

namespace {

class HolidayReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Clock::Set(std::make_shared<ManualClock>(DateTime(2026, 3, 10, 12, 0, 0)));
        auto data = DataAsset::Create<KivoHolidayEventsData>();
        // A look for each badge, as content has: the map asks for them.
        for (int badge = 1; badge <= 5; ++badge) {
            data->sagaMapBadgeNodeConfig.sagaMapBadgeConfigs.emplace_back();
            data->sagaMapBadgeNodeConfig.sagaMapBadgeConfigs.back().badgeStatus = KivoHolidayEventBadgeStatus(badge);
        }
        for (int id = 1; id <= 2; ++id) {
            auto goal = DataAsset::Create<KivoObjectiveGoal>();
            goal->_goalID = id;
            data->objectiveGoalsLibrary.push_back(goal);
        }
        auto set = DataAsset::Create<KivoHolidayEventsObjectives>();
        set->maxObjectivesPerWeek = 50;
        // 53 weeks of 50 objectives, numbered 10000 to 12649. The tutorial objective is 500 and
        // the easy one 900, so a deal number alone tells which pool an objective came from.
        for (int i = 0; i < 53 * 50; ++i) set->allDealObjectives.emplace_back(10000 + i, 1, -1);
        set->tutorialDealObjectives.emplace_back(500, 1, -1);
        set->easyDealObjectives.emplace_back(900, 2, -1);
        data->allEventObjectives.push_back(set);
        auto definitions = DataAsset::Create<KivoHolidayEventDefinitionCollectionSO>();
        std::vector<Shared<KivoHolidayEventDefinition>> weeks;
        // Each id is the date of a Sunday; the clock's Tuesday, 10 March 2026, falls in the week
        // of the first.
        for (int id : {20260308, 20260315}) {
            weeks.push_back(DataAsset::Create<KivoHolidayEventDefinition>());
            weeks.back()->_definitionId = id;
        }
        definitions->SetEventDefinitions(weeks);

        logic = Node::Create("Logic")->AddComponent<HolidayLogic>();
        logic->player->setCurrDealBase(MakeShared<EndDeal>(DealType::HolidayEvent));
        manager = Node::Create("Holiday")->AddComponent<KivoHolidayEventsManager>();
        manager->_holidayEventsData = data;
        manager->eventDefinitionCollection = definitions;
        manager->defaultHeaderTheme = DataAsset::Create<KivoObjectiveHeaderTheme>();
        manager->tutorialsAreActive = false;
        manager->kivoGameLogic = Ref<KivoGameLogic>(logic);
        // The objectives are loaded before the update that starts the week, and the game is
        // reported as dealt only once a week is active. If the assertion fails, the test body does
        // not run, which matters because the bodies read currentDealObjective without a check.
        manager->LoadDealObjectives();
        manager->DoUpdate(KivoTimeVals(0.0f, 1.5f));
        ASSERT_TRUE(manager->activeEvent());
        manager->OnEventGameDealt();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    HolidayLogic* logic = nullptr;
    KivoHolidayEventsManager* manager = nullptr;
};

TEST_F(HolidayReplayTest, TheFirstFailureReplaysTheDealAndTheSecondEasesItKeepingTheKind) {
    const int32_t deal = manager->currentDealObjective->dealNumber;
    manager->ReplayOrEaseDealObjective();
    EXPECT_EQ(logic->calls, (Calls{"replay HolidayEvent"}));
    EXPECT_EQ(manager->currentDealObjective->dealNumber, deal);
    EXPECT_TRUE(manager->WillNextDealEase());
    manager->ReplayOrEaseDealObjective();
    EXPECT_EQ(logic->calls, (Calls{"replay HolidayEvent", "holiday"}));
    EXPECT_EQ(manager->currentDealObjective->dealNumber, 900);
    // The kind survives the trade: Normal stays set and Eased is added, two separate bits that
    // make 6. The replay count starts again at 0 for the new objective.
    EXPECT_EQ(manager->currentDealObjective->objectiveInfo, Info::Normal | Info::Eased);
    EXPECT_EQ(int32_t(manager->currentDealObjective->objectiveInfo), 6);
    EXPECT_EQ(manager->numReplaysOfCurrentObjective, 0);
}

TEST_F(HolidayReplayTest, WithoutAnEasyPoolTheSecondFailurePlaysTheSameObjectiveAgain) {
    // Emptied in the manager's own sets after loading, so only the easing step finds nothing to
    // trade for.
    manager->dealObjectivesSets[0].easyDealObjectives.clear();
    const int32_t deal = manager->currentDealObjective->dealNumber;
    manager->ReplayOrEaseDealObjective();
    manager->ReplayOrEaseDealObjective();
    EXPECT_EQ(logic->calls, (Calls{"replay HolidayEvent", "replay HolidayEvent"}));
    ASSERT_TRUE(manager->currentDealObjective);
    EXPECT_EQ(manager->currentDealObjective->dealNumber, deal);
    EXPECT_EQ(manager->currentDealObjective->backingGoal()->currentGoalState(), KivoGoal::GoalState::InProgress);
}

TEST_F(HolidayReplayTest, AnObjectiveNoLongerInPlayReplaysTheDealAsAnOrdinaryOne) {
    // Awarded takes the goal out of play, so the very first failure leaves the holiday path: the
    // replay request now carries a Random deal.
    manager->currentDealObjective->backingGoal()->setCurrentGoalState(KivoGoal::GoalState::Awarded);
    manager->ReplayOrEaseDealObjective();
    EXPECT_EQ(logic->calls, (Calls{"replay Random"}));
}

}  // namespace
