/*
 * Plays the spider celebration frame by frame and checks its timing, the cards its legs are made
 * of and the shape they take. MakeSpider builds a spider for a screen rect and the fixture's deck,
 * and a test then starts it and runs it at a fixed frame rate. Other tests call BuildCardList,
 * Initialize or GetLegPercentages directly, because these settle the legs' cards, measurements and
 * flexing without a full run.
 */
#include <cmath>

#include "../bounce/CelebrationFamilyFixture.h"
#include "cardtable/cards/KivoCardStack.h"
#include "celebrations/spider/KivoWinningAnimationSpider.h"

namespace {

using Spider = KivoWinningAnimationSpider;

class SpiderTest : public CelebrationFamilyTest {
  protected:
    // The member built holds the spider, and the next call replaces it. A reference from an
    // earlier call must therefore not be used after a new one is made.
    Spider& MakeSpider(Rect screen = SCREEN) {
        built = Build(HardCoded::SPIDER, PLAYFIELD, screen);
        return static_cast<Spider&>(*built);
    }
    Shared<KivoWinningAnimationBase> built;
};

}  // namespace

TEST_F(SpiderTest, WalksOffTheScreenAndEndsOnceAtAnyFrameRate) {
    for (float fps : {30.0f, 120.0f}) {
        SCOPED_TRACE(fps);
        Spider& spider = MakeSpider();
        EXPECT_FLOAT_EQ(spider.GetDuration(), 6.85f);
        Start(spider);
        // The tolerance is two frames, since the end can only fall on a frame: about 0.067 s at 30
        // fps and 0.017 s at 120 fps.
        EXPECT_NEAR(RunToEnd(spider, fps), 6.85f, 2.0f / fps);
        // The distance is negative because the spider leaves downwards, and it has to exceed a
        // whole screen height.
        EXPECT_LT(spider.distanceFromStartingYPosition, -SCREEN.height);
        for (int i = 0; i < 20; ++i) Frame(spider, 1.0f / fps);
        EXPECT_EQ(completions, 1);
        ExpectTableRestored();
    }
}

TEST_F(SpiderTest, NoCardMovesAfterTheSpiderHasHandedOver) {
    // The completion hands the table to the next sequence: no card may move after it, not even
    // later in the frame that completed the spider.
    Spider& spider = MakeSpider();
    KivoCard* root = spider.fullSuitCardLists[0][0].get();
    Vector3 atHandover;
    bool handedOver = false;
    // The position is recorded inside the callback, at the very moment of completion. Reading it
    // after Frame returns would miss a move made later in that same frame.
    spider.StartSequence({this, [&] { handedOver = true, atHandover = root->transform().position(); }});
    // 600 frames are 10 s, well past the spider's 6.85 s, so a missing callback fails the test
    // instead of looping for ever.
    for (int i = 0; i < 600 && !handedOver; ++i) Frame(spider, 1.0f / 60);
    ASSERT_TRUE(handedOver);
    for (int i = 0; i < 10; ++i) Frame(spider, 1.0f / 60);
    EXPECT_EQ(root->transform().position(), atHandover);

    Spider& limited = MakeSpider();
    limited.setTimeLimit(3);
    Start(limited);
    EXPECT_NEAR(RunToEnd(limited, 60), 3.0f, 0.05f);
    EXPECT_EQ(completions, 1);
    ExpectTableRestored();
}

TEST_F(SpiderTest, LegsComeFromFullFoundationsFirstThenFromTheUnusedDeckCards) {
    Spider& spider = MakeSpider();
    ASSERT_EQ(spider.fullSuitCardLists.size(), 8u);
    // Four legs of 13 use up 52 cards, so with no foundations legs 4 to 7 stay empty.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(spider.fullSuitCardLists[i].size(), i < 4 ? 13u : 0u) << i;
    EXPECT_EQ(spider.fullSuitCardLists[1][0], deck->myCards[13]);

    // A full pile of hearts for leg 0, a pile of twelve for leg 1 that is passed over.
    Node* a = Node::Create("a", &deck->node());
    Node* b = Node::Create("b", &deck->node());
    auto* full = a->AddComponent<KivoCardStack>();
    auto* shortPile = b->AddComponent<KivoCardStack>();
    for (int r = 1; r <= 13; ++r) full->cards.emplace_back(Card(Rank(r), Suit::Hearts));
    for (int r = 1; r <= 12; ++r) shortPile->cards.emplace_back(Card(Rank(r), Suit::Clubs));
    // The thirteen hearts leave 39 cards for legs 1 to 3, and leg 4 gets none. The clubs of the
    // short pile still count as unused.
    spider.BuildCardList({full, shortPile}, deck);
    EXPECT_EQ(spider.fullSuitCardLists[0], full->cards);
    ASSERT_EQ(spider.fullSuitCardLists[1].size(), 13u);
    EXPECT_EQ(spider.fullSuitCardLists[1][0], deck->myCards[0]);
    for (const auto& card : spider.fullSuitCardLists[1]) EXPECT_NE(card->suit, Suit::Hearts);
    EXPECT_EQ(spider.fullSuitCardLists[3].size(), 13u);
    EXPECT_TRUE(spider.fullSuitCardLists[4].empty());
    Destroy(a);
    Destroy(b);
}

