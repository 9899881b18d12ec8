/*
 * Connects the base's protocol to a room client and translates the client's results into the
 * base's events. JoinRoom makes a client, asks for the ticket's room and ends in either
 * OnRoomJoined or FailJoin, which retries or reports OnRoomLeft(0). Once `room` is set, the
 * Provider and RegisterOn hooks attach handlers to it and send through it.
 * ProviderAttemptReconnection swaps in a new room under the old session, and
 * ClassifyReconnectFailure decides how a failure is logged and whether it is final. Callbacks from
 * the client and from the leave and error events test a life token before they touch this object.
 */
#include "online/TavoOnlineNetworkGameRoomColyseus.h"

#include <stdexcept>

#include "engine/base/Format.h"
#include "online/TavoOnlineNetworkHandler.h"

// Compared with text that has already been redacted, so the word inside the quotes must stay equal
// to REDACTED_LOG_REPLACEMENT. If the two differ, a closed room is reported as an exception and no
// longer cancels by its message.
const std::string TavoOnlineNetworkGameRoomColyseus::LOG_SUPPRESSION_ROOM_CLOSED = "room \"REDACTED\" not found";
const std::string TavoOnlineNetworkGameRoomColyseus::LOG_SUPPRESSION_SESSION_EXPIRED = "session expired: REDACTED";

namespace {
// Counts only together with `isMatchmakingError`; the same number in another kind of error does
// not cancel.
constexpr int ROOM_GONE_CODE = 4212;
/// The room client's failure as an error the handler can report.
class TavoOnlineRoomException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
// The exception object passed to the handler has the same class in both cases, so this name is
// what tells a matchmaking error from other room errors in the report.
std::string TypeNameOf(const TavoOnlineRoomError& error) {
    return error.isMatchmakingError ? "MatchMakeException" : "TavoOnlineRoomException";
}
}  // namespace

bool TavoOnlineNetworkGameRoomColyseus::IsConnectedToGame() const { return room && client && room->IsOpen(); }

// An open connection is left untouched: the call logs an error and neither retries nor reports a
// leave. Otherwise the result arrives later through the JoinById callback, except for an empty
// room ID, which fails before any request is made.
void TavoOnlineNetworkGameRoomColyseus::JoinRoom(const TavoOnlineNetworkGameRoomTicket& argTicket, int retriesAllowed) {
    if (IsConnectedToGame()) {
        if (networkHandler)
            networkHandler->LogError("COLYSEUS: Trying to join a room while already connected to one. Leave it first.");
        return;
    }
    TavoOnlineNetworkGameRoom::JoinRoom(argTicket, retriesAllowed);
    // On a retry from FailJoin, `argTicket` refers to this very member, so the ticket, including
    // any session ID, carries over unchanged.
    ticket = argTicket;
    client = std::make_shared<TavoOnlineRoomClient>(ticket.serverEndpoint);
    if (ticket.roomID.empty()) {
        FailJoin("Trying to join a gameroom without a room ID.", retriesAllowed);
        return;
    }
    JsonValue options = JsonValue::MakeObject();
    options.Set("entityId", ticket.entityId);
    options.Set("matchId", ticket.matchId);
    // Decided before the request and captured by value, so the callback knows which kind of join
    // it is answering. Only a ticket that already has a session sends `sessionId`.
    bool fresh = ticket.sessionID.empty();
    if (!fresh) options.Set("sessionId", ticket.sessionID);
    client->JoinById(ticket.roomID, options,
                     [this, life = lifeToken(), fresh, retriesAllowed](std::shared_ptr<TavoOnlineRoom> joined,
                                                                       const TavoOnlineRoomError* error) {
                         // The answer can arrive after this object is gone. The token is held by
                         // the lambda itself, so it can be read even then, and it must be tested
                         // before any member is used.
                         if (!life->alive) return;
                         if (!joined) {
                             FailJoin(error ? error->message : "the room could not be joined", retriesAllowed);
                             return;
                         }
                         // Has to come before the listeners are registered, because the
                         // registration hooks return silently while `room` is null. OnRoomJoined
                         // comes last, when the listeners are in place.
                         room = joined;
                         if (fresh) ticket.sessionID = room->sessionId;
                         if (networkHandler) networkHandler->Log("COLYSEUS: successful connection");
                         try {
                             RegisterGameRoomListeners();
                         } catch (const std::exception& e) {
                             FailJoin(e.what(), retriesAllowed);
                             return;
                         }
                         OnRoomJoined();
                     });
}

