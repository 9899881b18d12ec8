/*
 * Runs one matchmaking visit as a chain of callbacks in which each stage starts when the one
 * before it reports success. Three flags steer the chain: awaitingTicketId covers login and ticket
 * creation, pollingMatchStatus the ticket polls and pollingServerStatus the multiroom step. Each
 * is raised just before its stage and checked both before a request goes out and when its answer
 * arrives. LeaveLobby clears all three, so a stage still in flight ends itself at its next check
 * instead of being interrupted.
 */
#include "online/TavoOnlineNetworkLobbyRoomQN.h"

#include "engine/base/Utf8.h"
#include "online/TavoOnlineConfiguration.h"
#include "online/TavoOnlineGameManager.h"

namespace {
constexpr const char* HEADER_SESSION_TOKEN = "qn_sessiontoken";

// Gives nullopt both for an absent member and for one of another JSON type, so a numeric id counts
// as missing. An empty text is still returned as a value.
std::optional<std::string> TextMember(const JsonValue& object, const char* key) {
    const JsonValue* value = object.Find(key);
    if (!value || !value->isString()) return std::nullopt;
    return value->AsString();
}

// An empty text counts as blank too, which JoinLobby relies on before it looks at the last
// character of the URL.
bool IsBlank(const std::string& text) {
    for (char c : text)
        if (!Utf8::IsWhiteSpace(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

std::string TavoOnlineNetworkLobbyRoomQN::GetMatchmakerBaseURL() {
    Ref<TavoOnlineGameManager> manager = TavoOnlineGameManager::instance();
    if (!manager || !manager->configuration) return {};
    return TavoOnlineConfiguration::PlatformValue(manager->configuration->matchmakingService_BaseURL);
}

// The length is counted in bytes. "abc" has 3, so the first 33 characters of the padding go in
// front and give "00000000-0000-0000-0000-000000000abc"; an empty id becomes the whole padding,
// and a 40-byte id loses its last 4.
std::string TavoOnlineNetworkLobbyRoomQN::FitPlayerId(const std::string& id) {
    if (id.size() > PLAYER_ID_LENGTH) return id.substr(0, PLAYER_ID_LENGTH);
    if (id.size() < PLAYER_ID_LENGTH) return std::string(PLAYER_ID_PADDING, PLAYER_ID_LENGTH - id.size()) + id;
    return id;
}

// Expects matchmakerBaseURL to end in a slash, as JoinLobby leaves it, because the path is simply
// appended. No dictionary key is passed, so the whole answer must be a JSON object.
void TavoOnlineNetworkLobbyRoomQN::SendMatchmakerRequest(const std::string& path, const std::string& payload,
                                                         const Headers& headers, int timeoutSeconds,
                                                         ResponseDone done) {
    SendRESTRequest(matchmakerBaseURL + path, payload, &headers, timeoutSeconds, std::nullopt, std::move(done));
}

// Both refusals below return before any state is changed, so a visit already in progress is left
// as it was.
void TavoOnlineNetworkLobbyRoomQN::JoinLobby(const TavoOnlineNetworkLobbyRoomTicket& lobbyTicket) {
    if (IsLookingForGame()) {
        LogError("QN-MM: Trying to connect to lobby while already connected. Leave current lobby first.");
        return;
    }
    std::string base = GetMatchmakerBaseURL();
    if (IsBlank(base)) {
        LogError("QN-MM: Empty/missing matchmaker endpoint.");
        return;
    }
    if (base.back() != '/') base += '/';
    matchmakerBaseURL = base;
    TavoOnlineNetworkLobbyRoom::JoinLobby(lobbyTicket);
    // Filled once per join: RetryAfterFailure draws on this one budget for login, ticket, polls
    // and the multiroom step alike.
    numRequestRetriesRemaining = GetNumRequestRetriesAllowed();
    // The flag and the ticket must both be set before the login starts, since SendLogin refuses to
    // send without the flag and LoginToMatchmaker reads the player id from the ticket.
    awaitingTicketId = true;
    ticket = lobbyTicket;
    LoginToMatchmaker([this](bool loggedIn) {
        // A cleared flag means that the lobby was left while the login was out.
        if (!loggedIn || !awaitingTicketId) {
            OnLobbyJoinFailed();
            return;
        }
        // From here on failures go through EndVisit, which switches this off again.
        KeepScreenAwake(true);
        GetMatchmakingTicket([this](bool created) {
            if (!created || !awaitingTicketId) {
                EndVisit();
                return;
            }
            // The ticket now exists, so control passes from one flag to the other; SendPoll would
            // stop at once without pollingMatchStatus.
            awaitingTicketId = false;
            pollingMatchStatus = true;
            PollMatchmakingStatus([this](bool matched) {
                if (!matched) {
                    EndVisit();
                    return;
                }
                // Must be raised after the polls, because a match clears it, and before
                // GetMatchConnection, which otherwise answers with no room without sending
                // anything.
                pollingServerStatus = true;
                GetMatchConnection([this](std::optional<TavoOnlineNetworkGameRoomTicket> roomTicket) {
                    if (roomTicket) {
                        OnRoomAssigned(*roomTicket);
                        return;
                    }
                    EndVisit();
                });
            });
        });
    });
}

// Fixes the player id for the whole visit; the later multiroom body uses the same fitted id
// through LobbyPlayerId.
void TavoOnlineNetworkLobbyRoomQN::LoginToMatchmaker(Step done) {
    if (ticket.playerId.size() > PLAYER_ID_LENGTH)
        Log("QN-MM: provided playerID too long, trimming to first 36 characters...");
    else if (ticket.playerId.size() < PLAYER_ID_LENGTH)
        Log("QN-MM: provided playerID too short, prepending to boost to 36 characters...");
    playerId = FitPlayerId(ticket.playerId);
    Log("QN-MM: Joining with TitleID: " + GetTitleID() + ", QueueName: " + GetDefaultClientQueueName() +
        ", PlayerId: " + playerId);
    // SendLogin appends the session header, so one left from an earlier visit would be sent with
    // this login and then stand beside the new one.
    RESTRequestHeaders.clear();
    SendLogin(SignedBody({{"titleId", GetTitleID()}, {"playerId", playerId}}).Dump(), std::move(done));
}

// The payload is signed once and resent unchanged on each retry. The step's callback is handed
// from attempt to attempt and hears only the final result.
void TavoOnlineNetworkLobbyRoomQN::SendLogin(std::string payload, Step done) {
    if (!awaitingTicketId) return done(false);
    SendMatchmakerRequest(
        "Login", payload, RESTRequestHeaders, TIMEOUT_SECONDS_LOGIN,
        [this, payload, done](const std::shared_ptr<RESTResponse>& response) {
            if (!awaitingTicketId) return done(false);
            if (!VerifyRESTResponse(*response)) {
                if (!RetryAfterFailure(*response, GivesUpOnClientErrors(), GetFailedRequestRetryIntervalMs(),
                                       [this, payload, done] { SendLogin(payload, done); }))
                    done(false);
                return;
            }
            // VerifyRESTResponse returns true only when dictionary() is not null, so the pointer
            // can be followed here.
            auto token = TextMember(*response->dictionary(), "sessionToken");
            if (!token) {
                ReportUnreadable("LoginToMatchmaker", "the session token is missing or not a text",
                                 response->responseText.value_or(""));
                return done(false);
            }
            sessionToken = *token;
            // The ticket and poll requests send this same list, so they carry the token without
            // further work.
            RESTRequestHeaders.emplace_back(HEADER_SESSION_TOKEN, sessionToken);
            OnLobbyJoined();
            done(true);
        });
}

void TavoOnlineNetworkLobbyRoomQN::GetMatchmakingTicket(Step done) {
    Log("QN-MM: sending matchmaking ticket request");
    SendCreateTicket(SignedBody({{"queueName", GetDefaultClientQueueName()}}).Dump(), std::move(done));
}

void TavoOnlineNetworkLobbyRoomQN::SendCreateTicket(std::string payload, Step done) {
    if (!awaitingTicketId) return done(false);
    SendMatchmakerRequest(
        "CreateMatchmakingTicket", payload, RESTRequestHeaders, TIMEOUT_SECONDS_CREATE_TICKET,
        [this, payload, done](const std::shared_ptr<RESTResponse>& response) {
            if (!awaitingTicketId) return done(false);
            if (!VerifyRESTResponse(*response)) {
                if (!RetryAfterFailure(*response, GivesUpOnClientErrors(), GetFailedRequestRetryIntervalMs(),
                                       [this, payload, done] { SendCreateTicket(payload, done); }))
                    done(false);
                return;
            }
            auto id = TextMember(*response->dictionary(), "ticketId");
            // An answer that arrives but lacks the id ends the step at once; only failed requests
            // are retried.
            if (!id) {
                ReportUnreadable("GetMatchmakingTicket", "the ticket id is missing or not a text",
                                 response->responseText.value_or(""));
                return done(false);
            }
            ticketId = *id;
            done(true);
        });
}

void TavoOnlineNetworkLobbyRoomQN::PollMatchmakingStatus(Step done) {
    SendPoll(SignedBody({{"ticketId", ticketId}}).Dump(), std::move(done));
}

void TavoOnlineNetworkLobbyRoomQN::SendPoll(std::string payload, Step done) {
    // The match id alone decides the result. LeaveLobby empties it, so a poll stopped that way
    // reports failure, as does a match whose id is missing.
    auto finish = [this, done] {
        if (!matchId.empty()) return done(true);
        Log("QN-MM: Matchmaking failed, match ID is null or empty");
        done(false);
    };
    if (!pollingMatchStatus) return finish();
    Log("QN-MM: checking matchmaking status " + ticketId);
    SendMatchmakerRequest(
        "GetMatchmakingTicket", payload, RESTRequestHeaders, TIMEOUT_SECONDS_POLL,
        [this, payload, done, finish](const std::shared_ptr<RESTResponse>& response) {
            if (!pollingMatchStatus) return finish();
            // Serves both the retry after a failure and the next regular poll; only the former
            // uses up a retry.
            auto next = [this, payload, done] { SendPoll(payload, done); };
            if (!VerifyRESTResponse(*response)) {
                if (!RetryAfterFailure(*response, GivesUpOnClientErrors(), GetFailedRequestRetryIntervalMs(), next))
                    done(false);
                return;
            }
            const JsonValue& answer = *response->dictionary();
            auto status = TextMember(answer, "status");
            const JsonValue* matchInfo = answer.Find("matchInfo");
            if (!status || (*status == "MATCHED" && (!matchInfo || !matchInfo->isObject()))) {
                ReportUnreadable("PollMatchmakingStatus", "the status or the match is missing",
                                 response->responseText.value_or(""));
                return done(false);
            }
            if (*status == "MATCHED") {
                pollingMatchStatus = false;
                pollingServerStatus = false;
                Log("QN-MM: match made, fetching match");
                // A missing id becomes an empty text, which finish() turns into a failed step.
                matchId = TextMember(*matchInfo, "matchId").value_or("");
                return finish();
            }
            if (*status == "CANCELLED" || *status == "TIMED_OUT") {
                pollingMatchStatus = false;
                pollingServerStatus = false;
                Log(*status == "CANCELLED" ? "QN-MM: Matchmaking canceled (requested)"
                                           : "QN-MM: Matchmaking ticket timed out");
                return done(false);
            }
            // Any other status counts as still waiting. The polls are not counted here: they end
            // with a final status, an unreadable answer, a failure that is not retried, or a
            // cleared flag.
            Wait(POLLING_MS, next);
        });
}

// Callable at any time and also the common end of failed stages. Without a started lobby it does
// nothing.
void TavoOnlineNetworkLobbyRoomQN::LeaveLobby(bool isUserCancel) {
    if (!didStartLobbyRoom) return;
    Log("QN-MM: Leaving lobby...");
    // Taken before the flags are cleared, so that the decision to cancel rests on the state at
    // entry.
    bool wasLooking = IsLookingForGame();
    pollingMatchStatus = false;
    pollingServerStatus = false;
    awaitingTicketId = false;
    // Only an open, unmatched ticket is cancelled. Leaving during login, for example, finds
    // ticketId empty and sends nothing.
    if (wasLooking && !sessionToken.empty() && !ticketId.empty() && matchId.empty()) {
        Headers headers = {{HEADER_SESSION_TOKEN, sessionToken}};
        // Not awaited: the lobby is reset at once.
        SendMatchmakerRequest("CancelMatchmakingTicket", SignedBody({{"ticketId", ticketId}}).Dump(), headers,
                              TIMEOUT_SECONDS_CANCEL, nullptr);
    }
    RESTRequestHeaders.clear();
    hasLoggedIn = false;
    ticketId.clear();
    matchId.clear();
    OnLobbyLeft(isUserCancel);
}

std::string TavoOnlineNetworkLobbyRoomQN::GetLobbyLogString() {
    if (!IsLookingForGame()) return {};
    return "\n\nIn Lobby (PlayerID:" + playerId + ")";
}
