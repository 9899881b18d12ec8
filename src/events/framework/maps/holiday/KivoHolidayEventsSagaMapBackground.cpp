#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapBackground.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapConfigData.h"

REFLECT(KivoHolidayEventsSagaMapBackground) {
    using C = KivoHolidayEventsSagaMapBackground;
    r.Field("backgroundSpriteRenderer", &C::backgroundSpriteRenderer);
    r.Field("backgroundVignette", &C::backgroundVignette);
    r.Field("scrollSpeed", &C::scrollSpeed);
}

void KivoHolidayEventsSagaMapBackground::InitBackground() {
    const bool first = !isInitialized;
    KivoEventsHubSagaMapBackground::InitBackground();
    if (!first || !backgroundSpriteRenderer) return;
    // The renderer gets a material of its own, so that its offset moves this map only.
    if (backgroundSpriteRenderer->material)
        backgroundMaterial = Material::Copy(*backgroundSpriteRenderer->material);
    else if (auto shader = Shader::Find("Sprites/Default"))
        backgroundMaterial = Material::Create(shader);
    backgroundSpriteRenderer->material = backgroundMaterial;
    if (backgroundMaterial) textureOffset = backgroundMaterial->mainTextureOffset();
}

void KivoHolidayEventsSagaMapBackground::UpdateBackgroundWithConfigData(
    const Shared<KivoEventsHubSagaMapConfigData>& configData) {
    auto* holiday = dynamic_cast<KivoHolidayEventsSagaMapConfigData*>(configData.get());
    if (!holiday || !backgroundSpriteRenderer || !holiday->backgroundSprite) return;
    backgroundSpriteRenderer->sprite = holiday->backgroundSprite;
}

void KivoHolidayEventsSagaMapBackground::ResizeWithRect(Rect rect) {
    KivoEventsHubSagaMapBackground::ResizeWithRect(rect);
    for (SpriteRenderer* r : {backgroundSpriteRenderer.get(), backgroundVignette.get()}) {
        if (!r) continue;
        r->drawMode = SpriteDrawMode::Sliced;
        r->size = {rect.width, rect.height};
    }
}

void KivoHolidayEventsSagaMapBackground::UpdateMaterialOffset(float offset) {
    if (!backgroundMaterial) return;
    textureOffset = textureOffset + Vector2{0, -1} * offset * scrollSpeed;
    backgroundMaterial->setMainTextureOffset(textureOffset);
}
