#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UIMesh.h"

class Camera;
class CanvasGroup;
class Graphic;
class Node;
class Material;
class MeshRenderer;
class RectMask;
class RectTransform;
class Texture;
struct RaycastResult;

enum class CanvasRenderMode : uint8_t {
    ScreenSpaceOverlay,  // over everything, in screen pixels
    ScreenSpaceCamera,   // in front of `worldCamera` at `planeDistance`
    WorldSpace,          // a rectangle in the world, seen through the cameras
};

/// One draw of UI geometry: a range of the canvas's index buffer that shares a texture, a
/// material, a clip and a stencil state (the render layer's DrawState).
struct UIBatch {
    Shared<Texture> texture;
    Shared<Material> material;  // null: the default UI material
    DrawState state;            // pointers into texture and material above
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  // indices relative to firstVertex
    /// A mesh renderer among the UI, drawn in its place in the hierarchy.
    Ref<MeshRenderer> mesh;
};

/// The root of a UI tree. Every frame's layout step sizes the root canvases to the screen (their
/// scalers choose the scale), rebuilds the layouts marked dirty, and, when anything beneath
/// changed, collects the graphics in hierarchy order into one vertex buffer in canvas space and
/// splits it into as few batches as the textures, materials, clips and masks allow (a graphic
/// moves into an earlier batch when nothing between overlaps it). A canvas under another is
/// nested: it draws with its root unless it overrides sorting.
class Canvas : public Behaviour, public DrawSource {
    CORVANE_OBJECT(Canvas, Behaviour)
  public:
    CanvasRenderMode renderMode() const { return renderMode_; }
    void setRenderMode(CanvasRenderMode m);
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    /// Order among canvases (and cameras' draw order for camera canvases): higher on top.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);
    /// A nested canvas with its own sort order (drawn separately from its root).
    bool overrideSorting = false;
    /// Snapping vertices to pixels is off: moving UI stays smooth.
    bool pixelPerfect = false;
    float referencePixelsPerUnit = 100;

