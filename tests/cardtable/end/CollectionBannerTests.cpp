#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/end/EndTestLogic.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "goals/objective/KivoObjectiveAchievedSequence.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "platform/DesktopPlugins.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/objectives/KivoDealObjective.h"

/// A table that collects celebrations and announces a newly collected one.
class CollectingEndLogic : public EndLogic {
    CORVANE_OBJECT(CollectingEndLogic, EndLogic)
  public:
    bool ShouldShowWinningAnimationPopup() override { return true; }
};

REFLECT(CollectingEndLogic) {}

namespace {

class CollectionBannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();  // the banner texts ask the device for its region
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
};

// A weekly manager whose level's objective is in the given state.
KivoWeeklyEventsManager* WeeklyWithObjective(KivoGoal::GoalState state) {
    auto* weekly = Node::Create("Weekly")->AddComponent<KivoWeeklyEventsManager>();
    weekly->currentDealObjective = std::make_unique<KivoDealObjective>(11, 8001, -1);
    weekly->currentDealObjective->backingGoal = DataAsset::Create<KivoObjectiveGoal>();
    weekly->currentDealObjective->backingGoal->setCurrentGoalState(state);
    return weekly;
}

TEST_F(CollectionBannerTest, ANewlyCollectedCelebrationKeepsTheObjectiveStepAheadOfIt) {
    // A weekly deal whose objective was counted opens the chain with its objective step; announcing a
    // new celebration must change the banner's slot, not the step before it.
    WeeklyWithObjective(KivoGoal::GoalState::Awarded);
    ASSERT_TRUE(KivoWeeklyEventsManager::IsFeatureAvailable());
    auto* logic = Node::Create("logic")->AddComponent<CollectingEndLogic>();
    logic->collectsCelebrations = true;
    logic->winningAnimationsList = DataAsset::Create<KivoWinningAnimationsList>();
    logic->CreateWinningAnimations();
    auto prepared = MakeShared<KivoWinningAnimationEmpty>(nullptr, 2.0f);
    logic->winningAnimations->cachedAnimation = prepared;
    logic->winningAnimations->cachedAnimationName = "Fresh";
    logic->StartDeal(DealType::WeeklyEvent, 3);

    auto list = logic->GetWinningSequences(logic->currDealBase(), nullptr, {}, true);
    EXPECT_TRUE(logic->showingCollectionPopupFlag);
    // No UI manager makes no banner: the objective step, the celebration, the pause after it.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].As<KivoObjectiveAchievedSequence>());
    EXPECT_EQ(list[1].get(), static_cast<KivoIWinningSequence*>(prepared.get()));
    EXPECT_TRUE(list[2].As<KivoWinningAnimationEmpty>());
}

TEST_F(CollectionBannerTest, AWeeklyWinThatDidNotCountItsObjectiveHasNoObjectiveStep) {
    // A round's win in a weekly game, or a game over short of the objective: nothing was met.
    for (KivoGoal::GoalState state : {KivoGoal::GoalState::InProgress, KivoGoal::GoalState::Achieved}) {
        WeeklyWithObjective(state);
        auto* logic = Node::Create("logic")->AddComponent<EndLogic>();
        logic->StartDeal(DealType::WeeklyEvent, 3);
        for (const auto& step : logic->GetWinningSequences(logic->currDealBase(), nullptr, {}, true))
            EXPECT_FALSE(step.As<KivoObjectiveAchievedSequence>()) << int(state);
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
}

}  // namespace
