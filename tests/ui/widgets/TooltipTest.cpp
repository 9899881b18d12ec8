#include "WidgetTestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/widgets/popups/TavoTooltipView.h"

namespace {
class TooltipTest : public WidgetTest {
  protected:
    TavoTooltipView* Tooltip(Vector2 size, Vector2 at) {
        RectTransform* rt = Rt("Tooltip", nullptr, size);
        rt->setAnchoredPosition(at);
        auto* view = rt->node().AddComponent<TavoTooltipView>();
        view->label = Rt("Text", &rt->node())->node().AddComponent<Label>();
        view->tooltipGroup = rt->node().AddComponent<CanvasGroup>();
        return view;
    }
    RectTransform* Bounds(Vector2 size) { return Rt("Bounds", nullptr, size); }
    float X(TavoTooltipView* v) { return v->node().transformAs<RectTransform>()->anchoredPosition().x; }
};

TEST_F(TooltipTest, StaysWhereItIsWhenItFits) {
    auto* v = Tooltip({100, 40}, {0, 0});
    TavoTooltipView::MoveTooltipInBounds(*v, *Bounds({400, 200}), true);
    EXPECT_FLOAT_EQ(X(v), 0);
}

TEST_F(TooltipTest, AnEdgeOutOnOneSideMovesBackInside) {
    auto* left = Tooltip({100, 40}, {-160, 0});  // left edge at -210, bounds from -200
    TavoTooltipView::MoveTooltipInBounds(*left, *Bounds({400, 200}), true);
    EXPECT_NEAR(X(left), -150, 1e-3f);
    auto* right = Tooltip({100, 40}, {180, 0});
    TavoTooltipView::MoveTooltipInBounds(*right, *Bounds({400, 200}), false);
    EXPECT_NEAR(X(right), 150, 1e-3f);
}

TEST_F(TooltipTest, TooWideForItsBoundsIsLeftWithAnError) {
    auto* v = Tooltip({500, 40}, {0, 0});
    ExpectErrors e{"Not enough width to show tooltip!"};
    TavoTooltipView::MoveTooltipInBounds(*v, *Bounds({400, 200}), true);
    EXPECT_FLOAT_EQ(X(v), 0);
}

TEST_F(TooltipTest, InitShowsTheTextAndHidesAMissingIcon) {
    auto* v = Tooltip({100, 40}, {0, 0});
    v->rewardIcon = Rt("Icon", &v->node())->node().AddComponent<Image>();
    v->node().SetActive(false);
    v->Init(*Bounds({400, 200}), nullptr, nullptr, "Win three hands in a row", {}, false, true);
    EXPECT_TRUE(v->node().activeSelf());
    EXPECT_EQ(v->label->text(), "Win three hands in a row");
    EXPECT_FALSE(v->rewardIcon->node().activeSelf());
    EXPECT_TRUE(v->HandleBackButtonPressed());
    v->ViewWasDismissed();
    EXPECT_FALSE(v->node().activeSelf());
}
}  // namespace
