/*
 * Holds the grid's settings and declares the layout steps that read them. Setters hand each new
 * value to SetProperty, and the steps override those of LayoutGroup.
 */
#pragma once
#include <cstdint>

#include "engine/ui/layout/LayoutGroup.h"

// The order carries meaning: SetCellsAlongAxis takes the value modulo 2 as the right side and the
// value divided by 2 as the lower side. Reordering the corners would mirror grids wrongly.
enum class GridCorner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
ENUM_NAMES(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight)
enum class GridAxis : uint8_t { Horizontal, Vertical };
ENUM_NAMES(GridAxis, Horizontal, Vertical)
enum class GridConstraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };
ENUM_NAMES(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)

/// Children in cells of one size, filling rows (start axis horizontal) or columns from a start
/// corner; as many per line as fit, or a fixed number of columns or rows.
class GridLayout : public LayoutGroup {
    CORVANE_OBJECT(GridLayout, LayoutGroup)
  public:
    GridCorner startCorner() const { return startCorner_; }
    void setStartCorner(GridCorner c) { SetProperty(startCorner_, c); }
    GridAxis startAxis() const { return startAxis_; }
    void setStartAxis(GridAxis a) { SetProperty(startAxis_, a); }
    Vector2 cellSize() const { return cellSize_; }
    void setCellSize(Vector2 s) { SetProperty(cellSize_, s); }
    Vector2 spacing() const { return spacing_; }
    void setSpacing(Vector2 s) { SetProperty(spacing_, s); }
    GridConstraint constraint() const { return constraint_; }
    void setConstraint(GridConstraint c) { SetProperty(constraint_, c); }
    int constraintCount() const { return constraintCount_; }
    // Never stored below 1, because the child count is divided by it: 0 and -3 both become 1.
    void setConstraintCount(int n) { SetProperty(constraintCount_, n < 1 ? 1 : n); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  private:
    // Axis 0 sets anchors and sizes only; axis 1 places the children on both axes.
    void SetCellsAlongAxis(int axis);

    GridCorner startCorner_ = GridCorner::UpperLeft;
    GridAxis startAxis_ = GridAxis::Horizontal;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    GridConstraint constraint_ = GridConstraint::Flexible;
    // Used with the two fixed constraints only; a flexible grid ignores it.
    int constraintCount_ = 2;
};
