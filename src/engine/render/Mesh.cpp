/*
 * Stores geometry in CPU arrays and copies it to OpenGL ES buffers when it is needed for drawing.
 * Positions come first: the other per-vertex setters and the index setters check their input
 * against the vertex count. Edits raise a version through `Changed`, and `Bind` uploads again only
 * when that version differs from the uploaded one. A list of live meshes lets `ReleaseAllGpu` drop
 * all GPU objects while the CPU data stays, so a later `Bind` can rebuild them. `ParseText` builds
 * a mesh from a line-based text format through the same setters.
 */
#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include <cctype>
#include <cmath>

#include "engine/base/Exception.h"
#include "engine/base/Parse.h"
#include "engine/render/Graphics.h"

Shared<Mesh> Mesh::Create() { return MakeShared<Mesh>(); }

// Centred on the origin in the z = 0 plane: a size of (2, 4) gives corners from (-1, -2) to (1,
// 2).
Shared<Mesh> Mesh::Quad(Vector2 size) {
    auto m = Create();
    m->name = "Quad";
    float hx = size.x / 2, hy = size.y / 2;
    Vector3 v[] = {{-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}};
    Vector2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    uint32_t idx[] = {0, 1, 2, 0, 2, 3};  // clockwise seen from -z: front faces
    // Vertices go in first, because `setUV` and `setTriangles` would reject their input against an
    // empty mesh.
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

// The list holds plain pointers and owns nothing; the destructor takes the mesh out again.
Mesh::Mesh() { LiveMeshes().push_back(this); }

Mesh::~Mesh() {
    std::erase(LiveMeshes(), this);
    // GL calls need a context, so without one the names are simply dropped.
    if (Graphics::hasContext()) {
        if (vao_) glDeleteVertexArrays(1, &vao_);
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (ibo_) glDeleteBuffers(1, &ibo_);
    }
}

// To be called while the context still exists if the objects are to be deleted. The names are
// zeroed either way, so no mesh keeps one from a context that has gone.
void Mesh::ReleaseAllGpu() {
    for (Mesh* m : LiveMeshes()) {
        // `Bind` creates the three objects together, so a non-zero `vao_` stands for all of them.
        if (Graphics::hasContext() && m->vao_) {
            glDeleteVertexArrays(1, &m->vao_);
            glDeleteBuffers(1, &m->vbo_);
            glDeleteBuffers(1, &m->ibo_);
        }
        m->vao_ = m->vbo_ = m->ibo_ = 0;
        // Makes the next `Bind` see a difference from `version_` and fill the newly created
        // buffers.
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
    boneWeights_.clear();
    bindposes_.clear();
    // One empty submesh remains, so submesh 0 stays a valid target for `setTriangles`.
    submeshes_.assign(1, {});
    bounds_ = {};
    Changed();
}

void Mesh::setVertices(std::span<const Vector3> v) {
    positions_.assign(v.begin(), v.end());
    // Optional arrays are either empty or as long as the positions, and `Bind` indexes them on
    // that basis. Replacing 4 vertices with 4 others keeps colours and UVs; replacing them with 6
    // drops them, to be set again.
    if (!colors_.empty() && colors_.size() != positions_.size()) colors_.clear();
    if (!normals_.empty() && normals_.size() != positions_.size()) normals_.clear();
    if (!tangents_.empty() && tangents_.size() != positions_.size()) tangents_.clear();
    for (auto& u : uv_)
        if (!u.empty() && u.size() != positions_.size()) u.clear();
    RecalculateBounds();
    Changed();
}

void Mesh::setColors(std::span<const Color32> c) {
    // An empty span is allowed and removes the colours; `Bind` then uses white. The other
    // per-vertex setters treat an empty span the same way.
    if (!c.empty() && c.size() != positions_.size())
        throw ArgumentException("Mesh colours must match the vertex count");
    colors_.assign(c.begin(), c.end());
    Changed();
}
void Mesh::setColors(std::span<const Color> c) {
    // Converts to 8-bit colours first; the other overload then checks the count.
    std::vector<Color32> c32(c.begin(), c.end());
    setColors(std::span<const Color32>(c32));
}

void Mesh::setNormals(std::span<const Vector3> n) {
    if (!n.empty() && n.size() != positions_.size())
        throw ArgumentException("Mesh normals must match the vertex count");
    // Normals and tangents stay on the CPU side: `Bind` does not put them in the vertex buffer.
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
    // Channels run from 0 to 3. One that was never set returns an empty vector, not zeros.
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
    // Growing adds empty submeshes at the end; shrinking drops the last ones with their indices.
    submeshes_.resize(size_t(count));
    Changed();
}

void Mesh::setTriangles(std::span<const uint32_t> indices, int submesh) {
    if (indices.size() % 3 != 0) throw ArgumentException("Triangle indices come in threes");
    setIndices(indices, MeshTopology::Triangles, submesh);
}

void Mesh::setIndices(std::span<const uint32_t> indices, MeshTopology topology, int submesh) {
    if (submesh < 0 || submesh >= subMeshCount()) throw IndexOutOfRangeException("Submesh " + std::to_string(submesh));
    // All indices are checked before anything is stored, so a throw leaves the submesh as it was.
    // With 4 vertices, 0 to 3 pass and 4 throws.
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
    // Starts from the first vertex and not from zero, which would stretch the box to the origin: x
    // values 5 and 7 give 5 to 7, not 0 to 7.
    Vector3 mn = positions_[0], mx = positions_[0];
    for (auto& p : positions_) mn = Vector3::Min(mn, p), mx = Vector3::Max(mx, p);
    bounds_.SetMinMax(mn, mx);
}

// Returns false when there is no context or no vertex, and then binds nothing. On true the vertex
// array is left bound, ready for a draw call.
bool Mesh::Bind() {
    if (!Graphics::hasContext() || positions_.empty()) return false;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
    }
    // Bound before the buffers are set up, because the vertex array records the attribute layout
    // and the index buffer. When nothing has changed, this one call restores it all.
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
            // Missing colours become white and missing UVs the default `Vector2`, so the layout is
            // the same for every mesh.
            data[i].c = colors_.empty() ? Color32(255, 255, 255, 255) : colors_[i];
            for (int k = 0; k < 4; ++k) data[i].uv[k] = uv_[k].empty() ? Vector2() : uv_[k][i];
        }
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(V)), data.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, p)));
        glEnableVertexAttribArray(1);
        // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, c)));
        for (int k = 0; k < 4; ++k) {
            // The UV sets take attribute locations 2 to 5, after position at 0 and colour at 1.
            glEnableVertexAttribArray(GLuint(2 + k));
            glVertexAttribPointer(GLuint(2 + k), 2, GL_FLOAT, GL_FALSE, sizeof(V),
                                  reinterpret_cast<void*>(offsetof(V, uv) + sizeof(Vector2) * size_t(k)));
        }
        std::vector<uint32_t> all;
        subOffsets_.clear();
        for (auto& s : submeshes_) {
            // Submeshes share one index buffer, and each offset counts indices, not bytes.
            // Submeshes of 6 and 3 indices start at 0 and 6.
            subOffsets_.push_back(all.size());
            all.insert(all.end(), s.indices.begin(), s.indices.end());
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * 4), all.data(), GL_STATIC_DRAW);
        // From here on `Bind` skips the upload until the next `Changed`.
        uploaded_ = version_;
    }
    return true;
}

