/*
 * Runs the two queue steps and settles how each reports its end. A start stores the completion
 * action, the countdown or the work triggers it, and a cancel may trigger it early. The work step
 * takes its actions out of the members before calling them, since a call may come back into the
 * step.
 */
#include "ui/tweens/KivoSequenceSteps.h"

#include "core/timers/KivoTimerManager.h"
#include "util/extensions/DelegateExtensions.h"

void KivoSequencableTimer::StartSequence(Action argOnComplete) {
    onCompleteCallback = std::move(argOnComplete);
    if (auto timers = KivoTimerManager::instance())
        timer = timers->StartCountdownTimer(duration, {this, [this](KivoTimerBase&) { RunCompletion(); }});
}

void KivoSequencableTimer::RunCompletion() { DelegateExtensions::InvokeNullCheck(onCompleteCallback); }

void KivoSequencableTimer::CancelSequence(bool argPerformCallback, bool) {
    // Stopped first, so that the countdown does not complete the step again after the cancel.
    if (timer) timer->Stop();
    if (argPerformCallback) RunCompletion();
}

void KivoSequenceableAction::RunCleanup(bool interrupted) {
    // Emptied before the call, so a cleanup that cancels the step again does not run twice.
    auto cleanup = std::move(cleanupAction);
    cleanupAction = nullptr;
    if (cleanup) cleanup(interrupted);
}

void KivoSequenceableAction::StartSequence(Action argOnComplete) {
    // Each run has a "done" of its own: the queue's completion, after the cleanup, once.
    onCompleteCallback = Action{this, [this, queueDone = std::move(argOnComplete)] {
                                    RunCleanup(_isInterrupted);
                                    // Copied because clearing the member can destroy this lambda
                                    // and its captures.
                                    auto done = queueDone;
                                    // The queue may drop or restart this step once told: touch nothing after.
                                    onCompleteCallback = nullptr;
                                    done();
                                }};
    if (sequencedAction) sequencedAction(onCompleteCallback);
}

void KivoSequenceableAction::CancelSequence(bool argPerformCallback, bool) {
    _isInterrupted = true;
    if (argPerformCallback) {
        // The local keeps the action alive while it clears the member itself.
        auto done = std::move(onCompleteCallback);
        onCompleteCallback = nullptr;
        done();
    } else {
        RunCleanup(true);
    }
}

void KivoSequenceableAction::SkipSequence() {
    _isInterrupted = true;
    RunCleanup(true);
}
