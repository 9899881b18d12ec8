/*
 * Joins rooms through one of two room classes, picked by how the endpoint begins: a WebSocket to a
 * remote server, or direct calls into a server object in the same process. Either kind holds a
 * shared pointer to itself from Start until it fails, closes or is abandoned, while the client
 * keeps weak pointers. Frames are read as join answers until "$joined" arrives, and after that
 * they go through Dispatch to the handler registered for their type. The local kind calls the
 * server directly but takes its answers from the main thread's queue, so both kinds look alike to
 * their user.
 */
#include "online/TavoOnlineRoomClient.h"

#include "engine/base/Url.h"
#include "engine/net/MainThread.h"
#include "engine/net/WebSocket.h"
#include "online/standin/TavoOnlineStandInRoomServer.h"

void TavoOnlineRoom::Dispatch(const std::string& type, const JsonValue* body) {
    auto it = handlers_.find(type);
    if (it == handlers_.end() || !it->second) return;
    // Assigning to the map entry, or clearing the map through Abandon, would otherwise destroy the
    // function object while it is still running.
    auto handler = it->second;  // the handler may replace itself
    handler(body);
}

// The part both room kinds share; their overrides add the pending completion and the reference to
// themselves.
void TavoOnlineRoom::Abandon() {
    handlers_.clear();
    onLeave = nullptr;
    onError = nullptr;
}

namespace {
constexpr std::string_view LOCAL_SCHEME = "local://";
// Not owned. The server's destructor clears it if it still points to that server, and the rooms
// test it before each use.
TavoOnlineStandInRoomServer* g_localServer = nullptr;

/// A room over a WebSocket. Joining completes with the server's first frame.
class WebSocketRoom : public TavoOnlineRoom {
  public:
    WebSocketRoom() {
        socket_.onMessage = {this, [this](const WebSocketMessage& m) { OnFrame(m); }};
        // Only remembers the text. The failure is reported from OnClosed, which puts this text
        // into its message.
        socket_.onError = {this, [this](const std::string& e) { error_ = e; }};
        socket_.onClose = {this, [this](int code, const std::string& reason) { OnClosed(code, reason); }};
    }
    void Start(std::shared_ptr<WebSocketRoom> self, const std::string& url, TavoOnlineRoomClient::Joined completion) {
        self_ = std::move(self);
        joined_ = std::move(completion);
        if (!socket_.Connect(url)) Fail(TavoOnlineRoomError{0, "Cannot connect to destination host", false});
    }
    // Both tests are needed: the socket is open before the server has answered the join, and open_
    // is set only by "$joined".
    bool IsOpen() const override { return open_ && socket_.isOpen(); }
    // Packs the message as a binary array of two, the type and then the body, which is the shape
    // OnFrame demands of incoming frames. An empty answer means the frame was queued, not that the
    // server has it.
    std::string Send(const std::string& type, const JsonValue& body) override {
        if (!IsOpen()) return "the room is not open";
        JsonValue frame = JsonValue::MakeArray();
        frame.Push(type);
        frame.Push(body);
        return socket_.Send(frame.ToMsgPack(), true) ? std::string() : "the message could not be queued";
    }
    void Leave(bool consented) override { socket_.Close(consented ? 1000 : 1001, consented ? "leave" : "away"); }
    void Abandon() override {
        TavoOnlineRoom::Abandon();
        joined_ = nullptr;
        // Comes last because this may drop the last reference and destroy the room.
        self_.reset();
    }

