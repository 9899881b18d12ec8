/*
 * Drives a round as a loop: an input goes to the model, the returned action is shown, and the end
 * of that showing asks for the next step. SendInput takes local moves; online they go to the room
 * first and come back through HandleReceivedInput. HandleAction picks the step for an action and
 * usually hands it TriggerNextAction as continuation, so the loop advances when an animation ends,
 * not when the call returns. A waiting action pauses the loop until a seat sends its input. The
 * remaining methods guard that loop: callbacks held behind a blocking view, touch permission, undo
 * permission and move counting.
 */
#include "game/logic/CorvaneGameLogic.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "core/logging/KivoLogger.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameLogicSupport.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/logic/CorvanePlayer.h"
#include "game/rules/bots/CorvaneBotBase.h"
#include "game/rules/model/CorvaneModelActions.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/ui/CorvaneAltDiscardController.h"
#include "game/ui/CorvaneUIManager.h"
#include "online/TavoOnlineAppAttachment.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "util/extensions/DelegateExtensions.h"

using namespace corvane_logic;

namespace {
constexpr const char* kNextActionUndetermined = "Next action undetermined, error in model. All cases must be defined";

bool IsOnlineGame() { return CorvaneGameLogic::IsPlayingOnline(); }

// Moves an online table one step on by triggering the attachment's next request. Without an
// attachment nothing happens, so a caller may use it before the connection exists.
void OnlineNextRequest() {
    TavoOnlineAppAttachment* online = CorvaneGameLogic::OnlineAttachment();
    if (!online) return;
    // A table that catches up after a reload finds the turn already open: that turn is the next step.
    TavoIModelGame* app = online->appModel();
    const auto& current = online->currentRequest;
    bool turnOpen = std::dynamic_pointer_cast<TavoOnlineAppRequestNewInput>(current) ||
                    std::dynamic_pointer_cast<TavoOnlineAppRequestOpen>(current);
    // Both halves must hold: the request at hand opens a turn, and the model still waits for an
    // input. Once the input has arrived the second half fails and the next request is triggered;
    // without this return a reloaded table would step past the turn it has to offer.
    if (turnOpen && app && app->IsWaitingForInput()) return;
    online->AppTriggerNextRequest();
}
}  // namespace

// ---- the one road of every move

void CorvaneGameLogic::SendInput(const Shared<CorvaneModelInput>& input) {
    // Online the local model stays untouched here, so a move that could not be sent leaves the
    // round as it was. Offline the input is handled within this same call, which means the next
    // steps may already have begun when SendInput returns.
    if (IsOnlineGame()) {
        // The move counts once the room has verified it; it comes back as a received input.
        TavoOnlineAppAttachment* online = OnlineAttachment();
        if (!online || !online->SendInputToOnline(input)) KivoLogger::LogWarning("The online move was not sent.");
        return;
    }
    HandleReceivedInput(input);
}

// Applies one input to the round and starts the steps that follow from it. Returns false, with no
// move recorded and no turn ended, when there is no input or round, when the round is over, or
// when the rules refuse the input.
bool CorvaneGameLogic::HandleReceivedInput(const Shared<CorvaneModelInput>& input) {
    auto* r = round();
    if (!input || !r || model->IsRoundOver()) return false;
    // A card played into the trick lands in the seat's own spot, whatever stack the touch named:
    // the rules know no stacks, so a play sent elsewhere would count with its spot left empty.
    if (input->inputCard && r->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>())
        if (auto* active = GetActivePlayer(); active && active->trickStack)
            input->toStackIdx = active->trickStack->stackIndex;
    // Converted after the target stack was corrected above, so the move record names the same
    // stack as the input, and before HandleInput changes the round.
    auto move = ConvertInputToMove(*input, gameplayTime());
    auto action = r->HandleInput(input);
    // A null action is the model's refusal. The hands are laid out again and the card shakes,
    // while the turn stays open for another try; a refused bid carries no card and so shows
    // nothing.
    if (!action) {
        if (input->inputCard) {
            AnimateAllHandsScrunching(true);
            if (auto* card = GetDeckCard(*input->inputCard)) ShakeCard(*card, true);
        }
        return false;
    }
    // The open turn is closed before HandleAction runs, because that call can lead straight into
    // the next StartTurn, and HandlePlayerWaitingForInput rejects a player whose turn is still
    // open.
    if (auto* active = GetActivePlayer(); active && active->isTakingTurn) {
        active->EndTurn();
        if (active->isHumanPlayer && hintManager) hintManager->ClearHints(true, true, false, false);
    }
    // The move is recorded before its action is shown, so the record is in place when the
    // animation refreshes the undo button. An input that yields no move passes null on, which
    // HandleAction reads as a play without a card.
    if (move) HandleMoveMade(*move);
    HandleAction(action, move ? &*move : nullptr);
    return true;
}

