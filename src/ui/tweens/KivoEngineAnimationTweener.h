#pragma once
#include "ui/tweens/KivoTweenerBase.h"

class AnimationClip;
class ClipPlayer;

/// Plays a clip by sampling it at the eased factor, so a designed clip runs on game time with the
/// tweens' easing, delay, play styles and callbacks. The player is never left playing.
class KivoEngineAnimationTweener : public KivoTweenerBase, public KivoITargetTweener<ClipPlayer> {
  public:
    static KivoPool<Shared<KivoEngineAnimationTweener>>& pool() {
        return KivoTweenerPool<KivoEngineAnimationTweener>();
    }

    KivoEngineAnimationTweener() = default;
    /// The clip's length, or with a duration (negative: the clip's length).
    KivoEngineAnimationTweener(Ref<ClipPlayer> argTarget, Shared<AnimationClip> argClip, float argDelay = 0,
                               TweenEasing argEasingStyle = TweenEasing::Linear,
                               OnTweenCompletedCallback argOnComplete = nullptr,
                               PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr);
    KivoEngineAnimationTweener(Ref<ClipPlayer> argTarget, Shared<AnimationClip> argClip, float argDuration,
                               float argDelay, TweenEasing argEasingStyle = TweenEasing::Linear,
                               OnTweenCompletedCallback argOnComplete = nullptr,
                               PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr);
    /// The player's default clip, for its length or a given duration.
    explicit KivoEngineAnimationTweener(Ref<ClipPlayer> argTarget, float argDelay = 0,
                                        TweenEasing argEasingStyle = TweenEasing::Linear,
                                        OnTweenCompletedCallback argOnComplete = nullptr,
                                        PlayStyle argPlayStyle = PlayStyle::Once,
                                        Shared<AnimationCurve> argAnimCurve = nullptr);
    KivoEngineAnimationTweener(Ref<ClipPlayer> argTarget, float argDuration, float argDelay,
                               TweenEasing argEasingStyle = TweenEasing::Linear,
                               OnTweenCompletedCallback argOnComplete = nullptr,
                               PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr);

    /// None (logged) when there is neither a clip nor a default clip.
    static Shared<KivoEngineAnimationTweener> GetPooledTween(Ref<ClipPlayer> argTarget, Shared<AnimationClip> argClip,
                                                             float argDelay = 0,
                                                             TweenEasing argEasingStyle = TweenEasing::Linear,
                                                             OnTweenCompletedCallback argOnComplete = nullptr,
                                                             PlayStyle argPlayStyle = PlayStyle::Once,
                                                             Shared<AnimationCurve> argAnimCurve = nullptr);
    void ReturnToPool() override;
    void CleanupTweenForReuse() override;

    Ref<ClipPlayer> target() const override { return target_; }
    void setTarget(Ref<ClipPlayer> v) { target_ = std::move(v); }
    Shared<AnimationClip> animationClip;

  protected:
    void Init(Ref<ClipPlayer> argTarget, Shared<AnimationClip> argClip, float argDuration, float argDelay,
              TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle,
              Shared<AnimationCurve> argAnimCurve);
    void PerformTween(float f, bool finished) override;

    Ref<ClipPlayer> target_;
};
