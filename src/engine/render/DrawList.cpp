/*
 * Collects quads, triangles and meshes into groups of runs, then sorts the groups and draws them
 * with as few GL calls as their order allows. A group owns a range of runs, and a run owns either
 * a range of the shared index array or a mesh. Batcher::Execute first makes pending indices
 * absolute, then walks the sorted groups, merges neighbouring runs of equal state into batches,
 * uploads vertices and indices once, and issues the batches in order. The GPU buffers, counters
 * and scratch vectors are static, so all lists share them.
 */
#include "engine/render/DrawList.h"

#include <GLES3/gl3.h>

#include <numeric>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/base/ThreadTime.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

// Groups index into runs and runs into indices, so the arrays have to be emptied together. The
// vectors keep their capacity, which spares a list refilled each frame from allocating again.
void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    groups_.clear();
    pendingBase_.clear();
    inGroup_ = false;
}

void DrawList::BeginGroup(int queue, int order, float depth, const Matrix4x4* toWorld) {
    // Groups do not nest: beginning one closes the one still open.
    if (inGroup_) EndGroup();
    Group g;
    g.queue = queue;
    g.order = order;
    g.depth = depth;
    g.firstRun = uint32_t(runs_.size());
    g.sequence = uint32_t(groups_.size());
    // An identity matrix counts as no matrix, because Execute merges runs across groups only when
    // neither has one.
    if (toWorld && !toWorld->isIdentity()) {
        g.hasMatrix = true;
        g.toWorld = *toWorld;
    }
    groups_.push_back(g);
    inGroup_ = true;
}

void DrawList::EndGroup() {
    if (!inGroup_) return;
    groups_.back().runCount = uint32_t(runs_.size()) - groups_.back().firstRun;
    inGroup_ = false;
}

// Returns the run that the next indices belong to. The reference points into runs_, so it holds
// only until another run is added. The caller appends its indices and then raises indexCount by
// the same number.
DrawList::Run& DrawList::RunFor(const DrawState& state) {
    if (!inGroup_) BeginGroup(RenderQueue::Transparent, 0, 0);
    Group& g = groups_.back();
    // A run of an earlier group is never extended, even with equal state, since the groups may be
    // sorted apart.
    if (runs_.size() > g.firstRun) {
        Run& last = runs_.back();
        // The last test demands that the run ends where the index array ends; otherwise its range
        // would take in indices that are not its own.
        if (!last.mesh && last.state == state && last.firstIndex + last.indexCount == indices_.size()) return last;
    }
    Run r;
    r.state = state;
    r.firstIndex = uint32_t(indices_.size());
    runs_.push_back(r);
    return runs_.back();
}

// Reserves four vertices per quad and writes their indices; the caller fills the vertices through
// the returned pointer. That pointer holds only until the next addition, which may reallocate the
// array. A count of zero or less returns null and adds nothing.
DrawVertex* DrawList::AddQuads(const DrawState& state, int quadCount) {
    if (quadCount <= 0) return nullptr;
    Run& run = RunFor(state);
    uint32_t base = uint32_t(vertices_.size());
    vertices_.resize(vertices_.size() + size_t(quadCount) * 4);
    size_t first = indices_.size();
    indices_.resize(first + size_t(quadCount) * 6);
    uint32_t* idx = indices_.data() + first;
    for (int q = 0; q < quadCount; ++q) {
        uint32_t v = base + uint32_t(q) * 4;
        // Two triangles share the diagonal from corner 0 to corner 2, so corners must go round the
        // quad. With base 8, the second quad starts at 12 and gets 12, 13, 14, 12, 14, 15.
        idx[0] = v, idx[1] = v + 1, idx[2] = v + 2, idx[3] = v, idx[4] = v + 2, idx[5] = v + 3;
        idx += 6;
    }
    run.indexCount += uint32_t(quadCount) * 6;
    // The count is refreshed after each addition, so a list can be drawn without a closing
    // EndGroup.
    groups_.back().runCount = uint32_t(runs_.size()) - groups_.back().firstRun;
    return vertices_.data() + base;
}

void DrawList::AddQuads(const DrawState& state, std::span<const DrawVertex> vertices) {
    // Vertices beyond a multiple of four are dropped: 10 vertices make 2 quads.
    int quads = int(vertices.size() / 4);
    if (DrawVertex* out = AddQuads(state, quads)) std::copy_n(vertices.begin(), size_t(quads) * 4, out);
}

