#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/scene/Event.h"
#include "engine/ui/controls/Selectable.h"

class RectTransform;

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ENUM_NAMES(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

/// A value between `minValue` and `maxValue` picked by pressing or dragging along the slider.
/// The fill rectangle stretches to the value; the handle rides on it.
class Slider : public Selectable, public DragPrepareHandler, public DragHandler {
    CORVANE_OBJECT(Slider, Selectable)
  public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    SliderDirection direction() const { return direction_; }
    void setDirection(SliderDirection d);
    float minValue() const { return min_; }
    void setMinValue(float v);
    float maxValue() const { return max_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    float value() const;
    /// Clamps (and rounds with whole numbers), then tells listeners on a change.
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float v);

    Event<float> onValueChanged;

    void OnPointerDown(PointerEvent& e) override;
    void OnDragPrepare(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;

  protected:
    void OnEnabled() override;
    void OnRectResized() override;

  private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEvent& e);
    int axis() const;
    bool reversed() const;

    SliderDirection direction_ = SliderDirection::LeftToRight;
    float min_ = 0, max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};
