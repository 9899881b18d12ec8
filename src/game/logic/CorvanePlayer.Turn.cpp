#include "game/logic/CorvanePlayer.h"
#include "core/timers/KivoTimerManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicSupport.h"
#include "game/rules/bots/CorvaneBotBase.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelPlayer.h"
#include "game/rules/model/CorvaneModelRound.h"

// The seat's side of the table flow: its turn starts, runs (the user's through a view or a tap,
// a computer player's through a delay) and ends when the model accepts its move.

void CorvanePlayer::UpdatePlayerBidPips(bool bidChanged, bool firstTimeShowing) {
    (void)bidChanged;
    if (firstTimeShowing) return;
    // TODO(game): the UI's playerBidPipsController SetFilledPipsForPlayer(position, GetNumTricksTaken())
}

void CorvanePlayer::StartTurn() {
    auto* lg = logic.get();
    if (!lg || !lg->model || lg->model->IsRoundOver()) return;
    isTakingTurn = true;
    if (isHumanPlayer) {
        OnAppUserTurn();
        return;
    }
    auto timers = KivoTimerManager::instance();
    int seatIndex = index();
    auto onEnd = [lg, seatIndex, this](KivoTimerBase&) {
        // The seat may have been replaced since the delay started.
        if (lg->GetPlayer(seatIndex, false) != this) return;
        botMoveTimer = nullptr;
        OnBotTurn();
    };
    if (!timers) {
        // Nothing would tick the delay: move at once.
        OnBotTurn();
        return;
    }
    botMoveTimer = timers->StartCountdownTimer(lg->GetBotMoveDelay(),
                                               KivoTimerBase::OnTimerCompleteCallback(lg, std::move(onEnd)));
}

void CorvanePlayer::OnAppUserTurn() {
    auto* lg = logic.get();
    auto* r = lg ? lg->round() : nullptr;
    if (!r) return;
    if (r->IsWaitingForInputOfType<CorvaneModelPhaseBid>())
        OnAppUserBidTurn();
    else if (r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>())
        OnAppUserDiscardTurn();
    else
        OnAppUserCardTurn();
}

void CorvanePlayer::OnBotTurn() {
    auto* lg = logic.get();
    auto* r = lg ? lg->round() : nullptr;
    if (!r || !bot) return;
    bot->botParams.LoadDataFromRemoteConfig();
    if (r->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
        // A computer player's bid waits while a view the user must dismiss is up.
        int seatIndex = index();
        lg->AttemptViewBlockableCallback([lg, seatIndex] {
            auto* seat = lg->GetPlayer(seatIndex, false);
            if (seat && seat->bot) lg->PlayAutomatedMove(*seat->bot);
        });
        return;
    }
    lg->PlayAutomatedMove(*bot);
}

void CorvanePlayer::OnAppUserBidTurn() {
    auto* lg = logic.get();
    auto* r = lg ? lg->round() : nullptr;
    if (!r) return;
    if (!goingAloneFTUEShown) LoadGoingAloneFTUEThresholdFromRemoteConfig();
    if (playerModel) {
        int one = playerModel->corvaneBid.bidOne;
        int two = playerModel->corvaneBid.bidTwo;
        bool suitOne = one != -1 && one != 0;
        bool suitTwo = two != -1 && two != 0;
        if (suitOne || suitTwo) {
            // A restored round already holds the user's bid: hand it in again.
            lg->SendInput(CorvaneModelInput::MakeBid(one >= 1 ? one : two, playerModel->goingAlone == 1));
            corvane_logic::SetToolbarButtonsInteractable({KivoToolbarButtons::Hint}, true);
            return;
        }
    }
    int seatIndex = index();
    lg->HighlightAllCardsInAppUserHand();
    if (lg->IsLeaguesTutorialDeal(1)) {
        lg->SendInput(CorvaneModelInput::MakeBid(0, false));
        return;
    }
    if (r->IsInOrderUpPhase()) {
        // TODO(game): hintManager resets its dialog audio index to 0
    } else {
        // TODO(game): the hand's SortHand
    }
    int bidCount = r->GetCurrentNumberOfBids();
    corvane_logic::SetToolbarButtonsInteractable({KivoToolbarButtons::Hint}, true);
    // TODO(game): the UI manager's ShowBiddingPhaseView(bid count, a callback running
    // lg->OnAppUserBidChosen(seatIndex, bidCount, suit)); without it the choice arrives through that call
    (void)seatIndex;
    (void)bidCount;
}

void CorvanePlayer::OnAppUserDiscardTurn() {
    auto* lg = logic.get();
    if (!lg) return;
    // TODO(game): hintManager dialog audio index to 0 and ClearHints (auto hints forced)
    lg->RefreshHighlightingOfAllHandsByPlayableCards();
    lg->AnimateHandScrunching(hand.get(), true);
    corvane_logic::SetToolbarButtonsInteractable(
        {KivoToolbarButtons::Play, KivoToolbarButtons::Hint, KivoToolbarButtons::Goals}, true);
    corvane_logic::RefreshUndoButton();
    // TODO(game): the hint manager raises and shows the playable non-trump cards (in the third leagues
    // tutorial deal the lowest card outside Clubs), lowers and hides the trump ones, then OnPlayerDiscardTurn
}

void CorvanePlayer::OnAppUserCardTurn() {
    auto* lg = logic.get();
    if (!lg) return;
    // TODO(online): the online turn sound (yourTurn) during an online game
    // TODO(game): hintManager ClearHints (auto hints forced) and OnTurnStarted(leading = no leading card yet)
    lg->RefreshHighlightingOfAllHandsByPlayableCards();
    lg->AnimateHandScrunching(hand.get(), true);
    corvane_logic::SetToolbarButtonsInteractable(
        {KivoToolbarButtons::Play, KivoToolbarButtons::Hint, KivoToolbarButtons::Goals}, true);
    corvane_logic::RefreshUndoButton();
    // TODO(game): the bower hint cards over the playable bowers of the hand
}

void CorvanePlayer::EndTurn() {
    // TODO(game): hintManager clears its bower hints; the hand dims itself when face up
    StopAllExecutionAndAnimations();
}

void CorvanePlayer::UpdatePlayerUIForNewTurn() {
    if (!isHumanPlayer) return;
    // TODO(game): hintManager ClearHints (auto hints forced)
    // TODO(ui): the toolbar shown for a game in which the user has control
}

void CorvanePlayer::StopAllExecutionAndAnimations() {
    isTakingTurn = false;
    if (botMoveTimer) botMoveTimer->Stop();
    botMoveTimer = nullptr;
}
