/*
 * Carries messages between the game and its room on the server, and gets play going again when the
 * room falls silent or the connection drops. An incoming message passes through OnMessageReceived
 * and ValidateReceivedMessage to the registered callbacks; an outgoing one passes through
 * SendMessageToRoom, which starts a silence timer when an answer is due. Silence on a live
 * connection leads to TryToRestoreActivityToGameRoom, a lost connection to TryReconnectToGameRoom,
 * and a failure of either ends in HandleTryAgainPopupCompletion. The flags isInactive_,
 * isReconnecting_ and didSendLeaveToGameRoom decide what is still accepted or timed, so the order
 * in which they change matters.
 */
#include "online/TavoOnlineNetworkGameRoom.h"

#include <algorithm>
#include <exception>

#include "core/timers/KivoTimerBase.h"
#include "engine/base/Format.h"
#include "engine/host/Application.h"
#include "online/TavoIOnlineNetworkAppAttachment.h"
#include "online/TavoOnlineNetworkGameRunner.h"
#include "online/TavoOnlineNetworkHandler.h"

// The timers' completion lambdas hold a plain this, so both timers are stopped before the room
// goes away.
TavoOnlineNetworkGameRoom::~TavoOnlineNetworkGameRoom() {
    if (identifyInactivityTimer) identifyInactivityTimer->Stop();
    if (restoreInactivityTimer) restoreInactivityTimer->Stop();
}

TavoIOnlineNetworkAppAttachment* TavoOnlineNetworkGameRoom::app() const {
    return networkHandler ? networkHandler->appAttachment : nullptr;
}
// Null when the handler, its runner or the runner's state is absent, so callers test the result
// before using it.
TavoOnlineNetworkGameRoomState* TavoOnlineNetworkGameRoom::roomState() const {
    return networkHandler && networkHandler->gameRunner ? networkHandler->gameRunner->serverState.get() : nullptr;
}
const TavoIOnlineNetworkBodyCodec* TavoOnlineNetworkGameRoom::codec() const {
    return networkHandler ? networkHandler->GetBodyCodec() : nullptr;
}
void TavoOnlineNetworkGameRoom::Log(const std::string& text) const {
    if (networkHandler) networkHandler->Log(text);
}
void TavoOnlineNetworkGameRoom::LogWarning(const std::string& text) const {
    if (networkHandler) networkHandler->LogWarning(text);
}
void TavoOnlineNetworkGameRoom::LogError(const std::string& text) const {
    if (networkHandler) networkHandler->LogError(text);
}
bool TavoOnlineNetworkGameRoom::IsShowingReconnectPopup() const { return app() && app()->IsShowingReconnectPopup(); }

int TavoOnlineNetworkGameRoom::responseBufferTimeoutMs() const {
    auto* state = roomState();
    int v = state && state->serverSetup ? state->serverSetup->responseBuffer : 0;
    // Zero or less counts as not set by the server and gives way to the default, as does a missing
    // setup.
    return v > 0 ? v : DEFAULT_RESPONSE_BUFFER_TIMER_MS;
}
int TavoOnlineNetworkGameRoom::minimumInactivityTimeoutMs() const {
    auto* state = roomState();
    int v = state && state->serverSetup ? state->serverSetup->minimumInactivityTimer : 0;
    return v > 0 ? v : DEFAULT_MINIMUM_INACTIVITY_TIMER_MS;
}
int TavoOnlineNetworkGameRoom::restoreInactivityTimeoutMs() const {
    auto* state = roomState();
    int v = state && state->serverSetup ? state->serverSetup->restoreInactivityTimer : 0;
    // The server's value counts only when it is longer than the minimum silence time. With a
    // minimum of 5000, a value of 20000 is used, while 4000 or 5000 falls back to the default.
    return v > 0 && v > minimumInactivityTimeoutMs() ? v : DEFAULT_TIMEOUT_INACTIVITY_RESTORE_TIMER_MS;
}

// Only marks the room as started; neither the ticket nor the number is read here.
void TavoOnlineNetworkGameRoom::JoinRoom(const TavoOnlineNetworkGameRoomTicket&, int) { didStartGameRoom = true; }

// ---- Registering and receiving ----

