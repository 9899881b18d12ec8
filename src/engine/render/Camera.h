#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class RenderTarget;

enum class CameraClear : uint8_t {
    Color,      // colour, depth and stencil
    DepthOnly,  // keeps what earlier cameras drew
    Nothing,
};
ENUM_NAMES(CameraClear, Color, DepthOnly, Nothing)
/// How a camera orders transparent groups: by distance along its view, or along an axis of its
/// own (a board seen from above at an angle draws what stands higher on the screen first).
enum class TransparencySortMode : uint8_t { Default, CustomAxis };
ENUM_NAMES(TransparencySortMode, Default, CustomAxis)

/// Looks along its node's +z (y up) and draws the sources whose layers are in its culling mask,
/// into its target or the screen, after every camera of lower depth. Orthographic cameras with
/// `pixelPerfect` make one world unit one pixel of their target. Screen points are pixels from
/// the bottom-left of the whole screen (or target), as input reports them.
class Camera : public Behaviour {
    CORVANE_OBJECT(Camera, Behaviour)
  public:
    /// The active camera of lowest depth that draws to the screen (else any active one); null
    /// when there is none.
    static Camera* main();

    float depth = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    CameraClear clearFlags = CameraClear::Color;
    Color backgroundColor{0.0784f, 0.3765f, 0.2902f, 1};
    bool orthographic = false;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5;
    /// Orthographic size follows the target's height so that 1 unit = 1 pixel.
    bool pixelPerfect = false;
    /// Vertical, in degrees (perspective).
    float fieldOfView = 60;
    /// A perspective camera may be set up as a lens on a sensor instead of by its field of view:
    /// the whole sensor (millimetres) shows at the focal length (millimetres), fitted to the
    /// view's aspect, and `lensShift` moves the picture's centre by that many half views, so that
    /// what stands on the axis appears at (-x, -y) of the view's middle.
    bool usePhysicalProperties = false;
    float focalLength = 50;
    Vector2 sensorSize{36, 24};
    Vector2 lensShift{0, 0};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// The part of the target drawn into, in 0..1 of its size.
    Rect rect{0, 0, 1, 1};
    /// Draw into this instead of the screen.
    Shared<RenderTarget> targetTexture;
    /// With `CustomAxis`, transparent groups farther along `transparencySortAxis` (world space,
    /// from the camera) draw first; opaque groups keep the view's order.
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;
    Vector3 transparencySortAxis{0, 0, 1};

    /// The target's size (the screen's when there is no target).
    int targetWidth() const;
    int targetHeight() const;
    /// The viewport in target pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    float effectiveOrthographicSize() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const;

    /// A screen point (pixels; z = distance from the camera in world units) to the world.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    /// A world point to pixels; z is its distance along the view.
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
    /// The ray from the camera through a screen point, for picking.
    Ray ScreenPointToRay(Vector2 screenPoint) const;

    /// Draws this camera now, outside the frame (into its target).
    void Render();

    /// The screen size the frame is drawn at (set by the loop; cameras without a target use it).
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

  protected:
    void OnEnabled() override;
    /// tan of half the vertical view and the centre's shift, in view halves (perspective).
    float TanHalfHeight() const;
    Vector2 ViewShift() const;
    void OnDisabled() override;
};
