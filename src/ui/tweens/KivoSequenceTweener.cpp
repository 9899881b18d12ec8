/*
 * Plays a whole sequence behind the interface of one tweener. Without a delay the sequence starts
 * as soon as the tween is scheduled, otherwise when onTweenBegan fires. Completion and cleanup
 * both lead to CancelSequenceTweener, which lets go of the sequence, so only the first of them
 * acts.
 */
#include "ui/tweens/KivoSequenceTweener.h"

KivoSequenceTweener::KivoSequenceTweener(Shared<KivoTweenSequenceController> sequence, float delay) {
    // The base Init is left out on purpose: the wrapper never holds the frame-rate limiter.
    if (!sequence) {
        EndTween(false, true);
        return;
    }
    tweenSequence = std::move(sequence);
    setDelay(delay);
    setDuration(tweenSequence->CalculateTotalDuration());
    onTweenBegan.Add({this, [this] {
                          if (!tweenCompleted() && tweenSequence && !tweenSequence->isPlaying()) StartWrappedSequence();
                      }});
    onTweenCompleted.Add({this, [this] { CancelSequenceTweener(false, true); }});
    onTweenCleanup.Add({this, [this](KivoTweenerBase&) { CancelSequenceTweener(false, true); }});
}

void KivoSequenceTweener::OnTweenScheduledToStart() {
    if (delay() <= 0 && tweenSequence && !tweenCompleted() && !tweenSequence->isPlaying()) StartWrappedSequence();
}

void KivoSequenceTweener::StartWrappedSequence() {
    startedSequence_ = true;
    tweenSequence->StartSequence();
}

bool KivoSequenceTweener::IsTweenReadyToEnd() {
    if (!tweenSequence) return true;
    // Below a factor of 1 this holds nothing back; from 1 on, a sequence still playing keeps the
    // tween open.
    return !(tweenFactor() >= 1 && tweenSequence->isPlaying());
}

void KivoSequenceTweener::CancelSequenceTweener(bool isUndoCancel, bool callTweenersOnComplete) {
    if (!tweenSequence) return;
    // Taken out of the member before the calls, so a callback that comes back here returns at
    // once.
    auto sequence = std::move(tweenSequence);
    tweenSequence.reset();
    // A sequence that was started and has already stopped needs neither branch.
    if (sequence->isPlaying())
        sequence->CancelSequence(isUndoCancel, callTweenersOnComplete, false);
    else if (!startedSequence_)
        sequence->ForceCleanupSequence(true, isUndoCancel);
}

void KivoSequenceTweener::CleanupTweenForReuse() {
    KivoTweenerBase::CleanupTweenForReuse();
    tweenSequence.reset();
    startedSequence_ = false;
}
