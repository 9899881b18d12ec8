/*
 * Runs the two bounce celebrations through the shared fixture, first from outside, by their
 * length, their completion count and the state of the table, then from inside, by reading and
 * setting their projectiles and balls. The inner checks need Start first, because they look at
 * what the run has laid out. Expected values follow from the fixture's rects and from its suit
 * order: Spades, Diamonds, Clubs, Hearts.
 */
#include <cmath>

#include "CelebrationFamilyFixture.h"
#include "celebrations/bounce/KivoWinningAnimationBounce.h"

namespace {

using Bounce = KivoWinningAnimationBounce;
using Ball = KivoWinningAnimationBouncingBall;

class BounceTest : public CelebrationFamilyTest {};

}  // namespace

TEST_F(BounceTest, EachEndsOnceAtAnyFrameRateAndGivesTheTableBack) {
    struct Kind {
        const char* name;
        HardCoded kind;
        float seconds;
    };
    for (const Kind& k : {Kind{"Bounce", HardCoded::BOUNCE, 11}, Kind{"BouncingBall", HardCoded::BOUNCING_BALLS, 8}})
        for (float fps : {30.0f, 120.0f}) {
            SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(int(fps)));
            auto animation = Build(k.kind);
            EXPECT_FLOAT_EQ(animation->GetDuration(), k.seconds);
            Start(*animation);
            // The allowance is two frames, about 0.067 s at 30 frames a second and 0.017 s at 120,
            // so the length may not drift with the rate.
            EXPECT_NEAR(RunToEnd(*animation, fps), k.seconds, 2.0f / fps);
            // These frames would show a second completion. RunFor can't supply them, as it stops
            // once completed is set.
            for (int i = 0; i < 20; ++i) Frame(*animation, 1.0f / fps);
            EXPECT_EQ(completions, 1);
            ExpectTableRestored();
        }
}

TEST_F(BounceTest, CancelsAndTimeLimitsEndOnceAndRestore) {
    for (HardCoded kind : {HardCoded::BOUNCE, HardCoded::BOUNCING_BALLS}) {
        auto cut = Build(kind);
        Start(*cut);
        RunFor(*cut, 3, 60);
        // The first argument withholds the callback and the second ends the run at once. The
        // second of frames that follows gives a late callback time to show.
        cut->CancelSequence(false, true);
        RunFor(*cut, 1, 60);
        EXPECT_EQ(completions, 0);
        ExpectTableRestored();

        auto limited = Build(kind);
        limited->setTimeLimit(4);
        Start(*limited);
        EXPECT_NEAR(RunToEnd(*limited, 60), 4.0f, 0.05f);
        EXPECT_EQ(completions, 1);
        ExpectTableRestored();
    }
}

TEST_F(BounceTest, KingsAreThrownFirstEightyMillisecondsApartAndTheFirstLiesInFront) {
    auto built = Build(HardCoded::BOUNCE);
    auto& bounce = static_cast<Bounce&>(*built);
    Start(bounce);
    ASSERT_EQ(bounce.activeProjectiles.size(), 52u);
    ASSERT_EQ(bounce.cardDestinations.size(), 52u);
    EXPECT_EQ(bounce.cardDestinations[0].card.get(), Card(Rank::King, Suit::Spades));
    EXPECT_EQ(bounce.cardDestinations[1].card.get(), Card(Rank::King, Suit::Diamonds));
    EXPECT_EQ(bounce.cardDestinations[51].card.get(), Card(Rank::Ace, Suit::Hearts));
    EXPECT_FLOAT_EQ(bounce.activeProjectiles[0].popDelay, 0);
    EXPECT_FLOAT_EQ(bounce.activeProjectiles[1].popDelay, 0.08f);
    // The last of the 52 cards waits 51 * 0.08 = 4.08 s.
    EXPECT_NEAR(bounce.activeProjectiles[51].popDelay, 4.08f, 1e-4f);
    // Larger z lies farther from the camera.
    for (size_t i = 1; i < 52; ++i)
        EXPECT_LT(bounce.cardDestinations[0].destination->position().z,
                  bounce.cardDestinations[i].destination->position().z);
    for (const auto& p : bounce.activeProjectiles) {
        // y grows upwards, so the throws go down, at 240 to 800 units a second on a screen 960
        // high.
        EXPECT_LE(p.velocity.y, -0.25f * SCREEN.height + 1e-3f);
        EXPECT_GE(p.velocity.y, -0.8333333f * SCREEN.height - 1e-3f);
    }
    // Portrait: the piles stand in a row at the top of the playfield.
    EXPECT_NEAR(bounce.cardDestinations[0].destination->position().y, PLAYFIELD.y + PLAYFIELD.height - CARD.height,
                1e-3f);
}

