/*
 * Runs the three arcade win celebrations frame by frame on a test table and checks that their
 * outcome does not depend on frame rate. A test builds an animation, starts it, advances simulated
 * time at a fixed rate and reads the game's own state, with a cast to the concrete class where the
 * base type hides it. The completion count and the table layout belong to the shared fixture, so
 * an animation stopped halfway is cancelled before its test goes on.
 */
#include <cmath>

#include "../bounce/CelebrationFamilyFixture.h"
#include "celebrations/arcade/KivoWinningAnimationArcade.h"

namespace {

using Breakout = KivoWinningAnimationBreakout;
using PacMan = KivoWinningAnimationPacMan;
using Invaders = KivoWinningAnimationSpaceInvaders;

class ArcadeTest : public CelebrationFamilyTest {};

}  // namespace

TEST_F(ArcadeTest, EachEndsOnceAtAnyFrameRateAndGivesTheTableBack) {
    struct Kind {
        const char* name;
        HardCoded kind;
        float seconds;
    };
    for (const Kind& k : {Kind{"Breakout", HardCoded::BREAKOUT, 7}, Kind{"PacMan", HardCoded::PACMAN, 6.2f},
                          Kind{"Invaders", HardCoded::SPACE_INVADERS, 6.5f}})
        for (float fps : {30.0f, 120.0f}) {
            SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(int(fps)));
            auto animation = Build(k.kind);
            EXPECT_FLOAT_EQ(animation->GetDuration(), k.seconds);
            Start(*animation);
            // The tolerance is two frames, about 0.067 s at 30 fps and 0.017 s at 120 fps, because
            // an end can only be noticed on a frame boundary.
            EXPECT_NEAR(RunToEnd(*animation, fps), k.seconds, 2.0f / fps);
            // Twenty further frames after the end would expose a second completion call.
            for (int i = 0; i < 20; ++i) Frame(*animation, 1.0f / fps);
            EXPECT_EQ(completions, 1);
            ExpectTableRestored();

            auto cut = Build(k.kind);
            Start(*cut);
            RunFor(*cut, 2.5f, fps);
            cut->CancelSequence(false, true);
            // The run above left the count at 1, so this holds only if the count was reset for the
            // second animation and the cancel reported nothing.
            EXPECT_EQ(completions, 0);
            ExpectTableRestored();
        }
}

TEST_F(ArcadeTest, BreakoutWallFitsThePlayfieldWithAtMostTwentyBricks) {
    struct Case {
        float widthInCards;
        int cols, rows;
    };
    // Eight cards of width give 6 x 3 = 18 bricks and twenty give 16 x 1 = 16, so the wider wall
    // loses rows to stay within twenty.
    for (const Case& c : {Case{8, 6, 3}, Case{20, 16, 1}}) {
        SCOPED_TRACE(c.widthInCards);
        Rect field{-c.widthInCards * CARD.width / 2, -400, c.widthInCards * CARD.width, 800};
        auto built = Build(HardCoded::BREAKOUT, field);
        auto& game = static_cast<Breakout&>(*built);
        EXPECT_EQ(game.enemyColCount, c.cols);
        EXPECT_EQ(game.enemyRowCount, c.rows);
        size_t bricks = static_cast<size_t>(c.cols * c.rows);
        ASSERT_EQ(game.enemyCards.size(), bricks);
        // With 18 bricks the paddle is deck card 19 and the ball card 20; with 16 they are 17 and
        // 18.
        EXPECT_EQ(game.cardDestinations[game.playerCard[0]].card, deck->myCards[bricks + 1]);
        EXPECT_EQ(game.cardDestinations[game.ballCard[0]].card, deck->myCards[bricks + 2]);
    }
}

TEST_F(ArcadeTest, ALostBallIsServedAgainUpAndToTheRight) {
    auto built = Build(HardCoded::BREAKOUT);
    auto& game = static_cast<Breakout&>(*built);
    Start(game);
    RunFor(game, 1.2f, 60);
    Transform& ball = game.ballParent->transform();
    Vector3 paddle = game.playerParent->transform().localPosition();
    // Two card heights below the paddle and moving down, the ball is already lost when the single
    // update below runs.
    ball.setLocalPosition({paddle.x, paddle.y - 2 * CARD.height, 0});
    game.moveUp = false;
    game.UpdateBall(1);
    EXPECT_TRUE(game.moveUp);
    EXPECT_GT(game.ballSpeedHorizontal, 0);
    EXPECT_FLOAT_EQ(ball.localPosition().x, PLAYFIELD.x + PLAYFIELD.width / 2);
    game.CancelSequence(false, true);
}

