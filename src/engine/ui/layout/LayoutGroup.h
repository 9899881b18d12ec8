#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/RectTransform.h"

/// Space inside a rectangle, in whole units.
struct RectOffset {
    CORVANE_STRUCT(RectOffset)
  public:
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

enum class ChildAlignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
ENUM_NAMES(ChildAlignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
           LowerCenter, LowerRight)

/// Base of the components that place their children: padding, alignment of the children's block,
/// and the list of children that take part (active, not ignoring layout). Subclasses compute
/// their sizes in the CalculateLayoutInput passes and place children in SetLayout.
class LayoutGroup : public Behaviour, public LayoutSource, public LayoutController {
    CORVANE_OBJECT(LayoutGroup, Behaviour)
  public:
    const RectOffset& padding() const { return padding_; }
    void setPadding(const RectOffset& p) { SetProperty(padding_, p); }
    ChildAlignment childAlignment() const { return childAlignment_; }
    void setChildAlignment(ChildAlignment a) { SetProperty(childAlignment_, a); }

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    int layoutPriority() const override { return 0; }

    RectTransform* rectTransform() const;
    /// The children that take part, in sibling order (after CalculateLayoutInputHorizontal).
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    /// Marks this layout for rebuilding.
    void SetDirty();

  protected:
    /// Sets a field and marks the layout dirty when the value changed.
    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    /// Where the children's block of `requiredSpace` starts on an axis, from the padding and
    /// the alignment.
    float GetStartOffset(int axis, float requiredSpace) const;
    /// 0, 0.5 or 1: the alignment's fraction on an axis (0 = left / top).
    float GetAlignmentOnAxis(int axis) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    /// Places a child along an axis at `pos` from the parent's left or top edge, keeping its size
    /// (or with `size`), with its anchors at the top-left corner.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    void SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float size, float scaleFactor);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnRectResized() override;

    RectOffset padding_;
    ChildAlignment childAlignment_ = ChildAlignment::UpperLeft;
    std::vector<RectTransform*> rectChildren_;

  private:
    float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};
