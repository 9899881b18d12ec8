// A partnership's row of the round results: the points its pips carry by role, how a pip fills,
// and the power-up levels, on the shipped template.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "engine/animation/Animator.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/results/CorvaneTeamScorePip.h"
#include "game/results/CorvaneTeamScoreResultContainer.h"
#include "platform/DesktopPlugins.h"

namespace {
// The fixture builds one container from the template for each test. The tests borrow it through a
// raw pointer, so `box` must not be used once TearDown has reset the scene manager.
class ScoreResultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        // The roots come before Reload and before the template is loaded, because both look
        // content up through them. SourcePath is used so that the test does not rest on the
        // relative roots that TearDown puts back.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        Node* made = Instantiate(Template::Load("game/results/ScoreResultContainer"), root);
        // A fatal assertion in SetUp makes gtest skip the test body, so no test goes on to use a
        // null `box`. TearDown still runs.
        ASSERT_NE(made, nullptr);
        box = made->GetComponentInChildren<CorvaneTeamScoreResultContainer>();
        ASSERT_NE(box, nullptr);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        // Roots are shared by the whole process, so the relative pair is put back for the tests
        // that follow.
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    std::vector<int> Points() {
        std::vector<int> out;
        for (int i = 0; i < 5; ++i) out.push_back(box->GetPipPointValue(i));
        return out;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (auto& pip : box->scorePips) out.push_back(pip->pointsText->text());
        return out;
    }
    CorvaneTeamScoreResultContainer* box = nullptr;
};
}  // namespace

TEST_F(ScoreResultTest, PipsCarryTheRoundsPointsByRole) {
    // Without a game nobody went alone: makers score 1 + 1, defenders 2 on the third trick.
    struct Case {
        TeamType type;
        std::vector<int> points;
        std::vector<std::string> texts;
    } cases[] = {
        {TeamType::Maker, {0, 0, 1, 0, 1}, {"", "", "+1", "", "+1"}},
        {TeamType::Defender, {0, 0, 2, 0, 0}, {"", "", "+2", "", ""}},
        {TeamType::None, {0, 0, 0, 0, 0}, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        // The same container takes all three cases in turn, so Init has to replace what the last
        // one left: pip 2 goes from "+1" to "+2" and then to an empty text for TeamType::None.
        box->Init(c.type, 3, 4, {});
        EXPECT_EQ(Points(), c.points) << EnumName(c.type);
        EXPECT_EQ(Texts(), c.texts) << EnumName(c.type);
        EXPECT_EQ(box->pipsToFill(), 3);
        EXPECT_EQ(box->scoreText->text(), "4");
        EXPECT_EQ(box->backingMakerIcon->activeSelf(), c.type == TeamType::Maker);
        EXPECT_EQ(box->backingDefenderIcon->activeSelf(), c.type == TeamType::Defender);
    }
}

TEST_F(ScoreResultTest, AScoringPipFillsSpecialAndTheScoreCountsUp) {
    box->Init(TeamType::Maker, 5, 6, {});
    // For makers, pip 1 is worth 0 and pip 2 is worth 1. The points alone decide which flag is
    // raised, and a pip gets one flag or the other, not both.
    box->PlayFillPipAnimation(1);
    box->PlayFillPipAnimation(2);
    Animator* plain = box->scorePips[1]->animator.get();
    Animator* scoring = box->scorePips[2]->animator.get();
    EXPECT_TRUE(plain->GetBool(CorvaneTeamScorePip::ANIM_ON));
    EXPECT_FALSE(plain->GetBool(CorvaneTeamScorePip::ANIM_SPECIAL));
    EXPECT_TRUE(scoring->GetBool(CorvaneTeamScorePip::ANIM_SPECIAL));
    EXPECT_FALSE(scoring->GetBool(CorvaneTeamScorePip::ANIM_ON));

    // The rack-up text shows the gain itself, while the score text adds it to the number given to
    // Init: 6 + 1 = 7.
    box->SetRackUpText(1);
    box->IncrementScoreText(1);
    EXPECT_EQ(box->scoreRackupText->text(), "+1");
    EXPECT_EQ(box->scoreText->text(), "7");

    // A reused panel starts from rest.
    box->PlayGoalMetAnimation();
    box->PlayPowerUpAnimation(1);
    // Besides the animator flags, the reset clears the pip's points, so pip 2 drops from 1 to 0.
    box->ResetAnimatorParameters();
    EXPECT_FALSE(scoring->GetBool(CorvaneTeamScorePip::ANIM_SPECIAL));
    EXPECT_FALSE(box->animator->GetBool(CorvaneTeamScoreResultContainer::ANIM_GOAL_MET));
    EXPECT_EQ(box->GetPipPointValue(2), 0);
}

TEST_F(ScoreResultTest, PowerUpLevelsAndPipIndicesOutsideTheRow) {
    // Levels 1 and 2 map to 3 and 5, and other levels to 0. Level 0 runs straight after level 2,
    // so it also shows that the 5 is overwritten.
    for (auto [level, amount] : std::vector<std::pair<int, int>>{{1, 3}, {2, 5}, {0, 0}, {3, 0}}) {
        box->PlayPowerUpAnimation(level);
        EXPECT_EQ(box->animator->GetInteger(CorvaneTeamScoreResultContainer::ANIM_POWER_UP), amount) << level;
    }
    // The team given here is the name that appears in the error texts below.
    box->Init(TeamType::Defender, 2, 0, {});
    // The expected errors are set up before the calls that raise them. With five pips the valid
    // indices are 0 to 4, so 5 and -1 lie just outside each end, and both read as 0 points.
    ExpectErrors guard{"Accessing invalid pip in Defender score result container with index: 5",
                       "Accessing invalid pip in Defender score result container with index: -1"};
    EXPECT_EQ(box->GetPipPointValue(5), 0);
    EXPECT_EQ(box->GetPipPointValue(-1), 0);
}
