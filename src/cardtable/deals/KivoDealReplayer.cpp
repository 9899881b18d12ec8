/*
 * Drives the replay as a small state machine. ReplaySolution deals the game and loads the moves,
 * DoUpdate waits for the table and then for the timer, and PerformNextMove hands one move to the
 * game logic, whose callback OnMovePerformed either restarts the timer or completes the replay.
 * Completion stops at WaitingToEnd and runs the callback; EndReplay is what returns the state to
 * Stopped.
 */
#include "cardtable/deals/KivoDealReplayer.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/hud/KivoReplayController.h"

void KivoDealReplayer::ReplaySolution(Shared<KivoDealBase> deal, OnReplayComplete_t onComplete, ReplaySpeed speed) {
    // Must come before the assignments below, since it clears the deal and callback and resets the
    // speed. It leaves isPaused alone, so that is reset separately.
    EndReplay();
    isPaused = false;
    dealBeingReplayed = std::move(deal);
    onReplayCompleteCB = std::move(onComplete);
    currentSpeed = speed;

    if (auto ui = KivoUIManager::instance()) {
        if (KivoReplayController* controls = ui->ShowReplayControls()) {
            using Button = KivoReplayElements::ButtonType;
            // The captured life token is tested before this is used, so a press after the replayer
            // is gone does nothing.
            controls->SetButtonAction(Button::Stop, [this, life = lifeToken()] {
                if (life->alive) StopReplay();
            });
            controls->SetButtonAction(Button::Pause, [this, life = lifeToken()] {
                if (life->alive) PauseReplay();
            });
            controls->SetButtonAction(Button::Play, [this, life = lifeToken()] {
                if (life->alive) ResumeAtNormalSpeed();
            });
            controls->SetButtonAction(Button::DoubleSpeed, [this, life = lifeToken()] {
                if (life->alive) ResumeAtDoubleSpeed();
            });
            controls->SetButtonAction(Button::TripleSpeed, [this, life = lifeToken()] {
                if (life->alive) ResumeAtTripleSpeed();
            });
            controls->SelectButton(KivoReplayElements::ReplaySpeedToButtonType(static_cast<int32_t>(speed)));
        }
    }
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "SMHTW", analyticsEventArgs);

    currentState = ReplayState::WaitingForDeal;
    if (gameLogic) {
        gameLogic->SetLastKnownEntryPoint("ShowMeHowToWin");
        gameLogic->DealGame(dealBeingReplayed, true);
        gameLogic->ShowSpecialEventPlayfieldUI(false);
    }
    if (auto ui = KivoUIManager::instance()) {
        ui->ShowHUD(false);
        ui->FadeTableauBackgrounds(true);
    }
    // Without a solution replayMoves stays empty, and the first timer run ends the replay.
    if (dealBeingReplayed)
        if (auto moves = dealBeingReplayed->GetSolutionMoves()) replayMoves = std::move(*moves);
}

void KivoDealReplayer::DoUpdate(KivoTimeVals timeVals) {
    if (isPaused) return;
    switch (currentState) {
        case ReplayState::WaitingForDeal:
            if (!gameLogic || gameLogic->gameState() == KivoGameLogic::State::Normal) {
                waitTime = 0;
                currentState = ReplayState::WaitingForTimer;
            }
            break;
        case ReplayState::WaitingForTimer:
            waitTime += timeVals.deltaGameTime();
            // Speeds start at 1, so Double (2) reads entry 1 and waits 0.5 seconds.
            if (waitTime >= REPLAY_WAIT_TIME[int(currentSpeed) - 1]) PerformNextMove();
            break;
        default:
            break;
    }
}

void KivoDealReplayer::PerformNextMove() {
    if (moveIndex >= int(replayMoves.size())) {
        // A solution without moves (or one played out) has nothing left to show.
        if (currentState != ReplayState::WaitingToEnd) OnReplayComplete(false);
        return;
    }
    // Set before the move is handed over, because OnMovePerformed may set the next state within
    // that call, as it does when there is no game logic. The index moves on beforehand for the
    // same reason.
    currentState = ReplayState::WaitingForMove;
    const KivoMoveData move = replayMoves[moveIndex++];
    if (gameLogic)
        gameLogic->HandleMoveMade(move, {this, &KivoDealReplayer::OnMovePerformed});
    else
        OnMovePerformed();
}

void KivoDealReplayer::OnMovePerformed() {
    // An empty list here means EndReplay has cleared it, so a callback arriving late is ignored.
    if (replayMoves.empty()) return;
    if (moveIndex >= int(replayMoves.size())) {
        OnReplayComplete(false);
        return;
    }
    ResetForNextMove();
}

void KivoDealReplayer::ResetForNextMove() {
    waitTime = 0;
    currentState = ReplayState::WaitingForTimer;
}

void KivoDealReplayer::OnReplayComplete(bool stoppedByUser) {
    currentState = ReplayState::WaitingToEnd;
    if (auto ui = KivoUIManager::instance()) ui->HideReplayControls();
    // Works on a copy, since the callback may call EndReplay, which clears onReplayCompleteCB
    // while it runs.
    if (auto callback = onReplayCompleteCB) callback(stoppedByUser);
}

void KivoDealReplayer::EndReplay() {
    currentState = ReplayState::Stopped;
    currentSpeed = ReplaySpeed::Double;
    replayMoves.clear();
    dealBeingReplayed = nullptr;
    onReplayCompleteCB = nullptr;
    moveIndex = 0;
    waitTime = 0;
}

void KivoDealReplayer::PauseReplay() {
    if (!isPaused) {
        isPaused = true;
        return;
    }
    // Each further press of pause steps through the solution.
    if (moveIndex < int(replayMoves.size()) && currentState != ReplayState::WaitingForMove) PerformNextMove();
}

void KivoDealReplayer::StopReplay() {
    isPaused = true;
    OnReplayComplete(true);
}

void KivoDealReplayer::ResumeAtSpeed(ReplaySpeed speed) {
    isPaused = false;
    currentSpeed = speed;
}

void KivoDealReplayer::SkipToNextMove() {
    // Goes on without waiting for the game logic to report the move done; in other states there is
    // no move to cut short.
    if (currentState == ReplayState::WaitingForMove) OnMovePerformed();
}
