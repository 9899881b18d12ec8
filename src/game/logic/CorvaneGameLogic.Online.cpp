#include "game/logic/CorvaneGameLogic.h"
#include "cardtable/cards/KivoCardStack.h"
#include "core/logging/KivoLogger.h"
#include "engine/animation/Animator.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameLogicSupport.h"
#include "game/logic/CorvanePlayer.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvaneBackgroundDecal.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "game/ui/CorvaneUIManager.h"
#include "online/TavoOnlineAppAttachment.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"

// Online, the rules model of this table is the attachment's copy of the server's game: the server
// deals each round from a seed and orders the moves, so the table never decides a step itself. Each
// step played out here ends by asking the attachment for the next one.

using namespace corvane_logic;

TavoOnlineAppAttachment* CorvaneGameLogic::OnlineAttachment() {
    Ref<TavoOnlineGameManager> manager = TavoOnlineGameManager::instance();
    return manager ? manager->appAttachment.get() : nullptr;
}

bool CorvaneGameLogic::IsPlayingOnline() { return TavoOnlineGameManager::IsPlayingAnOnlineGame(); }

void CorvaneGameLogic::StartTurnTimer(int appPlayerIndex, const TavoOnlineNetworkTimer& timer) {
    auto* huds = CorvanePlayerHUDController::gameInstance();
    if (!huds || appPlayerIndex < 0 || appPlayerIndex > 3) return;
    float total = static_cast<float>(timer.visualDuration > 0 ? timer.visualDuration : timer.timeDuration) / 1000.0f;
    float left = timer.timeLeft / 1000.0f;
    // Between rounds the timer is the ready-up time: once it is over the room deals the next round
    // whether or not the user readied, and the table goes on to it from the round's results.
    CorvanePlayerHUDController::TimerEnd readyUpOver;
    if (model && model->IsBetweenRounds() && !model->HasGameBeenWon())
        readyUpOver = [] {
            if (TavoOnlineAppAttachment* online = OnlineAttachment()) online->AppTriggerReadyUp();
        };
    if (total <= 0 || left <= 0) {
        if (readyUpOver) readyUpOver();
        return;
    }
    // The ring shows the part of the turn already gone; the server plays the move when it runs out.
    float start = std::clamp(1.0f - left / total, 0.0f, 1.0f);
    huds->StartTurnTimer(appPlayerIndex, left, total, std::move(readyUpOver), start, 1.0f);
}

void CorvaneGameLogic::StopAllTurnTimers() {
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->CancelAllTurnTimers(true);
}

void CorvaneGameLogic::CallOnGameForfeited() {
    StopAllTurnTimers();
    if (CorvaneGameLogicState* state = logicState()) state->isCurrentGameInForfeitedState = true;
    OnGameForfeited();
}

bool CorvaneGameLogic::DealNewOnlineGame(int seed) {
    SuspendLeaguesGame();
    OnNewCorvaneGameStarted(GameMode::Online, false);
    return DealNewOnlineRound(seed);
}

bool CorvaneGameLogic::DealNewOnlineRound(int seed) {
    if (auto* ui = CorvaneUIManager::gameInstance()) ui->DismissResultsMenu(false, nullptr);
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->StopOnlineRoundWaitingForPlayer();
    auto deal = CorvaneDeal::CreateRandomDeal(seed, currentDealDifficulty);
    deal->type = KivoDealBase::Type::OnlineGame;
    DealGame(deal, false);
    return model && model->GetCurrentRound();
}

TavoIModelGame* CorvaneGameLogic::GetAppModelForOnline() { return model.get(); }

bool CorvaneGameLogic::HandleActionFromOnline(const Shared<TavoIModelAction>& action) {
    if (!action) return false;
    HandleAction(action, nullptr);
    return true;
}

bool CorvaneGameLogic::HandleReceivedInputFromOnline(const Shared<TavoIModelInput>& input) {
    StopAllTurnTimers();
    auto received = input.As<CorvaneModelInput>();
    if (!received) return false;
    // A card travels with the rules model's stack numbers; the table moves it between its own stacks.
    CorvanePlayer* active = GetActivePlayer();
    CorvaneModelRound* r = round();
    if (received->inputCard && active && r) {
        auto onTable = MakeShared<CorvaneModelInput>(*received);
        KivoCardStack* target = nullptr;
        if (r->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>()) {
            target = active->trickStack.get();
        } else if (r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>()) {
            auto discards = discardStacks();
            int seat = GetActivePlayerIndex();
            if (seat >= 0 && seat < static_cast<int>(discards.size())) target = discards[static_cast<size_t>(seat)];
        }
        if (active->hand) onTable->fromStackIdx = active->hand->stackIndex;
        if (target) onTable->toStackIdx = target->stackIndex;
        received = onTable;
    }
    return HandleReceivedInput(received);
}

