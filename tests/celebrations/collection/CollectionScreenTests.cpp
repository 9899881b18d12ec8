/*
 * Checks the collection screen at three levels: the arithmetic that scrolls the list to a pack,
 * the pack view and the single tile built from their templates, and the menu's effect on a jigsaw
 * screen. The view tests instantiate a template, drive its component through the setters and read
 * back which nodes are active. The menu test joins bare nodes by hand instead. Static state is
 * reset around each test, so that none depends on what another left behind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/collection/KivoAnimationCollectionMenuController.h"
#include "celebrations/collection/KivoAnimationCollectionPackView.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "events/jigsaw/ui/KivoJigsawScreenController.h"
#include "support/Testing.h"

namespace {

using Elements = KivoAnimationCollectionMenuElements;
using Item = KivoAnimationCollectionPackItemView;

class CollectionScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { StaticReset::RunAll(); }
    void TearDown() override { StaticReset::RunAll(); }
};

}  // namespace

TEST_F(CollectionScreenTest, TheListScrollsToAPackByTheHeightsOfTheList) {
    // Position 1 is the top of the list and 0 the bottom. For pack 3 of 7 the first term is 400 *
    // 3 / (3000 - 400) = 0.4615 and the second (1000 - 400) * 3 / (7 - 2) / 3000 = 0.12, which
    // leaves 0.4185. For pack 6 the same sum gives 1 - 0.9231 - 0.24 = -0.1631, hence the clamp to
    // 0.
    struct Case {
        int pack, count;
        float content, first, last, viewport, expected;
    } cases[] = {
        {0, 7, 3000, 400, 400, 1000, 1},
        // 1 - 400*3/2600 - 600*(3/5)/3000
        {3, 7, 3000, 400, 400, 1000, 1 - 400.0f * 3 / 2600 - 600.0f * 0.6f / 3000},
        {6, 7, 3000, 400, 400, 1000, 0},  // clamped to the bottom
        // With one or two packs the spread term would divide by zero: the list stays at the top.
        {1, 2, 900, 400, 400, 1000, 1},
        {0, 1, 400, 400, 400, 1000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pack) + " of " + std::to_string(c.count));
        float p = Elements::ScrollPositionForPack(c.pack, c.content, c.first, c.last, c.viewport, c.count);
        EXPECT_NEAR(p, c.expected, 1e-5f);
        // A NaN already fails the comparison above; this line names the cause in the output.
        EXPECT_FALSE(std::isnan(p));
    }
}

TEST_F(CollectionScreenTest, APackShowsItsSlotsLockedOrToWinAndReusesItsTiles) {
    Shared<Template> prefab = Template::Load("celebrations/collection/PackViewPortrait");
    ASSERT_TRUE(prefab);
    Node* copy = Instantiate(*prefab);
    auto* pack = copy->GetComponent<KivoAnimationCollectionPackView>();
    ASSERT_TRUE(pack);
    // The null entry is a slot without an animation object. It still gets a tile, which the count
    // of 3 below confirms.
    std::vector<Shared<KivoWinningAnimationObject>> three{DataAsset::Create<KivoWinningAnimationObject>(),
                                                          DataAsset::Create<KivoWinningAnimationObject>(), nullptr};

    pack->SetCollectionPack("Later", three, false);
    ASSERT_EQ(pack->packItemViews.size(), 3u);
    for (const auto& item : pack->packItemViews) {
        EXPECT_EQ(item->collectionState(), Item::CollectionState::Locked);
        EXPECT_TRUE(item->lockedButton->node().activeSelf());
        EXPECT_FALSE(item->collectedButton->node().activeSelf());
        EXPECT_FALSE(item->itemNameLabel->node().activeSelf());
    }
    EXPECT_TRUE(pack->packSubheaderLabel->node().activeSelf()) << "a locked pack says so";

    // Unlocked but not collected (an empty slot too); a shorter pack hides the spare tile.
    std::vector<Shared<KivoWinningAnimationObject>> two(three.begin(), three.begin() + 2);
    pack->SetCollectionPack("Now", two, true);
    // The count stays at 3 for a pack of two: the spare tile is switched off, not removed, so the
    // size of packItemViews is not the number of slots in the current pack.
    ASSERT_EQ(pack->packItemViews.size(), 3u);
    EXPECT_FALSE(pack->packSubheaderLabel->node().activeSelf());
    EXPECT_EQ(pack->packItemViews[0]->collectionState(), Item::CollectionState::Uncollected);
    EXPECT_TRUE(pack->packItemViews[0]->uncollectedButton->node().activeSelf());
    EXPECT_FALSE(pack->packItemViews[2]->node().activeSelf());
    Destroy(copy);
}

TEST_F(CollectionScreenTest, ACollectedTileWithoutAnIconShowsItsButtonButNoPicture) {
    Shared<Template> prefab = Template::Load("celebrations/collection/PackItemView");
    ASSERT_TRUE(prefab);
    Node* copy = Instantiate(*prefab);
    auto* item = copy->GetComponent<Item>();
    ASSERT_TRUE(item);
    item->SetItemData(DataAsset::Create<KivoWinningAnimationObject>());
    Shared<KivoWinningAnimationObject> tapped;
    // The callback captures tapped by reference and runs inside Press, so the result can be read
    // on the very next line.
    item->SetCollectedButtonPressedCallback([&](const Shared<KivoWinningAnimationObject>& e) { tapped = e; });
    item->SetCollectionState(Item::CollectionState::Collected);
    EXPECT_TRUE(item->collectedButton->node().activeSelf());
    EXPECT_FALSE(item->collectedItemImage->node().activeSelf());
    item->collectedButton->Press();
    EXPECT_EQ(tapped, item->dataObject());
    Destroy(copy);
}

TEST_F(CollectionScreenTest, TheMenuSetsAsideTheJigsawBoardOnlyWhileItIsOpen) {
    // The menu below is handed none of these objects, so manager, screen and board are linked to
    // one another before it is first shown.
    auto* jigsaw = Node::Create("Jigsaw")->AddComponent<KivoJigsawEventsManager>();
    auto* board = Node::Create("Pieces")->AddComponent<KivoJigsawEventProgressView>();
    auto* screen =
        Node::Create("Screen", nullptr, &RectTransform::StaticType())->AddComponent<KivoJigsawScreenController>();
    screen->jigsawProgressView = board;
    jigsaw->jigsawController = screen;
    auto* menu = Node::Create("Menu", nullptr, &RectTransform::StaticType())
                     ->AddComponent<KivoAnimationCollectionMenuController>();

    // The screen outlives its showings: a closed one is left as it is.
    menu->ViewWillBeShown();
    EXPECT_FALSE(screen->isPuzzleHidden);

    // This flag alone separates the two showings: without it ViewWillBeShown leaves isPuzzleHidden
    // false, with it the flag turns true until ViewWasDismissed puts it back.
    screen->isShowing = true;
    menu->ViewWillBeShown();
    EXPECT_TRUE(screen->isPuzzleHidden);
    menu->ViewWasDismissed();
    EXPECT_FALSE(screen->isPuzzleHidden);
    // The nodes were created one by one, with no common root to destroy, so the scene manager is
    // reset as a whole.
    SceneManager::instance().Reset();
}
