// The game's experience: a won round earns the round's amount, a finished game the long game's; and the
// progression bar's boost spot and particle floor.
#include <gtest/gtest.h>

#include "support/SharedHost.h"
#include "support/Testing.h"

#include "core/player/KivoPlayerProfile.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneLazyLoadingDefinitions.h"
#include "game/app/CorvaneProgressionManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/boosts/TavoBoostWidgetTrackers.h"
#include "platform/DesktopPlugins.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/progression/KivoProgressionParticles.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {

// Fixture that wires a game manager, game logic and progression manager together by hand, with
// level data and a profile built in memory rather than loaded. The two raw pointers are borrowed
// from components on scene nodes, so a test may use them only until TearDown resets the scene.
class ProgressionTest : public ::testing::Test {
  protected:
    // Statics are reset before any node is made, so each test starts from fresh shared state. The
    // profile goes in last, once the level table is in place.
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
        progression = Node::Create("Progression")->AddComponent<CorvaneProgressionManager>();
        auto data = MakeShared<CorvaneProgressionLevelData>();
        // Three levels with a threshold of 100000 each keep the awards far from a level boundary:
        // the largest sum in these tests is 20 + 200 = 220.
        data->levelData.assign(3, KivoLevelData{});
        for (auto& level : data->levelData) level.experiencePointThreshold = 100000;
        // Both fields hold the same object, so the thresholds agree whichever of them is read.
        progression->corvaneLevelData = data;
        progression->levelData = data;
        progression->SetProgressionProfile(MakeShared<KivoPlayerProfile>());
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    // This is not a plain query: each call grants the award again and returns the amount applied.
    // Both arguments are null, so the tests vary the result through the game logic's state alone.
    uint32_t Earned() { return progression->AddExpForGameWon(nullptr, nullptr)->GetTotalExpApplied(); }

    CorvaneGameLogic* logic = nullptr;
    CorvaneProgressionManager* progression = nullptr;
};

TEST_F(ProgressionTest, ARoundEarnsTheRoundsAmountAndAFinishedGameTheLongGames) {
    logic->model->LoadGame(CorvaneModelGameInput::Default());
    EXPECT_EQ(Earned(), 20u);
    // Read after the first award, so the 20 is already in it and the later difference is the
    // second award alone.
    const uint64_t before = progression->GetTotalPlayerExp();
    // A forfeited game counts as finished.
    logic->playerLogicState->isCurrentGameInForfeitedState = true;
    EXPECT_EQ(Earned(), 200u);
    EXPECT_EQ(progression->GetTotalPlayerExp(), before + 200) << "the amount reaches the player";
}

// The fixture loads no game, and this test skips LoadGame, so the same forfeited flag that gives
// 200 above gives 100 here.
TEST_F(ProgressionTest, WithoutALoadedModelAFinishedGameEarnsTheShortGamesAmount) {
    logic->playerLogicState->isCurrentGameInForfeitedState = true;
    EXPECT_EQ(Earned(), 100u);
}

// The UI manager makes its bar again when the profile screen is switched on after start-up: the bar it
// makes then gets the XP boost's spot and the particle floor as the first one did, and no bar gets them twice.
TEST(ProgressionBarTest, EveryBarTheUIManagerMakesGetsTheBoostSpotAndTheParticleFloorOnce) {
    ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context";
    StaticReset::RunAll();
    DesktopPlugins::Install();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Camera::SetScreenSize(720, 1280);
    // No frame loop runs in this test, so first updates and frames are driven by explicit calls.
    Node::Create("Tweens")->AddComponent<KivoTweenManager>()->DoFirstUpdate();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<CorvaneUIManager>();
    ui->wrenPrefabDefs = DataAsset::Load<CorvaneLazyLoadingDefinitions>("data/game/ui/LazyLoadingDefinitions");
    auto* progression = Node::Create("Progression")->AddComponent<CorvaneProgressionManager>();
    // A new bar replaces the controller the UI manager refers to. If instantiation returns null,
    // the old reference stays and the caller's ASSERT_NE stops the test.
    auto makeBar = [&](const char* path) {
        auto* bar = ui->InstantiateMultiLayoutUI<KivoProgressionController>(path);
        if (bar) ui->progressionBarController = Ref<KivoProgressionController>(bar);
        return bar;
    };
    // Checks each layout of a bar, since a bar may hold several. A failed ASSERT inside the
    // callback leaves only that callback, so the remaining layouts are still visited.
    auto expectDressed = [&](KivoProgressionController& bar, const char* which) {
        int layouts = 0;
        bar.ForEachLayout([&](KivoProgressionElements& e) {
            ++layouts;
            ASSERT_TRUE(e.experienceParticles) << which;
            EXPECT_EQ(e.experienceParticles->minParticlesCount(), progression->minProgressionParticlesCount) << which;
            RectTransform* coin = e.GetCoinIconTransform();
            ASSERT_NE(coin, nullptr) << which;
            auto anchors = coin->node().GetComponents<TavoBoostWidgetUIAnchor>();
            // Exactly one anchor is required: zero means the bar was not set up, two that it was
            // set up twice. The fatal check also guards the index below.
            ASSERT_EQ(anchors.size(), 1u) << which;
            EXPECT_EQ(anchors[0]->tracker.locationStringKey, "XP_BAR") << which;
        });
        // Without this count, a bar with no layouts would pass with nothing checked.
        EXPECT_GT(layouts, 0) << which;
    };

    KivoProgressionController* first = makeBar("ui/progression/ProgressionBar");
    ASSERT_NE(first, nullptr);
    progression->DoFirstUpdate();
    expectDressed(*first, "the first bar");
    KivoProgressionController* remade = makeBar("social/profile/ProgressionBarWithProfile");
    ASSERT_NE(remade, nullptr);
    // The second bar appears after the first update has run, so an ordinary frame has to notice it
    // and set it up.
    progression->DoUpdate({});
    expectDressed(*remade, "the bar made again");
    // A first update run again after a failure, and later frames, leave the bar as it is.
    progression->DoFirstUpdate();
    // If either repeated call added another anchor, the count would become 2 and the check would
    // fail.
    progression->DoUpdate({});
    expectDressed(*remade, "the bar after a second first update");

    // The scene goes first, then the relative content roots return and the loader reloads from
    // them, so later tests in the process do not inherit this test's paths.
    SceneManager::instance().Reset();
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

}  // namespace
