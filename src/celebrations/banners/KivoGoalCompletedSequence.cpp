#include "celebrations/banners/KivoGoalCompletedSequence.h"

#include "goals/daily/KivoGoalsManager.h"
#include "ui/manager/KivoUIManager.h"

bool KivoGoalCompletedSequence::DoesSequenceSupportSimpleGoalsAnimationSkip() {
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
    // TODO(goals): when the goals screen exists, a listener on its onCloseToDealGoalGame makes the game logic
    // end every end-of-game sequence (ForceCancelWinningSequences without the play menu)
    if (ui->IsTapToSkipWinAnimEnabled()) ui->SetTapToSkipVisibility(true);
}

bool KivoGoalCompletedSequence::PerformTapToSkip() {
    // TODO(goals): the goals screen's own queue: cancel its running step, drop the skippable waiting steps
    // (a level-up plays next instead), end the screen's award phase and cancel and hide the bar; without the
    // goals screen there is nothing to skip
    return false;
}

void KivoGoalCompletedSequence::Complete() {
    Action callback = std::move(onSequenceComplete);
    onSequenceComplete = nullptr;
    if (callback.isSet()) callback();
}
