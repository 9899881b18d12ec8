#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "util/audio/KivoAudioHook.h"

class ParticleSystem;

/// Plays a sound when its particle system gains particles, another when it loses them.
class KivoParticleAudio : public Behaviour {
    CORVANE_OBJECT(KivoParticleAudio, Behaviour)
  public:
    Ref<ParticleSystem> targetParticleSystem;
    std::vector<KivoAudioHook> onBirthSoundsHooks;
    std::vector<KivoAudioHook> onDeathSoundsHooks;

    /// One frame's check; the engine calls it every frame.
    void Step();

  protected:
    void OnStart() override;
    void OnUpdate() override { Step(); }

  private:
    int lastParticleCount_ = 0;
};
