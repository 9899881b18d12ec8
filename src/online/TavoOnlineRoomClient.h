#pragma once
// The room client: joins a room of the room server by id, rejoins it by session, and carries its
// typed messages, in the frames of docs/online-room.md. "ws://host:port" reaches a server over a
// WebSocket; "local://rooms" the stand-in room server inside the process. Every callback runs on the
// main thread, never inside a call of these classes. A room keeps itself alive while it joins and
// while it is joined; the client that made it lets go of it when the client goes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Lifetime.h"

class TavoOnlineStandInRoomServer;

/// A refusal of the room server (the "$error" frame) or a failure to reach it.
struct TavoOnlineRoomError {
    /// The server's code, or 0 when the server was not reached.
    int code = 0;
    std::string message;
    /// True for the server's own refusals ("$error").
    bool isMatchmakingError = false;
};

/// One joined room.
class TavoOnlineRoom : public Lifetime {
  public:
    using MessageHandler = std::function<void(const JsonValue* body)>;

    std::string roomId;
    std::string sessionId;
    std::function<void(int closeCode)> onLeave;
    std::function<void(int code, const std::string& message)> onError;

    ~TavoOnlineRoom() override = default;
    virtual bool IsOpen() const = 0;
    /// Answers the failure's text, empty on success.
    virtual std::string Send(const std::string& type, const JsonValue& body) = 0;
    /// 1000 for a consented leave, 1001 otherwise; onLeave reports the close.
    virtual void Leave(bool consented) = 0;
    /// Replaces the handler of that message name.
    void OnMessage(const std::string& type, MessageHandler handler) { handlers_[type] = std::move(handler); }
    /// Its owner is gone: drops a pending join's completion, every handler and the room's hold on
    /// itself, so nothing is reported any more and the last reference frees it.
    virtual void Abandon();

  protected:
    void Dispatch(const std::string& type, const JsonValue* body);

  private:
    std::map<std::string, MessageHandler> handlers_;
};

class TavoOnlineRoomClient : public Lifetime {
  public:
    using Joined = std::function<void(std::shared_ptr<TavoOnlineRoom> room, const TavoOnlineRoomError* error)>;

    explicit TavoOnlineRoomClient(std::string endpoint) : endpoint_(std::move(endpoint)) {}
    /// Abandons every room it made that still lives.
    ~TavoOnlineRoomClient() override;

    /// Options: "entityId", "matchId" and, to rejoin, "sessionId".
    void JoinById(const std::string& roomId, const JsonValue& options, Joined completion);
    void Reconnect(const std::string& roomId, const std::string& sessionId, Joined completion);
    const std::string& endpoint() const { return endpoint_; }

    /// The stand-in server that "local://" addresses reach; none to switch them off.
    static void SetLocalServer(TavoOnlineStandInRoomServer* server);
    static TavoOnlineStandInRoomServer* localServer();

  private:
    std::string endpoint_;
    JsonValue lastOptions_;
    std::vector<std::weak_ptr<TavoOnlineRoom>> rooms_;
};
