/*
 * Turns changes in a particle count into sounds. Each Step compares the current count with the one
 * stored by the step before, picks the birth or death list and plays one random hook from it. Only
 * the net change counts: three births and three deaths between two steps stay silent.
 */
#include "cardtable/cards/KivoParticleAudio.h"

#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "util/audio/KivoAudioManager.h"

void KivoParticleAudio::OnStart() {
    if (!targetParticleSystem) targetParticleSystem = GetComponent<ParticleSystem>();
}

void KivoParticleAudio::Step() {
    if (!targetParticleSystem) return;
    const int count = targetParticleSystem->particleCount();
    std::vector<KivoAudioHook>* list = nullptr;
    if (count > lastParticleCount_ && !onBirthSoundsHooks.empty())
        list = &onBirthSoundsHooks;
    else if (count < lastParticleCount_ && !onDeathSoundsHooks.empty())
        list = &onDeathSoundsHooks;
    // Stored before the early returns, so a change that could not be played is not replayed later.
    lastParticleCount_ = count;
    if (!list) return;
    auto audio = KivoAudioManager::instance();
    if (!audio) return;
    auto& hook = (*list)[size_t(ParticleSystem::EffectsRandom().Range(0, int(list->size())))];
    audio->PlayAudioHook(&hook, nullptr, 0, 1, 1);
}

REFLECT(KivoParticleAudio) {
    r.Field("targetParticleSystem", &KivoParticleAudio::targetParticleSystem);
    r.Field("onBirthSoundsHooks", &KivoParticleAudio::onBirthSoundsHooks);
    r.Field("onDeathSoundsHooks", &KivoParticleAudio::onDeathSoundsHooks);
}
