/*
 * Plays the two fortress celebrations frame by frame over a test deck and checks their timing, the
 * card layout, the cannonball's flight and the state of the table afterwards. The usual path is to
 * build, start and advance in fixed frame steps, then compare the animation's inner state with
 * numbers worked out from the layout. The deck, the completion count and the tween list come from
 * the shared family fixture. Tests that stop midway cancel the animation without reporting an end.
 */
#include <cmath>

#include "../bounce/CelebrationFamilyFixture.h"
#include "celebrations/fortress/KivoWinningAnimationFortress.h"
#include "ui/tweens/KivoVector3Tweener.h"

namespace {

using Simple = KivoWinningAnimationSimpleFortress;
using Collapse = KivoWinningAnimationFortressCollapse;

class FortressTest : public CelebrationFamilyTest {};

}  // namespace

TEST_F(FortressTest, EachEndsOnceAtAnyFrameRateAndGivesTheTableBack) {
    struct Kind {
        const char* name;
        HardCoded kind;
        float seconds;
    };
    for (const Kind& k :
         {Kind{"Simple", HardCoded::SIMPLE_FORTRESS, 5.5f}, Kind{"Collapse", HardCoded::FORTRESS_COLLAPSE, 6}})
        for (float fps : {30.0f, 120.0f}) {
            SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(int(fps)));
            auto animation = Build(k.kind);
            EXPECT_FLOAT_EQ(animation->GetDuration(), k.seconds);
            Start(*animation);
            // The end can fall only on a frame, so the tolerance is counted in frames: about 0.067
            // s at 30 frames a second and 0.017 s at 120.
            EXPECT_NEAR(RunToEnd(*animation, fps), k.seconds, 2.0f / fps);
            // Further frames after the end would bring out a second completion.
            for (int i = 0; i < 20; ++i) Frame(*animation, 1.0f / fps);
            EXPECT_EQ(completions, 1);
            ExpectTableRestored();

            // The first run left completions at 1, so the 0 expected below also needs the count to
            // start afresh for this animation. Passing false as the first argument keeps the
            // cancel from reporting an end.
            auto cut = Build(k.kind);
            Start(*cut);
            RunFor(*cut, 2.5f, fps);
            cut->CancelSequence(false, true);
            EXPECT_EQ(completions, 0);
            ExpectTableRestored();
        }
}

// The cards come from a table where some lie face down and the hands are fanned; every card the
// fortress shows faces the player while it flies in, stands, hops, bursts and leaves.
TEST_F(FortressTest, EveryCardShowsItsFaceFromTheBuildToTheEnd) {
    for (HardCoded kind : {HardCoded::SIMPLE_FORTRESS, HardCoded::FORTRESS_COLLAPSE}) {
        SCOPED_TRACE(int(kind));
        float turn = 0;
        // Done before Build, so the animation meets a disordered table. Each card is turned 37
        // degrees further than the last and set along a slanted line: the first lies at (-863,
        // 287.67), the second at (-826, 275.33).
        for (const Ref<KivoCard>& card : deck->myCards) {
            card->setSideShown(KivoCard::Side::Back);
            card->SetNormalRotationZ(turn += 37);
            card->ResetRotation();
            card->transform().setLocalPosition({turn - 900, 300 - turn / 3, 0});
        }
        auto built = Build(kind);
        // Using Simple for both kinds requires Collapse to derive from it.
        auto& fortress = static_cast<Simple&>(*built);
        Start(fortress);
        int frames = 0;
        // The limit of 600 frames ends the loop if completion never comes.
        while (!completed && frames < 60 * 10) {
            Frame(fortress, 1.0f / 60);
            ++frames;
            // Completion gives the table back, face-down cards included, so the check below must
            // not run on that frame.
            if (completed) break;
            // The bound of 0.99 allows a tilt of about 8 degrees; a turn within the plane of the
            // table does not change forward.z.
            for (const auto& d : fortress.cardDestinations)
                // The camera looks along +z: a card shows its face while its own +z points away.
                ASSERT_GT(d.card->transform().forward().z, 0.99f)
                    << d.card->ToString() << " at frame " << frames << " of " << fortress.GetDuration() * 60;
        }
        EXPECT_TRUE(completed);
        // Guards against an early end that would leave few frames checked. The shorter celebration
        // lasts 5.5 * 60 = 330 frames, and one may be lost to rounding.
        EXPECT_GE(frames, 5.5f * 60 - 1);
        ExpectTableRestored();
    }
}

TEST_F(FortressTest, TheFortressFillsSevenCardsEachWayFromTheEndOfTheDeck) {
    constexpr Rect big{-500, -500, 1000, 1000};
    auto built = Build(HardCoded::FORTRESS_COLLAPSE, big);
    auto& fortress = static_cast<Collapse&>(*built);
    // Seven by seven places would need 49 cards; the fortress uses 46, and the six left over take
    // destinations 46 to 51.
    ASSERT_EQ(fortress.FortressCardCount(), 46u);
    ASSERT_EQ(fortress.cardDestinations.size(), 52u);
    EXPECT_FLOAT_EQ(fortress.spaceBetweenRows, CARD.height);
    float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
    for (size_t i = 0; i < 46; ++i) {
        Vector3 p = fortress.cardDestinations[i].position;
        left = std::min(left, p.x), right = std::max(right, p.x), top = std::max(top, p.y),
        bottom = std::min(bottom, p.y);
    }
    // The outermost positions lie six card widths apart; the width of one card completes the
    // seven. The height works the same way.
    EXPECT_NEAR(right - left + CARD.width, 7 * CARD.width, 1e-3f);
    EXPECT_NEAR(top - bottom + CARD.height, 7 * CARD.height, 1e-3f);
    EXPECT_EQ(fortress.cardDestinations[0].name, "Row0Col0");
    // The deck is used from its end: destination 0 takes card 51 and destination 45 takes card 51
    // - 45 = 6.
    EXPECT_EQ(fortress.cardDestinations[0].card, deck->myCards[51]);
    EXPECT_EQ(fortress.cardDestinations[45].name, "Row6Col6");
    EXPECT_EQ(fortress.cardDestinations[45].card, deck->myCards[6]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fortress.cardDestinations[46 + i].card, deck->myCards[i]);
}

