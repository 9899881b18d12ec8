// The weekly objective event's message boxes: the objective failed, or it can no longer be met in
// this deal. Their retry asks the weekly manager to replay the deal or trade it for an easier one.
#include "ui/manager/KivoUIManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {
using ButtonColor = KivoMessageBoxController::ButtonColor;

std::string Text(std::string_view key) { return KivoLocalization::GetTranslatedValue(LocKey::KivoKey(key)); }

void ReplayOrEase() {
    if (Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance()) weekly->ReplayOrEaseDealObjective();
}
}  // namespace

KivoMessageBoxController* KivoUIManager::ShowWeeklyEventDealObjectiveFailedPopup() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box || !weekly) return box;
    const bool ease = weekly->WillNextDealEase();
    const std::string body = Text("DEAL_OBJECTIVE_FAIL_POPUP_BODY") + " " +
                             Text(ease ? "DEAL_OBJECTIVE_DIFFERENT_DEAL" : "DEAL_OBJECTIVE_TRY_AGAIN");
    box->SetTitle(Text("DEAL_OBJECTIVE_FAIL_POPUP_HEADER"))
        .SetMainText(weekly->GetDealObjectiveText() + "\n" + body)
        .SetButton1(
            Text(ease ? "NEW_DEAL" : "RETRY"), "EventObjectiveFailed", ease ? "NewDeal" : "Retry",
            [this, ease] {
                if (KivoGameLogic* logic = gameLogic())
                    logic->SetLastKnownEntryPoint(ease ? "ObjectiveIncompletePromptNewDealButton"
                                                       : "ObjectiveIncompletePromptRetryButton");
                ReplayOrEase();
            },
            ButtonColor::Green);
    box->SetButton2Active(false);
    // The picture goes last: set before the buttons it leaves one out of the row.
    box->SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Cry_");
    ShowMessageBox(box, "EventObjectiveFailed");
    return box;
}

KivoMessageBoxController* KivoUIManager::CreateWeeklyEventSoftFailPopup(const std::string& popupName) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box || !weekly) return box;
    const bool ease = weekly->WillNextDealEase();
    box->SetTitle(Text("DEAL_OBJECTIVE_OUT_OF_MOVES_POPUP_HEADER"))
        .SetMainText(weekly->GetDealObjectiveSoftFailPopupBodyText())
        .SetButton1(
            Text("GAME_OVER_NO"), popupName, "GoBack",
            [this] {
                if (KivoGameLogic* logic = gameLogic()) logic->PerformUndo();
            },
            ButtonColor::Grey)
        .SetButton2(
            Text(ease ? "NEW_DEAL" : "RETRY"), popupName, ease ? "NewDeal" : "Retry",
            [this, ease] {
                if (KivoGameLogic* logic = gameLogic()) {
                    const bool stuck = logic->IsOutOfMoves();
                    logic->SetLastKnownEntryPoint(stuck ? (ease ? "ObjectiveNoMoreMovePromptNewDealButton"
                                                                : "ObjectiveNoMoreMovePromptRetryButton")
                                                        : (ease ? "ObjectiveIncompletePromptNewDealButton"
                                                                : "ObjectiveIncompletePromptRetryButton"));
                }
                ReplayOrEase();
            },
            ButtonColor::Green);
    box->SetButton1Active(true);
    box->SetButton2Active(true);
    box->SetImage("Message Box Images/Img_Popup_Icon_MessageBox_ReplayWinningDeal_");
    KivoAnalyticsManager::FirePopupShownEvent(popupName);
    return box;
}

void KivoUIManager::ShowWeeklyEventSoftFailPopup() {
    KivoMessageBoxController* box = CreateWeeklyEventSoftFailPopup("EventObjectiveTryAgain_ObjectiveIncomplete");
    if (!box) return;
    if (auto hooks = KivoCoreAudioHooks::instance()) KivoAudioHookExtensions::PlayNullCheck(&hooks->windowInSound);
    ShowMessageBox(box, false);
}
