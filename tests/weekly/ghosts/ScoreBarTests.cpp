// The two-player score bar built from its shipped layout: the meters raised for the leader, fills
// that skip a repeated value, scores with group separators, the burst of a new leader, reduced animations
// and the slide.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "platform/DesktopPlugins.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"
#include "weekly/ghosts/KivoMultiplayerBarController.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatchReplayer.h"
#include "weekly/ghosts/KivoMultiplayerManager.h"

namespace {

// Runs the score bar built from its template, with no game behind it, and checks where the meters,
// fills and tweens end up. The fixture creates the tween manager, a game manager that supplies the
// user settings, and the bar itself, then keeps the bar's current layout for the tests to read.
// Tests change scores on the bar, on one player's meter or through a replayer, and step the tweens
// by hand with Run before they compare positions. Stubs that return null or do nothing fill in the
// abstract methods these tests don't need.
class BarGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(BarGameManager, KivoGameManagerBase)
  public:
    KivoUserSettings settings;
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    // The method is const but must hand out a mutable pointer, so the cast gives access to the
    // member itself. A test that writes to settings therefore changes what callers of baseSettings
    // read.
    KivoUserSettings* baseSettings() const override { return const_cast<KivoUserSettings*>(&settings); }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

class BarGhosts : public KivoMultiplayerManager {
    CORVANE_OBJECT(BarGhosts, KivoMultiplayerManager)
  public:
    void DoRequestMultiplayerMatch() override {}
};

/// The bar replayer with scores the test sets, feeding the shipped bar.
class BarReplayer : public KivoMultiplayerBarGhostMatchReplayer {
  public:
    // Set both before each call to UpdateMultiplayerBarScores, so the getters below agree with the
    // arguments passed to it.
    int playerScore = 0, opponentScore = 0;
    void HandlePlayerMove(const KivoMoveData&) override {}
    Shared<KivoWinningAnimationBase> GetPlayerWonAnimation() override { return nullptr; }
    void ShowResultsScreen() override {}
    float GetMultiplayerMatchDuration() override { return 60; }
    int GetPlayersScore() override { return playerScore; }
    int GetOpponentsScore() override { return opponentScore; }
    // No bar is created here; the test assigns multiplayerBar itself, so the replayer drives the
    // fixture's bar.
    KivoMultiplayerBarController* CreateMultiplayerBar() override { return nullptr; }
    Shared<Texture> GetAvatarForPlayer() override { return nullptr; }
    Shared<Texture> GetAvatarForOpponent(const Shared<KivoMultiplayerGhostMatch>&) override { return nullptr; }
    int GetMaxScore() override { return 10; }
    Color GetBarColorForScore(int, int) override { return Color(1, 1, 1, 1); }
    KivoCountdownView* CreateCountdownView() override { return nullptr; }
};

}  // namespace

REFLECT(BarGameManager) {}
REFLECT(BarGhosts) {}

namespace {

class ScoreBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static state goes first, since everything set up after this line would otherwise start
        // from what an earlier test left.
        StaticReset::RunAll();
        DesktopPlugins::Install();
        // The roots must be in place before the reload and before the template below is loaded by
        // its path.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        game = Node::Create("Game")->AddComponent<BarGameManager>();
        game->setEnabled(false);
        Node::Create("Ghosts")->AddComponent<BarGhosts>();
        Node* made = Instantiate(Template::Load("weekly/ghosts/MultiplayerBar"), nullptr);
        // A fatal failure in SetUp skips the test body but still runs TearDown, so a missing
        // template can't lead to a null bar in a test.
        ASSERT_TRUE(made);
        bar = made->GetComponent<KivoMultiplayerBarController>();
        ASSERT_TRUE(bar);
        bar->Init(nullptr, nullptr);
        layout = bar->currentlyDisplayedElement();
        // Both player bars are checked here because LeftY, RightY and the tests dereference them
        // without looking.
        ASSERT_TRUE(layout && layout->leftPlayerBar && layout->rightPlayerBar);
    }
    void TearDown() override {
        // The nodes behind the fixture's raw pointers belong to the scene, so nothing may use
        // those pointers after this reset.
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    void Run(float seconds) {
        // Time advances in whole steps of 0.05, so a length that is no multiple is rounded up:
        // Run(0.12f) makes three steps and covers 0.15 seconds.
        for (float t = 0; t < seconds; t += 0.05f) tweens->DoUpdate(KivoTimeVals(0.05f, 0.05f));
    }
    void Scores(int player, int opponent, bool animate = false) {
        // Fills are tenths of the score, so 4:3 gives 0.4 on the left and 0.3 on the right. Scores
        // must stay within 0 to 10 to remain a fraction of the meter.
        bar->UpdatePlayerScores(player, opponent, animate, player / 10.0f, Color(0, 1, 0, 1), opponent / 10.0f,
                                Color(1, 0, 0, 1));
        // Half a second of steps lets the meters reach their offsets before a test reads them.
        Run(0.5f);
    }
    float LeftY() { return layout->leftPlayerBar->node().transform().localPosition().y; }
    float RightY() { return layout->rightPlayerBar->node().transform().localPosition().y; }

    KivoTweenManager* tweens = nullptr;
    BarGameManager* game = nullptr;
    KivoMultiplayerBarController* bar = nullptr;
    KivoMultiplayerBarElements* layout = nullptr;
};

