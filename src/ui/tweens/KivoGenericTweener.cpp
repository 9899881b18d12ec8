/*
 * Holds the two constructors that adapt their arguments to Init: one wraps a float action, the
 * other passes no function and a duration of 0, which leaves just the delay and the completion
 * callback.
 */
#include "ui/tweens/KivoGenericTweener.h"

#include "util/extensions/DelegateExtensions.h"

KivoGenericTweener::KivoGenericTweener(FloatAction argAction, float argDuration, float argDelay,
                                       TweenEasing argEasingStyle, OnTweenCompletedCallback argOnComplete,
                                       PlayStyle argPlayStyle, Shared<AnimationCurve> argAnimCurve, float argRuntime) {
    // The finished flag is dropped, as the action takes just the factor. The wrapper itself is
    // never empty, so a missing action is left to InvokeNullCheck and not to the test in
    // PerformTween.
    Init([action = std::move(argAction)](float f, bool) { DelegateExtensions::InvokeNullCheck(action, f); },
         argDuration, argDelay, argEasingStyle, std::move(argOnComplete), argPlayStyle, std::move(argAnimCurve),
         argRuntime);
}

KivoGenericTweener::KivoGenericTweener(float argDelay, OnTweenCompletedCallback argOnComplete) {
    Init(nullptr, 0, argDelay, TweenEasing::Linear, std::move(argOnComplete), PlayStyle::Once, nullptr);
}
