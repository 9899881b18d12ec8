/*
 * Arranges children in equal cells over four layout steps. The two input steps report the space
 * needed, and a flexible grid derives its rows from the current width, so the width has to be
 * settled before the vertical step. SetLayoutHorizontal then only sizes the children, and
 * SetLayoutVertical chooses the columns and rows and positions each child by its index.
 */
#include "engine/ui/layout/GridLayout.h"

#include <climits>

#include "engine/scene/Node.h"

REFLECT(GridLayout) {
    r.Property("startCorner", &GridLayout::startCorner, &GridLayout::setStartCorner);
    r.Property("startAxis", &GridLayout::startAxis, &GridLayout::setStartAxis);
    r.Property("cellSize", &GridLayout::cellSize, &GridLayout::setCellSize);
    r.Property("spacing", &GridLayout::spacing, &GridLayout::setSpacing);
    r.Property("constraint", &GridLayout::constraint, &GridLayout::setConstraint);
    r.Property("constraintCount", &GridLayout::constraintCount, &GridLayout::setConstraintCount);
    r.OwnNode();
}

namespace {
// Integer division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. A divisor of
// zero or less gives 0.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
// How many cells of `cell` with `spacing` fit in `space` (at least one; unbounded for empty cells).
int CellsThatFit(float space, float cell, float spacing) {
    // Also keeps the division below from a zero or negative divisor.
    if (cell + spacing <= 0) return INT_MAX;
    // The last cell needs no spacing after it, so one spacing is added to the space: 320 with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps an exact fit from
    // being floored to one fewer by float error.
    return std::max(1, Mathf::FloorToInt((space + spacing + 0.001f) / (cell + spacing)));
}
}  // namespace

void GridLayout::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(rectChildren_.size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount_);
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
        // ask for 4 columns.
        minColumns = 1;
        preferredColumns = Mathf::CeilToInt(std::sqrt(static_cast<float>(count)));
    }
    float pad = static_cast<float>(padding_.horizontal());
    // Each column counts a spacing and the last one is taken off again: padding 20 and 3 columns
    // of 100 with spacing 10 give 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
}

void GridLayout::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren_.size());
    int minRows = 0;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount_);
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        float width = rectTransform()->rect().width;
        int columns = CellsThatFit(width - padding_.horizontal(), cellSize_.x, spacing_.x);
        // With unbounded columns everything fits in one row; INT_MAX is kept out of CeilDiv, whose
        // addition would overflow.
        minRows = columns == INT_MAX ? 1 : CeilDiv(count, columns);
    }
    float space = padding_.vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayout::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayout::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayout::SetCellsAlongAxis(int axis) {
    int count = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Sizes first; positions need both axes and come with the vertical pass.
        for (auto* child : rectChildren_) {
            // Both anchors share one point, so the size delta is the child's whole size.
            child->setAnchors({0, 1}, {0, 1});
            child->setSizeDelta(cellSize_);
        }
        return;
    }
    // With no children the clamps below would get an upper bound of 0 under a lower bound of 1,
    // which std::clamp does not allow.
    if (count == 0) return;
    Vector2 size = rectTransform()->rect().size();
    int cellsX = 1, cellsY = 1;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        cellsX = constraintCount_;
        // Up to a full row the grid stays one row high; one child more starts the second.
        if (count > cellsX) cellsY = CeilDiv(count, cellsX);
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        cellsY = constraintCount_;
        if (count > cellsY) cellsX = CeilDiv(count, cellsY);
    } else {
        cellsX = CellsThatFit(size.x - padding_.horizontal(), cellSize_.x, spacing_.x);
        cellsY = CellsThatFit(size.y - padding_.vertical(), cellSize_.y, spacing_.y);
    }
    // The corner's number holds both sides: LowerLeft is 2, giving cornerX 0 and cornerY 1.
    int cornerX = static_cast<int>(startCorner_) % 2, cornerY = static_cast<int>(startCorner_) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis_ == GridAxis::Horizontal) {
        perMainAxis = cellsX;
        // Counts only columns in use, so 2 children in a row with room for 4 are aligned as a
        // block of 2.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
    }
    // Spacing lies only between cells: 2 columns of 100 with spacing 10 need 210.
    Vector2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                     actualY * cellSize_.y + (actualY - 1) * spacing_.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis_ == GridAxis::Horizontal) {
            // With 3 cells per row, child 5 lands in column 2 of row 1, counting from 0.
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        // Mirrors within the used columns, not the available ones: of 3, column 0 becomes 2. The
        // block keeps its place and only the order inside it flips.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(rectChildren_[i], 0, start.x + (cellSize_.x + spacing_.x) * px, cellSize_.x);
        SetChildAlongAxis(rectChildren_[i], 1, start.y + (cellSize_.y + spacing_.y) * py, cellSize_.y);
    }
}
