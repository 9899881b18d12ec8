/*
 * Bends a mesh by its bones on the CPU and hands the result to the draw list. Draw runs Skin
 * first, which keeps a private clone of the shared mesh, works out one matrix per bone and writes
 * blended world-space positions into the clone. Draw then submits that clone one sub-mesh at a
 * time with an identity matrix.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

REFLECT(SkinnedMeshRenderer) {
    r.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
    r.Field("bones", &SkinnedMeshRenderer::bones);
}

void SkinnedMeshRenderer::OnCreated() {
    MeshRenderer::OnCreated();
    CaptureBindposes();
}

void SkinnedMeshRenderer::CaptureBindposes() {
    bindposes_.assign(bones.size(), Matrix4x4());
    const Matrix4x4& meshToWorld = transform().localToWorldMatrix();
    // The product takes a mesh point into the bone's own space. Skin multiplies it by the bone's
    // current matrix, so a bone and renderer unmoved since the capture give back plain
    // meshToWorld.
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i]) bindposes_[i] = bones[i]->worldToLocalMatrix() * meshToWorld;
}

void SkinnedMeshRenderer::Skin() {
    if (!sharedMesh) return;
    const Mesh& src = *sharedMesh;
    if (!mesh || source_ != &src || sourceVersion_ != src.version()) {
        // The shared mesh changed (or is new): take its data again; positions follow below.
        mesh = src.Clone();
        mesh->name = src.name + " (skinned)";
        source_ = &src;
        sourceVersion_ = src.version();
    }
    // The mesh's own bind poses count only when there is exactly one per bone: 20 of them for 22
    // bones fall back to the captured ones.
    const std::vector<Matrix4x4>& bind = src.bindposes().size() == bones.size() ? src.bindposes() : bindposes_;
    skinning_.resize(bones.size());
    const Matrix4x4& meshToWorld = transform().localToWorldMatrix();
    // A null bone, or one added after the capture, carries its vertices rigidly with the renderer.
    for (size_t i = 0; i < bones.size(); ++i)
        skinning_[i] = bones[i] && i < bind.size() ? bones[i]->localToWorldMatrix() * bind[i] : meshToWorld;

    const std::vector<Vector3>& rest = src.vertices();
    const std::vector<BoneWeight>& weights = src.boneWeights();
    skinned_.resize(rest.size());
    for (size_t v = 0; v < rest.size(); ++v) {
        if (weights.empty()) {
            skinned_[v] = meshToWorld.MultiplyPoint3x4(rest[v]);
            continue;
        }
        Vector3 sum = Vector3::zero();
        float total = 0;
        const BoneWeight& w = weights[v];
        for (int k = 0; k < 4; ++k) {
            if (w.weight[k] <= 0) continue;
            size_t bone = static_cast<size_t>(w.boneIndex[k]);
            const Matrix4x4& m = bone < skinning_.size() ? skinning_[bone] : meshToWorld;
            sum = sum + m.MultiplyPoint3x4(rest[v]) * w.weight[k];
            total += w.weight[k];
        }
        // Dividing by the total makes up for weights that do not sum to 1: x of 10 at 0.5 and 20
        // at 0.3 gives 11 / 0.8 = 13.75.
        skinned_[v] = total > 0 ? sum / total : meshToWorld.MultiplyPoint3x4(rest[v]);
    }
    mesh->setVertices(skinned_);
    // Must follow the new positions: Draw takes its sorting depth from the centre of these bounds.
    mesh->RecalculateBounds();
    // Our own copy's version moved; the source's did not, so the next frame only skins again.
}

void SkinnedMeshRenderer::Draw(DrawContext& context) {
    Skin();
    if (!mesh || sharedMaterials.empty() || mesh->vertexCount() == 0) return;
    // Skinned positions are already in world space.
    static const Matrix4x4 identity;
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        // With fewer materials than sub-meshes the last one serves the rest: of two materials,
        // sub-mesh 3 takes index 1.
        Material* mat = sharedMaterials[size_t(std::min(sub, int(sharedMaterials.size()) - 1))].get();
        if (!mat) continue;
        DrawState st;
        st.material = mat;
        context.list->BeginGroup(mat->renderQueue(), sortingOrder,
                                 context.DepthOf(mesh->bounds().center, mat->renderQueue()));
        context.list->AddMesh(st, *mesh, identity, sub);
        context.list->EndGroup();
    }
}
