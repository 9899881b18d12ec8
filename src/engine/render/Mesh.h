#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"

enum class MeshTopology : uint8_t { Triangles, Lines };

/// How much each of up to four bones moves a vertex of a skinned mesh (weights sum to 1).
struct BoneWeight {
    int boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};
};

/// Geometry: positions, vertex colours, normals, tangents, up to four UV sets and one index list per submesh
/// (each submesh is drawn with its own material). Edits reach the GPU on the next draw.
class Mesh {
  public:
    static Shared<Mesh> Create();
    /// A unit quad centred on the origin in the xy plane, facing -z (towards a default camera).
    static Shared<Mesh> Quad(Vector2 size = {1, 1});
    /// A new mesh with the same data (no GPU buffers yet).
    Shared<Mesh> Clone() const;
    /// Reads the mesh text: one record a line, numbers with a point whatever the locale;
    /// `v x y z u v` a vertex, `w bone weight ...` (up to four pairs) the last vertex's bones,
    /// `f a b c` a triangle of vertex indices, `#` a comment. Throws ContentException (with the line).
    static Shared<Mesh> ParseText(std::string_view text, const std::string& file);

    std::string name;

    void Clear();
    int vertexCount() const { return int(positions_.size()); }

    const std::vector<Vector3>& vertices() const { return positions_; }
    void setVertices(std::span<const Vector3> v);
    /// Per-vertex colours; empty means white. Throws ArgumentException on a count that is
    /// neither 0 nor the vertex count.
    const std::vector<Color32>& colors() const { return colors_; }
    void setColors(std::span<const Color32> c);
    void setColors(std::span<const Color> c);
    /// Normals and tangents (w is the bitangent's sign) travel with the mesh for shaders and copies;
    /// the same count rule as colours.
    const std::vector<Vector3>& normals() const { return normals_; }
    void setNormals(std::span<const Vector3> n);
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void setTangents(std::span<const Vector4> t);
    /// UV set 0..3; the same count rule as colours.
    const std::vector<Vector2>& uv(int channel) const;
    void setUV(int channel, std::span<const Vector2> uv);

    /// Bones of each vertex (skinned meshes); the same count rule as colours.
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void setBoneWeights(std::span<const BoneWeight> w);
    /// Per bone: from the mesh's space to the bone's, in the rest pose. Empty: the renderer takes
    /// them from the bones as they stand when it is made.
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void setBindposes(std::span<const Matrix4x4> b) { bindposes_.assign(b.begin(), b.end()); }
    int subMeshCount() const { return int(submeshes_.size()); }
    void setSubMeshCount(int count);
    /// Index triples of a submesh; throws IndexOutOfRangeException on an index outside the
    /// vertices or a submesh outside the count.
    void setTriangles(std::span<const uint32_t> indices, int submesh = 0);
    void setIndices(std::span<const uint32_t> indices, MeshTopology topology, int submesh = 0);
    const std::vector<uint32_t>& GetIndices(int submesh = 0) const;
    MeshTopology GetTopology(int submesh = 0) const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();

    /// Changes with every edit.
    uint64_t version() const { return version_; }

    // The renderer's side: binds the vertex array (uploading pending edits); false when there is
    // nothing to draw.
    bool Bind();
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    /// Forgets the GPU buffers of every mesh (the context is about to go); they are made again
    /// on the next draw.
    static void ReleaseAllGpu();

  private:
    struct SubMesh {
        std::vector<uint32_t> indices;
        MeshTopology topology = MeshTopology::Triangles;
    };
    void Changed();
    std::vector<Vector3> positions_;
    std::vector<Color32> colors_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Vector2> uv_[4];
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    std::vector<SubMesh> submeshes_{1};
    Bounds bounds_;
    uint64_t version_ = 1, uploaded_ = 0;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::vector<size_t> subOffsets_;

  public:
    /// First index of a submesh in the uploaded index buffer (after Bind).
    size_t SubMeshOffset(int submesh) const { return subOffsets_.at(size_t(submesh)); }
};