TEST_F(SpiderTest, FormsGrowsAndFlexesOnSchedule) {
    Spider& spider = MakeSpider();
    Start(spider);
    // The legs form during the first 0.75 s, so at 0.375 s the root card is halfway to its offset.
    RunFor(spider, 0.375f, 120);
    const auto& leg0 = spider.spiderLegs[0];
    Vector3 root = spider.fullSuitCardLists[0][0]->transform().position();
    EXPECT_NEAR(root.x, leg0.xOffset / 2, 1.0f);
    EXPECT_NEAR(root.y, leg0.yOffset / 2, 1.0f);

    RunFor(spider, 1.3f - 0.375f, 120);
    root = spider.fullSuitCardLists[0][0]->transform().position();
    // Growth starts at 0.75 s and lasts 1.1 s, so at 1.3 s it is 0.55 / 1.1 = 0.5. The spider's
    // own elapsedTime is used because it advances in whole frames.
    float growth = (spider.elapsedTime - 0.75f) / 1.1f;
    for (int k = 2; k < 13; ++k) {
        // Card k aims for (k - 1) / 12 of the curve, scaled by the growth. At half growth card 12
        // is at about 0.46. The points are relative to the root card and shifted by half a card.
        Vector3 p = leg0.legCurve->GetPointAlongCurve(growth * (k - 1) / 12.0f);
        Vector3 at = spider.fullSuitCardLists[0][static_cast<size_t>(k)]->transform().position();
        EXPECT_NEAR(at.x, root.x + p.x - CARD.width / 2, 0.01f) << k;
        EXPECT_NEAR(at.y, root.y + p.y - CARD.height / 2, 0.01f) << k;
    }
    spider.CancelSequence(false, true);

    // The flex: leg 6 leads, leg 0 runs 0.06 of t behind it, leg 1 0.07.
    for (float t : {0.5f, 0.52f, 0.57f, 0.61f}) {
        EXPECT_NEAR(Spider::GetLegPercentages(t + 0.06f, 0), Spider::GetLegPercentages(t, 6), 1e-4f);
        EXPECT_NEAR(Spider::GetLegPercentages(t + 0.07f, 1), Spider::GetLegPercentages(t, 6), 1e-4f);
    }
    // Leg 6 dips from 1 to 0.65 in the first 0.05 of t and is back at 1 by 0.1. The samples lie
    // just short of those turning points.
    EXPECT_FLOAT_EQ(Spider::GetLegPercentages(0, 6), 1);
    EXPECT_NEAR(Spider::GetLegPercentages(0.0499f, 6), 0.65f, 1e-3f);
    EXPECT_NEAR(Spider::GetLegPercentages(0.0999f, 6), 1.0f, 1e-3f);
}

TEST_F(SpiderTest, AResizeBeforeTheWinIsMeasuredAtInitialize) {
    Spider& spider = MakeSpider();
    constexpr Rect wide{-480, -270, 960, 540};
    // The spider was built for SCREEN, so these values come out right only if Initialize measures
    // again. The offsets become 0.4 * 540 = 216.
    spider.Initialize({}, deck, PLAYFIELD, wide, CARD);
    EXPECT_FLOAT_EQ(spider.screenHeight, 540);
    EXPECT_FLOAT_EQ(spider.screenWidth, 960);
    EXPECT_FLOAT_EQ(spider.screenOffset, 0.4f * 540);
    EXPECT_FLOAT_EQ(spider.spiderLegs[0].yOffset, 0.4f * 540);
    EXPECT_FLOAT_EQ(deck->myCards[0]->transform().position().x, CARD.width / 2 + 960);
}
