/*
 * These tests lay out real nodes through two helpers and read the resulting rectangles. One helper
 * divides a row's width among its active children, and the other makes follower rectangles copy a
 * leader and can give them back their own values.
 */
#include "WidgetTestKit.h"
#include "ui/widgets/layout/KivoLayoutHelpers.h"

namespace {
using LayoutHelpersTest = WidgetTest;

TEST_F(LayoutHelpersTest, ManagerSpreadsActiveChildrenAcrossItsWidth) {
    RectTransform* row = Rt("Row", nullptr, {900, 100});
    std::vector<RectTransform*> kids;
    for (const char* n : {"A", "B", "C"}) {
        RectTransform* k = Rt(n, &row->node(), {10, 80});
        k->setAnchors({0, 0.5f}, {0, 0.5f});
        k->setPivot({0, 0.5f});
        kids.push_back(k);
    }
    row->node().AddComponent<KivoHorizontalLayoutGroupManager>();
    Frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(kids[i]->anchoredPosition().x, 300.0f * i);
        EXPECT_FLOAT_EQ(kids[i]->sizeDelta().x, 300);
        EXPECT_FLOAT_EQ(kids[i]->sizeDelta().y, 80);
    }
    // Two active children now share the 900, so 900 / 2 = 450 is both the width of each and the
    // position of the last. No Frame() runs before the checks, so the change has to take effect
    // within SetActive.
    kids[1]->node().SetActive(false);
    EXPECT_FLOAT_EQ(kids[2]->anchoredPosition().x, 450);
    EXPECT_FLOAT_EQ(kids[0]->sizeDelta().x, 450);
}

TEST_F(LayoutHelpersTest, FollowersCoverTheSynchroniserAndComeBackOnRestore) {
    RectTransform* leader = Rt("Leader", nullptr, {200, 100});
    leader->setAnchoredPosition({50, 20});
    auto* sync = leader->node().AddComponent<KivoRectTransformSynchronizer>();
    RectTransform* follower = Rt("Follower", nullptr, {40, 40});
    follower->setAnchoredPosition({-100, 0});
    // The follower takes the leader's width and position within this call, before a frame has run.
    sync->AddFollower(follower);
    EXPECT_NEAR(follower->rect().width, 200, 1e-3f);
    EXPECT_NEAR(follower->anchoredPosition().x, 50, 1e-3f);
    follower->setSizeDelta({1, 1});
    sync->AddFollower(follower);  // already following: its first values stay remembered
    sync->RemoveFollower(follower, true);
    EXPECT_EQ(follower->sizeDelta(), Vector2(40, 40));
    EXPECT_EQ(follower->anchoredPosition(), Vector2(-100, 0));

    sync->SyncFollowerTweened(*follower, follower->localPosition(), {40, 40}, 0);
    EXPECT_EQ(follower->sizeDelta(), Vector2(40, 40));
    EXPECT_NEAR(follower->anchoredPosition().x, -100, 1e-3f);
}
}  // namespace
