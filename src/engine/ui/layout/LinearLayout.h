#pragma once
#include "engine/ui/layout/LayoutGroup.h"

/// Base of RowLayout and ColumnLayout: children side by side along one axis with spacing. With
/// `childControlWidth`/`Height` the layout sets the children's sizes from their min, preferred
/// and flexible sizes (extra space goes to flexible children, or to all with force-expand);
/// without, it only positions them.
class LinearLayout : public LayoutGroup {
    CORVANE_OBJECT(LinearLayout, LayoutGroup)
  public:
    float spacing() const { return spacing_; }
    void setSpacing(float s) { SetProperty(spacing_, s); }
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    void setChildForceExpandWidth(bool on) { SetProperty(forceExpand_[0], on); }
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void setChildForceExpandHeight(bool on) { SetProperty(forceExpand_[1], on); }
    bool childControlWidth() const { return control_[0]; }
    void setChildControlWidth(bool on) { SetProperty(control_[0], on); }
    bool childControlHeight() const { return control_[1]; }
    void setChildControlHeight(bool on) { SetProperty(control_[1], on); }
    /// Use the children's scale in their sizes.
    bool childScaleWidth() const { return scale_[0]; }
    void setChildScaleWidth(bool on) { SetProperty(scale_[0], on); }
    bool childScaleHeight() const { return scale_[1]; }
    void setChildScaleHeight(bool on) { SetProperty(scale_[1], on); }
    /// Lay the children out last sibling first.
    bool reverseArrangement() const { return reverse_; }
    void setReverseArrangement(bool on) { SetProperty(reverse_, on); }

  protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    float spacing_ = 0;
    bool forceExpand_[2] = {false, false};
    bool control_[2] = {false, false};
    bool scale_[2] = {false, false};
    bool reverse_ = false;
};

/// Children left to right.
class RowLayout : public LinearLayout {
    CORVANE_OBJECT(RowLayout, LinearLayout)
  public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

/// Children top to bottom.
class ColumnLayout : public LinearLayout {
    CORVANE_OBJECT(ColumnLayout, LinearLayout)
  public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};
