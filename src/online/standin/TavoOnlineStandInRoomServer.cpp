/*
 * Runs rooms in memory: it seats players, passes messages between them and keeps the state that a
 * returning player needs. It knows no game rules; one connected seat is the host, which is asked
 * to prepare the game and its rounds, name the next turn and verify moves. A room goes from
 * "waiting" through "preparing" to "playing", alternates between "playing" and "roundOver", and
 * ends in "gameOver". Connect ties a link to a seat, Receive acts on what comes over it and
 * Disconnected frees the seat. Pings, the ready-up limit and the expiry of sessions depend on Tick
 * being called regularly.
 */
#include "online/standin/TavoOnlineStandInRoomServer.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "online/TavoOnlineRoomClient.h"

namespace {
JsonValue Body() { return JsonValue::MakeObject(); }
JsonValue Ints(const std::vector<int>& values) {
    JsonValue out = JsonValue::MakeArray();
    for (int v : values) out.Push(v);
    return out;
}
constexpr int NOT_WAITING = 4004;

/// A rejoin takes its seat back by the session, so a session is random rather than a count that
/// another player could guess.
std::string NewSessionId() {
    static std::random_device device;
    std::string id = "s";
    // Eight hex digits and the terminating zero. Four such parts after the "s" make 33 characters,
    // and the padding keeps that length fixed: 255 is written as "000000ff".
    char part[9];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id += part;
    }
    return id;
}
}  // namespace

// The time comes from this function, in milliseconds, and every timer and timeout of the rooms is
// counted on it.
TavoOnlineStandInRoomServer::TavoOnlineStandInRoomServer(std::function<int64_t()> nowMs) : nowMs_(std::move(nowMs)) {}
TavoOnlineStandInRoomServer::~TavoOnlineStandInRoomServer() {
    // local:// joins made after it stops must fail, not reach a server that is gone.
    if (TavoOnlineRoomClient::localServer() == this) TavoOnlineRoomClient::SetLocalServer(nullptr);
}

// An id already in use keeps its room untouched and answers false.
bool TavoOnlineStandInRoomServer::OpenRoom(const std::string& roomId, Settings settings) {
    ++revision_;
    if (rooms_.count(roomId)) return false;
    Room room;
    room.id = roomId;
    room.settings = settings;
    // A room has at least one seat, even if the settings ask for 0 or fewer.
    room.seats.resize(static_cast<size_t>(std::max(1, settings.seats)));
    // Counting from now puts the first ping one full interval after the opening.
    room.lastPing = nowMs_();
    rooms_.emplace(roomId, std::move(room));
    return true;
}

std::vector<std::string> TavoOnlineStandInRoomServer::RoomIds() const {
    std::vector<std::string> out;
    for (auto& [id, room] : rooms_) out.push_back(id);
    return out;
}

// Writes the seat only when the link and its room are both found, so callers start from -1 and can
// test for it.
TavoOnlineStandInRoomServer::Room* TavoOnlineStandInRoomServer::RoomOf(int link, int* seat) {
    auto it = links_.find(link);
    if (it == links_.end()) return nullptr;
    auto room = rooms_.find(it->second.roomId);
    if (room == rooms_.end()) return nullptr;
    if (seat) *seat = it->second.seat;
    return &room->second;
}