// One entry per vertex, kept on the CPU side; `Bind` does not upload them.
void Mesh::setBoneWeights(std::span<const BoneWeight> w) {
    if (!w.empty() && w.size() != positions_.size())
        throw ArgumentException("Mesh bone weights must match the vertex count");
    boneWeights_.assign(w.begin(), w.end());
    Changed();
}

// Copies the CPU data only. The clone gets its own GPU objects on its first successful `Bind`, so
// editing or destroying either mesh leaves the other alone.
Shared<Mesh> Mesh::Clone() const {
    auto copy = Create();
    copy->name = name;
    copy->positions_ = positions_;
    copy->colors_ = colors_;
    copy->normals_ = normals_;
    copy->tangents_ = tangents_;
    for (int i = 0; i < 4; ++i) copy->uv_[i] = uv_[i];
    copy->boneWeights_ = boneWeights_;
    copy->bindposes_ = bindposes_;
    copy->submeshes_ = submeshes_;
    copy->bounds_ = bounds_;
    return copy;
}

namespace {

// Locale-free: a model must read the same on every machine.
float MeshNumber(std::string_view word, const std::string& file, int line) {
    // A word with a comma is refused before parsing, so "1,5" is an error and never read as a
    // number.
    std::optional<float> value = word.find(',') == std::string_view::npos ? ParseFloat(word) : std::optional<float>{};
    if (!value)
        throw ContentException(file + ":" + std::to_string(line) + ": '" + std::string(word) + "' is not a number");
    return *value;
}

}  // namespace

