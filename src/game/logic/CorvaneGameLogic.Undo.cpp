// Undo of the user's last card: the moves since the user's last turn are taken off the record, the
// round is rebuilt without them and every card that now belongs elsewhere flies back.
#include "game/logic/CorvaneGameLogic.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/logging/KivoLogger.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameLogicSupport.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/logic/CorvanePlayer.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"

// The lookup is by dynamic type, since typeid on a reference to a polymorphic object names the
// object's real class. A class derived from one of the kinds in moveActionTypes is therefore not
// matched and would need its own entry there.
bool CorvaneGameLogic::IsMoveAction(const TavoIModelAction& action) const {
    return moveActionTypes.contains(std::type_index(typeid(action)));
}

// Runs the undo from start to end: count the moves, stop the table, rebuild through
// UndoLastAppUserMove, then tidy up and let play go on. The guards come before anything is
// touched, so a refused call changes nothing.
void CorvaneGameLogic::PerformUndo() {
    if (isUndoRunning || !IsUndoAvailable() || !model || !model->roundInProgress()) return;
    int moves = GetNumberOfMovesAvailableOnNextUndo();
    if (moves <= 0) return;
    isUndoRunning = true;
    CleanupBeforeUndo();
    if (auto audio = KivoAudioManager::instance()) {
        if (const auto& hooks = audio->coreAudioHooks()) audio->PlayAudioHook(&hooks->undoSound);
    }
    if (!UndoLastAppUserMove(moves)) {
        // A failed undo must not leave undo switched off for the rest of the run.
        isUndoRunning = false;
        CleanupGameToEmptyState();
        return;
    }
    // Lowered before the cleanup and the next action, so that whatever they start no longer sees
    // an undo in progress.
    isUndoRunning = false;
    CleanupAfterUndo();
    // Counted only once the rebuild has succeeded, and in the replay's state when a game is being
    // replayed.
    if (CorvaneGameLogicState* state = logicState()) ++state->undosUsed;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::Flurry, "ToolbarUndo");
    TriggerNextAction();
}

// Everything pending is stopped first, so that no delayed step meant for the old round acts on the
// rebuilt one. A stopped animation can leave a card of the user's hand half turned, hence the
// rotations set by hand afterwards.
void CorvaneGameLogic::CleanupBeforeUndo() {
    StopAllExecutionAndAnimations();
    if (auto* hand = players[0] ? AsHand(players[0]->hand.get()) : nullptr) {
        for (size_t i = 0; i < hand->cards.size(); ++i)
            if (hand->cards[i]) hand->cards[i]->SetRotation(hand->GetRotationForCardIndex(static_cast<int>(i)));
    }
    corvane_logic::SetToolbarButtonsInteractable({KivoToolbarButtons::Undo}, false);
}

// Takes the moves off the record, replays the rest into a new model and lays the table out from
// it. A false result does not mean nothing happened: by the time a later step throws, the record
// is already shorter and the model may be replaced. The caller has to clear the game rather than
// play on.
bool CorvaneGameLogic::UndoLastAppUserMove(int numberOfMoves) {
    try {
        CorvaneGameLogicState* state = logicState();
        if (!state || !model || !model->currentRound()) throw InvalidOperationException("No round to undo");
        // Checked before the first pop, because back() and pop_back() on an empty vector are
        // undefined.
        if (numberOfMoves > static_cast<int>(state->moveDataStack.size()))
            throw InvalidOperationException("Fewer recorded moves than the undo takes back");
        std::vector<KivoMoveData> undoRecords;
        // The newest move comes off first, and each is noted with its ends swapped: a move from
        // stack 2 to stack 7 becomes one from 7 to 2.
        for (int i = 0; i < numberOfMoves; ++i) {
            KivoMoveData move = state->moveDataStack.back();
            state->moveDataStack.pop_back();
            undoRecords.emplace_back(move.toStackIdx, move.fromStackIdx, move.numCards, 0.0f, move.type, true);
        }
        // The two records differ on purpose: moveDataStack shrinks to the moves that still stand,
        // while totalMovesDataStack grows by the reversals.
        for (const auto& record : undoRecords) state->totalMovesDataStack.push_back(record);

        // Notes where each card lies before the stacks are cleared further down.
        // HandleUndoCardMoves finds the moved cards by this map, and it works only because the
        // card objects themselves are its keys, so the rebuild has to reuse them.
        std::map<KivoCard*, int> startingPositions;
        for (KivoCardStack* stack : allStacks()) {
            if (!stack) continue;
            for (const auto& card : stack->cards)
                if (card) startingPositions[card.get()] = stack->stackIndex;
        }

        // These are local copies because the model that holds the inputs is replaced below. The
        // bids are read out of the old model before that point for the same reason.
        auto gameInput = model->currentGameInput;
        auto roundInput = model->currentRoundInput;
        if (!gameInput || !roundInput) throw InvalidOperationException("The round has no inputs to rebuild from");
        std::map<int, CorvaneModelPlayerBid> bids;
        for (int i = 0; i < 4; ++i) {
            auto player = GetModelForPlayerIndex(i);
            if (!player) continue;
            CorvaneModelPlayerBid bid = player->corvaneBid;
            // The player's own flag: the bid record's copy is never set by the rules.
            bid.goingAlone = player->goingAlone;
            bids[i] = bid;
        }

        // The new model gets its controller before anything is loaded, so that calls it makes to
        // the controller during loading have somewhere to go.
        model = MakeShared<CorvaneModelGame>();
        model->SetController(this);
        model->LoadGame(gameInput);
        TavoModelInputList<CorvaneModelInput> inputs;
        // The record has already lost the undone moves, so the inputs made from it stop short of
        // them.
        for (auto& input : ConvertMovesToInput(roundInput->dealerIndex, bids, state->moveDataStack)) inputs.Add(input);
        // Replaying a whole round would log each of its steps again, so logging is off meanwhile.
        // The former setting is put back on both ways out, because the model lives on with the
        // flag.
        bool traced = model->DoesTraceLogs();
        model->ToggleLogs(false);
        try {
            model->LoadRoundWithInput(roundInput, inputs);
        } catch (...) {
            // This handler takes exceptions of every type, restores the setting and passes them
            // on; the outer one turns those derived from std::exception into a false result.
            model->ToggleLogs(traced);
            throw;
        }
        model->ToggleLogs(traced);

        KivoPlayfield* playfield = playfieldBase();
        if (playfield) playfield->ClearAllStacks();
        SetUpPlayfieldAndPlayers(CORVANE_LAYOUT_ID);
        // A dynamic_cast of a null playfield gives null, so a game without a table skips the
        // layout as well.
        if (auto* layout = dynamic_cast<KivoLayoutPlayfield*>(playfield)) layout->LayoutCardStacks();
        if (playfield) playfield->AddDealCardsToStacks();
        // Clearing the stacks took a souvenir deal's coins off its cards: they go back on before
        // the cards fly, so that a coin card sent back face down shows its coin again.
        if (Shared<KivoDealBase> deal = currDealBase(); deal && deal->type == KivoDealBase::Type::TravelSouvenirEvent &&
                                                        KivoTravelSouvenirEventsManager::IsFeatureAvailable())
            KivoTravelSouvenirEventsManager::instance()->AttachTokensToCards();

        float duration = gameplayTimingParameters ? gameplayTimingParameters->defaultCardMoveTime : 0.25f;
        return HandleUndoCardMoves(startingPositions, duration);
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
        return false;
    }
}

