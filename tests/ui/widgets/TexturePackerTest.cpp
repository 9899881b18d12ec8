/*
 * Rectangles are packed into bins that grow until everything fits, and the tests compare the bin
 * sizes and positions with exact values. Most go through PackRectangles, which chooses the bin
 * itself. One works on a packer of fixed size to watch its free and used lists, and the last
 * covers the functionality check and its callback.
 */
#include <gtest/gtest.h>

#include "engine/base/Task.h"
#include "engine/scene/SceneManager.h"
#include "support/Testing.h"
#include "ui/widgets/atlas/KivoTexturePacker.h"

namespace {
using P = KivoTexturePacker;

TEST(TexturePacker, PaddingIsDroppedWhenOnlyTheBareSizeFits) {
    struct Case {
        std::vector<Vector2> sizes;
        int width, height;
        std::vector<KivoRect> rects;
    };
    const Case cases[] = {
        {{}, 4, 4, {}},
        {{{3, 3}}, 4, 4, {{0, 0, 3, 3}}},
        {{{4, 4}}, 4, 4, {{0, 0, 4, 4}}},
        {{{4, 4}, {4, 4}}, 16, 8, {{0, 0, 4, 4}, {5, 0, 4, 4}}},
        {{{10.9f, 2}}, 16, 8, {{0, 0, 10, 2}}},
    };
    for (const Case& c : cases) {
        // The bin starts at 4 x 4 with a padding of 1. A lone 4 x 4 would need 5 x 5 with padding,
        // yet stays in the 4 x 4 bin because its bare size fits. Two of them do not fit 8 wide, as
        // the second starts at 5 and ends at 9, so the bin becomes 16 wide. Fractions are cut off:
        // 10.9 packs as 10.
        KivoTexturePackerResults r = P::PackRectangles(c.sizes, 4, 4, 1, 4096, false);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
        EXPECT_EQ(r.packedRects, c.rects);
    }
}

TEST(TexturePacker, NormalisesByTheBinAndFailsPastTheMaximum) {
    KivoTexturePackerResults r = P::PackRectangles({{5, 2}, {2, 2}}, 4, 4, 0, 64, true);
    ASSERT_EQ(r.width, 8);
    ASSERT_EQ(r.height, 4);
    // Positions and sizes are divided by the final bin of 8 x 4, so a width of 5 becomes 5 / 8 and
    // a height of 2 becomes 2 / 4.
    EXPECT_EQ(r.packedRects[0], KivoRect(0, 0, 5 / 8.0f, 0.5f));
    EXPECT_EQ(r.packedRects[1], KivoRect(5 / 8.0f, 0, 2 / 8.0f, 0.5f));

    // A side of 100 cannot fit under the maximum of 64. Failure shows as width 0 with no
    // rectangles, not as a partial result.
    KivoTexturePackerResults none = P::PackRectangles({{100, 100}}, 4, 4, 1, 64, false);
    EXPECT_EQ(none.width, 0);
    EXPECT_TRUE(none.packedRects.empty());

    // After an M x M bin fails, the next is M wide and 2M high (the sides swap).
    KivoTexturePackerResults tall = P::PackRectangles({{8, 8}, {8, 8}}, 8, 8, 0, 8, false);
    EXPECT_EQ(tall.width, 8);
    EXPECT_EQ(tall.height, 16);
}

TEST(TexturePacker, InsertKeepsFreeRectanglesMaximalAndReportsMisses) {
    P packer(8, 8);
    KivoRect a = packer.Insert(4, 8, P::FreeRectChoiceHeuristic::RectBestAreaFit);
    EXPECT_EQ(a, KivoRect(0, 0, 4, 8));
    ASSERT_EQ(packer.freeRectangles.size(), 1u);
    EXPECT_EQ(packer.freeRectangles[0], KivoRect(4, 0, 4, 8));
    // The free space is 4 wide and 8 high, so 5 x 1 would fit only if turned, and it is not
    // turned. A miss returns an empty rectangle and leaves the used list as it was.
    EXPECT_EQ(packer.Insert(5, 1, P::FreeRectChoiceHeuristic::RectBestShortSideFit), KivoRect());
    EXPECT_EQ(packer.usedRectangles.size(), 1u);
    EXPECT_EQ(packer.Insert(1, 1, static_cast<P::FreeRectChoiceHeuristic>(9)), KivoRect());
    // Contact point prefers the cell against the placed rectangle and the bin's edges.
    EXPECT_EQ(packer.Insert(4, 4, P::FreeRectChoiceHeuristic::RectContactPointRule), KivoRect(4, 0, 4, 4));
    EXPECT_EQ(packer.Insert(4, 4, P::FreeRectChoiceHeuristic::RectBottomLeftRule), KivoRect(4, 4, 4, 4));
}

TEST(TexturePacker, ProxyFormPairsWidthsAndHeights) {
    KivoTexturePackerResults r = P::PackRectangles(std::vector<float>{3, 3}, std::vector<float>{3, 3});
    EXPECT_EQ(r.width, 8);
    EXPECT_EQ(r.height, 4);
    // The second starts at 4, not 3, because the default padding leaves a gap of 1.
    EXPECT_EQ(r[1], Rect(4, 0, 3, 3));
}

TEST(TexturePacker, CheckWithoutCallbackDoesNothingAndZeroTriesReportsAtOnce) {
    P::PerformTexturePackerFunctionalityCheck(5, {});
    int calls = 0;
    // The starting values differ from all the expected ones, so the checks pass only if the
    // callback has really delivered a result.
    P::TexturePackerFunctionalityCheckResults got{true, -1, -1};
    P::PerformTexturePackerFunctionalityCheck(
        0, P::OnFunctionalityChecked::Unowned([&](const P::TexturePackerFunctionalityCheckResults& r) {
            ++calls;
            got = r;
        }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.isFunctionalityAvailable);
    EXPECT_EQ(got.numTries, 0);
    // This is a plain TEST without a fixture to clean up after it, so it resets the scene itself.
    SceneManager::instance().Reset();
}
}  // namespace
