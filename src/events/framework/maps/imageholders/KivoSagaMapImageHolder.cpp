/*
 * Gives a holder a random sprite, then fills its required secondary holders and a random choice of
 * the optional ones. All draws come from the caller's generator, so changing their order or number
 * changes what a given seed produces.
 */
#include "events/framework/maps/imageholders/KivoSagaMapImageHolder.h"

#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"

REFLECT(KivoSagaMapImageHolder) {
    r.Field("holderType", &KivoSagaMapImageHolder::holderType);
    r.Field("spriteRenderer", &KivoSagaMapImageHolder::spriteRenderer);
    r.Field("secondaryImageHoldersRequired", &KivoSagaMapImageHolder::secondaryImageHoldersRequired);
    r.Field("secondaryImageHoldersRandomized", &KivoSagaMapImageHolder::secondaryImageHoldersRandomized);
}

void KivoSagaMapImageHolder::Randomize(Random& generator, const KivoSagaMapImageHolderConfiguration& configuration,
                                       bool skipSecondary) {
    SetVisibility(true);
    RandomizeImage(generator, configuration);
    if (skipSecondary) return;
    for (const Ref<KivoSagaMapImageHolder>& holder : secondaryImageHoldersRequired) {
        if (!holder) continue;
        holder->SetVisibility(true);
        // Calls RandomizeImage and not Randomize, so a secondary holder's own lists are not
        // followed.
        holder->RandomizeImage(generator, configuration);
    }
    for (const Ref<KivoSagaMapImageHolder>& holder : secondaryImageHoldersRandomized) {
        if (!holder) continue;
        // Only a draw of 1 shows the holder. A hidden one draws no sprite, which shifts the draws
        // of the holders after it.
        bool shown = generator.Range(0, 2) == 1;
        holder->SetVisibility(shown);
        if (shown) holder->RandomizeImage(generator, configuration);
    }
}

void KivoSagaMapImageHolder::SetVisibility(bool visible) { node().SetActive(visible); }

void KivoSagaMapImageHolder::RandomizeImage(Random& generator,
                                            const KivoSagaMapImageHolderConfiguration& configuration) {
    // Drawn before the renderer check, so a holder without a renderer still uses its turn.
    Shared<Sprite> sprite = configuration.GetRandomSprite(holderType, generator);
    if (spriteRenderer) spriteRenderer->sprite = sprite;
}