std::optional<KivoMoveData> CorvaneGameLogic::ConvertInputToMove(const CorvaneModelInput& input,
                                                                 float gameplayTime) const {
    // One mapping for the live road and the saved record.
    auto move = CorvaneGameLogicState::ConvertInputToMove(input, gameplayTime);
    return move ? std::optional<KivoMoveData>(*move) : std::nullopt;
}

// Turns a recorded move back into an input that the rules can take. A move onto a collected pile
// returns null, since gathering a trick is a table step and not a player's choice. An index
// outside the stack list skips that test and is copied as it stands.
Shared<CorvaneModelInput> CorvaneGameLogic::ConvertMoveToInput(const KivoMoveData& move) {
    auto stacks = allStacks();
    if (move.toStackIdx >= 0 && move.toStackIdx < static_cast<int>(stacks.size()) &&
        stacks[static_cast<size_t>(move.toStackIdx)] &&
        stacks[static_cast<size_t>(move.toStackIdx)]->type == KivoCardStack::StackType::COLLECTED)
        return nullptr;
    auto input = MakeShared<CorvaneModelInput>();
    input->fromStackIdx = move.fromStackIdx;
    input->toStackIdx = move.toStackIdx;
    // numCards holds the card here, packed as 1 to 52 with thirteen ranks to a suit. For 15, 14 %
    // 13 + 1 gives rank 2 and 14 / 13 + 1 gives suit 2; for 52 the result is rank 13, suit 4.
    // Other values leave the input without a card.
    if (move.numCards >= 1 && move.numCards <= 52) {
        int rank = (move.numCards - 1) % 13 + 1;
        int suit = (move.numCards - 1) / 13 + 1;
        input->inputCard = CorvaneCard(rank, suit);
    }
    // A plain card move has no button, which the input shows as -1; other move types carry their
    // type number as the button code.
    input->inputButtonCode = move.type == MOVE_TYPE_SINGLE_MAPPED_CARD ? -1 : move.type;
    return input;
}

