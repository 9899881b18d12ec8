/*
 * Fits a quad and a list of sprites to the camera's view rect. Creation prepares the quad with a
 * mesh of its own and keeps it hidden; ResizeWithRect then rewrites that mesh to the real size,
 * shows it and passes the same rect to the sprites. The order matters, because a quad that has no
 * mesh yet is skipped by the resize. Material and visibility can be changed separately from the
 * size.
 */
#include "events/garden/screen/KivoRoyalGardenScreenBackground.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "util/core/KivoUtil.h"

REFLECT_STRUCT(BackgroundSpriteRenderer) {
    using T = BackgroundSpriteRenderer;
    r.Field("spriteRenderer", &T::spriteRenderer);
    r.Field("scalingMode", &T::scalingMode);
}

REFLECT(KivoRoyalGardenScreenBackground) {
    using T = KivoRoyalGardenScreenBackground;
    r.Field("backgroundCamera", &T::backgroundCamera);
    r.Field("visualsContainer", &T::visualsContainer);
    r.Field("backgroundMeshRenderer", &T::backgroundMeshRenderer);
    r.Field("backgroundSpriteRenderers", &T::backgroundSpriteRenderers);
}

void BackgroundSpriteRenderer::SetSprite(const Shared<Sprite>& sprite) {
    if (spriteRenderer) spriteRenderer->sprite = sprite;
}

void BackgroundSpriteRenderer::SetSpriteColor(Color color) {
    if (spriteRenderer) spriteRenderer->color = color;
}

void BackgroundSpriteRenderer::ResizeWithRect(const Rect& rect, float) {
    SpriteRenderer* renderer = spriteRenderer.get();
    // Without a renderer or a sprite there is nothing to measure, so the entry is left as it was,
    // including its enabled state.
    if (!renderer || !renderer->sprite) return;
    Transform& t = renderer->transform();
    // Centres the sprite in x and y but keeps its z, which preserves the depth order among the
    // sprites.
    t.setLocalPosition(Vector3{0, 0, t.localPosition().z});
    const Sprite& sprite = *renderer->sprite;
    if (scalingMode == BackgroundSpriteScalingMode::FitToScreen) {
        // Sliced drawing takes its extent from size, so the scale goes back to 1; any other scale
        // would multiply the rect's measures a second time.
        renderer->drawMode = SpriteDrawMode::Sliced;
        renderer->size = Vector2{rect.width, rect.height};
        t.setLocalScale(Vector3{1, 1, 1});
    } else {
        const float pw = sprite.rect().width, ph = sprite.rect().height;
        if (pw > 0 && ph > 0 && rect.height > 0) {
            // The larger of the two ratios wins, so no edge of the rect is left bare. A 200 by 100
            // pixel sprite in a 10 by 10 rect has aspect 2 against 1, so s is 10 / 100 = 0.1 and
            // the sprite covers 20 by 10, overflowing sideways.
            const float s = pw / ph >= rect.width / rect.height ? rect.height / ph : rect.width / pw;
            // A sprite at scale 1 measures its pixels divided by pixelsPerUnit, so that division
            // has to be undone. With s at 0.1 and 100 pixels per unit the scale is 10.
            const float scale = s * sprite.pixelsPerUnit();
            t.setLocalScale(Vector3{scale, scale, scale});
        }
    }
    renderer->setEnabled(true);
}

void KivoRoyalGardenScreenBackground::OnCreated() { InitBackground(); }

void KivoRoyalGardenScreenBackground::InitBackground() {
    if (MeshRenderer* renderer = backgroundMeshRenderer.get()) {
        // A copy, so that a material set on this screen's quad stays with it.
        if (renderer->sharedMaterial()) renderer->setSharedMaterial(Material::Copy(*renderer->sharedMaterial()));
        renderer->mesh = KivoUtil::CreateSimpleQuadMesh(1, 1);
        // The 1 by 1 mesh is only a placeholder, so the quad stays hidden until ResizeWithRect has
        // given it a real size.
        renderer->setEnabled(false);
    }
    Transform& t = transform();
    t.setLocalPosition(Vector3{t.localPosition().x, 0, KivoRoyalGardenScreen::BACKGROUND_Z_DEPTH});
}

void KivoRoyalGardenScreenBackground::ResizeWithRect(const Rect& rect, float orthographicSize) {
    if (MeshRenderer* renderer = backgroundMeshRenderer.get(); renderer && renderer->mesh) {
        // Refills the existing mesh instead of creating one on each resize. The UV rect from 0 to
        // 1 stretches the whole texture over the quad whatever its shape.
        KivoUtil::CreateSimpleQuadMesh(*renderer->mesh, rect.width, rect.height, Rect{0, 0, 1, 1});
        // The vertices have moved, and the old bounds would still describe the previous size.
        renderer->mesh->RecalculateBounds();
        renderer->transform().setLocalPosition(Vector3{0, 0, MESH_Z_OFFSET});
        renderer->setEnabled(true);
    }
    for (BackgroundSpriteRenderer& sprite : backgroundSpriteRenderers) sprite.ResizeWithRect(rect, orthographicSize);
}

void KivoRoyalGardenScreenBackground::SetMaterial(const Shared<Material>& material) {
    // A null material is ignored, so the quad keeps the one it has.
    if (backgroundMeshRenderer && material) backgroundMeshRenderer->setSharedMaterial(material);
}

void KivoRoyalGardenScreenBackground::SetVisible(bool visible) {
    // Switches the container node and leaves the renderers' own enabled flags alone, since
    // InitBackground and ResizeWithRect use those to hold the quad back until it is sized.
    if (visualsContainer) visualsContainer->SetActive(visible);
}