// Reserves room for the caller to fill in both vertices and indices. Both pointers hold only until
// the next addition, and the indices are counted from 0 at the first new vertex. Negative counts
// are taken as zero.
DrawVertex* DrawList::AddGeometry(const DrawState& state, int vertexCount, int indexCount, uint32_t** indicesOut) {
    Run& run = RunFor(state);
    uint32_t base = uint32_t(vertices_.size());
    vertices_.resize(vertices_.size() + size_t(std::max(0, vertexCount)));
    size_t first = indices_.size();
    indices_.resize(first + size_t(std::max(0, indexCount)));
    run.indexCount += uint32_t(std::max(0, indexCount));
    groups_.back().runCount = uint32_t(runs_.size()) - groups_.back().firstRun;
    // Indices are written relative to the new vertices; the batcher needs absolute ones, so the
    // caller's values are offset when the list is drawn (see pendingBase_).
    *indicesOut = indices_.data() + first;
    pendingBase_.push_back({first, size_t(std::max(0, indexCount)), base});
    return vertices_.data() + base;
}

void DrawList::AddTriangles(const DrawState& state, std::span<const DrawVertex> vertices,
                            std::span<const uint32_t> indices) {
    uint32_t base = AddVertices(vertices);
    AddIndexedRun(state, base, indices);
}

// Adds vertices without a run. The returned base lets several AddIndexedRun calls, with different
// states, draw from the same vertices.
uint32_t DrawList::AddVertices(std::span<const DrawVertex> vertices) {
    uint32_t base = uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    return base;
}

void DrawList::AddIndexedRun(const DrawState& state, uint32_t baseVertex, std::span<const uint32_t> indices) {
    if (indices.empty()) return;
    Run& run = RunFor(state);
    size_t first = indices_.size();
    indices_.resize(first + indices.size());
    // Indices may reach any vertex from the base to the end of the list: with 10 vertices and base
    // 6 the limit is 4, so index 3 becomes 9 and index 4 throws.
    uint32_t limit = uint32_t(vertices_.size()) - baseVertex;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= limit) throw IndexOutOfRangeException("Draw index beyond its vertices");
        indices_[first + i] = indices[i] + baseVertex;
    }
    run.indexCount += uint32_t(indices.size());
    groups_.back().runCount = uint32_t(runs_.size()) - groups_.back().firstRun;
}

// Records the mesh by pointer, with no copy of its geometry, so it must outlive the drawing of the
// list. Each call makes a run of its own, which RunFor will not extend.
void DrawList::AddMesh(const DrawState& state, Mesh& mesh, const Matrix4x4& localToWorld, int submesh) {
    if (!inGroup_) BeginGroup(state.material ? state.material->renderQueue() : RenderQueue::Geometry, 0, 0);
    Run r;
    r.state = state;
    r.mesh = &mesh;
    r.localToWorld = localToWorld;
    r.submesh = submesh;
    runs_.push_back(r);
    groups_.back().runCount = uint32_t(runs_.size()) - groups_.back().firstRun;
}

void DrawList::ResolvePending() {
    for (auto& p : pendingBase_)
        for (size_t i = 0; i < p.count; ++i) {
            uint32_t& v = indices_[p.first + i];
            v += p.base;
        }
    // Emptying the records makes this a one-time step; a list executed twice would otherwise have
    // its bases added twice.
    pendingBase_.clear();
}

// Gives the drawing order as indices into groups_, leaving the groups in place because their run
// ranges and sequence numbers refer to the order of insertion.
std::vector<uint32_t> DrawList::SortedGroups() const {
    std::vector<uint32_t> order(groups_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
        const Group& x = groups_[a];
        const Group& y = groups_[b];
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.order != y.order) return x.order < y.order;
        // Transparent groups go far to near so that they blend over what lies behind; others go
        // near to far so that the depth test can reject hidden pixels. For depths 3 and 7,
        // transparent draws 7 first, opaque 3.
        if (x.depth != y.depth) return RenderQueue::IsTransparent(x.queue) ? x.depth > y.depth : x.depth < y.depth;
        return x.sequence < y.sequence;
    });
    return order;
}

// ---- batcher ----