// Dispatches on the action's concrete type. Branches that show something receive the continuation
// and call it when done, the rest call it at once or stop the loop on purpose. The move is null
// when the model found the action by itself, so a play then has nothing to animate. An action that
// matches no branch, a null one included, is logged and the loop stops there.
void CorvaneGameLogic::HandleAction(const Shared<TavoIModelAction>& action, const KivoMoveData* move) {
    auto next = [this] { TriggerNextAction(); };
    auto* raw = action.get();
    if (auto* change = dynamic_cast<CorvaneModelActionChangeTurn*>(raw)) {
        HandleTurnChanged(*change, next);
    } else if (dynamic_cast<CorvaneModelActionStartTrick*>(raw)) {
        next();
    } else if (dynamic_cast<CorvaneModelActionEndTrick*>(raw)) {
        EvaluateTrick(next);
    } else if (auto* bid = dynamic_cast<CorvaneModelActionMoveBid*>(raw)) {
        HandleMoveBid(*bid, next);
    } else if (auto* discard = dynamic_cast<CorvaneModelActionMoveDiscard*>(raw)) {
        // When the dealer's partner plays alone the dealer sits out, so no card has to travel to
        // the discard spot and the bidding phase is closed directly.
        auto* dealer = GetPlayer(discard->player, false);
        if (dealer && dealer->IsTeammateGoingAlone())
            HandleExitBiddingPhaseState(next);
        else
            DiscardCard(*discard, next);
    } else if (auto* play = dynamic_cast<CorvaneModelActionMovePlayCard*>(raw)) {
        if (move) {
            PlayCard(*move);
        } else {
            // A seat that sits out a lone hand plays nothing: go straight on.
            (void)play;
            next();
        }
    } else if (auto* wait = dynamic_cast<CorvaneModelActionWaitingForInput*>(raw)) {
        WaitingForInput(*wait);
    } else if (dynamic_cast<CorvaneModelActionRoundComplete*>(raw)) {
        // A round still in progress is scored now. Otherwise the pending flag is raised, and while
        // it is set both touches and undo are turned down.
        auto* state = logicState();
        if (state && state->roundInProgress)
            ScoreRound();
        else
            gameWonPendingAnim = true;
    } else {
        KivoLogger::LogError(kNextActionUndetermined);
    }
}

// Asks the model for the next action and runs it. It does nothing once the round is over or no
// longer in progress, so a late animation callback cannot start a step in a finished round. Online
// the room decides the order, so the request goes there instead of to DetermineNextAction.
void CorvaneGameLogic::TriggerNextAction() {
    auto* r = round();
    auto* state = logicState();
    if (!r || model->IsRoundOver() || !state || !state->roundInProgress) return;
    if (IsOnlineGame()) {
        OnlineNextRequest();
        return;
    }
    auto action = r->DetermineNextAction();
    if (action) HandleAction(action, nullptr);
}

void CorvaneGameLogic::WaitingForInput(const CorvaneModelActionWaitingForInput& action) {
    if (IsOnlineGame()) {
        // The attachment opens the turn, the user's or another seat's, when the room asks for it.
        (void)action;
        OnlineNextRequest();
        return;
    }
    auto* player = GetPlayer(action.fromPlayer, true);
    if (player) HandlePlayerWaitingForInput(*player);
}

// Opens the turn of the seat the model waits for. The seat's display is refreshed even if the turn
// turns out to be open already; the second start itself is refused, so StartTurn is not run twice
// for one turn.
void CorvaneGameLogic::HandlePlayerWaitingForInput(CorvanePlayer& player) {
    player.UpdatePlayerUIForNewTurn();
    if (player.isTakingTurn) {
        KivoLogger::LogError("Unable to start turn, player is already taking turn.");
        return;
    }
    player.StartTurn();
    // Online the turn runs on the room's clock: a popup the events open here would cover the table
    // while the user's time ran out.
    if (player.IsAppUserOrControlledByAppUser() && !IsOnlineGame())
        if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
            events->AttemptToDoDynamicEventActionsOnPlayerTurn();
}

// Bids and card plays have separate delays. The constants stand in when no timing parameters are
// assigned, so a table without them still paces its bots.
float CorvaneGameLogic::GetBotMoveDelay() const {
    auto* r = round();
    bool bidding = r && r->IsWaitingForInputOfType<CorvaneModelPhaseBid>();
    if (!gameplayTimingParameters) return bidding ? DEFAULT_BOT_BID_DELAY : DEFAULT_BOT_MOVE_DELAY;
    return bidding ? gameplayTimingParameters->botBidDelay : gameplayTimingParameters->botMoveDelay;
}

