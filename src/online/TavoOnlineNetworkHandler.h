#pragma once
// Ties the pieces of one online game together: the lobby that finds the match, the game room that
// talks to the room server, the runner that plays, and the app attachment. Also the logging that
// every piece uses, and the matchmaking contract each lobby fulfils.
#include <memory>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Json.h"
#include "engine/base/Lifetime.h"
#include "online/TavoOnlineNetworkGameRoomState.h"

class TavoOnlineNetworkGameRoom;
class TavoOnlineNetworkGameRunner;
class TavoOnlineNetworkLobbyRoom;
class TavoIOnlineNetworkAppAttachment;
class TavoOnlineNetworkMessage;
class TavoIOnlineNetworkBodyCodec;

struct TavoOnlineNetworkLobbyRoomTicket {
    std::string playerId;
    JsonValue parameters = JsonValue::MakeObject();
};

class TavoOnlineNetworkHandler : public Lifetime {
  public:
    enum class WSCloseCode {
        NotSet = 0,
        Normal = 1000,
        Away = 1001,
        ProtocolError = 1002,
        UnsupportedData = 1003,
        Undefined = 1004,
        NoStatus = 1005,
        Abnormal = 1006,
        InvalidData = 1007,
        PolicyViolation = 1008,
        TooBig = 1009,
        MandatoryExtension = 1010,
        ServerError = 1011,
        TlsHandshakeFailure = 1015,
        InvalidJoinGameParameters = 4000,
    };

    const int NUM_ROOM_JOIN_ATTEMPTS = 3;
    static constexpr const char* LOADING_TAG_FIRST_ROUND_START = "first_round_start";
    static constexpr const char* LOADING_TAG_LOOKING_FOR_MATCH = "looking_for_match";
    static constexpr const char* LOADING_TAG_ROOM_ASSIGNED = "room_assigned";
    static constexpr int64_t DEFAULT_MAXIMUM_RECONNECTION_TIME_MS = 600000;
    static constexpr int64_t MAXIMUM_RECONNECTION_TIME_ADDED_BUFFER_MS = 10000;

    std::shared_ptr<TavoOnlineNetworkLobbyRoom> lobbyRoom;
    std::shared_ptr<TavoOnlineNetworkGameRoom> gameRoom;
    std::shared_ptr<TavoOnlineNetworkGameRunner> gameRunner;
    /// Not owned: the app side outlives the handler.
    TavoIOnlineNetworkAppAttachment* appAttachment = nullptr;

    Multicast<void()> OnLeaveAllRooms;

    ~TavoOnlineNetworkHandler() override;

    virtual int GetRequiredNumberOfPlayers() = 0;
    virtual void StartCountdownTimer(float seconds, std::function<void()> onComplete) = 0;
    virtual void Log(const std::string& text) = 0;
    virtual void LogWarning(const std::string& text) = 0;
    virtual void LogError(const std::string& text) = 0;
    /// The name, the reason and the error's message, joined without separators, as an error.
    virtual void LogException(const std::string& name, const std::string& reason, const std::exception& error);

    void Setup(std::shared_ptr<TavoOnlineNetworkGameRunner> runner, std::shared_ptr<TavoOnlineNetworkLobbyRoom> lobby,
               std::shared_ptr<TavoOnlineNetworkGameRoom> room, TavoIOnlineNetworkAppAttachment* attachment);
    void JoinLobby(const std::string& playerId);
    void LeaveAllRooms(bool consented);
    void LeaveGameRoom(bool consented);
    void LeaveLobby(bool userCancelled);
    bool IsInGameRoom() const;
    bool IsOnlineGameInAnActiveGameRoom() const;
    TavoOnlineNetworkGameRoomTicket* GetGameRoomTicket() const;
    /// The message's body as JSON with braces turned into brackets, for logs; "_null_" for none.
    static std::string PrintMessage(const TavoOnlineNetworkMessage* message,
                                    const TavoIOnlineNetworkBodyCodec* codec = nullptr);
    JsonValue GetGameRoomConnectionParameters() const { return {}; }
    /// Where the lobbies look up the room server.
    virtual std::string GetMultiroomServiceEndpoint() const;
    /// How the game's parts of a body are written; none by default.
    virtual const TavoIOnlineNetworkBodyCodec* GetBodyCodec() const { return nullptr; }
};

class TavoOnlineNetworkLobbyRoom : public Lifetime {
  public:
    TavoOnlineNetworkHandler* networkHandler = nullptr;
    TavoOnlineNetworkLobbyRoomTicket ticket;
    bool didStartLobbyRoom = false;
    bool didAssignGameRoom = false;
    bool didCallOnLobbyLeft = false;
    Multicast<void()> OnLobbyJoinedEvent;
    Multicast<void()> OnGameAssignedEvent;
    int mostRecentLobbyErrorCode = -1;
    std::string mostRecentLobbyErrorText;

    virtual ~TavoOnlineNetworkLobbyRoom() = default;
    void AttachHandler(TavoOnlineNetworkHandler* handler) { networkHandler = handler; }

    virtual bool IsLookingForGame() = 0;
    virtual void JoinLobby(const TavoOnlineNetworkLobbyRoomTicket&) { didStartLobbyRoom = true; }
    virtual void LeaveLobby(bool userCancelled) = 0;
    virtual void OnLobbyJoined();
    virtual void OnLobbyJoinFailed();
    virtual void OnLobbyLeft(bool userCancelled);
    virtual void OnRoomAssigned(const TavoOnlineNetworkGameRoomTicket& roomTicket);
    virtual std::string GetLobbyLogString() { return {}; }

    void OnMatchMakeStarted();
    void OnMatchMakeFailed();
};