void TavoOnlineNetworkGameRoom::RegisterMessageOfClass(const std::string& messageName, std::type_index type,
                                                       Decoder decoder,
                                                       std::function<bool(const TavoOnlineNetworkMessageIn&)> isA,
                                                       Callback callback) {
    // The provider's hook is set even while blockRegisteringCallbacks is on, because a new
    // connection needs its hooks again. The callback is then left out, since the map still holds
    // it from the first registration.
    ProviderRegisterOnMessageToRoom(messageName, std::move(decoder),
                                    [this, messageName](const std::shared_ptr<TavoOnlineNetworkMessageIn>& message) {
                                        OnMessageReceived(messageName, message);
                                    });
    if (blockRegisteringCallbacks || !callback) return;
    RegisterCallback(type, std::move(isA), std::move(callback));
}

void TavoOnlineNetworkGameRoom::RegisterCallback(std::type_index type,
                                                 std::function<bool(const TavoOnlineNetworkMessageIn&)> isA,
                                                 Callback callback) {
    // Entries are unique by type, and further callbacks for the same type are added to its list
    // and run in the order they were registered.
    auto it = std::find_if(messageInCallbackMap.begin(), messageInCallbackMap.end(),
                           [&](const Entry& e) { return e.type == type; });
    if (it == messageInCallbackMap.end()) {
        messageInCallbackMap.push_back(Entry{type, std::move(isA), {}});
        // The push may move the vector's storage, so the iterator is taken again from the end.
        it = messageInCallbackMap.end() - 1;
    }
    it->callbacks.push_back(std::move(callback));
}

void TavoOnlineNetworkGameRoom::OnMessageReceived(const std::string& messageName,
                                                  const std::shared_ptr<TavoOnlineNetworkMessageIn>& message) {
    // Counts the pings that arrive with nothing else between them. Any other message sets the
    // count back to zero, even one that is refused further down.
    if (messageName != TavoOnlineNetworkMessagePingIn::MESSAGE_NAME) {
        currentPingsWithoutActivity = 0;
    } else {
        bool results = app() && app()->IsShowingAnyResultsScreen();
        auto* state = roomState();
        bool automated = state && state->requests && state->requests->IsWaitingOnAnOpenTimedRequest();
        // A quiet room is expected on a results screen or while a timed request is open, so such a
        // ping leaves the count as it is, neither raised nor cleared.
        if (!results && !automated) ++currentPingsWithoutActivity;
    }
    ticket.lastActiveTimestamp = TavoOnlineNetworkComponentTimer::CurrentAppTime();
    if (message) {
        message->entityId = ticket.entityId;
        message->matchId = ticket.matchId;
    }
    // Any arrival ends the wait for an answer, whatever its kind and before it is validated; the
    // next message that needs a response starts a new wait.
    if (identifyInactivityTimer) identifyInactivityTimer->Stop();
    identifyInactivityTimer = nullptr;
    if (!ValidateReceivedMessage(messageName, message.get())) return;
    // While inactive, only a full state or a status update gets through to the callbacks. Moves
    // and other messages are dropped, since they would be applied to a mirror that may have missed
    // something. Pings are dropped too, so no pong goes out during that time.
    if (isInactive_ && messageName != TavoOnlineNetworkMessageSendStateIn::MESSAGE_NAME &&
        messageName != TavoOnlineNetworkMessageUpdateStatusIn::MESSAGE_NAME)
        return;
    Log(Format("GAME-SERVER: message received: {0}\n\n{1}", message->GetPrintString(codec()),
               TavoOnlineNetworkHandler::PrintMessage(message.get(), codec())));
    // The callbacks may change the map (a runner registering again); walk a copy.
    auto entries = messageInCallbackMap;
    try {
        for (auto& entry : entries) {
            // Entries are matched by isA and not by their type key, so one message can run the
            // callbacks of several entries. Validation has already ruled out a null message.
            if (!entry.isA(*message)) continue;
            for (auto& callback : entry.callbacks) callback(*message);
        }
    } catch (const std::exception& error) {
        // A body the rules refuse (a state whose moves cannot be replayed, a seat out of range) must not
        // take the app down with it: the dispatch stops here, and the server's state, asked for again
        // when the room falls silent or refuses what follows, puts the mirror right.
        if (networkHandler)
            networkHandler->LogException("GAMESERVER: ", Format("Failed to handle message {0}: ", messageName), error);
    }
}