TEST_F(BounceTest, AWallAndTheFloorOnOneFrameReverseThenDecay) {
    auto built = Build(HardCoded::BOUNCE);
    auto& bounce = static_cast<Bounce&>(*built);
    Start(bounce);
    // Keeps only the first projectile, whose delay is 0, so the single update below moves it.
    bounce.activeProjectiles.resize(1);
    auto& p = bounce.activeProjectiles[0];
    Transform& node = *bounce.cardDestinations[p.target].destination;
    node.setPosition({bounce.bounceLeftX + 1, bounce.bounceBottomY + 1, node.position().z});
    p.velocity = {-600, -600};
    // At -600 for 0.1 s the card would go 60 units along each axis from 1 unit inside, past the
    // wall and the floor together. It is put back on both edges, each speed turns and drops to
    // 480, and gravity is added only after that.
    bounce.DoPerformanceUpdate(0.1f, 0.1f);
    EXPECT_FLOAT_EQ(node.position().x, bounce.bounceLeftX);
    EXPECT_FLOAT_EQ(node.position().y, bounce.bounceBottomY);
    EXPECT_FLOAT_EQ(p.velocity.x, 600 * 0.8f);
    EXPECT_FLOAT_EQ(p.velocity.y, 600 * 0.8f + bounce.gravity * 0.1f);
    bounce.CancelSequence(false, true);
}

TEST_F(BounceTest, BallsEnterTwiceASecondAndOpenBeforeTheyMove) {
    auto built = Build(HardCoded::BOUNCING_BALLS);
    auto& ball = static_cast<Ball&>(*built);
    EXPECT_EQ(ball.ballCount, 4);
    EXPECT_FLOAT_EQ(ball.ballRadius, 1.4f * CARD.height);
    Start(ball);
    RunFor(ball, 1.9f, 60);
    // The fourth ball enters at 2 s and takes two thirds of a second to open, so the checks fall
    // at about 1.9 s (closed), 2.62 s (opening, still in place) and 2.72 s (open and moving).
    EXPECT_FLOAT_EQ(ball.balls[3].fanAmount, 0);
    EXPECT_GT(ball.balls[2].fanAmount, 0);
    Vector3 start = ball.balls[3].sceneObject->transform().position();
    RunFor(ball, 0.1f + 2.0f / 3.0f - 0.05f, 60);
    EXPECT_LT(ball.balls[3].fanAmount, 1);
    EXPECT_EQ(ball.balls[3].sceneObject->transform().position(), start);
    RunFor(ball, 0.1f, 60);
    EXPECT_FLOAT_EQ(ball.balls[3].fanAmount, 1);
    EXPECT_NE(ball.balls[3].sceneObject->transform().position(), start);
    // Each ball keeps inside the playfield's floor.
    RunFor(ball, 3, 60);
    // The lowest centre is the floor plus the radius: -400 + 140 = -260.
    for (const auto& b : ball.balls)
        EXPECT_GE(b.sceneObject->transform().localPosition().y, PLAYFIELD.y + ball.ballRadius - 1e-3f);
}
