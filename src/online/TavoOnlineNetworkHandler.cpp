/*
 * Wires the lobby, room, runner and app together and carries a player from the lobby into a game
 * room. Setup comes first, because the lobby callbacks reach the app and the room through the
 * handler it attaches. A join goes to the lobby, whose OnRoomAssigned passes the room ticket on to
 * the game room. Leaving without an assigned room ends in a try-again popup instead, and flags on
 * the lobby keep these two endings apart.
 */
#include "online/TavoOnlineNetworkHandler.h"

#include "engine/host/Application.h"
#include "online/TavoIOnlineNetworkAppAttachment.h"
#include "online/TavoOnlineConfiguration.h"
#include "online/TavoOnlineGameManager.h"
#include "online/TavoOnlineNetworkGameRoom.h"
#include "online/TavoOnlineNetworkGameRunner.h"
#include "util/core/KivoUtil.h"

TavoOnlineNetworkHandler::~TavoOnlineNetworkHandler() = default;

void TavoOnlineNetworkHandler::LogException(const std::string& name, const std::string& reason,
                                            const std::exception& error) {
    LogError(name + reason + error.what());
}

// Any of the three shared parts may be null and is then skipped here and in the calls below. The
// attachment is kept as a plain pointer and must outlive the handler.
void TavoOnlineNetworkHandler::Setup(std::shared_ptr<TavoOnlineNetworkGameRunner> runner,
                                     std::shared_ptr<TavoOnlineNetworkLobbyRoom> lobby,
                                     std::shared_ptr<TavoOnlineNetworkGameRoom> room,
                                     TavoIOnlineNetworkAppAttachment* attachment) {
    gameRunner = std::move(runner);
    lobbyRoom = std::move(lobby);
    gameRoom = std::move(room);
    appAttachment = attachment;
    if (gameRunner) gameRunner->AttachHandler(this);
    if (lobbyRoom) lobbyRoom->AttachHandler(this);
    if (gameRoom) gameRoom->AttachHandler(this);
}

void TavoOnlineNetworkHandler::JoinLobby(const std::string& playerId) {
    if (!lobbyRoom) return;
    TavoOnlineNetworkLobbyRoomTicket lobbyTicket;
    lobbyTicket.playerId = playerId;
    lobbyTicket.parameters.Set("clientVersion", KivoUtil::versionFull());
    lobbyTicket.parameters.Set("protocolVersion", 1);
    lobbyRoom->JoinLobby(lobbyTicket);
}

void TavoOnlineNetworkHandler::LeaveAllRooms(bool consented) {
    // Leaving may end the last reference to this handler's owner; keep the pieces for the call.
    auto room = gameRoom;
    auto runner = gameRunner;
    auto lobby = lobbyRoom;
    if (room) room->LeaveRoom(consented);
    if (runner) runner->serverState->DeleteAll();
    // Passes false whatever consented was, so the lobby does not report this as cancelled by the
    // user.
    if (lobby) lobby->LeaveLobby(false);
    OnLeaveAllRooms();
}

void TavoOnlineNetworkHandler::LeaveGameRoom(bool consented) {
    if (gameRoom) gameRoom->LeaveRoom(consented);
}

void TavoOnlineNetworkHandler::LeaveLobby(bool userCancelled) {
    if (lobbyRoom) lobbyRoom->LeaveLobby(userCancelled);
}

bool TavoOnlineNetworkHandler::IsInGameRoom() const { return gameRoom && gameRoom->IsConnectedToGame(); }

bool TavoOnlineNetworkHandler::IsOnlineGameInAnActiveGameRoom() const {
    return gameRunner && gameRunner->serverState && gameRunner->serverState->serverModel;
}

// The pointer leads into the room object, so it is valid only while that room lives; null means
// there is no room.
TavoOnlineNetworkGameRoomTicket* TavoOnlineNetworkHandler::GetGameRoomTicket() const {
    return gameRoom ? &gameRoom->ticket : nullptr;
}

// The result is not JSON any more: {"a":1} becomes ["a":1]. Braces inside text values are replaced
// as well.
std::string TavoOnlineNetworkHandler::PrintMessage(const TavoOnlineNetworkMessage* message,
                                                   const TavoIOnlineNetworkBodyCodec* codec) {
    if (!message) return "_null_";
    std::string text = message->ToJson(codec).Dump();
    for (char& c : text) {
        if (c == '{') c = '[';
        if (c == '}') c = ']';
    }
    return text;
}

// Empty when there is no manager or no configuration, so callers need to handle an empty endpoint.
std::string TavoOnlineNetworkHandler::GetMultiroomServiceEndpoint() const {
    Ref<TavoOnlineGameManager> manager = TavoOnlineGameManager::instance();
    if (!manager || !manager->configuration) return {};
    return TavoOnlineConfiguration::PlatformValue(manager->configuration->multiroomService_GetConnectionEndpoint);
}

// ---- Lobby base ----

void TavoOnlineNetworkLobbyRoom::OnLobbyJoined() {
    if (!OnLobbyJoinedEvent.empty()) OnLobbyJoinedEvent();
}

// Goes through the virtual LeaveLobby so that the concrete lobby resets its own state.
void TavoOnlineNetworkLobbyRoom::OnLobbyJoinFailed() { LeaveLobby(false); }

void TavoOnlineNetworkLobbyRoom::OnLobbyLeft(bool userCancelled) {
    if (didCallOnLobbyLeft) return;
    // Set before the app is called, so a second leave, even one made from inside these calls, does
    // not show another popup.
    didCallOnLobbyLeft = true;
    auto* app = networkHandler ? networkHandler->appAttachment : nullptr;
    if (!app) return;
    app->StopMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_LOOKING_FOR_MATCH);
    // With a room assigned, the room-assigned loading stays up and no popup appears, since the
    // player is moving on to the game.
    if (didAssignGameRoom) return;
    app->StopMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_ROOM_ASSIGNED);
    // The callback captures the app and not the lobby, because the player may answer after the
    // lobby is gone.
    app->ShowMatchmakingTryAgainPopup(userCancelled, mostRecentLobbyErrorCode, mostRecentLobbyErrorText,
                                      [app] { app->StartNewOnlineGame(); });
}

void TavoOnlineNetworkLobbyRoom::OnRoomAssigned(const TavoOnlineNetworkGameRoomTicket& roomTicket) {
    // Set before the room is joined, so a LeaveLobby during the join is not taken for a failed
    // search.
    didAssignGameRoom = true;
    Application::setNeverSleep(false);
    auto* app = networkHandler ? networkHandler->appAttachment : nullptr;
    if (app) {
        // The new loading starts before the old one stops, leaving no gap between them.
        app->StartMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_ROOM_ASSIGNED, nullptr, false);
        app->StopMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_LOOKING_FOR_MATCH);
    }
    if (networkHandler && networkHandler->gameRoom)
        networkHandler->gameRoom->JoinRoom(roomTicket, networkHandler->NUM_ROOM_JOIN_ATTEMPTS);
    if (app) app->StopMatchmakingLoading(TavoOnlineNetworkHandler::LOADING_TAG_LOOKING_FOR_MATCH);
    OnGameAssignedEvent();
}

// Keeps the device awake during the search; OnRoomAssigned and OnMatchMakeFailed both undo it.
void TavoOnlineNetworkLobbyRoom::OnMatchMakeStarted() { Application::setNeverSleep(true); }

void TavoOnlineNetworkLobbyRoom::OnMatchMakeFailed() {
    Application::setNeverSleep(false);
    LeaveLobby(false);
}
