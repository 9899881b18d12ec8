// The game's experience: a won round earns the round's amount, a finished game the long game's.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "core/player/KivoPlayerProfile.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneProgressionManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "platform/DesktopPlugins.h"

namespace {

class ProgressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
        progression = Node::Create("Progression")->AddComponent<CorvaneProgressionManager>();
        auto data = MakeShared<CorvaneProgressionLevelData>();
        data->levelData.assign(3, KivoLevelData{});
        for (auto& level : data->levelData) level.experiencePointThreshold = 100000;
        progression->corvaneLevelData = data;
        progression->levelData = data;
        progression->SetProgressionProfile(MakeShared<KivoPlayerProfile>());
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    uint32_t Earned() { return progression->AddExpForGameWon(nullptr, nullptr)->GetTotalExpApplied(); }

    CorvaneGameLogic* logic = nullptr;
    CorvaneProgressionManager* progression = nullptr;
};

TEST_F(ProgressionTest, ARoundEarnsTheRoundsAmountAndAFinishedGameTheLongGames) {
    logic->model->LoadGame(CorvaneModelGameInput::Default());
    EXPECT_EQ(Earned(), 20u);
    const uint64_t before = progression->GetTotalPlayerExp();
    // A forfeited game counts as finished.
    logic->playerLogicState->isCurrentGameInForfeitedState = true;
    EXPECT_EQ(Earned(), 200u);
    EXPECT_EQ(progression->GetTotalPlayerExp(), before + 200) << "the amount reaches the player";
}

TEST_F(ProgressionTest, WithoutALoadedModelAFinishedGameEarnsTheShortGamesAmount) {
    logic->playerLogicState->isCurrentGameInForfeitedState = true;
    EXPECT_EQ(Earned(), 100u);
}

}  // namespace
