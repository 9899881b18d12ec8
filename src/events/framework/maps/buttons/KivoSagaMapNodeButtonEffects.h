#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "util/audio/KivoAudioHook.h"

class AnimationClip;
class ClipPlayer;
class KivoCoreAudioHooks;
class ParticleSystem;

/// What the level-map buttons of both maps share: the current level's effect, the lock that
/// opens on unlock, and the core sounds they play.
class KivoSagaMapNodeButtonEffects {
  public:
    /// Shown at once; hidden at once, or once the running cycle of the effect has finished.
    static void ToggleHighestLevelEffect(Lifetime& owner, const Ref<ParticleSystem>& effect, bool show,
                                         bool hideImmediately);
    static bool DoesEffectRepeat(const Ref<ParticleSystem>& effect);
    /// Plays the lock's opening and its sound; completes after the clip's length and the delay.
    static void PlayLockOpening(Lifetime& owner, const Ref<ClipPlayer>& lockAnimation,
                                const Shared<AnimationClip>& lockAnimationClip, float onCompleteDelay,
                                Delegate<void()> onComplete);
    /// Writes the clip's pose at that time on the player's node (0: closed, its length: open).
    static void SampleClip(const Ref<ClipPlayer>& player, const Shared<AnimationClip>& clip, float time);
    static void PlayCoreSound(KivoAudioHook KivoCoreAudioHooks::*hook);
};