// `retriesAllowed` counts the attempts after the current one. If each attempt is refused by the
// client, a join started with 2 runs with 2, 1 and 0, which makes three attempts, and then reports
// OnRoomLeft(0). Zero or a negative count reports at once.
void TavoOnlineNetworkGameRoomColyseus::FailJoin(const std::string& message, int retriesAllowed) {
    if (networkHandler) {
        networkHandler->Log("COLYSEUS: failed to join game room");
        networkHandler->Log(message);
    }
    if (retriesAllowed >= 1) {
        JoinRoom(ticket, retriesAllowed - 1);
        return;
    }
    OnRoomLeft(0);
}

void TavoOnlineNetworkGameRoomColyseus::LeaveRoom(bool consented) {
    if (!didStartGameRoom) return;
    if (networkHandler) networkHandler->Log("COLYSEUS: Leaving room...");
    // Set before Leave is called, so code that runs as a result of leaving already sees it. The
    // flag and the stopped timers also apply when the connection is already down;
    // `consentedLeaveOfGameRoom` is written only when a leave is really sent.
    didSendLeaveToGameRoom = true;
    StopTimers();
    if (!IsConnectedToGame()) {
        if (networkHandler) networkHandler->Log("COLYSEUS: Trying to leave room while not connected");
        return;
    }
    ticket.consentedLeaveOfGameRoom = consented;
    room->Leave(consented);
}

// The handler belongs to the room object held at this moment and does not move to a room that
// later replaces it.
void TavoOnlineNetworkGameRoomColyseus::ProviderRegisterOnMessageToRoom(const std::string& messageName, Decoder decoder,
                                                                        Receiver callback) {
    if (!room) return;
    room->OnMessage(messageName, [decoder = std::move(decoder), callback = std::move(callback)](const JsonValue* body) {
        callback(decoder(body));
    });
}

// Send returns an empty string on success and the reason otherwise, so a missing room is given a
// text of its own to take the same failure path. `completion` runs in both cases, before this
// method returns.
void TavoOnlineNetworkGameRoomColyseus::ProviderSendMessageToRoom(
    const std::shared_ptr<TavoOnlineNetworkMessageOut>& message, std::function<void(bool success)> completion) {
    bool success = true;
    std::string failure = room ? room->Send(message->GetMessageName(), message->ToJson(codec())) : "no room";
    if (!failure.empty()) {
        if (networkHandler) networkHandler->LogError(Format("COLYSEUS: {0}", failure));
        success = false;
    }
    if (completion) completion(success);
}

void TavoOnlineNetworkGameRoomColyseus::RegisterOnLeave() {
    if (!room) return;
    // Assigned rather than added, so registering again replaces the handler and a leave is not
    // reported twice.
    room->onLeave = [this, life = lifeToken()](int code) {
        if (life->alive) OnRoomLeft(code);
    };
}

void TavoOnlineNetworkGameRoomColyseus::RegisterOnError() {
    if (!room) return;
    room->onError = [this, life = lifeToken()](int code, const std::string& text) {
        if (life->alive) OnRoomError(code, text);
    };
}

// Names for the WebSocket close codes, plus 0 for a join that never succeeded. Codes without a
// case, such as 1004 or those from 4000 up, give "Undefined".
std::string TavoOnlineNetworkGameRoomColyseus::ParseCloseCodeEnum(int closeCode) const {
    switch (closeCode) {
        case 0:
            return "NotSet";
        case 1000:
            return "Normal";
        case 1001:
            return "Away";
        case 1002:
            return "ProtocolError";
        case 1003:
            return "UnsupportedData";
        case 1005:
            return "NoStatus";
        case 1006:
            return "Abnormal";
        case 1007:
            return "InvalidData";
        case 1008:
            return "PolicyViolation";
        case 1009:
            return "TooBig";
        case 1010:
            return "MandatoryExtension";
        case 1011:
            return "ServerError";
        case 1015:
            return "TlsHandshakeFailure";
        default:
            return "Undefined";
    }
}

