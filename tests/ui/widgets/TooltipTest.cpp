/*
 * Exercises the tooltip popup on two levels: the static helper that shifts a tooltip along x into
 * a bounds rectangle, and the whole view as it is initialised, shown and dismissed. The first
 * group wires a bare view by hand on the widget test canvas and calls it directly. The second goes
 * through the view stack: a screen holds the tooltip and the dimmer, Init comes before ShowView,
 * and a tick lets the change take place before parents and sibling order are read. The last test
 * compares world corners, because the source and its copy hang under different parents.
 */
#include "WidgetTestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "support/ViewStackFixture.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/popups/TavoTooltipView.h"

namespace {
class TooltipTest : public WidgetTest {
  protected:
    // Sets only the label, on a child node, and the canvas group, on the tooltip's own node. The
    // icon stays unset, so a test that needs one adds it itself.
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
    // The left edge is 10 outside, so the tooltip moves by just that much: -160 + 10 = -150.
    EXPECT_NEAR(X(left), -150, 1e-3f);
    auto* right = Tooltip({100, 40}, {180, 0});
    TavoTooltipView::MoveTooltipInBounds(*right, *Bounds({400, 200}), false);
    // Half the width is 50, so the right edge starts at 230 against a limit of 200, and x drops by
    // 30 to 150.
    EXPECT_NEAR(X(right), 150, 1e-3f);
}

TEST_F(TooltipTest, TooWideForItsBoundsIsLeftWithAnError) {
    auto* v = Tooltip({500, 40}, {0, 0});
    // A width of 500 cannot fit into 400 wherever the tooltip goes, so x keeps its value and an
    // error is logged. The expectation has to exist before the call that logs.
    ExpectErrors e{"Not enough width to show tooltip!"};
    TavoTooltipView::MoveTooltipInBounds(*v, *Bounds({400, 200}), true);
    EXPECT_FLOAT_EQ(X(v), 0);
}

TEST_F(TooltipTest, InitShowsTheTextAndHidesAMissingIcon) {
    auto* v = Tooltip({100, 40}, {0, 0});
    v->rewardIcon = Rt("Icon", &v->node())->node().AddComponent<Image>();
    // Switched off first, so that the active check after Init proves that Init itself turns the
    // node on.
    v->node().SetActive(false);
    v->Init(*Bounds({400, 200}), nullptr, nullptr, "Win three hands in a row", {}, false, true);
    EXPECT_TRUE(v->node().activeSelf());
    EXPECT_EQ(v->label->text(), "Win three hands in a row");
    EXPECT_FALSE(v->rewardIcon->node().activeSelf());
    EXPECT_TRUE(v->HandleBackButtonPressed());
    // No view stack takes part in this test, so the dismissal callback is called by hand; it is
    // what deactivates the node.
    v->ViewWasDismissed();
    EXPECT_FALSE(v->node().activeSelf());
}
}  // namespace

