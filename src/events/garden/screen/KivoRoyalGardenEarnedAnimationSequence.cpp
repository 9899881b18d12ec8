/*
 * Shows the cans-earned popup and reports completion once the collect button is pressed. If the
 * manager, an active event or the UI is missing, it completes inside StartSequence, before that
 * call returns.
 */
#include "events/garden/screen/KivoRoyalGardenEarnedAnimationSequence.h"

#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/extensions/DelegateExtensions.h"

void KivoRoyalGardenEarnedAnimationSequence::StartSequence(Action onComplete) {
    onSequenceComplete = std::move(onComplete);
    Ref<KivoRoyalGardenEventsManager> manager = KivoRoyalGardenEventsManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!manager || !manager->activeEvent() || !ui) {
        OnAnimationComplete();
        return;
    }
    const Action collect{this, &KivoRoyalGardenEarnedAnimationSequence::HandleCollectPressed};
    ui->ShowCansEarnedPopup([collect] { collect(); });
}

void KivoRoyalGardenEarnedAnimationSequence::HandleCollectPressed() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissCansEarnedPopup();
    OnAnimationComplete();
}

void KivoRoyalGardenEarnedAnimationSequence::OnAnimationComplete() {
    // The callback is taken out and the field cleared before the call, so a second press completes
    // nothing twice and a callback that restarts the sequence keeps its new one.
    Action callback = std::move(onSequenceComplete);
    onSequenceComplete = nullptr;
    DelegateExtensions::InvokeNullCheck(callback);
}
