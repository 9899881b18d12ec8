/*
 * Keeps a local game model in step with the room server and answers the room for this client's
 * seat, and for the bot seats while this client is host. A message handler changes the model or
 * the open requests in serverState, RunModel advances the model to its next wait or end, and
 * CarryOut passes the collected steps to the app. A move goes from the app or a timer through
 * CaptureLocalInput and SendMove to the room, and is played into the model when OnVerifiedMove
 * gets it back. When client and room disagree, SendRequestStatus reports it and OnSendState
 * rebuilds the table.
 */
#include "online/TavoOnlineNetworkGameRunner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/timers/KivoTimerBase.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "online/TavoIOnlineNetworkAppAttachment.h"
#include "online/TavoOnlineAppRequests.h"
#include "online/TavoOnlineNetworkGameRoom.h"
#include "online/TavoOnlineNetworkHandler.h"
#include "social/avatars/TavoOnlineAvatarData.h"

namespace {
using Codes = TavoOnlineNetworkMessageRequestStatusOut;
}

// Takes sole ownership of the state, which must not be null because the methods use serverState
// without a check. No handler is attached here, and until there is one, Send, Forfeit and the log
// methods do nothing.
TavoOnlineNetworkGameRunner::TavoOnlineNetworkGameRunner(std::unique_ptr<TavoOnlineNetworkGameRoomState> state)
    : serverState(std::move(state)) {}
TavoOnlineNetworkGameRunner::~TavoOnlineNetworkGameRunner() = default;

// Gives null without a network handler and also while the handler holds no room, so callers fetch
// it at each use and test it first.
TavoOnlineNetworkGameRoom* TavoOnlineNetworkGameRunner::gameRoom() const {
    return networkHandler ? networkHandler->gameRoom.get() : nullptr;
}
// A null result means that there is no app to show anything: the handlers skip the showing, and
// OnRoundOver readies the seat by itself.
TavoIOnlineNetworkAppAttachment* TavoOnlineNetworkGameRunner::appAttachment() const {
    return networkHandler ? networkHandler->appAttachment : nullptr;
}
void TavoOnlineNetworkGameRunner::Log(const std::string& text) const {
    if (networkHandler) networkHandler->Log(text);
}
void TavoOnlineNetworkGameRunner::LogWarning(const std::string& text) const {
    if (networkHandler) networkHandler->LogWarning(text);
}
void TavoOnlineNetworkGameRunner::LogError(const std::string& text) const {
    if (networkHandler) networkHandler->LogError(text);
}
// Without a room the message is dropped, not queued, so nothing is sent later on its behalf.
void TavoOnlineNetworkGameRunner::Send(const std::shared_ptr<TavoOnlineNetworkMessageOut>& message) {
    if (auto* room = gameRoom()) room->SendMessageToRoom(message);
}
void TavoOnlineNetworkGameRunner::Forfeit(const std::string& text) {
    if (auto* room = gameRoom()) room->ForfeitOnlineGameAndShowSessionEndedPopup(text);
}

// Copies the round's inputs in index order, so the app can be handed a list of its own. The list
// is empty both without a round and before the first move; callers that need to tell these apart
// test the round themselves.
std::vector<Shared<TavoIModelInput>> TavoOnlineNetworkGameRunner::CurrentRoundMoves() const {
    std::vector<Shared<TavoIModelInput>> out;
    auto* round = serverState->serverModel ? serverState->serverModel->GetCurrentRound() : nullptr;
    if (!round) return out;
    auto& inputs = round->GetAllInputs();
    for (int i = 0; i < inputs.Count(); ++i) out.push_back(inputs.GetAtIndex(i));
    return out;
}

// Without a model the game's hook gets a null input. AnswerNextTurn has already tested the model
// when it comes here.
Shared<TavoOnlineNetworkComponentGameScore> TavoOnlineNetworkGameRunner::CurrentGameScore() {
    auto& model = serverState->serverModel;
    return serverState->CreateGameScoreComponent(model ? model->GetGameInput() : nullptr);
}

// The own seat always counts, bot seats only while this client is host. For a host at seat 1 with
// bots at 2 and 3, seats 1, 2 and 3 give true and seat 0 false; a client at seat 1 that is not
// host gets true for seat 1 alone. The answer can change with each status or state from the room,
// so ask again at each use and do not store it.
bool TavoOnlineNetworkGameRunner::IsControllingGivenServerIndex(int serverPlayerIndex) const {
    if (serverPlayerIndex == serverState->serverPlayerIndex) return true;
    if (!serverState->isHost()) return false;
    auto bots = serverState->botIndexes();
    return std::find(bots.begin(), bots.end(), serverPlayerIndex) != bots.end();
}

// ---- Registration ----