// Seats a new player or gives a returning one the old seat back; a session id decides which of the
// two is tried. A refused call still uses up a link id and returns it, but no link is stored under
// it, so later calls with that id find nothing.
int TavoOnlineStandInRoomServer::Connect(Peer* peer, const std::string& roomId, const std::string& entityId,
                                         const std::string&, const std::string& sessionId) {
    int id = nextLink_++;
    ++revision_;
    auto fail = [&](int code, const std::string& message) {
        JsonValue body = Body();
        body.Set("code", code);
        body.Set("message", message);
        // The reason goes out before the close, since a client that sees the close first would not
        // learn why it was refused.
        peer->Deliver("$error", body);
        peer->Close(code, message);
        return id;
    };
    auto it = rooms_.find(roomId);
    if (it == rooms_.end()) return fail(ROOM_NOT_FOUND_CODE, "room \"" + roomId + "\" not found");
    Room& room = it->second;
    int seat = -1;
    if (!sessionId.empty()) {
        // A rejoin needs three things at once: the seat's session, a seat that no link holds, and
        // the same entity id. A session that is still connected therefore cannot be taken over by
        // a second link.
        for (size_t i = 0; i < room.seats.size(); ++i)
            if (room.seats[i].sessionId == sessionId && room.seats[i].link < 0 && room.seats[i].entityId == entityId)
                seat = static_cast<int>(i);
        if (seat < 0) return fail(SESSION_EXPIRED_CODE, "session expired: " + sessionId);
    } else {
        // Takes the lowest seat that no person has ever had, and only before the game is being
        // prepared. With seats 0 and 1 used the next player gets seat 2, even if the player of
        // seat 0 has left.
        for (size_t i = 0; i < room.seats.size() && seat < 0; ++i)
            if (!room.seats[i].everHuman && room.phase == "waiting") seat = static_cast<int>(i);
        if (seat < 0) return fail(ROOM_NOT_FOUND_CODE, "room \"" + roomId + "\" not found");
    }
    Seat& s = room.seats[static_cast<size_t>(seat)];
    bool rejoin = !sessionId.empty();
    // A returning player keeps the session, so it works again after another drop.
    if (!rejoin) {
        s.sessionId = NewSessionId();
        ++nextSession_;
        s.entityId = entityId;
        s.everHuman = true;
    }
    s.link = id;
    // Stops the reconnection limit that Tick counts from this time.
    s.droppedAt = 0;
    // Has to be stored before the sends below, because SendTo finds the peer through links_.
    links_[id] = Link{peer, roomId, seat};
    // A room without a host takes the seat that connects now. If a question is still open from
    // before, this host receives it when it sends "requestStatus".
    if (room.hostIndex < 0) room.hostIndex = seat;
    s.state = seat == room.hostIndex ? "host" : "client";
    JsonValue joined = Body();
    joined.Set("roomId", roomId);
    joined.Set("sessionId", s.sessionId);
    // Must be the first message on the link: the client's rooms drop whatever else arrives before
    // "$joined".
    peer->Deliver("$joined", joined);
    if (rejoin) {
        SendUpdateStatus(room);
        // Sends the open request again to everyone. The seat and move index are unchanged, so
        // RequestMove keeps the original start time and the turn gains nothing from the rejoin.
        if (room.awaitingMoveFrom >= 0) RequestMove(room, room.awaitingMoveFrom, room.openMove.GetString("type"));
    }
    return id;
}

// Turns the seat over to a computer player and tells the rest of the room. The lookup has to come
// before the erase, because RoomOf reads the entry that the erase removes.
void TavoOnlineStandInRoomServer::Disconnected(int link, int code) {
    ++revision_;
    int seatIndex = -1;
    Room* room = RoomOf(link, &seatIndex);
    links_.erase(link);
    if (!room || seatIndex < 0) return;
    Seat& seat = room->seats[static_cast<size_t>(seatIndex)];
    // A link that no longer holds its seat must not free it for the one that does.
    if (seat.link != link) return;
    seat.link = -1;
    seat.state = "bot";
    // From here Tick counts how long the session stays valid for a rejoin.
    seat.droppedAt = nowMs_();
    // A consented leave gives the seat up for good.
    if (code == 1000) seat.sessionId.clear();
    if (room->hostIndex == seatIndex) PromoteHost(*room);
    SendUpdateStatus(*room);
    if (room->awaitingMoveFrom >= 0) RequestMove(*room, room->awaitingMoveFrom, room->openMove.GetString("type"));
}

// Picks the lowest connected seat: if seat 0 drops and seat 1 is a computer player, a connected
// seat 2 becomes host. With nobody connected the index stays at -1 and the open question is kept
// for a later host.
void TavoOnlineStandInRoomServer::PromoteHost(Room& room) {
    room.hostIndex = -1;
    for (size_t i = 0; i < room.seats.size(); ++i)
        if (room.seats[i].link >= 0) {
            room.hostIndex = static_cast<int>(i);
            break;
        }
    for (size_t i = 0; i < room.seats.size(); ++i) {
        auto& s = room.seats[i];
        if (s.link >= 0) s.state = static_cast<int>(i) == room.hostIndex ? "host" : "client";
    }
    // The new host takes over the question the old one left open.
    if (room.hostIndex >= 0 && room.hostQuestion)
        SendTo(room, room.hostIndex, room.hostQuestion->first, room.hostQuestion->second);
}

// Sends to one seat and quietly does nothing for a seat number out of range or a seat without a
// connection. That is why callers may pass a hostIndex of -1 or loop over computer seats. The body
// is taken by value because the match id and this seat's own entity id are written into it.
void TavoOnlineStandInRoomServer::SendTo(Room& room, int seat, const std::string& type, JsonValue body) {
    if (seat < 0 || seat >= static_cast<int>(room.seats.size())) return;
    auto it = links_.find(room.seats[static_cast<size_t>(seat)].link);
    if (it == links_.end()) return;
    body.Set("matchId", room.id);
    body.Set("entityId", room.seats[static_cast<size_t>(seat)].entityId);
    // A tap sees the message as it would go out, and by answering true it keeps the message from
    // being delivered.
    if (tap_ && tap_(it->first, type, body)) return;
    it->second.peer->Deliver(type, body);
}

// Goes straight to the peer: the tap is not asked, and no match or entity id is added.
bool TavoOnlineStandInRoomServer::DeliverToLink(int link, const std::string& type, const JsonValue& body) {
    auto it = links_.find(link);
    if (it == links_.end()) return false;
    it->second.peer->Deliver(type, body);
    return true;
}