TEST_F(FortressTest, TheFortressLeavesRowByRowColumnsAlternatingSides) {
    auto built = Build(HardCoded::SIMPLE_FORTRESS);
    auto& fortress = static_cast<Simple&>(*built);
    Start(fortress);
    // The extra frame carries the clock past 3.5 s, when the leaving moves exist. Their delays
    // still read whole, not reduced by that frame.
    RunFor(fortress, 3.5f + 1.0f / 60, 60);
    auto delayAndDirection = [&](size_t index) {
        // The local name hides the fixture's tween list, so the member has to be reached through
        // this.
        auto tweens =
            this->tweens->GetTweenersForTarget<Transform>(&fortress.cardDestinations[index].card->transform());
        EXPECT_EQ(tweens.size(), 1u);
        auto* move = tweens.empty() ? nullptr : dynamic_cast<KivoPositionTweener*>(tweens[0].get());
        // Without a position tween the fallback fails both checks below: no delay is -1, and a
        // distance of 0 counts as neither side.
        return move ? std::pair{move->delay(), move->to().x - move->from().x} : std::pair{-1.0f, 0.0f};
    };
    // Destinations run column by column. Indexes 0 to 6 are column 0, leaving to the right after 0
    // s, 0.2 s and so on up to 1.2 s.
    for (size_t row = 0; row < 7; ++row) {
        auto [delay, dx] = delayAndDirection(row);
        EXPECT_NEAR(delay, 0.2f * row, 1e-4f);
        EXPECT_GT(dx, 0);
    }
    // Column 1 starts at row 1, so its cards are indexes 7 to 12. They leave 0.05 s after their
    // neighbours in column 0: row 1 at 0.25 s, row 6 at 1.25 s.
    for (size_t row = 1; row < 7; ++row) {
        auto [delay, dx] = delayAndDirection(6 + row);
        EXPECT_NEAR(delay, 0.2f * row + 0.05f, 1e-4f);
        EXPECT_LT(dx, 0);
    }
    // Sides alternate along the cards present in a row, not by column number. Row 0 has no card in
    // column 1, so column 2 comes second there and goes left; in row 1 it comes third and goes
    // right.
    EXPECT_LT(delayAndDirection(13).second, 0);  // the top card of column 2
    EXPECT_GT(delayAndDirection(14).second, 0);
    fortress.CancelSequence(false, true);
}

// The flight moves a step a frame, so it takes about sixty frames at any rate: longer in seconds
// at a lower one.
TEST_F(FortressTest, TheCannonballReachesTheMiddleInAboutSixtyFramesAtAnyFrameRate) {
    for (float fps : {30.0f, 60.0f, 120.0f}) {
        SCOPED_TRACE(fps);
        auto built = Build(HardCoded::FORTRESS_COLLAPSE);
        auto& fortress = static_cast<Collapse&>(*built);
        Start(fortress);
        RunFor(fortress, 1.5f, fps);
        ASSERT_FALSE(fortress.hasCollided);
        // Counting starts 1.5 s in. Sixty frames are 2 s at 30 frames a second but 0.5 s at 120. A
        // ball that never hits stops at 200 and fails the check.
        int frames = 0;
        while (!fortress.hasCollided && frames < 200) Frame(fortress, 1.0f / fps), ++frames;
        EXPECT_NEAR(frames, 60, 2);
        // Cards near the middle go first and fastest.
        float fastest = 0;
        for (const auto& p : fortress.activeProjectiles) {
            // At 30 frames a second a delay of 0.05 already reads 0.0167 here, so one frame is
            // added back.
            EXPECT_GE(p.popDelay + 1.0f / fps, 0.05f - 1e-4f);  // the collision frame has counted once
            EXPECT_LE(p.popDelay, 0.5f + 1e-4f);
            fastest = std::max(fastest, std::abs(p.velocity.y));
        }
        // Since fastest starts at 0, this also fails when the collision released no projectiles.
        EXPECT_NEAR(fastest, PLAYFIELD.width, 1e-2f);
        fortress.CancelSequence(false, true);
        ExpectTableRestored();
    }
}

TEST_F(FortressTest, AResizeBeforeTheWinMovesTheCannonball) {
    auto built = Build(HardCoded::FORTRESS_COLLAPSE);
    auto& fortress = static_cast<Collapse&>(*built);
    constexpr Rect wide{-400, -200, 800, 400};
    fortress.Initialize({}, deck, wide, {-480, -270, 960, 540}, CARD);
    // The new playfield is 800 by 400, and the cannonball starts at twice those sizes, to the
    // right and below.
    EXPECT_EQ(fortress.cannonballPosition, Vector3(1600, -800, 0));
    // The second Initialize replaces the destinations; adding to them would give 104.
    EXPECT_EQ(fortress.cardDestinations.size(), 52u);
    // The floor follows the screen rectangle, whose bottom is -270, and not the playfield, whose
    // bottom is -200.
    EXPECT_FLOAT_EQ(fortress.bounceBottomY, -270 + CARD.height / 2);
}