// Each line is one record: `v` adds a vertex, `w` gives bone weights to the latest vertex, `f`
// names a triangle by vertex numbers from 0. A `#` starts a comment that runs to the end of the
// line. Bad content throws ContentException with file and line.
Shared<Mesh> Mesh::ParseText(std::string_view text, const std::string& file) {
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<BoneWeight> weights;
    std::vector<uint32_t> triangles;
    bool anyWeights = false;
    int line = 0;
    size_t at = 0;
    // `at` moves one past each newline. Text that ends in a newline gives one last empty row,
    // which is skipped below; after it `at` is beyond the size and the loop ends.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(at, end - at);
        at = end + 1;
        ++line;
        if (size_t hash = row.find('#'); hash != std::string_view::npos) row = row.substr(0, hash);
        std::vector<std::string_view> words;
        for (size_t i = 0; i < row.size();) {
            while (i < row.size() && std::isspace(static_cast<unsigned char>(row[i]))) ++i;
            size_t j = i;
            while (j < row.size() && !std::isspace(static_cast<unsigned char>(row[j]))) ++j;
            // After trailing blanks `j` equals `i`, and no empty word is added. A carriage return
            // counts as a blank, so Windows line ends are accepted.
            if (j > i) words.push_back(row.substr(i, j - i));
            i = j;
        }
        if (words.empty()) continue;
        auto bad = [&](const std::string& why) {
            return ContentException(file + ":" + std::to_string(line) + ": " + why);
        };
        auto num = [&](size_t i) { return MeshNumber(words[i], file, line); };
        if (words[0] == "v") {
            if (words.size() != 6) throw bad("a vertex is v x y z u v");
            positions.push_back({num(1), num(2), num(3)});
            uvs.push_back({num(4), num(5)});
            // Adds an entry for each vertex, weighted or not, so the list matches the vertex count
            // that `setBoneWeights` demands.
            weights.emplace_back();
        } else if (words[0] == "w") {
            if (positions.empty()) throw bad("bone weights before any vertex");
            // The tag plus one to four pairs makes 3, 5, 7 or 9 words; an even count means half a
            // pair.
            if (words.size() < 3 || words.size() % 2 == 0 || words.size() > 9)
                throw bad("bone weights are w bone weight, up to four pairs");
            BoneWeight& w = weights.back();
            // For "w 0 0.75 1 0.25" there are five words: k = 0 reads words 1 and 2, k = 1 reads
            // words 3 and 4. The weights are stored as given, without scaling their sum to 1.
            for (size_t k = 0; 1 + 2 * k < words.size(); ++k) {
                float bone = num(1 + 2 * k);
                if (bone < 0 || bone != std::floor(bone)) throw bad("a bone is a whole number from 0");
                w.boneIndex[k] = static_cast<int>(bone);
                w.weight[k] = num(2 + 2 * k);
            }
            anyWeights = true;
        } else if (words[0] == "f") {
            if (words.size() != 4) throw bad("a triangle is f a b c");
            for (size_t k = 1; k < 4; ++k) {
                float index = num(k);
                // Only vertices already read can be named, so a triangle comes after its vertices.
                // After four `v` lines, 3 is accepted, while 4 and 1.5 are refused.
                if (index < 0 || index >= static_cast<float>(positions.size()) || index != std::floor(index))
                    throw bad("a triangle names a vertex that is not there");
                triangles.push_back(static_cast<uint32_t>(index));
            }
        } else {
            throw bad("unknown record '" + std::string(words[0]) + "'");
        }
    }
    if (positions.empty()) throw ContentException(file + ": a mesh needs vertices");
    auto mesh = Create();
    mesh->setVertices(positions);
    mesh->setUV(0, uvs);
    // Without any `w` line the weights are left out, and the mesh holds none instead of a list of
    // default entries.
    if (anyWeights) mesh->setBoneWeights(weights);
    mesh->setTriangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
}