TEST_F(ArcadeTest, PacManRunsTheBottomRowFirstAndEatsEveryDotAtAnyFrameRate) {
    for (float fps : {30.0f, 120.0f}) {
        SCOPED_TRACE(fps);
        auto built = Build(HardCoded::PACMAN);
        auto& game = static_cast<PacMan&>(*built);
        Start(game);
        RunFor(game, 1.5f, fps);
        EXPECT_TRUE(game.pacmanMovingRight);
        ASSERT_FALSE(game.disabledCards.empty());
        // The 25 dots are numbered row by row, five to a row, so 20 to 24 are the bottom one.
        for (size_t eaten : game.disabledCards) EXPECT_GE(eaten, 20u);  // the bottom row
        RunFor(game, 1.0f, fps);
        EXPECT_FALSE(game.pacmanMovingRight);
        // This brings the run to 6.08 s of the 6.2 s performance.
        RunFor(game, 3.58f, fps);
        EXPECT_EQ(game.disabledCards.size(), 25u);
        // The last row runs out at the very end of the performance; finish it by hand.
        for (int i = 0; i < 30 && game.pacmanMovingRight; ++i) game.DoPerformanceUpdate(1.0f / fps, 5);
        EXPECT_FALSE(game.pacmanMovingRight);
        // Having run out of rows, the mouth is scaled to nothing.
        EXPECT_EQ(game.pacmanParent->transform().localScale(), Vector3::zero());
        game.CancelSequence(false, true);
    }
    // On a playfield two and a half cards high the mouth's line lies under the lowest row's band
    // on the first pass, which still eats the bottom row.
    auto shortField = Build(HardCoded::PACMAN, {-400, -125, 800, 250});
    Start(*shortField);
    RunFor(*shortField, 1.9f, 60);
    auto& low = static_cast<PacMan&>(*shortField);
    EXPECT_TRUE(low.pacmanMovingRight);
    ASSERT_FALSE(low.disabledCards.empty());
    for (size_t eaten : low.disabledCards) EXPECT_GE(eaten, 20u);
    shortField->CancelSequence(false, true);

    // A four-second limit squeezes the five rows into what is left of the performance.
    auto built = Build(HardCoded::PACMAN);
    built->setTimeLimit(4);
    Start(*built);
    // At this speed a row takes 0.58 s, so five take 2.9 s of the four. The value is read before
    // any frame runs, so the limit has to be set before the start.
    EXPECT_NEAR(static_cast<PacMan&>(*built).pacmanSpeed, PLAYFIELD.width / 0.58f, 0.5f);
    built->CancelSequence(false, true);
}

TEST_F(ArcadeTest, InvadersMarchAlikeAtAnyFrameRateAndBulletsRemoveThem) {
    Vector3 centres[2];
    size_t removed[2];
    int i = 0;
    for (float fps : {30.0f, 120.0f}) {
        auto built = Build(HardCoded::SPACE_INVADERS);
        auto& game = static_cast<Invaders&>(*built);
        EXPECT_EQ(game.enemyCards.size(), 20u);
        EXPECT_FLOAT_EQ(game.numBullets, 30);
        EXPECT_FLOAT_EQ(game.performanceDuration, 5);
        Start(game);
        RunFor(game, 3, fps);
        // Both readings are taken before the cancel, while the march is still in its own state.
        centres[i] = game.enemyContainerCenter;
        removed[i] = game.disabledCards.size();
        ++i;
        game.CancelSequence(false, true);
    }
    EXPECT_NEAR(centres[0].y, centres[1].y, 0.25f);  // one frame of descent apart
    EXPECT_NEAR(centres[0].x, centres[1].x, 6.0f);   // a turn may fall a frame apart
    // The two rates need not remove equally many cards, just at least one each.
    EXPECT_GT(removed[0], 0u);
    EXPECT_GT(removed[1], 0u);
}
