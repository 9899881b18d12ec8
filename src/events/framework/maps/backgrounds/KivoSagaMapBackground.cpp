/*
 * Sets up a map's ground picture with a material of its own, then scrolls it by moving that
 * material's texture offset. InitBackground runs once, from OnCreated or an earlier caller, and
 * ResizeWithRect does nothing before it. UpdateMaterialOffset adds to the stored offset and writes
 * the sum to the material.
 */
#include "events/framework/maps/backgrounds/KivoSagaMapBackground.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"

REFLECT(KivoSagaMapBackground) {
    r.Field("_backgroundCamera", &KivoSagaMapBackground::_backgroundCamera);
    r.Field("backgroundSpriteRenderer", &KivoSagaMapBackground::backgroundSpriteRenderer);
    r.Field("backgroundVignette", &KivoSagaMapBackground::backgroundVignette);
    r.Field("scrollSpeed", &KivoSagaMapBackground::scrollSpeed);
}

void KivoSagaMapBackground::OnCreated() { InitBackground(); }

void KivoSagaMapBackground::InitBackground() {
    if (isInitialized) return;
    isInitialized = true;
    Vector3 at = transform().localPosition();
    transform().setLocalPosition({at.x, 0, BACKGROUND_Z_DEPTH});
    if (!backgroundSpriteRenderer) return;
    // Scrolling changes the material, so it works on a copy and leaves the one assigned to the
    // renderer untouched. A renderer without a material gets a new one from the default sprite
    // shader.
    if (backgroundSpriteRenderer->material)
        backgroundMaterial = Material::Copy(*backgroundSpriteRenderer->material);
    else if (auto shader = Shader::Find("Sprites/Default"))
        backgroundMaterial = Material::Create(shader);
    backgroundSpriteRenderer->material = backgroundMaterial;
    // Scrolling continues from the offset the material already has, not from zero.
    if (backgroundMaterial) textureOffset = backgroundMaterial->mainTextureOffset();
    // The offset scrolls the picture only where it repeats.
    if (backgroundSpriteRenderer->sprite && backgroundSpriteRenderer->sprite->texture())
        backgroundSpriteRenderer->sprite->texture()->setWrapMode(WrapMode::Repeat);
}

void KivoSagaMapBackground::SetBackgroundTexture(const Shared<Sprite>& sprite) {
    // A week without a ground picture of its own keeps the map's.
    if (backgroundSpriteRenderer && sprite) backgroundSpriteRenderer->sprite = sprite;
}

void KivoSagaMapBackground::ResizeWithRect(Rect rect) {
    if (!isInitialized) return;
    for (SpriteRenderer* r : {backgroundSpriteRenderer.get(), backgroundVignette.get()}) {
        if (!r) continue;
        // The size set below takes effect only in a mode such as sliced; a simple sprite keeps its
        // own size.
        r->drawMode = SpriteDrawMode::Sliced;
        r->size = {rect.width, rect.height};
    }
}

void KivoSagaMapBackground::UpdateMaterialOffset(float offset) {
    // The argument is a step, not a position: with a scrollSpeed of 0.5, a step of 2 lowers the y
    // offset by 1, and the next such step lowers it by 1 more.
    textureOffset = textureOffset + Vector2{0, -1} * offset * scrollSpeed;
    if (backgroundMaterial) backgroundMaterial->setMainTextureOffset(textureOffset);
}
