#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include "engine/render/Graphics.h"

Shared<Mesh> Mesh::Create() { return MakeShared<Mesh>(); }

Shared<Mesh> Mesh::Quad(Vector2 size) {
    auto m = Create();
    m->name = "Quad";
    float hx = size.x / 2, hy = size.y / 2;
    Vector3 v[] = {{-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}};
    Vector2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    uint32_t idx[] = {0, 1, 2, 0, 2, 3};  // clockwise seen from -z: front faces
    m->setVertices(v);
    m->setUV(0, uv);
    m->setTriangles(idx);
    return m;
}

namespace {
// Never destroyed: meshes held by statics still leave it at exit.
std::vector<Mesh*>& LiveMeshes() {
    static auto* live = new std::vector<Mesh*>;
    return *live;
}
}  // namespace

Mesh::Mesh() { LiveMeshes().push_back(this); }

Mesh::~Mesh() {
    std::erase(LiveMeshes(), this);
    if (Graphics::hasContext()) {
        if (vao_) glDeleteVertexArrays(1, &vao_);
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (ibo_) glDeleteBuffers(1, &ibo_);
    }
}

void Mesh::ReleaseAllGpu() {
    for (Mesh* m : LiveMeshes()) {
        if (Graphics::hasContext() && m->vao_) {
            glDeleteVertexArrays(1, &m->vao_);
            glDeleteBuffers(1, &m->vbo_);
            glDeleteBuffers(1, &m->ibo_);
        }
        m->vao_ = m->vbo_ = m->ibo_ = 0;
        m->uploaded_ = 0;
    }
}

void Mesh::Changed() {
    ++version_;
    Graphics::SetDirty();
}

void Mesh::Clear() {
    positions_.clear();
    colors_.clear();
    normals_.clear();
    tangents_.clear();
    for (auto& u : uv_) u.clear();
    submeshes_.assign(1, {});
    bounds_ = {};
    Changed();
}

void Mesh::setVertices(std::span<const Vector3> v) {
    positions_.assign(v.begin(), v.end());
    if (!colors_.empty() && colors_.size() != positions_.size()) colors_.clear();
    if (!normals_.empty() && normals_.size() != positions_.size()) normals_.clear();
    if (!tangents_.empty() && tangents_.size() != positions_.size()) tangents_.clear();
    for (auto& u : uv_)
        if (!u.empty() && u.size() != positions_.size()) u.clear();
    RecalculateBounds();
    Changed();
}

void Mesh::setColors(std::span<const Color32> c) {
    if (!c.empty() && c.size() != positions_.size())
        throw ArgumentException("Mesh colours must match the vertex count");
    colors_.assign(c.begin(), c.end());
    Changed();
}
void Mesh::setColors(std::span<const Color> c) {
    std::vector<Color32> c32(c.begin(), c.end());
    setColors(std::span<const Color32>(c32));
}

void Mesh::setNormals(std::span<const Vector3> n) {
    if (!n.empty() && n.size() != positions_.size())
        throw ArgumentException("Mesh normals must match the vertex count");
    normals_.assign(n.begin(), n.end());
    Changed();
}

void Mesh::setTangents(std::span<const Vector4> t) {
    if (!t.empty() && t.size() != positions_.size())
        throw ArgumentException("Mesh tangents must match the vertex count");
    tangents_.assign(t.begin(), t.end());
    Changed();
}

const std::vector<Vector2>& Mesh::uv(int channel) const {
    if (channel < 0 || channel > 3) throw IndexOutOfRangeException("UV channel " + std::to_string(channel));
    return uv_[channel];
}
void Mesh::setUV(int channel, std::span<const Vector2> uv) {
    if (channel < 0 || channel > 3) throw IndexOutOfRangeException("UV channel " + std::to_string(channel));
    if (!uv.empty() && uv.size() != positions_.size()) throw ArgumentException("Mesh UVs must match the vertex count");
    uv_[channel].assign(uv.begin(), uv.end());
    Changed();
}

void Mesh::setSubMeshCount(int count) {
    if (count < 1) throw ArgumentOutOfRangeException("A mesh has at least one submesh");
    submeshes_.resize(size_t(count));
    Changed();
}

void Mesh::setTriangles(std::span<const uint32_t> indices, int submesh) {
    if (indices.size() % 3 != 0) throw ArgumentException("Triangle indices come in threes");
    setIndices(indices, MeshTopology::Triangles, submesh);
}

void Mesh::setIndices(std::span<const uint32_t> indices, MeshTopology topology, int submesh) {
    if (submesh < 0 || submesh >= subMeshCount()) throw IndexOutOfRangeException("Submesh " + std::to_string(submesh));
    for (uint32_t i : indices)
        if (i >= positions_.size())
            throw IndexOutOfRangeException("Index " + std::to_string(i) + " beyond " +
                                           std::to_string(positions_.size()) + " vertices");
    submeshes_[size_t(submesh)].indices.assign(indices.begin(), indices.end());
    submeshes_[size_t(submesh)].topology = topology;
    Changed();
}

const std::vector<uint32_t>& Mesh::GetIndices(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) throw IndexOutOfRangeException("Submesh " + std::to_string(submesh));
    return submeshes_[size_t(submesh)].indices;
}
MeshTopology Mesh::GetTopology(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) throw IndexOutOfRangeException("Submesh " + std::to_string(submesh));
    return submeshes_[size_t(submesh)].topology;
}

void Mesh::RecalculateBounds() {
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 mn = positions_[0], mx = positions_[0];
    for (auto& p : positions_) mn = Vector3::Min(mn, p), mx = Vector3::Max(mx, p);
    bounds_.SetMinMax(mn, mx);
}

bool Mesh::Bind() {
    if (!Graphics::hasContext() || positions_.empty()) return false;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
    }
    glBindVertexArray(vao_);
    if (uploaded_ != version_) {
        // One interleaved buffer: position, colour, four UV sets.
        struct V {
            Vector3 p;
            Color32 c;
            Vector2 uv[4];
        };
        std::vector<V> data(positions_.size());
        for (size_t i = 0; i < data.size(); ++i) {
            data[i].p = positions_[i];
            data[i].c = colors_.empty() ? Color32(255, 255, 255, 255) : colors_[i];
            for (int k = 0; k < 4; ++k) data[i].uv[k] = uv_[k].empty() ? Vector2() : uv_[k][i];
        }
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(V)), data.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, p)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, c)));
        for (int k = 0; k < 4; ++k) {
            glEnableVertexAttribArray(GLuint(2 + k));
            glVertexAttribPointer(GLuint(2 + k), 2, GL_FLOAT, GL_FALSE, sizeof(V),
                                  reinterpret_cast<void*>(offsetof(V, uv) + sizeof(Vector2) * size_t(k)));
        }
        std::vector<uint32_t> all;
        subOffsets_.clear();
        for (auto& s : submeshes_) {
            subOffsets_.push_back(all.size());
            all.insert(all.end(), s.indices.begin(), s.indices.end());
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * 4), all.data(), GL_STATIC_DRAW);
        uploaded_ = version_;
    }
    return true;
}