void TavoOnlineStandInRoomServer::Broadcast(Room& room, const std::string& type, const JsonValue& body) {
    for (size_t i = 0; i < room.seats.size(); ++i) SendTo(room, static_cast<int>(i), type, body);
}

// Remembers the question before sending it, so that it survives when there is no host or the host
// drops before answering. A room holds one open question, and a new one replaces the old. The
// stored copy lacks the match and entity ids, which SendTo adds for whichever host gets it.
void TavoOnlineStandInRoomServer::AskHost(Room& room, const std::string& type, JsonValue body) {
    room.hostQuestion = std::make_pair(type, body);
    SendTo(room, room.hostIndex, type, std::move(body));
}

std::vector<int> TavoOnlineStandInRoomServer::BotIndexes(const Room& room) const {
    std::vector<int> out;
    for (size_t i = 0; i < room.seats.size(); ++i)
        if (room.seats[i].state == "bot") out.push_back(static_cast<int>(i));
    return out;
}

JsonValue TavoOnlineStandInRoomServer::Players(const Room& room) const {
    JsonValue out = JsonValue::MakeArray();
    for (size_t i = 0; i < room.seats.size(); ++i) {
        JsonValue p = Body();
        p.Set("playerIndex", static_cast<int>(i));
        p.Set("state", room.seats[i].state);
        p.Set("appData", room.seats[i].appData.isObject() ? room.seats[i].appData : Body());
        out.Push(p);
    }
    return out;
}

JsonValue TavoOnlineStandInRoomServer::ServerSetup(const Room& room) const {
    JsonValue out = Body();
    out.Set("responseBuffer", room.settings.responseBuffer);
    out.Set("minimumInactivityTimer", room.settings.minimumInactivityTimer);
    out.Set("restoreInactivityTimer", room.settings.restoreInactivityTimer);
    out.Set("maximumReconnectionMs", room.settings.maximumReconnectionMs);
    return out;
}

// Carries the start and the present time together, so a request that is sent again shows how much
// has passed: a begin of 10000 with a now of 14000 means four seconds are gone.
JsonValue TavoOnlineStandInRoomServer::Timer(const Room&, int64_t begin, int duration, int buffer) const {
    JsonValue out = Body();
    out.Set("begin", begin);
    out.Set("now", nowMs_());
    out.Set("latency", 0);
    out.Set("duration", duration);
    out.Set("buffer", buffer);
    return out;
}

// Serves also as the index of the next move: with three moves played, the move awaited has index
// 3. Without a round, or without a move list in it, the count is 0.
int TavoOnlineStandInRoomServer::MoveCount(const Room& room) const {
    const JsonValue& moves = room.roundState[room.settings.roundMovesKey];
    return moves.isArray() ? static_cast<int>(moves.size()) : 0;
}

std::vector<int> TavoOnlineStandInRoomServer::StatusReadyIndexes(const Room& room) const {
    if (room.phase == "roundOver") return room.readyIndexes;
    // No round waits on anyone outside the ready-up wait: an empty list would mark every player as
    // holding up a round that is already being played.
    std::vector<int> all;
    for (size_t i = 0; i < room.seats.size(); ++i) all.push_back(static_cast<int>(i));
    return all;
}

void TavoOnlineStandInRoomServer::SendUpdateStatus(Room& room) {
    // Sent seat by seat rather than by Broadcast, because each copy names its receiver's own
    // playerIndex.
    for (size_t i = 0; i < room.seats.size(); ++i) {
        if (room.seats[i].link < 0) continue;
        JsonValue body = Body();
        body.Set("playerIndex", static_cast<int>(i));
        body.Set("hostIndex", room.hostIndex);
        body.Set("botIndexes", Ints(BotIndexes(room)));
        body.Set("readyIndexes", Ints(StatusReadyIndexes(room)));
        SendTo(room, static_cast<int>(i), "updateStatus", body);
    }
}

void TavoOnlineStandInRoomServer::Reject(Room& room, int seat, int link, const std::string& message) {
    JsonValue body = Body();
    body.Set("errorCode", NOT_WAITING);
    body.Set("message", message);
    if (seat >= 0) {
        SendTo(room, seat, "rejectedMessage", body);
    } else if (auto it = links_.find(link); it != links_.end()) {
        it->second.peer->Deliver("rejectedMessage", body);
    }
}

// The seat comes from the link, not from the body. Messages that steer the game count only from
// the host's seat and at the fitting moment, and are otherwise ignored without an answer. A
// misplaced "joinGame", "readyForRound" or "sendMove" is refused with a message instead.
void TavoOnlineStandInRoomServer::Receive(int link, const std::string& type, const JsonValue& body) {
    ++revision_;
    int seat = -1;
    Room* found = RoomOf(link, &seat);
    if (!found || seat < 0) return;
    Room& room = *found;
    if (type == "joinGame") {
        OnJoinGame(room, seat, body, link);
    } else if (type == "prepareGame" && seat == room.hostIndex && room.phase == "preparing") {
        // Cleared before StartGame, which asks the host the next question; clearing it afterwards
        // would wipe that one out.
        room.hostQuestion.reset();
        StartGame(room, body);
    } else if (type == "prepareRound" && seat == room.hostIndex && room.hostQuestion &&
               room.hostQuestion->first == "prepareRound") {
        // The same order matters here, as StartRound ends by asking for the next turn.
        room.hostQuestion.reset();
        StartRound(room, body);
    } else if (type == "setNextTurn" && seat == room.hostIndex && room.hostQuestion &&
               room.hostQuestion->first == "requestNextTurn") {
        // Only the answer to the question asked: a late or repeated one would ask for a move twice,
        // or for one past the round's end.
        room.hostQuestion.reset();
        int next = body.GetInt("nextTurnIndex", -1);
        room.roundState.Set("nextTurnIndex", next);
        room.roundState.Set("nextTurnType", body.GetString("nextTurnType"));
        // A negative index asks for no move. The room then waits for the host to report the end of
        // the round or the game.
        if (next >= 0) RequestMove(room, next, body.GetString("nextTurnType"));
    } else if (type == "sendMove") {
        OnSendMove(room, seat, body);
    } else if (type == "verifiedMove" && seat == room.hostIndex) {
        OnVerifiedMove(room, body);
    } else if (type == "roundOver" && seat == room.hostIndex && room.phase == "playing") {
        // An open "requestNextTurn" has lost its point, and would otherwise be put to the next
        // host after the round has ended.
        room.hostQuestion.reset();
        OnRoundOver(room, body);
    } else if (type == "gameOver" && seat == room.hostIndex && room.phase == "playing") {
        room.hostQuestion.reset();
        room.phase = "gameOver";
        // Without a score in the message the last known one stands.
        if (body["gameScore"].isObject()) room.gameScore = body["gameScore"];
        JsonValue over = Body();
        over.Set("gameScore", room.gameScore);
        Broadcast(room, "gameOver", over);
    } else if (type == "readyForRound") {
        OnReady(room, seat, link, body);
    } else if (type == "requestStatus") {
        OnRequestStatus(room, seat, body);
        // A host that refused or lost the question it was asked is asked it again when it catches up.
        if (seat == room.hostIndex && room.hostQuestion)
            SendTo(room, seat, room.hostQuestion->first, room.hostQuestion->second);
    } else if (type == "emote" && body.isObject()) {
        // An emote speaks for the seat of the link it came on, whatever seat it names.
        JsonValue relayed = body;
        relayed.Set("playerIndex", seat);
        for (size_t i = 0; i < room.seats.size(); ++i)
            if (static_cast<int>(i) != seat) SendTo(room, static_cast<int>(i), "emote", relayed);
    }
    // "pong", "reject", "readyForNextTurn" and "generic" need no answer.
}

// Counts the seats that have joined and starts the preparation once the wanted number of people is
// there. With 4 seats and 2 humans the first join returns early, and the second asks the host for
// a game with 4 - 2 = 2 computer players.
void TavoOnlineStandInRoomServer::OnJoinGame(Room& room, int seat, const JsonValue& body, int link) {
    Seat& s = room.seats[static_cast<size_t>(seat)];
    // A repeated join, or one that comes once the preparation has begun, is refused, so the host
    // is asked to prepare only once.
    if (s.joinedGame || room.phase != "waiting") {
        Reject(room, seat, link, "joinGame");
        return;
    }
    s.joinedGame = true;
    s.appData = body["playerAppData"].isObject() ? body["playerAppData"] : Body();
    int joined = 0;
    for (auto& other : room.seats) joined += other.joinedGame ? 1 : 0;
    if (joined < room.settings.humans) return;
    // Set before asking, because the host's answer is accepted only in this phase.
    room.phase = "preparing";
    JsonValue ask = Body();
    JsonValue clients = JsonValue::MakeArray();
    for (auto& other : room.seats)
        if (other.joinedGame) clients.Push(other.appData);
    ask.Set("clientAppDataList", clients);
    ask.Set("numberOfBots", static_cast<int>(room.seats.size()) - joined);
    AskHost(room, "prepareGame", ask);
}

void TavoOnlineStandInRoomServer::StartGame(Room& room, const JsonValue& body) {
    room.gameSetup = body["gameSetup"];
    room.gameScore = body["gameScore"];
    const JsonValue& bots = body["botAppDataList"];
    size_t next = 0;
    // The host's list fills the seats that did not join, in seat order: if seats 0 and 2 joined,
    // the first entry goes to seat 1 and the second to seat 3. When the list is too short the
    // remaining seats get an empty object.
    for (auto& s : room.seats)
        if (!s.joinedGame) s.appData = next < bots.size() ? bots[next++] : Body();
    // Leaving "preparing" also makes a second "prepareGame" answer go unheeded.
    room.phase = "playing";
    for (size_t i = 0; i < room.seats.size(); ++i) {
        JsonValue start = Body();
        start.Set("playerIndex", static_cast<int>(i));
        start.Set("serverSetup", ServerSetup(room));
        start.Set("gameSetup", room.gameSetup);
        start.Set("gameScore", room.gameScore);
        start.Set("players", Players(room));
        SendTo(room, static_cast<int>(i), "startGame", start);
    }
    AskHost(room, "prepareRound", Body());
}

