/*
 * Builds small trees of rectangles, runs the layout pass and compares where the children end up.
 * Most tests force the rebuild at once, while the later ones change the tree and let a frame do
 * the work. Positions are read through one helper that measures from the parent's top-left corner
 * with y down, so the expected numbers can be worked out by hand from padding, spacing and sizes.
 */
#include "UiTestKit.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayout.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LinearLayout.h"

namespace {
/// A child's rectangle as (x, y, w, h) from its parent's top-left corner, y down.
Rect FromTopLeft(RectTransform* parent, RectTransform* child) {
    // Corners run from lower left through upper left to upper right. Corner 1 is therefore the
    // top-left one, and y is subtracted the other way round because world y points up. The widths
    // and heights hold for unrotated rectangles.
    auto p = parent->GetWorldCorners();
    auto c = child->GetWorldCorners();
    return {c[1].x - p[1].x, p[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
}

// Allows 0.01 per component for rounding. The label is added to each failure message, which tells
// the table rows apart.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

class LayoutTest : public UiTest {
  protected:
    // Gives the child a preferred size that differs from its actual one, so a test passes only if
    // the layout really resized or placed it. The rows below pass -1 as height and get their
    // height from the row.
    RectTransform* Element(Node* parent, float prefW, float prefH, Vector2 size = {10, 10}) {
        RectTransform* rt = Rt("Item", parent, size);
        auto* le = rt->node().AddComponent<LayoutElement>();
        le->setPreferredWidth(prefW);
        le->setPreferredHeight(prefH);
        return rt;
    }
};

// The two rectangles are those expected for the first and second child, in the helper's top-left
// coordinates.
struct RowCase {
    const char* name;
    ChildAlignment alignment;
    bool forceExpandWidth;
    Rect first, second;
};

TEST_F(LayoutTest, RowPlacesChildrenBySizeAlignmentAndExpansion) {
    // Padding leaves 280 by 90 inside the row, and the children with their gap need 50 + 10 + 70 =
    // 130. Centred, they start at 10 + (280 - 130) / 2 = 85. Expanded, the spare 150 is shared
    // equally, so the widths become 125 and 145 and the second child starts at 10 + 125 + 10 =
    // 145.
    const RowCase cases[] = {
        {"preferred, upper left", ChildAlignment::UpperLeft, false, {10, 5, 50, 90}, {70, 5, 70, 90}},
        {"preferred, centred", ChildAlignment::MiddleCenter, false, {85, 5, 50, 90}, {145, 5, 70, 90}},
        {"expanded", ChildAlignment::UpperLeft, true, {10, 5, 125, 90}, {145, 5, 145, 90}},
    };
    for (const auto& c : cases) {
        RectTransform* parent = Rt("Row", nullptr, {300, 100});
        auto* row = parent->node().AddComponent<RowLayout>();
        row->setPadding({10, 10, 5, 5});
        row->setSpacing(10);
        row->setChildControlWidth(true);
        row->setChildControlHeight(true);
        row->setChildForceExpandHeight(true);
        row->setChildForceExpandWidth(c.forceExpandWidth);
        row->setChildAlignment(c.alignment);
        RectTransform* a = Element(&parent->node(), 50, -1);
        RectTransform* b = Element(&parent->node(), 70, -1);
        LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
        ExpectRect(FromTopLeft(parent, a), c.first, c.name);
        ExpectRect(FromTopLeft(parent, b), c.second, c.name);
        // Padding, spacing and preferred widths add up to 10 + 50 + 10 + 70 + 10. Neither
        // alignment nor expansion may change that sum.
        EXPECT_FLOAT_EQ(row->preferredWidth(), 150) << c.name;
        Destroy(&parent->node());
    }
}

TEST_F(LayoutTest, ColumnWithoutControlKeepsChildSizes) {
    RectTransform* parent = Rt("Column", nullptr, {200, 200});
    auto* col = parent->node().AddComponent<ColumnLayout>();
    col->setSpacing(5);
    col->setChildAlignment(ChildAlignment::UpperCenter);
    RectTransform* a = Rt("A", &parent->node(), {40, 30});
    RectTransform* b = Rt("B", &parent->node(), {60, 20});
    RectTransform* ignored = Rt("Ignored", &parent->node(), {10, 10});
    ignored->node().AddComponent<LayoutElement>()->setIgnoreLayout(true);
    ignored->setAnchoredPosition({33, 44});
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    // Each child is centred by its own width: (200 - 40) / 2 = 80 and (200 - 60) / 2 = 70. The
    // second starts below the first and the gap, at 30 + 5 = 35.
    ExpectRect(FromTopLeft(parent, a), {80, 0, 40, 30}, "a");
    ExpectRect(FromTopLeft(parent, b), {70, 35, 60, 20}, "b");
    EXPECT_EQ(ignored->anchoredPosition(), (Vector2{33, 44}));
    // The sum is 30 + 5 + 20, so the ignored child adds neither its height nor another gap.
    EXPECT_FLOAT_EQ(col->preferredHeight(), 55);

    col->setReverseArrangement(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    ExpectRect(FromTopLeft(parent, b), {70, 0, 60, 20}, "reversed b");
}

// The probe is the index of the child whose cell is compared with the expected rectangle.
struct GridCase {
    const char* name;
    GridConstraint constraint;
    int count;
    GridCorner corner;
    int children;
    int probe;
    Rect expected;
};

TEST_F(LayoutTest, GridFillsCellsFromItsCorner) {
    // Cells repeat every 110 across and 60 down. Two columns fit into 300, so child 4 opens the
    // third row at y 120. From the lower right, child 0 takes the last column of the second row, x
    // 220, although three columns need 320 and overrun the parent. With two rows, five children
    // need three columns, which puts child 4 at column 1 of row 1.
    const GridCase cases[] = {
        {"flexible fits two columns", GridConstraint::Flexible, 2, GridCorner::UpperLeft, 5, 4, {0, 120, 100, 50}},
        {"flexible, second row", GridConstraint::Flexible, 2, GridCorner::UpperLeft, 5, 3, {110, 60, 100, 50}},
        {"three columns from lower right",
         GridConstraint::FixedColumnCount,
         3,
         GridCorner::LowerRight,
         6,
         0,
         {220, 60, 100, 50}},
        {"two rows", GridConstraint::FixedRowCount, 2, GridCorner::UpperLeft, 5, 4, {110, 60, 100, 50}},
    };
    for (const auto& c : cases) {
        RectTransform* parent = Rt("Grid", nullptr, {300, 300});
        auto* grid = parent->node().AddComponent<GridLayout>();
        grid->setCellSize({100, 50});
        grid->setSpacing({10, 10});
        grid->setConstraint(c.constraint);
        grid->setConstraintCount(c.count);
        grid->setStartCorner(c.corner);
        std::vector<RectTransform*> kids;
        for (int i = 0; i < c.children; ++i) kids.push_back(Rt("Cell", &parent->node(), {1, 1}));
        LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
        ExpectRect(FromTopLeft(parent, kids[static_cast<size_t>(c.probe)]), c.expected, c.name);
        Destroy(&parent->node());
    }
}

TEST_F(LayoutTest, FittersSizeToContentAndAspect) {
    RectTransform* box = Rt("Box", nullptr, {1, 1});
    auto* row = box->node().AddComponent<RowLayout>();
    row->setSpacing(10);
    row->setChildControlWidth(true);
    row->setChildControlHeight(true);
    auto* fit = box->node().AddComponent<ContentSizeFitter>();
    fit->setHorizontalFit(FitMode::PreferredSize);
    fit->setVerticalFit(FitMode::PreferredSize);
    Element(&box->node(), 50, 40);
    Element(&box->node(), 70, 20);
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    // The widths add up with the gap, 50 + 10 + 70, whereas the height is that of the taller
    // child.
    EXPECT_EQ(box->rect().size(), (Vector2{130, 40}));

    RectTransform* parent = Rt("Frame", nullptr, {400, 200});
    RectTransform* pic = Rt("Picture", &parent->node());
    auto* aspect = pic->node().AddComponent<AspectRatioFitter>();
    // With a ratio of 1 in a 400 by 200 parent, fitting is bound by the height and gives 200 by
    // 200. Enveloping has to cover the width and gives 400 by 400.
    aspect->setAspectRatio(1);
    aspect->setAspectMode(AspectMode::FitInParent);
    LayoutRebuilder::ForceRebuildLayoutImmediate(pic);
    EXPECT_EQ(pic->rect().size(), (Vector2{200, 200}));
    aspect->setAspectMode(AspectMode::EnvelopeParent);
    LayoutRebuilder::ForceRebuildLayoutImmediate(pic);
    EXPECT_EQ(pic->rect().size(), (Vector2{400, 400}));
    aspect->setAspectMode(AspectMode::WidthControlsHeight);
    aspect->setAspectRatio(2);
    // With both anchors at one point the size delta is the size itself, so the width is 120. The
    // height of 10 is then replaced by 120 / 2 = 60.
    pic->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    pic->setSizeDelta({120, 10});
    LayoutRebuilder::ForceRebuildLayoutImmediate(pic);
    EXPECT_EQ(pic->rect().size(), (Vector2{120, 60}));
}

TEST_F(LayoutTest, ImmediateRebuildWorksInInactiveTreesAndMarkedOnesWaitForTheFrame) {
    RectTransform* parent = Rt("Row", nullptr, {300, 100});
    auto* row = parent->node().AddComponent<RowLayout>();
    row->setChildControlWidth(true);
    RectTransform* a = Element(&parent->node(), 50, -1);
    RectTransform* b = Element(&parent->node(), 70, -1);
    parent->node().SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    // No spacing is set, so the second child starts where the first ends, at its preferred width
    // of 50.
    EXPECT_NEAR(FromTopLeft(parent, b).x, 50, 0.01f);

    parent->node().SetActive(true);
    // Changing the preferred width only marks the row. The old position has to survive until the
    // frame runs, and then the second child moves to 80.
    a->node().GetComponent<LayoutElement>()->setPreferredWidth(80);
    EXPECT_NEAR(FromTopLeft(parent, b).x, 50, 0.01f);  // not yet
    Frame();
    EXPECT_NEAR(FromTopLeft(parent, b).x, 80, 0.01f);
}
// Children without layout components of their own: the row still sees them come and go.
TEST_F(LayoutTest, RowFollowsChildrenThatAreActivatedAddedOrRemoved) {
    RectTransform* parent = Rt("Row", nullptr, {400, 100});
    auto* row = parent->node().AddComponent<RowLayout>();
    row->setSpacing(10);
    RectTransform* a = Rt("A", &parent->node(), {100, 50});
    RectTransform* b = Rt("B", &parent->node(), {100, 50});
    RectTransform* c = Rt("C", &parent->node(), {100, 50});
    b->node().SetActive(false);
    c->node().SetActive(false);
    Frame();
    EXPECT_NEAR(FromTopLeft(parent, a).x, 0, 0.01f);

    // Places are 100 wide with a gap of 10, so the second active child stands at 110 and the first
    // at 0. The steps below add or take away a child in front of the observed one and expect it to
    // move between those two places.
    b->node().SetActive(true);
    Frame();
    EXPECT_NEAR(FromTopLeft(parent, b).x, 110, 0.01f) << "activated";

    a->node().SetActive(false);
    Frame();
    EXPECT_NEAR(FromTopLeft(parent, b).x, 0, 0.01f) << "deactivated";

    c->node().SetActive(true);
    Frame();
    EXPECT_NEAR(FromTopLeft(parent, c).x, 110, 0.01f);
    Destroy(&b->node());
    Frame();
    EXPECT_NEAR(FromTopLeft(parent, c).x, 0, 0.01f) << "destroyed";

    RectTransform* other = Rt("Other", nullptr, {400, 100});
    // Reactivated, this child returns to its old place ahead of the remaining one, which is pushed
    // to 110 again.
    a->node().SetActive(true);
    Frame();
    EXPECT_NEAR(FromTopLeft(parent, c).x, 110, 0.01f);
    a->node().SetParent(&other->node(), false);
    Frame();
    EXPECT_NEAR(FromTopLeft(parent, c).x, 0, 0.01f) << "moved away";

    auto fresh = Node::CreateDetached("D", &RectTransform::StaticType());
    // The size is set before the node joins the tree, so the row has to notice the adoption itself
    // and not a later resize.
    fresh->transformAs<RectTransform>()->setSizeDelta({100, 50});
    // Ownership passes to the parent here, so the pointer is taken from the returned node and not
    // from the moved-from variable.
    RectTransform* d = parent->node().AddChild(std::move(fresh))->transformAs<RectTransform>();
    Frame();
    EXPECT_NEAR(FromTopLeft(parent, d).x, 110, 0.01f) << "adopted";
}
}  // namespace
