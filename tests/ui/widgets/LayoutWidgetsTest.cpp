/*
 * The tests build a grid, a fill bar, a fading scrollbar and a carousel on live nodes, step
 * frames, and compare the resulting geometry or alpha with values worked out by hand. Grid tests
 * change the constraint fields directly and then call SetDirty() or a setter, so that a later
 * frame or query sees the change. The carousel tests go through a small delegate that supplies
 * rows and stores the distances it is handed, while scripted mouse input drives dragging and
 * snapping.
 */
#include <cmath>
#include <map>
#include "WidgetTestKit.h"

#include "engine/ui/Image.h"
#include "engine/ui/controls/ScrollView.h"
#include "ui/widgets/layout/KivoCarouselScroller.h"
#include "ui/widgets/layout/KivoDynamicGridGroupLayout.h"
#include "ui/widgets/layout/KivoFadingScrollbar.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"

namespace {
class LayoutWidgetsTest : public WidgetTest {
  protected:
    // The column constraint is left at its default, which the tests rely on being 3. Children
    // start at 10 x 10, so a child still 10 wide shows that the grid did not touch it.
    KivoDynamicGridGroupLayout* Grid(int children, Vector2 size = {300, 200}) {
        RectTransform* rt = Rt("Grid", nullptr, size);
        auto* g = rt->node().AddComponent<KivoDynamicGridGroupLayout>();
        for (int i = 0; i < children; ++i) Rt(("Cell" + std::to_string(i)).c_str(), &rt->node(), {10, 10});
        return g;
    }
    // Column and row of a child from its top-left corner.
    std::pair<int, int> CellOf(KivoDynamicGridGroupLayout* g, int i) {
        Frame();
        auto* c = g->node().children()[static_cast<size_t>(i)]->transformAs<RectTransform>();
        Vector2 cell = g->cellSize();
        // The anchored position is that of the pivot, so the pivot's share of the cell is taken
        // off to reach the corner. Y grows upwards, hence the sign change for top. Dividing by
        // cell plus spacing gives the index, and lround absorbs float error that a plain cast
        // would turn into the cell before.
        float left = c->anchoredPosition().x - c->pivot().x * cell.x;
        float top = -(c->anchoredPosition().y + (1 - c->pivot().y) * cell.y);
        return {static_cast<int>(std::lround(left / (cell.x + g->spacing().x))),
                static_cast<int>(std::lround(top / (cell.y + g->spacing().y)))};
    }
};

TEST_F(LayoutWidgetsTest, GridCountsAndOrders) {
    auto* byRows = Grid(7);
    Frame();
    // Seven children in 3 columns need 3 rows, the last holding one child. Child 4 is at column 4
    // % 3 = 1, row 4 / 3 = 1.
    EXPECT_EQ(byRows->columnCount(), 3);
    EXPECT_EQ(byRows->rowCount(), 3);
    EXPECT_EQ(CellOf(byRows, 4), (std::pair{1, 1}));
    // With no row constraint the grid has no upper limit, which is reported as -1.
    EXPECT_EQ(byRows->maxNumElements(), -1);

    auto* byColumns = Grid(5);
    byColumns->m_columnConstraint = 0;
    byColumns->m_rowConstraint = 2;
    byColumns->SetDirty();
    Frame();
    // With only rows fixed the grid fills column by column: 5 children in 2 rows need 3 columns,
    // and child 2 opens column 2 / 2 = 1 at row 2 % 2 = 0.
    EXPECT_EQ(byColumns->columnCount(), 3);
    EXPECT_EQ(byColumns->rowCount(), 2);
    EXPECT_EQ(CellOf(byColumns, 2), (std::pair{1, 0}));

    auto* both = Grid(5);
    both->m_rowConstraint = 2;
    both->SetDirty();
    // The limit is the product of both constraints, 3 columns x 2 rows = 6.
    EXPECT_EQ(both->maxNumElements(), 6);
    EXPECT_EQ(CellOf(both, 3), (std::pair{0, 1}));  // row by row when both are set
}

TEST_F(LayoutWidgetsTest, GridStartCornerMirrorsAndCellsFillTheContainer) {
    auto* g = Grid(6);
    g->m_rowConstraint = 2;
    g->setStartCorner(KivoDynamicGridGroupLayout::Corner::LowerRight);
    // Starting from the lower right, child 0 takes the last column and the bottom row of the 3 x 2
    // grid, where it would otherwise be at (0, 0).
    EXPECT_EQ(CellOf(g, 0), (std::pair{2, 1}));

    // Cell widths come out as whole numbers after the gaps are taken off: (100 - 2 x 5) / 3 = 30
    // exactly, and (100 - 2 x 4) / 3 = 30.67, which becomes 31.
    for (auto [spacing, width] : {std::pair{5.0f, 30.0f}, std::pair{4.0f, 31.0f}}) {
        auto* s = Grid(3, {100, 50});
        s->setSpacing({spacing, 0});
        Frame();
        EXPECT_EQ(s->cellSize().x, width);
        EXPECT_EQ(s->node().children()[0]->transformAs<RectTransform>()->rect().width, width);
    }
}

TEST_F(LayoutWidgetsTest, GridWithNothingToDivideLaysOutNothing) {
    auto* empty = Grid(0);
    Frame();
    EXPECT_EQ(empty->cellSize(), Vector2(0, 0));
    auto* unconstrained = Grid(3);
    // Without a column or row constraint there is no count to divide by, so the grid reports 0
    // columns and leaves the children at their own size.
    unconstrained->m_columnConstraint = 0;
    unconstrained->SetDirty();
    Frame();
    EXPECT_EQ(unconstrained->columnCount(), 0);
    EXPECT_EQ(unconstrained->node().children()[0]->transformAs<RectTransform>()->rect().width, 10);
}

TEST_F(LayoutWidgetsTest, HorizontalFillWidthAndEmptiness) {
    RectTransform* parent = Rt("Track", nullptr, {110, 20});
    RectTransform* bar = Rt("Bar", &parent->node(), {0, 0});
    auto* image = bar->node().AddComponent<Image>();
    auto* fill = bar->node().AddComponent<KivoHorizontalFill>();
    fill->minimumWidth = 10;
    Frame();
    // The amount runs from the minimum width to the parent's width: 10 + 0.5 x (110 - 10) = 60.
    // Anything above 1 is clamped, so 1.7 gives the full 110.
    fill->setFillAmount(0.5f);
    EXPECT_FLOAT_EQ(bar->rect().width, 60);
    EXPECT_FLOAT_EQ(bar->rect().height, 20);
    fill->setFillAmount(1.7f);
    EXPECT_EQ(fill->FillAmount(), 1);
    EXPECT_FLOAT_EQ(bar->rect().width, 110);
    fill->setFillAmount(0);
    EXPECT_FALSE(image->enabled());
    fill->displayIfZero = true;
    // displayIfZero is a plain field, so the flag is raised by hand to have the next frame apply
    // it. The bar then shows at its minimum width of 10.
    fill->needsUpdate = true;
    Frame();
    EXPECT_TRUE(image->enabled());
    EXPECT_FLOAT_EQ(bar->rect().width, 10);
}

TEST_F(LayoutWidgetsTest, FadingScrollbarFadesInHoldsAndFadesOut) {
    RectTransform* rt = Rt("Indicator");
    auto* image = rt->node().AddComponent<Image>();
    auto* bar = rt->node().AddComponent<KivoFadingScrollbar>();
    bar->targetImage = image;
    bar->showOnEnable = true;
    // Switching the component off and on makes the enabling happen with targetImage and
    // showOnEnable already set.
    bar->setEnabled(false);
    bar->setEnabled(true);
    for (int i = 0; i < 20; ++i) Frame();  // 1/3 s
    EXPECT_NEAR(image->color().a, 1, 0.06f);
    // Forty frames, or 2/3 s, have now passed and the fade-out has begun. After 110 frames the
    // alpha must be exactly 0, not just close to it.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_LT(image->color().a, 1);
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_EQ(image->color().a, 0);
}
}  // namespace

