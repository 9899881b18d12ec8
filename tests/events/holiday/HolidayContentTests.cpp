#include <gtest/gtest.h>

#include <set>

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "goals/model/KivoGoalLibrary.h"
#include "goals/model/KivoGoalStatBase.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderDisplay.h"
#include "platform/DesktopPlugins.h"
#include "scenarios/DriveSession.h"
#include "support/CountedGoals.h"
#include "support/Testing.h"

namespace {
using Status = KivoHolidayEventBadgeStatus;

bool IsWhite(const Color& c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; }

class HolidayContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
};

// The first two tiers show the week's grey picture, so their tier colour must tint it, or an earned
// badge looks unearned on the map and in the reward collection.
TEST_F(HolidayContentTest, TheGreyTiersAreTintedAndEveryTierHasARoundBorder) {
    auto data = DataAsset::Load<KivoHolidayEventsData>("data/events/holiday/HolidayEventsData");
    ASSERT_TRUE(data);
    for (Status s : {Status::FirstBadge, Status::SecondBadge}) {
        EXPECT_FALSE(IsWhite(data->GetBadgeColorForStatus(s, false))) << int(s);
        EXPECT_FALSE(IsWhite(data->GetBorderColorForStatus(s))) << int(s);
    }
    for (Status s : {Status::ThirdBadge, Status::FourthBadge, Status::FifthBadge}) {
        EXPECT_TRUE(IsWhite(data->GetBadgeColorForStatus(s, false))) << int(s);
        EXPECT_FALSE(IsWhite(data->GetBorderColorForStatus(s))) << int(s);
    }
    // The badges are round: a border of another shape shows around them as stray corners.
    for (Status s :
         {Status::FirstBadge, Status::SecondBadge, Status::ThirdBadge, Status::FourthBadge, Status::FifthBadge}) {
        Shared<Sprite> border = data->GetBadgeBorderSpriteForStatus(s);
        ASSERT_TRUE(border) << int(s);
        EXPECT_EQ(border->rect().width, border->rect().height) << int(s);
    }
}

// The shipped objectives give no values of their own: their goals must keep the targets they were
// written with, not take a target of nothing that a level meets before a card is played.
TEST_F(HolidayContentTest, ObjectivesWithoutValuesKeepTheirGoalsTargets) {
    auto data = DataAsset::Load<KivoHolidayEventsData>("data/events/holiday/HolidayEventsData");
    ASSERT_TRUE(data);
    auto* manager = Node::Create("Holiday")->AddComponent<KivoHolidayEventsManager>();
    manager->_holidayEventsData = data;
    auto set = data->GetEventObjectives(0);
    ASSERT_TRUE(set);
    std::set<int32_t> checked;
    for (const auto* list : {&set->tutorialDealObjectives, &set->allDealObjectives, &set->easyDealObjectives,
                             &set->challengeDealObjectives})
        for (const KivoHolidayEventDealObjective& content : *list) {
            if (!checked.insert(content.goalId).second) continue;
            KivoHolidayEventDealObjective objective(content);
            objective.RetrieveBackingGoal(true);
            Shared<KivoObjectiveGoal> goal = objective.backingGoal();
            Shared<KivoObjectiveGoal> goalTemplate = data->GetObjectiveGoalFromGoalID(content.goalId);
            ASSERT_TRUE(goal && goalTemplate) << content.goalId;
            ASSERT_EQ(goal->stats.size(), goalTemplate->stats.size());
            for (size_t i = 0; i < goal->stats.size(); ++i)
                EXPECT_EQ(goal->stats[i]->GetGoalStatMaxProgress(), goalTemplate->stats[i]->GetGoalStatMaxProgress())
                    << "goal " << content.goalId << " stat " << i;
        }
    EXPECT_FALSE(checked.empty());
}

// Levels won through the driver while each is on the table: every win ends the level's deal, so the
// next deal is the next level's, up to the first challenge level, which deals from the challenge pool.
TEST_F(HolidayContentTest, WonLevelsInPlayLeadToTheChallengeLevel) {
    auto data = DataAsset::Load<KivoHolidayEventsData>("data/events/holiday/HolidayEventsData");
    ASSERT_TRUE(data);
    std::set<int32_t> challengeDeals;
    for (const KivoHolidayEventDealObjective& objective : data->GetChallengeDealObjectives(0))
        challengeDeals.insert(objective.dealNumber);
    TempFolder folder;
    scenario::DriveSession drive(folder.path(), {"--dormant", "holiday", "--date", "2026-03-10T12:00:00"});
    ASSERT_TRUE(drive("wait 5")["ok"]);
    nlohmann::json report = drive("holiday deal");
    ASSERT_EQ(report["level"], 1) << report;
    // The scene's first challenge level.
    constexpr int kChallengeLevel = 9;
    for (int level = 2; level <= kChallengeLevel; ++level) {
        const int32_t won = report["deal"];
        drive("holiday win");
        drive("wait 3");
        report = drive("holiday deal");
        ASSERT_EQ(report["level"], level) << report;
        ASSERT_NE(report["deal"], won) << report;
        EXPECT_FALSE(report["mapShown"]) << report;
    }
    EXPECT_TRUE(challengeDeals.contains(report["deal"].get<int32_t>())) << report;
    EXPECT_EQ(drive("errors")["errors"], nlohmann::json::array());
}

// A challenge level may sit at any level of any week: wherever it falls, the pool must hold a goal
// that no normal level within reach plays, or the challenge is drawn unchecked and logged.
TEST_F(HolidayContentTest, EveryPlaceInTheRotationHasAChallengeAwayFromItsNeighbours) {
    auto data = DataAsset::Load<KivoHolidayEventsData>("data/events/holiday/HolidayEventsData");
    ASSERT_TRUE(data);
    auto* manager = Node::Create("Holiday")->AddComponent<KivoHolidayEventsManager>();
    manager->_holidayEventsData = data;
    manager->LoadDealObjectives();
    // The feature's first week: no offset, so level index k is place k of the rotation.
    manager->latestDateTimeEver = DateTime(2022, 1, 2, 12, 0, 0);
    ASSERT_EQ(manager->GetWeekOffset(), 0);
    const auto& normal = manager->dealObjectivesSets.at(0).allDealObjectives;
    ASSERT_FALSE(normal.empty());
    const size_t before = LoggedErrors().size();
    for (int32_t k = 0; k < int32_t(normal.size()); ++k) {
        auto challenge = manager->GetChallengeObjective(k);
        ASSERT_TRUE(challenge) << k;
        ASSERT_EQ(LoggedErrors().size(), before) << "place " << k << ": " << LoggedErrors().back();
    }
}

// A goal whose header shows a count must count its progress against the target, not against a
// single "done".
TEST_F(HolidayContentTest, GoalsShownWithACountCountTowardsTheirTarget) {
    auto data = DataAsset::Load<KivoHolidayEventsData>("data/events/holiday/HolidayEventsData");
    ASSERT_TRUE(data);
    EXPECT_GT(ExpectCountedGoalsCountTowardsTheirTargets(data->objectiveGoalsLibrary), 0);
}

}  // namespace