void TavoOnlineNetworkGameRunner::RegisterMessages() {
    // The room has to exist before this is called; without one no handler is registered at all.
    auto* room = gameRoom();
    if (!room) return;
    // Wraps a member function in a callback that takes the matching message type. The callback
    // holds a plain this, so the runner must live as long as the room can call it.
    auto bind = [this](auto method) { return [this, method](auto& message) { (this->*method)(message); }; };
    room->RegisterMessage<TavoOnlineNetworkMessageStartGameIn>(
        TavoOnlineNetworkMessageStartGameIn::MESSAGE_NAME,
        [this](TavoOnlineNetworkMessageStartGameIn& m) { OnStartGameMessageReceived(m); });
    room->RegisterMessage<TavoOnlinNetworkMessageStartRoundIn>(TavoOnlinNetworkMessageStartRoundIn::MESSAGE_NAME,
                                                               bind(&TavoOnlineNetworkGameRunner::OnStartRound));
    room->RegisterMessage<TavoOnlineNetworkMessagePrepareGameIn>(TavoOnlineNetworkMessagePrepareGameIn::MESSAGE_NAME,
                                                                 bind(&TavoOnlineNetworkGameRunner::OnPrepareGame));
    room->RegisterMessage<TavoOnlineNetworkMessagePrepareRoundIn>(TavoOnlineNetworkMessagePrepareRoundIn::MESSAGE_NAME,
                                                                  bind(&TavoOnlineNetworkGameRunner::OnPrepareRound));
    room->RegisterMessage<TavoOnlineNetworkMessageRequestNextTurnIn>(
        TavoOnlineNetworkMessageRequestNextTurnIn::MESSAGE_NAME, bind(&TavoOnlineNetworkGameRunner::OnRequestNextTurn));
    room->RegisterMessage<TavoOnlineNetworkMessageRequestMoveIn>(TavoOnlineNetworkMessageRequestMoveIn::MESSAGE_NAME,
                                                                 bind(&TavoOnlineNetworkGameRunner::OnRequestMove));
    room->RegisterMessage<TavoOnlineNetworkMessageSendMoveIn>(TavoOnlineNetworkMessageSendMoveIn::MESSAGE_NAME,
                                                              bind(&TavoOnlineNetworkGameRunner::OnSendMove));
    room->RegisterMessage<TavoOnlineNetworkMessageVerifiedMoveIn>(TavoOnlineNetworkMessageVerifiedMoveIn::MESSAGE_NAME,
                                                                  bind(&TavoOnlineNetworkGameRunner::OnVerifiedMove));
    room->RegisterMessage<TavoOnlineNetworkMessageRejectedMoveIn>(TavoOnlineNetworkMessageRejectedMoveIn::MESSAGE_NAME,
                                                                  bind(&TavoOnlineNetworkGameRunner::OnRejectedMove));
    room->RegisterMessage<TavoOnlineNetworkMessageRoundOverIn>(TavoOnlineNetworkMessageRoundOverIn::MESSAGE_NAME,
                                                               bind(&TavoOnlineNetworkGameRunner::OnRoundOver));
    room->RegisterMessage<TavoOnlineNetworkMessageGameOverIn>(TavoOnlineNetworkMessageGameOverIn::MESSAGE_NAME,
                                                              bind(&TavoOnlineNetworkGameRunner::OnGameOver));
    room->RegisterMessage<TavoOnlineNetworkMessageUpdateStatusIn>(TavoOnlineNetworkMessageUpdateStatusIn::MESSAGE_NAME,
                                                                  bind(&TavoOnlineNetworkGameRunner::OnUpdateStatus));
    room->RegisterMessage<TavoOnlineNetworkMessageSendStateIn>(TavoOnlineNetworkMessageSendStateIn::MESSAGE_NAME,
                                                               bind(&TavoOnlineNetworkGameRunner::OnSendState));
    room->RegisterMessage<TavoOnlineNetworkMessageReadyStatusIn>(TavoOnlineNetworkMessageReadyStatusIn::MESSAGE_NAME,
                                                                 bind(&TavoOnlineNetworkGameRunner::OnReadyStatus));
    room->RegisterMessage<TavoOnlineNetworkMessageTerminateIn>(TavoOnlineNetworkMessageTerminateIn::MESSAGE_NAME,
                                                               bind(&TavoOnlineNetworkGameRunner::OnTerminate));
    room->RegisterMessage<TavoOnlineNetworkMessageRejectedMessageIn>(
        TavoOnlineNetworkMessageRejectedMessageIn::MESSAGE_NAME, bind(&TavoOnlineNetworkGameRunner::OnRejectedMessage));
    room->RegisterMessage<TavoOnlineNetworkMessageEmoteIn>(TavoOnlineNetworkMessageEmoteIn::MESSAGE_NAME,
                                                           bind(&TavoOnlineNetworkGameRunner::OnEmote));
    // Registered with an empty handler, so the message is accepted and has no effect here.
    room->RegisterMessage<TavoOnlineNetworkMessageGenericIn>(TavoOnlineNetworkMessageGenericIn::MESSAGE_NAME,
                                                             [](TavoOnlineNetworkMessageGenericIn&) {});
}

// ---- Running the model ----

std::vector<TavoOnlineNetworkGameRunner::Step> TavoOnlineNetworkGameRunner::RunModel() {
    // Advances the model at once but only records what the app has to be told, so a caller can
    // report the move that caused the change before its consequences. Two automatic actions
    // followed by a wait for the own seat give three steps: two increments and one input request.
    std::vector<Step> steps;
    auto model = serverState->serverModel;
    while (model) {
        // A finished round or won game adds no step. The room learns of it from AnswerNextTurn,
        // and the app from OnRoundOver or OnGameOver.
        if (model->HasGameBeenWon() || model->IsRoundOver()) break;
        // A wait ends the loop whichever seat it is for, so a list holds at most one input step,
        // and that step is last.
        if (model->IsWaitingForInput()) {
            int seat = model->GetCurrentRound()->GetWaitingForInputPlayerIndex();
            if (seat == serverState->serverPlayerIndex)
                steps.push_back([this, seat] { RequestPlayerInput(seat); });
            else
                steps.push_back([this] { OnExternalInputIsNotYetAvailable(); });
            break;
        }
        // Stops on failure, as trying again could loop without end. The steps collected so far are
        // still returned, because the model has already taken those actions.
        if (!model->GetCurrentRound()->DetermineNextAction()) {
            LogError("GAMESERVER: Failed to handle next action during RunModel");
            break;
        }
        // The app is looked up when the step runs, not when it is recorded, so a step does nothing
        // if the app has been detached in between.
        steps.push_back([this] {
            if (auto* app = appAttachment())
                app->SendRequest(std::make_shared<TavoOnlineAppRequestIncrementModel>(this));
        });
    }
    return steps;
}

// Keeps the list's order, so the app gets the increments before the input request that builds on
// them. Empty steps are skipped because calling an empty std::function throws.
void TavoOnlineNetworkGameRunner::CarryOut(const std::vector<Step>& steps) {
    for (auto& step : steps)
        if (step) step();
}

// ---- Game and round ----

void TavoOnlineNetworkGameRunner::OnPrepareGame(TavoOnlineNetworkMessagePrepareGameIn& message) {
    // Setup and score are both made from this one input, so they describe the same game. The model
    // is not built here; that happens in OnStartGameMessageReceived, from what the room sends.
    auto input = serverState->GenerateNewGameInput();
    auto reply = std::make_shared<TavoOnlineNetworkMessagePrepareGameOut>();
    reply->gameSetup = serverState->CreateGameSetupComponent(input);
    reply->gameScore = serverState->CreateGameScoreComponent(input);
    // The clients' entries are passed so that the bots avoid their avatars and get levels near
    // theirs; without a list, null is passed.
    reply->botAppDataList =
        GenerateBotAppData(message.numberOfBots, message.clientAppDataList ? &*message.clientAppDataList : nullptr);
    Send(reply);
}

void TavoOnlineNetworkGameRunner::OnStartGameMessageReceived(TavoOnlineNetworkMessageStartGameIn& message) {
    // Seats are stored before the app is told of new players and before the model is built, since
    // the later steps ask for the own seat.
    serverState->SetPlayers(message.playerIndex, message.players);
    auto* app = appAttachment();
    if (app) app->ReportDidUpdatePlayers();
    serverState->serverSetup = message.serverSetup;
    // A value of zero or less leaves the limit already on the ticket in place.
    if (message.serverSetup && message.serverSetup->maximumReconnectionMs > 0)
        if (auto* room = gameRoom()) room->ticket.maximumReconnectionMs = message.serverSetup->maximumReconnectionMs;
    // The null round state means a game that starts without a round in progress; OnSendState
    // passes the room's round state at this point instead.
    serverState->GenerateAndSetNewModel(message.gameSetup, message.gameScore, nullptr);
    if (app && serverState->serverModel)
        app->SendRequest(
            std::make_shared<TavoOnlineAppRequestReceivedGame>(this, serverState->serverModel->GetGameInput()));
}

