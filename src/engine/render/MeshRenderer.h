#pragma once
#include <vector>

#include "engine/base/Shared.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Behaviour.h"

class Material;
class Mesh;

/// Draws a mesh at its node's transform, one material per submesh (the last one repeats).
/// `sharedMaterials` are used as they are; `material()` gives this renderer its own copy first,
/// as a component that tints itself needs. Under a canvas, the canvas draws it in its own order
/// (through `AppendTo`) and the cameras leave it alone.
class MeshRenderer : public Behaviour, public DrawSource {
    CORVANE_OBJECT(MeshRenderer, Behaviour)
  public:
    Shared<Mesh> mesh;
    std::vector<Shared<Material>> sharedMaterials;
    /// Among transparent groups of equal queue: higher is drawn later.
    int sortingOrder = 0;

    const Shared<Material>& sharedMaterial() const;
    void setSharedMaterial(Shared<Material> m);
    /// This renderer's own copy of its first material (made on first call).
    const Shared<Material>& material();
    /// This renderer's own copies of all its materials: each one not yet its own is copied once,
    /// so edits reach no other renderer.
    const std::vector<Shared<Material>>& materials();
    /// World-space bounds of the mesh.
    Bounds bounds() const;

    // DrawSource
    int drawLayer() const override;
    void Draw(DrawContext& context) override;
    /// Adds the mesh to a list in the current group (canvases call it for meshes among UI).
    void AppendTo(DrawList& list, const Matrix4x4& toListSpace, uint8_t stencilLevel = 0);

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Shared<Material>& OwnCopy(Shared<Material>& slot);
    // The copies this renderer made; a material put in its place since then is shared again.
    std::vector<const Material*> ownCopies_;
};