// Compares each card's stack now with the one it lay in before the rebuild. The cards already
// belong to their new stacks here, so the flight only shows the change. A card noted in stack 5
// that now lies in stack 0 flies from 5 to 0; one still in stack 5 is left alone.
bool CorvaneGameLogic::HandleUndoCardMoves(const std::map<KivoCard*, int>& startingPositions, float moveDuration) {
    std::vector<KivoCardStack*> stacks = allStacks();
    auto stackAt = [&](int index) -> KivoCardStack* {
        for (KivoCardStack* s : stacks)
            if (s && s->stackIndex == index) return s;
        return nullptr;
    };
    // Gathered in full before any card is handled, so that a move which changes a stack's card
    // list cannot disturb the walk over it.
    std::vector<std::pair<KivoCard*, KivoCardStack*>> moved;
    for (KivoCardStack* stack : stacks) {
        if (!stack) continue;
        for (const auto& card : stack->cards) {
            if (!card) continue;
            auto it = startingPositions.find(card.get());
            if (it != startingPositions.end() && it->second != stack->stackIndex) moved.emplace_back(card.get(), stack);
        }
    }
    CorvanePlayer* user = GetHumanPlayer();
    std::vector<KivoCardStack*> hands = handStacks();
    for (auto& [card, present] : moved) {
        if (present == kittyStack() || dynamic_cast<CorvaneDiscardCardStack*>(present)) {
            // The rebuilt round keeps the dealer's discard under the kitty; play shows neither, so
            // the card stays out of sight instead of flying across the table face up.
            card->CancelAllAnimations();
            card->SetVisibility(false, true);
            continue;
        }
        // No completion is passed, so the undo does not wait for the flights: the cleanup and the
        // next action follow at once. The at() lookup cannot throw, since only cards found in the
        // map were gathered.
        HandleCardMove(card, stackAt(startingPositions.at(card)), present, nullptr, true, moveDuration, false);
        bool otherHand =
            std::find(hands.begin(), hands.end(), present) != hands.end() && !(user && user->hand.get() == present);
        // Only a card going back into another seat's hand is turned face down. Without a user
        // seat, every hand counts as another's.
        card->FlipToSide(otherHand ? KivoCard::Side::Back : KivoCard::Side::Front, false);
    }
    return true;
}

void CorvaneGameLogic::CleanupAfterUndo() {
    // The rebuild laid every stack out afresh: the kitty and a loner's sitting-out partner are out of
    // play again, and the turn's highlight belongs to the seat the rebuilt round waits on.
    if (model && !model->IsBiddingPhase()) {
        DismissKitty();
        for (auto& player : players)
            if (player && player->IsTeammateGoingAlone() && player->hand) player->hand->Dismiss();
    }
    SetAvatarsHighlightingToSpecificPlayerIndex(GetActivePlayerIndex());
    // From here on the views are brought in line with the rebuilt model, each one skipped when its
    // controller is not there.
    if (auto* hand = players[0] ? AsHand(players[0]->hand.get()) : nullptr) hand->SortHand(false);
    AnimateAllHandsScrunching(true);
    RefreshHighlightingOfAllHandsByPlayableCards();
    for (auto& player : players)
        if (player) player->UpdateHUDForBid();
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->SetVisibilityForAllHUDs(true, false);
    if (auto* ui = CorvaneUIManager::gameInstance()) ui->UpdateBidPipVisibility(true, false);
    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance()) {
        boxes->SetVisibilityForAllScoreBoxes(true);
        boxes->UpdateAllTeamScoreBoxes(true, false);
    }
    UpdateLeadingTrickHighlight();
    // Ends the state CleanupBeforeUndo left, in which the undo button was switched off.
    corvane_logic::RefreshUndoButton();
    if (auto* toolbar = corvane_logic::Toolbar()) toolbar->StopPlayButtonGlow();
}