void TavoOnlineStandInRoomServer::StartRound(Room& room, const JsonValue& body) {
    room.roundState = body["roundState"].isObject() ? body["roundState"] : Body();
    room.roundState.Set("begin", nowMs_());
    // MoveCount reads this list and OnVerifiedMove appends to it, so it must exist. A list the
    // host supplies is kept, and counting goes on from its length.
    if (!room.roundState[room.settings.roundMovesKey].isArray())
        room.roundState.Set(room.settings.roundMovesKey, JsonValue::MakeArray());
    room.readyIndexes.clear();
    room.phase = "playing";
    JsonValue start = Body();
    start.Set("roundState", room.roundState);
    Broadcast(room, "startRound", start);
    JsonValue next = Body();
    // True for the opening turn of a round; the question that follows a verified move carries
    // false.
    next.Set("immediate", true);
    AskHost(room, "requestNextTurn", next);
}

// Opens a turn, or sends the open one again after someone drops or returns.
void TavoOnlineStandInRoomServer::RequestMove(Room& room, int seat, const std::string& type) {
    // Only another seat or another move index makes this a new turn. If seat 2 was asked for move
    // 5 at 10000 and the request is repeated at 14000, it still begins at 10000.
    bool fresh = room.awaitingMoveFrom != seat || !room.openMove.isObject() ||
                 room.openMove.GetInt("moveIndex") != MoveCount(room);
    room.awaitingMoveFrom = seat;
    JsonValue request = Body();
    request.Set("moveIndex", MoveCount(room));
    request.Set("playerIndex", seat);
    int64_t begin = fresh ? nowMs_() : room.openMove["timer"].GetLong("begin");
    request.Set("timer", Timer(room, begin, room.settings.turnDurationMs, room.settings.turnBufferMs));
    room.openMove = request;
    // The type is kept only in the stored copy, for repeating the request later. The message sent
    // out does not carry it.
    room.openMove.Set("type", type);
    Broadcast(room, "requestMove", request);
}

// Passes a move on to the host if it comes from the awaited seat, in that seat's name and with the
// expected index. Anything else goes back to its sender alone.
void TavoOnlineStandInRoomServer::OnSendMove(Room& room, int seat, const JsonValue& body) {
    const JsonValue& move = body["move"];
    if (room.awaitingMoveFrom < 0 || move.GetInt("playerIndex", -1) != seat || seat != room.awaitingMoveFrom ||
        move.GetInt("moveIndex", -1) != MoveCount(room)) {
        JsonValue rejected = Body();
        rejected.Set("errorCode", 1);
        rejected.Set("move", move);
        SendTo(room, seat, "rejectedMove", rejected);
        return;
    }
    JsonValue forward = Body();
    forward.Set("move", move);
    // Nothing is recorded yet: the seat stays awaited and the count unchanged until the host
    // answers with "verifiedMove".
    SendTo(room, room.hostIndex, "sendMove", forward);
}

// Records the move and asks for the next turn. The player is not compared with the awaited seat,
// so the host can also complete a turn for a seat without a connection.
void TavoOnlineStandInRoomServer::OnVerifiedMove(Room& room, const JsonValue& body) {
    const JsonValue& move = body["move"];
    // Stops a repeated answer: once move 5 is recorded the count is 6, so a second message with
    // index 5 does nothing.
    if (room.awaitingMoveFrom < 0 || move.GetInt("moveIndex", -1) != MoveCount(room)) return;
    room.roundState[room.settings.roundMovesKey].Push(move["moveInput"]);
    room.roundState.Set("nextTurnIndex", move.GetInt("nextTurnIndex", -1));
    room.roundState.Set("nextTurnType", move.GetString("nextTurnType"));
    // Until the host names the next turn no seat is awaited, and a move sent meanwhile is
    // rejected.
    room.awaitingMoveFrom = -1;
    room.openMove = JsonValue();
    JsonValue verified = Body();
    verified.Set("move", move);
    Broadcast(room, "verifiedMove", verified);
    JsonValue next = Body();
    next.Set("immediate", false);
    AskHost(room, "requestNextTurn", next);
}

void TavoOnlineStandInRoomServer::OnRoundOver(Room& room, const JsonValue& body) {
    if (body["gameScore"].isObject()) room.gameScore = body["gameScore"];
    room.phase = "roundOver";
    room.readyIndexes.clear();
    // Starts the ready-up time. Tick begins the next round when it runs out, whether or not
    // everyone has reported.
    room.readyBegin = nowMs_();
    JsonValue over = Body();
    over.Set("timer", Timer(room, room.readyBegin, room.settings.readyDurationMs, 0));
    over.Set("gameScore", room.gameScore);
    Broadcast(room, "roundOver", over);
}

