#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "util/audio/KivoAudioHook.h"

class AnimationClip;
class ClipPlayer;
class KivoCoreAudioHooks;
class KivoTweenSequenceController;
class ParticleSystem;
class SpriteRenderer;
class Transform;

/// A decoration node's card and how it is revealed, as both maps' decoration buttons hold them.
struct KivoSagaMapDecorationCard {
    using TweenEasing = KivoTweenerBase::TweenEasing;
    static constexpr int FRONT_DEFAULT_SORTING_LAYER = 7;
    static constexpr int FRONT_ANIMATION_SORTING_LAYER = 15;

    Transform* front = nullptr;
    SpriteRenderer* frontSprite = nullptr;
    ParticleSystem* burst = nullptr;
    float expandScale = 1.5f, expandDuration = 0.2f, expandDelay = 0.3f;
    TweenEasing expandEasing = TweenEasing::Linear;
    float restScale = 1.2f, shrinkDuration = 0.2f, shrinkDelay = 0;
    TweenEasing shrinkEasing = TweenEasing::Linear;
    float slingDuration = 0.7f, slingDelay = 0.4f, slingDegree = 4;
    TweenEasing slingEasing = TweenEasing::ExpoOut;
    float flightDuration = 0.7f;
    TweenEasing flightPositionEasing = TweenEasing::ExpoOut, flightRotationEasing = TweenEasing::ExpoOut;
    float landingAudioDelay = -0.2f;
};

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
    /// The card grows out of the node at `nodePosition`, settles, swings half-way and flies onto a
    /// spot at `spotPosition` turned by `spotRotation` degrees; `onSequenceEnded` runs when its
    /// tweens end, `onComplete` after the landing and the delay. Without a card it completes at once.
    static Shared<KivoTweenSequenceController> PlayDecorationReveal(
        Lifetime& owner, const KivoSagaMapDecorationCard& card, Vector3 nodePosition, Vector3 spotPosition,
        float spotRotation, float onCompleteDelay, Delegate<void()> onComplete, Delegate<void()> onSequenceEnded);
};