TEST_F(ScoreBarTest, TheLeadersMeterIsRaisedAndTheOtherLowered) {
    struct Case {
        int player, opponent;
        float left, right;
    };
    // The shipped layout's offsets: the leader's meter up, the other's down by as much.
    const float up = float(layout->winningPlayerMeterYOffset), down = float(layout->losingPlayerMeterYOffset);
    // The signs are checked first, because with offsets of zero the table below would pass even if
    // no meter moved.
    ASSERT_GT(up, 0);
    ASSERT_LT(down, 0);
    // The cases share one bar and their order counts: 3:3 after 4:3 shows both meters going back
    // to zero, and 3:4 then raises the other side.
    for (const Case& c : {Case{4, 3, up, down}, Case{3, 3, 0, 0}, Case{3, 4, down, up}}) {
        Scores(c.player, c.opponent);
        EXPECT_FLOAT_EQ(LeftY(), c.left) << c.player << ":" << c.opponent;
        EXPECT_FLOAT_EQ(RightY(), c.right) << c.player << ":" << c.opponent;
    }
    // These are the fills of the last case, 3:4.
    EXPECT_FLOAT_EQ(layout->leftPlayerBar->fill->FillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(layout->rightPlayerBar->fill->FillAmount(), 0.4f);
}

TEST_F(ScoreBarTest, ARepeatedFillChangesOnlyTheLabelAndTheColour) {
    KivoMultiplayerPlayerBar& left = *layout->leftPlayerBar;
    left.UpdateScore(12345, 0.5f, Color(0, 1, 0, 1), true);
    Run(0.1f);
    // A new value during the animation goes on from where the meter is.
    left.UpdateScore(5, 0.8f, Color(0, 1, 0, 1), true);
    // The second animation starts from the height the first had reached after 0.1 seconds, so the
    // value lies strictly between 0 and the first target of 0.5.
    const float from = left.previousFillAmount;
    EXPECT_GT(from, 0.0f);
    EXPECT_LT(from, 0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(left.fill->FillAmount(), 0.8f);
    // The fill is again 0.8 while the score goes from 5 to 12345. An unchanged previousFillAmount
    // shows that no new animation was started for it.
    left.UpdateScore(12345, 0.8f, Color(1, 0, 0, 1), true);
    EXPECT_EQ(left.scoreLabel->text(), "12,345");
    EXPECT_FLOAT_EQ(left.previousFillAmount, from);
    EXPECT_FLOAT_EQ(left.fill->FillAmount(), 0.8f);
}

TEST_F(ScoreBarTest, WithReducedAnimationsTheMetersStayPut) {
    game->settings.isReducedAnimationsEnabled = true;
    // Positions are taken before the scores change; 6:2 would otherwise raise the left meter and
    // lower the right one.
    const float left = LeftY(), right = RightY();
    Scores(6, 2);
    EXPECT_FLOAT_EQ(LeftY(), left);
    EXPECT_FLOAT_EQ(RightY(), right);
    EXPECT_FLOAT_EQ(layout->leftPlayerBar->fill->FillAmount(), 0.6f);
    // With reduced animations the request leaves no tween behind, so the handle stays empty.
    bar->FireCenterParticles();
    EXPECT_FALSE(layout->centerAnimTween);
}

TEST_F(ScoreBarTest, ASecondSlideDuringTheFirstIsIgnored) {
    bar->toggleTravelDistance = 200;
    int first = 0, second = 0;
    // The callbacks count their calls, which shows which of the two slides ran to its end.
    bar->ToggleMultiplayerBar(false, [&first] { ++first; });
    bar->ToggleMultiplayerBar(true, [&second] { ++second; });
    // The state already reads as hidden before any time has passed: it changes when a slide
    // starts, and the refused second call doesn't turn it back.
    EXPECT_FALSE(bar->isToolbarShowing());
    Run(0.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // The finished slide leaves the layout at minus the travel distance of 200.
    EXPECT_FLOAT_EQ(layout->node().transform().localPosition().y, -200);
    // Once the slide is over, the bar accepts a toggle again.
    EXPECT_TRUE(bar->CanToggleMultiplayerBar());
}

TEST_F(ScoreBarTest, ABurstMarksEachNewLeaderButNotATie) {
    BarReplayer replayer;
    replayer.multiplayerBar = bar;
    struct Step {
        int player, opponent;
        bool burst;
    };
    // From a tie to either lead and from one lead to the other: a burst; into a tie or a lead kept: none.
    for (const Step& s : {Step{3, 3, false}, Step{4, 3, true}, Step{4, 4, false}, Step{4, 5, true}, Step{6, 5, true},
                          Step{7, 5, false}}) {
        replayer.playerScore = s.player;
        replayer.opponentScore = s.opponent;
        replayer.UpdateMultiplayerBarScores(s.player, s.opponent, true);
        EXPECT_EQ(static_cast<bool>(layout->centerAnimTween), s.burst) << s.player << ":" << s.opponent;
        // Three seconds outlast the burst. A tween left over from one step would otherwise be
        // taken for a burst in the next, as at 4:4 after 4:3.
        Run(3);
        EXPECT_FALSE(layout->centerAnimTween) << "the burst ends by itself";
    }
}

}  // namespace
