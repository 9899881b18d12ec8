/*
 * Runs the sounds, particles, lock opening and card reveal of level-map buttons, keeping no state
 * of its own. The caller passes in the scene objects, a lifetime to which the callbacks are bound,
 * and the delegates to run at the end. Whatever must happen later goes through a countdown timer
 * or a tween sequence. When the timer manager is absent, the waiting step is done at once, so a
 * caller still gets its completion. Sounds go through PlayCoreSound, which stays silent unless
 * both audio singletons exist.
 */
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"

#include <cmath>

#include <algorithm>

#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

void KivoSagaMapNodeButtonEffects::ToggleHighestLevelEffect(Lifetime& owner, const Ref<ParticleSystem>& effect,
                                                            bool show, bool hideImmediately) {
    if (!effect) return;
    if (show) {
        effect->node().SetActive(true);
    } else if (hideImmediately) {
        effect->node().SetActive(false);
    } else if (Ref<KivoTimerManager> timers = KivoTimerManager::instance()) {
        // The wait is what remains of the current cycle: with a duration of 2 and a time of 0.5,
        // the node is switched off 1.5 later. The callback holds its own reference and tests it,
        // because the effect may be gone by then.
        Ref<ParticleSystem> target = effect;
        timers->StartCountdownTimer(effect->duration - effect->time(), {&owner, [target](KivoTimerBase&) {
                                                                            if (target) target->node().SetActive(false);
                                                                        }});
    } else {
        effect->node().SetActive(false);
    }
}

bool KivoSagaMapNodeButtonEffects::DoesEffectRepeat(const Ref<ParticleSystem>& effect) {
    return effect && effect->looping;
}

void KivoSagaMapNodeButtonEffects::PlayLockOpening(Lifetime& owner, const Ref<ClipPlayer>& lockAnimation,
                                                   const Shared<AnimationClip>& lockAnimationClip,
                                                   float onCompleteDelay, Delegate<void()> onComplete) {
    // The clip must be added under the name before Play can find it by that name. Without a player
    // or a clip the animation is skipped, but the sound and the completion below still happen.
    if (lockAnimation && lockAnimationClip) {
        lockAnimation->AddClip(lockAnimationClip, "lockOpening");
        lockAnimation->Play("lockOpening");
    }
    Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance();
    // The challenge sound needs a displayed event view whose highest unlocked level is a challenge
    // level; in every other case, including no holiday manager, the ordinary unlock sound plays.
    const bool challenge =
        holiday && holiday->IsEventViewDisplayed() && holiday->IsChallengeLevel(holiday->highestUnlockedLevel());
    PlayCoreSound(challenge ? &KivoCoreAudioHooks::challengeLevelUnlockOpen : &KivoCoreAudioHooks::sagaMapUnlockOpen);
    // The clip's length counts even when there is no player: a clip of 1.2 with a delay of 0.3
    // completes after 1.5. Without a clip only the delay is waited.
    const float wait = (lockAnimationClip ? lockAnimationClip->length() : 0) + onCompleteDelay;
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    timers->StartCountdownTimer(
        wait, {&owner, [onComplete](KivoTimerBase&) { DelegateExtensions::InvokeNullCheck(onComplete); }});
}

void KivoSagaMapNodeButtonEffects::SampleClip(const Ref<ClipPlayer>& player, const Shared<AnimationClip>& clip,
                                              float time) {
    if (player && clip) clip->SampleAnimation(player->node(), time);
}

// The argument is a pointer to member, so callers can name a hook without holding the hooks
// object; it is resolved here only once that object is known to exist.
void KivoSagaMapNodeButtonEffects::PlayCoreSound(KivoAudioHook KivoCoreAudioHooks::*hook) {
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (hooks && audio) audio->PlayAudioHook(&((*hooks).*hook));
}

