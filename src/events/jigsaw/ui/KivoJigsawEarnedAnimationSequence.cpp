/*
 * Runs the popup for an earned piece and then calls the caller's completion action, which is held
 * from StartSequence until collect is pressed.
 */
#include "events/jigsaw/ui/KivoJigsawEarnedAnimationSequence.h"

#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/extensions/DelegateExtensions.h"

void KivoJigsawEarnedAnimationSequence::StartSequence(Action argOnComplete) {
    onSequenceComplete = std::move(argOnComplete);
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!jigsaw || !jigsaw->activeEvent() || !ui) {
        // With nothing to show, the action runs at once, before StartSequence returns, so a caller
        // is not left waiting.
        OnAnimationComplete();
        return;
    }
    Delegate<void()> collect{this, &KivoJigsawEarnedAnimationSequence::HandleCollectPressed};
    ui->ShowNewPieceEarnedPopup([collect] { collect(); });
}

void KivoJigsawEarnedAnimationSequence::HandleCollectPressed() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissPieceEarnedPopup();
    OnAnimationComplete();
}

void KivoJigsawEarnedAnimationSequence::OnAnimationComplete() {
    // Moved out and cleared before the call, so the action may start a new sequence without losing
    // its callback, and a second press does not run it again.
    Action complete = std::move(onSequenceComplete);
    onSequenceComplete = nullptr;
    DelegateExtensions::InvokeNullCheck(complete);
}