void TavoOnlineNetworkGameRunner::OnPrepareRound(TavoOnlineNetworkMessagePrepareRoundIn&) {
    // Stops the countdown that OnRoundOver may have left running, as the wait between rounds is
    // over.
    serverState->requests->DeleteAutomatedTimer();
    auto reply = std::make_shared<TavoOnlineNetworkMessagePrepareRoundOut>();
    reply->roundState = serverState->GenerateNewRoundStateComponent();
    Send(reply);
}

void TavoOnlineNetworkGameRunner::OnStartRound(TavoOnlinNetworkMessageStartRoundIn& message) {
    Log(Format("===== {0} - Received round start with dealer : {1} and seed: {2}", serverState->serverPlayerIndex,
               message.roundState->dealerIndex, message.roundState->seed));
    serverState->requests->DeleteAutomatedTimer();
    auto model = serverState->serverModel;
    // A start that comes while a round is still being played is ignored, so a repeated message
    // cannot throw that round away. The two round flags below then keep their values too.
    if (!model || !model->IsRoundOver()) return;
    auto roundInput = serverState->GenerateNextRoundInput(message);
    model->StartNewRound(roundInput);
    if (auto* app = appAttachment()) {
        // Set before the request goes out, so the app already holds the round's begin value when
        // it handles the new round.
        app->SetLastNextRoundServerTimestamp(message.roundState->begin);
        app->SendRequest(std::make_shared<TavoOnlineAppRequestReceivedRound>(this, model->GetRoundInput()));
    }
    auto& requests = *serverState->requests;
    // Must be cleared before the answer below: with the mark still set, a round that is over right
    // after its start would be taken for the old one and its end put off.
    requests.roundEndAnnounced = false;
    // Reads and clears the note in one step, so an early question is answered one time and not
    // again at the next round's start.
    const bool asked = std::exchange(requests.nextTurnAskedBeforeRoundStart, false);
    // The model has to reach its first wait before the early question is answered, because the
    // answer names the seat the model waits on.
    CarryOut(RunModel());
    // Calls AnswerNextTurn directly and so passes by the test for running animations in
    // OnRequestNextTurn.
    if (asked) {
        TavoOnlineNetworkMessageRequestNextTurnIn immediate;
        immediate.immediate = true;
        AnswerNextTurn(&immediate);
    }
}

// ---- Turns ----

void TavoOnlineNetworkGameRunner::OnRequestNextTurn(TavoOnlineNetworkMessageRequestNextTurnIn& message) {
    auto* app = appAttachment();
    // An open received-input request means that the app is still showing a move. The question then
    // gets no reply here, and SendNextTurnReadyToServer is the way to one after the showing. An
    // immediate question, or one without an app, is answered at once.
    if (!message.immediate && app && app->HasOpenRequest([](const TavoOnlineAppRequest& r) {
            return dynamic_cast<const TavoOnlineAppRequestReceivedInput*>(&r) != nullptr;
        })) {
        Log("Request Next Turn: waiting for the app to complete the animations.");
        return;
    }
    AnswerNextTurn(&message);
}

// Sends the one reply that fits the model's state, so the order of the tests matters. A won game
// is tested before a finished round: when the last round also wins the game, the room is told that
// the game is over, not just the round.
void TavoOnlineNetworkGameRunner::AnswerNextTurn(const TavoOnlineNetworkMessageRequestNextTurnIn* message) {
    auto& model = serverState->serverModel;
    if (!model) return;
    // Until the move this client sent comes back verified, the model still waits on the seat that made
    // it: naming that seat would have the room ask it for a move nobody can make. The verified move's
    // showing readies the next turn.
    if (model->IsWaitingForInput() && serverState->requests->pendingMoveSent) {
        Log("Request Next Turn: waiting for the sent move to be verified.");
        return;
    }
    if (model->IsWaitingForInput()) {
        auto reply = std::make_shared<TavoOnlineNetworkMessageSetNextTurnOut>();
        reply->nextTurnIndex = model->GetCurrentRound()->GetWaitingForInputPlayerIndex();
        reply->nextTurnType = serverState->GetWaitingForTurnType(model.get());
        Send(reply);
    } else if (model->HasGameBeenWon()) {
        auto reply = std::make_shared<TavoOnlineNetworkMessageGameOverOut>();
        reply->gameScore = CurrentGameScore();
        Send(reply);
    } else if (model->IsRoundOver() && serverState->requests->roundEndAnnounced) {
        // The room ended this round already and asks about the one it has dealt since: answering the old
        // round's end would end the new one before its first move.
        Log("Request Next Turn: waiting for the next round to start.");
        serverState->requests->nextTurnAskedBeforeRoundStart = true;
    } else if (model->IsRoundOver()) {
        auto reply = std::make_shared<TavoOnlineNetworkMessageRoundOverOut>();
        reply->gameScore = CurrentGameScore();
        Send(reply);
    } else if (auto* room = gameRoom()) {
        // Reached only when the model neither waits for input nor has a finished round or won
        // game, so there is no turn to name and no end to report.
        room->SendRejectionOfMessage(TavoOnlineNetworkMessageRejectOut::ERROR_CODE_INVALID_STATE,
                                     TavoOnlineNetworkMessageRequestNextTurnIn::MESSAGE_NAME, message, false);
    }
}

void TavoOnlineNetworkGameRunner::SendNextTurnReadyToServer(int moveIndex) {
    // With a move request open the room has already gone on to ask for the next move, so a ready
    // message would come too late to mean anything.
    if (serverState->requests->openMoveRequest) return;
    auto& model = serverState->serverModel;
    auto* round = model ? model->GetCurrentRound() : nullptr;
    // The host names the next turn itself once the shown move has caught up with the model. With a
    // next move index of 7, a call with 7 answers directly, while a call with 6 only reports
    // ready, as does every client that is not host.
    if (serverState->isHost() && round && moveIndex >= round->GetNextMoveIndex()) {
        TavoOnlineNetworkMessageRequestNextTurnIn immediate;
        immediate.immediate = true;
        AnswerNextTurn(&immediate);
        return;
    }
    Send(std::make_shared<TavoOnlineNetworkMessageReadyForNextTurnOut>());
}

void TavoOnlineNetworkGameRunner::OnRequestMove(TavoOnlineNetworkMessageRequestMoveIn& message) {
    // An earlier countdown must not survive into the new request: OnAutomatedMove reads whichever
    // request is open when it fires, and would play for the new one too soon.
    serverState->requests->DeleteAutomatedTimer();
    // Copied because the request is used after this handler returns, by the automated move and by
    // GetCurrentTimer. It is stored before the seat is handled, since CaptureLocalInput only sends
    // while a request is open.
    auto request = MakeShared<TavoOnlineNetworkMessageRequestMoveIn>(message);
    serverState->requests->openMoveRequest = request;
    if (IsControllingGivenServerIndex(message.playerIndex)) HandleControlledMoveRequest(*request);
    if (auto* app = appAttachment()) {
        auto onlooker = request->timer->GetTimer(true);
        auto mover = request->timer->GetTimer(false);
        // The mover's time decides whether an inactivity countdown starts, but the onlooker's time
        // sets its length. With no time left for the mover, none is started.
        if (mover.timeLeft > 0)
            if (auto* room = gameRoom()) room->StartInactivityTimer(onlooker.timeLeft);
        app->RefreshMoveTimer(request->moveIndex, request->playerIndex);
    }
}

