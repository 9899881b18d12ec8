#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class ParticleSystem;

/// Bursts of particles a node template plays as its lock opens, from a clip event.
class KivoSagaMapNodeUnlockAnimation : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapNodeUnlockAnimation, Behaviour)
  public:
    std::vector<Ref<ParticleSystem>> burstParticles;

    void PlayParticleBurst();
};