// Returns true only for a message that is present, complete and allowed by an existing state,
// which OnMessageReceived relies on when it dereferences it. The connection checks come first and
// drop the message without a rejection, because an answer makes no sense while leaving,
// disconnected or reconnecting.
bool TavoOnlineNetworkGameRoom::ValidateReceivedMessage(const std::string& messageName,
                                                        const TavoOnlineNetworkMessageIn* message) {
    if (didSendLeaveToGameRoom) {
        Log("GAMESERVER: Ignored receive message room while leaving game.");
        return false;
    }
    if (!IsConnectedToGame()) {
        LogWarning("GAMESERVER: Trying to receive message room while not connected.");
        return false;
    }
    if (isReconnecting_) {
        Log("Ignoring messages while reconnecting.");
        return false;
    }
    if (!message) {
        SendRejectionOfMessage(TavoOnlineNetworkMessageRejectOut::ERROR_CODE_MISSING_MESSAGE_DATA, messageName, nullptr,
                               false);
        return false;
    }
    if (!message->IsMessageValid()) {
        SendRejectionOfMessage(TavoOnlineNetworkMessageRejectOut::ERROR_CODE_MISSING_MESSAGE_FIELD, messageName,
                               message, false);
        return false;
    }
    auto* state = roomState();
    // This has to come before the state check: a repeat of something already taken may no longer
    // fit the current state, and would otherwise be rejected and counted towards a resync.
    if (state && state->requests && message->IsRepeatOfTaken(*state)) {
        Log(Format("GAMESERVER: Ignored a repeat of {0}, already taken.", messageName));
        return false;
    }
    // A missing room state is treated like a forbidden one. This rejection is logged as plain text
    // and not as an error.
    if (!state || !message->IsStateAllowed(*state)) {
        SendRejectionOfMessage(TavoOnlineNetworkMessageRejectOut::ERROR_CODE_INVALID_STATE, messageName, message, true);
        return false;
    }
    return true;
}

void TavoOnlineNetworkGameRoom::SendRejectionOfMessage(int code, const std::string& messageName,
                                                       const TavoOnlineNetworkMessage* message,
                                                       bool suppressErrorLogging) {
    std::string text = Format("GAMESERVER: Rejection {0}, message received: {1}\n\n{2}", code, messageName,
                              TavoOnlineNetworkHandler::PrintMessage(message, codec()));
    if (suppressErrorLogging)
        Log(text);
    else
        LogError(text);
    auto reject = MakeMessageRejectOut();
    reject->errorCode = code;
    // The rejection carries the client's own view of the room, when there is one, next to the
    // error code.
    if (auto* state = roomState()) reject->clientStatus = state->GenerateGameRoomStatus();
    SendMessageToRoom(reject);
    // Repeated state rejections suggest that the mirror has drifted from the server, so passing
    // the limit asks for the whole state. With a limit of 3, the fourth rejection triggers it and
    // the count starts again at zero. Nothing is counted while inactive, as a restore is then
    // already under way.
    if (code == TavoOnlineNetworkMessageRejectOut::ERROR_CODE_INVALID_STATE && !isInactive_) {
        if (++consecutiveStateRejections > MAXIMUM_STATE_REJECTIONS_BEFORE_SYNC) {
            consecutiveStateRejections = 0;
            TryToRestoreActivityToGameRoom();
        }
    }
}

// ---- Sending ----

void TavoOnlineNetworkGameRoom::SendMessageToRoom(const std::shared_ptr<TavoOnlineNetworkMessageOut>& message) {
    if (!message) return;
    if (!IsConnectedToGame() || didSendLeaveToGameRoom) {
        LogWarning("GAMESERVER: Trying to message room while not connected or leaving game.");
        return;
    }
    // The wait covers the time the server has to answer plus a buffer for the journey: 10000 ms to
    // respond and a buffer of 2000 give a timer of 12000 ms.
    if (message->requiresResponse())
        StartInactivityTimer(static_cast<float>(message->receiveResponseByMs() + responseBufferTimeoutMs()));
    message->entityId = ticket.entityId;
    message->matchId = ticket.matchId;
    // The result can arrive after the room is destroyed, so the life token is checked before any
    // member is touched. Capturing the message keeps it alive for the log.
    ProviderSendMessageToRoom(message, [this, life = lifeToken(), message](bool success) {
        if (!life->alive) return;
        if (success)
            Log(Format("GAME-SERVER: message sent: {0}\n\n{1}", message->GetPrintString(codec()),
                       TavoOnlineNetworkHandler::PrintMessage(message.get(), codec())));
        else
            Log("GAME-SERVER: failed to send message");
    });
}