// Tries three sources in turn: a move already sent, a move captured before the request came, and a
// new one from the player or the timer. The early returns keep a second move from being made for
// the same turn.
void TavoOnlineNetworkGameRunner::HandleControlledMoveRequest(TavoOnlineNetworkMessageRequestMoveIn& message) {
    auto& requests = *serverState->requests;
    if (auto pending = requests.pendingMoveSent) {
        Log("Request Move: pending move message exists, re-sending to server.");
        SendMove(pending->moveInput, pending->playerIndex, pending->moveIndex, pending->sourceType, false);
        return;
    }
    // The captured move is dropped whether or not SendMove takes it. On success it lives on as the
    // pending move; on failure SendMove has already sent a status with the reason.
    if (auto captured = requests.capturedMoveLocal) {
        Log("Request Move: local input already exists, sending to server.");
        SendMove(captured->moveInput, captured->playerIndex, captured->moveIndex, captured->sourceType, false);
        serverState->requests->capturedMoveLocal = nullptr;
        return;
    }
    auto timer = message.GetTimer(message.playerIndex);
    bool own = message.playerIndex == serverState->serverPlayerIndex;
    // For the own seat the automated move is the fallback when the full time left has run out.
    float delay = timer.timeLeft;
    // A bot moves earlier than its limit. With 10000 ms in all, 9000 left and a drawn delay of
    // 2500, 1000 ms have passed and the timer runs 1500 more. If more time has passed than the
    // drawn delay, the result is 0, and it never exceeds the time left.
    if (!own) {
        float botDelay = CalculateBotDelayMs(static_cast<float>(timer.visualDuration));
        float passed = static_cast<float>(timer.timeDuration) - timer.timeLeft;
        delay = std::max(0.0f, std::min(timer.timeLeft, botDelay - passed));
    }
    // The token is tested before this is touched, so a countdown that ends after the runner has
    // gone does nothing.
    requests.StartAutomatedTimer(delay, [this, life = lifeToken()] {
        if (life->alive) OnAutomatedMove();
    });
    // Comes after the timer's start: an answer given during this call stops the countdown through
    // SendMove, while the reverse order would start a countdown for a move already sent.
    if (own) RequestPlayerInput(message.playerIndex);
}

// Draws a delay between a tenth and three tenths of the move time, with both bounds rounded down:
// 5005 ms gives the bounds 500 and 1501.
float TavoOnlineNetworkGameRunner::CalculateBotDelayMs(float moveDurationMs) {
    Random random;
    return static_cast<float>(random.Range(static_cast<int>(std::floor(0.1 * moveDurationMs)),
                                           static_cast<int>(std::floor(0.3 * moveDurationMs))));
}

// The state may have changed while the countdown ran, so every condition for a move is tested
// again: an open request, a seat still controlled here, nothing captured or sent, and a model that
// waits for input. Past these tests CaptureLocalInput takes its sending branch.
void TavoOnlineNetworkGameRunner::OnAutomatedMove() {
    auto& requests = *serverState->requests;
    auto request = requests.openMoveRequest;
    if (!request) {
        LogWarning("GAMESERVER: Automated move triggered, but there is no open move request.");
        return;
    }
    if (!IsControllingGivenServerIndex(request->playerIndex)) {
        LogWarning("GAMESERVER: Automated move triggered for a non-controlled player.");
        return;
    }
    if (requests.capturedMoveLocal) {
        LogWarning("GAMESERVER: Automated move triggered, but there is already captured input.");
        return;
    }
    if (requests.pendingMoveSent) {
        LogWarning("GAMESERVER: Automated move triggered, but there is already a pending send move.");
        return;
    }
    auto& model = serverState->serverModel;
    if (!model || !model->IsWaitingForInput()) {
        LogWarning("GAMESERVER: Automated move triggered, but there the model is not in the proper state.");
        return;
    }
    auto input = PickNextMove();
    // Read while the move request is still open, so the time reported is that of this move.
    auto timer = GetCurrentTimer();
    if (auto* app = appAttachment())
        app->ReportWillSendAutomatedMove(input, request->playerIndex, timer.GetTimePassedInSeconds());
    // The request's own move index goes along, so SendMove refuses the move if the model stands at
    // another index. The source type marks it apart from a player's manual input.
    CaptureLocalInput(input, request->playerIndex, request->moveIndex, TavoOnlineNetworkMessage::MOVE_SOURCE_AUTO);
}

// Prefers the move of the app's bot definition and falls back on a random valid one when there is
// no app or the definition gives no move. Without a round the result is null, which SendMove
// refuses.
Shared<TavoIModelInput> TavoOnlineNetworkGameRunner::PickNextMove() {
    auto& model = serverState->serverModel;
    auto* round = model ? model->GetCurrentRound() : nullptr;
    if (!round) return nullptr;
    if (auto* app = appAttachment()) {
        // Tells the app whether the pick is for this client's own seat or for another one, so it
        // can choose the definition by that.
        bool own = round->GetWaitingForInputPlayerIndex() == serverState->serverPlayerIndex;
        if (auto move = PickMoveWithBotDefinition(app->GetBotDefinitionForOnline(own))) return move;
    }
    return round->PickARandomValidMove();
}

// RunModel's step and HandleControlledMoveRequest can both come here for the same turn, in either
// order. An input request already open, or a move already captured or sent, therefore ends the
// call quietly, and the player is asked only once.
void TavoOnlineNetworkGameRunner::RequestPlayerInput(int serverPlayerIndex) {
    auto* app = appAttachment();
    if (!app) return;
    if (app->HasOpenRequest([](const TavoOnlineAppRequest& r) {
            return dynamic_cast<const TavoOnlineAppRequestNewInput*>(&r) != nullptr;
        })) {
        Log("An open request already exists on the app attachment.");
        return;
    }
    auto& requests = *serverState->requests;
    if (requests.capturedMoveLocal || requests.pendingMoveSent) {
        Log("Already captured or sent input, did not resend request to app attachment.");
        return;
    }
    auto* round = serverState->serverModel ? serverState->serverModel->GetCurrentRound() : nullptr;
    // The index is fixed when the question is asked, so an answer given late still carries the
    // move it was meant for and SendMove can turn it down.
    int moveIndex = round ? round->GetNextMoveIndex() : 0;
    app->SendRequest(std::make_shared<TavoOnlineAppRequestNewInput>(
        this, serverPlayerIndex, moveIndex,
        [this, life = lifeToken()](const Shared<TavoIModelInput>& input, int seat, int index) {
            // The app gets false when the runner has gone or SendMove refused the move. Input that
            // was merely stored for a later request gives true.
            return life->alive && CaptureLocalInput(input, seat, index, TavoOnlineNetworkMessage::MOVE_SOURCE_MANUAL);
        }));
}

