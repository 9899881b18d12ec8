#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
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
    if (lockAnimation && lockAnimationClip) {
        lockAnimation->AddClip(lockAnimationClip, "lockOpening");
        lockAnimation->Play("lockOpening");
    }
    // TODO(events): challengeLevelUnlockOpen instead while the holiday manager's highest unlocked level is a challenge
    // level
    PlayCoreSound(&KivoCoreAudioHooks::sagaMapUnlockOpen);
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

void KivoSagaMapNodeButtonEffects::PlayCoreSound(KivoAudioHook KivoCoreAudioHooks::*hook) {
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (hooks && audio) audio->PlayAudioHook(&((*hooks).*hook));
}
