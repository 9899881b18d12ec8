/*
 * Provides two particle-style celebrations: one plays an effect template in place of the cards,
 * the other throws the cards themselves about. The first hides the cards, then ends when its timer
 * runs out or its particles die, and a gentle cancel gives live particles time to fade. The second
 * builds on the cascade: Initialize draws random launch values, BeginAnimation gathers the cards
 * in the middle and DoPerformanceUpdate integrates their flight step by step. Both are reached
 * through builders registered during static initialisation.
 */
#include "celebrations/cards/KivoWinningAnimationParticles.h"

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoVector3Tweener.h"

namespace {

using Object = KivoWinningAnimationObject;
using Built = Shared<KivoWinningAnimationBase>;

const KivoWinningAnimationRegistration registration{[] {
    Object::RegisterAnimType(Object::AnimType::PARTICLES, [](const Object& o, const Object::BuildArgs& a) -> Built {
        return MakeShared<KivoWinningAnimationParticles>(o.particleDuration, o.particleCancelDuration,
                                                         o.prefabToInstantiate, o.ignoreAnimationDelay, a.deck,
                                                         a.playfieldRect, a.screenRect, a.cardRect);
    });
    Object::RegisterHardCodedAnimType(
        Object::HardCodedAnimType::SIMPLE_PARTICLE_EXPLOSION, [](const Object&, const Object::BuildArgs& a) -> Built {
            return MakeShared<KivoWinningAnimationSimpleParticles>(a.deck, a.playfieldRect, a.screenRect, a.cardRect);
        });
}};

}  // namespace

// ---- a ready-made effect

KivoWinningAnimationParticles::KivoWinningAnimationParticles(
    float argDuration, float argCancelDuration, const KivoStringBackedSceneObjectAsset& argParticleTemplate,
    bool argIgnoreAnimationDelay, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationBase(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect),
      prefabParticleSystem(argParticleTemplate.LoadFromResources<Template>()),
      estimatedDuration(argDuration),
      estimatedCancelDuration(argCancelDuration) {
    setIgnoreAnimationDelay(argIgnoreAnimationDelay);
}

KivoWinningAnimationParticles::~KivoWinningAnimationParticles() {
    // The timer's callback captures this and calls Cleanup, so it must not fire once the object is
    // gone.
    if (cancelTimer) cancelTimer->Stop();
}

void KivoWinningAnimationParticles::StartSequence(Action onComplete) {
    // A start during a run is ignored, and its onComplete is dropped with it.
    if (isRunning()) return;
    KivoWinningAnimationBase::StartSequence(std::move(onComplete));
    setIsRunning(true);
    if (prefabParticleSystem) {
        Transform* parent = deck ? deck->transform().parent() : nullptr;
        if (Node* copy = Instantiate(prefabParticleSystem, parent ? &parent->node() : nullptr)) {
            instantiatedParticles = copy;
            // If the copy contains no particle system this stays null; DoUpdate then does nothing
            // and the end is left to the timer.
            particleSystemToCheck = copy->GetComponentInChildren<ParticleSystem>(true);
            if (particleSystemToCheck) particleSystemToCheck->Play(true);
        }
    } else {
        // Nothing to play: the run only waits out its duration.
        KivoLogger::LogWarning("The particle celebration has no effect template");
    }
    // Runs with or without an effect, so a missing template still leads to an end. DoUpdate can
    // finish sooner if the particles die first.
    StartAnimationTimer(estimatedDuration);
    for (const Ref<KivoCard>& card : cards)
        if (card) card->SetVisibility(false, true);
    if (instantiatedParticles)
        if (Camera* camera = instantiatedParticles->GetComponent<Camera>()) {
            Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
            KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
            if (logic && logic->showingCollectionPopupFlag) camera->depth = 0;
        }
}

void KivoWinningAnimationParticles::DoUpdate(KivoTimeVals timeVals) {
    (void)timeVals;
    if (!isRunning() || !particleSystemToCheck) return;
    if (!particleSystemToCheck->IsAlive(true)) {
        // The particles ended before the estimate, so the timer is stopped before Cleanup;
        // otherwise it would go on counting for a finished run.
        if (animTimer) animTimer->Stop();
        Cleanup(true);
    }
}

// An immediate cancel cleans up at once. Otherwise emission stops, the particles already in the
// air live on, and Cleanup follows after GetCancelDuration.
void KivoWinningAnimationParticles::CancelSequence(bool performCallback, bool immediate) {
    if (immediate) {
        Cleanup(performCallback);
        return;
    }
    if (particleSystemToCheck) particleSystemToCheck->Stop(true, ParticleStopBehavior::StopEmitting);
    // A repeated cancel replaces the pending timer, so the wait starts over and the latest
    // performCallback counts.
    if (cancelTimer) cancelTimer->Stop();
    cancelTimer = MakeShared<KivoCountdownTimer>(
        GetCancelDuration(), KivoTimerBase::OnTimerCompleteCallback{
                                 this, [this, performCallback](KivoTimerBase&) { Cleanup(performCallback); }});
    cancelTimer->Start();
}

void KivoWinningAnimationParticles::Cleanup(bool performCallback) {
    KivoWinningAnimationBase::Cleanup(performCallback);
    // The template is released too, so a later StartSequence on this object would find no effect
    // and only wait out its duration.
    prefabParticleSystem = nullptr;
    particleSystemToCheck = nullptr;
    if (instantiatedParticles) Destroy(instantiatedParticles);
    instantiatedParticles = nullptr;
    if (cancelTimer) cancelTimer->Stop();
    cancelTimer = nullptr;
}

// ---- the cards as particles

KivoWinningAnimationSimpleParticles::KivoWinningAnimationSimpleParticles(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                                         Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    autoAdjustCoordScale = false;
    beginInBetweenCardDelay = 0.02f;
    beginCardDuration = 0.3f;
    beginDuration = 1.0f;
    performanceDuration = 3.0f;
    endDuration = 1.0f;
}

void KivoWinningAnimationSimpleParticles::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                                     Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    cardDestinations.clear();
    cardDestinations.reserve(cards.size());
    cardParticles.clear();
    // Speeds and gravity scale with the playfield, so the flight has the same shape at each size.
    // With a height of 800, gravity is -800 and the upward speed lies between 400 and 1600; the
    // slowest card rises about 100 and is back at launch height after 1, the fastest rises about
    // 1600 and needs 4.
    gravity = -playfieldRect.height;
    minStartSpeedX = 0.1f * playfieldRect.width;
    maxStartSpeedX = 0.9f * playfieldRect.width;
    minStartSpeedY = 0.5f * playfieldRect.height;
    maxStartSpeedY = 2.0f * playfieldRect.height;
    Random& random = Random::shared();
    Vector2 centre = playfieldRect.center();
    burstCentre = {centre.x, centre.y, 0};
    for (const Ref<KivoCard>& card : cards) {
        KivoWinningAnimationCardDestination d;
        d.card = card;
        d.position = {centre.x, centre.y, 0};
        d.scale = {0.3f, 0.3f, 0.3f};
        CardParticle p;
        float vx = random.Range(minStartSpeedX, maxStartSpeedX);
        // The sign is drawn separately from the size, so each card drifts sideways by at least the
        // minimum speed, to either side.
        if (random.Value01() < 0.5f) vx = -vx;
        float vy = random.Range(minStartSpeedY, maxStartSpeedY);
        p.rotationStrength = random.Range(minRotationStrength, maxRotationStrength);
        if (random.Value01() < 0.5f) p.rotationStrength = -p.rotationStrength;
        p.delay = random.Range(0.0f, 0.5f);
        p.velocity = {vx, vy, 0};
        // Stored before the push, so it is the index the entry below will get. Null cards get
        // entries as well.
        p.destination = cardDestinations.size();
        cardParticles.push_back(p);
        cardDestinations.push_back(std::move(d));
    }
}

