/*
 * Runs a burst of coins that fly along curved paths from a set of origins to one destination.
 * StartUp works out the coin count and spawn timing, ParticleUpdate spawns, moves and lands the
 * coins on each tick, and Shutdown ends the burst whether it finished or was cancelled. The coins
 * come from a pool that the first StartUp builds. isAlive_ gates the tick and also decides whether
 * a coin going back to the pool is shrunk or switched off.
 */
#include "ui/progression/KivoProgressionParticles.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoAudioRequest.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

namespace {
constexpr int PREPOPULATED_PARTICLES = 10;

KivoCoreAudioHooks* CoreHooks() {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    return audio ? audio->coreAudioHooks().get() : nullptr;
}

bool HasClip(KivoAudioHook* hook) { return hook && hook->clip(); }
}  // namespace

REFLECT(KivoProgressionParticles) {
    using P = KivoProgressionParticles;
    r.Field("particleLifetime", &P::particleLifetime);
    r.Field("animationSpawnDuration", &P::animationSpawnDuration);
    r.Field("travelPerpindicularOffset", &P::travelPerpindicularOffset);
    r.Field("forcePerpindicularOffsetUnsigned", &P::forcePerpindicularOffsetUnsigned);
    r.Field("experiencePointsPerParticle", &P::experiencePointsPerParticle);
    r.Field("maxParticlesCount", &P::maxParticlesCount);
    // Goes through the setter, which raises a layout value below 1 to 1; StartUp divides by the
    // particle count and relies on that floor.
    r.Property("minParticlesCount", &P::minParticlesCount, &P::setMinParticlesCount);
    r.Field("particlePrefab", &P::particlePrefab).Required();
    r.Field("destinationTransform", &P::destinationTransform);
    // Curves are written in their text form: "time,value;time,value".
    r.Property(
        "particleScaleCurve", [](const P& p) { return p.particleScaleCurve.ToString(); },
        [](P& p, const std::string& t) { p.particleScaleCurve = AnimationCurve::Parse(t); });
    r.Field("particleBaseScale", &P::particleBaseScale);
    r.Property(
        "particlePositionCurve", [](const P& p) { return p.particlePositionCurve.ToString(); },
        [](P& p, const std::string& t) { p.particlePositionCurve = AnimationCurve::Parse(t); });
    r.Check([](const P& p, auto& problems) {
        if (p.particleLifetime <= 0) problems.push_back("particleLifetime must be above 0");
        // A curve that never reaches 1 leaves every particle in flight until the burst times out.
        if (p.particlePositionCurve.Evaluate(1) < 1) problems.push_back("particlePositionCurve must reach 1 by age 1");
    });
}

KivoAudioHook* KivoProgressionParticles::progressionXpAddedAudioHook() const {
    KivoCoreAudioHooks* hooks = CoreHooks();
    return hooks ? &hooks->progressionBarXpAdded : nullptr;
}

KivoAudioHook* KivoProgressionParticles::progressionXpAddedDoneAudioHook() const {
    KivoCoreAudioHooks* hooks = CoreHooks();
    return hooks ? &hooks->progressionBarXpAddDone : nullptr;
}

// Divides the award by the experience per particle, or takes the maximum when that divisor is
// practically zero. In the default rounding mode halves go to the even number, so at 10 per
// particle 25 points give 2 particles and 35 give 4. The minimum is applied last and wins over a
// smaller maximum.
int32_t KivoProgressionParticles::ParticleCountFor(uint32_t experienceEarned) const {
    int32_t n = maxParticlesCount;
    if (std::fabs(experiencePointsPerParticle) > FLT_MIN) {
        const float ratio = static_cast<float>(experienceEarned) / experiencePointsPerParticle;
        const float rounded = std::nearbyint(ratio);
        // Converting a float outside the int range is undefined behaviour, so the range is tested
        // first. The upper bound is 2 to the power 31 with a strict comparison because INT_MAX has
        // no exact float value.
        n = (std::isfinite(rounded) && rounded >= static_cast<float>(INT_MIN) && rounded < 2147483648.0f)
                ? static_cast<int32_t>(rounded)
                : INT_MIN;
    }
    return std::max(minParticlesCount_, std::min(maxParticlesCount, n));
}

// ---------------------------------------------------------------- pool

KivoProgressionParticles::ParticlePtr KivoProgressionParticles::PoolCreateParticle() {
    auto particle = std::make_shared<Particle>();
    // If no copy is made, the particle has no transform but still ages, arrives and counts, so
    // code that touches the transform has to check it.
    if (Node* copy = Instantiate(particlePrefab, &node())) {
        copy->SetActive(false);
        particle->transform = Ref<RectTransform>(copy->transformAs<RectTransform>());
    }
    return particle;
}

void KivoProgressionParticles::PoolDestroyParticle(ParticlePtr& particle) {
    if (particle && particle->transform) Destroy(&particle->transform->node());
}

