/*
 * Finds an online match through PlayFab's REST API in a chain of callbacks: log in, create a
 * matchmaking ticket, poll it until it is matched, then ask for the room server. Each request step
 * stores the ids that later steps need, such as the entity token and the ticket id. The flags
 * awaitingTicketId, pollingMatchStatus and pollingServerStatus mark the current phase; LeaveLobby
 * clears them, and login, ticket and poll replies that arrive afterwards stop at their flag check.
 * If polling brings no match, the chain can continue with a single-player match under an id made
 * here.
 */
#include "online/TavoOnlineNetworkLobbyRoomPlayFab.h"

#include <numeric>

#include "ads/KivoAdManager.h"
#include "engine/base/Format.h"
#include "engine/base/Guid.h"
#include "engine/base/StringUtil.h"

namespace {
constexpr const char* HEADER_ENTITY_TOKEN = "X-EntityToken";
// PlayFab wraps a reply's content in this member, which is why the paths read below start inside
// it.
constexpr const char* PAYLOAD_KEY = "data";

/// The text member at a path, or none when any step is missing or the end is not a text.
std::optional<std::string> TextAt(const JsonValue& root, std::initializer_list<const char*> path) {
    const JsonValue* at = &root;
    for (const char* key : path) {
        // A step into a text, number or array counts as missing, so Find is only called on
        // objects. The path EntityToken, Entity, Id needs two nested objects and then a text.
        at = at->isObject() ? at->Find(key) : nullptr;
        if (!at) return std::nullopt;
    }
    if (!at->isString()) return std::nullopt;
    return at->AsString();
}
}  // namespace

int TavoOnlineNetworkLobbyRoomPlayFab::GetMatchMakingTimeoutSeconds() const {
    int value = -1;
    if (auto ads = KivoAdManager::instance()) value = ads->GetAdParamInt(ONLINE_MATCHMAKING_TIMEOUT_ADPARAMS_KEY, -1);
    // A missing ad manager, a missing parameter and a value of 0 or less all give 15, which is
    // returned without being held to the two bounds. A value of 1 or more is clamped to them.
    if (value < 1) return 15;
    if (value < MIN_MATCHMAKING_TIMEOUT) return MIN_MATCHMAKING_TIMEOUT;
    if (value >= MAX_MATCHMAKING_TIMEOUT) return MAX_MATCHMAKING_TIMEOUT;
    return value;
}

std::string TavoOnlineNetworkLobbyRoomPlayFab::GetApiBaseURL() {
    return Format(apiHostFormat, Str::ToUpperInvariant(GetTitleID()));
}

void TavoOnlineNetworkLobbyRoomPlayFab::SendPlayFabRESTRequest(const std::string& path, const std::string& payload,
                                                               const Headers& headers, int timeoutSeconds,
                                                               ResponseDone done) {
    // The headers go by address, and LeaveLobby passes a local list, so SendRESTRequest has to
    // take what it needs before it returns.
    SendRESTRequest(GetApiBaseURL() + path, payload, &headers, timeoutSeconds, std::string(PAYLOAD_KEY),
                    std::move(done));
}

