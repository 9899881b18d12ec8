// The daily challenge's victory banner from its real template: the crown or the trophy it holds, the
// end-of-game calendar it carries, and the month picture's crop to its rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "daily/challenges/ui/theme/KivoThemedDailyChallengeUI.h"
#include "daily/challenges/ui/victory/KivoDailyChallengeVictoryAnimation.h"
#include "daily/challenges/ui/victory/KivoDailyChallengesEndGameCalendarController.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "support/Testing.h"
#include "ui/widgets/banks/KivoHotSwappers.h"

namespace {

class VictoryViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    Node* root = nullptr;
};

TEST_F(VictoryViewTest, TheBannerHoldsEitherTheCrownOrTheTrophyAndItsCalendarWaitsHidden) {
    auto* view = Instantiate<KivoDailyChallengeVictoryAnimation>(
        Template::Load("daily/challenges/victory/DailyChallengeVictory"), root);
    ASSERT_NE(view, nullptr);
    const KivoLayout current(int(LayoutDevices::Phone), int(LayoutOrientations::Portrait), -1, -1);
    const KivoLayout supported(int(LayoutDevices::Phone), -1, -1, -1);
    view->Init(&current, &supported);
    ASSERT_TRUE(view->calendarController);
    EXPECT_FALSE(view->calendarController->node().activeSelf());
    EXPECT_EQ(view->calendarController->instancedLayouts.size(), 2u);
    // The end-of-game calendar swallows the back key while the crown flies.
    EXPECT_TRUE(view->calendarController->HandleBackButtonPressed());

    view->iconRoot->setLocalScale(Vector3(1, 1, 1));
    view->SetTrophyView(Month::March, KivoTrophyMonthView::TrophyType::Gold);
    EXPECT_TRUE(view->trophyView->node().activeSelf());
    EXPECT_FALSE(view->iconView->node().activeSelf());
    EXPECT_EQ(view->trophyView->trophyColor(), KivoTrophyMonthView::TrophyType::Gold);
    EXPECT_TRUE(view->trophyView->wreathVisible());

    view->iconRoot->setLocalScale(Vector3(1, 1, 1));
    view->SetCrownView(CrownImages::PerfectCrownOnTime);
    EXPECT_FALSE(view->trophyView->node().activeSelf());
    EXPECT_TRUE(view->iconView->node().activeSelf());
    EXPECT_EQ(view->iconView->GetCurrentHotSwapImageIndex(), int(CrownImages::PerfectCrownOnTime));
    EXPECT_EQ(view->iconRoot->localScale(), Vector3(0, 0, 1));
    EXPECT_EQ(view->iconRoot->localPosition(), Vector3(0, 0, 0));
}

// The calendar is drawn over the banner's ribbon, which fades once more as the calendar goes, and
// under the crown and its ghost, which fly into it and along its meter.
TEST_F(VictoryViewTest, TheCalendarIsDrawnOverTheRibbonAndUnderTheCrown) {
    auto* view = Instantiate<KivoDailyChallengeVictoryAnimation>(
        Template::Load("daily/challenges/victory/DailyChallengeVictory"), root);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->calendarController);
    std::vector<const Node*> order;  // hierarchy order, the order the canvas draws in
    std::function<void(const Node&)> walk = [&](const Node& n) {
        order.push_back(&n);
        n.ForEachChild([&](const Node& c) { walk(c); });
    };
    walk(view->node());
    auto at = [&](const Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    const Node* ribbon = view->canvasSquare->node().FindDeep("ribbon");
    ASSERT_NE(ribbon, nullptr);
    const auto calendar = at(&view->calendarController->node());
    EXPECT_LT(at(ribbon), calendar);
    EXPECT_LT(at(&view->canvasSquare->node()), calendar);
    EXPECT_GT(at(&view->iconRoot->node()), calendar);
    EXPECT_GT(at(&view->ghostCrown->node()), calendar);
}

TEST_F(VictoryViewTest, TheMonthPictureIsCroppedToFillItsRectangle) {
    Node* node = Node::Create("theme", root, &RectTransform::StaticType());
    auto* raw = node->AddComponent<RawImage>();
    auto* theme = node->AddComponent<KivoThemedDailyChallengeUI>();
    theme->background = raw;
    struct Case {
        Vector2 size;
        Rect uv;
    };
    const std::vector<Case> cases = {{{1600, 900}, Rect(1, 0.21875f, 1, 0.5625f)},
                                     {{900, 1600}, Rect(0.21875f, 1, 0.5625f, 1)},
                                     {{700, 700}, Rect(0, 1, 1, 1)}};
    for (const Case& c : cases) {
        node->GetComponent<RectTransform>()->setSizeDelta(c.size);
        theme->UpdateBackgroundImageUVs();
        const Rect uv = raw->uvRect();
        EXPECT_FLOAT_EQ(uv.x, c.uv.x) << c.size.x;
        EXPECT_FLOAT_EQ(uv.y, c.uv.y) << c.size.x;
        EXPECT_FLOAT_EQ(uv.width, c.uv.width) << c.size.x;
        EXPECT_FLOAT_EQ(uv.height, c.uv.height) << c.size.x;
    }
    // The offsets of 1 sample the picture only when it repeats: clamped, the whole rectangle
    // would show one row of its edge.
    Shared<Texture> picture = Texture::Create(4, 4);
    ASSERT_EQ(picture->wrapMode(), WrapMode::Clamp);
    theme->SetBackgroundImage(picture);
    EXPECT_EQ(raw->texture(), picture);
    EXPECT_EQ(picture->wrapMode(), WrapMode::Repeat);
    theme->SetBackgroundImage(nullptr);

    // Without a daily-challenge manager there is no theme to load, and nothing is logged.
    theme->SetTheme(DateTime(2025, 3, 1));
    EXPECT_EQ(theme->currentTheme(), nullptr);
    EXPECT_EQ(raw->texture(), nullptr);
}

}  // namespace