// Counterpart of RequestPlayerInput for another seat's turn. The app learns which seat and move
// index are awaited but gets no callback, because that move arrives through OnVerifiedMove.
void TavoOnlineNetworkGameRunner::OnExternalInputIsNotYetAvailable() {
    auto* app = appAttachment();
    auto* round = serverState->serverModel ? serverState->serverModel->GetCurrentRound() : nullptr;
    if (!app || !round) return;
    app->SendRequest(std::make_shared<TavoOnlineAppRequestOpen>(this, round->GetWaitingForInputPlayerIndex(),
                                                                round->GetNextMoveIndex()));
}

bool TavoOnlineNetworkGameRunner::CaptureLocalInput(const Shared<TavoIModelInput>& input, int serverPlayerIndex,
                                                    int moveIndex, const std::string& sourceType) {
    auto& requests = *serverState->requests;
    // Input is stored when the room has not asked yet, or while an earlier move is still
    // unverified; HandleControlledMoveRequest sends it with the next request. Storing counts as
    // success, though index and validity are tested only when SendMove runs.
    if (!requests.openMoveRequest || requests.pendingMoveSent) {
        Log("Captured input will resend when a new request is opened.");
        auto captured = MakeShared<TavoOnlineNetworkComponentMove>();
        captured->moveInput = input;
        captured->sourceType = sourceType;
        captured->playerIndex = serverPlayerIndex;
        captured->moveIndex = moveIndex;
        requests.capturedMoveLocal = captured;
    } else if (!SendMove(input, serverPlayerIndex, moveIndex, sourceType, false)) {
        return false;
    }
    // The own move is passed to the app at once, without waiting for the room; a bot's move is
    // first shown when it comes back verified. The app may therefore receive the own move again
    // from OnVerifiedInputProcessed, with the same move index.
    if (serverPlayerIndex == serverState->serverPlayerIndex) OnInputReceived(input, serverPlayerIndex, moveIndex);
    return true;
}

void TavoOnlineNetworkGameRunner::OnInputReceived(const Shared<TavoIModelInput>& input, int serverPlayerIndex,
                                                  int moveIndex) {
    if (auto* app = appAttachment())
        app->SendRequest(
            std::make_shared<TavoOnlineAppRequestReceivedInput>(this, serverPlayerIndex, moveIndex, input));
}

// Tests a move against the model, marks it as pending and sends it, but does not play it; that
// waits for the room's verified message. Each refusal sends a status with a code of its own, since
// a refused move can mean that room and client see the game differently.
bool TavoOnlineNetworkGameRunner::SendMove(const Shared<TavoIModelInput>& input, int serverPlayerIndex, int moveIndex,
                                           const std::string& sourceType, bool skipSending) {
    auto* round = serverState->serverModel ? serverState->serverModel->GetCurrentRound() : nullptr;
    if (!round) {
        LogWarning("GAMESERVER: Attempting to send input, but there is no round.");
        SendRequestStatus(true, Codes::CODE_SENDING_INPUT_WITHOUT_ROUND);
        return false;
    }
    // Catches moves that are stale or ahead: with a next move index of 5, moves made for 4 and for
    // 6 are both refused.
    if (moveIndex != round->GetNextMoveIndex()) {
        LogWarning("GAMESERVER: Captured input is not the correct move index for the state.");
        SendRequestStatus(true, Codes::CODE_SENDING_INPUT_ON_WRONG_MOVE);
        return false;
    }
    if (!input || !round->CheckMoveValidity(input, serverPlayerIndex)) {
        LogWarning("GAMESERVER: Captured input is no longer valid for state.");
        SendRequestStatus(true, Codes::CODE_SENDING_INPUT_NOT_VALID);
        return false;
    }
    auto move = serverState->CreateMoveFromInput(input, serverPlayerIndex, sourceType);
    if (!move) {
        LogError("GAMESERVER: Failed to create move from captured input.");
        SendRequestStatus(true, Codes::CODE_SENDING_INPUT_UNABLE_TO_CREATE);
        return false;
    }
    std::shared_ptr<TavoOnlineNetworkMessageOut> message;
    // The host's word is final for the seats it controls, so such a move goes out as verified
    // straight away. Any other client sends a proposal, which OnSendMove answers on the host's
    // side.
    if (serverState->isHost() && IsControllingGivenServerIndex(serverPlayerIndex)) {
        auto verified = std::make_shared<TavoOnlineNetworkMessageVerifiedMoveOut>();
        verified->move = move;
        message = verified;
    } else {
        auto send = std::make_shared<TavoOnlineNetworkMessageSendMoveOut>();
        send->move = move;
        message = send;
    }
    // Tested again after CreateMoveFromInput has worked on the model, so a move becomes pending
    // only if the live round still accepts it.
    if (!round->CheckMoveValidity(input, serverPlayerIndex)) {
        LogError(Format("GAMESERVER: Failed to consume captured input {0}",
                        message->GetPrintString(networkHandler ? networkHandler->GetBodyCodec() : nullptr)));
        SendRequestStatus(true, Codes::CODE_SENDING_INPUT_VALIDITY_FAILED);
        return false;
    }
    // The countdown stops only after all tests have passed; a refused move leaves it running, so
    // the automated move can still follow.
    serverState->requests->DeleteAutomatedTimer();
    // Set before the message leaves, so that a verified or rejected message coming back is
    // compared with this move. A skipped send still sets it, which lets OnSendState restore a move
    // the room already holds.
    serverState->requests->pendingMoveSent = move;
    if (!skipSending) Send(message);
    return true;
}

// The host's side of another client's proposal: the reply is a verified move, either the one
// proposed or a replacement. Whichever it is becomes pending, and the model stays as it is until
// OnVerifiedMove receives it.
void TavoOnlineNetworkGameRunner::OnSendMove(TavoOnlineNetworkMessageSendMoveIn& message) {
    auto& requests = *serverState->requests;
    requests.DeleteAutomatedTimer();
    auto* round = serverState->serverModel->GetCurrentRound();
    // Happens when this client proposed a move, then became host and gets its own proposal. An
    // equal move goes on to be verified below; a different one is not answered, and the room's
    // state is asked for instead.
    if (auto pending = requests.pendingMoveSent) {
        if (!message.move->EqualsValue(pending.get())) {
            LogError(
                "GAMESERVER: Received non-matching send message, while holding pending send that is not yet verified.");
            SendRequestStatus(true, Codes::CODE_MISMATCHING_SEND_MOVE_IDENTIFIED);
            return;
        }
        Log("NOTE, received self-send open becoming the host.");
    } else if (!round->CheckMoveValidity(message.move->moveInput, message.move->playerIndex)) {
        LogWarning("GAMESERVER: Received send message which is not a valid move for the state of the game.");
        int seat = round->GetWaitingForInputPlayerIndex();
        // Picked for the seat the model waits on, which need not be the seat named in the message.
        // The source type of the refused move is kept.
        auto replacement = serverState->CreateMoveFromInput(PickNextMove(), seat, message.move->sourceType);
        if (!replacement || !replacement->moveInput) {
            LogError("GAMESERVER: Failed to make replacement move for verified move.");
            SendRequestStatus(true, Codes::CODE_UNABLE_TO_PICK_A_MOVE);
            return;
        }
        requests.pendingMoveSent = replacement;
        auto verified = std::make_shared<TavoOnlineNetworkMessageVerifiedMoveOut>();
        verified->move = replacement;
        Send(verified);
        return;
    }
    // A copy of its own, so the pending move does not change with the message object.
    auto copy = MakeShared<TavoOnlineNetworkComponentMove>();
    copy->PopulateWithMove(*message.move);
    requests.pendingMoveSent = copy;
    auto verified = std::make_shared<TavoOnlineNetworkMessageVerifiedMoveOut>();
    verified->move = copy;
    Send(verified);
}

