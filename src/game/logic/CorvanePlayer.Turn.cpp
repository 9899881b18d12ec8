/*
 * StartTurn marks the seat as taking its turn, then splits: the user's path picks a handler from
 * the input the round waits for, and a computer player's path runs a countdown into OnBotTurn.
 * Moves reach the controller through SendInput, the bidding view's callback or PlayAutomatedMove.
 * EndTurn stops whatever is still pending, using the same stop routine as a round reset. The
 * handlers fetch the controller and round afresh and return quietly when one they need is missing.
 */
#include "game/logic/CorvanePlayer.h"
#include "core/timers/KivoTimerManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicSupport.h"
#include "game/rules/bots/CorvaneBotBase.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelPlayer.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/ui/CorvaneBiddingPipController.h"
#include "game/ui/CorvaneUIManager.h"
#include "online/TavoOnlineAudioHooks.h"
#include "online/TavoOnlineGameManager.h"
#include "util/audio/KivoAudioManager.h"

// The seat's side of the table flow: its turn starts, runs (the user's through a view or a tap,
// a computer player's through a delay) and ends when the model accepts its move.

void CorvanePlayer::UpdatePlayerBidPips(bool bidChanged, bool firstTimeShowing) {
    (void)bidChanged;
    // The first showing leaves the pips untouched; later calls fill them with the tricks taken so
    // far.
    if (firstTimeShowing) return;
    auto* ui = CorvaneUIManager::gameInstance();
    if (ui && ui->playerBidPipsController)
        ui->playerBidPipsController->SetFilledPipsForPlayer(static_cast<int>(position), GetNumTricksTaken());
}

