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

namespace {
// The ground fills the whole rect, so a picture of another shape would stretch: its texture repeats
// across instead, at the picture's own proportions. Repeating also lets the drift wrap.
void KeepGroundProportions(SpriteRenderer& ground, Material* material) {
    if (!material || !ground.sprite || ground.size.y <= 0) return;
    const Shared<Texture>& texture = ground.sprite->texture();
    const Rect& picture = ground.sprite->rect();
    // Only a picture that is its whole texture can repeat without showing its neighbours.
    if (!texture || picture.height <= 0 || picture.width != float(texture->width()) ||
        picture.height != float(texture->height()))
        return;
    texture->setWrapMode(WrapMode::Repeat);
    const float repeats = (ground.size.x / ground.size.y) / (picture.width / picture.height);
    material->setMainTextureScale({repeats, 1});
}
}  // namespace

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
    KeepGroundProportions(*backgroundSpriteRenderer, backgroundMaterial.get());
}

void KivoHolidayEventsSagaMapBackground::ResizeWithRect(Rect rect) {
    KivoEventsHubSagaMapBackground::ResizeWithRect(rect);
    for (SpriteRenderer* r : {backgroundSpriteRenderer.get(), backgroundVignette.get()}) {
        if (!r) continue;
        r->drawMode = SpriteDrawMode::Sliced;
        r->size = {rect.width, rect.height};
    }
    if (backgroundSpriteRenderer) KeepGroundProportions(*backgroundSpriteRenderer, backgroundMaterial.get());
}

void KivoHolidayEventsSagaMapBackground::UpdateMaterialOffset(float offset) {
    if (!backgroundMaterial) return;
    textureOffset = textureOffset + Vector2{0, -1} * offset * scrollSpeed;
    backgroundMaterial->setMainTextureOffset(textureOffset);
}
