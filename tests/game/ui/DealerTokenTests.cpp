// The dealer's token at the start of a round: where it lands, the dealer's coin pulses on the seat
// displays the screen shows then, also when the screen turned while the token was on its way.
#include <gtest/gtest.h>

#include "support/FourSeats.h"
#include "support/SourceContentScene.h"
#include "support/Testing.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/animation/Animator.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/ui/CorvaneBiddingAnimationParameters.h"
#include "game/ui/CorvaneUIManager.h"
#include "platform/DesktopPlugins.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLayout.h"

namespace {

KivoLayout Phone(LayoutOrientations orientation) {
    KivoLayout layout;
    layout.device = int32_t(LayoutDevices::Phone);
    layout.orientation = int32_t(orientation);
    return layout;
}

// Fixture with the game logic, the UI manager and the seat displays. The timers and tweens that
// Run drives come from the base scene, so Start has to come before anything else in SetUp.
class DealerTokenTest : public ::testing::Test, protected SourceContentScene {
  protected:
    void SetUp() override {
        Start();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        SeatFourPlayers(*logic);
        logic->normalBotDefinitions = {MakeShared<CorvaneBotDefinition>(), MakeShared<CorvaneBotDefinition>()};
        Node::Create("GameManager")->AddComponent<CorvaneGameManager>()->gameLogic = Ref<CorvaneGameLogic>(logic);
        ui = Node::Create("UIManager")->AddComponent<CorvaneUIManager>();
        ui->biddingAnimationParameters =
            DataAsset::Load<CorvaneBiddingAnimationParameters>("data/table/BiddingAnimation");
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        // A template that fails to load leaves huds null, and the assertion below then ends SetUp;
        // gtest skips the test body after a fatal failure there but still calls TearDown.
        Node* made = Instantiate(Template::Load("game/seats/PlayerHUDs"), root);
        huds = made ? made->GetComponent<CorvanePlayerHUDController>() : nullptr;
        ASSERT_TRUE(huds && ui->biddingAnimationParameters);
        const KivoLayout portrait = Phone(LayoutOrientations::Portrait);
        huds->Init(&portrait, &portrait);
        // Init was given the upright layout alone, yet the turned one must exist as well, or the
        // test would have no second set of displays to switch to.
        ASSERT_EQ(huds->GetInstancedLayouts().size(), 2u) << "a phone has an upright and a turned layout";
        ui->playerHUDs = Ref<CorvanePlayerHUDController>(huds);
    }
    void TearDown() override { Stop(); }
    void Run(float seconds) {
        // The small margin keeps float rounding from adding a frame: for 0.5 seconds the limit is
        // 0.4999, so the loop runs 25 steps of 0.02 and stops with t near 0.5.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) {
            // The clock moves first, so timers, tweens and routines all see the new frame's time.
            // Real time advances by the same 0.02 as the frame.
            Time::BeginFrame(0.02f, Time::realtimeSinceStartup() + 0.02f);
            timers->DoUpdate({0.02f, 0.02f});
            tweens->DoUpdate({0.02f, 0.02f});
            SceneManager::instance().RunRoutines();
            SceneManager::instance().EndOfFrame();
        }
    }
    /// Whether the dealer's coin pulses on the seat display the screen shows.
    bool ShownCoinPulses(int dealer) const {
        // Looked up anew at each call, so after a turn this is the display of the layout now
        // active. A missing display or animator counts as not pulsing.
        CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(dealer);
        Animator* coin = hud ? hud->GetDealerContainerAnimator() : nullptr;
        return coin && coin->GetBool("Highlight");
    }

    CorvaneGameLogic* logic = nullptr;
    CorvaneUIManager* ui = nullptr;
    CorvanePlayerHUDController* huds = nullptr;
};

}  // namespace

TEST_F(DealerTokenTest, ATurnWhileTheTokenIsOnItsWayLeavesTheDealersCoinPulsingOnTheSeatsShown) {
    // Both passes share one scene and nothing turns the screen back, so the upright pass has to
    // come first.
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned on the way" : "not turned");
        // A later round of the game: its token sets off as the deal is taken, with no entrance first.
        for (int seed : {21, 22}) {
            auto deal = CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal);
            // Replaces the random deal's dealer, so the token heads for the same seat in both
            // passes.
            deal->dealerIndex = 2;
            logic->DealGame(deal, false);
        }
        ASSERT_GE(logic->playerLogicState->currentRoundIndex, 2);
        // Still unset right after the deal, which shows the token has not landed; no frame runs
        // before the turn below, so the turn falls within its flight.
        ASSERT_FALSE(logic->IntroAnimationFinished);
        const int dealer = logic->round()->GetDealerIndex();
        if (turned) {
            Camera::SetScreenSize(960, 540);
            huds->HandleScreenSizeChanged(Phone(LayoutOrientations::Landscape));
        }
        Run(0.5f);
        // Checked before the coin, so that a token still in flight is not mistaken for a coin that
        // fails to pulse.
        ASSERT_TRUE(logic->IntroAnimationFinished) << "the token was expected to have landed";
        EXPECT_TRUE(ShownCoinPulses(dealer));
    }
}
