/*
 * Measures and places children in a row or column with one pair of routines that take the axis and
 * the direction. CalcAlongAxis adds up child sizes along the stacking axis, or takes the largest
 * across it, and stores the totals. SetChildrenAlongAxis reads those totals back to share out the
 * space, so on each axis measuring has to come before placing. RowLayout and ColumnLayout differ
 * only in the direction flag they pass.
 */
#include "engine/ui/layout/LinearLayout.h"

#include "engine/scene/Node.h"
#include "engine/ui/layout/LayoutRebuilder.h"

REFLECT(LinearLayout) {
    r.Property("spacing", &LinearLayout::spacing, &LinearLayout::setSpacing);
    r.Property("childForceExpandWidth", &LinearLayout::childForceExpandWidth, &LinearLayout::setChildForceExpandWidth);
    r.Property("childForceExpandHeight", &LinearLayout::childForceExpandHeight,
               &LinearLayout::setChildForceExpandHeight);
    r.Property("childControlWidth", &LinearLayout::childControlWidth, &LinearLayout::setChildControlWidth);
    r.Property("childControlHeight", &LinearLayout::childControlHeight, &LinearLayout::setChildControlHeight);
    r.Property("childScaleWidth", &LinearLayout::childScaleWidth, &LinearLayout::setChildScaleWidth);
    r.Property("childScaleHeight", &LinearLayout::childScaleHeight, &LinearLayout::setChildScaleHeight);
    r.Property("reverseArrangement", &LinearLayout::reverseArrangement, &LinearLayout::setReverseArrangement);
}
REFLECT(RowLayout) { r.OwnNode(); }
REFLECT(ColumnLayout) { r.OwnNode(); }

namespace {
struct ChildSizes {
    float min, preferred, flexible;
};
// An uncontrolled child reports its current size as both min and preferred, so it neither shrinks
// nor stretches. Force-expand can still give it a flexible share of at least 1, which enlarges its
// cell and not the child.
ChildSizes GetChildSizes(RectTransform* child, int axis, bool control, bool forceExpand) {
    ChildSizes s;
    if (!control) {
        s.min = child->rect().size()[axis];
        s.preferred = s.min;
        s.flexible = 0;
    } else {
        RectAxis a = static_cast<RectAxis>(axis);
        s.min = LayoutUtility::GetMinSize(child, a);
        s.preferred = LayoutUtility::GetPreferredSize(child, a);
        s.flexible = LayoutUtility::GetFlexibleSize(child, a);
    }
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}
float ScaleOf(RectTransform* child, int axis, bool useScale) { return useScale ? child->localScale()[axis] : 1.0f; }
}  // namespace

void LinearLayout::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    bool control = control_[axis], useScale = scale_[axis], expand = forceExpand_[axis];
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when working across the stacking direction: a column on axis 0 or a row on axis 1.
    bool alongOtherAxis = isVertical != (axis == 1);
    for (auto* child : rectChildren_) {
        ChildSizes s = GetChildSizes(child, axis, control, expand);
        float scale = ScaleOf(child, axis, useScale);
        s.min *= scale;
        s.preferred *= scale;
        s.flexible *= scale;
        if (alongOtherAxis) {
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing_;
            totalPreferred += s.preferred + spacing_;
            totalFlexible += s.flexible;
        }
    }
    // Each child added a gap after itself, so the last gap is taken back. Three children of 50
    // with spacing 10 and no padding give 180 - 10 = 170. An empty layout has no gap to remove and
    // reports just its padding.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Placing divides by preferred minus min, so preferred must not fall below min.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void LinearLayout::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = rectTransform()->rect().size()[axis];
    bool control = control_[axis], useScale = scale_[axis], expand = forceExpand_[axis];
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    size_t n = rectChildren_.size();
    // Reversal changes only the order in which children are visited; positions still run from the
    // left or top.
    auto childAt = [&](size_t i) { return rectChildren_[reverse_ ? n - 1 - i : i]; };
    if (alongOtherAxis) {
        float inner = size - (axis == 0 ? padding_.horizontal() : padding_.vertical());
        for (size_t i = 0; i < n; ++i) {
            RectTransform* child = childAt(i);
            ChildSizes s = GetChildSizes(child, axis, control, expand);
            float scale = ScaleOf(child, axis, useScale);
            // A flexible child may fill the inner space, while others stop at their preferred
            // size. With size 200, inner 180, min 50 and preferred 100, a flexible child gets 180
            // and a fixed one 100.
            float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = GetStartOffset(axis, required * scale);
            if (control) {
                SetChildAlongAxisWithScale(child, axis, start, required, scale);
            } else {
                // The child keeps its own size and is aligned within its cell. Passing that size
                // on restates it after the anchors are moved to one point, so a stretched child
                // does not change size.
                float offsetInCell = (required - child->rect().size()[axis]) * alignment;
                SetChildAlongAxisWithScale(child, axis, start + offsetInCell * scale, child->rect().size()[axis],
                                           scale);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    float flexibleMultiplier = 0;
    float totalMin = axis == 0 ? minWidth() : minHeight();
    float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With nothing flexible, the whole block is shifted by the alignment; GetStartOffset adds
        // the padding itself, so it is subtracted here. Otherwise flexible children split the
        // surplus by weight: 100 spare with weights 1 and 3 gives a multiplier of 25, so they gain
        // 25 and 75.
        if (totalFlexible == 0)
            pos = GetStartOffset(axis, totalPreferred - (axis == 0 ? padding_.horizontal() : padding_.vertical()));
        else if (totalFlexible > 0)
            flexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0;
    // When room is short, all children grow from min towards preferred by the same fraction:
    // totals of 100 and 200 in a size of 150 give 0.5. Below the total min the fraction stays 0
    // and the children overflow. Equal totals are left out to avoid dividing by zero.
    if (totalMin != totalPreferred) minMaxLerp = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (size_t i = 0; i < n; ++i) {
        RectTransform* child = childAt(i);
        ChildSizes s = GetChildSizes(child, axis, control, expand);
        float scale = ScaleOf(child, axis, useScale);
        float childSize = Mathf::LerpUnclamped(s.min, s.preferred, minMaxLerp) + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
        } else {
            float own = child->rect().size()[axis];
            float offsetInCell = (childSize - own) * alignment;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell * scale, own, scale);
        }
        // The step uses the cell's size, not the child's own, so an uncontrolled child keeps the
        // spare room around it.
        pos += childSize * scale + spacing_;
    }
}

void RowLayout::CalculateLayoutInputHorizontal() {
    // The base call has to come first, or the sums would run over the children of the previous
    // pass.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
// Works on the children collected by the horizontal pass.
void RowLayout::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void RowLayout::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void RowLayout::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void ColumnLayout::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // Width is the cross axis of a column, so the widest child decides it; the vertical pass adds
    // up the heights.
    CalcAlongAxis(0, true);
}
void ColumnLayout::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void ColumnLayout::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void ColumnLayout::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }
