/*
 * Plays a deal's solution for the player to watch, and offers and runs auto-complete. A replay
 * resets the player's and the replay's logic states, hands the deal to the replayer and ends in
 * OnReplayCompleted, which reports the result and closes the replay. Auto-complete is offered when
 * the game is ready, started from the popup's yes button and watched by an interval timer. Two
 * flags, for running and for declined, keep the offer from coming up again in between.
 */
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/deals/KivoDealReplayer.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatchReplayer.h"

namespace {
bool IsWeeklyDeal(const Shared<KivoDealBase>& deal) { return deal && deal->type == KivoDealBase::Type::WeeklyEvent; }
}  // namespace

namespace {

std::string Text(std::string_view key) { return KivoLocalization::GetTranslatedValue(LocKey::KivoKey(key)); }

}  // namespace

// ---- show me how to win

void KivoGameLogic::ReplaySolutionForDeal(const Shared<KivoDealBase>& deal) {
    // The refusals all come before the state resets below, so a rejected request leaves the
    // player's game as it was.
    if (!deal || !deal->IsValidDeal()) {
        KivoLogger::LogError("Attempting to use Show Me How To Win on an invalid deal. Exiting early.");
        return;
    }
    if (_gameState != State::Normal) {
        KivoLogger::LogError("Attempting to use Show Me How to Win while a game is being dealt.");
        return;
    }
    if (!deal->CanViewShowMeHowToWin()) return;
    if (KivoGameLogicState* player = playerLogicStateBase()) player->ResetToBeginning();
    if (KivoGameLogicState* replay = replayLogicStateBase()) replay->ResetState();
    if (!replayer) CreateReplayer();
    std::weak_ptr<LifeToken> life = lifeToken();
    replayer->ReplaySolution(
        deal,
        [this, life](bool stopped) {
            if (auto token = life.lock(); token && token->alive) OnReplayCompleted(stopped);
        },
        KivoDealReplayer::ReplaySpeed::Double);
}

// HasGameBeenWon is asked before EndReplay at the bottom, because that call makes the player's
// state the active one again and the answer would no longer be about the replay.
void KivoGameLogic::OnReplayCompleted(bool stopped) {
    if (KivoPlayfield* playfield = playfieldBase()) playfield->PositionAllCards();
    if (KivoDeck* d = deck()) d->SetCardsVisiblity(false);

    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        if (KivoMessageBoxController* box = ui->CreateMessageBox()) {
            std::weak_ptr<LifeToken> life = lifeToken();
            // Wraps a member step for use by a button, so that it runs only if the life token
            // still locks and reads alive when the button is pressed.
            auto guarded = [this, life](void (KivoGameLogic::*step)()) {
                return [this, life, step] {
                    if (auto token = life.lock(); token && token->alive) (this->*step)();
                };
            };
            // A replay that was stopped early gets the same box as one that won. The failure box
            // is left for a replay that ended by itself without a win.
            if (stopped || HasGameBeenWon()) {
                box->SetTitle(Text("REPLAY_COMPLETE_TITLE"))
                    .SetMainText(Text("REPLAY_COMPLETE_MESSAGE"))
                    .SetButton1(Text("REPLAY_NEW_DEAL"), guarded(&KivoGameLogic::OnReplayCompleteNewDeal),
                                KivoMessageBoxController::ButtonColor::Blue)
                    .SetButton2(Text("REPLAY_WATCH_AGAIN"), guarded(&KivoGameLogic::OnReplayCompleteRedeal),
                                KivoMessageBoxController::ButtonColor::Blue)
                    .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_ReplayWinningDeal_");
            } else {
                box->SetTitle(Text("REPLAY_FAILED_TITLE"))
                    .SetMainText(Text("REPLAY_FAILED_MESSAGE"))
                    .SetButton1(Text("REPLAY_FAILED_OK"), nullptr, KivoMessageBoxController::ButtonColor::Blue)
                    .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Warning_");
            }
            ui->ShowMessageBox(box);
        }
    }
    // Idle again at double speed with no deal or moves: the player's state is the active one.
    if (replayer) replayer->EndReplay();
}

void KivoGameLogic::OnReplayCompleteRedeal() { DealReplay(true); }