// Chooses for the active seat according to the phase the round waits in, then sends the choice
// through SendInput, so a bot's move passes the same rules and the same online road as a touch.
// Where a stack is absent, as on a headless table, its index is worked out from the seat.
void CorvaneGameLogic::PlayAutomatedMove(CorvaneBotBase& bot) {
    auto* r = round();
    auto* active = GetActivePlayer();
    if (!r || !active) return;
    CorvaneCardSlot card;
    KivoCardStack* target = nullptr;
    int targetIndex = -1;
    int activeIndex = GetActivePlayerIndex();
    if (r->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>()) {
        card = AskBotToPickATrickCard(bot);
        target = active->trickStack.get();
        targetIndex = target ? target->stackIndex : CorvaneModelConsts::STACK_TYPE_TRICK(activeIndex);
    } else if (r->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
        // A bid has neither card nor stacks, so it is sent here and skips the card path below.
        auto [suit, alone] = AskBotToPlaceBid();
        SendInput(CorvaneModelInput::MakeBid(suit, alone));
        return;
    } else if (r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>()) {
        card = PickADiscardCard();
        auto discards = discardStacks();
        target = activeIndex < static_cast<int>(discards.size()) ? discards[static_cast<size_t>(activeIndex)] : nullptr;
        targetIndex = target ? target->stackIndex : CorvaneModelConsts::STACK_TYPE_DISCARD(activeIndex);
    } else {
        KivoLogger::LogError("Unsupported input type.");
        return;
    }
    if (!card) return;
    int fromIndex = active->hand ? active->hand->stackIndex : CorvaneModelConsts::STACK_TYPE_HAND(activeIndex);
    SendInput(CorvaneModelInput::MakeCard(*card, fromIndex, targetIndex));
}

// ---- the view gate

void CorvaneGameLogic::AttemptViewBlockableCallback(Completion callback) {
    // Runs a continuation now, or holds it while a view that cannot be dismissed covers the table.
    // Held callbacks keep their order and run from OnBlockingViewDismissed. Online nothing is held
    // back, since the room goes on regardless of this table's views.
    if (!callback) return;
    if (IsOnlineGame()) {
        DelegateExtensions::InvokeNullCheck(callback);
        return;
    }
    auto* ui = CorvaneUIManager::gameInstance();
    bool blocking = ui && ui->IsNonDismissingViewDisplayed();
    bool bidding = model && model->IsBiddingPhase();
    // During bidding the bid views themselves cover the table. If one of them is on top the
    // callback must still run, or the bidding would wait for a view that is itself waiting for the
    // bidding.
    bool biddingViewOnTop = ui && (ui->IsBiddingPhaseViewShowingOnTop() || ui->IsGoingAloneViewShowingOnTop());
    if (blocking && !(bidding && biddingViewOnTop)) {
        viewBlockedCallback.push_back(std::move(callback));
        return;
    }
    DelegateExtensions::InvokeNullCheck(callback);
}

// The list is taken out before it is run: a callback may meet another blocking view and queue
// itself again, which would otherwise change the vector during the loop.
void CorvaneGameLogic::OnBlockingViewDismissed() {
    auto callbacks = std::move(viewBlockedCallback);
    viewBlockedCallback.clear();
    for (auto& callback : callbacks) DelegateExtensions::InvokeNullCheck(callback);
}

// Drops the held callbacks without running them. The steps they would have continued are lost, so
// this fits a stop or a rebuild, not an ordinary dismissal.
void CorvaneGameLogic::CancelViewBlockedCallbacks() { viewBlockedCallback.clear(); }

void CorvaneGameLogic::SortAppUserHand() {
    if (auto* user = GetHumanPlayer())
        if (auto* hand = AsHand(user->hand.get())) hand->SortHand(false);
}

// ---- the table steps of the road