  private:
    // Drops whatever is not a binary array of exactly two items led by a string: ["emote", {}]
    // passes, ["emote"] does not. Before the join is answered, types other than "$joined" and
    // "$error" are dropped too.
    void OnFrame(const WebSocketMessage& message) {
        if (!message.binary) return;
        auto frame = JsonValue::TryParseMsgPack(message.data);
        if (!frame || !frame->isArray() || frame->size() != 2 || !(*frame)[0].isString()) return;
        std::string type = (*frame)[0].AsString();
        const JsonValue& body = (*frame)[1];
        if (!open_) {
            if (type == "$joined") {
                // Set before the completion runs, so that the completion can already send.
                open_ = true;
                roomId = body.GetString("roomId");
                sessionId = body.GetString("sessionId");
                Complete(nullptr);
            } else if (type == "$error") {
                Fail(TavoOnlineRoomError{body.GetInt("code"), body.GetString("message"), true});
            }
            return;
        }
        // A body that is not an object reaches the handler as null, so handlers must be ready for
        // null.
        Dispatch(type, body.isObject() ? &body : nullptr);
    }
    // A completion still pending means that the close ended the join, so it is reported as a
    // failed join with code 0 and onLeave stays silent. After a refusal by "$error" the completion
    // is already used up and open_ is false, so the close that follows reports nothing.
    void OnClosed(int code, const std::string& reason) {
        if (joined_) {
            Fail(TavoOnlineRoomError{0,
                                     !error_.empty()   ? "Cannot connect to destination host: " + error_
                                     : !reason.empty() ? reason
                                                       : "Cannot connect to destination host",
                                     false});
            return;
        }
        bool wasOpen = open_;
        open_ = false;
        // Holds the room until the end of the method, since self_ may be the last reference to it.
        auto keep = self_;
        self_.reset();
        // A copy: what it does may abandon this room, which drops the handler.
        auto leave = onLeave;
        if (wasOpen && leave) leave(code);
    }
    void Complete(const TavoOnlineRoomError* error) {
        // Taken out of the member first, so that it can run only once even if it leads back into
        // this room.
        auto completion = std::move(joined_);
        // A moved-from std::function has no specified content, and OnClosed tests joined_ to tell
        // a pending join from an ended one.
        joined_ = nullptr;
        std::shared_ptr<WebSocketRoom> self = error ? nullptr : self_;
        if (completion) completion(self, error);
    }
    void Fail(const TavoOnlineRoomError& error) {
        // The completion runs after self_ is dropped, and this copy keeps the room alive until it
        // returns.
        auto keep = self_;
        self_.reset();
        Complete(&error);
    }

    WebSocket socket_;
    bool open_ = false;
    std::string error_;
    TavoOnlineRoomClient::Joined joined_;
    /// Kept alive by itself while connecting and connected.
    std::shared_ptr<WebSocketRoom> self_;
};

/// A room of the stand-in server in this process; its frames come through the main thread's queue.
class LocalRoom : public TavoOnlineRoom, public TavoOnlineStandInRoomServer::Peer {
  public:
    // The server keeps a bare pointer to this object as its Peer, so a room that dies without
    // having closed must take itself off the server's list. Code 1006 does not count as consent,
    // so the seat's session stays valid for a rejoin. A link_ of 0 means Connect was never called.
    ~LocalRoom() override {
        if (link_ > 0 && g_localServer && !closed_) g_localServer->Disconnected(link_, 1006);
    }
    void Start(std::shared_ptr<LocalRoom> self, const std::string& room, const JsonValue& options,
               TavoOnlineRoomClient::Joined completion) {
        self_ = self;
        joined_ = std::move(completion);
        if (!g_localServer) {
            // Posted rather than called, so that the completion does not run inside JoinById.
            std::weak_ptr<LocalRoom> weak = self_;
            MainThread::Post([weak] {
                if (auto room = weak.lock())
                    room->Fail(TavoOnlineRoomError{0, "Cannot connect to destination host", false});
            });
            return;
        }
        // Connect calls Deliver, and on a refusal Close, before it returns. Both make their weak
        // pointer from self_, so self_ must be set by now, and both post their work, so it finds
        // link_ already assigned.
        link_ = g_localServer->Connect(this, room, options.GetString("entityId"), options.GetString("matchId"),
                                       options.GetString("sessionId"));
    }
    bool IsOpen() const override { return open_ && !closed_; }
    // Hands the message to the server at once. An empty answer means only that the server got it:
    // a refusal comes later as a message of its own.
    std::string Send(const std::string& type, const JsonValue& body) override {
        if (!IsOpen() || !g_localServer) return "the room is not open";
        g_localServer->Receive(link_, type, body);
        return {};
    }
    void Leave(bool consented) override {
        if (closed_) return;
        int code = consented ? 1000 : 1001;
        Closed(code);
    }
    void Abandon() override {
        TavoOnlineRoom::Abandon();
        joined_ = nullptr;
        self_.reset();
    }
    // The queued call holds a weak pointer, so frames still waiting do not keep an abandoned room
    // alive. They are dropped when their turn comes.
    void Deliver(const std::string& type, const JsonValue& body) override {
        std::weak_ptr<LocalRoom> weak = self_;
        MainThread::Post([weak, type, body] {
            if (auto room = weak.lock()) room->OnFrame(type, body);
        });
    }
    void Close(int code, const std::string&) override {
        std::weak_ptr<LocalRoom> weak = self_;
        MainThread::Post([weak, code] {
            if (auto room = weak.lock()) room->OnServerClose(code);
        });
    }

