/*
 * Runs the goals-screen step of the end-of-game queue: StartSequence keeps the queue's callback,
 * opens the screen and hands it a closure that ends in Complete. A tap goes through
 * PerformTapToSkip, which works on a second queue owned by that screen, cutting its award
 * animations short while the screen itself stays open. The step ends through Complete, so the
 * outer queue waits until the screen reports that it is done.
 */
#include "celebrations/banners/KivoGoalCompletedSequence.h"

#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/banners/KivoLevelUpSequence.h"
#include "core/app/KivoGameManagerBase.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/screens/KivoGoalsController.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoSequenceSteps.h"

bool KivoGoalCompletedSequence::DoesSequenceSupportSimpleGoalsAnimationSkip() {
    // The enabled check comes first, so the manager is not asked for while goals are off.
    return KivoGoalsManager::IsGoalsEnabled() && KivoGoalsManager::instance()->SupportsSimpleGoalsAnimationSkip();
}

void KivoGoalCompletedSequence::StartSequence(Action argOnComplete) {
    onSequenceComplete = std::move(argOnComplete);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) {
        Complete();
        return;
    }
    ui->HideProgressionUI();
    Action done{this, &KivoGoalCompletedSequence::Complete};
    ui->ShowGoalsUI([done] { done(); }, true);
    // Without a screen to close, nothing would ever end this step.
    if (!ui->goalController) {
        // The callback is already stored, so the outer queue is released before StartSequence
        // returns.
        Complete();
        return;
    }
    // Dealing a goal's game from the screen ends the whole end-of-game run.
    ui->goalController->AddActionToOnCloseToDealGoalGame(
        {this, [] {
             Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
             if (KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr) logic->ForceCancelWinningSequences(false);
         }});
    if (ui->IsTapToSkipWinAnimEnabled()) ui->SetTapToSkipVisibility(true);
}

// Returns true only if at least one waiting step was removed; cancelling just the running step
// still gives false, as does an absent or empty queue.
bool KivoGoalCompletedSequence::PerformTapToSkip() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoGoalsController* screen = ui ? ui->goalController.get() : nullptr;
    KivoWinningSequenceQueue* queue = screen ? screen->GetWinningSequenceQueue() : nullptr;
    if (!queue || queue->Length() == 0) return false;
    if (Shared<KivoIWinningSequence> running = queue->currWinningSequence()) {
        // The cast brings both pointers to the same base type, so the comparison is about
        // identity; it has to happen before the cancel below.
        const bool flip = running.get() == static_cast<KivoIWinningSequence*>(screen->GetFlipAnimSequence().get());
        queue->CancelCurrentSequence(false);
        if (flip) queue->PlayNextWaitingSequence();
    }
    bool skipped = false;
    // Iterates over a copy, because RemoveWaitingSequence changes the queue's own list during the
    // loop.
    const std::list<Shared<KivoIWinningSequence>> waiting = queue->GetWinningSequences();
    for (const auto& step : waiting) {
        if (step.As<KivoLevelUpSequence>()) {
            // The level reached is still announced; the awards behind it are skipped all the same.
            queue->PlayNextWaitingSequence();
            continue;
        }
        if (!step->canBeSkipped()) continue;
        step->CancelSequence(false, true);
        queue->RemoveWaitingSequence(step);
        skipped = true;
    }
    screen->OnSequencesComplete();
    screen->EnableGoalViews();
    ui->CancelProgressionAnimations(false, false);
    ui->HideProgressionUI();
    return skipped;
}

void KivoGoalCompletedSequence::Complete() {
    // Emptying the field before the call means a second Complete does nothing, and a callback that
    // starts this step again keeps its new callback.
    Action callback = std::move(onSequenceComplete);
    onSequenceComplete = nullptr;
    if (callback.isSet()) callback();
}