void KivoProgressionParticles::PoolFetchParticle(ParticlePtr& particle) {
    if (!particle) return;
    RectTransform* rect = particle->transform.get();
    if (rect) {
        rect->node().SetActive(true);
        // Zero scale keeps the place of an earlier flight from showing before the flight step
        // positions and sizes the coin.
        rect->setLocalScale(Vector3{0, 0, 0});
    }
    Vector3 start{};
    if (!spawnPositions.empty()) {
        spawnPositionIndex %= static_cast<int32_t>(spawnPositions.size());
        if (Transform* origin = spawnPositions[static_cast<size_t>(spawnPositionIndex)].get())
            start = origin->position();
    }
    const Vector3 end = destinationTransform ? destinationTransform->position() : start;
    // A coin's path is only shown: its bend must not move the numbers the game's course draws.
    Random& random = ParticleSystem::EffectsRandom();
    const float offset = forcePerpindicularOffsetUnsigned
                             ? random.Range(0.0f, travelPerpindicularOffset)
                             : random.Range(-travelPerpindicularOffset, travelPerpindicularOffset);
    const Vector3 span = end - start;
    const float length = span.magnitude();
    // An origin on top of the destination has no direction; the length test avoids dividing by
    // zero and leaves the path without a bend.
    const Vector3 direction = length > 1e-5f ? span / length : Vector3{0, 0, 0};
    // The path bends because its midpoint is pushed sideways in the xy plane. From (0,0) to
    // (300,0) with an offset of 100, the control point is (150,-100); a negative offset bends it
    // to the other side.
    const Vector3 control = start + span * 0.5f + Vector3{direction.y, -direction.x, 0} * offset;
    particle->positionCurve = KivoBezierCurve(start, control, end);
    ++spawnPositionIndex;
    particle->ageSeconds = 0;
}

// A coin that lands while the burst goes on is only shrunk out of sight: switching a node off or on
// redraws its whole canvas, which one coin a frame would do all burst long. The burst's end
// switches them all off at once.
void KivoProgressionParticles::PoolReturnParticle(ParticlePtr& particle) {
    if (!particle || !particle->transform) return;
    if (isAlive_)
        particle->transform->setLocalScale(Vector3{0, 0, 0});
    else
        particle->transform->node().SetActive(false);
}

// ---------------------------------------------------------------- burst

void KivoProgressionParticles::StartUp(std::vector<Ref<Transform>> positions, uint32_t experienceEarned,
                                       Action firstHit, Action done) {
    spawnPositionIndex = 0;
    if (!particlePool) {
        particlePool = std::make_unique<KivoPool<ParticlePtr>>(
            [this] { return PoolCreateParticle(); }, [this](ParticlePtr& p) { PoolDestroyParticle(p); },
            [this](ParticlePtr& p) { PoolFetchParticle(p); }, [this](ParticlePtr& p) { PoolReturnParticle(p); });
        particlePool->Prepopulate(PREPOPULATED_PARTICLES);
    }
    spawnPositions = std::move(positions);
    firstHitCallback = std::move(firstHit);
    doneCallback = std::move(done);

    const int32_t count = ParticleCountFor(experienceEarned);
    numParticlesRemaining = count;
    timeUntilNextSpawn = 0;
    timeForEachParticleSpawn = 0;
    // The first coin leaves at the start and the last at the end of the spawn duration, which
    // makes count - 1 gaps: 13 coins over 1.2 seconds leave 0.1 apart. A lone coin waits out the
    // whole duration instead.
    if (count >= 2)
        timeForEachParticleSpawn = animationSpawnDuration / static_cast<float>(count - 1);
    else if (count == 1)
        timeUntilNextSpawn = animationSpawnDuration;

    particleSoundCounter = 0;
    particleSoundToPlay = 0;
    hasTriggeredFirstHit = false;
    runningTime = 0;
    // Each landing adds this share to the sound counter in HandleArrival. The count is at least 1,
    // so the division is defined.
    particleSoundSpread = static_cast<float>(MAX_PARTICLE_SOUNDS_COUNT) / static_cast<float>(count);
    isAlive_ = true;
    // The waiting coins the burst will take come on together, unseen, so that their spawns change
    // nothing but their places.
    int waking = count;
    particlePool->PerformOnEach([&](ParticlePtr& p) {
        if (waking-- <= 0 || !p || !p->transform) return;
        p->transform->setLocalScale(Vector3{0, 0, 0});
        p->transform->node().SetActive(true);
    });
}

