// The avatar selector from its shipped templates with the shipped avatars: side taps, wrapping,
// what Done reports, layouts kept on one picture, a list with nothing to choose, and pictures.
#include <gtest/gtest.h>

#include "ui/results/ScreensTest.h"

#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/cards/TavoCustomizationOptions.h"
#include "engine/scene/DataAsset.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "ui/avatars/KivoAvatarSelectorController.h"
#include "ui/avatars/KivoAvatarSelectorControllerV2.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/LocString.h"

namespace {
using V2 = KivoAvatarSelectorControllerV2;
using Move = KivoAvatarSelectorElementsV2::MoveDirection;

// Tests open a selector with Open, move time on with Frames and compare the ids that Done put in
// `chosen` with those of the shipped avatars.
class AvatarSelectorTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        auto options = DataAsset::Load<TavoCustomizationOptions>("data/cards/CardCatalogue");
        ASSERT_TRUE(options);
        avatars = options->avatarDefinitions;
        // Index 3 is the highest the tests use: one starts there, another steps right from 2 and
        // expects 3, not a wrap to 0.
        ASSERT_GE(avatars.size(), 4u);
    }
    // The start index, texts and callback go in before the list, and all of them before
    // ViewWillBeShown. Answers null when the template can't be made.
    V2* Open(const ScreenShape& shape, int start, std::vector<Shared<KivoAvatarDefinition>> list) {
        Shape(shape);
        auto* selector = Make<V2>("ui/avatars/AvatarSelector");
        if (!selector) return nullptr;
        const KivoLayout supported{shape.layout.device, -1, -1, -1};
        selector->Init(&shape.layout, &supported);
        selector->SetTitleTextOverrideId(LocString(LocKey::Game(static_cast<int32_t>(0xc9b6d153u))));
        selector->SetHeaderOverrideId(LocString(LocKey::Game(static_cast<int32_t>(0x59e56c3au))));
        selector->SetData(start);
        selector->SetEditNameText("Rowan");
        selector->SetOnDoneButtonPressed(Delegate<void(int)>::Unowned([this](int id) { chosen.push_back(id); }));
        selector->LoadWithAvatarDefinitions(list);
        Run(0.1f);
        selector->ViewWillBeShown();
        Frames(selector, 4);
        return selector;
    }
    // Gives the selector and the rest of the screen the same sixtieth of a second per pass. Thirty
    // passes are half a second, enough for a side tap's move to end before the carousel's index is
    // read.
    void Frames(V2* selector, int count) {
        for (int i = 0; i < count; ++i) {
            selector->DoUpdate({1.0f / 60, 1.0f / 60});
            Run(1.0f / 60);
        }
    }
    static KivoAvatarSelectorElementsV2& Shown(V2* selector) { return *selector->currentlyDisplayedElement(); }
    // Done reports an avatar's unique id, not its place in the list, so expectations are
    // translated here.
    int IdAt(int index) const { return avatars[static_cast<size_t>(index)]->UniqueId(); }

    std::vector<Shared<KivoAvatarDefinition>> avatars;
    std::vector<int> chosen;
};

TEST_F(AvatarSelectorTest, SideTapsStepAndWrapAndDoneReportsTheId) {
    V2* selector = Open(kShapes[0], 0, avatars);
    ASSERT_TRUE(selector);
    KivoAvatarSelectorElementsV2& e = Shown(selector);
    EXPECT_EQ(e.lastKnownDataIndex, 0);
    e.OnMoveArrowTapped(Move::Left);
    Frames(selector, 30);
    EXPECT_EQ(e.lastKnownDataIndex, static_cast<int>(avatars.size()) - 1) << "left of the first is the last";
    EXPECT_EQ(e.GetCurrDataIndexFromCarousel(), e.lastKnownDataIndex);
    // Both taps come with no frame between them, so the second must count while the first is still
    // moving. With four avatars the index goes 3, 0, 1.
    e.OnMoveArrowTapped(Move::Right);
    e.OnMoveArrowTapped(Move::Right);
    Frames(selector, 30);
    EXPECT_EQ(e.lastKnownDataIndex, 1);
    e.doneButton->Press();
    EXPECT_EQ(chosen, std::vector<int>{IdAt(1)});

    // The pictures beside the centre fade alike on both sides.
    float left = -1, right = -1;
    // Picture 1 is in the centre, so its neighbours are 0 and 2. A neighbour that isn't found
    // keeps -1, which fails either the check on `left` or the comparison.
    for (const auto& cell : e.carousel->activeCellViews()) {
        auto* avatar = dynamic_cast<KivoAvatarSelectorCellV2*>(cell.get());
        if (!avatar || !avatar->canvasGroup) continue;
        if (avatar->dataIndex == 0) left = avatar->canvasGroup->alpha();
        if (avatar->dataIndex == 2) right = avatar->canvasGroup->alpha();
    }
    ASSERT_GE(left, 0);
    EXPECT_NEAR(left, right, 0.02f);
    // Two opaque neighbours would also be equal, so this proves that they are faded at all.
    EXPECT_LT(left, 0.9f);
}