    /// Screen pixels per canvas unit (set by a CanvasScaler; 1 without one).
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float f);
    /// Pixels per unit as the screen sees it: text is rasterised at this scale.
    float pixelScale() const;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform* rectTransform() const;
    /// The order in which canvases draw (root canvases by sorting order, then creation).
    int renderOrder() const { return renderOrder_; }

    /// Marks the geometry for rebuilding before the next draw.
    void SetDirty();
    /// Only `moved` (and what lies under it) moved, turned or scaled: its vertices may be placed
    /// again without walking the canvas, when that keeps the draw order.
    void SetTransformDirty(RectTransform* moved);
    /// Only `graphic`'s mesh changed (its colour, text or shape): its vertices may be written
    /// again in place without walking the canvas, when its runs keep their textures and sizes.
    void SetGraphicDirty(Graphic* graphic);
    /// Only `group`'s alpha changed: the graphics under it may be written again in place.
    void SetGroupDirty(CanvasGroup* group);
    bool isDirty() const { return dirty_; }
    /// Changes every time the geometry was rebuilt.
    uint64_t version() const { return version_; }
    /// How many rebuilds walked the whole canvas (those that only wrote a few graphics' vertices
    /// again in place do not count).
    uint64_t walks() const { return walks_; }

    // The renderer's side.
    Space drawSpace() const override;
    int drawLayer() const override;
    const Camera* drawCamera() const override;
    int drawOrder() const override { return renderOrder_; }
    void Draw(DrawContext& context) override;
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UIBatch>& batches() const { return batches_; }
    /// Canvas space to world space (the root's node matrix).
    Matrix4x4 canvasToWorld() const;
    /// Rebuilds the geometry now when dirty.
    void Rebuild();

    // The frame's side.
    /// The screen in pixels (the cameras' screen size) and its DPI (set by the host).
    static Vector2 screenSize();
    static float screenDpi();
    static void SetScreenDpi(float dpi);
    /// The layout step: sizes root canvases, runs scalers, layout rebuilds, rect-size reports,
    /// cross-fades and geometry rebuilds.
    static void UpdateAll(float deltaTime, float unscaledDeltaTime, bool rebuild = true);
    /// Rebuilds the canvases that changed since their last build (what a frame that is not
    /// drawn leaves for the next drawing).
    static void RebuildDirty();
    /// The same at once, from anywhere (a view reads its sizes right after changing them).
    static void ForceUpdateCanvases();
    /// Enabled canvases, in render order (bottom first).
    static std::vector<Canvas*> AllCanvases();
    /// Every ray-cast target under a screen point, on every canvas, top first; the pointer
    /// dispatcher merges them with its colliders. A canvas whose structure changed since its last
    /// walk is walked for its graphics only: its geometry waits for the drawing.
    static void RaycastGraphics(Vector2 screenPoint, std::vector<RaycastResult>& results);
    /// The first target that RaycastGraphics would list, if any, found without testing the rest.
    static bool RaycastTopGraphic(Vector2 screenPoint, RaycastResult& top);
    /// Whether anything on any canvas changed since the last draw.
    static bool anyDirty();
    /// A graphic's cross-fade is still running.
    static bool anyFading();
    /// Forgets class-wide state (between runs of the app).
    static void ResetStatics();
    /// Changes whenever a canvas is enabled, disabled, moved or destroyed, or a UI node moves to
    /// another parent: rectangles cache their canvas until it changes.
    static uint64_t epoch();
    static void BumpEpoch();
    /// Steps the graphic's cross-fade every layout step until it ends.
    static void RegisterCrossFade(Graphic* graphic);
    /// Graphics drawn by this canvas at the last rebuild, bottom first.
    size_t drawnCount() const { return drawn_.size(); }
    /// The first canvas on `node` or above it, inactive ones included: what
    /// GetComponentInParent<Canvas>(true) finds, looking only at the nodes canvases were attached to.
    static Canvas* OnOrAbove(const Node& node);
    ~Canvas() override;
    /// Every picture that a live canvas draws from the shared UI texture, as of its last build
    /// (a canvas that is not rebuilt goes on drawing them).
    static void ForEachSharedPicture(const std::function<void(const Texture*)>& fn);

  protected:
    void OnAttached() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnParentChanged() override;
    void OnDestroyed() override;

  private:
    struct Drawn {
        Ref<Graphic> graphic;
        bool clipped = false;
        Rect clipRect;
        std::vector<Ref<Graphic>> masks;  // stencil masks around it
    };
    struct Walk;
    struct Slot {
        uint32_t batch, vertexOffset, vertexCount;
    };
    // One run of a graphic as batched: where its indices went and what it was drawn with.
    struct RunSlot {
        uint32_t batch, firstIndex, indexCount, order;  // order: its place in the walk
        DrawState state;
        const Texture* source;  // the graphic's own texture, before sharing
    };
    struct GraphicSlots {
        std::vector<Slot> slots;
        std::vector<RunSlot> runs;
        float alpha = 1;  // the canvas groups' alpha above it
        Rect bounds;
        bool movable = true;  // not clipped, not a mask, not culled
        // Clipped by rectangle masks only: it may move while their clip stays and it stays
        // inside it (or, culled, outside it).
        bool clippedOnly = false;
        Rect clip;
        // Drawn from a reduced copy in the shared texture: it may move in place while it grows
        // no more than this over its size when built.
        float growth = Mathf::Infinity;
        Vector2 builtSize;
    };
    // What the shared texture answered for one texture range of a graphic, and what came of it.
    struct RangeAnswer {
        const Texture* texture = nullptr;  // the range's own texture
        int width = 0, height = 0;         // its size when asked
        float magnification = 0;
        float growth = 0;
        Rect uv;
        bool asked = false;    // the shared texture was asked for it
        bool found = false;    // and holds it at uv
        bool applied = false;  // the range's UVs were moved there
    };
    // A graphic's vertices as a walk last placed them, and what they were placed from: a walk
    // copies the block of a graphic whose mesh, place and alpha stayed, as long as the shared
    // texture still holds its pictures where it did.
    struct Placed {
        uint64_t meshStamp = 0, walk = 0;
        Matrix4x4 matrix;
        float alpha = 1;
        bool pixels = false, shareable = false;
        bool kept = false;  // `vertices` and `ranges` hold what the walk made of them
        Rect bounds;
        std::vector<RangeAnswer> ranges;
        std::vector<UIVertex> vertices;
    };
    bool MoveInPlace();
    bool PatchInPlace();
    bool PatchGraphic(Graphic& graphic, const float* alpha);
    bool PatchGroup(Node& n, bool top);
    bool WalkAlpha(Node& n, float& alpha);
    bool WalkClip(Node& n, bool& clipped, Rect& clip);
    void FitToScreen();
    void CollectAndBatch();
    void Visit(Node& node, Walk& walk, bool isRoot);
    /// Makes the graphics list that hit tests read current, without building the geometry.
    void WalkForHits();
    template <class Take>
    static void ListHits(Vector2 screenPoint, Take&& take);
    /// Whether a rectangle mask met by the last walk clips elsewhere now.
    bool ClipsMoved() const;
    void Emit(Graphic& g, Walk& walk, int stencilLevel, StencilOp op, bool colorWrite);
    /// Draws a range of a graphic from the shared UI texture when its picture is there: moves
    /// the range's UVs into the picture's place and answers the shared texture.
    /// `pixels`: the vertices are in window pixels, so the picture's magnification is known.
    /// Answers how much the range may grow before it must be found again.
    /// `answer` is what the shared texture said for this range, when `known`; otherwise it is
    /// asked and its answer kept there.
    static float ShareTexture(const UIMesh& mesh, Walk& walk, uint32_t baseVertex, uint32_t firstIndex,
                              uint32_t endIndex, bool wholeMesh, bool pixels, Shared<Texture>& texture,
                              RangeAnswer& answer, bool known);
    const Camera* eventCamera() const;

    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
    int renderOrder_ = 0;
    int64_t creationOrder_ = 0;
    // Whether no canvas stands above, as of the hierarchy's structure stamp.
    mutable bool rootKnown_ = false, root_ = false;
    mutable uint64_t rootStructure_ = 0;
    bool dirty_ = true;
    uint64_t version_ = 0;
    uint64_t walks_ = 0;
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UIBatch> batches_;
    std::vector<Drawn> drawn_;
    // The rectangle masks the last walk met, with the clip each gave.
    std::vector<std::pair<Ref<RectMask>, Rect>> clips_;
    // Moves on at every mark of this canvas for rebuilding (a nested canvas marks the one above it
    // too): a graphics list walked since is current.
    uint64_t marks_ = 0;
    // `marks_` when `drawn_` was last walked.
    uint64_t drawnStamp_ = 0;
    bool fullDirty_ = true;
    std::vector<Ref<RectTransform>> moved_;
    std::vector<Ref<Graphic>> changed_;
    std::vector<Ref<CanvasGroup>> fadedGroups_;
    std::unordered_map<const Graphic*, GraphicSlots> slots_;
    std::vector<Rect> batchBounds_;
    Matrix4x4 builtToWorld_;  // the canvas's place when its vertices were last placed
    std::vector<const Texture*> atlasPictures_;
    std::unordered_map<const Graphic*, Placed> placed_;
    uint64_t walkSerial_ = 0;
    // The node this canvas was counted at as it was attached (see OnOrAbove).
    const Node* countedAt_ = nullptr;
};
