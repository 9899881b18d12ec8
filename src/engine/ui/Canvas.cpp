#include "engine/ui/Canvas.h"

#include "engine/base/StaticReset.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITextureAtlas.h"
#include "engine/ui/layout/LayoutRebuilder.h"

ENUM_NAMES(CanvasRenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

REFLECT(Canvas) {
    r.Property("renderMode", &Canvas::renderMode, &Canvas::setRenderMode);
    r.Field("worldCamera", &Canvas::worldCamera);
    r.Field("planeDistance", &Canvas::planeDistance);
    r.Property("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder);
    r.Field("overrideSorting", &Canvas::overrideSorting);
    r.Field("pixelPerfect", &Canvas::pixelPerfect);
    r.Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
    r.RequireTransform<RectTransform>();
}

namespace {
struct CanvasStatics {
    std::vector<Canvas*> enabled;  // in creation order
    int64_t nextCreation = 0;
    float dpi = 160;
    bool orderDirty = true;
    std::vector<Ref<Graphic>> fading;
    uint64_t atlasGeneration = 0;
    uint64_t structureStamp = 0;
    uint64_t epoch = 1;  // changes whenever a canvas may have come, gone or moved
    // The canvases in render order as last sorted, and what the sort read of every enabled one.
    struct Seen {
        const Canvas* canvas;
        bool overrideSorting;
        CanvasRenderMode mode;
        int sortingOrder;
    };
    std::vector<Canvas*> sorted;
    std::vector<Seen> seen;
    uint64_t sortedEpoch = 0, sortedStructure = 0;
};
CanvasStatics& S() {
    static CanvasStatics s;
    return s;
}

// The nodes that canvases were attached to, with how many, each counted from its attaching to its
// freeing: the look for a node's canvas passes by the others, as few nodes carry one. A listed node
// may hold none any more (a dead canvas, or a freed node whose address came back), which only costs
// that node's look. Never freed, so that canvases freed late at exit find it.
std::unordered_map<const Node*, int>& CanvasNodes() {
    static auto* nodes = new std::unordered_map<const Node*, int>();
    return *nodes;
}
StaticReset::Registration resetCanvas{[] { Canvas::ResetStatics(); }};

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// What a component is to the canvas walk, by its registered class (cached per class).
enum class Role : uint8_t { Other, Canvas, Group, Mask, RectMask, Graphic, Mesh };
Role RoleOf(const TypeInfo& t) {
    // Asked for every component of every node walked: the few classes of a walk answer from a
    // small table by address before the map is asked. Registered classes live as long as the run.
    struct Recent {
        const TypeInfo* type = nullptr;
        Role role = Role::Other;
    };
    static Recent recent[64];
    Recent& slot = recent[(reinterpret_cast<uintptr_t>(&t) >> 4) & 63];
    if (slot.type == &t) return slot.role;
    static std::unordered_map<const TypeInfo*, Role> cache;
    auto it = cache.find(&t);
    if (it != cache.end()) {
        slot = {&t, it->second};
        return it->second;
    }
    Role r = Role::Other;
    if (t.IsA(Graphic::StaticType()))
        r = Role::Graphic;
    else if (t.IsA(MeshRenderer::StaticType()))
        r = Role::Mesh;
    else if (t.IsA(Canvas::StaticType()))
        r = Role::Canvas;
    else if (t.IsA(CanvasGroup::StaticType()))
        r = Role::Group;
    else if (t.IsA(Mask::StaticType()))
        r = Role::Mask;
    else if (t.IsA(RectMask::StaticType()))
        r = Role::RectMask;
    cache.emplace(&t, r);
    slot = {&t, r};
    return r;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// The walk batches a graphic by which others it overlaps: one moved or resized overlapping the
// same drawn graphics as before is batched as before. Stencil work is a barrier nothing batches
// across, whatever it covers.
template <class Map>
bool OverlapsAsBefore(const Map& slots, const Graphic* g, const Rect& before, const Rect& after) {
    for (const auto& [other, os] : slots)
        if (other != g && !os.slots.empty() && Overlap(os.bounds, after) != Overlap(os.bounds, before)) return false;
    return true;
}

// The nearest canvas at or above `n`: only rectangles hold canvases, and each keeps its own.
Canvas* CanvasAt(Node* n) {
    for (; n; n = n->parent())
        if (auto* rt = n->transformAs<RectTransform>()) return rt->canvas();
    return nullptr;
}

// A change of structure at `where` changes only what the canvases around it draw: the nearest one
// and those above it (a canvas switched inside another changes what the outer one draws).
void NoteStructure(Node& where) {
    if (!where.scene()) return;  // a tree being built: nothing of it is drawn yet
    for (Canvas* c = CanvasAt(&where); c;) {
        Canvas* outer = CanvasAt(c->node().parent());
        if (c->isActiveAndEnabled() && (!outer || c->overrideSorting)) c->SetDirty();
        c = outer;
    }
}
[[maybe_unused]] const bool watching = (SceneManager::structureWatcher = &NoteStructure, true);
}  // namespace

// One run of geometry before batching.
struct Canvas::Walk {
    struct Item {
        DrawState state;
        Shared<Texture> texture;
        Shared<Material> material;
        uint32_t firstVertex, vertexCount, firstIndex, indexCount;
        Rect bounds;
        bool barrier;  // stencil work or a mesh: nothing moves across it
        Ref<MeshRenderer> mesh;
        const Graphic* graphic = nullptr;
        const Texture* source = nullptr;  // the graphic's own texture, before sharing
        float alpha = 1;
    };
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Item> items;
    float alpha = 1;
    bool clipped = false;
    Rect clip;
    int stencil = 0;
    std::vector<Ref<Graphic>> masks;
    int depth = 0;
    // Pictures drawn from the shared texture.
    std::vector<const Texture*> shared;
    // Batches as they are put together; kept with their lists from one walk to the next.
    struct Building {
        size_t firstItem;
        std::vector<size_t> items;
        Rect bounds;
        bool barrier;
    };
    std::vector<Building> building;
    // Only the graphics list is made (for hit tests): nothing is emitted.
    bool hitsOnly = false;

    void Reset() {
        vertices.clear();
        indices.clear();
        items.clear();
        alpha = 1;
        clipped = false;
        clip = {};
        stencil = 0;
        masks.clear();
        depth = 0;
        shared.clear();
        hitsOnly = false;
    }
};

namespace {
// Graphics' slots of walks gone by, kept with their lists for the next walk of any canvas.
template <class Map>
std::vector<typename Map::node_type>& SpareSlots() {
    static std::vector<typename Map::node_type> spare;
    return spare;
}

template <class Map>
void RetireSlots(Map& map) {
    auto& spare = SpareSlots<Map>();
    while (!map.empty()) {
        if (spare.size() >= 4096) {
            map.clear();
            break;
        }
        spare.push_back(map.extract(map.begin()));
    }
}

// The graphic's slots, made fresh (as if the map had been cleared) from a spare one if it has none.
template <class Map>
typename Map::mapped_type& SlotsOf(Map& map, const Graphic* g) {
    auto it = map.find(g);
    if (it != map.end()) return it->second;
    auto& spare = SpareSlots<Map>();
    if (spare.empty()) return map[g];
    auto node = std::move(spare.back());
    spare.pop_back();
    auto& v = node.mapped();
    auto slots = std::move(v.slots);
    auto runs = std::move(v.runs);
    v = {};
    slots.clear();
    runs.clear();
    v.slots = std::move(slots);
    v.runs = std::move(runs);
    node.key() = g;
    return map.insert(std::move(node)).position->second;
}
}  // namespace

void Canvas::setRenderMode(CanvasRenderMode m) {
    if (m == renderMode_) return;
    renderMode_ = m;
    SetDirty();
}

void Canvas::setSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    S().orderDirty = true;
    SetDirty();
}

void Canvas::setScaleFactor(float f) {
    if (!(f > 0) || f == scaleFactor_) return;
    scaleFactor_ = f;
    // Text is rasterised at the new pixel scale.
    for (auto* g : node().GetComponentsInChildren<Graphic>(true)) g->SetVerticesDirty();
    SetDirty();
}

float Canvas::pixelScale() const {
    if (renderMode_ == CanvasRenderMode::ScreenSpaceOverlay) return scaleFactor_;
    const Camera* cam = eventCamera();
    auto* rt = rectTransform();
    if (!cam || !rt) return scaleFactor_;
    // Pixels covered by one canvas unit, measured across the canvas's middle.
    Vector3 a = rt->TransformPoint({0, 0, 0}), b = rt->TransformPoint({1, 0, 0});
    Vector3 sa = cam->WorldToScreenPoint(a), sb = cam->WorldToScreenPoint(b);
    float d = (sb - sa).xy().magnitude();
    return d > 0 ? d : scaleFactor_;
}

bool Canvas::isRootCanvas() const {
    // Asked several times a frame of every canvas (fitting, scaling, marking): the answer stands
    // while the hierarchy does, and any canvas added, removed or moved above changes that.
    const uint64_t structure = SceneManager::instance().structureStamp();
    if (rootKnown_ && rootStructure_ == structure) return root_;
    Node* p = node().parent();
    root_ = !p || !Canvas::OnOrAbove(*p);
    rootKnown_ = true;
    rootStructure_ = structure;
    return root_;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Node* p = node().parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform* Canvas::rectTransform() const { return node().transformAs<RectTransform>(); }

void Canvas::SetDirty() {
    // Even a canvas marked already may hold a graphics list walked for hits since.
    ++marks_;
    // A nested canvas draws with its root unless it sorts itself, so the root rebuilds, each time:
    // this one is never rebuilt while nested, and its own mark stays for when it sorts itself.
    if (!overrideSorting && !isRootCanvas()) {
        dirty_ = true;
        fullDirty_ = true;
        if (Node* p = node().parent())
            if (auto* c = Canvas::OnOrAbove(*p)) c->SetDirty();
        return;
    }
    if (dirty_ && fullDirty_) return;
    dirty_ = true;
    fullDirty_ = true;
    moved_.clear();
    changed_.clear();
    fadedGroups_.clear();
    Graphics::SetDirty();
}

void Canvas::SetTransformDirty(RectTransform* moved) {
    if (!overrideSorting && !isRootCanvas()) {
        if (Node* p = node().parent())
            if (auto* c = Canvas::OnOrAbove(*p)) c->SetTransformDirty(moved);
        return;
    }
    if (dirty_ && fullDirty_) return;
    // Many moves at once cost as much as a walk.
    if (moved_.size() >= 1024) {
        SetDirty();
        return;
    }
    moved_.push_back(Ref<RectTransform>(moved));
    if (!dirty_) {
        dirty_ = true;
        Graphics::SetDirty();
    }
}

void Canvas::SetGraphicDirty(Graphic* graphic) {
    if (!overrideSorting && !isRootCanvas()) {
        if (Node* p = node().parent())
            if (auto* c = Canvas::OnOrAbove(*p)) c->SetGraphicDirty(graphic);
        return;
    }
    if (dirty_ && fullDirty_) return;
    if (!changed_.empty() && changed_.back().get() == graphic) return;
    if (changed_.size() >= 1024) {
        SetDirty();
        return;
    }
    changed_.push_back(Ref<Graphic>(graphic));
    if (!dirty_) {
        dirty_ = true;
        Graphics::SetDirty();
    }
}

// A graphic whose mesh changed is emitted again on its own. Its new runs must match the ones it
// was batched with (textures, states, index counts) and its vertex count stay, so that the walk
// would have batched it the same way; then its vertices and indices are written over the old.
bool Canvas::PatchInPlace() {
    if (batches_.size() != batchBounds_.size()) return false;
    for (auto& ref : changed_) {
        Graphic* g = ref.get();
        if (!g || !g->isActiveAndEnabled()) continue;  // not drawn: enabling it rebuilds
        if (!PatchGraphic(*g, nullptr)) return false;
    }
    for (auto& ref : fadedGroups_) {
        CanvasGroup* group = ref.get();
        if (!group || !group->isActiveAndEnabled()) continue;  // switching it rebuilds
        if (!PatchGroup(group->node(), true)) return false;
    }
    return true;
}

// The graphics under a group, as the walk reaches them: a canvas that sorts itself draws its own.
bool Canvas::PatchGroup(Node& n, bool top) {
    if (!n.activeInHierarchy()) return true;
    bool ok = true, skip = false;
    if (!top)
        n.ForEachComponent([&](Component& c) {
            if (RoleOf(c.typeInfo()) == Role::Canvas) {
                auto* nested = static_cast<Canvas*>(&c);
                if (nested->enabled() && nested->overrideSorting) skip = true;
            }
        });
    if (skip) return true;
    n.ForEachComponent([&](Component& c) {
        if (!ok || RoleOf(c.typeInfo()) != Role::Graphic) return;
        auto* g = static_cast<Graphic*>(&c);
        if (!g->isActiveAndEnabled()) return;
        float alpha = 1;
        if (!WalkAlpha(n, alpha) || !PatchGraphic(*g, &alpha)) ok = false;
    });
    n.ForEachChild([&](Node& child) { ok = ok && PatchGroup(child, false); });
    return ok;
}

// The rectangle masks' clip where the walk reaches the graphics of `n`: those of the nodes above
// it, intersected in the walk's order.
bool Canvas::WalkClip(Node& n, bool& clipped, Rect& clip) {
    clipped = false;
    if (&n == &node()) return true;
    std::vector<Node*> path;
    for (Node* p = n.parent();; p = p->parent()) {
        if (!p) return false;
        path.push_back(p);
        if (p == &node()) break;
    }
    for (size_t i = path.size(); i-- > 0;) {
        RectMask* rectMask = nullptr;
        path[i]->ForEachComponent([&](Component& c) {
            if (!rectMask && RoleOf(c.typeInfo()) == Role::RectMask && static_cast<RectMask*>(&c)->enabled())
                rectMask = static_cast<RectMask*>(&c);
        });
        if (!rectMask) continue;
        Rect r = rectMask->canvasRect();
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
    }
    return true;
}

// The groups' alpha where the walk reaches `n`, multiplied in the walk's order.
bool Canvas::WalkAlpha(Node& n, float& alpha) {
    std::vector<Node*> path;
    for (Node* p = &n;; p = p->parent()) {
        if (!p) return false;
        path.push_back(p);
        if (p == &node()) break;
    }
    alpha = 1;
    for (size_t i = path.size(); i-- > 0;)
        path[i]->ForEachComponent([&](Component& c) {
            if (RoleOf(c.typeInfo()) != Role::Group) return;
            auto* g = static_cast<CanvasGroup*>(&c);
            if (g->enabled()) alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
        });
    return true;
}

bool Canvas::PatchGraphic(Graphic& graphic, const float* alpha) {
    Graphic* g = &graphic;
    auto it = slots_.find(g);
    // Drawn with nothing to show, and still so: the walk would add nothing for it either.
    if (it == slots_.end() && g->mesh().empty()) return true;
    if (it == slots_.end() || !it->second.movable || it->second.runs.empty()) return false;
    GraphicSlots& gs = it->second;
    if (alpha) gs.alpha = *alpha;
    Walk walk;
    walk.alpha = gs.alpha;
    gs.growth = Mathf::Infinity;
    Emit(*g, walk, gs.runs.front().state.stencilLevel, StencilOp::Keep, true);
    if (walk.items.size() != gs.runs.size()) return false;
    const uint32_t vertexCount = static_cast<uint32_t>(walk.vertices.size());
    for (auto& slot : gs.slots)
        if (slot.vertexCount != vertexCount) return false;
    // The runs in walk order, as the new ones come.
    std::vector<RunSlot*> runs;
    for (auto& r : gs.runs) runs.push_back(&r);
    std::sort(runs.begin(), runs.end(), [](const RunSlot* a, const RunSlot* b) { return a->order < b->order; });
    for (size_t k = 0; k < runs.size(); ++k) {
        const Walk::Item& item = walk.items[k];
        if (!(item.state == runs[k]->state) || item.source != runs[k]->source || item.indexCount != runs[k]->indexCount)
            return false;
    }
    const Rect bounds = walk.items.front().bounds;
    if (!(bounds == gs.bounds)) {
        // The order between batches holds while the graphic stays clear of the others, or
        // overlaps the same graphics as before.
        bool clear = true;
        for (size_t b = 0; b < batches_.size() && clear; ++b) {
            bool own = false;
            for (auto& slot : gs.slots) own = own || slot.batch == b;
            if (!own && Overlap(batchBounds_[b], bounds)) clear = false;
        }
        if (!clear && !OverlapsAsBefore(slots_, g, gs.bounds, bounds)) return false;
    }
    for (auto& slot : gs.slots) {
        std::copy(walk.vertices.begin(), walk.vertices.end(), vertices_.begin() + slot.vertexOffset);
        Rect& bb = batchBounds_[slot.batch];
        bb = Rect::MinMaxRect(std::min(bb.xMin(), bounds.xMin()), std::min(bb.yMin(), bounds.yMin()),
                              std::max(bb.xMax(), bounds.xMax()), std::max(bb.yMax(), bounds.yMax()));
    }
    for (size_t k = 0; k < runs.size(); ++k) {
        const RunSlot& run = *runs[k];
        uint32_t dest = UINT32_MAX;
        for (auto& slot : gs.slots)
            if (slot.batch == run.batch) dest = slot.vertexOffset - batches_[run.batch].firstVertex;
        if (dest == UINT32_MAX) return false;
        const Walk::Item& item = walk.items[k];
        for (uint32_t q = 0; q < run.indexCount; ++q)
            indices_[run.firstIndex + q] = walk.indices[item.firstIndex + q] + dest;
    }
    gs.bounds = bounds;
    return true;
}

void Canvas::SetGroupDirty(CanvasGroup* group) {
    if (!overrideSorting && !isRootCanvas()) {
        if (Node* p = node().parent())
            if (auto* c = Canvas::OnOrAbove(*p)) c->SetGroupDirty(group);
        return;
    }
    if (dirty_ && fullDirty_) return;
    for (auto& g : fadedGroups_)
        if (g.get() == group) return;
    if (fadedGroups_.size() >= 64) {
        SetDirty();
        return;
    }
    fadedGroups_.push_back(Ref<CanvasGroup>(group));
    if (!dirty_) {
        dirty_ = true;
        Graphics::SetDirty();
    }
}

bool Canvas::MoveInPlace() {
    if (batches_.size() != batchBounds_.size()) return false;
    for (auto& ref : moved_) {
        RectTransform* rt = ref.get();
        if (!rt) continue;
        if (!rt->node().activeInHierarchy()) continue;
        for (Graphic* g : rt->node().GetComponentsInChildren<Graphic>(false)) {
            if (!g->isActiveAndEnabled()) continue;
            auto it = slots_.find(g);
            if (it == slots_.end() || g->verticesDirty()) return false;
            const bool clippedOnly = !it->second.movable && it->second.clippedOnly;
            if (!it->second.movable && !clippedOnly) return false;
            const UIMesh& mesh = g->mesh();
            const Matrix4x4& m = g->transform().localToWorldMatrix();
            float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
            for (auto& v : mesh.vertices) {
                Vector3 p = m.MultiplyPoint3x4(v.position);
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            Rect bounds = Rect::MinMaxRect(x0, y0, x1, y1);
            if (clippedOnly) {
                // The walk would clip it alike, and draw it (or cull it) as before.
                bool clipped = false;
                Rect clip;
                if (!WalkClip(g->node(), clipped, clip) || !clipped || !(clip == it->second.clip)) return false;
                const bool inside = Overlap(bounds, clip);
                if (it->second.slots.empty()) {
                    if (inside) return false;
                    continue;
                }
                if (!inside) return false;
            }
            // Grown past what its reduced copy in the shared texture shows sharply.
            const GraphicSlots& gs = it->second;
            if (gs.growth < Mathf::Infinity &&
                (bounds.width > gs.builtSize.x * gs.growth || bounds.height > gs.builtSize.y * gs.growth))
                return false;
            // The order between batches holds while the graphic stays clear of the others, or
            // overlaps the same graphics as before.
            bool clear = true;
            for (size_t b = 0; b < batches_.size() && clear; ++b) {
                bool own = false;
                for (auto& s : it->second.slots) own = own || s.batch == b;
                if (!own && Overlap(batchBounds_[b], bounds)) clear = false;
            }
            if (!clear && !OverlapsAsBefore(slots_, g, it->second.bounds, bounds)) return false;
            it->second.bounds = bounds;
            for (auto& s : it->second.slots) {
                if (s.vertexCount != mesh.vertices.size()) return false;
                for (uint32_t i = 0; i < s.vertexCount; ++i)
                    vertices_[s.vertexOffset + i].position = m.MultiplyPoint3x4(mesh.vertices[i].position);
                Rect& bb = batchBounds_[s.batch];
                bb = Rect::MinMaxRect(std::min(bb.xMin(), x0), std::min(bb.yMin(), y0), std::max(bb.xMax(), x1),
                                      std::max(bb.yMax(), y1));
            }
        }
    }
    return true;
}

Matrix4x4 Canvas::canvasToWorld() const { return transform().localToWorldMatrix(); }

DrawSource::Space Canvas::drawSpace() const {
    const Canvas* root = this;
    switch (root->renderMode_) {
        case CanvasRenderMode::ScreenSpaceOverlay:
            return Space::Overlay;
        case CanvasRenderMode::ScreenSpaceCamera:
            return worldCamera ? Space::Camera : Space::Overlay;
        case CanvasRenderMode::WorldSpace:
            return Space::World;
    }
    return Space::Overlay;
}

int Canvas::drawLayer() const { return node().layer(); }

const Camera* Canvas::drawCamera() const { return worldCamera.get(); }

const Camera* Canvas::eventCamera() const {
    switch (renderMode_) {
        case CanvasRenderMode::ScreenSpaceOverlay:
            return nullptr;
        case CanvasRenderMode::ScreenSpaceCamera:
            return worldCamera.get();
        case CanvasRenderMode::WorldSpace:
            return worldCamera ? worldCamera.get() : Camera::main();
    }
    return nullptr;
}

void Canvas::Draw(DrawContext& context) {
    if (!context.list) return;
    Rebuild();
    if (indices_.empty()) return;
    float depth = 0;
    if (renderMode_ != CanvasRenderMode::ScreenSpaceOverlay) depth = context.DepthOf(transform().position(), 3000);
    context.list->BeginGroup(3000, sortingOrder_, depth);
    for (auto& b : batches_) {
        if (b.mesh) {
            if (b.mesh->isActiveAndEnabled())
                b.mesh->AppendTo(*context.list, Matrix4x4::identity(), b.state.stencilLevel);
            continue;
        }
        DrawState st = b.state;
        st.texture = b.texture.get();
        st.material = b.material.get();
        context.list->AddTriangles(st, std::span<const DrawVertex>(vertices_.data() + b.firstVertex, b.vertexCount),
                                   std::span<const uint32_t>(indices_.data() + b.firstIndex, b.indexCount));
    }
    context.list->EndGroup();
}

void Canvas::FitToScreen() {
    auto* rt = rectTransform();
    if (!rt || !isRootCanvas() || renderMode_ == CanvasRenderMode::WorldSpace) return;
    Vector2 screen = screenSize();
    float f = scaleFactor_;
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta({screen.x / f, screen.y / f});
    const Camera* cam = renderMode_ == CanvasRenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    if (!cam) {
        Vector3 pos{screen.x * 0.5f, screen.y * 0.5f, 0};
        if (!(transform().localPosition() == pos)) transform().setLocalPosition(pos);
        if (!(transform().localRotation() == Quaternion::identity()))
            transform().setLocalRotation(Quaternion::identity());
        Vector3 scale{f, f, 1};
        if (!(transform().localScale() == scale)) transform().setLocalScale(scale);
        return;
    }
    // In front of the camera, filling its view at the plane distance.
    float d = std::clamp(planeDistance, cam->nearClipPlane, cam->farClipPlane);
    float worldHeight = cam->orthographic ? 2 * cam->effectiveOrthographicSize()
                                          : 2 * d * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    float s = worldHeight / std::max(1.0f, screen.y) * f;
    // Set only on a change: every set would mark the canvas for rebuilding.
    Transform& ct = const_cast<Camera*>(cam)->transform();
    Vector3 pos = ct.position() + ct.forward() * d;
    if (!transform().position().Approximately(pos, 1e-4f)) transform().setPosition(pos);
    if (!transform().rotation().Approximately(ct.rotation())) transform().setRotation(ct.rotation());
    Vector3 scale{s, s, s};
    if (!(transform().localScale() == scale)) transform().setLocalScale(scale);
}

void Canvas::Rebuild() {
    if (!dirty_) return;
    dirty_ = false;
    // A glyph atlas cleared by a patched text moves the glyphs of every text kept as it was.
    const uint64_t glyphGeneration = GlyphAtlas::instance().generation();
    bool moved =
        !fullDirty_ && PatchInPlace() && MoveInPlace() && GlyphAtlas::instance().generation() == glyphGeneration;
    fullDirty_ = false;
    moved_.clear();
    changed_.clear();
    fadedGroups_.clear();
    if (!moved) {
        CollectAndBatch();
        ++walks_;
    }
    ++version_;
}

namespace {
// The default material's shader only samples its texture at the vertex's UV, so a picture may
// be drawn from a copy of it in the shared texture.
bool UsesDefaultShader(const Material* material) {
    if (!material) return true;
    const Shared<Shader>& shader = material->shader();
    return shader && shader->name() == "UI/Default";
}

// The most window pixels that one texel covers over a range's triangles, in either direction;
// infinite where a triangle stretches a line or a point of the picture.
float Magnification(const UIMesh& mesh, const std::vector<UIVertex>& vertices, uint32_t baseVertex, uint32_t firstIndex,
                    uint32_t endIndex, Vector2 texels) {
    float most = 0;
    for (uint32_t k = firstIndex; k + 2 < endIndex && k + 2 < mesh.indices.size(); k += 3) {
        const uint32_t i0 = baseVertex + mesh.indices[k], i1 = baseVertex + mesh.indices[k + 1],
                       i2 = baseVertex + mesh.indices[k + 2];
        if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size()) return Mathf::Infinity;
        const UIVertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
        const float p1x = b.position.x - a.position.x, p1y = b.position.y - a.position.y;
        const float p2x = c.position.x - a.position.x, p2y = c.position.y - a.position.y;
        if (p1x * p2y - p1y * p2x == 0) continue;  // draws nothing
        const float t1x = (b.uv.x - a.uv.x) * texels.x, t1y = (b.uv.y - a.uv.y) * texels.y;
        const float t2x = (c.uv.x - a.uv.x) * texels.x, t2y = (c.uv.y - a.uv.y) * texels.y;
        const float det = t1x * t2y - t1y * t2x;
        if (std::abs(det) < 1e-6f) return Mathf::Infinity;
        // J maps texel steps to pixel steps: P * inverse(T); its largest singular value.
        const float j00 = (p1x * t2y - p2x * t1y) / det, j01 = (p2x * t1x - p1x * t2x) / det;
        const float j10 = (p1y * t2y - p2y * t1y) / det, j11 = (p2y * t1x - p1y * t2x) / det;
        const float f = j00 * j00 + j01 * j01 + j10 * j10 + j11 * j11, d = j00 * j11 - j01 * j10;
        most = std::max(most, std::sqrt((f + std::sqrt(std::max(0.0f, f * f - 4 * d * d))) / 2));
    }
    return most;
}
}  // namespace

float Canvas::ShareTexture(const UIMesh& mesh, Walk& walk, uint32_t baseVertex, uint32_t firstIndex, uint32_t endIndex,
                           bool wholeMesh, bool pixels, Shared<Texture>& texture, RangeAnswer& answer, bool known) {
    // Text is drawn from the glyph atlas's own texture, which is never found in itself: its many
    // quads are not measured for nothing.
    if (!texture || texture.get() == GlyphAtlas::instance().texture().get()) {
        answer.asked = answer.found = answer.applied = false;
        return Mathf::Infinity;
    }
    if (!known) {
        answer.magnification =
            pixels ? Magnification(mesh, walk.vertices, baseVertex, firstIndex, endIndex, texture->size())
                   : Mathf::Infinity;
        answer.asked = true;
        answer.found = UITextureAtlas::Find(texture, answer.uv, answer.magnification, &answer.growth);
    }
    answer.applied = false;
    if (!answer.found) return Mathf::Infinity;
    const Rect uv = answer.uv;
    // The geometry of this range: all of the graphic's vertices, or those its indices name.
    // Lists kept from one call to the next (nothing below calls back here).
    static std::vector<uint32_t> used;
    static std::vector<bool> seen;
    const uint32_t vertexCount = static_cast<uint32_t>(walk.vertices.size()) - baseVertex;
    used.clear();
    if (wholeMesh) {
        used.resize(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i) used[i] = i;
    } else {
        seen.assign(vertexCount, false);
        for (uint32_t k = firstIndex; k < endIndex; ++k) {
            uint32_t v = mesh.indices[k];
            if (v < vertexCount && !seen[v]) seen[v] = true, used.push_back(v);
        }
    }
    // UVs outside the picture would read its neighbours in the shared texture.
    constexpr float kSlack = 1e-4f;
    for (uint32_t v : used) {
        const Vector2& t = walk.vertices[baseVertex + v].uv;
        if (t.x < -kSlack || t.y < -kSlack || t.x > 1 + kSlack || t.y > 1 + kSlack) return Mathf::Infinity;
    }
    for (uint32_t v : used) {
        Vector2& t = walk.vertices[baseVertex + v].uv;
        t = {uv.x + t.x * uv.width, uv.y + t.y * uv.height};
    }
    answer.applied = true;
    walk.shared.push_back(texture.get());
    texture = GlyphAtlas::instance().texture();
    return answer.growth;
}

void Canvas::Emit(Graphic& g, Walk& walk, int stencilLevel, StencilOp op, bool colorWrite) {
    const UIMesh& mesh = g.mesh();
    if (mesh.empty()) return;
    const Matrix4x4& m = g.transform().localToWorldMatrix();
    uint32_t baseVertex = static_cast<uint32_t>(walk.vertices.size());
    float alpha = walk.alpha;
    const bool shareable = UITextureAtlas::enabled && UsesDefaultShader(g.material().get());
    const bool pixels = drawSpace() == DrawSource::Space::Overlay;
    // The block of the last walk serves while the mesh, its place and its alpha stay.
    Placed& placed = placed_[&g];
    placed.walk = walkSerial_;
    const bool same = placed.meshStamp == g.meshStamp() && placed.alpha == alpha && placed.pixels == pixels &&
                      placed.shareable == shareable && placed.matrix == m;
    bool transformed = false;
    auto place = [&] {
        float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
        for (auto& v : mesh.vertices) {
            UIVertex out = v;
            out.position = m.MultiplyPoint3x4(v.position);
            if (alpha < 1)
                out.color.a = static_cast<uint8_t>(std::nearbyint(v.color.a * std::clamp(alpha, 0.0f, 1.0f)));
            x0 = std::min(x0, out.position.x), x1 = std::max(x1, out.position.x);
            y0 = std::min(y0, out.position.y), y1 = std::max(y1, out.position.y);
            walk.vertices.push_back(out);
        }
        transformed = true;
        return Rect::MinMaxRect(x0, y0, x1, y1);
    };
    if (!same) {
        placed.bounds = place();
        placed.meshStamp = g.meshStamp();
        placed.alpha = alpha;
        placed.pixels = pixels;
        placed.shareable = shareable;
        placed.matrix = m;
        placed.kept = false;
    }
    const Rect bounds = placed.bounds;
    if (walk.clipped || op != StencilOp::Keep) {
        auto& slot = SlotsOf(slots_, &g);
        slot.movable = false;
        slot.clippedOnly = op == StencilOp::Keep;
        slot.clip = walk.clip;
    }
    if (walk.clipped && op == StencilOp::Keep && !Overlap(bounds, walk.clip)) {
        walk.vertices.resize(baseVertex);  // wholly clipped away
        return;
    }
    // One item per texture range (text with inline sprites has several).
    struct Range {
        const Shared<Texture>* tex;
        uint32_t first, end;
    };
    Range inlineRanges[4];
    std::vector<Range> moreRanges;
    size_t rangeCount = 0;
    auto addRange = [&](const Shared<Texture>* tex, uint32_t first, uint32_t end) {
        if (rangeCount < 4)
            inlineRanges[rangeCount] = {tex, first, end};
        else
            moreRanges.push_back({tex, first, end});
        ++rangeCount;
    };
    uint32_t indexCount = static_cast<uint32_t>(mesh.indices.size());
    if (mesh.textureRanges.empty()) {
        addRange(&g.mainTexture(), 0, indexCount);
    } else {
        for (size_t i = 0; i < mesh.textureRanges.size(); ++i) {
            uint32_t first = mesh.textureRanges[i].firstIndex;
            uint32_t end = i + 1 < mesh.textureRanges.size() ? mesh.textureRanges[i + 1].firstIndex : indexCount;
            if (end > first)
                addRange(mesh.textureRanges[i].texture ? &mesh.textureRanges[i].texture : &g.mainTexture(), first, end);
        }
    }
    auto rangeAt = [&](size_t ri) -> const Range& { return ri < 4 ? inlineRanges[ri] : moreRanges[ri - 4]; };
    auto textureOf = [](const Range& r) -> const Shared<Texture>& { return *r.tex ? *r.tex : Texture::White(); };
    // The kept block serves when every range is drawn from the texture it was, and the shared
    // texture answers for each what it answered then (it is asked all the same: that keeps its
    // pictures in use). `known` ranges have their answer of this walk already.
    bool hit = same && placed.kept && placed.ranges.size() == rangeCount;
    size_t known = 0;
    for (size_t ri = 0; hit && ri < rangeCount; ++ri) {
        const Texture* t = textureOf(rangeAt(ri)).get();
        RangeAnswer& was = placed.ranges[ri];
        if (was.texture != t || was.width != t->width() || was.height != t->height()) {
            hit = false;
            break;
        }
        if (!shareable) continue;
        // Not asked: its texture was the glyph atlas's own.
        if (was.asked != (t != GlyphAtlas::instance().texture().get())) {
            hit = false;
            break;
        }
        if (!was.asked) continue;
        RangeAnswer now = was;
        now.found = UITextureAtlas::Find(textureOf(rangeAt(ri)), now.uv, was.magnification, &now.growth);
        const bool kept = now.found == was.found && (!now.found || now.uv == was.uv);
        was = now;
        known = ri + 1;
        if (!kept) hit = false;
    }
    if (hit) {
        walk.vertices.insert(walk.vertices.end(), placed.vertices.begin(), placed.vertices.end());
    } else if (!transformed) {
        place();
    }
    placed.ranges.resize(rangeCount);
    for (size_t ri = 0; ri < rangeCount; ++ri) {
        const Range& r = rangeAt(ri);
        Walk::Item item;
        item.texture = textureOf(r);
        item.source = item.texture.get();
        item.alpha = alpha;
        if (shareable) {
            RangeAnswer& answer = placed.ranges[ri];
            float growth = Mathf::Infinity;
            if (hit) {
                if (answer.applied) {
                    walk.shared.push_back(item.texture.get());
                    item.texture = GlyphAtlas::instance().texture();
                    growth = answer.growth;
                }
            } else {
                growth = ShareTexture(mesh, walk, baseVertex, r.first, r.end, rangeCount == 1, pixels, item.texture,
                                      answer, ri < known);
            }
            if (growth < Mathf::Infinity) {
                auto& slot = SlotsOf(slots_, &g);
                slot.growth = std::min(slot.growth, growth);
                slot.builtSize = bounds.size();
            }
        }
        item.material = g.material();
        item.state.clipped = walk.clipped;
        item.state.clipRect = walk.clip;
        item.state.stencilLevel = static_cast<uint8_t>(std::clamp(stencilLevel, 0, 255));
        item.state.stencilOp = op;
        item.state.colorWrite = colorWrite;
        item.state.texture = item.texture.get();
        item.state.material = item.material.get();
        item.firstIndex = static_cast<uint32_t>(walk.indices.size());
        for (uint32_t k = r.first; k < r.end; ++k) walk.indices.push_back(mesh.indices[k] + baseVertex);
        item.indexCount = r.end - r.first;
        item.firstVertex = baseVertex;
        item.vertexCount = static_cast<uint32_t>(walk.vertices.size()) - baseVertex;
        item.bounds = bounds;
        item.barrier = op != StencilOp::Keep;
        item.graphic = &g;
        walk.items.push_back(std::move(item));
    }
    if (!hit) {
        for (size_t ri = 0; ri < rangeCount; ++ri) {
            RangeAnswer& answer = placed.ranges[ri];
            const Texture* t = textureOf(rangeAt(ri)).get();
            answer.texture = t;
            answer.width = t->width();
            answer.height = t->height();
            if (!shareable) answer.asked = answer.found = answer.applied = false;
        }
        placed.vertices.assign(walk.vertices.begin() + baseVertex, walk.vertices.end());
        placed.kept = true;
    }
}

void Canvas::Visit(Node& n, Walk& walk, bool isRoot) {
    if (!n.activeInHierarchy() && !isRoot) return;
    // One pass over the node's components, sorted by what the walk needs of them.
    Mask* mask = nullptr;
    RectMask* rectMask = nullptr;
    float savedAlpha = walk.alpha;
    bool savedClipped = walk.clipped;
    Rect savedClip = walk.clip;
    int savedStencil = walk.stencil;
    size_t savedMasks = walk.masks.size();
    // Drawing builds meshes only: nothing here adds or removes components or children, so the
    // node's lists are walked in place.
    bool skip = false;
    // What draws, in the node's order, noted on the first pass (the few a node has).
    constexpr int kNoted = 8;
    Component* drawables[kNoted];
    Role drawableRoles[kNoted];
    int noted = 0;
    bool overflow = false;
    n.ForEachComponent([&](Component& comp) {
        Component* c = &comp;
        Role role = RoleOf(c->typeInfo());
        if (role == Role::Other) return;
        if (role == Role::Graphic || role == Role::Mesh) {
            if (noted < kNoted) {
                drawables[noted] = c;
                drawableRoles[noted++] = role;
            } else {
                overflow = true;
            }
            return;
        }
        if (role == Role::Canvas) {
            auto* nested = static_cast<Canvas*>(c);
            if (!isRoot && nested->enabled() && nested->overrideSorting) skip = true;
        } else if (role == Role::Group) {
            auto* g = static_cast<CanvasGroup*>(c);
            if (g->enabled()) walk.alpha = g->ignoreParentGroups ? g->alpha() : walk.alpha * g->alpha();
        } else if (role == Role::Mask) {
            if (!mask && static_cast<Mask*>(c)->enabled()) mask = static_cast<Mask*>(c);
        } else if (role == Role::RectMask) {
            if (!rectMask && static_cast<RectMask*>(c)->enabled()) rectMask = static_cast<RectMask*>(c);
        }
    });
    if (skip) {
        walk.alpha = savedAlpha;  // a canvas that sorts itself draws its own subtree
        return;
    }
    Graphic* maskGraphic = nullptr;
    auto draw = [&](Component* c, Role role) {
        if (role == Role::Graphic) {
            auto* g = static_cast<Graphic*>(c);
            if (!g->isActiveAndEnabled()) return;
            g->setDepth(walk.depth++);
            if (mask && !maskGraphic) {
                maskGraphic = g;
                if (!walk.hitsOnly) Emit(*g, walk, walk.stencil, StencilOp::Push, mask->showMaskGraphic);
            } else if (!walk.hitsOnly) {
                Emit(*g, walk, walk.stencil, StencilOp::Keep, true);
            }
            drawn_.push_back({Ref<Graphic>(g), walk.clipped, walk.clip, {}});
            if (!walk.masks.empty()) drawn_.back().masks = walk.masks;
        } else if (role == Role::Mesh) {
            auto* mr = static_cast<MeshRenderer*>(c);
            if (walk.hitsOnly || !mr->isActiveAndEnabled()) return;
            Walk::Item item{};
            item.state.stencilLevel = static_cast<uint8_t>(std::clamp(walk.stencil, 0, 255));
            item.barrier = true;
            item.mesh = Ref<MeshRenderer>(mr);
            item.firstIndex = static_cast<uint32_t>(walk.indices.size());
            item.firstVertex = static_cast<uint32_t>(walk.vertices.size());
            walk.items.push_back(std::move(item));
        }
    };
    if (overflow)
        n.ForEachComponent([&](Component& comp) { draw(&comp, RoleOf(comp.typeInfo())); });
    else
        for (int i = 0; i < noted; ++i) draw(drawables[i], drawableRoles[i]);
    if (maskGraphic) {
        ++walk.stencil;
        walk.masks.push_back(Ref<Graphic>(maskGraphic));
    }
    if (rectMask) {
        Rect r = rectMask->canvasRect();
        clips_.push_back({Ref<RectMask>(rectMask), r});
        walk.clip = walk.clipped ? Intersect(walk.clip, r) : r;
        walk.clipped = true;
    }
    n.ForEachChild([&](Node& child) { Visit(child, walk, false); });

    if (maskGraphic && !walk.hitsOnly) {
        // Lowers the stencil again where the mask raised it.
        bool clipped = walk.clipped;
        walk.clipped = savedClipped;
        Emit(*maskGraphic, walk, walk.stencil, StencilOp::Pop, false);
        walk.clipped = clipped;
    }
    walk.alpha = savedAlpha;
    walk.clipped = savedClipped;
    walk.clip = savedClip;
    walk.stencil = savedStencil;
    if (walk.masks.size() != savedMasks) walk.masks.resize(savedMasks);
}

void Canvas::WalkForHits() {
    drawn_.clear();
    clips_.clear();
    drawnStamp_ = marks_;
    if (!isActiveAndEnabled()) return;
    Walk walk;
    walk.hitsOnly = true;
    Visit(node(), walk, true);
}

bool Canvas::ClipsMoved() const {
    for (const auto& [mask, clip] : clips_)
        if (!mask || !(mask->canvasRect() == clip)) return true;
    return false;
}

void Canvas::CollectAndBatch() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    drawn_.clear();
    clips_.clear();
    drawnStamp_ = marks_;
    RetireSlots(slots_);
    batchBounds_.clear();
    if (!isActiveAndEnabled()) {
        atlasPictures_.clear();
        placed_.clear();
        return;
    }
    ++walkSerial_;
    // The walk's buffers come from the last walk of any canvas (one inside another takes its own)
    // and go back emptied of what they held, so that no picture is kept alive by them.
    static std::vector<std::unique_ptr<Walk>> pool;
    std::unique_ptr<Walk> owned;
    if (pool.empty()) {
        owned = std::make_unique<Walk>();
    } else {
        owned = std::move(pool.back());
        pool.pop_back();
    }
    Walk& walk = *owned;
    walk.Reset();
    Visit(node(), walk, true);
    // Blocks of graphics this walk no longer drew.
    std::erase_if(placed_, [this](const auto& kv) { return kv.second.walk != walkSerial_; });
    // Kept through the walk, so that the pictures still to be found count as shown meanwhile.
    std::sort(walk.shared.begin(), walk.shared.end());
    walk.shared.erase(std::unique(walk.shared.begin(), walk.shared.end()), walk.shared.end());
    atlasPictures_.assign(walk.shared.begin(), walk.shared.end());

    // A run joins the latest batch of its state unless a later batch overlaps it; stencil work
    // keeps its place.
    auto& kept = walk.building;
    size_t count = 0;  // the batches of this walk: the first `count` of `kept`
    size_t floor = 0;  // batches before this one are behind a barrier
    for (size_t i = 0; i < walk.items.size(); ++i) {
        auto& it = walk.items[i];
        size_t target = SIZE_MAX;
        if (!it.barrier) {
            for (size_t b = count; b-- > floor;) {
                auto& bb = kept[b];
                if (!bb.barrier && walk.items[bb.items.front()].state == it.state) {
                    target = b;
                    break;
                }
                if (Overlap(bb.bounds, it.bounds)) {
                    bool hit = false;
                    for (size_t k : bb.items)
                        if (Overlap(walk.items[k].bounds, it.bounds)) {
                            hit = true;
                            break;
                        }
                    if (hit) break;
                }
            }
        }
        if (target == SIZE_MAX) {
            if (count == kept.size()) kept.emplace_back();
            auto& bb = kept[count++];
            bb.firstItem = i;
            bb.items.assign(1, i);
            bb.bounds = it.bounds;
            bb.barrier = it.barrier;
            if (it.barrier) floor = count;
        } else {
            auto& bb = kept[target];
            bb.items.push_back(i);
            bb.bounds = Rect::MinMaxRect(
                std::min(bb.bounds.xMin(), it.bounds.xMin()), std::min(bb.bounds.yMin(), it.bounds.yMin()),
                std::max(bb.bounds.xMax(), it.bounds.xMax()), std::max(bb.bounds.yMax(), it.bounds.yMax()));
        }
    }
    for (size_t b = 0; b < count; ++b) {
        const auto& bb = kept[b];
        UIBatch batch;
        auto& first = walk.items[bb.items.front()];
        batch.texture = first.texture;
        batch.material = first.material;
        batch.state = first.state;
        batch.mesh = first.mesh;
        batch.firstVertex = static_cast<uint32_t>(vertices_.size());
        batch.firstIndex = static_cast<uint32_t>(indices_.size());
        // Items of one graphic share vertices: copy each graphic's vertices once per batch.
        const uint32_t batchIndex = static_cast<uint32_t>(batches_.size());
        uint32_t lastSourceFirst = UINT32_MAX, lastDest = 0;
        GraphicSlots* gs = nullptr;
        for (size_t k : bb.items) {
            auto& it = walk.items[k];
            uint32_t dest;
            if (it.graphic && (!gs || lastSourceFirst != it.firstVertex)) gs = &SlotsOf(slots_, it.graphic);
            if (it.firstVertex == lastSourceFirst) {
                dest = lastDest;
            } else {
                dest = static_cast<uint32_t>(vertices_.size()) - batch.firstVertex;
                vertices_.insert(vertices_.end(), walk.vertices.begin() + it.firstVertex,
                                 walk.vertices.begin() + it.firstVertex + it.vertexCount);
                lastSourceFirst = it.firstVertex;
                lastDest = dest;
                if (it.graphic) gs->slots.push_back({batchIndex, batch.firstVertex + dest, it.vertexCount});
            }
            if (it.graphic) {
                gs->runs.push_back({batchIndex, static_cast<uint32_t>(indices_.size()), it.indexCount,
                                    static_cast<uint32_t>(k), it.state, it.source});
                gs->alpha = it.alpha;
                gs->bounds = it.bounds;
            }
            for (uint32_t q = 0; q < it.indexCount; ++q)
                indices_.push_back(walk.indices[it.firstIndex + q] - it.firstVertex + dest);
        }
        batch.vertexCount = static_cast<uint32_t>(vertices_.size()) - batch.firstVertex;
        batch.indexCount = static_cast<uint32_t>(indices_.size()) - batch.firstIndex;
        batches_.push_back(std::move(batch));
        batchBounds_.push_back(bb.bounds);
    }
    walk.items.clear();
    walk.masks.clear();
    pool.push_back(std::move(owned));
}

Canvas* Canvas::OnOrAbove(const Node& node) {
    const auto& listed = CanvasNodes();
    for (const Node* n = &node; n; n = n->parent())
        if (listed.contains(n))
            if (auto* c = n->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas::~Canvas() {
    if (!countedAt_) return;
    auto& nodes = CanvasNodes();
    if (auto it = nodes.find(countedAt_); it != nodes.end() && --it->second <= 0) nodes.erase(it);
}

void Canvas::OnAttached() {
    countedAt_ = &node();
    ++CanvasNodes()[countedAt_];
}

uint64_t Canvas::epoch() { return S().epoch; }
void Canvas::BumpEpoch() { ++S().epoch; }

void Canvas::OnEnabled() {
    auto& s = S();
    ++s.epoch;
    creationOrder_ = s.nextCreation++;
    s.enabled.push_back(this);
    s.orderDirty = true;
    if (isRootCanvas() || overrideSorting) RegisterDrawSource();
    dirty_ = false;
    SetDirty();
}

void Canvas::OnDisabled() {
    auto& s = S();
    ++s.epoch;
    std::erase(s.enabled, this);
    s.orderDirty = true;
    UnregisterDrawSource();
    if (!isRootCanvas())
        if (Node* p = node().parent())
            if (auto* c = Canvas::OnOrAbove(*p)) c->SetDirty();
    Graphics::SetDirty();
}

void Canvas::OnParentChanged() {
    ++S().epoch;
    UnregisterDrawSource();
    if (isActiveAndEnabled() && (isRootCanvas() || overrideSorting)) RegisterDrawSource();
    S().orderDirty = true;
    dirty_ = false;
    SetDirty();
}

void Canvas::OnDestroyed() {
    ++S().epoch;
    std::erase(S().enabled, this);
    UnregisterDrawSource();
}

Vector2 Canvas::screenSize() {
    return {static_cast<float>(std::max(1, Camera::screenWidth())),
            static_cast<float>(std::max(1, Camera::screenHeight()))};
}

float Canvas::screenDpi() { return S().dpi; }

void Canvas::SetScreenDpi(float dpi) {
    if (dpi > 0) S().dpi = dpi;
}

std::vector<Canvas*> Canvas::AllCanvases() {
    auto& s = S();
    // Asked several times a frame (layout, every hit test): sorted again only when a canvas came,
    // went or moved, the hierarchy changed (which canvases are roots), or a sort key changed.
    const uint64_t structure = SceneManager::instance().structureStamp();
    bool same = s.sortedEpoch == s.epoch && s.sortedStructure == structure && s.seen.size() == s.enabled.size();
    for (size_t i = 0; same && i < s.enabled.size(); ++i) {
        const Canvas* c = s.enabled[i];
        const auto& seen = s.seen[i];
        same = seen.canvas == c && seen.overrideSorting == c->overrideSorting && seen.mode == c->renderMode_ &&
               seen.sortingOrder == c->sortingOrder_;
    }
    if (same) return s.sorted;
    s.sortedEpoch = s.epoch;
    s.sortedStructure = structure;
    s.seen.clear();
    for (const Canvas* c : s.enabled) s.seen.push_back({c, c->overrideSorting, c->renderMode_, c->sortingOrder_});
    std::vector<Canvas*> out;
    for (auto* c : s.enabled)
        if (c->isRootCanvas() || c->overrideSorting) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        bool ao = a->renderMode_ == CanvasRenderMode::ScreenSpaceOverlay,
             bo = b->renderMode_ == CanvasRenderMode::ScreenSpaceOverlay;
        if (ao != bo) return !ao;  // overlays draw after the cameras
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return a->creationOrder_ < b->creationOrder_;
    });
    for (size_t i = 0; i < out.size(); ++i) out[i]->renderOrder_ = static_cast<int>(i);
    s.sorted = out;
    return out;
}

void Canvas::RegisterCrossFade(Graphic* graphic) {
    auto& f = S().fading;
    for (auto& r : f)
        if (r.get() == graphic) return;
    f.push_back(Ref<Graphic>(graphic));
}

bool Canvas::anyDirty() {
    // A nested canvas that does not sort itself stays marked: its root holds what it draws.
    for (auto* c : S().enabled)
        if (c->dirty_ && (c->overrideSorting || c->isRootCanvas())) return true;
    return LayoutRebuilder::anyMarked();
}

bool Canvas::anyFading() { return !S().fading.empty(); }

void Canvas::RebuildDirty() {
    bool rebuilt = false;
    for (auto* c : AllCanvases()) {
        if (!c->dirty_) continue;
        Guarded("Canvas.Rebuild", [&] { c->Rebuild(); });
        rebuilt = true;
    }
    if (rebuilt) Graphics::SetDirty();
}

void Canvas::UpdateAll(float deltaTime, float unscaledDeltaTime, bool rebuild) {
    auto& s = S();
    std::vector<Canvas*> canvases = AllCanvases();
    // Pictures packed anew: every canvas draws them from their new places.
    if (UITextureAtlas::BeginFrame())
        for (auto* c : s.enabled) c->SetDirty();
    for (auto* c : canvases) {
        if (!c->isRootCanvas()) continue;
        Guarded("CanvasScaler", [&] {
            if (auto* scaler = c->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Apply();
        });
        Guarded("Canvas.FitToScreen", [&] { c->FitToScreen(); });
    }
    LayoutRebuilder::RebuildMarked();

    // Cross-fades (button tints) advance here, once a frame.
    auto fading = s.fading;
    s.fading.clear();
    for (auto& g : fading)
        if (g && g->StepCrossFade(deltaTime, unscaledDeltaTime)) s.fading.push_back(g);

    // A cleared glyph atlas moves every glyph: all text rebuilds.
    uint64_t gen = GlyphAtlas::instance().generation();
    if (gen != s.atlasGeneration) {
        s.atlasGeneration = gen;
        for (auto* c : s.enabled) {
            for (auto* l : c->node().GetComponentsInChildren<Label>(true)) l->SetVerticesDirty();
            c->SetDirty();  // pictures copied into the atlas are gone too
        }
    }
    // Nodes that came, went, moved or switched where no place was named may change what any
    // canvas draws; the others marked the canvases around them as they changed.
    uint64_t structure = SceneManager::instance().unplacedStructureStamp();
    if (structure != s.structureStamp) {
        for (auto* c : canvases) c->SetDirty();
    }
    s.structureStamp = structure;
    // Vertices are kept in world space: a canvas carried by a moving node that is not UI (or
    // placed on its camera) moves them all, as if its own rectangle had moved.
    for (auto* c : canvases) {
        const Matrix4x4& m = c->transform().localToWorldMatrix();
        if (m == c->builtToWorld_) continue;
        c->builtToWorld_ = m;
        if (auto* rt = c->node().transformAs<RectTransform>()) c->SetTransformDirty(rt);
    }
    // A frame that will not be drawn leaves the geometry to the next drawing (Draw rebuilds); a
    // ray cast meanwhile reads only the graphics list.
    if (rebuild) RebuildDirty();
}

void Canvas::ForceUpdateCanvases() { UpdateAll(0, 0); }

void Canvas::ForEachSharedPicture(const std::function<void(const Texture*)>& fn) {
    for (auto* c : S().enabled)
        if (c->isActiveAndEnabled())
            for (const Texture* t : c->atlasPictures_) fn(t);
}

// Lists the targets under a screen point, top first, to `take` until it answers false.
template <class Take>
void Canvas::ListHits(Vector2 screenPoint, Take&& take) {
    std::vector<Canvas*> canvases = AllCanvases();
    // A hit test reads only the graphics list, their clips and their live rectangles: a canvas
    // whose graphics merely moved or changed keeps its list, and one whose structure changed is
    // walked for the list alone: frames that are not drawn build no geometry that nothing draws.
    // Every canvas is brought up to date, even below the hit that ends the listing: the walk gives
    // the graphics their depths, which the caller may compare.
    for (auto* c : canvases) {
        if (!c->dirty_) continue;
        if ((c->fullDirty_ && c->drawnStamp_ != c->marks_) || c->ClipsMoved())
            Guarded("Canvas.WalkForHits", [&] { c->WalkForHits(); });
    }
    for (size_t ci = canvases.size(); ci-- > 0;) {
        Canvas* c = canvases[ci];
        const Camera* cam = c->eventCamera();
        if (c->renderMode_ != CanvasRenderMode::ScreenSpaceOverlay && !cam) continue;
        for (size_t i = c->drawn_.size(); i-- > 0;) {
            auto& d = c->drawn_[i];
            Graphic* g = d.graphic.get();
            if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            // The point's test first: the groups above are walked only for the few graphics under it.
            if (!g->Raycast(screenPoint, cam)) continue;
            if (!CanvasGroup::BlocksRaycasts(&g->node())) continue;
            // Clipped away by a rectangle mask or a stencil mask above it: not hit.
            bool inside = true;
            if (d.clipped && cam == nullptr)
                inside = d.clipRect.Contains(screenPoint) ||
                         (screenPoint.x == d.clipRect.xMax() || screenPoint.y == d.clipRect.yMax());
            for (auto& m : d.masks)
                if (m && !m->Raycast(screenPoint, cam)) inside = false;
            if (!inside) continue;
            RaycastResult r;
            r.node = Ref<Node>(&g->node());
            r.source = Ref<Component>(g);
            r.camera = Ref<Camera>(const_cast<Camera*>(cam));
            r.screenPosition = screenPoint;
            Vector2 local;
            if (g->rectTransform() && g->rectTransform()->ScreenPointToLocalPoint(screenPoint, cam, local))
                r.worldPosition = g->transform().TransformPoint({local.x, local.y, 0});
            r.worldNormal = g->transform().rotation() * Vector3::back();
            if (cam) r.distance = Vector3::Distance(const_cast<Camera*>(cam)->transform().position(), r.worldPosition);
            r.sortOrder = c->sortingOrder_;
            r.depth = g->depth();
            r.isUI = true;
            if (!take(std::move(r))) return;
        }
    }
}

void Canvas::RaycastGraphics(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    ListHits(screenPoint, [&](RaycastResult&& r) {
        results.push_back(std::move(r));
        return true;
    });
}

bool Canvas::RaycastTopGraphic(Vector2 screenPoint, RaycastResult& top) {
    bool found = false;
    ListHits(screenPoint, [&](RaycastResult&& r) {
        top = std::move(r);
        found = true;
        return false;
    });
    return found;
}

void Canvas::ResetStatics() {
    auto& s = S();
    s.enabled.clear();
    s.nextCreation = 0;
    s.orderDirty = true;
    s.fading.clear();
    s.atlasGeneration = 0;
    s.structureStamp = 0;
    s.sorted.clear();
    s.seen.clear();
    s.sortedEpoch = s.sortedStructure = 0;
}
