/*
 * Converts points between world, viewport and screen pixels for a camera, builds its matrices and
 * hands it to Graphics for drawing. The pixel rectangle comes first: the aspect, the pixel-perfect
 * size and the projection derive from it. The point conversions do their own arithmetic instead of
 * inverting the matrices, so a change to the lens, shift or view size has to agree in
 * projectionMatrix, ViewportToWorldPoint and WorldToViewportPoint. Cameras without a target share
 * one screen size.
 */
#include "engine/render/Camera.h"

#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

namespace {
int g_screenW = 540, g_screenH = 960;
}

REFLECT(Camera) {
    r.Field("depth", &Camera::depth);
    r.Field("cullingMask", &Camera::cullingMask);
    r.Field("clearFlags", &Camera::clearFlags);
    r.Field("backgroundColor", &Camera::backgroundColor);
    r.Field("orthographic", &Camera::orthographic);
    r.Field("orthographicSize", &Camera::orthographicSize);
    r.Field("pixelPerfect", &Camera::pixelPerfect);
    r.Field("fieldOfView", &Camera::fieldOfView);
    r.Field("usePhysicalProperties", &Camera::usePhysicalProperties);
    r.Field("focalLength", &Camera::focalLength);
    r.Field("sensorSize", &Camera::sensorSize);
    r.Field("lensShift", &Camera::lensShift);
    r.Field("nearClipPlane", &Camera::nearClipPlane);
    r.Field("farClipPlane", &Camera::farClipPlane);
    r.Field("rect", &Camera::rect);
    r.Field("transparencySortMode", &Camera::transparencySortMode);
    r.Field("transparencySortAxis", &Camera::transparencySortAxis);
}

void Camera::SetScreenSize(int width, int height) {
    // A zero or negative dimension leaves the previous size in force, both numbers together.
    if (width > 0 && height > 0) g_screenW = width, g_screenH = height;
}
int Camera::screenWidth() { return g_screenW; }
int Camera::screenHeight() { return g_screenH; }

Camera* Camera::main() {
    Camera* best = nullptr;
    Camera* any = nullptr;
    // The strict comparisons keep the earlier camera in the list when two depths are equal.
    for (Camera* c : Graphics::cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!any || c->depth < any->depth) any = c;
        if (!c->targetTexture && (!best || c->depth < best->depth)) best = c;
    }
    return best ? best : any;
}

void Camera::OnEnabled() { Graphics::RegisterCamera(this); }
void Camera::OnDisabled() { Graphics::UnregisterCamera(this); }

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : g_screenW; }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : g_screenH; }

Rect Camera::pixelRect() const {
    float tw = float(targetWidth()), th = float(targetHeight());
    float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), y0 = std::clamp(rect.yMin(), 0.0f, 1.0f);
    float x1 = std::clamp(rect.xMax(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    // Edges are rounded rather than sizes, so cameras that meet at one fraction share a pixel
    // edge: on a target 541 wide, a split at 0.5 gives 270.5, which both round to 270 (halves go
    // to even in the default rounding mode).
    return Rect::MinMaxRect(std::nearbyint(x0 * tw), std::nearbyint(y0 * th), std::nearbyint(x1 * tw),
                            std::nearbyint(y1 * th));
}
// The floor of 1 keeps aspect() from dividing by zero when the rectangle is empty.
int Camera::pixelWidth() const { return std::max(1, int(pixelRect().width)); }
int Camera::pixelHeight() const { return std::max(1, int(pixelRect().height)); }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
// A viewport 960 pixels high gives a half height of 480, so the view spans 960 units.
float Camera::effectiveOrthographicSize() const { return pixelPerfect ? float(pixelHeight()) / 2 : orthographicSize; }

// The inverse is taken with unit scale, so scaling the camera's node does not stretch the picture.
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Camera space looks down -z, as GL projections expect.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::InverseTRS(t.position(), t.rotation(), Vector3::one());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float s = effectiveOrthographicSize(), a = aspect();
        return Matrix4x4::Ortho(-s * a, s * a, -s, s, nearClipPlane, farClipPlane);
    }
    float fov = 2 * std::atan(TanHalfHeight()) * Mathf::Rad2Deg;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect(), nearClipPlane, farClipPlane);
    Vector2 shift = ViewShift();
    if (shift.x == 0 && shift.y == 0) return p;
    // Moves the picture in clip space: x' = x - shift.x * w.
    return Matrix4x4::Translate({-shift.x, -shift.y, 0}) * p;
}

float Camera::TanHalfHeight() const {
    if (!usePhysicalProperties || focalLength <= 0 || sensorSize.x <= 0 || sensorSize.y <= 0)
        return std::tan(fieldOfView * Mathf::Deg2Rad / 2);
    // The sensor is fitted whole: a view narrower than the sensor is governed by its width.
    float halfW = sensorSize.x / (2 * focalLength), halfH = sensorSize.y / (2 * focalLength);
    // With a 36 x 24 sensor at focal length 50 the halves are 0.36 and 0.24. A view of aspect 1 is
    // narrower than the sensor's 1.5 and gets 0.36 / 1 = 0.36; one of aspect 2 gets 0.24.
    return aspect() < sensorSize.x / sensorSize.y ? halfW / aspect() : halfH;
}

Vector2 Camera::ViewShift() const { return usePhysicalProperties && !orthographic ? lensShift : Vector2{0, 0}; }

Matrix4x4 Camera::viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vector3 local;
    if (orthographic) {
        float s = effectiveOrthographicSize();
        local = {nx * s * aspect(), ny * s, v.z};
    } else {
        float t = TanHalfHeight();
        Vector2 shift = ViewShift();
        // Adding the shift undoes its subtraction in the projection. The offsets grow with v.z, so
        // at z = 0 every viewport point lands on the camera's position.
        local = {(nx + shift.x) * t * aspect() * v.z, (ny + shift.y) * t * v.z, v.z};
    }
    const Transform& tr = transform();
    return tr.position() + tr.rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    const Transform& tr = transform();
    Vector3 local = Quaternion::Inverse(tr.rotation()) * (p - tr.position());
    float nx, ny;
    if (orthographic) {
        float s = effectiveOrthographicSize();
        nx = local.x / (s * aspect());
        ny = local.y / s;
    } else {
        float t = TanHalfHeight();
        // A point in the camera's own plane would divide by zero, so a tiny depth is used for x
        // and y while the returned z stays 0. Behind the camera z is negative and x and y come out
        // mirrored, so callers need to look at z first.
        float z = local.z != 0 ? local.z : 1e-6f;
        Vector2 shift = ViewShift();
        nx = local.x / (t * aspect() * z) - shift.x;
        ny = local.y / (t * z) - shift.y;
    }
    return {(nx + 1) / 2, (ny + 1) / 2, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    Rect r = pixelRect();
    return ViewportToWorldPoint({(s.x - r.x) / std::max(1.0f, r.width), (s.y - r.y) / std::max(1.0f, r.height), s.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
    Rect r = pixelRect();
    Vector3 v = WorldToViewportPoint(p);
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Ray Camera::ScreenPointToRay(Vector2 s) const {
    Vector3 nearPoint = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform().forward());
    // The direction is the offset from the eye to the near plane, which needs a nearClipPlane
    // other than 0; it is not normalised here.
    return Ray(nearPoint, nearPoint - transform().position());
}

void Camera::Render() { Graphics::RenderCamera(*this, g_screenW, g_screenH); }
