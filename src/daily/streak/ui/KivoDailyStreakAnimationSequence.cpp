/*
 * Runs the streak screen as one step of a chain and reports its end through a stored callback.
 * StartSequence stores it, and either the screen's end or a cancel takes it out again; with no UI
 * manager the step ends at once, so the chain goes on.
 */
#include "daily/streak/ui/KivoDailyStreakAnimationSequence.h"

#include "ui/manager/KivoUIManager.h"

void KivoDailyStreakAnimationSequence::StartSequence(Action argOnComplete) {
    onSequenceComplete = std::move(argOnComplete);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) {
        OnAnimationComplete();
        return;
    }
    Action done{this, &KivoDailyStreakAnimationSequence::OnAnimationComplete};
    ui->ShowDailyStreakEndGameController([done] { done(); });
}

void KivoDailyStreakAnimationSequence::OnAnimationComplete() {
    // Emptied before the call, so a callback that leads back here finds nothing to run.
    Action callback = std::move(onSequenceComplete);
    onSequenceComplete = nullptr;
    if (callback.isSet()) callback();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissDailyStreakEndGameController();
}

void KivoDailyStreakAnimationSequence::CancelSequence(bool argPerformCallback, bool) {
    if (!argPerformCallback) onSequenceComplete = nullptr;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissDailyStreakEndGameController();
    if (argPerformCallback) {
        Action callback = std::move(onSequenceComplete);
        onSequenceComplete = nullptr;
        if (callback.isSet()) callback();
    }
}