void CorvaneGameLogic::HandlePlayerWaitingForInputFromOnline(TavoIPlayer* player) {
    auto* seat = dynamic_cast<CorvanePlayer*>(player);
    if (!seat) return;
    if (seat->IsAppUserOrControlledByAppUser()) {
        HandlePlayerWaitingForInput(*seat);
        return;
    }
    // Another seat's move comes from the room: the seat only shows that it is its turn.
    seat->UpdatePlayerUIForNewTurn();
    SetAvatarsHighlightingToSpecificPlayerIndex(seat->index());
}

void CorvaneGameLogic::HandleReadyForRoundFromOnline(bool animate) {
    if (auto* ui = CorvaneUIManager::gameInstance()) {
        if (ui->IsRoundResultsShowing()) ui->DismissResultsMenu(animate, nullptr);
    }
    auto* huds = CorvanePlayerHUDController::gameInstance();
    if (!huds) return;
    huds->StopOnlineRoundWaitingForPlayer();
    // Ready between rounds, the table waits for the room to deal the next one, as after Next.
    if (model && model->IsBetweenRounds() && !model->HasGameBeenWon()) huds->StartOnlineWaitingForNextRoundUI();
}

bool CorvaneGameLogic::ReloadRoundWithNewInputForOnline(const Shared<TavoIModelRoundInput>& roundInput,
                                                        const Shared<TavoIModelGameInput>& gameInput,
                                                        const TavoIModelInputList& moveInputs) {
    if (!model || !gameInput || !roundInput) return false;
    CorvaneGameLogicState* before = logicState();
    const bool roundWasPlaying = before && before->gameInProgress && before->roundInProgress &&
                                 before->currentRoundIndex == roundInput->GetNumberOfRounds();
    StopAllExecutionAndAnimations();
    StopAllTurnTimers();
    try {
        model->LoadGame(gameInput);
        model->LoadRoundWithInput(roundInput, moveInputs);
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
        return false;
    }
    CorvaneModelRound* r = round();
    if (!r) return false;
    if (CorvaneGameLogicState* state = logicState()) {
        state->gameInProgress = true;
        state->roundInProgress = !model->IsRoundOver();
        state->currentRoundIndex = roundInput->GetNumberOfRounds();
        state->currentRoundDealerIndex = roundInput->GetDealerIndex();
    }
    // The table is laid again from the model as it now stands. The stacks are emptied first: a card
    // the room has elsewhere than the table showed it would otherwise lie in two stacks, and after a
    // restart the cards stand where the empty table left them, out of sight.
    if (auto* table = playfield()) table->ClearAllStacks();
    AttachPlayersToHands();
    if (auto* table = playfield()) {
        try {
            table->AddDealCardsToStacks();
        } catch (const std::exception& e) {
            KivoLogger::LogException(e);
            return false;
        }
        table->UpdatePlayfield();
        table->SetIsResumingGame(true);
        table->PositionAllCards();
    }
    upcardWasShown = true;
    const bool bidding = model->IsBiddingPhase();
    // The kitty shows only while its upcard is bid on: after a first-round order the count of bids
    // stays that of the first round, and the card under the upcard would lie face up all round.
    if (bidding && r->IsInOrderUpPhase())
        DisplayKitty(false, nullptr);
    else
        DismissKitty();
    if (!bidding)
        for (auto& player : players)
            if (player && player->IsTeammateGoingAlone() && player->hand) player->hand->Dismiss();
    const int dealer = r->GetDealerIndex();
    for (int i = 0; i < 4; ++i) UpdateAvatarDealerState(i, i == dealer);
    for (auto& player : players)
        if (player) player->UpdateHUDForBid();
    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance()) {
        boxes->SetVisibilityForAllScoreBoxes(true);
        boxes->UpdateAllTeamScoreBoxes(false, true);
    }
    if (auto* hand = players[0] ? AsHand(players[0]->hand.get()) : nullptr) hand->SortHand(false);
    RefreshHighlightingOfAllHandsByPlayableCards();
    if (!model->IsRoundOver()) {
        // No turn change is replayed, so nothing else lights the seat the round waits on. The seats
        // were hidden if the table was emptied; shown again, they lose the badges, which come back after.
        SetAvatarsHighlightingToSpecificPlayerIndex(GetActivePlayerIndex());
        auto* huds = CorvanePlayerHUDController::gameInstance();
        if (huds) huds->SetVisibilityForAllHUDs(true, false);
        if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->UpdateBidPipVisibility(true, false);
        if (bidding) ShowResumedBidBubbles(true);
        // The dealer's coin pulses through the bids only: a table that was still in them stops it here.
        if (CorvanePlayerHUD* hud = huds ? huds->GetActiveHUDByIndex(dealer) : nullptr) {
            if (bidding)
                hud->PlayDealerHighlightAnimation();
            else if (Animator* coin = hud->GetDealerContainerAnimator())
                coin->SetBool("Highlight", false);
        }
        const bool trump = CorvaneUtil::IsValidSuit(r->currentTrumpSuit);
        for (int i = 0; i < 4; ++i)
            if (CorvanePlayerHUD* hud = huds ? huds->GetActiveHUDByIndex(i) : nullptr)
                hud->SetAvatarOrderUpState(trump && i == r->playerIndexThatCalledTrump);
        if (trump) {
            if (auto* table = playfield(); table && table->backgroundDecal())
                table->backgroundDecal()->DisplayBackgroundDecal(static_cast<KivoCard::Suit>(r->currentTrumpSuit));
            ApplyTrumpCardTreatment(false);
        }
        UpdateLeadingTrickHighlight();
        UpdateBowerVFXForTrick();
    }
    // The reload can land past the round's last card, where the steps that score it were dropped:
    // the table scores the round it was still playing, or it would stand at the round's end for good.
    if (roundWasPlaying && model->IsRoundOver()) {
        if (CorvaneGameLogicState* state = logicState()) state->roundInProgress = true;
        ScoreRound();
    } else if (model->IsRoundOver() && !model->HasGameBeenWon()) {
        // Between rounds the table stands as the round's end left it until the room deals again: the
        // seats (which carry the ready marks), the totals, and the round's results, from which the
        // user readies up. A round end still to run or still running (its banner, its experience)
        // brings the results itself at its end: shown now, they would be shown again over themselves,
        // the pips emptied and filled once more.
        for (auto* card : deckCards()) card->SetVisibility(false);
        CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
        if (ui && !gameWonPendingAnim && !IsDoingWinningSequence() && !ui->IsRoundResultsShowing())
            ui->ShowRoundResults(false, [this, life = lifeToken()] {
                if (life->alive) DealNextRound();
            });
        if (auto* huds = CorvanePlayerHUDController::gameInstance()) {
            huds->StopOnlineRoundWaitingForPlayer();
            huds->SetVisibilityForAllHUDs(true, false);
        }
        if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance()) {
            boxes->SetVisibilityForAllScoreBoxes(true);
            for (bool ally : {true, false}) boxes->SetCurrentRoundScoreText(ally);
        }
    }
    return true;
}

