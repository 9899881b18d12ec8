/*
 * Poses a clip player from a tween's eased factor instead of letting the player run the clip. The
 * constructors here and GetPooledTween all lead to Init, which picks the clip, settles the
 * duration and hands the timing to the base class. PerformTween then samples the clip once per
 * step, with the factor as normalized time. ReturnToPool cleans the object before handing it back,
 * so a pooled tweener has to go through Init again before use.
 */
#include "ui/tweens/KivoEngineAnimationTweener.h"

#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"

// Passes -1 as the duration, which Init replaces with the clip's length.
KivoEngineAnimationTweener::KivoEngineAnimationTweener(Ref<ClipPlayer> argTarget, Shared<AnimationClip> argClip,
                                                       float argDelay, TweenEasing argEasingStyle,
                                                       OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle,
                                                       Shared<AnimationCurve> argAnimCurve) {
    Init(std::move(argTarget), std::move(argClip), -1, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
         std::move(argAnimCurve));
}

// A duration other than the clip's length changes the speed: a clip of length 2 over a duration of
// 4 runs at half speed, because PerformTween works in normalized time.
KivoEngineAnimationTweener::KivoEngineAnimationTweener(Ref<ClipPlayer> argTarget, Shared<AnimationClip> argClip,
                                                       float argDuration, float argDelay, TweenEasing argEasingStyle,
                                                       OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle,
                                                       Shared<AnimationCurve> argAnimCurve) {
    Init(std::move(argTarget), std::move(argClip), argDuration, argDelay, argEasingStyle, std::move(argOnComplete),
         argPlayStyle, std::move(argAnimCurve));
}

KivoEngineAnimationTweener::KivoEngineAnimationTweener(Ref<ClipPlayer> argTarget, float argDelay,
                                                       TweenEasing argEasingStyle,
                                                       OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle,
                                                       Shared<AnimationCurve> argAnimCurve) {
    Init(std::move(argTarget), nullptr, -1, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
         std::move(argAnimCurve));
}

KivoEngineAnimationTweener::KivoEngineAnimationTweener(Ref<ClipPlayer> argTarget, float argDuration, float argDelay,
                                                       TweenEasing argEasingStyle,
                                                       OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle,
                                                       Shared<AnimationCurve> argAnimCurve) {
    Init(std::move(argTarget), nullptr, argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
         std::move(argAnimCurve));
}

Shared<KivoEngineAnimationTweener> KivoEngineAnimationTweener::GetPooledTween(
    Ref<ClipPlayer> argTarget, Shared<AnimationClip> argClip, float argDelay, TweenEasing argEasingStyle,
    OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve) {
    auto t = pool().Fetch();
    // The same choice as in Init, tested before the arguments are moved away: a given clip is
    // enough, even with no target; otherwise the player needs a default clip. Callers have to
    // handle the null result.
    if (!argClip && !(argTarget && argTarget->clip)) {
        KivoLogger::LogError("Failed to create animation tweener. No clip and no default clip on animation");
        return nullptr;
    }
    t->Init(std::move(argTarget), std::move(argClip), -1, argDelay, argEasingStyle, std::move(argOnComplete),
            argPlayStyle, std::move(argAnimCurve));
    return t;
}

void KivoEngineAnimationTweener::Init(Ref<ClipPlayer> argTarget, Shared<AnimationClip> argClip, float argDuration,
                                      float argDelay, TweenEasing argEasingStyle,
                                      OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle,
                                      Shared<AnimationCurve> argAnimCurve) {
    target_ = std::move(argTarget);
    // Keeps the player from starting a clip on its own, since PerformTween sets the pose; nothing
    // in this class turns it back on.
    if (target_) target_->playAutomatically = false;
    Shared<AnimationClip> chosen;
    if (argClip) {
        chosen = std::move(argClip);
        // Registers the clip with the player, because PerformTween looks up its state by name.
        // argClip has been moved from, so chosen is used from here on.
        if (target_) target_->AddClip(chosen);
    } else if (target_ && target_->clip) {
        chosen = target_->clip;
    } else {
        KivoLogger::LogError("[KivoEngineAnimationTweener] The animation clip is missing.");
    }
    animationClip = chosen;
    // Only a negative duration means the clip's length; 0 stays 0. Without a clip, a negative one
    // becomes 0.
    if (argDuration < 0) argDuration = animationClip ? animationClip->length() : 0.0f;
    KivoTweenerBase::Init(argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
                          std::move(argAnimCurve));
}

void KivoEngineAnimationTweener::PerformTween(float f, bool) {
    if (!target_) return;
    if (target_->clip != animationClip) target_->clip = animationClip;
    const std::string name = animationClip ? animationClip->name() : std::string();
    ClipState* state = animationClip ? target_->state(name) : nullptr;
    if (!state) {
        KivoLogger::LogError("Failed to get state for: " + name);
        return;
    }
    // The state is switched on at full weight just for this one Sample, then off again so that the
    // player doesn't advance or blend it between steps. With f at 0.25, a clip of length 2 is
    // sampled at 0.5.
    state->enabled = true;
    state->weight = 1;
    state->setNormalizedTime(f);
    target_->Sample();
    state->enabled = false;
}

void KivoEngineAnimationTweener::ReturnToPool() {
    CleanupTweenForReuse();
    if (auto me = self().As<KivoEngineAnimationTweener>()) pool().Return(me);
}

void KivoEngineAnimationTweener::CleanupTweenForReuse() {
    KivoTweenerBase::CleanupTweenForReuse();
    // Drops the target so that a tweener waiting in the pool doesn't refer to it.
    target_.reset();
}