// Redaction comes before the comparison. For `room "ab12" not found` the ID is ab12, the text
// becomes `room "REDACTED" not found`, and the result is canceled and logged plainly. `room "ab12"
// is full` is redacted too but reported as an exception. A cancel set from the error code at the
// top is not undone by the later branches.
TavoOnlineNetworkGameRoomColyseus::ReconnectFailure TavoOnlineNetworkGameRoomColyseus::ClassifyReconnectFailure(
    const TavoOnlineRoomError& error) {
    ReconnectFailure out;
    out.canceled = error.isMatchmakingError && error.code == ROOM_GONE_CODE;
    const std::string& m = error.message;
    if (m.rfind("room", 0) == 0) {
        std::string redacted = m;
        // The first quoted run (`LOG_REGEX_QUOTES`), found by hand: a pattern matcher recurses per
        // character, and the server's message may be long enough to overflow the stack.
        size_t open = m.find('"');
        // Without the npos test, `open + 1` would wrap round to 0 and the search would start from
        // the beginning of the text.
        size_t close = open == std::string::npos ? std::string::npos : m.find('"', open + 1);
        // An empty pair of quotes must be skipped: an empty ID matches at every position, and the
        // replacement loop would never end.
        if (close != std::string::npos && close > open + 1) {
            std::string id = m.substr(open + 1, close - open - 1);
            // Replaces every occurrence, not just the quoted one. The search resumes behind the
            // inserted word, so an ID that is itself part of "REDACTED" is not found again inside
            // it.
            for (size_t at = redacted.find(id); at != std::string::npos;
                 at = redacted.find(id, at + std::string(REDACTED_LOG_REPLACEMENT).size()))
                redacted.replace(at, id.size(), REDACTED_LOG_REPLACEMENT);
        }
        if (redacted.find(LOG_SUPPRESSION_ROOM_CLOSED) != std::string::npos) {
            out.canceled = true;
            out.text = redacted;
        } else {
            out.text = redacted;
            out.asException = true;
        }
    } else if (m.rfind("session expired", 0) == 0) {
        out.canceled = true;
        // A fixed text is logged in place of the server's message, so whatever follows the prefix
        // stays out of the log.
        out.text = LOG_SUPPRESSION_SESSION_EXPIRED;
    } else if (m.find("Cannot connect to destination host") != std::string::npos ||
               m.find("Request timeout") != std::string::npos ||
               m.find("No Internet Connection") != std::string::npos) {
        out.text = m;
    } else {
        out.text = m;
        out.asException = true;
    }
    return out;
}

void TavoOnlineNetworkGameRoomColyseus::ProviderAttemptReconnection(
    std::function<void(bool error, bool canceled)> completion) {
    // Shared by the immediate and the later failure: logs the failure, then passes on only whether
    // it is final. The later use comes after the life check, because this lambda uses `this`.
    auto fail = [this](const TavoOnlineRoomError& error, const std::function<void(bool, bool)>& cb) {
        auto failure = ClassifyReconnectFailure(error);
        if (networkHandler) {
            networkHandler->Log("COLYSEUS: failed to reconnect");
            if (failure.asException)
                networkHandler->LogException("COLYSEUS", TypeNameOf(error), TavoOnlineRoomException(failure.text));
            else
                networkHandler->Log(Format("COLYSEUS: {0}", failure.text));
        }
        if (cb) cb(true, failure.canceled);
    };
    if (!room || !client) {
        // This text matches none of the known prefixes or phrases, so it is logged as an exception
        // and completes with `(true, false)`.
        fail(TavoOnlineRoomError{0, "there is no room to reconnect to", false}, completion);
        return;
    }
    client->Reconnect(room->roomId, room->sessionId,
                      [this, life = lifeToken(), completion, fail](std::shared_ptr<TavoOnlineRoom> joined,
                                                                   const TavoOnlineRoomError* error) {
                          if (!life->alive) return;
                          if (!joined) {
                              fail(error ? *error : TavoOnlineRoomError{}, completion);
                              return;
                          }
                          // Replaced only on success, so after a failure the old room still
                          // supplies the room and session IDs for another attempt. Unlike
                          // JoinRoom, this registers no listeners before `completion` runs.
                          room = joined;
                          if (completion) completion(false, false);
                      });
}