void CorvaneGameLogic::HandleTurnChanged(const CorvaneModelActionChangeTurn& change, const Completion& completion) {
    auto* r = round();
    // Four bids mean each seat has spoken once, and the user's hand is sorted at that point.
    if (r && r->GetCurrentNumberOfBids() == 4) {
        SortAppUserHand();
    }
    SetAvatarsHighlightingToSpecificPlayerIndex(change.toPlayer);
    // No bid yet means the bidding is just starting: the score boxes are switched to their bidding
    // look and the hands are dimmed and laid out before the first seat is asked.
    if (r && r->GetCurrentNumberOfBids() == 0) {
        if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance()) {
            boxes->SetVisibilityForAllScoreBoxes(true);
            boxes->SetAllyScoreBoxState(CorvaneScoreBoxState::Bidding);
            boxes->SetOpponentScoreBoxState(CorvaneScoreBoxState::Bidding);
        }
        DimAllHandsIfFaceUp();
        AnimateAllHandsScrunching(true);
    }
    // The sound list begins with seat 1, hence the subtraction: seat 3 plays entry 2. This cue
    // belongs to the first four bids; once trump is set, a cue sounds only when the turn reaches
    // seat 0, the user.
    if (r && !r->IsTrumpSuitEstablished() && r->GetCurrentNumberOfBids() < 4) {
        int seat = GetPlayerSeat(change.toPlayer);
        PlayAt(&CorvaneAudioHooks::bidAvatarOrderUpOutline, seat - 1);
    } else if (r && r->IsTrumpSuitEstablished() && change.toPlayer == 0) {
        Play(&CorvaneAudioHooks::avatarActiveSound);
    }
    DelegateExtensions::InvokeNullCheck(completion);
}

// Shows a recorded play. Stack indexes out of range and card numbers outside 1 to 52 become null,
// and HandleCardMove then skips the motion but still runs the continuation, so a table without
// cards keeps going.
void CorvaneGameLogic::PlayCard(const KivoMoveData& move) {
    auto stacks = allStacks();
    auto at = [&](int i) -> KivoCardStack* {
        return i >= 0 && i < static_cast<int>(stacks.size()) ? stacks[static_cast<size_t>(i)] : nullptr;
    };
    KivoCardStack* from = at(move.fromStackIdx);
    KivoCardStack* to = at(move.toStackIdx);
    CorvaneCardSlot played;
    if (move.numCards >= 1 && move.numCards <= 52)
        played = CorvaneCard((move.numCards - 1) % 13 + 1, (move.numCards - 1) / 13 + 1);
    KivoCard* card = played ? GetDeckCard(*played) : nullptr;
    TryPlayEmoteMenuFTUEWiggle();
    float time = gameplayTimingParameters ? gameplayTimingParameters->defaultCardMoveTime : 0.25f;
    // The landing is handled before the next step is requested, because OnTrickCardPlayed reads
    // the current trick and the next action may already end it.
    HandleCardMove(
        card, from, to,
        [this, played] {
            OnTrickCardPlayed(played);
            TriggerNextAction();
        },
        false, time, false);
}

// Decides whether a touch may pick up a card. The table must be idle and the game running, no view
// or tray may cover it, and the model must wait for the user to discard or play. Bids are left
// out, since they are made without touching a card.
bool CorvaneGameLogic::CanCardsBeTouchedRightNow() {
    if (gameState() != State::Normal) return false;
    auto* state = logicState();
    if (!state || !state->gameInProgress) return false;
    if (gameWonPendingAnim) return false;
    // The alternative discard view waits for a card from the hand, so it leaves the cards touchable.
    if (auto ui = KivoUIManager::instance();
        ui && ui->IsViewDisplayed() && !dynamic_cast<CorvaneAltDiscardController*>(ui->GetTopDisplayedView()))
        return false;
    if (auto* toolbar = Toolbar(); toolbar && toolbar->IsCrossPromoTrayOpen()) return false;
    auto* active = GetActivePlayer();
    if (!active) return false;
    auto* r = round();
    return active->isHumanPlayer && model->HasActiveGame() && r &&
           (r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>() ||
            r->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>());
}

// ---- undo availability

