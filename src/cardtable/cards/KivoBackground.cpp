/*
 * Shows a background picture on a quad by finding or making the mesh, loading the picture of a
 * definition and setting texture and tint on the material. ChangeBackground drives this and ends
 * in SetBackgroundDimensions, which reloads the picture if the definition asks for it and rebuilds
 * the quad to size.
 */
#include "cardtable/cards/KivoBackground.h"

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "util/core/KivoUtil.h"

void KivoBackground::OnCreated() { FindParts(); }

void KivoBackground::FindParts() {
    // Looks up just the parts still missing, so it can be called again before each use.
    if (!meshRenderer) meshRenderer = GetComponent<MeshRenderer>();
    if (meshRenderer && !meshFilter) meshFilter = meshRenderer->mesh;
    if (!meshFilter) {
        meshFilter = KivoUtil::CreateSimpleQuadMesh(1, 1);
        if (meshRenderer) meshRenderer->mesh = meshFilter;
    }
}

void KivoBackground::ChangeBackground(Shared<KivoBackgroundDefinition> definition, float width, float height) {
    FindParts();
    bgDefinition = std::move(definition);
    Color tint(1, 1, 1, 1);
    if (bgDefinition) {
        // Gives up this object's hold on the old picture before the load starts rather than after
        // it.
        picture_ = nullptr;
        picture_ = bgDefinition->LoadDefaultAsset();
        tint = bgDefinition->backgroundTint;
    }
    if (!picture_) {
        bgDefinition = nullptr;  // nothing to show: the quad keeps its shape
        return;
    }
    SetBackgroundTexture(picture_, tint);
    // A null definition keeps the earlier picture, applied again with a white tint, and leaves the
    // quad's size alone.
    if (bgDefinition) SetBackgroundDimensions(width, height);
}

void KivoBackground::SetBackgroundTexture(const Shared<Texture>& texture, Color tint) {
    if (!texture || !meshRenderer) return;
    auto& material = meshRenderer->sharedMaterial();
    if (!material) return;
    material->setMainTexture(texture);
    material->setColor(tint);
}

void KivoBackground::SetBackgroundDimensions(float width, float height) {
    if (!bgDefinition) return;
    ReloadBackground();
    if (!bgDefinition) return;
    // When the definition turned the transform, the quad's own axes are swapped: 16 by 9 is built
    // as 9 by 16, and the UV rectangle is asked for in that shape.
    if (bgDefinition->RotateBackgroundIfNeeded(width, height, &transform())) std::swap(width, height);
    FindParts();
    KivoUtil::CreateSimpleQuadMesh(*meshFilter, width, height, bgDefinition->GetUVRectForBackground(width, height));
}

void KivoBackground::ReloadBackground() {
    if (!bgDefinition || !bgDefinition->ShouldReloadBackground()) return;
    picture_ = nullptr;
    picture_ = bgDefinition->LoadDefaultAsset();
    SetBackgroundTexture(picture_, bgDefinition->backgroundTint);
}

void KivoBackground::SetBackgroundColor(Color color) {
    if (meshRenderer && meshRenderer->sharedMaterial()) meshRenderer->sharedMaterial()->setColor(color);
}

REFLECT(KivoBackground) { r.Field("meshRenderer", &KivoBackground::meshRenderer); }