void TavoOnlineNetworkGameRoom::OnPing(TavoOnlineNetworkMessagePingIn& ping) {
    // The count was already raised in OnMessageReceived, so with a maximum of 5 the sixth ping in
    // a row starts a restore. The pong is still sent afterwards, echoing the ping's interval and
    // timestamp.
    if (currentPingsWithoutActivity > MAX_PINGS_WITHOUT_ACTIVITY) TryToRestoreActivityToGameRoom();
    auto pong = std::make_shared<TavoOnlineNetworkMessagePongOut>();
    pong->pingInterval = ping.pingInterval;
    pong->pingTimestamp = ping.pingTimestamp;
    SendMessageToRoom(pong);
}

// Runs again after each successful reconnection, then with blockRegisteringCallbacks set. Without
// that flag OnPing would be in the map twice after one reconnection, and each ping would be
// answered twice.
void TavoOnlineNetworkGameRoom::RegisterGameRoomListeners() {
    RegisterOnLeave();
    RegisterOnError();
    RegisterMessage<TavoOnlineNetworkMessagePingIn>(TavoOnlineNetworkMessagePingIn::MESSAGE_NAME,
                                                    [this](TavoOnlineNetworkMessagePingIn& ping) { OnPing(ping); });
    if (networkHandler && networkHandler->gameRunner) networkHandler->gameRunner->RegisterMessages();
}

// ---- Silence ----

void TavoOnlineNetworkGameRoom::StopTimers() {
    if (identifyInactivityTimer) identifyInactivityTimer->Stop();
    identifyInactivityTimer = nullptr;
    if (restoreInactivityTimer) restoreInactivityTimer->Stop();
    restoreInactivityTimer = nullptr;
}

void TavoOnlineNetworkGameRoom::StartInactivityTimer(float ms) {
    // No silence timer is started while a recovery, a departure or the reconnect popup is already
    // dealing with the connection.
    if (isReconnecting_ || didSendLeaveToGameRoom || isInactive_ || IsShowingReconnectPopup()) return;
    if (ms < static_cast<float>(minimumInactivityTimeoutMs())) {
        LogWarning(Format("GAMESERVER: Inactivity timer not activated, expected MS more than {0}",
                          minimumInactivityTimeoutMs()));
        return;
    }
    // The timer that ends sooner wins. With 8000 ms left, a request for 12000 is ignored and one
    // for 6000 replaces the running timer, so a later message can't push back an earlier deadline.
    if (identifyInactivityTimer) {
        float leftMs = identifyInactivityTimer->SecondsLeft() * 1000.0f;
        if (leftMs <= ms) return;
        Log(Format("Starting new inactivity timer as desired {0} when current timer is {1}", ms, leftMs));
        identifyInactivityTimer->Stop();
    }
    identifyInactivityTimer = MakeShared<KivoCountdownTimer>(
        std::max(0.0f, ms / 1000.0f), KivoTimerBase::OnTimerCompleteCallback(this, [this](KivoTimerBase&) {
            if (identifyInactivityTimer) identifyInactivityTimer->Stop();
            identifyInactivityTimer = nullptr;
            TryToRestoreActivityToGameRoom();
        }));
    identifyInactivityTimer->Start();
}

void TavoOnlineNetworkGameRoom::SendRequestStatus(bool alwaysSendState, int code) {
    if (networkHandler && networkHandler->gameRunner)
        networkHandler->gameRunner->SendRequestStatus(alwaysSendState, code);
}

// Asks a connected but silent room for its full state and gives it a limited time to answer.
// Without a connection the request could not be sent, so the work passes to
// TryReconnectToGameRoom.
void TavoOnlineNetworkGameRoom::TryToRestoreActivityToGameRoom() {
    if (IsShowingReconnectPopup() || didSendLeaveToGameRoom || isReconnecting_) return;
    if (!IsConnectedToGame()) {
        TryReconnectToGameRoom();
        return;
    }
    if (auto* a = app()) a->StartReconnectingLoading();
    // Set before the request goes out: StartInactivityTimer returns early while it is true, so the
    // request can't start a second timer beside the restore timer below.
    isInactive_ = true;
    SendRequestStatus(true, TavoOnlineNetworkMessageRequestStatusOut::CODE_ATTEMPT_TO_RESTORE_ACTIVITY);
    if (restoreInactivityTimer) restoreInactivityTimer->Stop();
    restoreInactivityTimer =
        MakeShared<KivoCountdownTimer>(std::max(0.0f, static_cast<float>(restoreInactivityTimeoutMs()) / 1000.0f),
                                       KivoTimerBase::OnTimerCompleteCallback(this, [this](KivoTimerBase&) {
                                           restoreInactivityTimer = nullptr;
                                           // A reconnection begun in the meantime reports its own
                                           // outcome, so this timer must not open a popup over it.
                                           if (isReconnecting_) return;
                                           // Time ran out with no recovery, which counts as a
                                           // failure but not as a cancel; choosing to try again
                                           // starts the whole restore over.
                                           HandleTryAgainPopupCompletion(false, false, [this, life = lifeToken()] {
                                               if (life->alive) TryToRestoreActivityToGameRoom();
                                           });
                                       }));
    restoreInactivityTimer->Start();
}