int CorvaneGameLogic::GetNumberOfMovesAvailableOnNextUndo() const {
    auto* r = round();
    if (!r || r->IsRoundOver()) return 0;
    // Only plays that carry a card have a move record: an empty play of a seat that sits out and
    // every bid are skipped, and nothing counts unless one of the plays is the user's own.
    bool userPlayed = false;
    // The predicate has a side effect: besides choosing which actions count, it notes whether one
    // of the counted plays belongs to seat 0. The flag can therefore be read only after the call
    // has finished.
    int count = r->GetNumberOfMovesSinceLastAppUserInput([&](const TavoIModelAction& action) {
        if (!moveActionTypes.contains(std::type_index(typeid(action)))) return false;
        auto* play = dynamic_cast<const CorvaneModelActionMovePlayCard*>(&action);
        if (!play || !play->card) return false;
        if (play->player == 0) userPlayed = true;
        return true;
    });
    return userPlayed ? count : 0;
}

// In the first trick there is no earlier play to return to, so undo needs the user's card to lie
// in the trick spot. From the second trick on it needs no more than that no undo is running.
bool CorvaneGameLogic::UndoAvailableForCurrentTrick() const {
    if (isUndoRunning) return false;
    auto* r = round();
    if (r && r->GetTrickIndex() < 1) {
        auto* user = GetHumanPlayer();
        return user && user->trickStack && !user->trickStack->IsEmpty();
    }
    return true;
}

// The refusals run from the broad ones to the costlier walk through the round's moves. Online
// moves are shared with the room and bids have no move record, so neither can be taken back here.
bool CorvaneGameLogic::IsUndoAvailable() {
    if (IsOnlineGame()) return false;
    if (model && model->IsBiddingPhase()) return false;
    auto* state = logicState();
    if (!state || state->moveDataStack.empty()) return false;
    if (gameWonPendingAnim) return false;
    if (GetNumberOfMovesAvailableOnNextUndo() < 1) return false;
    return UndoAvailableForCurrentTrick();
}

bool CorvaneGameLogic::IsUndoAvailableForCurrentState() { return !isUndoRunning && IsUndoAvailable(); }

// ---- framework hooks

void CorvaneGameLogic::RecordMoveMade(const KivoMoveData& move, bool countAsMove) {
    // A day's game is one attempt at its challenge, made by its first move. Each round counts its moves
    // from nought, so a later round's first move is counted on from one: it neither attempts the day
    // again nor logs the game's first move again, as the game's deal is logged once.
    KivoGameLogicState* counted = logicStateBase();
    const CorvaneGameLogicState* rounds = logicState();
    const KivoDealBase* deal = currDealBaseLent();
    const bool laterDailyRound = countAsMove && counted && counted->movesMade == 0 && rounds &&
                                 rounds->currentRoundIndex > 1 && deal && deal->type == KivoDealBase::Type::Daily;
    // Raised before the base call so that the base does not see a count of nought, its sign for a
    // game's first move.
    if (laterDailyRound) counted->movesMade = 1;
    Super::RecordMoveMade(move, countAsMove);
    // Set back to one after the base has done its own counting, so this move still counts once for
    // its round: 0 becomes 1 for the call and is 1 again afterwards.
    if (laterDailyRound) counted->movesMade = 1;
    if (hintManager) hintManager->ScheduleAutoHints();
}

void CorvaneGameLogic::OnMoveCannotBePerformed(const KivoMoveData& move, OnMoveAttempted onAttempted) {
    Super::OnMoveCannotBePerformed(move, onAttempted);
    DelegateExtensions::InvokeNullCheck(onAttempted);
}

void CorvaneGameLogic::ChangeBackground(Shared<KivoBackgroundDefinition> background) {
    TavoGameLogic::ChangeBackground(std::move(background));
}

void CorvaneGameLogic::OnTouchStarted(Vector3 worldPosition) {
    Super::OnTouchStarted(worldPosition);
    if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance()) emotes->OnTouchStarted(worldPosition);
}
