/*
 * Puts a mesh into draw lists by two paths that pair submeshes with materials in the same way.
 * While enabled, the renderer is a registered draw source and Draw serves the cameras; it backs
 * out when its node or an ancestor has a canvas, which uses AppendTo instead. A renderer's own
 * material copies replace the entries of sharedMaterials in place, so both paths draw them without
 * a second list.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

REFLECT(MeshRenderer) {
    r.Field("mesh", &MeshRenderer::mesh);
    r.Field("sharedMaterials", &MeshRenderer::sharedMaterials);
    r.Field("sortingOrder", &MeshRenderer::sortingOrder);
}

const Shared<Material>& MeshRenderer::sharedMaterial() const {
    static const Shared<Material> none;
    return sharedMaterials.empty() ? none : sharedMaterials.front();
}

void MeshRenderer::setSharedMaterial(Shared<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
    Graphics::SetDirty();
}

// Swaps the slot's material for a copy unless it is null or already a copy made here. With A in
// the slot, the first call puts copy B there and records its address; the next call finds that
// address and returns B unchanged. The slot must be an element of sharedMaterials, or the purge
// would forget its copy.
Shared<Material>& MeshRenderer::OwnCopy(Shared<Material>& slot) {
    // Copies no longer in place are forgotten, so a freed material's address cannot pass for ours.
    std::erase_if(ownCopies_, [&](const Material* p) {
        return std::none_of(sharedMaterials.begin(), sharedMaterials.end(),
                            [p](const Shared<Material>& m) { return m.get() == p; });
    });
    if (!slot || std::find(ownCopies_.begin(), ownCopies_.end(), slot.get()) != ownCopies_.end()) return slot;
    slot = Material::Copy(*slot);
    ownCopies_.push_back(slot.get());
    return slot;
}

const Shared<Material>& MeshRenderer::material() {
    if (sharedMaterials.empty()) return sharedMaterial();
    return OwnCopy(sharedMaterials.front());
}

const std::vector<Shared<Material>>& MeshRenderer::materials() {
    // Two slots holding the same material end up with two separate copies.
    for (auto& m : sharedMaterials) OwnCopy(m);
    return sharedMaterials;
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds(transform().position(), Vector3::zero());
    const Bounds& b = mesh->bounds();
    const Matrix4x4& m = transform().localToWorldMatrix();
    Bounds out(m.MultiplyPoint3x4(b.center), Vector3::zero());
    // The three bits of i choose the signs: i = 5 gives +x, -y, +z. A rotation can make any corner
    // the outermost, so all eight are tried.
    for (int i = 0; i < 8; ++i) {
        Vector3 c = b.center + Vector3((i & 1) ? b.extents.x : -b.extents.x, (i & 2) ? b.extents.y : -b.extents.y,
                                       (i & 4) ? b.extents.z : -b.extents.z);
        out.Encapsulate(m.MultiplyPoint3x4(c));
    }
    return out;
}

int MeshRenderer::drawLayer() const { return node().layer(); }

void MeshRenderer::OnEnabled() { RegisterDrawSource(); }
void MeshRenderer::OnDisabled() { UnregisterDrawSource(); }

namespace {
// A mesh among UI nodes is drawn by its canvas, in the canvas's order, not by the cameras.
bool UnderCanvas(const Node& node) {
    static const TypeInfo* canvas = TypeInfo::Find("Canvas");
    if (!canvas) return false;
    for (const Node* n = &node; n; n = n->parent())
        if (n->GetComponent(*canvas)) return true;
    return false;
}
}  // namespace

void MeshRenderer::Draw(DrawContext& context) {
    if (!mesh || sharedMaterials.empty() || mesh->vertexCount() == 0) return;
    if (UnderCanvas(node())) return;
    const Matrix4x4& m = transform().localToWorldMatrix();
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        // Three submeshes with two materials use entries 0, 1, 1. An empty list would give index
        // -1, which the return at the top rules out.
        Material* mat = sharedMaterials[size_t(std::min(sub, int(sharedMaterials.size()) - 1))].get();
        if (!mat) continue;
        DrawState st;
        st.material = mat;
        // Submeshes get separate groups because each material may have its own queue.
        context.list->BeginGroup(mat->renderQueue(), sortingOrder,
                                 context.DepthOf(bounds().center, mat->renderQueue()));
        context.list->AddMesh(st, *mesh, m, sub);
        context.list->EndGroup();
    }
}

void MeshRenderer::AppendTo(DrawList& list, const Matrix4x4& toListSpace, uint8_t stencilLevel) {
    if (!mesh || sharedMaterials.empty()) return;
    // Points go from the mesh to the world first, then into the list's space.
    Matrix4x4 m = toListSpace * transform().localToWorldMatrix();
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        Material* mat = sharedMaterials[size_t(std::min(sub, int(sharedMaterials.size()) - 1))].get();
        if (!mat) continue;
        DrawState st;
        st.material = mat;
        st.stencilLevel = stencilLevel;
        list.AddMesh(st, *mesh, m, sub);
    }
}
