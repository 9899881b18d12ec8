#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class BoxCollider;
class Collider;
class Mesh;
class MeshRenderer;
class Node;

/// What draws one quad: the renderer, the mesh it draws (the "filter") and an optional collider.
/// Cards, their shadows, card spots and the card loader share this record.
class KivoMeshComponents {
  public:
    Ref<MeshRenderer> renderer;
    Shared<Mesh> filter;
    Ref<Collider> collider;

    KivoMeshComponents() = default;
    KivoMeshComponents(Shared<Mesh> meshFilter, Ref<MeshRenderer> meshRenderer, Ref<Collider> meshCollider = nullptr);
    /// Adds a renderer with the simple settings and a new 1 x 1 quad mesh to the node.
    explicit KivoMeshComponents(Node& node);

    /// The collider when it is of kind T, else null.
    template <class T>
    T* GetCollider() const;

    /// Copies materials (each distinct one once, when asked) and the mesh's vertices, UVs,
    /// triangles and normals; vertex colours stay the target's. Nothing happens with a null side.
    static void CopyMeshComponents(const KivoMeshComponents* source, KivoMeshComponents* target,
                                   bool makeMaterialCopies = false);
};

template <class T>
T* KivoMeshComponents::GetCollider() const {
    if (!collider) return nullptr;
    return dynamic_cast<T*>(collider.get());
}
