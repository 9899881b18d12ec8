#pragma once
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DataAsset.h"
#include "util/containers/KivoPool.h"

class Transform;

/// The particle systems of one effect, which tells once when a burst has died out.
class KivoEngineParticles : public Behaviour {
    CORVANE_OBJECT(KivoEngineParticles, Behaviour)
  public:
    using OnParticleSystemEnded = Delegate<void()>;

    std::vector<Ref<ParticleSystem>> managedParticleSystems;
    float lastScale = 1;
    OnParticleSystemEnded onParticlesEnded;
    bool wasAlive = false;

    void PrewarmParticles();
    void StopParticles(bool withChildren, ParticleStopBehavior behavior);
    void SetScale(float scale);
    void SetOnParticlesEndedCallback(OnParticleSystemEnded callback) { onParticlesEnded = std::move(callback); }

  protected:
    void OnUpdate() override;
};

/// A pool of instances of one effect; a fetched instance comes back by itself when it ends.
class KivoEngineParticleQueue : public DataAsset {
    CORVANE_OBJECT(KivoEngineParticleQueue, DataAsset)
  public:
    Ref<KivoEngineParticles> sourceParticles;
    Ref<Transform> poolParentTransform;
    KivoPool<Ref<KivoEngineParticles>> particlePool;

    /// Makes a fresh pool (the asset's enable step; also run on first use).
    void OnEnable();
    KivoEngineParticles* Fetch();
    void Release(KivoEngineParticles* instance);
    void SetTransformParent(Transform* parent);
    void InitializeCacheAndPrewarm(int count, Transform* parent);

    void OnLoaded() override { OnEnable(); }

  private:
    bool made_ = false;
};