// Ends the inactive phase, so that ordinary messages reach their callbacks again and the restore
// timer can't open its popup.
void TavoOnlineNetworkGameRoom::StopInactivityScreen() {
    isInactive_ = false;
    if (restoreInactivityTimer) restoreInactivityTimer->Stop();
    restoreInactivityTimer = nullptr;
    // During a reconnection the loading stays up, because HandleTryAgainPopupCompletion closes it
    // when the attempt ends.
    if (IsConnectedToGame() && !isReconnecting_)
        if (auto* a = app()) {
            a->StopReconnectingLoading();
            a->DismissReconnectPopup();
        }
}

void TavoOnlineNetworkGameRoom::TryReconnectToGameRoom() {
    if (IsShowingReconnectPopup() || didSendLeaveToGameRoom || isReconnecting_) return;
    if (IsConnectedToGame()) {
        LogError("GAMESERVER: Trying to reconnect while still connected to room");
        SendRequestStatus(true, TavoOnlineNetworkMessageRequestStatusOut::CODE_TRY_RECONNECT_ALREADY_CONNECTED);
        return;
    }
    // Silence timers and the inactive flag belong to the old connection. Left in place, they could
    // open a popup during the attempt or make the new connection drop ordinary messages.
    StopTimers();
    isInactive_ = false;
    if (auto* a = app()) a->StartReconnectingLoading();
    // Set before the provider is called, so that a result delivered at once finds the flag up and
    // clears it. Meanwhile received messages are ignored and further attempts return early.
    isReconnecting_ = true;
    ProviderAttemptReconnection([this, life = lifeToken()](bool error, bool canceled) {
        if (!life->alive) return;
        if (error) {
            Log("GAME-SERVER: failed to reconnect");
        } else {
            tryReconnectionOnceRegardlessOfCloseCodeType = false;
            // The flag wraps only this registration: the provider's hooks are renewed while the
            // callbacks in the map stay single.
            blockRegisteringCallbacks = true;
            RegisterGameRoomListeners();
            blockRegisteringCallbacks = false;
            Log("GAME-SERVER: successful reconnection");
        }
        // No reported error is not enough; the room must also be connected at this moment to count
        // as a success.
        bool success = IsConnectedToGame() && !error;
        // Cleared before the outcome is handled, since a retry would return at once with the flag
        // still up, and the server's answer to the status request would be ignored.
        isReconnecting_ = false;
        HandleTryAgainPopupCompletion(success, canceled, [this, life] {
            if (life->alive) TryReconnectToGameRoom();
        });
    });
}

// Shared end of a restore and a reconnection. A cancel outweighs a success and ends the game, a
// success asks for the full state to catch up on what was missed, and anything else offers a retry
// or a forfeit.
void TavoOnlineNetworkGameRoom::HandleTryAgainPopupCompletion(bool success, bool cancelled,
                                                              std::function<void()> tryAgain) {
    if (auto* a = app()) a->StopReconnectingLoading();
    if (cancelled) {
        ForfeitOnlineGameAndShowSessionEndedPopup("Server is no longer available.");
        return;
    }
    if (success) {
        SendRequestStatus(true, TavoOnlineNetworkMessageRequestStatusOut::CODE_TRY_RECONNECT_SUCCESSFUL);
        return;
    }
    auto* a = app();
    // With no app attached there is nobody to ask, so the retry runs straight away.
    if (!a) {
        tryAgain();
        return;
    }
    std::string text;
    // The text describes why recovery failed and is used only if the player forfeits from the
    // popup. For an inactive room played against a bot it reads "Reconnect failed due to
    // inactivity, (bot: True).".
    if (IsConnectedToGame()) {
        auto* state = roomState();
        std::string bot = state && state->isBot() ? "True" : "False";
        text = isInactive_ ? Format("Reconnect failed due to inactivity, (bot: {0}).", bot)
                           : Format("Reconnect failed but connected to game, (bot: {0}).", bot);
    } else if (Application::internetReachability() != NetworkReachability::NotReachable) {
        text = "Reconnect failed to connect to game with internet.";
    }
    a->ShowReconnectPopup(
        [this, life = lifeToken(), text] {
            if (life->alive) ForfeitOnlineGameAndShowSessionEndedPopup(text);
        },
        std::move(tryAgain));
}

