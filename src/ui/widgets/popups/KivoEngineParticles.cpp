/*
 * Runs pooled particle effects that return themselves. Fetch hands out an instance whose end
 * callback is Release; when OnUpdate sees its last system die, it fires that callback and the
 * instance goes back to the pool, inactive and without a callback. The pool must be set up before
 * use, so the entry points that fetch, release or prewarm call OnEnable if needed.
 */
#include "ui/widgets/popups/KivoEngineParticles.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

REFLECT(KivoEngineParticles) { r.Field("managedParticleSystems", &KivoEngineParticles::managedParticleSystems); }
REFLECT(KivoEngineParticleQueue) {
    r.Field("sourceParticles", &KivoEngineParticleQueue::sourceParticles);
    r.Field("poolParentTransform", &KivoEngineParticleQueue::poolParentTransform);
}

void KivoEngineParticles::OnUpdate() {
    for (auto& s : managedParticleSystems) {
        if (s && s->IsAlive()) {
            wasAlive = true;
            // One living system keeps the whole effect alive, so the end is reported only after
            // all have died.
            return;
        }
    }
    if (!wasAlive) return;
    // Reset before the callback, so a burst is reported once and a later one can be reported
    // again.
    wasAlive = false;
    if (onParticlesEnded) {
        // Called through a copy, because the pool's return step clears onParticlesEnded while the
        // callback is still running.
        auto callback = onParticlesEnded;
        callback();
    }
}

void KivoEngineParticles::PrewarmParticles() {
    for (auto& s : managedParticleSystems)
        if (s) s->Simulate(0, true, true);
}

void KivoEngineParticles::StopParticles(bool withChildren, ParticleStopBehavior behavior) {
    for (auto& s : managedParticleSystems)
        if (s) s->Stop(withChildren, behavior);
}

void KivoEngineParticles::SetScale(float scale) {
    if (scale == lastScale) return;
    // Scales relative to the last value, which keeps the systems' own proportions: going from 2 to
    // 3 multiplies each by 1.5.
    float factor = lastScale != 0 ? scale / lastScale : scale;
    for (auto& s : managedParticleSystems)
        if (s) {
            s->scalingMode = ParticleScalingMode::Local;
            s->transform().setLocalScale(s->transform().localScale() * factor);
        }
    lastScale = scale;
}

void KivoEngineParticleQueue::OnEnable() {
    if (made_) particlePool.Clear();
    made_ = true;
    particlePool.Init(
        [this]() -> Ref<KivoEngineParticles> {
            // Without a source the new entry is empty, so Fetch can return null.
            if (!sourceParticles) return {};
            Node* parent = poolParentTransform ? &poolParentTransform->node() : nullptr;
            return Instantiate(*sourceParticles, parent);
        },
        [](Ref<KivoEngineParticles>& p) {
            if (p) Destroy(&p->node());
        },
        [this](Ref<KivoEngineParticles>& p) {
            if (!p) return;
            p->node().SetActive(true);
            KivoEngineParticles* instance = p.get();
            p->SetOnParticlesEndedCallback({instance, [this, instance] { Release(instance); }});
        },
        [](Ref<KivoEngineParticles>& p) {
            if (!p) return;
            p->node().SetActive(false);
            p->SetOnParticlesEndedCallback({});
        });
}

KivoEngineParticles* KivoEngineParticleQueue::Fetch() {
    if (!made_) OnEnable();
    return particlePool.Fetch().get();
}

void KivoEngineParticleQueue::Release(KivoEngineParticles* instance) {
    if (!made_) OnEnable();
    particlePool.Return(Ref<KivoEngineParticles>(instance));
}

void KivoEngineParticleQueue::SetTransformParent(Transform* parent) {
    poolParentTransform = parent;
    particlePool.PerformOnEach([parent](Ref<KivoEngineParticles>& p) {
        if (p) p->node().SetParent(parent ? &parent->node() : nullptr);
    });
}

void KivoEngineParticleQueue::InitializeCacheAndPrewarm(int count, Transform* parent) {
    if (!made_) OnEnable();
    // Set first, so the instances made below are created under the new parent.
    SetTransformParent(parent);
    // Tops the pool up to count; one that already holds that many gains nothing.
    while (particlePool.Count() < count) {
        Node* p = poolParentTransform ? &poolParentTransform->node() : nullptr;
        // Without a source the count could never be reached and the loop would not end.
        if (!sourceParticles) return;
        KivoEngineParticles* instance = Instantiate(*sourceParticles, p);
        instance->PrewarmParticles();
        Release(instance);
    }
}
