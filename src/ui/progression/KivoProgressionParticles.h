#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/app/KivoTimeVals.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoBezierCurve.h"
#include "util/containers/KivoPool.h"

class KivoAudioRequest;
class RectTransform;
class Template;
class Transform;
struct KivoAudioHook;

/// Coins that carry an experience award from the victory banner to the bar's coin icon. A burst
/// spawns its particles evenly over `animationSpawnDuration`; the first arrival starts the bar's
/// count-up. The bar ticks it on game time while its award runs.
class KivoProgressionParticles : public Behaviour {
    CORVANE_OBJECT(KivoProgressionParticles, Behaviour)
  public:
    static constexpr int MAX_PARTICLE_SOUNDS_COUNT = 7;

    struct Particle {
        Ref<RectTransform> transform;
        float ageSeconds = 0;
        KivoBezierCurve positionCurve{Vector3{}, Vector3{}};
    };
    using ParticlePtr = std::shared_ptr<Particle>;
    using Action = Delegate<void()>;

    // ---- set in the layout
    float particleLifetime = 0.8f;
    float animationSpawnDuration = 1.2f;
    float travelPerpindicularOffset = 200;
    bool forcePerpindicularOffsetUnsigned = false;
    float experiencePointsPerParticle = 10;
    int32_t maxParticlesCount = 20;
    Shared<Template> particlePrefab;
    Ref<RectTransform> destinationTransform;
    AnimationCurve particleScaleCurve = AnimationCurve::Constant(0, 1, 1);
    Vector3 particleBaseScale{1, 1, 1};
    AnimationCurve particlePositionCurve = AnimationCurve::Linear(0, 0, 1, 1);

    int32_t minParticlesCount() const { return minParticlesCount_; }
    void setMinParticlesCount(int32_t count) { minParticlesCount_ = count < 1 ? 1 : count; }
    bool isAlive() const { return isAlive_; }
    float totalDuration() const { return particleLifetime + animationSpawnDuration; }
    float particleSpawnDuration() const { return animationSpawnDuration; }

    virtual KivoAudioHook* progressionXpAddedAudioHook() const;
    virtual KivoAudioHook* progressionXpAddedDoneAudioHook() const;

    /// Prepares a burst from the origins (cycled through in turn) for the experience earned.
    virtual void StartUp(std::vector<Ref<Transform>> spawnPositions, uint32_t experienceEarned, Action firstHit,
                         Action done);
    virtual void ParticleUpdate(KivoTimeVals timeVals);
    /// Ends the burst at once; a cancelled one also stops a looping arrival sound.
    virtual void Shutdown(bool cancelledEarly);
    void SetDestinationTarget(Ref<RectTransform> destination) { destinationTransform = std::move(destination); }

    /// The number of particles a burst of this much experience spawns.
    int32_t ParticleCountFor(uint32_t experienceEarned) const;

    // ---- run-time state, read by tests
    float timeForEachParticleSpawn = 0;
    float timeUntilNextSpawn = 0;
    int32_t numParticlesRemaining = 0;
    Action firstHitCallback;
    Action destinationHitCallback;
    Action doneCallback;
    std::vector<Ref<Transform>> spawnPositions;
    int32_t spawnPositionIndex = 0;
    bool hasTriggeredFirstHit = false;
    float particleSoundSpread = 0;
    float particleSoundCounter = 0;
    int32_t particleSoundToPlay = 0;
    float runningTime = 0;
    std::shared_ptr<KivoAudioRequest> loopingXPSoundRequest;
    std::list<ParticlePtr> activeParticles;
    std::unique_ptr<KivoPool<ParticlePtr>> particlePool;

  protected:
    virtual ParticlePtr PoolCreateParticle();
    virtual void PoolDestroyParticle(ParticlePtr& particle);
    virtual void PoolFetchParticle(ParticlePtr& particle);
    virtual void PoolReturnParticle(ParticlePtr& particle);
    void OnDestroyed() override;

  private:
    void HandleArrival();
    void PlayArrivalSound();
    int32_t minParticlesCount_ = 1;
    bool isAlive_ = false;
};
