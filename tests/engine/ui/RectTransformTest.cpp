#include "UiTestKit.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {
/// Counts size reports on its node.
class ResizeCounter : public Behaviour {
    CORVANE_OBJECT(ResizeCounter, Behaviour)
  public:
    int count = 0;

  protected:
    void OnRectResized() override { ++count; }
};
}  // namespace
REFLECT(ResizeCounter) {}

namespace {
/// Grows its parent's rectangle the first time its own is resized, as a fitter might.
class ParentGrower : public Behaviour {
    CORVANE_OBJECT(ParentGrower, Behaviour)
  public:
    Vector2 grownSize{0, 0};
    bool grown = false;

  protected:
    void OnRectResized() override {
        if (grown) return;
        grown = true;
        node().parent()->transformAs<RectTransform>()->setSizeDelta(grownSize);
    }
};
}  // namespace
REFLECT(ParentGrower) {}

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(UiTest, RootCanvasFillsTheScreen) {
    auto* rt = canvasNode->transformAs<RectTransform>();
    EXPECT_EQ(rt->rect().size(), (Vector2{800, 600}));
    auto c = rt->GetWorldCorners();
    ExpectNear(c[0], {0, 0, 0});
    ExpectNear(c[2], {800, 600, 0});
}

struct PlacementCase {
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect expectedWorld;  // in screen pixels
};

TEST_F(UiTest, AnchorsPivotAndSizePlaceTheRectangle) {
    // The parent is 400 x 200, centred on the 800 x 600 screen: (200, 200) to (600, 400).
    const PlacementCase cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}},
        {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 40}, {210, 350, 50, 40}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {210, 205, 380, 190}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {200, 205, 400, 30}},
        {{1, 0}, {1, 1}, {1, 0.5f}, {-4, 0}, {60, 0}, {536, 200, 60, 200}},
        {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {0, 0}, {0, 20}, {300, 300, 200, 20}},
    };
    RectTransform* parent = Rt("Parent", nullptr, {400, 200});
    for (const auto& c : cases) {
        RectTransform* rt = Rt("Child", &parent->node());
        rt->setAnchors(c.anchorMin, c.anchorMax);
        rt->setPivot(c.pivot);
        rt->setSizeDelta(c.sizeDelta);
        rt->setAnchoredPosition(c.anchored);
        auto w = rt->GetWorldCorners();
        EXPECT_NEAR(w[0].x, c.expectedWorld.x, 1e-3f);
        EXPECT_NEAR(w[0].y, c.expectedWorld.y, 1e-3f);
        EXPECT_NEAR(w[2].x - w[0].x, c.expectedWorld.width, 1e-3f);
        EXPECT_NEAR(w[2].y - w[0].y, c.expectedWorld.height, 1e-3f);
        EXPECT_EQ(rt->anchoredPosition(), c.anchored);
    }
}

TEST_F(UiTest, WorldCornersFollowRotationAndScale) {
    RectTransform* rt = Rt("Box", nullptr, {100, 50});
    rt->setPivot({0, 0});
    rt->setLocalScale({2, 2, 1});
    rt->setLocalEulerAngles({0, 0, 90});
    // Pivot at the canvas centre (400, 300); x runs up the screen, y to the left.
    auto c = rt->GetWorldCorners();
    ExpectNear(c[0], {400, 300, 0});
    ExpectNear(c[1], {300, 300, 0});
    ExpectNear(c[2], {300, 500, 0});
    ExpectNear(c[3], {400, 500, 0});

    // A negative scale mirrors: the corners swap sides without NaN.
    rt->setLocalEulerAngles({0, 0, 0});
    rt->setLocalScale({-1, 1, 1});
    c = rt->GetWorldCorners();
    ExpectNear(c[0], {400, 300, 0});
    ExpectNear(c[3], {300, 300, 0});
}

