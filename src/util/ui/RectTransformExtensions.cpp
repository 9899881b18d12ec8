/*
 * Sets anchors, pivots, positions and sizes of UI rectangles and converts rectangles and points
 * between world, canvas and screen space. Canvas points reach the world in two steps, through
 * screen points, and come back the same way; the two Align methods rest on that path. Canvas space
 * has y growing downwards while the world has it upwards, which is why y values are negated on the
 * way. The canvas conversions need a live UI manager and, for pixel sizes, a game manager with a
 * camera.
 */
#include "util/ui/RectTransformExtensions.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {

KivoUIManagerBase& UIManager() {
    Ref<KivoUIManagerBase> manager = KivoUIManagerBase::instance();
    return *manager;  // throws when there is none: these conversions need it
}

Camera& GameCamera() { return *KivoGameManagerBase::instance()->gameCamera; }

}  // namespace

void RectTransformExtensions::SetAnchor(RectTransform& t, AnchorPreset align) {
    struct Anchors {
        Vector2 min, max;
    };
    // Indexed by the preset's value, so the rows must stay in the enum's order, top-left to
    // bottom-right. Min and max are equal in each entry, which ties the rectangle to a point;
    // TopRight is 2 and gives {1, 1}.
    static const Anchors table[] = {
        {{0, 1}, {0, 1}},       {{0.5f, 1}, {0.5f, 1}},       {{1, 1}, {1, 1}},
        {{0, 0.5f}, {0, 0.5f}}, {{0.5f, 0.5f}, {0.5f, 0.5f}}, {{1, 0.5f}, {1, 0.5f}},
        {{0, 0}, {0, 0}},       {{0.5f, 0}, {0.5f, 0}},       {{1, 0}, {1, 0}},
    };
    int v = static_cast<int>(align);
    if (v >= 0 && v <= 8) {
        t.setAnchors(table[v].min, table[v].max);
        return;
    }
    switch (align) {
        // The bottom stretch is the bottom edge, as its name says.
        case AnchorPreset::BottomStretch:
        case AnchorPreset::HorizontalStretchBottom:
            t.setAnchors({0, 0}, {1, 0});
            break;
        // In the stretch presets min and max differ along the stretched axis: here x stays at 0
        // and y runs from 0 to 1.
        case AnchorPreset::VerticalStretchLeft:
            t.setAnchors({0, 0}, {0, 1});
            break;
        case AnchorPreset::VerticalStretchRight:
            t.setAnchors({1, 0}, {1, 1});
            break;
        case AnchorPreset::VerticalStretchCenter:
            t.setAnchors({0.5f, 0}, {0.5f, 1});
            break;
        case AnchorPreset::HorizontalStretchTop:
            t.setAnchors({0, 1}, {1, 1});
            break;
        case AnchorPreset::HorizontalStretchMiddle:
            t.setAnchors({0, 0.5f}, {1, 0.5f});
            break;
        case AnchorPreset::StretchAll:
            t.setAnchors({0, 0}, {1, 1});
            break;
        default:
            break;
    }
}

void RectTransformExtensions::SetPivot(RectTransform& source, PivotPreset preset) {
    static const Vector2 pivots[] = {{0, 1},    {0.5f, 1}, {1, 1},    {0, 0.5f}, {0.5f, 0.5f},
                                     {1, 0.5f}, {0, 0},    {0.5f, 0}, {1, 0}};
    int v = static_cast<int>(preset);
    if (v >= 0 && v <= 8) source.setPivot(pivots[v]);
}

void RectTransformExtensions::SetPivotAndKeepPosition(RectTransform& rectTransform, Vector2 pivot) {
    // Size and old pivot are read before setPivot, because the shift depends on both. For a width
    // of 100 and a pivot x going from 0 to 1, the local x grows by 100, the distance the pivot
    // itself moved inside the rectangle.
    Vector2 size = rectTransform.rect().size();
    Vector2 old = rectTransform.pivot();
    rectTransform.setPivot(pivot);
    Vector3 p = rectTransform.localPosition();
    rectTransform.setLocalPosition({p.x - size.x * (old.x - pivot.x), p.y - size.y * (old.y - pivot.y), p.z});
}

