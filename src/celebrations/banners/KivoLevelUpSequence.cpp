/*
 * Shows the level-up popup and holds the winning queue until the user has dealt with it. Control
 * passes from StartSequence to OnLevelUpDone when the popup closes, and from there either straight
 * to Complete or first through the gender picker and OnGenderPicked. Every path ends in Complete,
 * which hands control back to the queue.
 */
#include "celebrations/banners/KivoLevelUpSequence.h"

#include "goals/progression/KivoProgressionManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoLevelUpController.h"
#include "ui/progression/KivoProgressionController.h"

void KivoLevelUpSequence::StartSequence(Action argOnComplete) {
    onSequenceComplete = std::move(argOnComplete);
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    // Stays empty when there is no progression manager or no reward text for this level; the popup
    // is shown either way.
    std::string reward;
    if (progression)
        if (std::optional<std::string> text = progression->GetRewardTextForPlayerLevel(newLevel, previousLevel))
            reward = *text;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) {
        Complete();
        return;
    }
    Action done{this, &KivoLevelUpSequence::OnLevelUpDone};
    ui->ShowLevelUpDialog(newLevel, reward, [done] { done(); });
    ui->SetProgressUIInteractable(true);
    if (KivoProgressionController* bar = ui->progressionBarController.get())
        bar->SetOnTitleListShown({this, [] {
                                      Ref<KivoUIManager> manager = KivoUIManager::instance();
                                      if (manager && manager->levelUpController)
                                          manager->levelUpController->TitleListShown();
                                  }});
    // This step cannot be skipped, so the tap hint is hidden while the popup waits.
    if (ui->IsTapToSkipWinAnimEnabled()) ui->SetTapToSkipVisibility(false);
}

void KivoLevelUpSequence::OnLevelUpDone() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && hideProgressionUIAfterClose) ui->HideProgressionUI();
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    // A missing manager or profile counts as chosen, since there is nothing to read a choice from;
    // the picker is then passed over.
    const bool genderChosen =
        !progression || !progression->progressionProfile ||
        progression->progressionProfile->GetSelectedProgressionTitleGender() != KivoGender::Unknown;
    const std::optional<bool> neutral =
        progression ? progression->TitlesForLevelAreGenderNeutral(newLevel) : std::optional<bool>{};
    // The picker needs a definite "not neutral": an empty optional, meaning no answer about the
    // titles, completes the step just as true does.
    if (ui && !genderChosen && neutral.has_value() && !*neutral) {
        Action picked{this, &KivoLevelUpSequence::OnGenderPicked};
        ui->ShowGenderPickerDialog([picked] { picked(); });
        // The step stays open here; OnGenderPicked completes it once the picker reports back.
        return;
    }
    Complete();
}

void KivoLevelUpSequence::OnGenderPicked() { Complete(); }

void KivoLevelUpSequence::Complete() {
    // The field is cleared before the call, so the callback runs at most once per start.
    Action callback = std::move(onSequenceComplete);
    onSequenceComplete = nullptr;
    if (callback.isSet()) callback();
}
