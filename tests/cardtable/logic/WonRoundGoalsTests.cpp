// The card-game goals manager on a game of several rounds: a won round that leaves the game going
// only advances the goals, and the round that ends the game completes and awards them.
#include <gtest/gtest.h>

#include "support/LogicGameManager.h"
#include "support/Testing.h"

#include "TestLogic.h"
#include "cardtable/logic/TavoIGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/player/KivoPlayerProfile.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "goals/daily/TavoGoalsManager.h"
#include "goals/progression/KivoProgressionManager.h"

namespace {

/// A table whose game ends when the test says so.
class ScoredLogic : public TestLogic, public TavoIGameLogic {
    // This pairs with the REFLECT line below, which stands outside the unnamed namespace but can
    // still name the class because both are in the same source file.
    CORVANE_OBJECT(ScoredLogic, TestLogic)
  public:
    // It starts false, so the first won round is seen as one in the middle of a game. The test
    // sets it to true before the second round.
    bool completed = false;
    bool IsGameCompleted() const override { return completed; }
    void DealNextRound() override {}
    void DealNewGame() override {}
};

}  // namespace

REFLECT(ScoredLogic) {}
REFLECT(LogicGameManager) {}

namespace {

using State = KivoGoal::GoalState;

// SetUp builds the scene in order: content roots and clock first, then the game manager with its
// table, then progression with its profile, and the goals last.
class WonRoundGoalsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // The roots must be set before the goal library is loaded further down, because that load
        // names its asset by a relative path.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // The clock is fixed before any manager is created, so whatever reads the time during
        // setup sees the same moment on every run.
        Clock::Set(std::make_shared<ManualClock>(DateTime(2026, 3, 10, 9, 0, 0, DateTimeKind::Utc)));
        game = Node::Create("GameManager")->AddComponent<LogicGameManager>();
        table = Node::Create("Logic")->AddComponent<ScoredLogic>();
        game->logic = table;
        auto* progression = Node::Create("Progression")->AddComponent<KivoProgressionManager>();
        progression->levelData = DataAsset::Create<KivoProgressionLevelData>();
        progression->titles = DataAsset::Create<KivoProgressionTitleData>();
        profile = MakeShared<KivoPlayerProfile>();
        // The test compares experience with 0 and then with one goal's award, so the profile has
        // to start from a reset state.
        profile->ResetProgression();
        progression->SetProgressionProfile(profile);
        goals = Node::Create("Goals")->AddComponent<TavoGoalsManager>();
        goals->_goalLibrary = DataAsset::Load<KivoGoalLibrary>("data/goals/GoalLibrary");
        // A missing library ends the setup here, since the next line dereferences it.
        ASSERT_TRUE(goals->_goalLibrary);
        goals->starterGoals = std::make_unique<KivoStarterGoalsController>(goals->_goalLibrary->starterGoals);
        KivoDictionaryStorage empty;
        // An empty storage gives a player with nothing saved. The refresh follows the load, and
        // the test then expects active goals at index 0 and 1.
        goals->LoadMyData(empty);
        goals->RefreshGoalsIfNeeded(true);
    }
    void TearDown() override {
        // The manual clock is taken away again so that it does not carry over into tests that run
        // later.
        Clock::Set(nullptr);
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }

    LogicGameManager* game = nullptr;
    ScoredLogic* table = nullptr;
    Shared<KivoPlayerProfile> profile;
    TavoGoalsManager* goals = nullptr;
};

TEST_F(WonRoundGoalsTest, ARoundThatLeavesTheGameGoingAdvancesGoalsAndTheLastRoundAwardsThem) {
    KivoGoal* oneRound = goals->GetActiveGoalAtIndex(0);
    KivoGoal* fourRounds = goals->GetActiveGoalAtIndex(1);
    ASSERT_TRUE(oneRound && fourRounds);
    // The first half depends on this: with a maximum of 1, a single won round fills the goal, so
    // only the unfinished game can hold back its award.
    ASSERT_EQ(oneRound->GetProgressMaxValue(), 1);
    int achieved = 0;
    goals->onGoalWasAchieved.Subscribe(Delegate<void(KivoGoal*)>::Unowned([&](KivoGoal*) { ++achieved; }));

    goals->GameDealt();
    goals->GameWon();
    EXPECT_EQ(oneRound->GetProgressCurValue(false), 1);
    EXPECT_EQ(fourRounds->GetProgressCurValue(false), 1);
    EXPECT_LT(oneRound->currentGoalState(), State::Awarded) << "no goal is completed while the game goes on";
    EXPECT_TRUE(goals->goalsProgressionDeltas.empty());
    EXPECT_EQ(profile->progressionExp, 0u);

    // The flag changes before the second deal, so the whole second round is played with the game
    // reporting itself as completed.
    table->completed = true;
    goals->GameDealt();
    goals->GameWon();
    EXPECT_EQ(oneRound->currentGoalState(), State::Awarded);
    // One event, one delta and exactly one goal's experience together show that the award was made
    // once and that the second goal added nothing.
    EXPECT_EQ(achieved, 1);
    EXPECT_EQ(goals->goalsProgressionDeltas.size(), 1u);
    EXPECT_EQ(profile->progressionExp, uint32_t(oneRound->xpAwarded()));
    // One step from each round gives 2, which is not enough to award this goal although the game
    // has ended.
    EXPECT_EQ(fourRounds->GetProgressCurValue(false), 2);
    EXPECT_LT(fourRounds->currentGoalState(), State::Awarded);
    auto* counted = dynamic_cast<TavoGoal*>(fourRounds);
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->numRoundsCompletedWhileInProgress, 2) << "both won rounds count";
}

}  // namespace
