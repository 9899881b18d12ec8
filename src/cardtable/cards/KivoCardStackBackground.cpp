/*
 * Draws the card spot under a stack: the first call builds the mesh components on this node, and
 * later calls reuse them with a new material, size and UVs.
 */
#include "cardtable/cards/KivoCardStackBackground.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "util/core/KivoUtil.h"

void KivoCardStackBackground::SetBackground(Shared<Material> materialToUse, Vector2 backgroundSize,
                                            Rect backgroundUVRect) {
    if (!made_) {
        meshComponents = KivoMeshComponents(node());
        made_ = true;
    }
    auto* renderer = meshComponents.renderer.get();
    if (!renderer) return;
    if (materialToUse) {
        renderer->setSharedMaterial(materialToUse);
        // A material without a main texture hides the quad, yet the mesh below still takes its
        // size and UVs.
        renderer->setEnabled(bool(materialToUse->mainTexture()));
    } else {
        renderer->setEnabled(false);
    }
    if (meshComponents.filter) {
        KivoUtil::SetQuadMeshSize(*meshComponents.filter, backgroundSize.x, backgroundSize.y);
        KivoUtil::SetQuadMeshUVs(*meshComponents.filter, backgroundUVRect, 0);
    }
}

REFLECT(KivoCardStackBackground) {}
