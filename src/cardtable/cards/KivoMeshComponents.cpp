/*
 * Builds and copies the renderer, mesh and collider set that draws one quad. The node constructor
 * makes a fresh renderer and mesh and leaves the collider null. CopyMeshComponents then makes one
 * set look like another: materials first, if both sides have a renderer, then geometry, if the
 * source has a mesh. The two halves are independent, so a missing renderer doesn't stop the mesh
 * copy.
 */
#include "cardtable/cards/KivoMeshComponents.h"

#include <unordered_map>

#include "engine/input/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "util/core/KivoUtil.h"

KivoMeshComponents::KivoMeshComponents(Shared<Mesh> meshFilter, Ref<MeshRenderer> meshRenderer,
                                       Ref<Collider> meshCollider)
    : renderer(std::move(meshRenderer)), filter(std::move(meshFilter)), collider(std::move(meshCollider)) {}

KivoMeshComponents::KivoMeshComponents(Node& node) {
    auto* r = node.AddComponent<MeshRenderer>();
    KivoUtil::SetSimpleMeshRendererSettings(*r);
    filter = KivoUtil::CreateSimpleQuadMesh(1, 1);
    r->mesh = filter;
    renderer = r;
}

void KivoMeshComponents::CopyMeshComponents(const KivoMeshComponents* source, KivoMeshComponents* target,
                                            bool makeMaterialCopies) {
    if (!source || !target) return;
    if (source->renderer && target->renderer) {
        const auto& from = source->renderer->sharedMaterials;
        if (makeMaterialCopies) {
            // A material listed twice maps to one copy.
            std::unordered_map<const Material*, Shared<Material>> copies;
            std::vector<Shared<Material>> list;
            for (const auto& m : from) {
                if (!m) {
                    // An empty slot is kept, so later materials hold their index in the list.
                    list.push_back(nullptr);
                    continue;
                }
                // The lookup inserts a null entry on first sight, which the next line fills: A, B,
                // A yields A', B', A'.
                auto& copy = copies[m.get()];
                if (!copy) copy = Material::Copy(*m);
                list.push_back(copy);
            }
            target->renderer->sharedMaterials = std::move(list);
        } else {
            target->renderer->sharedMaterials = from;
        }
    }
    if (!source->filter) return;
    if (!target->filter) {
        target->filter = Mesh::Create();
        // The renderer holds its own mesh reference, so it must be pointed at the new mesh too.
        if (target->renderer) target->renderer->mesh = target->filter;
    }
    Mesh& to = *target->filter;
    const Mesh& src = *source->filter;
    // Vertex colours stay the target's when the count allows; the mesh is remade otherwise.
    auto keptColors = to.colors();
    to.Clear();
    to.setVertices(src.vertices());
    for (int ch = 0; ch < 4; ++ch)
        if (!src.uv(ch).empty()) to.setUV(ch, src.uv(ch));
    to.setSubMeshCount(src.subMeshCount());
    for (int s = 0; s < src.subMeshCount(); ++s) to.setTriangles(src.GetIndices(s), s);
    to.setNormals(src.normals());
    // Four kept colours go back onto four vertices; with sixteen new vertices they are dropped.
    if (keptColors.size() == size_t(to.vertexCount())) to.setColors(std::span<const Color32>(keptColors));
    to.RecalculateBounds();
}