// Moves of every seat are played into the model here, the own ones included. All tests come before
// HandleInput, so a refused message leaves the round unchanged and only asks for the room's state.
void TavoOnlineNetworkGameRunner::OnVerifiedMove(TavoOnlineNetworkMessageVerifiedMoveIn& message) {
    auto& requests = *serverState->requests;
    requests.DeleteAutomatedTimer();
    // The pending move is cleared only by an equal verified move. If the room chose another one,
    // the model is not advanced, and the rebuild in OnSendState settles which move counts.
    if (auto pending = requests.pendingMoveSent) {
        if (!pending->EqualsValue(message.move.get())) {
            LogWarning("GAMESERVER: Server replaced client's pending move with a different move upon verification.");
            SendRequestStatus(true, Codes::CODE_PENDING_SEND_REPLACED_BY_HOST);
            return;
        }
        requests.pendingMoveSent = nullptr;
    }
    auto* round = serverState->serverModel->GetCurrentRound();
    if (!round->CheckMoveValidity(message.move->moveInput, message.move->playerIndex)) {
        LogError("GAMESERVER: Received verified message which is not considered valid by this client.");
        SendRequestStatus(true, Codes::CODE_CHECK_MOVE_VALIDITY_FAILED);
        return;
    }
    // Closed before the model runs on: input given early for the next turn is then stored until
    // its own request comes, instead of being sent against the old one.
    serverState->requests->openMoveRequest = nullptr;
    round->HandleInput(message.move->moveInput);
    serverState->requests->lastVerifiedMove = message.move;
    // The steps are held back until the app has been given the verified move, as the increments
    // and requests among them follow from it.
    auto steps = RunModel();
    OnVerifiedInputProcessed(message);
    CarryOut(steps);
}

void TavoOnlineNetworkGameRunner::OnVerifiedInputProcessed(TavoOnlineNetworkMessageVerifiedMoveIn& message) {
    OnInputReceived(message.move->moveInput, message.move->playerIndex, message.move->moveIndex);
}

void TavoOnlineNetworkGameRunner::OnRejectedMove(TavoOnlineNetworkMessageRejectedMoveIn& message) {
    LogWarning(Format("GAMESERVER: Server rejected client's move due to error code {0}", message.errorCode));
    // Only a rejection of the move still pending asks for the state; one for some other move is
    // just logged.
    if (message.move->EqualsValue(serverState->requests->pendingMoveSent.get()))
        SendRequestStatus(true, Codes::CODE_MOVE_REJECTED_BY_SERVER);
}

// ---- Between rounds and the end ----

void TavoOnlineNetworkGameRunner::OnRoundOver(TavoOnlineNetworkMessageRoundOverIn& message) {
    auto request = MakeShared<TavoOnlineNetworkMessageRoundOverIn>(message);
    // While this is held and no move request is open, GetCurrentTimer reads its time from here.
    serverState->requests->openRoundRequest = request;
    serverState->requests->roundEndAnnounced = true;
    auto* app = appAttachment();
    // Without an app nobody can confirm the next round, so the seat reports ready at once with the
    // bot source type, and the request is closed.
    if (!app) {
        auto ready = std::make_shared<TavoOnlineNetworkMessageReadyForRoundOut>();
        ready->sourceType = TavoOnlineNetworkMessage::MOVE_SOURCE_BOT;
        Send(ready);
        serverState->requests->openRoundRequest = nullptr;
        return;
    }
    auto timer = request->GetShortenedTimer(app->GetMSToSubtractFromRoundOverTimerDisplay());
    Log(Format("Setting timer for automated ready up {0}.", timer.timeLeft));
    // The empty completion means that this countdown triggers nothing when it ends; the ready
    // message goes out through SendRoundReadyUpToServer. The time is shortened by what the app
    // asks to take off its display.
    serverState->requests->StartAutomatedTimer(timer.timeLeft, nullptr);
    app->SendRequest(std::make_shared<TavoOnlineAppRequestRoundComplete>(this, serverState->serverModel));
}

void TavoOnlineNetworkGameRunner::SendRoundReadyUpToServer(const std::string& sourceType) {
    serverState->requests->DeleteAutomatedTimer();
    auto ready = std::make_shared<TavoOnlineNetworkMessageReadyForRoundOut>();
    ready->sourceType = sourceType;
    Send(ready);
    // Closing the request keeps GetCurrentTimer from going on with the finished wait between
    // rounds.
    serverState->requests->openRoundRequest = nullptr;
}

void TavoOnlineNetworkGameRunner::OnReadyStatus(TavoOnlineNetworkMessageReadyStatusIn& message) {
    if (auto* app = appAttachment()) app->ReceiveReadyStatus(message.readyIndexes);
}

void TavoOnlineNetworkGameRunner::OnGameOver(TavoOnlineNetworkMessageGameOverIn&) {
    if (auto* app = appAttachment()) {
        auto model = serverState->serverModel;
        app->SendRequest(std::make_shared<TavoOnlineAppRequestGameComplete>(this, model));
        auto moves = CurrentRoundMoves();
        bool hasRound = model && model->GetCurrentRound();
        // A null move list stands for no round, an empty one for a round without moves. The list
        // is a local variable, so the pointer is good only during this call.
        if (!app->AnnounceGameOverWithState(model ? model->GetRoundInput() : nullptr,
                                            model ? model->GetGameInput() : nullptr, hasRound ? &moves : nullptr)) {
            // The app could not show the final state, so the game ends through Forfeit, and the
            // normal leaving below is skipped.
            LogError("GAMESERVER: Attempted to announce game over w/ reload, failed to reload.");
            Forfeit("Failed Game Over App Resync");
            return;
        }
    }
    if (networkHandler) networkHandler->LeaveAllRooms(true);
}

void TavoOnlineNetworkGameRunner::OnTerminate(TavoOnlineNetworkMessageTerminateIn& message) {
    LogError(Format("GAMESERVER: Terminated by server due to code {0}.", message.errorCode));
    // A game this table has already won stays won: as with a close after the win, the room's end only
    // stops the timers, and the forfeit would take the win the table shows.
    if (serverState->serverModel && serverState->serverModel->HasGameBeenWon()) {
        if (auto* room = gameRoom()) room->StopTimers();
        return;
    }
    // A code of 12 gives the text Terminate-12.
    Forfeit("Terminate-" + std::to_string(message.errorCode));
}

