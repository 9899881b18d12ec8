#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Math.h"

class Material;
class Mesh;
class Texture;

/// One vertex of batched geometry, already in world (or canvas) space.
struct DrawVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv;
};
static_assert(sizeof(DrawVertex) == 24);

/// How a run of geometry changes the stencil buffer, for nested masks. `level` counts the
/// masks around the geometry: it draws only where the stencil equals `level` (no test at 0).
/// A mask's own shape is drawn with `Push` at the level outside it (raising the stencil to
/// level + 1 where it covers) and, after its children, with `Pop` at level + 1 (lowering it).
/// `NotEqual` draws only where the stencil differs from `level` (outside a mask).
enum class StencilOp : uint8_t { Keep, Push, Pop, NotEqual };

/// Everything that must match for two runs of geometry to share a draw call.
struct DrawState {
    /// Null: the default UI material ("UI/Default").
    Material* material = nullptr;
    /// Bound as `_MainTex` in place of the material's own; null keeps the material's.
    Texture* texture = nullptr;
    int pass = 0;
    /// Drawing outside this rectangle (x and y of the drawing space) is cut away.
    bool clipped = false;
    Rect clipRect;
    uint8_t stencilLevel = 0;
    StencilOp stencilOp = StencilOp::Keep;
    /// False for mask shapes that should not show.
    bool colorWrite = true;

    bool operator==(const DrawState& o) const {
        return material == o.material && texture == o.texture && pass == o.pass && clipped == o.clipped &&
               (!clipped || clipRect == o.clipRect) && stencilLevel == o.stencilLevel && stencilOp == o.stencilOp &&
               colorWrite == o.colorWrite;
    }
};

/// What a camera (or the overlay pass) draws in one frame, as groups of runs. Groups are sorted
/// against each other, opaque ones (by queue, then order, then front to back) before
/// transparent ones (by queue, then order, then back to front by depth); a group's runs keep the
/// order they were added in, as a canvas needs for its hierarchy. Consecutive runs with equal
/// states are merged, so that a canvas of thousands of images costs a few draw calls. The
/// materials and textures named in a list must live until the list is drawn (within the frame).
class DrawList {
  public:
    void Clear();
    bool empty() const { return groups_.empty(); }

    /// Starts a group; `depth` is the distance along the camera's view (larger is farther).
    /// With `toWorld`, the group's geometry is in a space of its own (a canvas's) that the
    /// matrix takes to the list's space; without, it is already there (and may batch with
    /// neighbouring groups).
    void BeginGroup(int queue, int order, float depth, const Matrix4x4* toWorld = nullptr);
    void EndGroup();

    /// Room for `quadCount` quads (four vertices each: bottom-left, top-left, top-right,
    /// bottom-right); the caller fills them before the next call.
    DrawVertex* AddQuads(const DrawState& state, int quadCount);
    void AddQuads(const DrawState& state, std::span<const DrawVertex> vertices);
    /// Indexed triangles; indices are relative to the given vertices.
    void AddTriangles(const DrawState& state, std::span<const DrawVertex> vertices, std::span<const uint32_t> indices);
    /// Room for `vertexCount` vertices and `indexCount` indices relative to them. The returned
    /// index pointer must be filled with values below `vertexCount`.
    DrawVertex* AddGeometry(const DrawState& state, int vertexCount, int indexCount, uint32_t** indicesOut);
    /// Shared vertices for several indexed runs (a canvas's buffer with its batches): answers
    /// the base to pass to `AddIndexedRun`.
    uint32_t AddVertices(std::span<const DrawVertex> vertices);
    void AddIndexedRun(const DrawState& state, uint32_t baseVertex, std::span<const uint32_t> indices);
    /// A mesh's submesh with its own vertex buffer and transform; breaks the batch.
    void AddMesh(const DrawState& state, Mesh& mesh, const Matrix4x4& localToWorld, int submesh = 0);

    // The batcher's side.
    struct Run {
        DrawState state;
        uint32_t firstIndex = 0, indexCount = 0;  // into indices()
        Mesh* mesh = nullptr;
        Matrix4x4 localToWorld;
        int submesh = 0;
    };
    struct Group {
        int queue = 0, order = 0;
        float depth = 0;
        uint32_t firstRun = 0, runCount = 0;
        uint32_t sequence = 0;
        bool hasMatrix = false;
        Matrix4x4 toWorld;
    };
    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Run>& runs() const { return runs_; }
    const std::vector<Group>& groups() const { return groups_; }
    /// Groups in drawing order.
    std::vector<uint32_t> SortedGroups() const;

    /// Turns indices written through AddGeometry into absolute ones (the batcher calls it).
    void ResolvePending();

  private:
    Run& RunFor(const DrawState& state);
    struct Pending {
        size_t first, count;
        uint32_t base;
    };
    std::vector<Pending> pendingBase_;
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Run> runs_;
    std::vector<Group> groups_;
    bool inGroup_ = false;
};

/// Draws a DrawList with GL ES: one vertex and index upload, then one call per run that
/// cannot merge with the previous one.
class Batcher {
  public:
    /// `viewProjection` maps the list's space to clip space; `viewport` is the target's pixel
    /// rectangle (for clip rectangles).
    static void Execute(const DrawList& list, const Matrix4x4& viewProjection, const Rect& viewport);
    /// GL draw calls issued since the last reset.
    static int drawCalls();
    /// Milliseconds spent in the GL part of drawing since the last reset (uploads, state,
    /// draw calls): the driver's time, which frame statistics leave out.
    static double glMilliseconds();
    /// Whether glMilliseconds counts (off at first).
    static void SetTimed(bool timed);
    static void ResetCounters();
    /// Frees GPU buffers (the context is about to go).
    static void ReleaseGpu();
};
