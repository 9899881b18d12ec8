/*
 * Gathers the children that take part in a layout and gives subclasses the shared arithmetic to
 * align and place them. The horizontal measuring pass fills rectChildren_, which the later passes
 * on both axes read, so it has to run first. Totals are stored per axis, index 0 for horizontal
 * and 1 for vertical, and the size getters report them to the layout above. Enabling, resizing and
 * property changes only mark the layout; the rebuilding comes later.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/scene/Node.h"
#include "engine/ui/layout/LayoutRebuilder.h"

REFLECT_STRUCT(RectOffset) {
    r.Field("left", &RectOffset::left);
    r.Field("right", &RectOffset::right);
    r.Field("top", &RectOffset::top);
    r.Field("bottom", &RectOffset::bottom);
}

REFLECT(LayoutGroup) {
    r.Property("padding", &LayoutGroup::padding, &LayoutGroup::setPadding);
    r.Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::setChildAlignment);
    r.RequireTransform<RectTransform>();
}

RectTransform* LayoutGroup::rectTransform() const { return node().transformAs<RectTransform>(); }

void LayoutGroup::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    node().ForEachChild([&](Node& child) {
        // Also inside trees that are not active yet: the child's own flag decides.
        if (!child.activeSelf()) return;
        auto* rt = child.transformAs<RectTransform>();
        if (!rt) return;
        bool ignore = false;
        child.ForEachComponent([&](Component& c) {
            // A disabled behaviour's wish to be ignored does not count. One ignorer that does
            // count is enough to leave the child out.
            if (auto* ig = dynamic_cast<LayoutIgnorer*>(&c))
                if (auto* b = dynamic_cast<Behaviour*>(&c); (!b || b->enabled()) && ig->ignoreLayout()) ignore = true;
        });
        if (!ignore) rectChildren_.push_back(rt);
    });
}

// The enum runs row by row in threes, so the remainder is the column and the quotient the row.
// MiddleRight is 5: 5 % 3 = 2 gives 1.0 across, 5 / 3 = 1 gives 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// With width 200, padding 10 on both sides, a block of 100 and centre alignment, the surplus is 80
// and the block starts at 10 + 40 = 50. A block too big for the room has a negative surplus, so
// centre or far alignment moves its start back.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    float available = rectTransform()->rect().size()[axis];
    float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    // The negative scale factor is the signal to leave the child's size alone.
    SetChildAlongAxisWithScale(child, axis, pos, child->rect().size()[axis], -1);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    SetChildAlongAxisWithScale(child, axis, pos, size, 1);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float size, float scaleFactor) {
    if (!child) return;
    bool keepSize = scaleFactor < 0;
    float scale = keepSize ? 1.0f : scaleFactor;
    // Anchored at the parent's top-left corner on this axis, measured from there.
    Vector2 aMin = child->anchorMin(), aMax = child->anchorMax();
    aMin[axis] = axis == 0 ? 0.0f : 1.0f;
    aMax[axis] = aMin[axis];
    child->setAnchors(aMin, aMax);
    if (!keepSize) {
        Vector2 sd = child->sizeDelta();
        sd[axis] = size;
        child->setSizeDelta(sd);
    }
    Vector2 ap = child->anchoredPosition();
    float pivot = child->pivot()[axis];
    // The position refers to the pivot, and y grows upwards, hence the negative vertical form.
    // With pos 10, size 40, pivot 0.25 and scale 1, x is 10 + 10 = 20 and y is -10 - 30 = -40.
    ap[axis] = axis == 0 ? pos + size * pivot * scale : -pos - size * (1 - pivot) * scale;
    child->setAnchoredPosition(ap);
}

void LayoutGroup::OnEnabled() { SetDirty(); }
void LayoutGroup::OnDisabled() {
    // The parent's layout may depend on our sizes.
    if (Node* p = node().parent())
        if (auto* rt = p->transformAs<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}
// Resizes made by a running rebuild queue nothing, because the rebuilder drops marks while it
// works.
void LayoutGroup::OnRectResized() { SetDirty(); }