namespace {
// Above everything: the dimmer, a copy of the source button and the tooltip go to the top of the UI
// root while it shows, and all go back when it is closed.
class TooltipAboveEverythingTest : public ViewStackFixture {};

TEST_F(TooltipAboveEverythingTest, TappingTheCopyOfTheSourceClosesItAndPutsEverythingBack) {
    // The checks below expect the moved nodes directly under the ui node, so its own rect serves
    // as the root when the fixture has set none.
    if (!ui->uiRoot) ui->uiRoot = ui->node().transformAs<RectTransform>();
    Node* screen = Node::Create("Screen", &ui->node(), &RectTransform::StaticType());
    screen->transformAs<RectTransform>()->setSizeDelta({720, 1280});
    Node* sourceNode = Node::Create("Source", screen, &RectTransform::StaticType());
    sourceNode->transformAs<RectTransform>()->setSizeDelta({80, 80});
    auto* source = sourceNode->AddComponent<Button>();
    int sourceClicks = 0;
    // Counts clicks on the real source, to show later whether the copy has taken over its
    // listeners.
    source->onClick.AddListener({source, [&] { ++sourceClicks; }});
    Node* dimmerNode = Node::Create("Dimmer", screen, &RectTransform::StaticType());
    auto* dimmer = dimmerNode->AddComponent<KivoBackgroundDimmer>();
    Node* tipNode = Node::Create("Tooltip", screen, &RectTransform::StaticType());
    tipNode->transformAs<RectTransform>()->setSizeDelta({300, 100});
    auto* tip = tipNode->AddComponent<TavoTooltipView>();
    tip->tooltipGroup = tipNode->AddComponent<CanvasGroup>();

    tip->Init(*screen->transformAs<RectTransform>(), dimmer, source, "Tap to close", {}, true, true);
    ui->ShowView(tip);
    Tick(0.5f);
    Node* root = &ui->node();
    ASSERT_TRUE(tip->aboveDimmerCopy);
    EXPECT_EQ(dimmerNode->parent(), root);
    EXPECT_EQ(tipNode->parent(), root);
    EXPECT_EQ(tip->aboveDimmerCopy->parent(), root);
    // All three are siblings under the root by now, and their order matters: dimmer, then the
    // copy, then the tooltip. With the dimmer later in the row, the copy would no longer lie above
    // it.
    EXPECT_LT(dimmerNode->siblingIndex(), tip->aboveDimmerCopy->siblingIndex());
    EXPECT_LT(tip->aboveDimmerCopy->siblingIndex(), tipNode->siblingIndex());

    tip->aboveDimmerCopy->GetComponent<Button>()->onClick.Invoke();
    Tick(1.0f);
    EXPECT_EQ(sourceClicks, 0);  // the copy closes the tooltip and does nothing of the source's
    EXPECT_FALSE(ui->IsViewDisplayed(tip));
    EXPECT_EQ(dimmerNode->parent(), screen);
    EXPECT_EQ(tipNode->parent(), screen);
    EXPECT_FALSE(tip->aboveDimmerCopy);
    // The real source still sits under the screen, so a root child whose name starts with "Source"
    // could only be a copy left behind.
    int namedSource = 0;
    root->ForEachChild([&](Node& c) { namedSource += c.name().starts_with("Source"); });
    EXPECT_EQ(namedSource, 0);
    EXPECT_FALSE(tipNode->activeSelf());
    EXPECT_FALSE(dimmerNode->activeSelf());
}

TEST_F(TooltipAboveEverythingTest, TheCopyOfASourceStretchedOverItsParentCoversJustTheSource) {
    if (!ui->uiRoot) ui->uiRoot = ui->node().transformAs<RectTransform>();
    Node* screen = Node::Create("Screen", &ui->node(), &RectTransform::StaticType());
    screen->transformAs<RectTransform>()->setSizeDelta({720, 1280});
    // A line scaled down inside the screen, its button stretched over it.
    Node* line = Node::Create("Line", screen, &RectTransform::StaticType());
    line->transformAs<RectTransform>()->setSizeDelta({640, 130});
    line->transformAs<RectTransform>()->setAnchoredPosition({0, -300});
    line->transform().setLocalScale({0.5f, 0.5f, 1});
    Node* sourceNode = Node::Create("Source", line, &RectTransform::StaticType());
    auto* sourceRect = sourceNode->transformAs<RectTransform>();
    // With anchors at the parent's corners and a size delta of zero, the size comes wholly from
    // the line: 640 by 130, shown as 320 by 65 at half scale. A copy that took over these anchors
    // unchanged would stretch over its new parent instead.
    sourceRect->setAnchorMin({0, 0});
    sourceRect->setAnchorMax({1, 1});
    sourceRect->setSizeDelta({0, 0});
    auto* source = sourceNode->AddComponent<Button>();
    Node* tipNode = Node::Create("Tooltip", screen, &RectTransform::StaticType());
    tipNode->transformAs<RectTransform>()->setSizeDelta({300, 100});
    auto* tip = tipNode->AddComponent<TavoTooltipView>();
    auto* dimmer = Node::Create("Dimmer", screen, &RectTransform::StaticType())->AddComponent<KivoBackgroundDimmer>();

    tip->Init(*screen->transformAs<RectTransform>(), dimmer, source, "Not now", {}, true, true);
    ui->ShowView(tip);
    Tick(0.5f);
    ASSERT_TRUE(tip->aboveDimmerCopy);
    auto* copyRect = tip->aboveDimmerCopy->transformAs<RectTransform>();
    ASSERT_TRUE(copyRect);
    const auto want = sourceRect->GetWorldCorners();
    const auto got = copyRect->GetWorldCorners();
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << "corner " << i;
    }
}
}  // namespace
