#pragma once
#include <array>
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"

class Camera;
class Canvas;

enum class RectAxis : uint8_t { Horizontal = 0, Vertical = 1 };
enum class RectEdge : uint8_t { Left, Right, Top, Bottom };

/// The transform of every UI node: a rectangle placed in its parent's rectangle by anchors
/// (fractions of the parent, 0 = left/bottom), a pivot (fraction of its own rectangle), the
/// pivot's position from the anchors' reference point and a size beyond the anchors' span.
/// Changing any of these moves and sizes the rectangles beneath at once; components of a node
/// whose size changed are told through OnRectResized. Without a RectTransform parent, the parent
/// rectangle is empty at the origin.
class RectTransform : public Transform {
    CORVANE_OBJECT(RectTransform, Transform)
  public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    /// The pivot's position relative to the anchors' reference point, in parent units.
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    /// Size beyond the span between the anchors.
    Vector2 sizeDelta() const { return sizeDelta_; }
    /// Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void setAnchorMin(Vector2 v);
    void setAnchorMax(Vector2 v);
    void setAnchors(Vector2 min, Vector2 max);
    void setPivot(Vector2 v);
    void setAnchoredPosition(Vector2 v);
    void setAnchoredPosition3D(Vector3 v);
    void setSizeDelta(Vector2 v);
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);

    /// The rectangle in local space: its minimum corner relative to the pivot, and its size.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    /// The parent's rectangle in the parent's local space (empty without a RectTransform parent).
    Rect parentRect() const;
    RectTransform* parentRect_() const;

    /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    /// The same corners in world space (rotation, scale and all parents applied).
    std::array<Vector3, 4> GetWorldCorners() const;

    /// Sets the size on one axis, keeping the anchors: the size delta absorbs the difference.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    /// Anchors to one parent edge and places the rectangle `inset` from it with `size` along it.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    /// A screen point (pixels, origin bottom-left) as seen through `camera` (null for an
    /// overlay canvas) in this rectangle's local space; false when the ray misses its plane.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, const Camera* camera, Vector2& local) const;
    /// Whether the screen point lies inside the rectangle.
    bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const;

    /// The canvas this rectangle is drawn on (nearest Canvas component upwards), or null.
    Canvas* canvas() const;

    /// Positions and sizes all children's rectangles again after the parent rectangle changed
    /// from `oldParent`; also called when the node was moved to another parent.
    void ParentRectChanged(const Rect& oldParent);
    /// While detached the parent rectangle is empty at the origin; keeps the anchored position
    /// and sizes measured against it (or only the local position), and re-places the children.
    void PlaceInNewParent(bool keepLocalPosition = false) override;
    /// Rectangle size last reported through OnRectResized.
    Vector2 lastReportedSize() const { return reportedSize_; }

  protected:
    void OnParentChanged() override;
    void OnSiblingPresenceChanging() override;
    void OnLocalChanged() override;
    void CopyLocalFrom(const Transform& other) override;

  private:
    Vector2 AnchorReference(const Rect& parent) const;
    void ApplyPosition(const Rect& parent, Vector2 anchored);
    /// Re-places the children and reports a size change, after a change of this rectangle.
    void RectChanged(const Rect& oldRect);
    /// The same, given the parent's rectangle as it stands.
    void RectChanged(const Rect& oldRect, const Rect& parent);
    void ParentRectChanged(const Rect& oldParent, const Rect& parent);
    /// The rectangle that the anchors, pivot and size delta make in a parent rectangle.
    Rect RectIn(const Rect& parent) const;
    /// The size along the axes asked for (the other reads its size delta alone).
    Vector2 SizeAlong(bool x, bool y) const;
    /// setOffsetMin and setOffsetMax: the size delta, then the anchored position.
    void SetSizeDeltaThenPosition(Rect parent, Vector2 sizeDelta, Vector2 anchored);
    void ReportSize(const Rect& now);
    void MarkCanvas();

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 reportedSize_{-1, -1};
    mutable Ref<Canvas> canvas_;
    mutable uint64_t canvasEpoch_ = 0;
};
