/*
 * Carries a card move from attempt to bookkeeping, paces single and held undos, and decides when
 * to tell the player that no moves are left. An accepted move is recorded in the logic state, then
 * followed by goal tracking and the auto-complete offer. A held undo is started, ticked by
 * UpdateUndoButton and stopped, and shares its tip counters with single undos. The out-of-moves
 * part uses one timer handle for two stages: a check of the board, then a delayed prompt that
 * tests again before appearing.
 */
#include "cardtable/logic/KivoGameLogic.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/input/KivoHoldUndoBehavior.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatchReplayer.h"

namespace {
bool IsWeeklyDeal(const Shared<KivoDealBase>& deal) { return deal && deal->type == KivoDealBase::Type::WeeklyEvent; }
}  // namespace

namespace {

std::string Text(std::string_view key) { return KivoLocalization::GetTranslatedValue(LocKey::KivoKey(key)); }

KivoUserSettings* Settings() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    return manager ? manager->baseSettings() : nullptr;
}

}  // namespace

// ---- the road of a move

void KivoGameLogic::HandleMoveMade(const KivoMoveData& move) { HandleMoveMade(move, {}, true); }

void KivoGameLogic::HandleMoveMade(const KivoMoveData& move, OnMoveAttempted onAttempted) {
    HandleMoveMade(move, std::move(onAttempted), true);
}

// A refused move goes to OnMoveCannotBePerformed and is not counted or stacked here. Recording
// comes first, so the stacks already hold the move when PerformMoveMade, the goals and the
// auto-complete test run. With countAsMove false the move is still stacked and performed, but
// movesMade stays as it was.
void KivoGameLogic::HandleMoveMade(const KivoMoveData& move, OnMoveAttempted onAttempted, bool countAsMove) {
    if (!CanMoveBeMade(move)) {
        OnMoveCannotBePerformed(move, std::move(onAttempted));
        return;
    }
    RecordMoveMade(move, countAsMove);
    PerformMoveMade(move, std::move(onAttempted));
    if (KivoGoalsManager::IsGoalsEnabled()) KivoGoalsManager::instance()->MovePerformed();
    AttemptToShowAutoCompletePopUp();
}

void KivoGameLogic::RecordMoveMade(const KivoMoveData& move, bool countAsMove) {
    KivoGameLogicState* state = logicStateBase();
    if (!state) return;
    if (countAsMove) {
        ++state->movesMade;
        // movesMade has just been raised, so 1 means the first counted move. The daily deal is
        // marked attempted then, under the deal's own date; the second counted move finds 2 and
        // skips it.
        if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
            daily && state->movesMade == 1)
            if (Shared<KivoDealBase> deal = currDealBase(); deal && deal->type == KivoDealBase::Type::Daily)
                daily->archives().MarkChallengeAttempted(deal->date);
    }
    StartGameplayTimerIfNeeded();
    if (!IsGameBeingReplayed()) RecordMoveMadeAnalytics(move, countAsMove);
    // Undos go into totalMovesDataStack only. Two forward moves and one undo add two entries to
    // moveDataStack and three to the total; nothing is popped here.
    if (!move.isUndo) state->moveDataStack.push_back(move);
    state->totalMovesDataStack.push_back(move);
    if (multiplayerReplayer) multiplayerReplayer->HandlePlayerMove(move);
    if (KivoGoalsManager::IsGoalsEnabled()) KivoGoalsManager::instance()->MoveRecorded();
}

void KivoGameLogic::RecordMoveMadeAnalytics(const KivoMoveData&, bool countAsMove) {
    KivoGameLogicState* state = logicStateBase();
    if (countAsMove && state && state->movesMade == 1) KivoAnalyticsManager::LogEvent(FlurryAndTD, "Game first move");
}

void KivoGameLogic::PerformMoveMade(const KivoMoveData& move, OnMoveAttempted) {
    // A forward move ends a run of single undos, while the tip is still to come in this run.
    if (!move.isUndo && !holdUndoPromptedThisSession && numIndividualUndosPerformInRow > 0)
        numIndividualUndosPerformInRow = 0;
}

// ---- undo and its tip

void KivoGameLogic::PerformUndo() { CheckHoldUndoMessage(); }

// Counts single undos in a row and prompts once the run passes the threshold. With
// individualUndoThreshold at 3, the first three undos return early and the fourth brings up the
// tip. Held undos, multiplayer matches and sessions already prompted leave before the counter is
// raised, so they do not lengthen the run.
void KivoGameLogic::CheckHoldUndoMessage() {
    if (isPerformingHoldUndo || holdUndoPromptedThisSession || !holdUndoBehavior || IsPlayingMultiplayerMatch()) return;
    if (numHoldUndoPromptsShown >= holdUndoBehavior->numPromptsToUser) return;
    ++numIndividualUndosPerformInRow;
    if (numIndividualUndosPerformInRow <= holdUndoBehavior->individualUndoThreshold) return;

    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        if (KivoMessageBoxController* box = ui->CreateMessageBox()) {
            box->SetTitle(Text("HOLD_UNDO_TIP_TITLE"))
                .SetMainText(Text("HOLD_UNDO_TIP_MESSAGE"))
                .SetButton1(Text("HOLD_UNDO_TIP_OK"), nullptr, KivoMessageBoxController::ButtonColor::Blue)
                .SetCancelable(false);
            ui->ShowMessageBox(box);
        }
    }
    holdUndoPromptedThisSession = true;
    ++numHoldUndoPromptsShown;
}