void KivoGameLogic::StopReplay() {
    if (!replayer) return;
    replayer->StopReplay();
}

// ---- auto-complete

bool KivoGameLogic::AttemptToShowAutoCompletePopUp() {
    // HandleMoveMade calls this after each accepted move, so the declined flag is what keeps the
    // popup from returning every time once the player has said no. The result is true when the
    // game was ready, even if no box could be made.
    if (isAutoCompleteRunning || declinedAutoComplete || HasGameBeenWon() || IsGameBeingReplayed()) return false;
    if (KivoHolidayEventsManager::IsFeatureAvailable() && KivoHolidayEventsManager::instance()->IsPlayingEventDeal() &&
        !KivoHolidayEventsManager::instance()->ShouldAutoCompleteForCurrDealObjective())
        return false;
    if (KivoWeeklyEventsManager::IsFeatureAvailable() && IsWeeklyDeal(currDealBase()) &&
        !KivoWeeklyEventsManager::instance()->ShouldAutoCompleteForCurrDealObjective())
        return false;
    if (!IsGameReadyForAutoComplete()) return false;
    OnAutoCompleteReady();
    return true;
}

void KivoGameLogic::OnAutoCompleteReady() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    std::weak_ptr<LifeToken> life = lifeToken();
    // Shared by the cancel action and the no button, so cancelling the box also counts as a
    // refusal.
    auto decline = [this, life] {
        if (auto token = life.lock(); token && token->alive) SetDeclinedAutoComplete(true);
    };
    box->SetTitle(Text("AUTO_COMPLETE_TITLE"))
        .SetMainText(Text("AUTO_COMPLETE_MESSAGE"))
        .SetCancelAction(decline)
        .SetButton1(Text("AUTO_COMPLETE_NO"), decline, KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(
            Text("AUTO_COMPLETE_YES"),
            [this, life] {
                if (auto token = life.lock(); token && token->alive) StartAutoComplete();
            },
            KivoMessageBoxController::ButtonColor::Blue)
        .SetImage("Message Box Images/Img_Popup_Icon_AutoComplete_");  // last, after the buttons
    ui->ShowMessageBox(box);
}

void KivoGameLogic::StartAutoComplete() {
    // Readiness is tested again because the game may have changed while the popup was open. The
    // running flag turns away a second start.
    if (isAutoCompleteRunning || !IsGameReadyForAutoComplete()) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        if (KivoToastManager* toasts = ui->toastManager())
            toasts->DismissToastsOfType(KivoToastManager::ToastType::GoalProgress);
    StartGameplayTimerIfNeeded();
    isAutoCompleteRunning = true;
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
        autoCompleteMoveTimer = timers->StartIntervalTimer(AUTOCOMPLETE_INTERVAL_TIME,
                                                           {this, [this](KivoTimerBase&) { AdvanceAutoComplete(); }});
}

void KivoGameLogic::AdvanceAutoComplete() {
    // Without a multiplayerReplayer there is no match to stop, so only a win ends the run here.
    // With one, any state other than PlayingMatch ends it too.
    const bool matchStopped =
        multiplayerReplayer && multiplayerReplayer->currentMatchState !=
                                   KivoMultiplayerGhostMatchReplayer::MultiplayerMatchState::PlayingMatch;
    if (HasGameBeenWon() || matchStopped) StopAutoComplete();
}

// Works with no run in progress as well. It also clears an earlier refusal, so a ready game may be
// offered auto-complete again.
void KivoGameLogic::StopAutoComplete() {
    if (autoCompleteMoveTimer) autoCompleteMoveTimer->Stop();
    autoCompleteMoveTimer.reset();
    isAutoCompleteRunning = false;
    declinedAutoComplete = false;
}

// Declining starts the gameplay timer if needed, just as StartAutoComplete does for a yes.
void KivoGameLogic::SetDeclinedAutoComplete(bool declined) {
    declinedAutoComplete = declined;
    if (declined) StartGameplayTimerIfNeeded();
}

// A refusal holds only while the game stays ready. If the player declines and the game then stops
// being ready, the flag is cleared here, and the popup can come back once it is ready again.
void KivoGameLogic::RevalidateAutoComplete() {
    if (declinedAutoComplete && !IsGameReadyForAutoComplete()) declinedAutoComplete = false;
}