void CorvanePlayer::StartTurn() {
    auto* lg = logic.get();
    // These checks come before isTakingTurn is set, so a call without a model, or once the round
    // is over, does not give the seat control.
    if (!lg || !lg->model || lg->model->IsRoundOver()) return;
    isTakingTurn = true;
    if (isHumanPlayer) {
        OnAppUserTurn();
        return;
    }
    auto timers = KivoTimerManager::instance();
    int seatIndex = index();
    // The callback captures raw pointers, so it compares this with the player now seated at
    // seatIndex before it touches a member.
    auto onEnd = [lg, seatIndex, this](KivoTimerBase&) {
        // The seat may have been replaced since the delay started.
        if (lg->GetPlayer(seatIndex, false) != this) return;
        // Cleared before the move, so that a stop reached while the move plays does not find the
        // finished timer.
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
    // Card play is the fallback: whatever input is awaited, if it is neither a bid nor a discard,
    // it is handled as a card turn.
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
    // Loaded again before every move, not once per game, so the bot decides with the parameters
    // current at that moment.
    bot->botParams.LoadDataFromRemoteConfig();
    if (r->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
        // A computer player's bid waits while a view the user must dismiss is up.
        int seatIndex = index();
        // The callback may run later, so it takes the seat number and looks the player and its bot
        // up again instead of using this.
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
        // Both -1 and 0 mean that no suit was named. With bids 0 and 3, only the second counts and
        // 3 is sent below; with 2 and -1, the first is sent.
        bool suitOne = one != -1 && one != 0;
        bool suitTwo = two != -1 && two != 0;
        if (suitOne || suitTwo) {
            // A restored round already holds the user's bid: hand it in again.
            lg->SendInput(CorvaneModelInput::MakeBid(one >= 1 ? one : two, playerModel->goingAlone == 1));
            corvane_logic::SetToolbarButtonsInteractable({KivoToolbarButtons::Hint}, true);
            return;
        }
    }
    // The view's callback gets the seat number and not this, because the answer comes at some
    // later time.
    int seatIndex = index();
    lg->HighlightAllCardsInAppUserHand();
    // In this lesson the user is not asked: a bid of 0, not alone, is sent for them and the
    // bidding view stays closed.
    if (lg->IsLeaguesTutorialDeal(1)) {
        lg->SendInput(CorvaneModelInput::MakeBid(0, false));
        return;
    }
    if (r->IsInOrderUpPhase()) {
        if (lg->hintManager) lg->hintManager->hintDialogPopupAudioClipIndex = 0;
    } else if (auto* h = CorvaneGameLogic::AsHand(hand.get())) {
        h->SortHand(false);
    }
    // Read before the view opens and handed back with the choice, so the controller gets the count
    // that held when the question was put.
    int bidCount = r->GetCurrentNumberOfBids();
    corvane_logic::SetToolbarButtonsInteractable({KivoToolbarButtons::Hint}, true);
    if (auto* ui = CorvaneUIManager::gameInstance())
        ui->ShowBiddingPhaseView(
            [lg, seatIndex, bidCount](int suit) { lg->OnAppUserBidChosen(seatIndex, bidCount, suit); }, bidCount);
}

void CorvanePlayer::OnAppUserDiscardTurn() {
    auto* lg = logic.get();
    if (!lg) return;
    auto hints = lg->hintManager;
    if (hints) {
        hints->hintDialogPopupAudioClipIndex = 0;
        hints->ClearHints(true, false, false, false);
    }
    lg->RefreshHighlightingOfAllHandsByPlayableCards();
    lg->AnimateHandScrunching(hand.get(), true);
    corvane_logic::SetToolbarButtonsInteractable(
        {KivoToolbarButtons::Play, KivoToolbarButtons::Hint, KivoToolbarButtons::Goals}, true);
    corvane_logic::RefreshUndoButton();
    // The turn can already be played at this point; the rest only drives hints, so a missing hint
    // manager costs no more than those.
    if (!hints) return;
    auto* r = lg->round();
    int trump = r ? r->currentTrumpSuit : 0;
    if (r && index() >= 0 && index() < static_cast<int>(r->hands.size())) {
        const auto& held = *r->hands[static_cast<size_t>(index())];
        // The third lesson teaches the discard: the whole hand lit, and only its lowest card beside the Clubs
        // raised, the Clubs' left bower counting as a Club.
        const bool lesson = lg->IsLeaguesTutorialDeal(3);
        // Stays null outside the lesson, and also when the hand holds nothing but Clubs and the
        // jack of Spades; in the lesson no card is then raised.
        const KivoCard* lowest = nullptr;
        if (lesson) {
            lg->HighlightAllCardsInAppUserHand();
            const int clubs = static_cast<int>(KivoCard::Suit::Clubs),
                      spades = static_cast<int>(KivoCard::Suit::Spades);
            int lowestRank = 0;
            for (const auto& c : held.allCards) {
                if (!c || c->suit == clubs || (c->suit == spades && c->rank == 11)) continue;
                // The ace is stored as 1 but ranks highest here. Given an ace, a 9 and a queen
                // outside the Clubs, the ace is taken first as 14, the 9 replaces it, and the
                // queen's 12 is passed over.
                const int rank = c->rank == 1 ? 14 : c->rank;
                // On equal ranks the card found first stays.
                if (lowest && rank >= lowestRank) continue;
                // The deck's own card object is kept, not the model's copy, because the loop below
                // compares addresses with it.
                if (const KivoCard* card = lg->GetDeckCard(*c)) {
                    lowest = card;
                    lowestRank = rank;
                }
            }
        }
        for (auto& c : held.playableCards) {
            if (!c) continue;
            auto* card = lg->GetDeckCard(*c);
            if (!card) continue;
            // The test includes the left bower, so that jack is lowered with the trumps although
            // it shows another suit.
            if (IsTrumpCard(*c, trump))
                hints->HideAndLowerCard(*card);
            else if (!lesson || card == lowest)
                hints->ShowAndRaiseCard(*card);
        }
    }
    hints->OnPlayerDiscardTurn(*this);
}

void CorvanePlayer::OnAppUserCardTurn() {
    auto* lg = logic.get();
    if (!lg) return;
    // Only online games play this sound. Holding the hook set in a local shared pointer keeps it
    // alive while the address of its member is passed on.
    if (TavoOnlineGameManager::IsPlayingAnOnlineGame())
        if (Shared<TavoOnlineAudioHooks> hooks = TavoOnlineGameManager::instance()->GetAudioHooks())
            if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->PlayAudioHook(&hooks->yourTurn);
    auto hints = lg->hintManager;
    auto* r = lg->round();
    if (hints) hints->ClearHints(true, false, false, false);
    lg->RefreshHighlightingOfAllHandsByPlayableCards();
    // The last argument is true when no card has been led yet, meaning that the user opens the
    // trick.
    if (hints && r) hints->OnPlayerTurnStarted(*this, !r->GetLeadingCard().has_value());
    lg->AnimateHandScrunching(hand.get(), true);
    corvane_logic::SetToolbarButtonsInteractable(
        {KivoToolbarButtons::Play, KivoToolbarButtons::Hint, KivoToolbarButtons::Goals}, true);
    corvane_logic::RefreshUndoButton();
    // The bowers are derived from the trump suit, so without a valid one there is nothing to look
    // for.
    if (!hints || !r || !CorvaneUtil::IsValidSuit(r->currentTrumpSuit)) return;
    auto left = CorvaneUtil::GetLeftBower(r->currentTrumpSuit);
    auto right = CorvaneUtil::GetRightBower(r->currentTrumpSuit);
    if (index() < 0 || index() >= static_cast<int>(r->hands.size())) return;
    // Only playable cards are searched: a bower that may not be played now gets no hint. With
    // Spades as trump, the right bower is the jack of Spades and the left the jack of Clubs.
    for (auto& c : r->hands[static_cast<size_t>(index())]->playableCards) {
        if (!c || (*c != left && *c != right)) continue;
        if (auto* card = lg->GetDeckCard(*c)) {
            bool isLeft = *c == left;
            hints->ShowBowerHint(*card, isLeft ? lg->leftBowerHintCard.get() : lg->rightBowerHintCard.get(), isLeft);
        }
    }
}

void CorvanePlayer::EndTurn() {
    if (auto* lg = logic.get(); lg && lg->hintManager) lg->hintManager->ClearBowerHints();
    if (auto* h = CorvaneGameLogic::AsHand(hand.get())) h->DimHandIfFaceUp();
    // Besides dropping control, this cancels a countdown still running, so a turn that ended by
    // another route is not followed by a late bot move.
    StopAllExecutionAndAnimations();
}

void CorvanePlayer::UpdatePlayerUIForNewTurn() {
    if (!isHumanPlayer) return;
    if (auto* lg = logic.get(); lg && lg->hintManager) lg->hintManager->ClearHints(true, false, false, false);
    if (auto* ui = CorvaneUIManager::gameInstance()) ui->ShowToolbarForCurrentGameAndAppUserHasControl();
}

void CorvanePlayer::StopAllExecutionAndAnimations() {
    isTakingTurn = false;
    // The timer is stopped before its reference is dropped, since letting go of the pointer is not
    // itself a request to stop.
    if (botMoveTimer) botMoveTimer->Stop();
    botMoveTimer = nullptr;
}