void TavoOnlineNetworkLobbyRoomPlayFab::JoinLobby(const TavoOnlineNetworkLobbyRoomTicket& lobbyTicket) {
    if (IsLookingForGame()) {
        LogError("PLAYFAB: Trying to connect to lobby while already connected. Leave current lobby first.");
        return;
    }
    // The base method sets didStartLobbyRoom. Without it LeaveLobby returns at once, and a failed
    // join would neither reset anything nor tell the app.
    TavoOnlineNetworkLobbyRoom::JoinLobby(lobbyTicket);
    // Set once for the whole visit; the later steps do not refill it.
    numRequestRetriesRemaining = GetNumRequestRetriesAllowed();
    // Must be true before the login starts, because SendLogin gives up at once when it is false.
    awaitingTicketId = true;
    ticket = lobbyTicket;
    LoginToPlayfab([this](bool loggedIn) {
        // The flag is tested even after a successful login, since the player may have left while
        // the request was under way. The LeaveLobby that follows is then a second one, and
        // didCallOnLobbyLeft keeps it from being reported twice.
        if (!loggedIn || !awaitingTicketId) {
            OnLobbyJoinFailed();
            return;
        }
        // Reached only once logged in. From here on failures go to EndVisit instead of
        // OnLobbyJoinFailed.
        KeepScreenAwake(true);
        GetMatchmakingTicket([this](bool created) {
            if (!created || !awaitingTicketId) {
                EndVisit();
                return;
            }
            // Moves the visit from the ticket phase to the polling phase. SendPoll stops as soon
            // as pollingMatchStatus is false, so it has to be set before polling begins.
            awaitingTicketId = false;
            pollingMatchStatus = true;
            PollMatchmakingStatus([this](bool matched) {
                if (!matched) {
                    bool fallback = true;
                    if (auto ads = KivoAdManager::instance())
                        fallback = ads->GetAdParamBool(ONLINE_SINGLE_PLAYER_FALLBACK_ENABLED_ADPARAMS_KEY, true);
                    // The entity id is needed to name the single-player member. LeaveLobby clears
                    // it, so a player who leaves during polling ends here and gets no fallback
                    // match. Without an ad manager the fallback is on.
                    if (entityKeyID.empty() || !fallback) {
                        EndVisit();
                        return;
                    }
                    shouldRequestSingleplayerMatch = true;
                }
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

void TavoOnlineNetworkLobbyRoomPlayFab::LoginToPlayfab(Step done) {
    Log("PLAYFAB: Joining with TitleID: " + GetTitleID() + ", CustomID: " + ticket.playerId +
        ", QueueName: " + GetDefaultClientQueueName());
    // Drops the token of an earlier login. SendLogin appends a new one on success, so without this
    // a second join would send two token headers.
    RESTRequestHeaders.clear();
    JsonValue body = JsonValue::MakeObject();
    body.Set("TitleId", GetTitleID());
    body.Set("CustomId", ticket.playerId);
    // Lets a player id that PlayFab has not seen before log in by creating its account.
    body.Set("CreateAccount", true);
    SendLogin(body.Dump(), std::move(done));
}

void TavoOnlineNetworkLobbyRoomPlayFab::SendLogin(std::string payload, Step done) {
    // Tested before sending and again on the reply, because a retry may start, or a reply arrive,
    // after the player has left.
    if (!awaitingTicketId) return done(false);
    SendPlayFabRESTRequest(
        "Client/LoginWithCustomID", payload, RESTRequestHeaders, TIMEOUT_SECONDS_LOGIN,
        [this, payload, done](const std::shared_ptr<RESTResponse>& response) {
            if (!awaitingTicketId) return done(false);
            if (!VerifyRESTResponse(*response)) {
                // When a retry is arranged, done travels with it and is called by the later
                // attempt. It is called here only when no retry follows, so the chain continues
                // once.
                if (!RetryAfterFailure(*response, GivesUpOnClientErrors(), GetFailedRequestRetryIntervalMs(),
                                       [this, payload, done] { SendLogin(payload, done); }))
                    done(false);
                return;
            }
            const JsonValue& data = *response->dictionary();
            auto token = TextAt(data, {"EntityToken", "EntityToken"});
            auto id = TextAt(data, {"EntityToken", "Entity", "Id"});
            auto type = TextAt(data, {"EntityToken", "Entity", "Type"});
            // All three are read before any member is set, so an incomplete reply leaves no
            // half-filled login behind.
            if (!token || !id || !type) {
                ReportUnreadable("LoginToPlayfab", "the entity token or the entity is missing",
                                 response->responseText.value_or(""));
                return done(false);
            }
            entityToken = *token;
            entityKeyID = *id;
            entityType = *type;
            RESTRequestHeaders.emplace_back(HEADER_ENTITY_TOKEN, entityToken);
            // Listeners run before the chain goes on. If one of them leaves the lobby,
            // awaitingTicketId is false by the time done reaches JoinLobby, and no ticket is
            // requested.
            OnLobbyJoined();
            done(true);
        });
}

void TavoOnlineNetworkLobbyRoomPlayFab::GetMatchmakingTicket(Step done) {
    Log("PLAYFAB: sending matchmaking ticket request");
    // One entry for each region, so matchmaking can weigh where this player has a good connection.
    JsonValue latencies = JsonValue::MakeArray();
    for (auto& region : GetRegions()) {
        JsonValue entry = JsonValue::MakeObject();
        entry.Set("region", region);
        entry.Set("latency", GetLatency(region));
        latencies.Push(std::move(entry));
    }
    JsonValue dataObject = JsonValue::MakeObject();
    dataObject.Set("PlayerCount", 1);
    dataObject.Set("Latencies", std::move(latencies));
    JsonValue attributes = JsonValue::MakeObject();
    attributes.Set("DataObject", std::move(dataObject));
    JsonValue entity = JsonValue::MakeObject();
    entity.Set("Id", entityKeyID);
    entity.Set("Type", entityType);
    JsonValue creator = JsonValue::MakeObject();
    creator.Set("Entity", std::move(entity));
    creator.Set("Attributes", std::move(attributes));
    JsonValue body = JsonValue::MakeObject();
    body.Set("Creator", std::move(creator));
    // The same timeout also sets how long SendCreateTicket waits for its reply, there with a
    // margin added: a value of 15 gives 15 seconds plus TIMEOUT_SECONDS_ADDITIONAL_MATCHMAKING.
    body.Set("GiveUpAfterSeconds", GetMatchMakingTimeoutSeconds());
    body.Set("QueueName", GetDefaultClientQueueName());
    SendCreateTicket(body.Dump(), std::move(done));
}

void TavoOnlineNetworkLobbyRoomPlayFab::SendCreateTicket(std::string payload, Step done) {
    if (!awaitingTicketId) return done(false);
    SendPlayFabRESTRequest(
        "Match/CreateMatchmakingTicket", payload, RESTRequestHeaders,
        GetMatchMakingTimeoutSeconds() + TIMEOUT_SECONDS_ADDITIONAL_MATCHMAKING,
        [this, payload, done](const std::shared_ptr<RESTResponse>& response) {
            if (!awaitingTicketId) return done(false);
            if (!VerifyRESTResponse(*response)) {
                if (!RetryAfterFailure(*response, GivesUpOnClientErrors(), GetFailedRequestRetryIntervalMs(),
                                       [this, payload, done] { SendCreateTicket(payload, done); }))
                    done(false);
                return;
            }
            auto id = TextAt(*response->dictionary(), {"TicketId"});
            if (!id) {
                ReportUnreadable("GetMatchmakingTicket", "the ticket id is missing",
                                 response->responseText.value_or(""));
                return done(false);
            }
            // Kept as a member because polling asks by this id and LeaveLobby needs it to cancel
            // the ticket.
            ticketId = *id;
            done(true);
        });
}

// Uses up the presets one call at a time, then stays at POLLING_MS_MEAN. With three presets, the
// fourth call is the first to return the mean. An index of -1 skips the presets altogether.
int TavoOnlineNetworkLobbyRoomPlayFab::NextPollingDelay() {
    if (pollIndex_ >= 0 && pollIndex_ < static_cast<int>(POLLING_MS_PRESET_INTERVALS.size()))
        return POLLING_MS_PRESET_INTERVALS[static_cast<size_t>(pollIndex_++)];
    return POLLING_MS_MEAN;
}

void TavoOnlineNetworkLobbyRoomPlayFab::PollMatchmakingStatus(Step done) {
    Wait(DELAY_BEFORE_POLLING, [this, done] {
        pollIndex_ = 0;
        int sum = std::accumulate(POLLING_MS_PRESET_INTERVALS.begin(), POLLING_MS_PRESET_INTERVALS.end(), 0);
        // Whole-number division, with an empty list counted as 0 to avoid dividing by zero. As an
        // example, presets of 1000, 2000 and 3000 average 2000 and would be refused if
        // POLLING_MS_MEAN were 2500.
        int mean = POLLING_MS_PRESET_INTERVALS.empty() ? 0 : sum / static_cast<int>(POLLING_MS_PRESET_INTERVALS.size());
        if (mean < POLLING_MS_MEAN) {
            LogError(
                "PLAYFAB: Preset poll intervals are too fast and could cause too many messages to be sent. Ignoring "
                "presets.");
            pollIndex_ = -1;
        }
        JsonValue body = JsonValue::MakeObject();
        body.Set("TicketId", ticketId);
        body.Set("QueueName", GetDefaultClientQueueName());
        body.Set("EscapeObject", false);
        SendPoll(std::move(body), done);
    });
}

void TavoOnlineNetworkLobbyRoomPlayFab::SendPoll(JsonValue body, Step done) {
    // Success is judged by matchId alone. After LeaveLobby that id is empty, so a stopped poll
    // reports false through the same path as a failed one.
    auto finish = [this, done] {
        if (!matchId.empty()) return done(true);
        Log("PLAYFAB: Matchmaking failed, match ID is null or empty");
        done(false);
    };
    if (!pollingMatchStatus) return finish();
    Log("PLAYFAB: checking matchmaking status " + ticketId);
    std::string payload = body.Dump();
    SendPlayFabRESTRequest(
        "Match/GetMatchmakingTicket", payload, RESTRequestHeaders, TIMEOUT_SECONDS_POLL,
        [this, body, done, finish](const std::shared_ptr<RESTResponse>& response) {
            if (!pollingMatchStatus) return finish();
            // Carries its own copy of the body, so the next poll asks about the same ticket and
            // queue.
            auto next = [this, body, done] { SendPoll(body, done); };
            if (!VerifyRESTResponse(*response)) {
                // A failed poll waits as the next poll would.
                if (!RetryAfterFailure(*response, GivesUpOnClientErrors(), NextPollingDelay(), next)) done(false);
                return;
            }
            const JsonValue& data = *response->dictionary();
            auto status = TextAt(data, {"Status"});
            if (!status) {
                ReportUnreadable("PollMatchmakingStatus", "the status is missing", response->responseText.value_or(""));
                return done(false);
            }
            if (*status == "Matched") {
                // Ends the polling phase. JoinLobby sets pollingServerStatus again just before it
                // asks for the server.
                pollingMatchStatus = false;
                pollingServerStatus = false;
                Log("PLAYFAB: match made, fetching match");
                // A match without an id becomes an empty text, which finish reports as a failure.
                matchId = TextAt(data, {"MatchId"}).value_or("");
                return finish();
            }
            if (*status == "Canceled") {
                pollingMatchStatus = false;
                pollingServerStatus = false;
                Log("PLAYFAB: Matchmaking canceled\n" + TextAt(data, {"CancellationReasonString"}).value_or(""));
                // A cancelled ticket still lets JoinLobby fall back to a single-player match, as
                // long as the entity id is set.
                return done(false);
            }
            // Any other status means the ticket is still open, so the same question is asked again
            // after the next delay.
            Wait(NextPollingDelay(), next);
        });
}

void TavoOnlineNetworkLobbyRoomPlayFab::PrepareMultiroomStep() {
    if (!shouldRequestSingleplayerMatch) return;
    // No PlayFab match stands behind this id, so a fresh GUID keeps it apart from other matches.
    // Each call in single-player mode replaces the previous id.
    matchId = Guid::NewGuid().ToString();
    Log("PLAYFAB: bypassing playfab matchmaking -- requesting single-player match with ID " + matchId);
}

void TavoOnlineNetworkLobbyRoomPlayFab::AddMultiroomMembers(std::vector<std::pair<std::string, std::string>>& members) {
    // Adds nothing for a normal match. For entity AB12 the value is the single-player prefix
    // followed directly by AB12.
    if (shouldRequestSingleplayerMatch) members.emplace_back("spm", SINGLE_PLAYER_MODE_ENTITYID_PREFIX + entityKeyID);
}

void TavoOnlineNetworkLobbyRoomPlayFab::LeaveLobby(bool isUserCancel) {
    // Nothing to undo before the first JoinLobby, and the app is not told of a leave either.
    if (!didStartLobbyRoom) return;
    Log("PLAYFAB: Leaving lobby...");
    // Taken before the flags are cleared, so that the cancel decision reflects the state on entry.
    bool wasLooking = IsLookingForGame();
    pollingMatchStatus = false;
    pollingServerStatus = false;
    awaitingTicketId = false;
    // Cancels only a ticket that is still waiting: there must be a token to authorise the request
    // and a ticket id, and no match id yet.
    if (wasLooking && !entityToken.empty() && !ticketId.empty() && matchId.empty()) {
        JsonValue body = JsonValue::MakeObject();
        body.Set("TicketId", ticketId);
        body.Set("QueueName", GetDefaultClientQueueName());
        Headers headers = {{HEADER_ENTITY_TOKEN, entityToken}};
        // Not awaited: the lobby is reset at once.
        SendPlayFabRESTRequest("Match/CancelMatchmakingTicket", body.Dump(), headers, TIMEOUT_SECONDS_CANCEL, nullptr);
    }
    // Wiped only after the cancel request has been built from these values.
    RESTRequestHeaders.clear();
    hasLoggedIn = false;
    entityKeyID.clear();
    entityToken.clear();
    entityType.clear();
    ticketId.clear();
    matchId.clear();
    shouldRequestSingleplayerMatch = false;
    // Comes last because the app's popup can start a new game, and no reset may run after that.
    OnLobbyLeft(isUserCancel);
}

// Empty when no search is running. Otherwise player p1 with entity AB12 gives "In Lobby
// (CustomID:p1-EntityID:AB12)" after two line breaks, and the entity part is left out before
// login.
std::string TavoOnlineNetworkLobbyRoomPlayFab::GetLobbyLogString() {
    if (!IsLookingForGame()) return {};
    std::string text = "\n\nIn Lobby (CustomID:" + ticket.playerId;
    if (!entityKeyID.empty()) text += "-EntityID:" + entityKeyID;
    return text + ")";
}
