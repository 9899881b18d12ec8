#pragma once
#include <optional>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoBezierPath.h"
#include "ui/tweens/KivoTweenerBase.h"

class KivoGenericTweener;
class KivoSplinePath;
class SpriteRenderer;
class TrailRenderer;

/// The stretch of path from one level's node to the next, as both maps draw it: unfilled until the
/// level is reached, filled after, and filled with a moving head when it is reached before the
/// player's eyes. Both sprites lie under a sprite mask that the fill uncovers.
class KivoSagaMapPathSegmentBase : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapPathSegmentBase, Behaviour)
  public:
    Ref<TrailRenderer> trailRenderer;
    Ref<SpriteRenderer> unlockedPathSprite;
    Ref<SpriteRenderer> lockedPathSprite;
    Ref<KivoSplinePath> splinePath;

    void Init();
    void SetLockedState(bool locked);
    void SetPathColors(Color baseColor, Color filledColor);
    std::optional<KivoBezierPath> GetBezierPath() const;
    /// A tween that fills the segment, handed back unstarted.
    Shared<KivoGenericTweener> GetPathFillTween(float duration, float delay, KivoTweenerBase::TweenEasing easing,
                                                Delegate<void()> onComplete);
    void HandleCleanupPathFillTween();

  protected:
    /// Whether the unfilled path stays drawn under the filled one.
    virtual bool KeepsLockedPath() const { return false; }
};