TEST_F(UiTest, ResizingTheParentMovesAndResizesChildrenAndReportsOnce) {
    RectTransform* parent = Rt("Parent", nullptr, {400, 200});
    RectTransform* stretched = Rt("Stretched", &parent->node());
    stretched->setAnchors({0, 0}, {1, 1});
    stretched->setSizeDelta({-20, -20});
    auto* counter = stretched->node().AddComponent<ResizeCounter>();
    RectTransform* corner = Rt("Corner", &parent->node(), {10, 10});
    corner->setAnchors({1, 1}, {1, 1});
    corner->setAnchoredPosition({-5, -5});
    int before = counter->count;

    parent->setSizeDelta({600, 300});
    EXPECT_EQ(stretched->rect().size(), (Vector2{580, 280}));
    EXPECT_EQ(counter->count, before + 1);
    // The corner keeps its distance from the top-right corner.
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{-5, -5}));
    auto w = corner->GetWorldCorners();
    EXPECT_NEAR(w[2].x, 400 + 300 - 5 + 5, 1e-3f);
    EXPECT_NEAR(w[2].y, 300 + 150 - 5 + 5, 1e-3f);

    parent->setSizeDelta({600, 300});  // unchanged: no report
    EXPECT_EQ(counter->count, before + 1);
}

TEST_F(UiTest, ChildrenPlacedAfterAResizeHookChangedTheParentFollowItsNewRectangle) {
    // The first child's hook grows the parent while the parent's children are being placed: the
    // children after it, and the parent's own report, see the grown rectangle.
    RectTransform* parent = Rt("Parent", nullptr, {400, 200});
    RectTransform* first = Rt("First", &parent->node());
    first->setAnchors({0, 0}, {1, 1});
    first->setSizeDelta({0, 0});
    auto* grower = first->node().AddComponent<ParentGrower>();
    grower->grownSize = {800, 500};
    RectTransform* stretched = Rt("Stretched", &parent->node());
    stretched->setAnchors({0, 0}, {1, 1});
    stretched->setSizeDelta({-20, -20});

    parent->setOffsetMax(parent->offsetMax() + Vector2{200, 100});  // 600 x 300, then grown
    EXPECT_TRUE(grower->grown);
    EXPECT_EQ(parent->rect().size(), (Vector2{800, 500}));
    EXPECT_EQ(parent->lastReportedSize(), (Vector2{800, 500}));
    EXPECT_EQ(first->rect().size(), (Vector2{800, 500}));
    EXPECT_EQ(first->lastReportedSize(), (Vector2{800, 500}));
    EXPECT_EQ(stretched->rect().size(), (Vector2{780, 480}));
    EXPECT_EQ(stretched->lastReportedSize(), (Vector2{780, 480}));
}

TEST_F(UiTest, OffsetsInsetsAndSizesWithCurrentAnchors) {
    RectTransform* parent = Rt("Parent", nullptr, {400, 200});
    RectTransform* rt = Rt("Child", &parent->node());
    rt->setAnchors({0, 0}, {1, 1});
    rt->setOffsetMin({10, 20});
    rt->setOffsetMax({-30, -40});
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));
    EXPECT_EQ(rt->rect().size(), (Vector2{360, 140}));

    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt->rect().width, 100);
    EXPECT_EQ(rt->anchorMin(), (Vector2{0, 0}));

    rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, 15, 50);
    EXPECT_FLOAT_EQ(rt->anchorMin().y, 1);
    EXPECT_FLOAT_EQ(rt->rect().height, 50);
    auto w = rt->GetWorldCorners();
    EXPECT_NEAR(w[1].y, 400 - 15, 1e-3f);
    rt->SetInsetAndSizeFromParentEdge(RectEdge::Left, 8, 64);
    w = rt->GetWorldCorners();
    EXPECT_NEAR(w[0].x, 200 + 8, 1e-3f);
    EXPECT_NEAR(w[2].x - w[0].x, 64, 1e-3f);
}

TEST_F(UiTest, ScreenPointsMapIntoTheRectangle) {
    RectTransform* rt = Rt("Box", nullptr, {100, 100});
    rt->setLocalEulerAngles({0, 0, 45});
    Vector2 local;
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({400, 300}, nullptr, local));
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_TRUE(rt->ContainsScreenPoint({400, 365}, nullptr));   // inside the diamond's top point
    EXPECT_FALSE(rt->ContainsScreenPoint({445, 345}, nullptr));  // the square's corner, turned away
}
TEST_F(UiTest, ARectangleMeasuresFromTheRectangleAboveItAndFromNothingUnderAPlainTransform) {
    // A stretched child takes its parent's size when the parent is a rectangle, and only its own
    // size delta when the parent is a plain transform, at any depth.
    RectTransform* outer = Rt("Outer", nullptr, {400, 200});
    RectTransform* inner = Rt("Inner", &outer->node(), {-40, -20});
    inner->setAnchors({0, 0}, {1, 1});
    RectTransform* leaf = Rt("Leaf", &inner->node(), {0, 0});
    leaf->setAnchors({0, 0}, {1, 1});
    EXPECT_EQ(leaf->rect().size(), (Vector2{360, 180}));

    Node* plain = Node::Create("Plain", &inner->node());
    RectTransform* underPlain = Rt("UnderPlain", plain, {30, 10});
    underPlain->setAnchors({0, 0}, {1, 1});
    EXPECT_EQ(underPlain->rect().size(), (Vector2{30, 10}));
}