// Setting holdUndoTotalTime to zero is what arms UpdateUndoButton, which ignores negative values.
// No undo happens yet: the first waits for the time the behavior gives for a hold of length zero.
void KivoGameLogic::StartHoldUndoBehavior() {
    if (!holdUndoBehavior || isPerformingHoldUndo) return;
    holdUndoTimeUntilNextTrigger = holdUndoBehavior->GetTimeUntilNextTrigger(0.0f);
    holdUndoTotalTime = 0.0f;
}

// Performs at most one undo per call. With 0.5 seconds to wait and steps of 0.2, the remainder
// goes 0.3, 0.1, -0.1, so the third call undoes. The wait is then set afresh, not added to, so the
// overshoot of 0.1 is dropped.
void KivoGameLogic::UpdateUndoButton(KivoTimeVals timeVals) {
    if (holdUndoTotalTime < 0.0f) return;
    holdUndoTotalTime += timeVals.deltaRealTime();
    holdUndoTimeUntilNextTrigger -= timeVals.deltaRealTime();
    if (holdUndoTimeUntilNextTrigger >= 0.0f) return;
    // Must be set before PerformUndo below: CheckHoldUndoMessage returns at once on it, so held
    // undos are not counted as single ones.
    isPerformingHoldUndo = true;
    // Holding is the tip's lesson learnt: it counts as shown without showing it.
    if (!holdUndoPromptedThisSession && holdUndoBehavior &&
        numHoldUndoPromptsShown < holdUndoBehavior->numPromptsToUser) {
        holdUndoPromptedThisSession = true;
        ++numHoldUndoPromptsShown;
    }
    holdUndoTimeUntilNextTrigger =
        holdUndoBehavior ? holdUndoBehavior->GetTimeUntilNextTrigger(holdUndoTotalTime) : 0.0f;
    PerformUndo();
}

// A negative total time halts UpdateUndoButton at once, but isPerformingHoldUndo outlives the hold
// by a short wait. Until it clears, StartHoldUndoBehavior refuses a new hold and a click does not
// count towards the tip. A release that finds the flag clear needs no wait.
void KivoGameLogic::StopHoldUndoBehavior() {
    holdUndoTotalTime = -1.0f;
    if (!isPerformingHoldUndo) return;
    if (stopUndoCountdownTimer) stopUndoCountdownTimer->Stop();
    float wait = holdUndoBehavior ? holdUndoBehavior->timeInSecUntilNextUndoClick : 0.2f;
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) {
        isPerformingHoldUndo = false;
        return;
    }
    stopUndoCountdownTimer = timers->StartCountdownTimer(wait, {this, [this](KivoTimerBase&) {
                                                                    isPerformingHoldUndo = false;
                                                                    stopUndoCountdownTimer.reset();
                                                                }});
}

void KivoGameLogic::PerformHints() {
    if (KivoGameLogicState* state = logicStateBase()) ++state->hintsUsed;
    if (KivoHintManager* hints = hintManagerBase()) hints->PerformHints();
}

// ---- out of moves

void KivoGameLogic::ScheduleOutOfMovesCheck(float delaySeconds) {
    // Dropping the pending timer first makes a new request replace the old one. A delay of zero or
    // less checks inside this call; a longer one needs a timer manager, and without it no check is
    // queued.
    CancelOutOfMovesCheckTimer();
    if (delaySeconds <= 0.0f) {
        CheckOutOfMoves();
        return;
    }
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
        outOfMovesCheckTimer =
            timers->StartCountupTimer(delaySeconds, {this, [this](KivoTimerBase&) { CheckOutOfMoves(); }});
}

void KivoGameLogic::CheckOutOfMoves() {
    if (IsOutOfMoves()) OnOutOfMoves();
}

// The handle serves both stages, so this cancels a waiting board check or a waiting prompt,
// whichever is pending.
void KivoGameLogic::CancelOutOfMovesCheckTimer() {
    if (outOfMovesCheckTimer) outOfMovesCheckTimer->Stop();
    outOfMovesCheckTimer.reset();
}

// Queues the prompt instead of showing it. The game may change during outOfMovesDelay, which is
// why AttemptToShowOutOfMovesMessage tests the conditions again when the timer fires.
void KivoGameLogic::OnOutOfMoves() {
    CancelOutOfMovesCheckTimer();
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
        outOfMovesCheckTimer = timers->StartCountupTimer(
            outOfMovesDelay, {this, [this](KivoTimerBase&) { AttemptToShowOutOfMovesMessage(); }});
}

bool KivoGameLogic::AttemptToShowOutOfMovesMessage() {
    bool show = ShouldShowOutOfMovesMessage();
    if (show) ShowOutOfMovesMessage();
    return show;
}

