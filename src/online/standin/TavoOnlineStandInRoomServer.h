#pragma once
// A room server that knows no card game, for play with no network and for tests: it seats the
// players (the first to join hosts, empty seats are computer seats), relays the host's answers,
// keeps the turn and ready timers, pings, resends the state on request, promotes a new host when the
// host drops, and keeps a dropped seat for a while so that its player can rejoin by session. It speaks
// the frames of docs/online-room.md through whatever carries them. Not thread-safe: one thread calls
// it (the app's main thread for local:// rooms, the loopback server's own thread in tests).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Json.h"

class TavoOnlineStandInRoomServer {
  public:
    static constexpr int ROOM_NOT_FOUND_CODE = 4212;
    static constexpr int SESSION_EXPIRED_CODE = 4213;

    struct Settings {
        int seats = 4;
        /// Humans awaited before the game is prepared.
        int humans = 1;
        /// Four pings with nothing else between make a client restore activity with the whole state:
        /// the interval outlasts, with room to spare, the table's longest step (naming trump, ~4.5 s).
        int pingIntervalMs = 2500;
        int turnDurationMs = 15000;
        int turnBufferMs = 2000;
        /// The table shows a round's results some five seconds after the round's end: this leaves the
        /// user ten more to read them before the next round is dealt.
        int readyDurationMs = 15000;
        int responseBuffer = 0;
        int minimumInactivityTimer = 0;
        int restoreInactivityTimer = 0;
        int maximumReconnectionMs = 600000;
        /// The member of the host's round state that lists the round's moves; each verified move's
        /// input is appended to it.
        std::string roundMovesKey = "moves";
    };

    /// One client's link, as the carrier gives it.
    class Peer {
      public:
        virtual ~Peer() = default;
        virtual void Deliver(const std::string& type, const JsonValue& body) = 0;
        /// Ends the link with a close frame.
        virtual void Close(int code, const std::string& reason) = 0;
    };

    explicit TavoOnlineStandInRoomServer(std::function<int64_t()> nowMs);
    ~TavoOnlineStandInRoomServer();

    /// Opens a room under this id; answers false when it exists.
    bool OpenRoom(const std::string& roomId, Settings settings);
    bool HasRoom(const std::string& roomId) const { return rooms_.count(roomId) != 0; }

    /// A new link to a room: answers its id, having sent "$joined" or "$error" (then closed).
    int Connect(Peer* peer, const std::string& roomId, const std::string& entityId, const std::string& matchId,
                const std::string& sessionId);
    void Receive(int link, const std::string& type, const JsonValue& body);
    /// The link ended: 1000 gives the seat up, any other code keeps it for the reconnection time.
    void Disconnected(int link, int code);
    /// Pings, the ready-up wait and seats kept past their time.
    void Tick();

    /// Sends "terminate" to every player of the room and closes their links.
    void Terminate(const std::string& roomId, int errorCode);
    /// The room's stored state, as "sendState" would give it (tests and the driver).
    JsonValue DescribeRoom(const std::string& roomId) const;
    std::vector<std::string> RoomIds() const;
    /// Ends a link as a lost connection would (1006): the seat is kept.
    void DropLink(int link);
    /// The link that holds the seat, or -1.
    int LinkOfSeat(const std::string& roomId, int seat) const;
    /// Ends a link with a close frame of this code, as a server that closes the room would.
    void CloseLink(int link, int code);

    /// Sees each game frame before it goes to a link; answering true keeps it back, for a carrier that
    /// delays, repeats, reorders or spoils frames (the driver's bad network). None lets every frame go.
    using Tap = std::function<bool(int link, const std::string& type, const JsonValue& body)>;
    void SetTap(Tap tap) { tap_ = std::move(tap); }
    /// Hands a frame to a link past the tap; false when the link is gone.
    bool DeliverToLink(int link, const std::string& type, const JsonValue& body);

    /// The rooms as they stand, for a server that outlives the process holding it.
    JsonValue Save() const;
    /// Takes back saved rooms: the links of the saved server are gone, so every seat held at `savedAtMs`
    /// counts as dropped then without consent (kept for the reconnection time). Answers the rooms taken.
    int Restore(const JsonValue& saved, int64_t savedAtMs);
    /// Grows with every change of the rooms, so that a keeper saves only what changed.
    uint64_t revision() const { return revision_; }

  private:
    struct Seat {
        std::string state = "bot";
        std::string sessionId;
        std::string entityId;
        int link = -1;
        bool everHuman = false;
        bool joinedGame = false;
        int64_t droppedAt = 0;
        JsonValue appData;
    };
    struct Room {
        std::string id;
        Settings settings;
        std::vector<Seat> seats;
        int hostIndex = -1;
        std::string phase = "waiting";  // waiting, preparing, playing, roundOver, gameOver
        JsonValue gameSetup, gameScore, roundState;
        JsonValue openMove;
        int awaitingMoveFrom = -1;
        std::optional<std::pair<std::string, JsonValue>> hostQuestion;
        std::vector<int> readyIndexes;
        int64_t readyBegin = 0;
        int64_t lastPing = 0;
    };
    struct Link {
        Peer* peer = nullptr;
        std::string roomId;
        int seat = -1;
    };

    Room* RoomOf(int link, int* seat);
    void SendTo(Room& room, int seat, const std::string& type, JsonValue body);
    void Broadcast(Room& room, const std::string& type, const JsonValue& body);
    void AskHost(Room& room, const std::string& type, JsonValue body);
    void OnJoinGame(Room& room, int seat, const JsonValue& body, int link);
    void StartGame(Room& room, const JsonValue& body);
    void StartRound(Room& room, const JsonValue& body);
    void RequestMove(Room& room, int seat, const std::string& type);
    void OnSendMove(Room& room, int seat, const JsonValue& body);
    void OnVerifiedMove(Room& room, const JsonValue& body);
    void OnRoundOver(Room& room, const JsonValue& body);
    void OnReady(Room& room, int seat, int link, const JsonValue& body);
    void OnRequestStatus(Room& room, int seat, const JsonValue& body);
    void NextRound(Room& room);
    void PromoteHost(Room& room);
    void SendUpdateStatus(Room& room);
    JsonValue Players(const Room& room) const;
    JsonValue ServerSetup(const Room& room) const;
    JsonValue Timer(const Room& room, int64_t begin, int duration, int buffer) const;
    JsonValue SendState(const Room& room, int seat) const;
    std::vector<int> BotIndexes(const Room& room) const;
    /// The seats "updateStatus" reports ready: those of the ready-up wait while it runs, every seat otherwise.
    std::vector<int> StatusReadyIndexes(const Room& room) const;
    int MoveCount(const Room& room) const;
    void Reject(Room& room, int seat, int link, const std::string& message);

    std::function<int64_t()> nowMs_;
    std::map<std::string, Room> rooms_;
    std::map<int, Link> links_;
    int nextLink_ = 1;
    int nextSession_ = 1;
    uint64_t revision_ = 0;
    Tap tap_;
};
