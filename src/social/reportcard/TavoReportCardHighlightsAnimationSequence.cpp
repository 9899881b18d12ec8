/*
 * Runs the highlights popup as one step of the end-of-game flow. StartSequence stores the
 * completion callback and opens the popup; closing it, cancelling the step or failing to open it
 * all lead to OnAnimationComplete, which passes control on.
 */
#include "social/reportcard/TavoReportCardHighlightsAnimationSequence.h"

#include <limits>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "social/profile/TavoPlayerProfileAudioHooks.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/profile/TavoPlayerProfilesLazyLoadingDefinitions.h"
#include "social/reportcard/TavoReportCardHighlightsController.h"
#include "ui/manager/KivoUIManager.h"

void TavoReportCardHighlightsAnimationSequence::StartSequence(Action argOnComplete) {
    onSequenceComplete = std::move(argOnComplete);
    // The callback must be stored by now: when the popup cannot be made, completion runs at once
    // and the flow goes on without it.
    if (!ShowReportCardHighlightsPopup()) OnAnimationComplete();
}

bool TavoReportCardHighlightsAnimationSequence::ShowReportCardHighlightsPopup() {
    const TavoPlayerProfilesLazyLoadingDefinitions* defs = TavoPlayerProfileManager::GetPrefabDefinitions();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Checked before anything is created, so a failure here leaves no popup behind.
    if (!defs || !defs->reportCardHighlightsController || !ui) return false;
    auto* popup =
        ui->InstantiateMultiLayoutUI<TavoReportCardHighlightsController>(defs->reportCardHighlightsController);
    if (!popup) return false;
    reportCardController = Ref<TavoReportCardHighlightsController>(popup);
    popup->PopulateWithStatistics(statsToBeShown,
                                  {this, &TavoReportCardHighlightsAnimationSequence::OnAnimationComplete});
    TavoPlayerProfileManager::PlayHook(&TavoPlayerProfileAudioHooks::reportCardPopupShown);
    ui->ShowView(popup, {}, {}, false, true);
    KivoAnalyticsManager::LogEvent(FlurryAndTD, "PopupShown", "parameter_popup_name", "Game_Highlight");
    return true;
}

void TavoReportCardHighlightsAnimationSequence::OnAnimationComplete() {
    if (Ref<TavoReportCardHighlightsController> popup = reportCardController) {
        // Cleared before dismissing, so a completion that comes back from the popup's own closing
        // does not dismiss it again.
        reportCardController = nullptr;
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        if (ui && ui->IsViewDisplayed(popup.get()) && !ui->IsDismissing(popup.get())) popup->DismissView();
    }
    // Moved out and emptied before the call, so a second completion runs no callback.
    Action callback = std::move(onSequenceComplete);
    onSequenceComplete = nullptr;
    if (callback) callback();
    if (shouldHideProgressionBarOnComplete)
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->HideProgressionUI();
}

// Both flags are ignored: cancelling ends the step just as closing the popup does.
void TavoReportCardHighlightsAnimationSequence::CancelSequence(bool, bool) { OnAnimationComplete(); }

// The player decides when the popup closes, so no real length can be given.
float TavoReportCardHighlightsAnimationSequence::GetDuration() const { return std::numeric_limits<float>::max(); }