void RectTransformExtensions::SetAnchoredPosition(RectTransform& t, float x, float y) { t.setAnchoredPosition({x, y}); }
void RectTransformExtensions::SetAnchoredPositionX(RectTransform& t, float x) {
    t.setAnchoredPosition({x, t.anchoredPosition().y});
}
void RectTransformExtensions::SetAnchoredPositionY(RectTransform& t, float y) {
    t.setAnchoredPosition({t.anchoredPosition().x, y});
}
void RectTransformExtensions::SetSizeDelta(RectTransform& t, float x, float y) { t.setSizeDelta({x, y}); }
void RectTransformExtensions::SetSizeDeltaX(RectTransform& t, float x) { t.setSizeDelta({x, t.sizeDelta().y}); }
void RectTransformExtensions::SetSizeDeltaY(RectTransform& t, float y) { t.setSizeDelta({t.sizeDelta().x, y}); }

Rect RectTransformExtensions::GetWorldRect(const RectTransform& t) {
    // The corners run bottom-left, top-left, top-right. With {10, 20}, {10, 50} and {110, 50} the
    // result is {10, -50, 100, 30}, where GetWorldSpaceRect gives {10, 20, 100, 30}. Both take
    // plain coordinate differences, so the rectangle must not be rotated.
    auto c = t.GetWorldCorners();
    return {c[1].x, -c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
}

Rect RectTransformExtensions::GetWorldSpaceRect(const RectTransform& t) {
    auto c = t.GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[1].x, c[1].y - c[0].y};
}

Rect RectTransformExtensions::GetCanvasSpaceRect(const RectTransform& t) {
    // The x scale serves both axes, so the root must be scaled evenly, and not by zero. At a scale
    // of 0.01, a world x of 1.5 becomes 150.
    float s = UIManager().uiRoot->localScale().x;
    auto c = t.GetWorldCorners();
    return {c[1].x / s, -c[1].y / s, c[2].x / s - c[1].x / s, c[1].y / s - c[0].y / s};
}

Rect RectTransformExtensions::GetScreenSpaceRect(const RectTransform& t, const Camera& argUiCamera) {
    Rect r = GetWorldSpaceRect(t);
    // An overlay canvas lays its rectangles out in screen pixels already; a camera does not see it,
    // and measuring through one would put the rectangle's corner on the camera's centre.
    Canvas* canvas = t.canvas();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (root && root->renderMode() == CanvasRenderMode::ScreenSpaceOverlay) return r;
    Vector3 p1 = argUiCamera.WorldToScreenPoint({r.x, r.y, 0});
    Vector3 p2 = argUiCamera.WorldToScreenPoint({r.x + r.width, r.y + r.height, 0});
    return {p1.x, p1.y, p2.x - p1.x, p2.y - p1.y};
}

Rect RectTransformExtensions::GetScreenSpaceRect(const RectTransform& t) {
    Rect root = GetWorldRect(*UIManager().uiRoot);
    Camera& camera = GameCamera();
    // World units become pixels by stretching the root to the camera's size: a root 19.2 wide on
    // 1920 pixels gives 100 per unit. The root's own origin is not subtracted, so a root centred
    // on the world origin starts at {-960, -540} for 1920 by 1080.
    float sx = static_cast<float>(camera.pixelWidth()) / root.width;
    float sy = static_cast<float>(camera.pixelHeight()) / root.height;
    auto c = t.GetWorldCorners();
    return {sx * c[1].x, -sy * c[1].y, sx * c[2].x - sx * c[1].x, sy * c[1].y - sy * c[0].y};
}

Rect RectTransformExtensions::GetWorldSpaceRectRelativeToCamera(const RectTransform& t, const Camera& argUiCamera,
                                                                const Camera& argWorldCamera) {
    Rect s = GetScreenSpaceRect(t, argUiCamera);
    Vector3 p1 = argWorldCamera.ScreenToWorldPoint({s.x, s.y, 0});
    Vector3 p2 = argWorldCamera.ScreenToWorldPoint({s.x + s.width, s.y + s.height, 0});
    return {p1.x, p1.y, p2.x - p1.x, p2.y - p1.y};
}

