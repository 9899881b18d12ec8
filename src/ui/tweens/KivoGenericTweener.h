/*
 * Runs a caller's function with the eased factor and a finished flag on each step of a tween. Each
 * constructor with arguments ends in Init, which gives the timing to the base class and stores the
 * function. PerformTween then calls that function, or does nothing when there is none.
 */
#pragma once
#include <functional>

#include "ui/tweens/KivoTweenerBase.h"

/// Hands the eased factor to a function: the tween of anything that has no tweener of its own,
/// and, without a function, a pure delay.
class KivoGenericTweener : public KivoTweenerBase {
  public:
    using PerformTweenFunction = std::function<void(float factor, bool isFinished)>;
    using FloatAction = Delegate<void(float)>;

    // Leaves the function empty; Init can supply it and the timing later.
    KivoGenericTweener() = default;
    explicit KivoGenericTweener(PerformTweenFunction argFunction, float argDuration = 1, float argDelay = 0,
                                TweenEasing argEasingStyle = TweenEasing::Linear,
                                OnTweenCompletedCallback argOnComplete = nullptr,
                                PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr,
                                float argRuntime = NO_RUNTIME_LIMIT) {
        Init(std::move(argFunction), argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
             std::move(argAnimCurve), argRuntime);
    }
    /// The action's exception is logged and goes no further.
    explicit KivoGenericTweener(FloatAction argAction, float argDuration = 1, float argDelay = 0,
                                TweenEasing argEasingStyle = TweenEasing::Linear,
                                OnTweenCompletedCallback argOnComplete = nullptr,
                                PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr,
                                float argRuntime = NO_RUNTIME_LIMIT);
    /// A pure delay: completes when the delay has run out.
    explicit KivoGenericTweener(float argDelay, OnTweenCompletedCallback argOnComplete = nullptr);

    void Init(PerformTweenFunction argFunction, float argDuration = 1, float argDelay = 0,
              TweenEasing argEasingStyle = TweenEasing::Linear, OnTweenCompletedCallback argOnComplete = nullptr,
              PlayStyle argPlayStyle = PlayStyle::Once, Shared<AnimationCurve> argAnimCurve = nullptr,
              float argRuntime = NO_RUNTIME_LIMIT) {
        // Needs the qualified name, because the Init of this class hides the base one.
        KivoTweenerBase::Init(argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle,
                              std::move(argAnimCurve), argRuntime);
        tweenUpdateFunction = std::move(argFunction);
    }

    // Public, so it can be swapped between steps; the next step calls the new one.
    PerformTweenFunction tweenUpdateFunction;

  protected:
    void PerformTween(float argTweenFactor, bool argIsFinished) override {
        // An empty std::function throws when called, so this test is what lets a pure delay run
        // through its steps. Exceptions from the function itself aren't caught here.
        if (tweenUpdateFunction) tweenUpdateFunction(argTweenFactor, argIsFinished);
    }
};