void KivoWinningAnimationSimpleParticles::BeginAnimation() {
    KivoWinningAnimationCascade::BeginAnimation();
    for (auto& d : cardDestinations) {
        if (!d.card) continue;
        Transform& t = d.card->transform();
        // Destinations are kept in playfield coordinates, while the cards are placed relative to
        // the burst centre, so at launch this gives (0, 0, 0).
        t.setLocalPosition(d.position - burstCentre);
        t.setLocalRotation(d.rotation);
        t.setLocalScale(d.scale);
    }
}

void KivoWinningAnimationSimpleParticles::DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
    (void)elapsedPerformanceTime;
    for (CardParticle& p : cardParticles) {
        // The step that uses up the delay does not move the card yet: a delay of 0.05 with steps
        // of 0.02 falls to 0.03, 0.01 and -0.01, and flight starts on the fourth step.
        if (p.delay > 0) {
            p.delay -= deltaTime;
            continue;
        }
        KivoWinningAnimationCardDestination& d = cardDestinations[p.destination];
        p.velocity.y += gravity * deltaTime;
        // Uses the velocity already updated by gravity. The result is written back to the
        // destination, which thus holds the card's present place and not a fixed target.
        d.position = d.position + p.velocity * deltaTime;
        d.rotation = d.rotation * Quaternion::AngleAxis(p.rotationStrength * deltaTime, Vector3(0, 0, 1));
        if (!d.card) continue;
        d.card->transform().SetLocalPositionAndRotation(d.position - burstCentre, d.rotation);
    }
}

Shared<KivoPositionTweener> KivoWinningAnimationSimpleParticles::MoveCardToEndPosition(
    KivoWinningAnimationCardDestination& cardDestination) {
    if (!cardDestination.card) return nullptr;
    Transform& t = cardDestination.card->transform();
    Vector3 from = t.localPosition();
    // The fall starts from wherever the flight left the card and covers one and a half playfield
    // heights, 1200 for a height of 800.
    return AnimateToPosition(from, {from.x, from.y - 1.5f * playfieldRect.height, from.z}, &t, endDuration, 0,
                             TweenEasing::Linear);
}