  private:
    void OnFrame(const std::string& type, const JsonValue& body) {
        // Frames that were queued before the room closed on this side end here.
        if (closed_) return;
        if (!open_) {
            if (type == "$joined") {
                open_ = true;
                roomId = body.GetString("roomId");
                sessionId = body.GetString("sessionId");
                auto completion = std::move(joined_);
                joined_ = nullptr;
                // The completion gets its own reference, so the room outlives an Abandon made
                // inside it.
                if (completion) completion(self_, nullptr);
            } else if (type == "$error") {
                Fail(TavoOnlineRoomError{body.GetInt("code"), body.GetString("message"), true});
            }
            return;
        }
        Dispatch(type, body.isObject() ? &body : nullptr);
    }
    // After a refused join the server sends "$error" and then closes. Fail has set closed_ by
    // then, so the close is not reported a second time.
    void OnServerClose(int code) {
        if (closed_ || !open_) return;
        closed_ = true;
        // The server's Close leaves its own link and seat as they were. They are released by this
        // call.
        if (g_localServer) g_localServer->Disconnected(link_, code);
        Finish(code);
    }
    // The server learns of the leave at once, while Finish is posted so that onLeave does not run
    // inside Leave.
    void Closed(int code) {
        closed_ = true;
        if (g_localServer) g_localServer->Disconnected(link_, code);
        std::weak_ptr<LocalRoom> weak = self_;
        MainThread::Post([weak, code] {
            if (auto room = weak.lock()) room->Finish(code);
        });
    }
    void Finish(int code) {
        bool wasOpen = open_;
        open_ = false;
        auto keep = self_;
        self_.reset();
        // A copy: what it does may abandon this room, which drops the handler.
        auto leave = onLeave;
        if (wasOpen && leave) leave(code);
    }
    void Fail(const TavoOnlineRoomError& error) {
        // Also keeps the destructor from reporting a disconnect for a join that was refused.
        closed_ = true;
        auto keep = self_;
        self_.reset();
        auto completion = std::move(joined_);
        joined_ = nullptr;
        if (completion) completion(nullptr, &error);
    }

    int link_ = 0;
    bool open_ = false;
    bool closed_ = false;
    TavoOnlineRoomClient::Joined joined_;
    std::shared_ptr<LocalRoom> self_;
};
}  // namespace

TavoOnlineRoomClient::~TavoOnlineRoomClient() {
    // A join or rejoin that never completes (its server gone, the main thread no longer pumped)
    // would otherwise hold the room, its completion and its handlers for ever.
    auto rooms = std::move(rooms_);
    // The locked pointer keeps a room alive until Abandon returns. A local room that nobody else
    // holds is then destroyed, and its destructor tells the server.
    for (auto& weak : rooms)
        if (auto room = weak.lock()) room->Abandon();
}

void TavoOnlineRoomClient::SetLocalServer(TavoOnlineStandInRoomServer* server) { g_localServer = server; }
TavoOnlineStandInRoomServer* TavoOnlineRoomClient::localServer() { return g_localServer; }

void TavoOnlineRoomClient::JoinById(const std::string& roomId, const JsonValue& options, Joined completion) {
    lastOptions_ = options;
    // Rooms that have ended leave expired entries behind, and clearing them at each join keeps the
    // list from growing.
    std::erase_if(rooms_, [](const std::weak_ptr<TavoOnlineRoom>& weak) { return weak.expired(); });
    if (endpoint_.rfind(LOCAL_SCHEME, 0) == 0) {
        auto room = std::make_shared<LocalRoom>();
        rooms_.push_back(room);
        room->Start(room, roomId, options, std::move(completion));
        return;
    }
    std::string url = endpoint_ + "/" + Url::EscapeDataString(roomId) +
                      "?entityId=" + Url::EscapeDataString(options.GetString("entityId")) +
                      "&matchId=" + Url::EscapeDataString(options.GetString("matchId"));
    if (!options.GetString("sessionId").empty())
        url += "&sessionId=" + Url::EscapeDataString(options.GetString("sessionId"));
    auto room = std::make_shared<WebSocketRoom>();
    rooms_.push_back(room);
    room->Start(room, url, std::move(completion));
}

void TavoOnlineRoomClient::Reconnect(const std::string& roomId, const std::string& sessionId, Joined completion) {
    JsonValue options = lastOptions_.isObject() ? lastOptions_ : JsonValue::MakeObject();
    options.Set("sessionId", sessionId);
    JoinById(roomId, options, std::move(completion));
}