bool KivoGameLogic::ShouldShowOutOfMovesMessage() {
    KivoUserSettings* settings = Settings();
    if (!settings || !settings->outOfMovesDetectionEnabled) return false;
    Shared<KivoDealBase> deal = currDealBase();
    if (!deal || !ShouldShowOutOfMovesMessageForDeal(deal)) return false;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->WillAnyViewBeShowing()) return false;
    return IsOutOfMoves();
}

// Weekly deals pass this test and get their own popup in CreateOutOfMovesMessage.
// ShowOutOfMovesMessage does not ask here, so calling it directly bypasses the exclusion of Daily
// and Multi deals.
bool KivoGameLogic::ShouldShowOutOfMovesMessageForDeal(const Shared<KivoDealBase>& deal) {
    return deal && deal->type != KivoDealBase::Type::Daily && deal->type != KivoDealBase::Type::Multi;
}

void KivoGameLogic::ShowOutOfMovesMessage() { ShowOutOfMovesMessageWithGameOverYesAction({}, {}); }

void KivoGameLogic::ShowOutOfMovesMessageWithGameOverYesAction(Delegate<void()> yesAction,
                                                               Delegate<void()> onDismissed) {
    CancelOutOfMovesCheckTimer();
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance(); audio && hooks)
        audio->PlayAudioHook(&hooks->windowInSound);
    KivoMessageBoxController* box = CreateOutOfMovesMessage(std::move(yesAction), std::move(onDismissed));
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && box) ui->ShowMessageBox(box);
}

// Picks the first form that fits: souvenir event, holiday event, travel event, weekly deal, then
// the plain box. Both callbacks are wired only into the plain box. Despite its name, onDismissed
// runs from the keep-playing button, not from the box's dismissed action. The result is null when
// no plain box can be made.
KivoMessageBoxController* KivoGameLogic::CreateOutOfMovesMessage(Delegate<void()> yesAction,
                                                                 Delegate<void()> onDismissed) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
        KivoTravelSouvenirEventsManager::instance()->IsPlayingEventDeal())
        return KivoTravelSouvenirEventsManager::instance()->ShowEventNoMoreMovesPopup(
            Format("{0}{1}", "TravelEvent", "TryAgain_NoMoreMove"));
    if (KivoHolidayEventsManager::IsFeatureAvailable() && KivoHolidayEventsManager::instance()->IsPlayingEventDeal())
        return KivoHolidayEventsManager::instance()->ShowEventSoftFailPopup(
            Format("{0}{1}", "HolidayEvent", "TryAgain_NoMoreMove"));
    if (KivoTravelEventsManager::IsFeatureAvailable() && KivoTravelEventsManager::instance()->IsPlayingEventDeal())
        return KivoTravelEventsManager::instance()->ShowEventNoMoreMovesPopup(
            Format("{0}{1}", "TravelEvent", "TryAgain_NoMoreMove"));
    if (ui && KivoWeeklyEventsManager::IsFeatureAvailable() && IsWeeklyDeal(currDealBase()))
        return ui->CreateWeeklyEventSoftFailPopup("EventObjectiveTryAgain_NoMoreMove");
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return nullptr;
    // The box may be answered after this object is gone, so the new-deal button touches the object
    // only if the weak token still locks and reads alive.
    std::weak_ptr<LifeToken> life = lifeToken();
    box->SetTitle(Text("OUT_OF_MOVES_TITLE"))
        .SetMainText(Text("OUT_OF_MOVES_MESSAGE"))
        .SetButton1(
            Text("OUT_OF_MOVES_KEEP_PLAYING"), [onDismissed] { DelegateExtensions::InvokeNullCheck(onDismissed); },
            KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(
            Text("OUT_OF_MOVES_NEW_DEAL"),
            [this, life, yesAction] {
                auto token = life.lock();
                if (!token || !token->alive) return;
                SetLastKnownEntryPoint(DealEntryPoint::OutOfMovesPrompt);
                if (yesAction)
                    DelegateExtensions::InvokeNullCheck(yesAction);
                else
                    DealNextGame();
            },
            KivoMessageBoxController::ButtonColor::Blue);
    // The picture goes last: set before the buttons it leaves the second one out of the row.
    box->SetImage("Message Box Images/Img_Popup_Icon_MessageBox_ReplayWinningDeal_");
    KivoAnalyticsManager::LogEvent(FlurryAndTD, "NoMoreMovesPrompt");
    if (CanUserDisableOutOfMovesDetection()) {
        // The plain form names no popup, so only the setting changes (the event forms would report it).
        box->SetCheckBox(Text("OUT_OF_MOVES_DO_NOT_SHOW_AGAIN"), false);
        Ref<KivoMessageBoxController> self(box);
        // The tick is read when the box is dismissed. If ticked, the setting goes off and
        // ShouldShowOutOfMovesMessage answers false from then on; if unticked, nothing is written.
        box->SetOnDismissedAction([self] {
            if (!self || !self->IsChecked()) return;
            if (KivoUserSettings* settings = Settings()) settings->outOfMovesDetectionEnabled = false;
        });
    }
    return box;
}
