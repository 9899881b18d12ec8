/*
 * Divides a container into equal cells and puts the children in them. The two CalculateLayoutInput
 * steps report how much room the children want, and the two SetLayout steps then size the children
 * and place them. Both halves get the grid's shape from columnCount and rowCount, which derive it
 * from rectChildren_ and the constraints on each call, so no stored shape can go stale.
 */
#include "ui/widgets/layout/KivoDynamicGridGroupLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout/LayoutRebuilder.h"

REFLECT(KivoDynamicGridGroupLayout) {
    r.Property("startCorner", &KivoDynamicGridGroupLayout::startCorner, &KivoDynamicGridGroupLayout::setStartCorner);
    r.Property("spacing", &KivoDynamicGridGroupLayout::spacing, &KivoDynamicGridGroupLayout::setSpacing);
    r.Field("m_rowConstraint", &KivoDynamicGridGroupLayout::m_rowConstraint);
    r.Field("m_columnConstraint", &KivoDynamicGridGroupLayout::m_columnConstraint);
}

namespace {
// Rounds a positive division up so that a part-filled line still counts: 7 children over 3 columns
// give (7 + 2) / 3 = 3 rows. The divisor must not be zero.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }
}  // namespace

// Capacity is fixed only when both axes are constrained, for example 3 columns by 2 rows for 6.
// Otherwise -1 says there is no fixed limit.
int KivoDynamicGridGroupLayout::maxNumElements() const {
    if (m_columnConstraint >= 1 && m_rowConstraint >= 1) return m_columnConstraint * m_rowConstraint;
    return -1;
}

// With no children, or with neither axis constrained, there is no grid to divide.
bool KivoDynamicGridGroupLayout::CanLayOut() const {
    return !rectChildren_.empty() && (m_columnConstraint > 0 || m_rowConstraint > 0);
}

int KivoDynamicGridGroupLayout::columnCount() const {
    if (!CanLayOut()) return 0;
    int n = static_cast<int>(rectChildren_.size());
    if (m_columnConstraint > 0) return std::min(m_columnConstraint, n);
    return CeilDiv(n, m_rowConstraint);
}

int KivoDynamicGridGroupLayout::rowCount() const {
    if (!CanLayOut()) return 0;
    int n = static_cast<int>(rectChildren_.size());
    if (m_rowConstraint > 0) return std::min(m_rowConstraint, n);
    // Reached only with rows unconstrained, where CanLayOut has already ensured a column
    // constraint above zero, so the divisor is valid.
    return CeilDiv(n, m_columnConstraint);
}

Vector2 KivoDynamicGridGroupLayout::cellSize() const {
    int columns = columnCount(), rows = rowCount();
    if (columns <= 0 || rows <= 0) return {0, 0};
    Rect r = rectTransform()->rect();
    // There is one gap fewer than columns. Rounding up keeps cells whole: width 101, no padding, 3
    // columns and spacing 5 give 91 / 3 = 30.33, hence 31, and the row then spans 103.
    float w = std::ceil((r.width - padding_.horizontal() - m_Spacing.x * (columns - 1)) / columns);
    float h = std::ceil((r.height - padding_.vertical() - m_Spacing.y * (rows - 1)) / rows);
    return {static_cast<float>(static_cast<int>(w)), static_cast<float>(static_cast<int>(h))};
}

void KivoDynamicGridGroupLayout::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateAxis(0);
}

void KivoDynamicGridGroupLayout::CalculateLayoutInputVertical() { CalculateAxis(1); }

// A line holds as many consecutive children as there are cells on the axis; the widest line wins.
void KivoDynamicGridGroupLayout::CalculateAxis(int axis) {
    float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
    float space = axis == 0 ? m_Spacing.x : m_Spacing.y;
    int cells = axis == 0 ? columnCount() : rowCount();
    int other = axis == 0 ? rowCount() : columnCount();
    int n = static_cast<int>(rectChildren_.size());
    float bestMin = pad, bestPref = pad, bestFlex = 0;
    if (cells > 0 && other > 0) {
        for (int line = 0; line < other; ++line) {
            float mn = pad, pr = pad, fl = 0;
            int start = line * cells;
            for (int k = 0; k < cells && start + k < n; ++k) {
                RectTransform* c = rectChildren_[start + k];
                RectAxis a = axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical;
                mn += LayoutUtility::GetMinSize(c, a) + space;
                pr += LayoutUtility::GetPreferredSize(c, a) + space;
                fl += LayoutUtility::GetFlexibleSize(c, a) + space;
            }
            bestMin = std::max(bestMin, mn);
            bestPref = std::max(bestPref, pr);
            bestFlex = std::max(bestFlex, fl);
        }
        // Each child added a spacing, but a line has one gap fewer than children. With padding 10,
        // spacing 5 and three children of minimum 20, the sum 85 drops to 80.
        bestMin -= space;
        bestPref -= space;
        bestFlex -= space;
    }
    SetLayoutInputForAxis(bestMin, bestPref, bestFlex, axis);
}

void KivoDynamicGridGroupLayout::SetLayoutHorizontal() {
    if (!CanLayOut()) return;
    Vector2 cell = cellSize();
    for (RectTransform* child : rectChildren_) {
        child->setAnchors({0, 1}, {0, 1});
        child->setSizeDelta(cell);
    }
}

void KivoDynamicGridGroupLayout::SetLayoutVertical() {
    if (!CanLayOut()) return;
    int columns = columnCount(), rows = rowCount();
    Vector2 cell = cellSize();
    float startX = static_cast<float>(padding_.left);
    float startY = static_cast<float>(padding_.top);
    int corner = static_cast<int>(m_StartCorner);
    for (int i = 0; i < static_cast<int>(rectChildren_.size()); ++i) {
        int column, row;
        // Children fill row by row when columns are constrained, otherwise column by column: with
        // only a row constraint of 2, child 5 gets column 5 / 2 = 2 and row 5 % 2 = 1.
        if (m_columnConstraint > 0) {
            column = i % columns;
            row = i / columns;
        } else {
            column = i / rows;
            row = i % rows;
        }
        // The corner's number holds two choices: odd values count columns from the right, and 2
        // and 3 count rows from the bottom. In 3 columns, UpperRight turns column 0 into 2.
        if (corner % 2 == 1) column = columns - 1 - column;
        if (corner / 2 == 1) row = rows - 1 - row;
        SetChildAlongAxis(rectChildren_[i], 0, startX + (m_Spacing.x + cell.x) * column, cell.x);
        SetChildAlongAxis(rectChildren_[i], 1, startY + (m_Spacing.y + cell.y) * row, cell.y);
    }
}