void TavoOnlineNetworkGameRunner::OnRejectedMessage(TavoOnlineNetworkMessageRejectedMessageIn& message) {
    Log(Format("GAMESERVER: Rejected message {0} due to code {1}.", message.message, message.errorCode));
    // Other codes are only logged. Of the messages refused with this one, just the join and the
    // ready for a round lead to a status, and only the latter sets alwaysSendState.
    if (message.errorCode != TavoOnlineNetworkMessageRejectOut::ERROR_CODE_NOT_WAITING_FOR_MESSAGE) return;
    if (message.message == TavoOnlineNetworkMessageJoinGameOut::MESSAGE_NAME)
        SendRequestStatus(false, Codes::CODE_JOIN_MESSAGE_REJECTED);
    else if (message.message == TavoOnlineNetworkMessageReadyForRoundOut::MESSAGE_NAME)
        SendRequestStatus(true, Codes::CODE_READY_ROUND_MESSAGE_REJECTED);
}

void TavoOnlineNetworkGameRunner::OnEmote(TavoOnlineNetworkMessageEmoteIn& message) {
    if (auto* app = appAttachment()) app->ReceiveEmoteRequest(message);
}

// ---- Resynchronisation ----

void TavoOnlineNetworkGameRunner::EndInactivityAndResync() {
    if (auto* room = gameRoom()) room->StopInactivityScreen();
    // The client is in step again, so a later disturbance starts with the full number of tries,
    // and a countdown still running must not force the inactivity prompt.
    serverState->numberOfTimesAttemptedToResolveState = 0;
    serverState->requests->DeleteBotPromotionFailureTimer();
}

void TavoOnlineNetworkGameRunner::OnUpdateStatus(TavoOnlineNetworkMessageUpdateStatusIn& message) {
    // The own seat is stored first, because the isBot test below asks about that seat.
    serverState->serverPlayerIndex = message.playerIndex;
    serverState->UpdateServerPlayers(message.hostIndex, message.botIndexes);
    if (auto* app = appAttachment()) {
        app->ReportDidUpdatePlayers();
        app->ReceiveReadyStatus(message.readyIndexes);
    }
    // The room still plays this seat as a bot. The client asks for the state and leaves the
    // inactivity screen, the count of tries and the failure countdown as they are.
    if (serverState->isBot()) {
        SendRequestStatus(true, Codes::CODE_UPDATE_STATUS_IS_BOT);
        return;
    }
    EndInactivityAndResync();
}

void TavoOnlineNetworkGameRunner::OnSendState(TavoOnlineNetworkMessageSendStateIn& message) {
    // The room's rounds only go forward: a state of a round before the one this client holds is an old
    // frame come again, and rebuilding from it would turn the table back a round. (Within a round the
    // room's state is taken as it comes: it is what puts right a move taken in error.)
    if (auto held = serverState->GetCurrentRoundStateComponent();
        held && message.roundState && message.roundState->roundNumber < held->roundNumber) {
        // With round 4 held, a state of round 3 ends here, while states of rounds 4 and 5 go on.
        // Nothing has been reset yet, so open requests and timers stay intact.
        Log(Format("GAMESERVER: Ignored a state of round {0}, behind the round {1} held.",
                   message.roundState->roundNumber, held->roundNumber));
        return;
    }
    auto* app = appAttachment();
    // Open, captured and pending moves belong to the model about to be replaced, so they go first.
    // Only gameplay requests are cleared; the bot-promotion failure countdown must keep running
    // across repeated states.
    serverState->ResetGameplayRequests();
    if (app) app->PrepareForNewState();
    // EndInactivityAndResync sets this back to zero below unless the seat is still a bot's. The
    // fourth such state in a row thus passes THRESHOLD_RESYNC_STATE_TIMES, which is 3.
    ++serverState->numberOfTimesAttemptedToResolveState;
    serverState->SetPlayers(message.playerIndex, message.players);
    if (app) app->ReportDidUpdatePlayers();
    serverState->serverSetup = message.serverSetup;
    if (message.serverSetup && message.serverSetup->maximumReconnectionMs > 0)
        if (auto* room = gameRoom()) room->ticket.maximumReconnectionMs = message.serverSetup->maximumReconnectionMs;
    serverState->GenerateAndSetNewModel(message.gameSetup, message.gameScore, message.roundState);
    auto model = serverState->serverModel;
    if (app && model) {
        auto moves = CurrentRoundMoves();
        bool hasRound = model->GetCurrentRound() != nullptr;
        // If the app cannot show the new state, table and model would part from here on, so the
        // game is given up before any further step runs.
        if (!app->ReloadRoundWithNewInput(model->GetRoundInput(), model->GetGameInput(), hasRound ? &moves : nullptr)) {
            LogError("GAMESERVER: Failed to reload the application with the new server state from sendState.");
            Forfeit("Failed Client Resync");
            return;
        }
    }
    if (!serverState->serverPlayers || !serverState->isBot()) EndInactivityAndResync();
    // The model must reach its wait before the open and pending moves are restored, because
    // SendMove compares the index and validity with the round as it then stands.
    if (model) CarryOut(RunModel());
    if (auto& round = message.roundState) {
        // The reload dropped the app's steps, and with them the host's answer to the room's question
        // for the next turn: without a move asked for, the host answers it now, or nobody moves again.
        // A round already played out is answered too: that answer is what ends the round for everyone.
        if (!round->openMove && !round->pendingMove && serverState->isHost() && model &&
            (model->IsWaitingForInput() || (model->IsRoundOver() && !model->HasGameBeenWon()))) {
            TavoOnlineNetworkMessageRequestNextTurnIn immediate;
            immediate.immediate = true;
            AnswerNextTurn(&immediate);
        }
        if (auto open = round->openMove) {
            // The enclosed request takes its ids from the surrounding message before it is tested,
            // and is then handled like one that arrived on its own.
            open->entityId = message.entityId;
            open->matchId = message.matchId;
            if (open->IsMessageValid() && open->IsStateAllowed(*serverState))
                OnRequestMove(*open);
            else
                LogError("GAMESERVER: Failed to consume open request move during resync?");
        }
        if (auto pending = round->pendingMove;
            pending && pending->IsValid() && pending->playerIndex == serverState->serverPlayerIndex) {
            // The room already has this move, so it is marked as pending without being sent again,
            // and OnVerifiedMove can match it when it comes. It is also shown to the app, as the
            // reload dropped the earlier showing.
            if (SendMove(pending->moveInput, pending->playerIndex, pending->moveIndex, pending->sourceType, true))
                OnInputReceived(pending->moveInput, pending->playerIndex, pending->moveIndex);
            else
                LogError("GAMESERVER: Failed to consume pending move during resync?");
        }
    }
    // A game already won needs no further matching with the room, so the client leaves. Otherwise
    // a status lets the room compare once more, this time without alwaysSendState.
    if (model && model->HasGameBeenWon()) {
        if (networkHandler) networkHandler->LeaveAllRooms(true);
    } else {
        SendRequestStatus(false, Codes::CODE_RECHECK_AFTER_SYNC);
    }
    // A state can take the place of the first round's start, so the loading that waits for that
    // start ends here as well. Without a round state it goes on.
    if (app && model && message.roundState)
        app->StopMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_FIRST_ROUND_START);
}