void TavoOnlineStandInRoomServer::OnReady(Room& room, int seat, int link, const JsonValue&) {
    // A seat can report once per round end, so the list holds no duplicates.
    if (room.phase != "roundOver" ||
        std::find(room.readyIndexes.begin(), room.readyIndexes.end(), seat) != room.readyIndexes.end()) {
        Reject(room, seat, link, "readyForRound");
        return;
    }
    room.readyIndexes.push_back(seat);
    JsonValue status = Body();
    status.Set("readyIndexes", Ints(room.readyIndexes));
    Broadcast(room, "readyStatus", status);
    // Only connected seats are waited for. With people in seats 0 and 2 and computer players in 1
    // and 3, the round starts when 0 and 2 are ready.
    bool all = true;
    for (size_t i = 0; i < room.seats.size(); ++i)
        if (room.seats[i].link >= 0 && std::find(room.readyIndexes.begin(), room.readyIndexes.end(),
                                                 static_cast<int>(i)) == room.readyIndexes.end())
            all = false;
    if (all) NextRound(room);
}

void TavoOnlineStandInRoomServer::NextRound(Room& room) {
    // Leaving "roundOver" at once keeps Tick from starting the round a second time while the host
    // prepares it, and a late "readyForRound" is refused. The ready list is emptied in StartRound.
    room.phase = "playing";
    AskHost(room, "prepareRound", Body());
}

// Builds the full picture a client needs to pick up the game in the middle. It works on copies, so
// the changes made for sending do not touch the room.
JsonValue TavoOnlineStandInRoomServer::SendState(const Room& room, int seat) const {
    JsonValue state = Body();
    state.Set("playerIndex", seat);
    state.Set("serverSetup", ServerSetup(room));
    state.Set("gameSetup", room.gameSetup);
    JsonValue round = room.roundState;
    if (round.isObject()) {
        JsonValue open = room.openMove;
        // Gives the open move the same form that the "requestMove" message has.
        if (open.isObject()) open.Remove("type");
        round.Set("openMove", room.awaitingMoveFrom >= 0 ? open : JsonValue());
        round.Set("pendingMove", JsonValue());
    }
    state.Set("roundState", round);
    state.Set("gameScore", room.gameScore);
    state.Set("players", Players(room));
    return state;
}

// Sends the whole state to a client that asks for it outright or lags behind, and the short status
// otherwise. A client at move 3 when the room is at 5 gets the state, as does one in another
// round. Before the game is set up there is no state to send, so the answer is the short status.
void TavoOnlineStandInRoomServer::OnRequestStatus(Room& room, int seat, const JsonValue& body) {
    const JsonValue& client = body["clientStatus"];
    bool behind =
        room.roundState.isObject() && (client.GetInt("roundNumber") != room.roundState.GetInt("roundNumber") ||
                                       client.GetInt("moveIndex") != MoveCount(room));
    if (room.gameSetup.isObject() && (body.GetBool("alwaysSendState") || behind)) {
        SendTo(room, seat, "sendState", SendState(room, seat));
        return;
    }
    JsonValue status = Body();
    status.Set("playerIndex", seat);
    status.Set("hostIndex", room.hostIndex);
    status.Set("botIndexes", Ints(BotIndexes(room)));
    status.Set("readyIndexes", Ints(StatusReadyIndexes(room)));
    SendTo(room, seat, "updateStatus", status);
}

// Handles what is due by the clock: pings, the end of the ready-up time and the expiry of
// sessions.
void TavoOnlineStandInRoomServer::Tick() {
    // Without a room nothing is due, and the clock need not be read.
    if (rooms_.empty()) return;
    int64_t now = nowMs_();
    for (auto& [id, room] : rooms_) {
        // An interval of 0 or less turns pings off. As lastPing becomes the present time, a late
        // call sends one ping rather than making up for those missed.
        if (room.settings.pingIntervalMs > 0 && now - room.lastPing >= room.settings.pingIntervalMs) {
            room.lastPing = now;
            ++revision_;
            JsonValue ping = Body();
            ping.Set("pingInterval", room.settings.pingIntervalMs);
            ping.Set("pingTimestamp", now);
            Broadcast(room, "ping", ping);
        }
        if (room.phase == "roundOver" && now - room.readyBegin >= room.settings.readyDurationMs) {
            ++revision_;
            NextRound(room);
        }
        // Ends the right to rejoin by clearing the session. The limit itself still counts as in
        // time: with a limit of 60000 and a drop at 5000, the session holds at 65000 and is gone
        // at 65001.
        for (auto& seat : room.seats)
            if (seat.link < 0 && !seat.sessionId.empty() && seat.droppedAt > 0 &&
                now - seat.droppedAt > room.settings.maximumReconnectionMs) {
                ++revision_;
                seat.sessionId.clear();
            }
    }
}

