/*
 * Exposes PlayParticleBurst to reflection under its name, and on that call plays every system in
 * the reflected list, passing over empty entries.
 */
#include "events/framework/maps/buttons/KivoSagaMapNodeUnlockAnimation.h"

#include "engine/particles/ParticleSystem.h"

REFLECT(KivoSagaMapNodeUnlockAnimation) {
    r.Field("burstParticles", &KivoSagaMapNodeUnlockAnimation::burstParticles);
    r.Op("PlayParticleBurst", &KivoSagaMapNodeUnlockAnimation::PlayParticleBurst);
}

void KivoSagaMapNodeUnlockAnimation::PlayParticleBurst() {
    for (const Ref<ParticleSystem>& burst : burstParticles)
        if (burst) burst->Play();
}