void KivoProgressionParticles::ParticleUpdate(KivoTimeVals timeVals) {
    if (!isAlive_) return;
    bool originLost = spawnPositions.empty() || !destinationTransform;
    // One lost origin cancels the whole burst. An empty list does so on the first tick, and the
    // done callback still runs.
    for (const Ref<Transform>& origin : spawnPositions) originLost = originLost || !origin;
    if (originLost) {
        Shutdown(true);
        return;
    }

    const float dt = timeVals.deltaGameTime();
    timeUntilNextSpawn -= dt;
    runningTime += dt;
    if (timeUntilNextSpawn < 0) {
        // A long frame can owe several coins, so the loop spawns until the timer is no longer
        // negative or no coins remain.
        while (numParticlesRemaining > 0) {
            ParticlePtr particle = particlePool->Fetch();
            // Its age after this frame is the time since its spawn moment; the flight step below adds dt.
            particle->ageSeconds = -timeUntilNextSpawn - dt;
            activeParticles.push_back(particle);
            timeUntilNextSpawn += timeForEachParticleSpawn;
            --numParticlesRemaining;
            if (timeUntilNextSpawn >= 0) break;
        }
    }

    for (auto it = activeParticles.begin(); it != activeParticles.end();) {
        ParticlePtr particle = *it;
        particle->ageSeconds += dt;
        // Progress is the curve's value, not the age itself, so the curve sets the easing and a
        // value of 1 means arrival.
        const float progress = particlePositionCurve.Evaluate(particle->ageSeconds / particleLifetime);
        if (progress >= 1) {
            HandleArrival();
            particlePool->Return(particle);
            it = activeParticles.erase(it);
            if (!isAlive_) return;  // a callback ended the burst
            continue;
        }
        if (RectTransform* rect = particle->transform.get()) {
            const Vector3 world = particle->positionCurve.GetPointAlongCurve(progress);
            // Path points are in world space but the coin is placed relative to its parent;
            // clearing z keeps it in the parent's plane.
            Transform* parent = rect->parent();
            Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
            local.z = 0;
            rect->setLocalPosition(local);
            const float s = particleScaleCurve.Evaluate(progress);
            rect->setLocalScale(Vector3{s * particleBaseScale.x, s * particleBaseScale.y, 1});
        }
        ++it;
    }

    // The time limit ends the burst even with coins still in flight. Passing false lets a looping
    // sound play out by itself.
    if ((activeParticles.empty() && numParticlesRemaining <= 0) || runningTime >= totalDuration()) Shutdown(false);
}

void KivoProgressionParticles::HandleArrival() {
    if (!hasTriggeredFirstHit) {
        hasTriggeredFirstHit = true;
        DelegateExtensions::InvokeNullCheck(firstHitCallback);
        KivoCoreAudioHooks* hooks = CoreHooks();
        KivoAudioHook* added = progressionXpAddedAudioHook();
        if (hooks && hooks->shouldProgressionBarXpAddedLoop && HasClip(added)) {
            const float clipLength = added->clip()->length();
            // Repeats the clip for about as long as coins spawn: a 0.25 second clip over 1.2
            // seconds gives 4.8, so 5 plays. A clip much longer than the spawn time rounds to 0
            // and is raised to 1 in the call.
            const int times = clipLength > 0 ? Mathf::RoundToInt(animationSpawnDuration / clipLength) : 1;
            if (Ref<KivoAudioManager> audio = KivoAudioManager::instance())
                loopingXPSoundRequest =
                    audio->PlayAudioHook(added,
                                         {this,
                                          [this] {
                                              KivoAudioHookExtensions::PlayNullCheck(progressionXpAddedDoneAudioHook());
                                              loopingXPSoundRequest.reset();
                                          }},
                                         0, std::max(1, times));
        }
    }
    // Runs on every landing, the first included. StartUp leaves this callback alone, so it carries
    // over from burst to burst.
    DelegateExtensions::InvokeNullCheck(destinationHitCallback);
    KivoCoreAudioHooks* hooks = CoreHooks();
    if (!hooks || !hooks->shouldProgressionBarXpAddedLoop) {
        // Limits a burst to about MAX_PARTICLE_SOUNDS_COUNT sounds, evenly spread. With 14 coins
        // each landing adds 0.5, so the first, third, fifth and so on play, 7 in all. With 7 coins
        // or fewer each landing plays.
        if (particleSoundCounter >= static_cast<float>(particleSoundToPlay)) {
            PlayArrivalSound();
            ++particleSoundToPlay;
        }
        particleSoundCounter += particleSoundSpread;
    }
}

void KivoProgressionParticles::PlayArrivalSound() {
    KivoAudioHookExtensions::PlayNullCheck(progressionXpAddedAudioHook());
}

void KivoProgressionParticles::Shutdown(bool cancelledEarly) {
    // Cleared before the coins are returned, so that PoolReturnParticle switches their nodes off
    // instead of only shrinking them.
    isAlive_ = false;
    for (ParticlePtr& particle : activeParticles)
        if (particlePool) particlePool->Return(particle);
    activeParticles.clear();
    if (particlePool)
        particlePool->PerformOnEach([](ParticlePtr& p) {
            if (p && p->transform) p->transform->node().SetActive(false);
        });
    numParticlesRemaining = 0;
    DelegateExtensions::InvokeNullCheck(doneCallback);
    if (cancelledEarly && loopingXPSoundRequest) {
        // The local pointer keeps the request alive through StopRequest, even if the request's end
        // callback runs and resets the field.
        std::shared_ptr<KivoAudioRequest> request = std::move(loopingXPSoundRequest);
        loopingXPSoundRequest.reset();
        if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->StopRequest(request, false);
    }
}

void KivoProgressionParticles::OnDestroyed() {
    activeParticles.clear();
    particlePool.reset();
}