// Ends a room for everyone but leaves it in the list, where DescribeRoom can still find it. With
// the sessions cleared and the phase no longer "waiting", nobody can rejoin or join it.
void TavoOnlineStandInRoomServer::Terminate(const std::string& roomId, int errorCode) {
    ++revision_;
    auto it = rooms_.find(roomId);
    if (it == rooms_.end()) return;
    Room& room = it->second;
    JsonValue body = Body();
    body.Set("errorCode", errorCode);
    // Has to go out before the links are closed, as a room that has closed drops further messages.
    Broadcast(room, "terminate", body);
    for (auto& seat : room.seats) {
        auto link = links_.find(seat.link);
        if (link != links_.end()) link->second.peer->Close(1000, "terminated");
        seat.sessionId.clear();
    }
    room.phase = "gameOver";
}

// The state comes from the same code that clients get theirs from, with -1 as the player because
// nobody in particular asked. An unknown room gives an empty value.
JsonValue TavoOnlineStandInRoomServer::DescribeRoom(const std::string& roomId) const {
    auto it = rooms_.find(roomId);
    if (it == rooms_.end()) return {};
    const Room& room = it->second;
    JsonValue out = SendState(room, -1);
    out.Set("phase", room.phase);
    out.Set("hostIndex", room.hostIndex);
    out.Set("botIndexes", Ints(BotIndexes(room)));
    return out;
}

// Answers -1 both for a room or seat that does not exist and for a seat that nobody is connected
// to.
int TavoOnlineStandInRoomServer::LinkOfSeat(const std::string& roomId, int seat) const {
    auto it = rooms_.find(roomId);
    if (it == rooms_.end() || seat < 0 || seat >= static_cast<int>(it->second.seats.size())) return -1;
    return it->second.seats[static_cast<size_t>(seat)].link;
}

// Only asks the peer to close. The seat is freed when the peer reports back through Disconnected,
// and with code 1000 its session ends too.
void TavoOnlineStandInRoomServer::CloseLink(int link, int code) {
    ++revision_;
    auto it = links_.find(link);
    if (it != links_.end()) it->second.peer->Close(code, "closed");
}

// Imitates a lost connection: 1006 is not a consented leave, so the player may still rejoin until
// the reconnection limit runs out.
void TavoOnlineStandInRoomServer::DropLink(int link) {
    ++revision_;
    auto it = links_.find(link);
    if (it != links_.end()) it->second.peer->Close(1006, "dropped");
}

// Writes out the rooms so that Restore can continue them in another server object. Connections
// cannot be saved, so a seat notes only whether one held it.
JsonValue TavoOnlineStandInRoomServer::Save() const {
    JsonValue out = Body();
    out.Set("nextSession", nextSession_);
    JsonValue rooms = JsonValue::MakeArray();
    for (const auto& [id, room] : rooms_) {
        JsonValue r = Body();
        r.Set("id", id);
        const Settings& st = room.settings;
        JsonValue settings = Body();
        settings.Set("seats", st.seats);
        settings.Set("humans", st.humans);
        settings.Set("pingIntervalMs", st.pingIntervalMs);
        settings.Set("turnDurationMs", st.turnDurationMs);
        settings.Set("turnBufferMs", st.turnBufferMs);
        settings.Set("readyDurationMs", st.readyDurationMs);
        settings.Set("responseBuffer", st.responseBuffer);
        settings.Set("minimumInactivityTimer", st.minimumInactivityTimer);
        settings.Set("restoreInactivityTimer", st.restoreInactivityTimer);
        settings.Set("maximumReconnectionMs", st.maximumReconnectionMs);
        settings.Set("roundMovesKey", st.roundMovesKey);
        r.Set("settings", std::move(settings));
        JsonValue seats = JsonValue::MakeArray();
        for (const Seat& seat : room.seats) {
            JsonValue s = Body();
            s.Set("state", seat.state);
            s.Set("sessionId", seat.sessionId);
            s.Set("entityId", seat.entityId);
            s.Set("held", seat.link >= 0);
            s.Set("everHuman", seat.everHuman);
            s.Set("joinedGame", seat.joinedGame);
            s.Set("droppedAt", seat.droppedAt);
            s.Set("appData", seat.appData);
            seats.Push(std::move(s));
        }
        r.Set("seats", std::move(seats));
        r.Set("hostIndex", room.hostIndex);
        r.Set("phase", room.phase);
        r.Set("gameSetup", room.gameSetup);
        r.Set("gameScore", room.gameScore);
        r.Set("roundState", room.roundState);
        r.Set("openMove", room.openMove);
        r.Set("awaitingMoveFrom", room.awaitingMoveFrom);
        // Left out when nothing is open, and Restore takes a missing entry as no question.
        if (room.hostQuestion) {
            JsonValue question = JsonValue::MakeArray();
            question.Push(room.hostQuestion->first);
            question.Push(room.hostQuestion->second);
            r.Set("hostQuestion", std::move(question));
        }
        r.Set("readyIndexes", Ints(room.readyIndexes));
        r.Set("readyBegin", room.readyBegin);
        r.Set("lastPing", room.lastPing);
        rooms.Push(std::move(r));
    }
    out.Set("rooms", std::move(rooms));
    return out;
}