Vector2 RectTransformExtensions::GetCanvasSpacePivotPoint(const RectTransform& t, PivotPreset pivot) {
    Rect r = GetCanvasSpaceRect(t);
    float x = r.x, y = r.y, w = r.width, h = r.height;
    switch (pivot) {
        case PivotPreset::TopLeft:
            return {x, y};
        case PivotPreset::TopCenter:
            return {x + w / 2, y};
        case PivotPreset::TopRight:
            return {x + w, y};
        case PivotPreset::MiddleLeft:
            return {x, y + h / 2};
        case PivotPreset::MiddleCenter:
            return {x + w / 2, y + h / 2};
        case PivotPreset::MiddleRight:
            return {x + w, y + h / 2};
        // y grows downwards, so the bottom is y + h: for {10, 20, 100, 40} this gives {10, 60}.
        case PivotPreset::BottomLeft:
            return {x, y + h};
        case PivotPreset::BottomCenter:
            return {x + w / 2, y + h};
        case PivotPreset::BottomRight:
            return {x + w, y + h};
    }
    KivoLogger::LogErrorFormat("Unable to find PivotPreset: {0}", static_cast<int>(pivot));
    return {x + w / 2, y + h / 2};
}

Vector3 RectTransformExtensions::AlignToPoint(const RectTransform& t, Vector3 worldPoint, PivotPreset pivot) {
    // This is the offset to move by, not a new position.
    return worldPoint - KivoCoordinatesUtil::CanvasPointToWorldPoint(GetCanvasSpacePivotPoint(t, pivot));
}

Vector3 RectTransformExtensions::AlignToContainer(const RectTransform& t, const RectTransform& targetTransform,
                                                  PivotPreset myPivot, PivotPreset targetPivot) {
    return KivoCoordinatesUtil::CanvasPointToWorldPoint(GetCanvasSpacePivotPoint(targetTransform, targetPivot)) -
           KivoCoordinatesUtil::CanvasPointToWorldPoint(GetCanvasSpacePivotPoint(t, myPivot));
}

Vector2 KivoCoordinatesUtil::CanvasPointToScreenPoint(Vector2 point) {
    Camera& camera = GameCamera();
    Vector2 rootSize = UIManager().uiRoot->sizeDelta();
    // With a root 960 wide and 1920 pixels, an x of 100 becomes 200. The root's sizeDelta must not
    // be zero on either axis.
    return {point.x * static_cast<float>(camera.pixelWidth()) / rootSize.x,
            point.y * static_cast<float>(camera.pixelHeight()) / rootSize.y};
}

Vector3 KivoCoordinatesUtil::ScreenPointToWorldPoint(Vector2 point) {
    KivoUIManagerBase& ui = UIManager();
    Vector3 v = ui.uiCamera->ScreenToWorldPoint({point.x, point.y, 0});
    Rect root = RectTransformExtensions::GetWorldRect(*ui.uiRoot);
    // Taking away the root's corner and flipping y leaves points counted from the root's centre.
    // With a centred 19.2 by 10.8 root filling 1920 by 1080 pixels, {100, 50} is {-8.6, -4.9}
    // through the camera; less {-9.6, -5.4} and flipped, that is {1, -0.5}.
    return {v.x - root.x, -(v.y - root.y), v.z + ui.uiRootCanvas.canvas->planeDistance};
}

Vector2 KivoCoordinatesUtil::WorldPointToScreenPoint(Vector3 point) {
    Camera& camera = GameCamera();
    Vector3 v = UIManager().uiCamera->WorldToScreenPoint({point.x, -point.y, point.z});
    // Reverses ScreenPointToWorldPoint: in the same setting {1, -0.5} is flipped to {1, 0.5} and
    // projected to {1060, 590}, and taking off half the screen gives {100, 50}.
    return {v.x - static_cast<float>(camera.pixelWidth()) * 0.5f,
            v.y - static_cast<float>(camera.pixelHeight()) * 0.5f};
}

Vector2 KivoCoordinatesUtil::ScreenPointToCanvasPoint(Vector2 point, const Camera* camera) {
    KivoUIManagerBase& ui = UIManager();
    if (!camera) camera = ui.uiCamera.get();
    Vector2 local;
    // A point that cannot be placed on the root counts as local {0, 0}, so the result is then just
    // the root's corner negated.
    if (!ui.uiRoot->ScreenPointToLocalPoint(point, camera, local)) local = {0, 0};
    Rect s = RectTransformExtensions::GetScreenSpaceRect(*ui.uiRoot);
    return {local.x - s.x, local.y - s.y};
}

Vector3 KivoCoordinatesUtil::CanvasPointToWorldPoint(Vector2 point) {
    return ScreenPointToWorldPoint(CanvasPointToScreenPoint(point));
}

Vector3 KivoCoordinatesUtil::WorldPointToCanvasPoint(Vector3 point) {
    Vector2 p = ScreenPointToCanvasPoint(WorldPointToScreenPoint(point));
    return {p.x, p.y, 0};
}
