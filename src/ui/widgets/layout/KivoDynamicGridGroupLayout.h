#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/ui/layout/LayoutGroup.h"

/// A grid whose cells always fill the container: the constraints fix the number of columns
/// and/or rows, and the cell size follows from the container's size.
class KivoDynamicGridGroupLayout : public LayoutGroup {
    CORVANE_OBJECT(KivoDynamicGridGroupLayout, LayoutGroup)
  public:
    enum class Corner : uint8_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };

    Corner startCorner() const { return m_StartCorner; }
    void setStartCorner(Corner c) { SetProperty(m_StartCorner, c); }
    Vector2 spacing() const { return m_Spacing; }
    void setSpacing(Vector2 s) { SetProperty(m_Spacing, s); }

    Corner m_StartCorner = Corner::UpperLeft;
    Vector2 m_Spacing{0, 0};
    int m_rowConstraint = 0;
    int m_columnConstraint = 3;

    bool areRowsConstrained() const { return m_rowConstraint > 0; }
    bool areColumnsConstrained() const { return m_columnConstraint > 0; }
    int maxNumElements() const;

    /// Columns and rows for the current children (0 when there is nothing to lay out).
    int columnCount() const;
    int rowCount() const;
    /// Cell size for the container's current rectangle.
    Vector2 cellSize() const;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  private:
    bool CanLayOut() const;
    void CalculateAxis(int axis);
};
ENUM_NAMES(KivoDynamicGridGroupLayout::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