// Adds saved rooms to those already here and answers how many it took. The save time must be on
// the same clock as the server's own, because Tick subtracts it from the present time. It must
// also be above 0, since a drop time of 0 does not expire.
int TavoOnlineStandInRoomServer::Restore(const JsonValue& saved, int64_t savedAtMs) {
    int taken = 0;
    nextSession_ = std::max(nextSession_, saved.GetInt("nextSession", 1));
    const JsonValue& rooms = saved["rooms"];
    for (size_t i = 0; rooms.isArray() && i < rooms.size(); ++i) {
        const JsonValue& r = rooms[i];
        const std::string id = r.GetString("id");
        // A room that is already running wins over a saved one with the same id.
        if (id.empty() || rooms_.count(id)) continue;
        Room room;
        room.id = id;
        const JsonValue& st = r["settings"];
        Settings settings;
        // A setting missing from the saved data keeps its default, here and in the lines below.
        settings.seats = st.GetInt("seats", settings.seats);
        settings.humans = st.GetInt("humans", settings.humans);
        settings.pingIntervalMs = st.GetInt("pingIntervalMs", settings.pingIntervalMs);
        settings.turnDurationMs = st.GetInt("turnDurationMs", settings.turnDurationMs);
        settings.turnBufferMs = st.GetInt("turnBufferMs", settings.turnBufferMs);
        settings.readyDurationMs = st.GetInt("readyDurationMs", settings.readyDurationMs);
        settings.responseBuffer = st.GetInt("responseBuffer", settings.responseBuffer);
        settings.minimumInactivityTimer = st.GetInt("minimumInactivityTimer", settings.minimumInactivityTimer);
        settings.restoreInactivityTimer = st.GetInt("restoreInactivityTimer", settings.restoreInactivityTimer);
        settings.maximumReconnectionMs = st.GetInt("maximumReconnectionMs", settings.maximumReconnectionMs);
        settings.roundMovesKey = st.GetString("roundMovesKey", settings.roundMovesKey);
        room.settings = settings;
        const JsonValue& seats = r["seats"];
        room.seats.resize(static_cast<size_t>(std::max(1, settings.seats)));
        // The settings decide the number of seats: surplus saved seats are ignored, and seats
        // without saved data keep their defaults.
        for (size_t k = 0; seats.isArray() && k < seats.size() && k < room.seats.size(); ++k) {
            const JsonValue& s = seats[k];
            Seat& seat = room.seats[k];
            seat.state = s.GetString("state", "bot");
            seat.sessionId = s.GetString("sessionId");
            seat.entityId = s.GetString("entityId");
            seat.everHuman = s.GetBool("everHuman");
            seat.joinedGame = s.GetBool("joinedGame");
            seat.droppedAt = s.GetLong("droppedAt");
            seat.appData = s["appData"];
            // The saved server's links went with it: a seat held then was dropped without consent.
            if (s.GetBool("held")) {
                seat.state = "bot";
                seat.droppedAt = savedAtMs;
            }
        }
        // Seats that were held have just become computer seats, so a saved host loses the role
        // here. Connect gives it to the first player who returns.
        room.hostIndex = r.GetInt("hostIndex", -1);
        if (room.hostIndex >= 0 && room.hostIndex < static_cast<int>(room.seats.size()) &&
            room.seats[static_cast<size_t>(room.hostIndex)].state == "bot")
            room.hostIndex = -1;
        room.phase = r.GetString("phase", "waiting");
        room.gameSetup = r["gameSetup"];
        room.gameScore = r["gameScore"];
        room.roundState = r["roundState"];
        // The open move keeps its original begin, so when a player rejoins and the request is
        // repeated, the turn goes on from its old start instead of beginning anew.
        room.openMove = r["openMove"];
        room.awaitingMoveFrom = r.GetInt("awaitingMoveFrom", -1);
        if (const JsonValue& q = r["hostQuestion"]; q.isArray() && q.size() == 2)
            room.hostQuestion = std::make_pair(q[0].AsString(), q[1]);
        const JsonValue& ready = r["readyIndexes"];
        for (size_t k = 0; ready.isArray() && k < ready.size(); ++k) room.readyIndexes.push_back(ready[k].AsInt());
        room.readyBegin = r.GetLong("readyBegin");
        room.lastPing = r.GetLong("lastPing");
        rooms_.emplace(id, std::move(room));
        ++taken;
    }
    if (taken) ++revision_;
    return taken;
}
