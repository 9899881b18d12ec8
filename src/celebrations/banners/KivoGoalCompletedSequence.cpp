#include "celebrations/banners/KivoGoalCompletedSequence.h"

#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/screens/KivoGoalsController.h"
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
    // Without a screen to close, nothing would ever end this step.
    if (!ui->goalController) {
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