namespace {
struct BatchGpu {
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t vboSize = 0, iboSize = 0;
} g_gpu;
int g_drawCalls = 0;
double g_glMs = 0;
bool g_timed = false;
StaticReset::Registration reset{[] {
    // Drops the GL names without deleting them; the next EnsureBuffers creates new ones.
    g_gpu = {};
    g_drawCalls = 0;
    g_glMs = 0;
    g_timed = false;
}};

// CPU spent issuing GL work, which is the driver's rather than the app's; counted as the frame
// is, so that the frame's own share is what is left. Only while someone reads it: the clock is a
// system call.
struct GlTimer {
    // The flag is copied at the start, so switching timing during a draw cannot add a time
    // measured from a start of 0.
    bool timed = g_timed;
    double start = timed ? ThreadCpuMilliseconds() : 0;
    ~GlTimer() {
        if (timed) g_glMs += ThreadCpuMilliseconds() - start;
    }
};

// Creates the buffers at the first draw, with the vertex array name as the sign that they exist.
// The vertex array remembers the attribute layout and the index buffer, so later draws only bind
// it.
void EnsureBuffers() {
    if (g_gpu.vao) return;
    glGenVertexArrays(1, &g_gpu.vao);
    glGenBuffers(1, &g_gpu.vbo);
    glGenBuffers(1, &g_gpu.ibo);
    glBindVertexArray(g_gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g_gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g_gpu.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    // Normalised bytes reach the shader as 0 to 1, so 255 reads as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawVertex),
                          reinterpret_cast<void*>(offsetof(DrawVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
    glVertexAttrib2f(3, 0, 0);
}

// Masks nest by counting: a Push at level 0 raises the covered pixels to 1, content then draws
// with Keep at level 1, and a Pop at level 1 lowers them to 0 again. Keep and NotEqual set the
// write mask to 0, so content leaves the counts alone.
void ApplyStencil(const DrawState& s) {
    static int current = -1;  // cheap cache of "test off"
    if (s.stencilLevel == 0 && s.stencilOp == StencilOp::Keep) {
        if (current != 0) glDisable(GL_STENCIL_TEST);
        current = 0;
        return;
    }
    current = 1;
    glEnable(GL_STENCIL_TEST);
    switch (s.stencilOp) {
        case StencilOp::Keep:
            glStencilFunc(GL_EQUAL, s.stencilLevel, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glStencilMask(0x00);
            break;
        case StencilOp::Push:
            glStencilFunc(GL_EQUAL, s.stencilLevel, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            glStencilMask(0xFF);
            break;
        case StencilOp::Pop:
            glStencilFunc(GL_EQUAL, s.stencilLevel, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            glStencilMask(0xFF);
            break;
        case StencilOp::NotEqual:
            glStencilFunc(GL_NOTEQUAL, s.stencilLevel, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glStencilMask(0x00);
            break;
    }
}

// The scissor box is an upright pixel rectangle, so the clip rectangle's four corners are
// projected and their bounds taken; a rotated rectangle therefore clips to its bounding box. In a
// viewport at x = 0 and 400 wide, a corner at -0.5 lands on pixel 100.
void ApplyClip(const DrawState& s, const Matrix4x4& toClip, const Rect& viewport) {
    if (!s.clipped) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const Rect& r = s.clipRect;
    Vector3 corners[] = {
        {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    for (auto& c : corners) {
        Vector3 ndc = toClip.MultiplyPoint(c);
        float px = viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.width;
        float py = viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.height;
        x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
    }
    int ix0 = Mathf::RoundToInt(x0), iy0 = Mathf::RoundToInt(y0);
    int ix1 = Mathf::RoundToInt(x1), iy1 = Mathf::RoundToInt(y1);
    glEnable(GL_SCISSOR_TEST);
    // GL rejects a negative width or height, hence the floor of 0, which clips everything away.
    glScissor(ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0));
}

// A stencil shape leaves out its picture's clear pixels, keeping the soft edge's faint ones.
constexpr float kStencilAlphaClip = 0.01f;

// Meshes this small are cheaper to move on the CPU than to draw alone.
constexpr int kMaxInlinedMeshVertices = 512;

bool CanBatchInWorldSpace(const DrawList::Run& r) {
    const Mesh& mesh = *r.mesh;
    if (mesh.vertexCount() == 0 || mesh.vertexCount() > kMaxInlinedMeshVertices) return false;
    // The shared stream is drawn as triangles, so line meshes have to be drawn alone.
    if (r.submesh < 0 || r.submesh >= mesh.subMeshCount() || mesh.GetTopology(r.submesh) != MeshTopology::Triangles ||
        mesh.GetIndices(r.submesh).empty())
        return false;
    // The batch vertex has room for one set of texture coordinates; a mesh with more would lose
    // them.
    for (int k = 1; k < 4; ++k)
        if (!mesh.uv(k).empty()) return false;
    Material* material = r.state.material ? r.state.material : GpuProgram::DefaultUIMaterial();
    return material && material->shader() && material->shader()->allowsWorldSpaceBatching();
}

// Appends the mesh's vertices already transformed, with white for missing colours and zero for
// missing texture coordinates. Colours and coordinates that are present must be as many as the
// positions.
void AppendInWorldSpace(const Mesh& mesh, const Matrix4x4& localToWorld, std::vector<DrawVertex>& out) {
    const auto& positions = mesh.vertices();
    const auto& colors = mesh.colors();
    const auto& uvs = mesh.uv(0);
    const size_t first = out.size();
    out.resize(first + positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        DrawVertex& v = out[first + i];
        v.position = localToWorld.MultiplyPoint3x4(positions[i]);
        v.color = colors.empty() ? Color32(255, 255, 255, 255) : colors[i];
        v.uv = uvs.empty() ? Vector2() : uvs[i];
    }
}

// One draw call: either a range of the index stream, or a mesh when meshRun is set, in which case
// first and count stay 0. The pointers lead into the list, so they are good only while it is
// unchanged. In a merged batch, group is that of the first run.
struct Batch {
    DrawState state;
    const DrawList::Group* group = nullptr;
    const DrawList::Run* meshRun = nullptr;
    uint32_t first = 0, count = 0;
};
}  // namespace

int Batcher::drawCalls() { return g_drawCalls; }
double Batcher::glMilliseconds() { return g_glMs; }
void Batcher::SetTimed(bool timed) { g_timed = timed; }
void Batcher::ResetCounters() {
    g_drawCalls = 0;
    g_glMs = 0;
}

void Batcher::ReleaseGpu() {
    if (Graphics::hasContext() && g_gpu.vao) {
        glDeleteVertexArrays(1, &g_gpu.vao);
        glDeleteBuffers(1, &g_gpu.vbo);
        glDeleteBuffers(1, &g_gpu.ibo);
    }
    // The names are forgotten even without a context to delete them in, so that the next draw
    // builds new buffers.
    g_gpu = {};
}

void Batcher::Execute(const DrawList& listIn, const Matrix4x4& viewProjection, const Rect& viewport) {
    if (listIn.empty() || !Graphics::hasContext()) return;
    // Resolving the pending indices changes the caller's list in place, although it is passed as
    // const.
    auto& list = const_cast<DrawList&>(listIn);
    list.ResolvePending();
    const auto& groups = list.groups();
    const auto& runs = list.runs();
    const auto& indices = list.indices();

    // Sorted index stream; neighbouring runs with one state (and no matrix of their own) merge.
    static std::vector<uint32_t> stream;
    static std::vector<Batch> batches;
    // Small meshes are moved into the list's space here and join the batch stream, so that
    // neighbouring meshes of one material (a table of cards) cost one draw call.
    static std::vector<DrawVertex> inlined;
    stream.clear();
    batches.clear();
    inlined.clear();
    // Inlined vertices are uploaded right after the list's own, so their indices start there: with
    // 100 list vertices, a second mesh following one of 4 vertices has base 104.
    const uint32_t inlineBase = uint32_t(list.vertices().size());
    for (uint32_t gi : list.SortedGroups()) {
        const auto& g = groups[gi];
        for (uint32_t ri = g.firstRun; ri < g.firstRun + g.runCount; ++ri) {
            const auto& r = runs[ri];
            if (r.mesh) {
                if (g.hasMatrix || !CanBatchInWorldSpace(r)) {
                    batches.push_back({r.state, &g, &r, 0, 0});
                    continue;
                }
                const Mesh& mesh = *r.mesh;
                const auto& idx = mesh.GetIndices(r.submesh);
                const uint32_t base = inlineBase + uint32_t(inlined.size());
                AppendInWorldSpace(mesh, r.localToWorld, inlined);
                // Only the last batch is a candidate, since joining an earlier one would break the
                // sorted order. The inlined vertices are in the list's space, so a batch drawn
                // under a group matrix cannot take them.
                bool merge = !batches.empty() && !batches.back().meshRun && batches.back().state == r.state &&
                             !batches.back().group->hasMatrix;
                if (!merge) batches.push_back({r.state, &g, nullptr, uint32_t(stream.size()), 0});
                for (uint32_t i : idx) stream.push_back(base + i);
                batches.back().count += uint32_t(idx.size());
                continue;
            }
            if (r.indexCount == 0) continue;
            // Within one group the matrix is shared, so its runs may merge; across groups both
            // must be without one.
            bool merge = !batches.empty() && !batches.back().meshRun && batches.back().state == r.state &&
                         (batches.back().group == &g || (!batches.back().group->hasMatrix && !g.hasMatrix));
            if (!merge) batches.push_back({r.state, &g, nullptr, uint32_t(stream.size()), 0});
            stream.insert(stream.end(), indices.begin() + r.firstIndex, indices.begin() + r.firstIndex + r.indexCount);
            batches.back().count += r.indexCount;
        }
    }
    if (batches.empty()) return;

    GlTimer timer;
    EnsureBuffers();
    glBindVertexArray(g_gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g_gpu.vbo);
    size_t listBytes = list.vertices().size() * sizeof(DrawVertex);
    size_t vbytes = listBytes + inlined.size() * sizeof(DrawVertex);
    if (vbytes > 0) {
        if (vbytes > g_gpu.vboSize) {
            // Growing to at least double keeps reallocation rare: a 10 KB buffer that needs 11 KB
            // becomes 20 KB.
            g_gpu.vboSize = std::max(vbytes, g_gpu.vboSize * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g_gpu.vboSize), nullptr, GL_STREAM_DRAW);
        }
        if (listBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(listBytes), list.vertices().data());
        if (!inlined.empty())
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(listBytes), GLsizeiptr(vbytes - listBytes), inlined.data());
    }
    size_t ibytes = stream.size() * 4;
    if (ibytes > 0) {
        if (ibytes > g_gpu.iboSize) {
            g_gpu.iboSize = std::max(ibytes, g_gpu.iboSize * 2);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g_gpu.iboSize), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), stream.data());
    }

    const Matrix4x4 identity;
    bool batchVaoBound = true;
    for (const auto& b : batches) {
        Material* material = b.state.material ? b.state.material : GpuProgram::DefaultUIMaterial();
        Shader* shader = material ? material->shader().get() : GpuProgram::ErrorShader();
        // A mesh brings its own matrix. Inlined vertices were transformed on the CPU, so their
        // batches need the identity here or they would be moved twice.
        const Matrix4x4& model =
            b.meshRun ? b.meshRun->localToWorld : (b.group->hasMatrix ? b.group->toWorld : identity);
        const bool writesStencil = b.state.stencilOp == StencilOp::Push || b.state.stencilOp == StencilOp::Pop;
        GpuProgram::SetAlphaClip(writesStencil ? kStencilAlphaClip : 0.0f);
        if (!GpuProgram::Use(*shader, b.state.pass, material, b.state.texture, viewProjection, model,
                             b.state.colorWrite))
            continue;
        ApplyStencil(b.state);
        // The clip rectangle is given in the group's space, so the group's matrix applies to it,
        // even for a mesh with a matrix of its own.
        Matrix4x4 clipSpace = b.group->hasMatrix ? viewProjection * b.group->toWorld : viewProjection;
        ApplyClip(b.state, clipSpace, viewport);
        if (b.meshRun) {
            Mesh& mesh = *b.meshRun->mesh;
            if (!mesh.Bind()) continue;
            // Binding the mesh replaces the batch vertex array, so the next stream batch has to
            // bind it again before drawing.
            batchVaoBound = false;
            int sub = std::clamp(b.meshRun->submesh, 0, mesh.subMeshCount() - 1);
            const auto& idx = mesh.GetIndices(sub);
            if (idx.empty()) continue;
            GLenum mode = mesh.GetTopology(sub) == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES;
            glDrawElements(mode, GLsizei(idx.size()), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(mesh.SubMeshOffset(sub) * 4));
            ++g_drawCalls;
            continue;
        }
        if (!batchVaoBound) {
            glBindVertexArray(g_gpu.vao);
            batchVaoBound = true;
        }
        // The offset is in bytes, four per index: a batch that starts at index 30 begins at byte
        // 120.
        glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(b.first) * 4));
        ++g_drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // Clears obey the stencil write mask and the scissor box, so a mask left at 0 would keep a
    // later stencil clear from working.
    glStencilMask(0xFF);
    glBindVertexArray(0);
    GpuProgram::SetAlphaClip(0);
}
