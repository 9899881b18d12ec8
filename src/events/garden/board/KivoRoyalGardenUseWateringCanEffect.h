#pragma once
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "util/containers/KivoPool.h"

class AnimationClip;
class ClipPlayer;
class Template;
class KivoTweenerBase;

/// The can pouring over a tapped cell. All instances share one pool that outlives the screens;
/// its root is made again when a scene reset took it.
class KivoRoyalGardenUseWateringCanEffect : public Behaviour {
    CORVANE_OBJECT(KivoRoyalGardenUseWateringCanEffect, Behaviour)
  public:
    using Pool = KivoPool<Ref<KivoRoyalGardenUseWateringCanEffect>>;

    Ref<ClipPlayer> animationComponent;
    Shared<AnimationClip> useAnimation;

    // ---- runtime
    Shared<KivoTweenerBase> animTweener;
    bool isEffectInPool = false;

    virtual std::string effectName() const { return "Effect"; }
    virtual int initialPoolCount() const { return 1; }
    Shared<Template> GetEffectTemplate() const;

    /// Makes the pool on first use (or when its root died).
    static Ref<KivoRoyalGardenUseWateringCanEffect> FetchEffectInstance();
    static Pool* effectPool();
    static void InitializePool();

    void PlayEffect(Vector3 worldPosition, Delegate<void()> onComplete);
    /// Ends the tween at once, at its end, with its callbacks; the finish follows at its cleanup.
    void EndEffect();
    /// Never pools an instance twice.
    void ReturnToPool();

  private:
    void FinishEffect(Delegate<void()> onComplete);
};
