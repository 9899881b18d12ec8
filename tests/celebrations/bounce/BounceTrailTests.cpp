/*
 * Checks the bounce that leaves trails, in its normal and its split mode. Each trail is built from
 * an asset that names the trail camera's template, then either run to its end or asked directly
 * for the speeds it would throw at. The speeds are random within a range, so they are drawn many
 * times and held to their bounds.
 */
#include "CelebrationFamilyFixture.h"
#include "cardtable/cards/KivoCardStack.h"
#include "celebrations/bounce/KivoWinningAnimationBounceTrail.h"

namespace {

using Trail = KivoWinningAnimationBounceTrail;
constexpr const char* TRAIL_CAMERA = "Resources/celebrations/trails/TrailCamera.xml";

class BounceTrailTest : public CelebrationFamilyTest {
  protected:
    // Does the work of the fixture's Build, but sets the camera's path before the asset makes the
    // animation. If the asset yields another kind, the cast gives null and Initialize is skipped,
    // so callers assert the result first.
    Shared<Trail> BuildTrail(HardCoded kind) {
        auto asset = DataAsset::Create<Asset>();
        asset->animType = Asset::AnimType::HARD_CODED;
        asset->hardCodedAnimType = kind;
        asset->prefabToInstantiate._assetPath = TRAIL_CAMERA;
        auto animation = asset->GetWinningAnimation(deck, PLAYFIELD, SCREEN, CARD).As<Trail>();
        if (animation) animation->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
        return animation;
    }
};

}  // namespace

TEST_F(BounceTrailTest, BothModesEndOnceAndGiveTheTableBack) {
    for (HardCoded kind : {HardCoded::BOUNCE_TRAILS, HardCoded::BOUNCE_TRAILS_SEPARATE})
        for (float fps : {24.0f, 60.0f}) {
            SCOPED_TRACE(std::to_string(int(kind)) + " at " + std::to_string(int(fps)));
            Shared<Trail> trail = BuildTrail(kind);
            ASSERT_TRUE(trail);
            float limit = kind == HardCoded::BOUNCE_TRAILS ? Trail::DURATION_FOUNDATION : Trail::DURATION_SPLIT;
            EXPECT_FLOAT_EQ(trail->GetDuration(), limit);
            ASSERT_TRUE(trail->prefabTrailCamera) << "the template carries the trail camera";
            Start(*trail);
            // No foundations on this table: the four suit piles are built, and the camera copy tracks the throws.
            EXPECT_TRUE(trail->createdStacks);
            ASSERT_EQ(trail->originStacks.size(), 4u);
            ASSERT_TRUE(trail->instantiatedCameraComp);
            RunFor(*trail, 1, fps);
            EXPECT_FALSE(trail->instantiatedCameraComp->activeItems.empty());
            // RunToEnd counts from its own start, so the second already run is added back. The
            // bound is one-sided because the run may end before its timer.
            EXPECT_LE(RunToEnd(*trail, fps) + 1, limit + 2.0f / fps) << "ends by its timer at the latest";
            for (int i = 0; i < 10; ++i) Frame(*trail, 1.0f / fps);
            EXPECT_EQ(completions, 1);
            ExpectTableRestored();
            // Tracking moves a card to the camera's layer, so the run must also hand each card its
            // old layer back.
            for (const Ref<KivoCard>& card : deck->myCards) EXPECT_EQ(card->node().layer(), deck->node().layer());
        }
}

TEST_F(BounceTrailTest, SplitThrowsUpAndOutwardsAtASixthOfTheWidth) {
    Shared<Trail> trail = BuildTrail(HardCoded::BOUNCE_TRAILS_SEPARATE);
    ASSERT_TRUE(trail);
    float sixth = SCREEN.width / 6;
    // The sign follows the half of the screen the card stands in: x = 1 goes right at 540 / 6 =
    // 90, x = -260 goes left at -90.
    EXPECT_FLOAT_EQ(trail->GetXVelocityForCard(SCREEN.x + SCREEN.width / 2 + 1), sixth);
    EXPECT_FLOAT_EQ(trail->GetXVelocityForCard(SCREEN.x + 10), -sixth);
    for (int i = 0; i < 20; ++i) {
        float vy = trail->GetYVelocityForCard();
        EXPECT_GE(vy, 0.5f * SCREEN.height);
        EXPECT_LE(vy, SCREEN.height);
    }
    // The piles stand in pairs about the middle: Spades right, Diamonds left, then Clubs and Hearts a row up.
    Start(*trail);
    ASSERT_EQ(trail->originStacks.size(), 4u);
    // The piles follow the deck's suit order, so 0 is Spades and 3 is Hearts. Read before any
    // frame runs, they lie at (33.5, -50) and (-67, 50).
    Vector3 spades = trail->originStacks[0]->cards.front()->transform().position();
    Vector3 hearts = trail->originStacks[3]->cards.front()->transform().position();
    EXPECT_FLOAT_EQ(spades.x, CARD.width / 2);
    EXPECT_FLOAT_EQ(spades.y, -CARD.height / 2);
    EXPECT_FLOAT_EQ(hearts.x, -CARD.width);
    EXPECT_FLOAT_EQ(hearts.y, CARD.height / 2);
    trail->CancelSequence(false, false);
    // Even without the immediate flag, a cancel that withholds the callback clears the table
    // within the call.
    EXPECT_EQ(completions, 0);
    ExpectTableRestored();
}

TEST_F(BounceTrailTest, NormalModeThrowsDownAndAwayFromANearEdgeAtLeastASixthOfTheWidth) {
    Shared<Trail> trail = BuildTrail(HardCoded::BOUNCE_TRAILS);
    ASSERT_TRUE(trail);
    float sixth = SCREEN.width / 6;
    for (int i = 0; i < 50; ++i) {
        EXPECT_GE(trail->GetXVelocityForCard(SCREEN.x + 5), sixth);
        EXPECT_LE(trail->GetXVelocityForCard(SCREEN.x + SCREEN.width - 5), -sixth);
        // From the middle either direction is allowed, so only the size of the speed is held to
        // 90.
        EXPECT_GE(std::abs(trail->GetXVelocityForCard(0)), sixth);
        float vy = trail->GetYVelocityForCard();
        EXPECT_LE(vy, -0.25f * SCREEN.height);
        EXPECT_GE(vy, -0.5f * SCREEN.height);
    }
}