TEST_F(UiTest, EachAxisOfARectangleFollowsOnlyTheAncestorsThatStretchAlongIt) {
    // Outer 400 x 200; the band stretches across it only, the column up the band only, and the
    // leaf stretches both ways in the column: its width comes from the column's own, its height
    // from the band's, and the outer rectangle reaches it only through the band's width.
    RectTransform* outer = Rt("Outer", nullptr, {400, 200});
    RectTransform* band = Rt("Band", &outer->node(), {-40, 60});
    band->setAnchors({0, 0.5f}, {1, 0.5f});
    RectTransform* column = Rt("Column", &band->node(), {30, -10});
    column->setAnchors({0.5f, 0}, {0.5f, 1});
    RectTransform* leaf = Rt("Leaf", &column->node(), {-4, -6});
    leaf->setAnchors({0, 0}, {1, 1});
    leaf->setPivot({0.25f, 1});
    RectTransform* wide = Rt("Wide", &band->node(), {10, 5});
    wide->setAnchors({0.25f, 0.5f}, {0.75f, 0.5f});
    struct Case {
        Vector2 outerSize;
        Rect leaf, wide;
    };
    const Case cases[] = {
        {{400, 200}, {-6.5f, -44, 26, 44}, {-95, -2.5f, 190, 5}},
        // A taller outer changes nothing below the band; a wider one only what spans the band.
        {{400, 500}, {-6.5f, -44, 26, 44}, {-95, -2.5f, 190, 5}},
        {{800, 200}, {-6.5f, -44, 26, 44}, {-195, -2.5f, 390, 5}},
    };
    for (const auto& c : cases) {
        outer->setSizeDelta(c.outerSize);
        EXPECT_EQ(leaf->rect(), c.leaf);
        EXPECT_EQ(wide->rect(), c.wide);
        EXPECT_EQ(column->rect().size(), (Vector2{30, 50}));
    }
}

// A pivot moved without a change of size moves the rectangle around its node, which no resize
// reports: what is drawn in it must follow all the same.
TEST_F(UiTest, APivotMovedWithoutAResizeRedrawsTheGraphicsWhereTheRectangleNowLies) {
    auto* picture = Rt("Picture", nullptr, {100, 50})->node().AddComponent<Image>();
    auto* label = Rt("Label", nullptr, {200, 40})->node().AddComponent<Label>();
    label->setText("Pivot");
    label->rectTransform()->setAnchoredPosition({0, -150});
    Frame();
    const Vector2 pivots[] = {{0, 0}, {1, 1}, {0.25f, 0.75f}};
    for (Vector2 pivot : pivots) {
        SCOPED_TRACE(testing::Message() << pivot.x << ", " << pivot.y);
        for (Graphic* g : std::initializer_list<Graphic*>{picture, label}) g->rectTransform()->setPivot(pivot);
        Frame();
        // The picture's quad lies on its rectangle's corners.
        auto corners = picture->rectTransform()->GetWorldCorners();
        float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
        for (const auto& v : canvas->vertices()) {
            if (v.position.y < 200) continue;  // the label's, below
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
        EXPECT_NEAR(x0, corners[0].x, 1e-3f);
        EXPECT_NEAR(y0, corners[0].y, 1e-3f);
        EXPECT_NEAR(x1, corners[2].x, 1e-3f);
        EXPECT_NEAR(y1, corners[2].y, 1e-3f);
        // The text stands where a label built afresh in that rectangle puts it.
        const UIMesh kept = label->mesh();
        label->SetVerticesDirty();
        const UIMesh& fresh = label->mesh();
        ASSERT_EQ(kept.vertices.size(), fresh.vertices.size());
        ASSERT_FALSE(fresh.vertices.empty());
        for (size_t i = 0; i < kept.vertices.size(); ++i) {
            EXPECT_NEAR(kept.vertices[i].position.x, fresh.vertices[i].position.x, 1e-3f);
            EXPECT_NEAR(kept.vertices[i].position.y, fresh.vertices[i].position.y, 1e-3f);
        }
    }
}

}  // namespace
