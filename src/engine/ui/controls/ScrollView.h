#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

class RectTransform;

enum class ScrollMovementType : uint8_t { Unrestricted, Elastic, Clamped };
ENUM_NAMES(ScrollMovementType, Unrestricted, Elastic, Clamped)

/// A viewport onto a larger content rectangle that the user drags or wheels around. Released
/// content keeps its speed and slows down (inertia); content dragged past an end gives way
/// and springs back (elastic) or stops there (clamped). The normalised position runs from
/// (0, 0) at the bottom-left to (1, 1) at the top-right, so 1 vertically is the top.
class ScrollView : public Behaviour,
                   public DragPrepareHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
    CORVANE_OBJECT(ScrollView, Behaviour)
  public:
    Ref<RectTransform> content;
    /// The visible area; null: the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    /// Seconds the elastic spring takes to bring content back.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the speed left after one second.
    float decelerationRate = 0.135f;
    /// Units moved per wheel step.
    float scrollSensitivity = 120;

    Vector2 velocity() const { return velocity_; }
    void setVelocity(Vector2 v) { velocity_ = v; }
    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);
    /// Stops inertia and the elastic spring.
    void StopMovement();
    bool isDragging() const { return dragging_; }

    /// The visible rectangle and the content's bounds in it.
    RectTransform* viewRect() const;
    Rect contentBounds() const;
    Rect viewBounds() const;
    RectTransform* contentRect() const { return content.get(); }

    /// Fired whenever the content moved, with the normalised position.
    Event<Vector2> onValueChanged;

    void OnDragPrepare(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
    void OnScroll(PointerEvent& e) override;
    /// A wheel turned over a list's gaps (between rows, over its padding) hits what lies behind the
    /// rows, outside the scroll view. The scroll view of that same screen under the pointer takes it;
    /// answers whether one did.
    static bool ScrollUnderPointer(Node* hit, PointerEvent& e);

    /// Moves the content to an anchored position and reports it.
    void SetContentAnchoredPosition(Vector2 position);
    /// Moves the content by `delta` without disturbing a drag or the speed (recycling lists
    /// that loop jump by a whole copy of their data).
    void ShiftContent(Vector2 delta);

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

  private:
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetNormalized(float value, int axis);
    void UpdatePrevious();
    void Notify();
    static float RubberDelta(float overStretching, float viewSize);

    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    Vector2 pointerStartLocal_{0, 0};
    Vector2 contentStart_{0, 0};
    Vector2 prevPosition_{0, 0};
    Rect prevContentBounds_, prevViewBounds_;
    bool hasPrev_ = false;
    Vector2 elasticVelocity_{0, 0};
};
