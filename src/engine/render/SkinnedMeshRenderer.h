#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/MeshRenderer.h"

class Transform;

/// Draws `sharedMesh` bent by its bones: each vertex follows the bones its weights name (indices
/// into `bones`), from the rest pose the mesh's bind poses give, or, without them, the pose the
/// bones stand in when the renderer is made. Skinning runs on the CPU once a frame, into this
/// renderer's own mesh (`mesh`), which keeps the shared mesh's UVs, colours and triangles and
/// follows every edit of them.
class SkinnedMeshRenderer : public MeshRenderer {
    CORVANE_OBJECT(SkinnedMeshRenderer, MeshRenderer)
  public:
    Shared<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;

    /// Writes the current pose into `mesh` (world space); Draw calls it, tests may too.
    void Skin();
    /// Takes the bones' pose as it stands as the rest pose (for meshes without bind poses).
    void CaptureBindposes();

    void Draw(DrawContext& context) override;

  protected:
    void OnCreated() override;

  private:
    std::vector<Matrix4x4> bindposes_;
    std::vector<Matrix4x4> skinning_;
    std::vector<Vector3> skinned_;
    const Mesh* source_ = nullptr;
    uint64_t sourceVersion_ = 0;
};
