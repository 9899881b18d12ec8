/*
 * Runs an optional delay, then the header's completion animation, then the cleanup and the
 * caller's callback. Each step starts the next, and a missing header skips straight to the end so
 * that the callback still runs.
 */
#include "goals/objective/KivoObjectiveAchievedSequence.h"

#include <exception>

#include "core/timers/KivoTimerBase.h"
#include "engine/base/Log.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"

KivoObjectiveAchievedSequence::KivoObjectiveAchievedSequence() : uiManager(KivoUIManager::instance()) {}

KivoObjectiveAchievedSequence::KivoObjectiveAchievedSequence(float delay)
    : uiManager(KivoUIManager::instance()), delaySeconds(delay) {}

void KivoObjectiveAchievedSequence::StartSequence(Action argOnComplete) {
    onComplete_ = std::move(argOnComplete);
    // With a delay of 0 or less and no header, the callback runs before StartSequence returns.
    if (delaySeconds > 0) {
        delayTimer = MakeShared<KivoCountdownTimer>(
            delaySeconds, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { PlayCompletion(); }});
        delayTimer->Start();
        return;
    }
    PlayCompletion();
}

void KivoObjectiveAchievedSequence::PlayCompletion() {
    delayTimer = nullptr;
    KivoHeaderController* header = uiManager ? uiManager->inGameHeader.get() : nullptr;
    if (!header) {
        OnCompletionFinished();
        return;
    }
    header->SetObjectiveDisplayAchievedState(true);
    header->PlayObjectiveCompleteAnimation({this, &KivoObjectiveAchievedSequence::OnCompletionFinished});
}

void KivoObjectiveAchievedSequence::OnCompletionFinished() {
    if (uiManager) {
        uiManager->HidePlayfieldBannerAds(true);
        // The header is fetched again because it may have gone while the animation played.
        if (KivoHeaderController* header = uiManager->inGameHeader.get()) {
            header->CleanUpObjectiveCompleteAnimation();
            header->SetObjectiveContainerVisibility(false);
        }
    }
    // The callback is moved out and the member cleared before the call, so a repeated finish
    // cannot run it twice, and one that starts the sequence again keeps its new callback.
    Action done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (!done.isSet()) return;
    try {
        done();
    } catch (const std::exception& e) {
        Log::Exception(e, "KivoObjectiveAchievedSequence.OnCompletionFinished");
    }
}
