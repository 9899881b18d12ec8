/*
 * Answers matchmaking and room lookup requests from memory, in the form of an HTTP status and a
 * JSON body. Reply checks the request and passes it to Matchmaker or Multiroom. A ticket leads to
 * a match id, and the lookup uses that id as the name of the room it opens on the registered local
 * server. The tickets are shared state that lasts until Reset or a static reset.
 */
#include "online/standin/TavoOnlineLocalLobbyServices.h"

#include <map>

#include "engine/base/Guid.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/net/Http.h"
#include "online/TavoOnlineRoomClient.h"
#include "online/standin/TavoOnlineStandInRoomServer.h"

namespace {
struct Tickets {
    /// Ticket id → polls so far.
    std::map<std::string, int> polls;
    // Filled when a ticket is first matched, so that later polls of it give the same match id.
    std::map<std::string, std::string> matchOfTicket;
};

Tickets& State() {
    static Tickets state;
    // The static flag makes the registration happen once, on the first call, however often State
    // is used.
    static const bool resets = (StaticReset::Register([] { state = Tickets(); }), true);
    (void)resets;
    return state;
}

TavoOnlineLocalLobbyServices::Answer Json(JsonValue body, long status = 200) { return {status, body.Dump()}; }

TavoOnlineLocalLobbyServices::Answer Error(long status, const std::string& text) {
    JsonValue body = JsonValue::MakeObject();
    body.Set("error", text);
    return Json(std::move(body), status);
}

std::string NewId() { return Guid::NewGuid().ToString(); }

TavoOnlineLocalLobbyServices::Answer Matchmaker(const std::string& path, const JsonValue& body) {
    JsonValue out = JsonValue::MakeObject();
    if (path == "Login") {
        out.Set("sessionToken", NewId());
        return Json(std::move(out));
    }
    if (path == "CreateMatchmakingTicket") {
        std::string id = NewId();
        State().polls[id] = 0;
        out.Set("ticketId", id);
        return Json(std::move(out));
    }
    std::string ticket = body.GetString("ticketId");
    auto found = State().polls.find(ticket);
    if (path == "GetMatchmakingTicket") {
        // A ticket that was never created, or was cancelled, ends here. For a known one the count
        // is tested before it is raised: 0 gives "QUEUED" and becomes 1, so the next poll goes on
        // to the match.
        if (found == State().polls.end()) return Error(404, "no such ticket");
        // The first poll finds the ticket still queued, as the service reports a search under way, so
        // that the search shows.
        if (found->second++ == 0) {
            out.Set("status", "QUEUED");
            return Json(std::move(out));
        }
        std::string& match = State().matchOfTicket[ticket];
        if (match.empty()) match = NewId();
        JsonValue info = JsonValue::MakeObject();
        info.Set("matchId", match);
        out.Set("status", "MATCHED");
        out.Set("matchInfo", std::move(info));
        return Json(std::move(out));
    }
    if (path == "CancelMatchmakingTicket") {
        // Cancelling an unknown ticket gets the same empty answer as cancelling a known one.
        if (found != State().polls.end()) State().polls.erase(found);
        return Json(std::move(out));
    }
    return Error(404, "no such call");
}

TavoOnlineLocalLobbyServices::Answer Multiroom(const JsonValue& body) {
    std::string match = body.GetString("matchId");
    if (match.empty()) return Error(400, "no match");
    TavoOnlineStandInRoomServer* rooms = TavoOnlineRoomClient::localServer();
    JsonValue out = JsonValue::MakeObject();
    if (!rooms) {
        // The lookup itself worked, so the HTTP status stays 200 and the body carries the failure.
        out.Set("status", "ERROR");
        return Json(std::move(out));
    }
    // Asking again for the same match finds the room already open and leaves it as it is.
    if (!rooms->HasRoom(match)) rooms->OpenRoom(match, TavoOnlineStandInRoomServer::Settings());
    JsonValue details = JsonValue::MakeObject();
    details.Set("address", "local");
    details.Set("port", int64_t(0));
    details.Set("playerIndex", int64_t(0));
    out.Set("status", "SERVER_READY");
    out.Set("ServerDetails", std::move(details));
    return Json(std::move(out));
}
}  // namespace

bool TavoOnlineLocalLobbyServices::Serves(const std::string& service) {
    return service == MATCHMAKER_SERVICE || service == MULTIROOM_SERVICE;
}

TavoOnlineLocalLobbyServices::Answer TavoOnlineLocalLobbyServices::Reply(const std::string& service,
                                                                         const std::string& path,
                                                                         const HttpRequest& request) {
    // The checks run in this order, so a bad body is answered with 400 even when the service is
    // unknown. The multiroom service ignores the path.
    if (request.method != "POST") return Error(405, "POST only");
    std::optional<JsonValue> body = JsonValue::TryParse(request.body);
    if (!body || !body->isObject()) return Error(400, "the body is not a JSON object");
    if (service == MATCHMAKER_SERVICE) return Matchmaker(path, *body);
    if (service == MULTIROOM_SERVICE) return Multiroom(*body);
    return Error(404, "no such service");
}

// Rooms that were already opened for these matches stay on the room server.
void TavoOnlineLocalLobbyServices::Reset() { State() = Tickets(); }
