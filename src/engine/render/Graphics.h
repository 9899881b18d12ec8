#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class Camera;
class DrawList;
class Material;
class Mesh;
class RenderTarget;
class Texture;

/// What a source is drawing for, when it adds to a list.
struct DrawContext {
    /// Null in the overlay pass.
    const Camera* camera = nullptr;
    Matrix4x4 viewProjection;
    Vector3 cameraPosition;
    Vector3 cameraForward{0, 0, 1};
    int pixelWidth = 0, pixelHeight = 0;
    DrawList* list = nullptr;

    /// Transparent groups sort along this axis instead of the view (the camera's custom sort).
    bool sortAlongAxis = false;
    Vector3 transparencySortAxis{0, 0, 1};

    /// Distance of a world point along the view, for sorting groups.
    float DepthOf(Vector3 worldPoint) const { return Vector3::Dot(worldPoint - cameraPosition, cameraForward); }
    /// The sort depth of a group of that queue at a world point: along the view, or for a
    /// transparent queue along the camera's sort axis when it has one.
    float DepthOf(Vector3 worldPoint, int queue) const;
};

/// Anything drawn each frame: world renderers, canvases, particle systems. A source registers
/// while it is enabled; the frame asks each camera's sources to add their geometry.
class DrawSource {
  public:
    enum class Space : uint8_t {
        World,    // every camera whose culling mask has `drawLayer()`
        Camera,   // only `drawCamera()` (a canvas placed in front of one camera)
        Overlay,  // the screen after all cameras, 1 unit = 1 pixel from the bottom-left
    };
    virtual ~DrawSource();
    virtual Space drawSpace() const { return Space::World; }
    /// The node's layer, 0..31.
    virtual int drawLayer() const = 0;
    virtual const Camera* drawCamera() const { return nullptr; }
    /// Among overlay sources: higher draws later (on top).
    virtual int drawOrder() const { return 0; }
    /// Adds this frame's geometry to `context.list`.
    virtual void Draw(DrawContext& context) = 0;

  protected:
    void RegisterDrawSource();
    void UnregisterDrawSource();

  private:
    bool registered_ = false;
};

/// The frame's drawing: cameras in depth order, then the overlay, into the screen. Also the
/// immediate calls (a texture into a rectangle, a mesh with a matrix) that tools such as atlas
/// building use, and the global "something changed" mark: anything that changes the picture
/// calls `SetDirty`, and a frame with nothing marked is not drawn again.
class Graphics {
  public:
    static void SetDirty();
    static bool isDirty();

    /// Draws every enabled camera and the overlay sources into the screen (the host's window,
    /// or its screen target when headless). Clears the dirty mark.
    static void RenderFrame(int screenWidth, int screenHeight);
    /// Draws one camera now into its target (or the screen).
    static void RenderCamera(Camera& camera, int screenWidth, int screenHeight);

    /// The target that stands for the screen when there is no window (null: the window's).
    static const Shared<RenderTarget>& screenTarget();
    static void SetScreenTarget(Shared<RenderTarget> target);
    /// The last frame as a PNG (atomic write); false (logged) when there is nothing to read.
    static bool Screenshot(const std::string& path);

    /// Immediate drawing into the active target with a pixel projection of `width` x `height`
    /// (y from the bottom, or from the top with `yDown`, which mirrors the winding: materials
    /// drawn so should not cull).
    static void PushPixelMatrix(int width, int height, bool yDown);
    /// The same with any world-to-clip matrix (a camera's view projection).
    static void PushMatrix(const Matrix4x4& viewProjection);
    static void PopMatrix();
    /// Draws `texture` into `rect` (in the current projection) with `material`'s pass (null: a
    /// plain textured quad).
    static void DrawTexture(const Rect& rect, const Shared<Texture>& texture, Material* material = nullptr,
                            int pass = 0);
    static void DrawMesh(Mesh& mesh, const Matrix4x4& localToWorld, Material& material, int submesh = 0, int pass = 0);
    /// Clears the active target.
    static void Clear(bool clearDepth, bool clearColor, const Color& color);

    // Statistics of the last frame drawn.
    static int drawCalls();
    /// Milliseconds of the last frame spent in GL calls, while they are timed (else 0).
    static double glMillisecondsLastFrame();
    /// Whether frames drawn from now on time their GL calls (each draw list reads the thread's
    /// CPU clock, a system call, twice).
    static void SetGlTimed(bool timed);
    static int framesDrawn();
    static uint64_t verticesLastFrame();

    /// Sources and cameras the frame knows (engine side).
    static const std::vector<DrawSource*>& sources();
    static void RegisterCamera(Camera* camera);
    static void UnregisterCamera(Camera* camera);
    static const std::vector<Camera*>& cameras();
    /// The GL context is there (set by the host).
    static bool hasContext();
    static void SetContext(bool present);
    /// Drops caches that hold GPU objects (before the context goes; between runs).
    static void Reset();

  private:
    friend class DrawSource;
    static void Register(DrawSource* source);
    static void Unregister(DrawSource* source);
};
