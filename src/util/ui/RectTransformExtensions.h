#pragma once
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"

class Camera;
class RectTransform;

enum class AnchorPreset {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
    BottomStretch = 9,
    VerticalStretchLeft = 10,
    VerticalStretchRight = 11,
    VerticalStretchCenter = 12,
    HorizontalStretchTop = 13,
    HorizontalStretchMiddle = 14,
    HorizontalStretchBottom = 15,
    StretchAll = 16,
};
ENUM_NAMES(AnchorPreset, TopLeft, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft, BottomCenter,
           BottomRight, BottomStretch, VerticalStretchLeft, VerticalStretchRight, VerticalStretchCenter,
           HorizontalStretchTop, HorizontalStretchMiddle, HorizontalStretchBottom, StretchAll)

enum class PivotPreset {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};
ENUM_NAMES(PivotPreset, TopLeft, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft, BottomCenter,
           BottomRight)

/// Anchors, pivots, positions and sizes of UI rectangles, and their rectangles in world, canvas
/// and screen space. The canvas and screen forms read the UI manager's root and the game camera.
class RectTransformExtensions {
  public:
    /// A value outside the presets changes nothing.
    static void SetAnchor(RectTransform& transform, AnchorPreset align);
    static void SetPivot(RectTransform& source, PivotPreset preset);
    /// Keeps the rectangle where it is (scale and rotation not counted).
    static void SetPivotAndKeepPosition(RectTransform& rectTransform, Vector2 pivot);
    static void SetAnchoredPosition(RectTransform& transform, float x, float y);
    static void SetAnchoredPositionX(RectTransform& transform, float x);
    static void SetAnchoredPositionY(RectTransform& transform, float y);
    static void SetSizeDelta(RectTransform& transform, float x, float y);
    static void SetSizeDeltaX(RectTransform& transform, float x);
    static void SetSizeDeltaY(RectTransform& transform, float y);

    /// Origin at the top-left corner, y negated.
    static Rect GetWorldRect(const RectTransform& transform);
    /// Origin at the bottom-left corner.
    static Rect GetWorldSpaceRect(const RectTransform& transform);
    static Rect GetCanvasSpaceRect(const RectTransform& transform);
    static Rect GetScreenSpaceRect(const RectTransform& transform, const Camera& argUiCamera);
    static Rect GetScreenSpaceRect(const RectTransform& transform);
    static Rect GetWorldSpaceRectRelativeToCamera(const RectTransform& transform, const Camera& argUiCamera,
                                                  const Camera& argWorldCamera);

    /// An unknown preset is logged and answered with the middle.
    static Vector2 GetCanvasSpacePivotPoint(const RectTransform& transform, PivotPreset pivot);
    static Vector3 AlignToPoint(const RectTransform& transform, Vector3 worldPoint, PivotPreset pivot);
    static Vector3 AlignToContainer(const RectTransform& transform, const RectTransform& targetTransform,
                                    PivotPreset myPivot, PivotPreset targetPivot);
};

/// Points between the UI root's canvas space, screen pixels and the world.
class KivoCoordinatesUtil {
  public:
    static Vector2 CanvasPointToScreenPoint(Vector2 point);
    static Vector3 ScreenPointToWorldPoint(Vector2 point);
    static Vector2 WorldPointToScreenPoint(Vector3 point);
    /// With the UI camera when none is given.
    static Vector2 ScreenPointToCanvasPoint(Vector2 point, const Camera* camera = nullptr);
    static Vector3 CanvasPointToWorldPoint(Vector2 point);
    static Vector3 WorldPointToCanvasPoint(Vector3 point);
};