// Goes straight to the choice between retry and forfeit, without first asking the server and
// waiting. Setting isInactive_ holds back ordinary messages while the popup is open and selects
// the inactivity text.
void TavoOnlineNetworkGameRoom::ForceInactivityAndPromptForAction() {
    if (IsShowingReconnectPopup() || didSendLeaveToGameRoom || isReconnecting_) return;
    if (!IsConnectedToGame()) {
        TryReconnectToGameRoom();
        return;
    }
    isInactive_ = true;
    HandleTryAgainPopupCompletion(false, false, [this, life = lifeToken()] {
        if (life->alive) TryToRestoreActivityToGameRoom();
    });
}

// ---- Joining and leaving ----

void TavoOnlineNetworkGameRoom::OnRoomJoined() {
    Log("GAME-SERVER: joined room successfully");
    // The join message is sent before the loading changes; it carries the lobby ticket's player id
    // and the runner's user data when those exist.
    auto join = std::make_shared<TavoOnlineNetworkMessageJoinGameOut>();
    if (networkHandler && networkHandler->lobbyRoom) join->playfabId = networkHandler->lobbyRoom->ticket.playerId;
    if (networkHandler && networkHandler->gameRunner)
        join->playerAppData = networkHandler->gameRunner->GenerateAppUserAppData();
    SendMessageToRoom(join);
    if (auto* a = app()) {
        // The new tag is opened before the old one is closed, so at least one loading tag is open
        // throughout the handover.
        a->StartMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_FIRST_ROUND_START, nullptr, false);
        a->StopMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_ROOM_ASSIGNED);
    }
}

// Closes both matchmaking tags, as the room may go away before the first round, and then picks one
// of three endings: a quiet stop, a reconnection or a forfeit.
void TavoOnlineNetworkGameRoom::OnRoomLeft(int closeCode) {
    Log(Format("GAME-SERVER: Left Room ({0})({1})", closeCode, ParseCloseCodeEnum(closeCode)));
    if (auto* a = app()) {
        a->StopMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_FIRST_ROUND_START);
        a->StopMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_ROOM_ASSIGNED);
    }
    auto* state = roomState();
    bool won = state && state->serverModel && state->serverModel->HasGameBeenWon();
    // A won game or a departure the player asked for is a normal end, so no popup or reconnection
    // follows.
    if (won || didSendLeaveToGameRoom) {
        StopTimers();
    } else if (closeCode == static_cast<int>(TavoOnlineNetworkHandler::WSCloseCode::Abnormal) ||
               tryReconnectionOnceRegardlessOfCloseCodeType) {
        // Used up before the attempt, so it allows one reconnection after a close code that would
        // otherwise end the game. A successful reconnection clears it as well.
        tryReconnectionOnceRegardlessOfCloseCodeType = false;
        TryReconnectToGameRoom();
    } else {
        StopTimers();
        // Any other close code is final, and it is kept in the text: code 4000 gives "Left-4000".
        ForfeitOnlineGameAndShowSessionEndedPopup("Left-" + std::to_string(closeCode));
    }
}

// Only logs; the connection and the flags stay as they are, and an actual loss of the room is
// handled in OnRoomLeft.
void TavoOnlineNetworkGameRoom::OnRoomError(int code, const std::string& text) {
    LogError(Format("GAMESERVER: Room Error ({0})\n\t{1}", code, text));
}

// The app takes over the forfeit and its popup when there is one; otherwise the handler is told to
// leave its rooms, with no message shown from here.
void TavoOnlineNetworkGameRoom::ForfeitOnlineGameAndShowSessionEndedPopup(const std::string& errorText) {
    if (auto* a = app()) {
        a->ForfeitOnlineGameAndShowSessionEndedPopup(errorText);
        return;
    }
    if (networkHandler) networkHandler->LeaveAllRooms(true);
}