// Ten rows of 50 in a view 200 high; it records each dressing by data index.
class RowCarousel : public Behaviour, public KivoICarouselScrollerDelegate {
    CORVANE_OBJECT(RowCarousel, Behaviour)
  public:
    RecyclingListCell* rowTemplate = nullptr;
    std::map<int, float> distances;
    int GetNumberOfCells(RecyclingList&) override { return 10; }
    float GetCellViewSize(RecyclingList&, int) override { return 50; }
    RecyclingListCell* GetCellView(RecyclingList& list, int, int) override { return list.GetCellView(rowTemplate); }
    void DecorateCellView(KivoCarouselScroller&, RecyclingListCell&, float distance, int dataIndex, int) override {
        distances[dataIndex] = distance;
    }
};
REFLECT(RowCarousel) {}

namespace {
class CarouselTest : public WidgetTest {
  protected:
    // The order matters: the delegate needs its row template before ReloadData() asks it for
    // cells, and the list needs the delegate by then too. The template is deactivated so that it
    // does not show as a row itself. Ten rows of 50 make 500 of content in a view of 200, which
    // leaves 300 to scroll.
    KivoCarouselScroller* Carousel() {
        RectTransform* view = Rt("Carousel", nullptr, {200, 200});
        view->node().AddComponent<Image>();
        auto* scroll = view->node().AddComponent<ScrollView>();
        scroll->content = Ref<RectTransform>(Rt("Content", &view->node()));
        auto* list = view->node().AddComponent<KivoCarouselScroller>();
        RectTransform* templ = Rt("Row", &view->node(), {200, 50});
        rows = view->node().AddComponent<RowCarousel>();
        rows->rowTemplate = templ->node().AddComponent<KivoCarouselScrollerCellView>();
        templ->node().SetActive(false);
        list->setCarouselDelegate(rows);
        list->ReloadData();
        Frame();
        return list;
    }
    // A frame runs after each input so that the press, the five moves and the release are seen one
    // at a time. Fed together, they might not register as a drag.
    void Drag(float dy) {
        Input::FeedMouseButton(0, true, {400, 300});
        Frame();
        for (int i = 1; i <= 5; ++i) {
            Input::FeedMouseMove({400, 300 + dy * i / 5});
            Frame();
        }
        Input::FeedMouseButton(0, false, {400, 300 + dy});
        Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    RowCarousel* rows = nullptr;
};

TEST_F(CarouselTest, CellsAreDressedByTheirDistanceFromTheMiddle) {
    KivoCarouselScroller* list = Carousel();
    list->setScrollPosition(25);  // row 2 (75..125 under the view's top) now in the middle
    // Distance is the gap between the middles of row and view over half the view's height, 100.
    // Row 1 has its middle at 75 - 25 = 50, so it gets 50 / 100 = 0.5.
    list->DecorateActiveCells();
    EXPECT_NEAR(rows->distances.at(2), 0, 1e-3f);
    EXPECT_NEAR(rows->distances.at(1), 0.5f, 1e-3f);
    EXPECT_NEAR(rows->distances.at(0), 1, 1e-3f);  // half the view away
    EXPECT_NEAR(rows->distances.at(4), 1, 1e-3f);  // farther still
}

TEST_F(CarouselTest, OnlyTheEndOfADragSnaps) {
    KivoCarouselScroller* list = Carousel();
    int dragEnds = 0;
    list->onDragEndedAction = Delegate<void()>::Unowned([&] { ++dragEnds; });
    list->setScrollPosition(30);
    Frames(60);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 30);  // set from code: left where it was put

    Drag(20);
    EXPECT_EQ(dragEnds, 1);
    Frames(120);
    // A row's middle sits at the view's middle, and snapping is off again.
    EXPECT_NEAR(std::fmod(list->scrollPosition() + 100 - 25, 50.0f), 0, 0.5f);
    EXPECT_FALSE(list->snapping);
    list->setScrollPosition(30);
    Frames(60);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 30);
}

TEST_F(CarouselTest, ADragBegunDuringTheSnapStopsIt) {
    KivoCarouselScroller* list = Carousel();
    Drag(20);
    // The snap need not start in the frame of the release, so the loop waits for its tween, and
    // the limit of 60 frames keeps a snap that never starts from hanging the test.
    for (int i = 0; i < 60 && !list->isTweening(); ++i) Frame();
    ASSERT_TRUE(list->isTweening());
    Input::FeedMouseButton(0, true, {400, 300});
    Frame();
    // The button stays down through the checks below, so no drag end can start a new snap.
    for (int i = 1; i <= 3; ++i) {
        Input::FeedMouseMove({400, 300 + 10.0f * i});
        Frame();
    }
    EXPECT_FALSE(list->isTweening());
    EXPECT_FALSE(list->snapping);
}
}  // namespace