Shared<KivoTweenSequenceController> KivoSagaMapNodeButtonEffects::PlayDecorationReveal(
    Lifetime& owner, const KivoSagaMapDecorationCard& c, Vector3 P, Vector3 S, float spotRotation,
    float onCompleteDelay, Delegate<void()> onComplete, Delegate<void()> onSequenceEnded) {
    using TweenEasing = KivoTweenerBase::TweenEasing;
    // Only onComplete runs on this path. onSequenceEnded is not called and the result is null, so
    // callers must test the returned sequence.
    if (!c.front) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return nullptr;
    }
    // Brings the turn into the range above -180 up to 180, so the card takes the shorter way
    // round. fmod keeps the sign of its input: 270 becomes -90, -450 becomes -90 and then 270 and
    // -90 again, and 540 becomes 180.
    float z = std::fmod(spotRotation, 360.0f);
    if (z < 0) z += 360;
    if (z > 180) z -= 360;

    PlayCoreSound(&KivoCoreAudioHooks::sagaMapDecorationNodeUnlock);
    // The card is placed, shrunk to zero and straightened before its node is activated, so it
    // cannot appear for a moment in an earlier pose. The raised sorting order lasts until the
    // sequence completes.
    Transform& card = *c.front;
    card.setPosition(P);
    card.setLocalScale(Vector3::zero());
    card.setLocalRotation(Quaternion::identity());
    card.node().SetActive(true);
    Ref<SpriteRenderer> sprite(c.frontSprite);
    if (sprite) sprite->sortingOrder = KivoSagaMapDecorationCard::FRONT_ANIMATION_SORTING_LAYER;

    // Start times of the four stages, each counted from the start of the sequence and not from the
    // stage before. With the default card they are 0.3, 0.5, 1.1 and 1.8; changing one duration
    // moves all later stages.
    const float d1 = c.expandDelay;
    const float d2 = d1 + c.expandDuration + c.shrinkDelay;
    const float d3 = d2 + c.shrinkDuration + c.slingDelay;
    const float d4 = d3 + c.slingDuration;
    // Half-way point in x and y, with z set to 0: from (0, 0) to (4, 6) it is (2, 3, 0). The swing
    // ends here and the flight starts here, so both must use the same value.
    const Vector3 M{P.x + (S.x - P.x) * 0.5f, P.y + (S.y - P.y) * 0.5f, 0};
    // The swing leans against the coming turn: with a slingDegree of 4, a z of -90 gives +4 and a
    // z of 30 gives -4. fabs makes the sign of the configured value irrelevant, and a z of 0
    // counts as positive.
    const float tilt = z < 0 ? std::fabs(c.slingDegree) : -std::fabs(c.slingDegree);
    const Ref<Transform> target(&card);
    const Vector3 e{c.expandScale, c.expandScale, c.expandScale};
    const Vector3 rest{c.restScale, c.restScale, c.restScale};
    Ref<ParticleSystem> burst(c.burst);

    auto expand =
        KivoScaleTweener::GetPooledTween(Vector3::zero(), e, target, false, c.expandDuration, d1, c.expandEasing,
                                         {&owner, [burst] {
                                              if (burst) burst->Play();
                                              PlayCoreSound(&KivoCoreAudioHooks::sagaMapDecorationReveal);
                                          }});
    auto shrink = KivoScaleTweener::GetPooledTween(e, rest, target, false, c.shrinkDuration, d2, c.shrinkEasing);
    auto swing = KivoPositionTweener::GetPooledTween(P, M, target, true, c.slingDuration, d3, TweenEasing::BackIn);
    swing->onTweenBegan +=
        Delegate<void()>{&owner, [] { PlayCoreSound(&KivoCoreAudioHooks::sagaMapDecorationMovement); }};
    auto swingTurn = KivoRotationTweener::GetPooledTween(Vector3::zero(), {0, 0, tilt}, target, false, c.slingDuration,
                                                         d3, c.slingEasing);
    auto flight = KivoPositionTweener::GetPooledTween(M, S, target, true, c.flightDuration, d4, c.flightPositionEasing);
    auto flightTurn = KivoRotationTweener::GetPooledTween(Vector3::zero(), {0, 0, z}, target, false, c.flightDuration,
                                                          d4, c.flightRotationEasing);

    auto sequence = MakeShared<KivoTweenSequenceController>();
    sequence->AddTweeners({expand, shrink, swing, swingTurn, flight, flightTurn});
    // Both flags are ignored, so the sorting order is put back and onSequenceEnded runs whatever
    // values the sequence reports.
    sequence->onSequenceCompleted = {&owner, [sprite, onSequenceEnded](bool, bool) {
                                         if (sprite)
                                             sprite->sortingOrder =
                                                 KivoSagaMapDecorationCard::FRONT_DEFAULT_SORTING_LAYER;
                                         DelegateExtensions::InvokeNullCheck(onSequenceEnded);
                                     }};
    sequence->StartSequence();

    // With the default card the flight ends at 1.8 + 0.7 = 2.5. These timers run beside the
    // sequence, not from its completion, so they rely on the same stage times as the tweens.
    const float landing = d4 + c.flightDuration;
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) {
        // The sequence has already started and goes on playing; only the landing sound is dropped
        // and the completion brought forward.
        DelegateExtensions::InvokeNullCheck(onComplete);
        return sequence;
    }
    timers->StartCountdownTimer(
        landing + c.landingAudioDelay,
        {&owner, [](KivoTimerBase&) { PlayCoreSound(&KivoCoreAudioHooks::sagaMapDecorationCardLand); }});
    // A negative audio delay plays the sound early without moving the completion: at -0.2 the
    // sound comes at 2.3 and the completion at 2.5 plus its delay. A positive 0.3 moves both to
    // 2.8, before onCompleteDelay is added.
    timers->StartCountdownTimer(
        landing + std::max(c.landingAudioDelay, 0.0f) + onCompleteDelay,
        {&owner, [onComplete](KivoTimerBase&) { DelegateExtensions::InvokeNullCheck(onComplete); }});
    return sequence;
}