unsigned int CorvaneGameLogic::GetLevelNumberForOnline() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoProgressionController* progression = ui ? ui->progressionBarController.get() : nullptr;
    return progression ? progression->GetCurrentLevel() : 1u;
}

void CorvaneGameLogic::UpdateLevelNumbersForOnline() {
    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance())
        boxes->ForEachLayout([](CorvaneTeamScoreBoxElement& element) {
            for (bool ally : {true, false})
                if (CorvaneTeamScoreBox* box = element.GetBox(ally)) box->SetupOnlineLevelLabels();
        });
}

void CorvaneGameLogic::RefreshReadyStatusVisualsForOnline(const std::vector<int>* appPlayerIndexes) {
    auto* huds = CorvanePlayerHUDController::gameInstance();
    if (!huds) return;
    if (appPlayerIndexes)
        huds->RefreshReadyStatusVisualsForOnline(appPlayerIndexes);
    else
        huds->HideAllReadyStatusVisualsForOnline();
}

TavoIPlayer* CorvaneGameLogic::GetPlayerForOnline(int appPlayerIndex) { return GetPlayer(appPlayerIndex, true); }

TavoIPlayer* CorvaneGameLogic::GetHumanPlayerForOnline() { return GetHumanPlayer(); }

Shared<TavoIBotDefinition> CorvaneGameLogic::GetBotDefinitionForOnline(bool isAppUserSeat) {
    // The user's timed-out turn plays as the hints would; the other seats as the relaxed game's bots.
    if (isAppUserSeat && playerHintsDefinition) return playerHintsDefinition;
    if (!normalBotDefinitions.empty() && normalBotDefinitions.front()) return normalBotDefinitions.front();
    return playerHintsDefinition;
}