// Sends the status first and then decides whether quiet repair has failed too often. The countdown
// is not started while the room is inactive or reconnecting, while one is already running, or
// while the count of tries is 3 or less; a count of 4 starts it with 3000 ms.
void TavoOnlineNetworkGameRunner::SendRequestStatus(bool alwaysSendState, int code) {
    auto status = std::make_shared<TavoOnlineNetworkMessageRequestStatusOut>();
    status->clientStatus = serverState->GenerateGameRoomStatus();
    status->code = code;
    status->alwaysSendState = alwaysSendState;
    Send(status);
    auto* room = gameRoom();
    if (room && (room->isInactive() || room->isReconnecting())) return;
    auto& requests = *serverState->requests;
    // One that fired while the room was restoring is spent: it must not hold off the next countdown.
    auto& running = requests.openBotPromotionFailureTimer;
    if ((running && running->currentState() != KivoTimerBase::States::Stop) ||
        serverState->numberOfTimesAttemptedToResolveState <=
            TavoOnlineNetworkGameRoomState::THRESHOLD_RESYNC_STATE_TIMES)
        return;
    requests.StartBotPromotionFailureTimer(
        static_cast<float>(TavoOnlineNetworkGameRoomState::THRESHOLD_RESYNC_STATE_FAILURE_MS),
        [this, life = lifeToken()] {
            if (!life->alive) return;
            auto* r = gameRoom();
            // Both conditions are tested again at the end of the countdown, since a good state may
            // have reset the count or the connection may have dropped in the meantime.
            if (serverState->numberOfTimesAttemptedToResolveState <=
                    TavoOnlineNetworkGameRoomState::THRESHOLD_RESYNC_STATE_TIMES ||
                (r && (r->isInactive() || r->isReconnecting())))
                return;
            LogError(
                "GAMESERVER: Attempted to resync after too many failures to sync with the server. Forcing manual "
                "action.");
            if (r) r->ForceInactivityAndPromptForAction();
        });
}

// ---- Timers shown ----

TavoOnlineNetworkTimer TavoOnlineNetworkGameRunner::GetCurrentTimer() {
    // The first open request decides: a move, then the wait between rounds, then the duration the
    // model expects. For a bot seat played by this host the bot's own timer is given; for a seat
    // controlled elsewhere, the time as it applies to this client's seat.
    auto& requests = *serverState->requests;
    if (auto request = requests.openMoveRequest) {
        if (IsControllingGivenServerIndex(request->playerIndex)) return request->GetTimer(request->playerIndex);
        return request->GetTimer(serverState->serverPlayerIndex);
    }
    if (auto round = requests.openRoundRequest) return round->GetTimer();
    // Converts seconds to whole milliseconds and treats the full time as left: 1.5 seconds gives
    // 1500 in all three fields.
    int d = static_cast<int>(GetExpectedCurrentTimerDurationFromModel() * 1000.0f);
    TavoOnlineNetworkTimer timer;
    timer.timeDuration = d;
    timer.visualDuration = d;
    timer.timeLeft = static_cast<float>(d);
    return timer;
}

// ---- App data ----

TavoOnlineAppDataList TavoOnlineNetworkGameRunner::GenerateBotAppData(int count,
                                                                      const TavoOnlineAppDataList* clientAppData) {
    // Works on a copy that grows with each bot, so the caller's list stays unchanged and each bot
    // also avoids the ones before it. With two clients, the third bot is compared with four
    // entries. A count of zero or less gives an empty list.
    TavoOnlineAppDataList all = clientAppData ? *clientAppData : TavoOnlineAppDataList{};
    TavoOnlineAppDataList bots;
    for (int i = 0; i < count; ++i) {
        auto data = GenerateRandomAppData(&all);
        all.push_back(data);
        bots.push_back(data);
    }
    return bots;
}

Shared<TavoOnlineNetworkMessagePlayerAppData> TavoOnlineNetworkGameRunner::GenerateRandomAppData(
    const TavoOnlineAppDataList* existing) {
    std::vector<Shared<TavoOnlineAvatarData>> avoid;
    int minLevel = 0, maxLevel = 0;
    bool any = false;
    if (existing)
        for (auto& entry : *existing) {
            if (!entry) continue;
            // Parsed avatars are kept by their text, so the same avatar is parsed once even though
            // each new bot goes through the whole list again.
            auto cached = cachedAvatarDataLookup.find(entry->avatar);
            if (cached == cachedAvatarDataLookup.end())
                cached = cachedAvatarDataLookup
                             .emplace(entry->avatar, TavoOnlineAvatarData::AvatarDataFromString(entry->avatar, nullptr))
                             .first;
            avoid.push_back(cached->second);
            // The first entry sets both bounds. Without the flag the starting 0 would pass for the
            // lowest level present.
            minLevel = any ? std::min(minLevel, entry->level) : entry->level;
            maxLevel = any ? std::max(maxLevel, entry->level) : entry->level;
            any = true;
        }
    if (!any) {
        minLevel = 1;
        maxLevel = 10;
    }
    // Widens a narrow range by two on each side, but not below 0: levels 5 to 7 become 3 to 9, and
    // 1 to 4 become 0 to 6. Levels 10 to 20 stay, as does the default of 1 to 10.
    if (maxLevel - minLevel < 6) {
        minLevel = std::max(0, minLevel - 2);
        maxLevel = maxLevel + 2;
    }
    auto data = MakeShared<TavoOnlineNetworkMessagePlayerAppData>();
    auto* app = appAttachment();
    auto avatar = app ? app->GenerateRandomAvatarData(avoid, true) : nullptr;
    // Without an app the text is a fixed word; with an app that gives no avatar it is empty.
    data->avatar = app ? (avatar ? avatar->ToString() : std::string()) : "missing";
    data->level = Random::shared().Range(minLevel, maxLevel + 1);
    return data;
}

Shared<TavoOnlineNetworkMessagePlayerAppData> TavoOnlineNetworkGameRunner::GenerateAppUserAppData() {
    auto* app = appAttachment();
    // Without an app the user's entry is made up like a bot's, from the default level bounds.
    if (!app) return GenerateRandomAppData(nullptr);
    auto data = MakeShared<TavoOnlineNetworkMessagePlayerAppData>();
    data->level = app->GetAppUserLevel();
    auto avatar = app->GetAppUserAvatar();
    // A user without an avatar gets an empty text, so a null object is never turned into a string.
    data->avatar = avatar ? avatar->ToString() : std::string();
    data->avatarTrophyRewardKey = app->GetAppUserAvatarTrophyRewardKey();
    return data;
}