TEST_F(AvatarSelectorTest, LayoutsStayOnOnePicture) {
    V2* selector = Open(kShapes[0], 2, avatars);
    ASSERT_GE(selector->instancedLayouts.size(), 2u);
    Shown(selector).OnMoveArrowTapped(Move::Right);
    Frames(selector, 30);
    // The tap went to the displayed layout alone, yet the others must have moved from 2 to 3 with
    // it.
    for (const auto& layout : selector->instancedLayouts) EXPECT_EQ(layout->lastKnownDataIndex, 3);
    selector->HandleScreenSizeChanged(kShapes[1].layout);
    Frames(selector, 6);
    // The displayed element is fetched again, since a new screen size may bring another layout
    // forward.
    EXPECT_EQ(selector->currentlyDisplayedElement()->GetCurrDataIndexFromCarousel(), 3);
}

TEST_F(AvatarSelectorTest, ADelayedResyncHidesTheCarouselForAFrameThenShowsTheKnownPicture) {
    V2* selector = Open(kShapes[0], 2, avatars);
    KivoAvatarSelectorElementsV2& e = Shown(selector);
    e.DelayResyncCarousel(1);
    // Read before a frame has run: the carousel must vanish in the call itself, not at the next
    // update.
    EXPECT_EQ(e.carouselCanvasGroup->alpha(), 0);
    Frames(selector, 3);
    EXPECT_EQ(e.carouselCanvasGroup->alpha(), 1);
    EXPECT_EQ(e.GetCurrDataIndexFromCarousel(), 2);
}

TEST_F(AvatarSelectorTest, AnEmptyListChoosesNothing) {
    V2* selector = Open(kShapes[0], 0, {});
    KivoAvatarSelectorElementsV2& e = Shown(selector);
    e.OnMoveArrowTapped(Move::Right);
    // With no entries even an index set directly must leave the carousel at -1, and Done then has
    // no id to report.
    e.SetLastKnownDataIndex(5, false);
    EXPECT_EQ(e.GetCurrDataIndexFromCarousel(), -1);
    e.doneButton->Press();
    EXPECT_TRUE(chosen.empty());
}

TEST_F(AvatarSelectorTest, ShownWithoutDataStartsAtTheFirstAndSaysSo) {
    Shape(kShapes[0]);
    auto* selector = Make<V2>("ui/avatars/AvatarSelector");
    const KivoLayout supported{1, -1, -1, -1};
    selector->Init(&kShapes[0].layout, &supported);
    selector->LoadWithAvatarDefinitions(avatars);
    // Registered ahead of the call that logs it.
    ExpectError("Avatar Selector Controller (v2) was shown before SetData() was called");
    selector->ViewWillBeShown();
    EXPECT_EQ(Shown(selector).lastKnownDataIndex, 0);
}

TEST_F(AvatarSelectorTest, TheOlderSelectorJumpsPastTheFirstTwoAndKeepsItsIndex) {
    // The index is static, so it can be set before a selector exists, and `e.snappedIndex` below
    // reads the same variable.
    KivoAvatarSelectorElements::snappedIndex = 1;
    Shape(kShapes[0]);
    auto* selector = Make<KivoAvatarSelectorController>("ui/avatars/AvatarSelectorClassic");
    ASSERT_TRUE(selector);
    const KivoLayout supported{1, -1, -1, -1};
    selector->Init(&kShapes[0].layout, &supported);
    selector->SetOnDoneButtonPressed(Delegate<void(int)>::Unowned([this](int id) { chosen.push_back(id); }));
    selector->LoadWithAvatarDefinitions(avatars);
    Run(0.2f);
    KivoAvatarSelectorElements& e = *selector->currentlyDisplayedElement();
    EXPECT_EQ(e.snappedIndex, 1);
    e.doneButton->Press();
    EXPECT_EQ(chosen, std::vector<int>{IdAt(1)});
    EXPECT_FALSE(e.footerText->text().empty());
    selector->LoadWithAvatarDefinitions({});
    Run(0.2f);
    e.doneButton->Press();
    // The first press already left one id in `chosen`, so an unchanged size shows that the second
    // reported nothing.
    EXPECT_EQ(chosen.size(), 1u) << "an empty list chooses nothing";
}

TEST_F(AvatarSelectorTest, Pictures) {
    for (const ScreenShape& shape : kShapes) {
        // A fresh selector is opened for each shape, after Shape has set the screen.
        V2* selector = Open(shape, 3, avatars);
        ASSERT_TRUE(selector);
        Frames(selector, 20);
        Shot(std::string("avatar_selector_") + shape.name);
    }
}
}  // namespace
