/*
 * Turns a press or drag into a value, and the value into anchors of the fill and handle
 * rectangles. Pointer events reach UpdateDrag, which converts the screen point to a fraction from
 * 0 to 1 of the area the handle moves in; setNormalizedValue maps that into the range, and Set
 * clamps, stores, redraws and notifies. Changes to the range, rounding or direction redraw from
 * the stored value.
 */
#include "engine/ui/controls/Slider.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

REFLECT(Slider) {
    r.Field("fillRect", &Slider::fillRect);
    r.Field("handleRect", &Slider::handleRect);
    r.Property("direction", &Slider::direction, &Slider::setDirection);
    r.Property("minValue", &Slider::minValue, &Slider::setMinValue);
    r.Property("maxValue", &Slider::maxValue, &Slider::setMaxValue);
    r.Property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers);
    r.Property("value", &Slider::value, &Slider::setValue);
    r.Field("onValueChanged", &Slider::onValueChanged);
}

int Slider::axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}
bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

// The bounds are sorted because std::clamp needs low <= high, while min_ may be set above max_.
// NaN and both infinities become the lower bound.
float Slider::ClampValue(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::nearbyint(v);
    return v;
}

float Slider::value() const { return wholeNumbers_ ? std::nearbyint(value_) : value_; }
void Slider::setValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // An empty range has no meaningful fraction, so it shows as 0 instead of dividing by zero.
    if (Mathf::Approximately(min_, max_)) return 0;
    return Mathf::InverseLerp(min_, max_, value());
}
void Slider::setNormalizedValue(float v) { setValue(Mathf::Lerp(min_, max_, v)); }

void Slider::setDirection(SliderDirection d) {
    if (d == direction_) return;
    direction_ = d;
    UpdateVisuals();
}
void Slider::setMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    // Clamps the stored value again: a value of 2 becomes 5 when the minimum rises to 5, and
    // listeners hear of it.
    Set(value_, true);
    // Set returns early when the value itself survives, but its fraction has still moved: 5 in
    // 0..10 sits at 0.5, in 4..10 at about 0.17.
    UpdateVisuals();
}
void Slider::setMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::setWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    // Compared after clamping, so dragging on past an end sends no repeated events.
    if (nv == value_) return;
    value_ = nv;
    // The rectangles are moved before listeners run, so a listener finds them matching the new
    // value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(nv);
}

void Slider::UpdateVisuals() {
    int a = axis();
    float n = normalizedValue();
    if (auto* fill = fillRect.get()) {
        Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
        // A reversed fill grows from the far end: at n = 0.25 it spans 0.75 to 1. The other axis
        // keeps its anchors.
        if (reversed()) {
            mn[a] = 1 - n;
            mx[a] = 1;
        } else {
            mn[a] = 0;
            mx[a] = n;
        }
        fill->setAnchors(mn, mx);
    }
    if (auto* handle = handleRect.get()) {
        Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
        // Equal anchors pin the handle to one point of the axis, so it moves without stretching.
        mn[a] = mx[a] = reversed() ? 1 - n : n;
        handle->setAnchors(mn, mx);
    }
}

void Slider::UpdateDrag(const PointerEvent& e) {
    // Measured in the rectangle the handle (or fill) moves in.
    RectTransform* area = nullptr;
    if (handleRect) area = handleRect->parentRect_();
    if (!area && fillRect) area = fillRect->parentRect_();
    if (!area) area = node().transformAs<RectTransform>();
    if (!area) return;
    Vector2 local;
    // A point that can't be mapped into the area leaves the value as it was.
    if (!area->ScreenPointToLocalPoint(e.position, e.pressRaycast.camera.get(), local)) return;
    Rect r = area->rect();
    int a = axis();
    float size = r.size()[a];
    if (size <= 0) return;
    // With the area starting at -100 and 200 long, a local 50 gives 0.75, or 0.25 when reversed.
    // Points outside stick to the ends.
    float t = Mathf::Clamp01((local[a] - r.min()[a]) / size);
    setNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEvent& e) {
    // The base gets the press even when the slider is not interactable; only the value is held
    // back.
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnDragPrepare(PointerEvent&) {}

void Slider::OnDrag(PointerEvent& e) {
    if (!IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnEnabled() {
    Selectable::OnEnabled();
    // Written directly rather than through Set, so a value corrected on enabling raises no event.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::OnRectResized() { UpdateVisuals(); }
