/*
 * Sends JSON requests for the matchmaking lobbies and turns each outcome into a RESTResponse that
 * VerifyRESTResponse judges and RetryAfterFailure may send again after a wait. Its second half is
 * the shared multiroom step: GetMatchConnection builds one signed body, then SendMultiroomRequest
 * and OnMultiroomAnswer take turns until a server is ready or the step fails. That loop runs only
 * while pollingServerStatus is set, and its failures draw on the same retry count as the lobby's
 * own requests. Answers pass through MaskCredentials before they are logged.
 */
#include "online/TavoOnlineNetworkLobbyRoomREST.h"

#include <algorithm>

#include "core/timers/KivoTimerBase.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Utf8.h"
#include "engine/host/Application.h"
#include "engine/net/Http.h"
#include "engine/net/MainThread.h"
#include "online/TavoOnlineNetworkMessages.h"
#include "services/local/KivoLocalServices.h"

namespace {
// Multiroom states that mean "not yet": poll again after the usual wait.
constexpr const char* CONTINUING_STATUSES[] = {
    "VERIFIED_MATCH",           "NEW_MATCH",           "WAITING_FOR_SERVER_ALLOCATION", "GOTO_FALLTHROUGH",
    "WAITING_FOR_VERIFICATION", "REGISTERING_GAMEROOM"};

// Lets a server send a port as the number 7777 or as the text "7777": both come out as 7777,
// whereas Dump() alone would keep the quotes of the text.
std::string TextForm(const JsonValue& value) { return value.isString() ? value.AsString() : value.Dump(); }
}  // namespace

// Parses on the first call and remembers the outcome, a failure included, so later calls cost
// nothing. The pointer refers to a member of this response and is valid only as long as the
// response lives.
const JsonValue* TavoOnlineNetworkLobbyRoomREST::RESTResponse::dictionary() {
    if (parsed_) return _dictionary ? &*_dictionary : nullptr;
    // An absent or empty text gives null without setting an error, which VerifyRESTResponse then
    // reports as "null".
    if (!responseText || responseText->empty()) return nullptr;
    parsed_ = true;
    std::string failure;
    auto parsed = JsonValue::TryParse(*responseText, &failure);
    // With a key, the object nested under it becomes the dictionary, and an answer without such an
    // object is a failure even if it is valid JSON.
    if (parsed && responseDictKey) {
        const JsonValue* member = parsed->isObject() ? parsed->Find(*responseDictKey) : nullptr;
        if (member && member->isObject()) {
            _dictionary = *member;
        } else {
            failure = Format("no object member \"{0}\"", *responseDictKey);
        }
    } else if (parsed) {
        if (parsed->isObject())
            _dictionary = std::move(*parsed);
        else
            failure = "the answer is not an object";
    }
    // Covers all three failures above: text that does not parse, a missing keyed object and a top
    // level that is not an object.
    if (!_dictionary)
        error = Format("Failed to convert JSon string into dictionary. \n String: {0} \n \n Exception: {1}",
                       *responseText, failure);
    return _dictionary ? &*_dictionary : nullptr;
}

// Timers and calls still pending hold callbacks that capture this lobby, so they are ended along
// with it.
TavoOnlineNetworkLobbyRoomREST::~TavoOnlineNetworkLobbyRoomREST() {
    for (auto& wait : waits_)
        if (wait) wait->Stop();
    for (auto& call : calls_)
        if (call) call->Abort();
}

void TavoOnlineNetworkLobbyRoomREST::Log(const std::string& text) const {
    if (networkHandler) networkHandler->Log(text);
}
void TavoOnlineNetworkLobbyRoomREST::LogWarning(const std::string& text) const {
    if (networkHandler) networkHandler->LogWarning(text);
}
void TavoOnlineNetworkLobbyRoomREST::LogError(const std::string& text) const {
    if (networkHandler) networkHandler->LogError(text);
}

void TavoOnlineNetworkLobbyRoomREST::KeepScreenAwake(bool on) { Application::setNeverSleep(on); }

// Ends a visit after login, where the screen was set to stay awake. LeaveLobby is virtual, so the
// concrete lobby does its own cleanup; false marks that the user did not ask for it.
void TavoOnlineNetworkLobbyRoomREST::EndVisit() {
    KeepScreenAwake(false);
    LeaveLobby(false);
}

void TavoOnlineNetworkLobbyRoomREST::OnLobbyJoined() {
    hasLoggedIn = true;
    Log(LogPrefix() + "joined lobby successfully");
    TavoOnlineNetworkLobbyRoom::OnLobbyJoined();
}

// Goes through LeaveLobby rather than only reporting, so that a failed join clears the same state
// as any other departure.
void TavoOnlineNetworkLobbyRoomREST::OnLobbyJoinFailed() {
    Log(LogPrefix() + "Failed to join lobby!");
    LeaveLobby(false);
}

// Several paths can end one visit, for instance a user's cancel followed by a stage that notices
// it; the flag keeps the base class from handling the departure twice.
void TavoOnlineNetworkLobbyRoomREST::OnLobbyLeft(bool isUserCancel) {
    if (didCallOnLobbyLeft) {
        Log(LogPrefix() + "Already Left lobby!");
        return;
    }
    Log(LogPrefix() + "Left lobby!");
    TavoOnlineNetworkLobbyRoom::OnLobbyLeft(isUserCancel);
}

void TavoOnlineNetworkLobbyRoomREST::OnRoomAssigned(const TavoOnlineNetworkGameRoomTicket& roomTicket) {
    Log(LogPrefix() + "Assigned room (" + roomTicket.serverEndpoint + ")(" + roomTicket.roomID + ")");
    TavoOnlineNetworkLobbyRoom::OnRoomAssigned(roomTicket);
}

// Copies the text through and replaces only the text values of the listed keys. {"sessionToken":
// "abc", "x": 1} keeps everything up to and including the quote before abc, then gets
// CREDENTIAL_MASK, the closing quote and the rest.
std::string TavoOnlineNetworkLobbyRoomREST::MaskCredentials(std::string text) {
    // The session credentials that login answers carry; a log must never show them. Scanned by
    // hand: a pattern matcher recurses per character and a long answer would overflow the stack.
    static constexpr std::string_view KEYS[] = {"\"EntityToken\"", "\"SessionTicket\"", "\"sessionToken\""};
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t keyEnd = std::string::npos;
        // The quotes are part of each key, so a longer name that merely contains one of them does
        // not match. Upper and lower case must match as well.
        for (std::string_view key : KEYS)
            if (text.compare(at, key.size(), key) == 0) keyEnd = at + key.size();
        if (keyEnd == std::string::npos) {
            out += text[at++];
            continue;
        }
        size_t i = keyEnd;
        while (i < text.size() && isSpace(text[i])) ++i;
        // Without a colon the match is not a member's name, perhaps a value, and is copied
        // unchanged.
        if (i >= text.size() || text[i] != ':') {
            out.append(text, at, keyEnd - at);
            at = keyEnd;
            continue;
        }
        ++i;
        while (i < text.size() && isSpace(text[i])) ++i;
        // A value that is not a text, such as null or an object, is not masked itself. Scanning
        // resumes at its first character, so listed keys inside a nested object are still found.
        if (i >= text.size() || text[i] != '"') {
            out.append(text, at, i - at);
            at = i;
            continue;
        }
        ++i;
        // Steps two characters at a backslash below, so the escaped quote in a\"b does not end the
        // value early and let its tail through.
        out.append(text, at, i - at);
        // The value runs to its closing quote; a cut-off answer hides the rest of the text.
        while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
        out += CREDENTIAL_MASK;
        if (i < text.size()) out += '"';
        at = i + 1;
    }
    return out;
}

// The signature is computed over exactly the members passed in and is then added itself. A member
// set on the body afterwards would not be covered, so callers gather everything first.
JsonValue TavoOnlineNetworkLobbyRoomREST::SignedBody(const std::vector<std::pair<std::string, std::string>>& members) {
    JsonValue body = JsonValue::MakeObject();
    KivoUtil::RequestParameters signedPart;
    for (auto& [key, value] : members) {
        body.Set(key, value);
        signedPart.Set(key, value);
    }
    body.Set("signature", KivoUtil::CalcServerSignatureFromDictionary(signedPart, true, ""));
    return body;
}

// Posts the payload and reports once the outcome is known, failures included, through the same
// callback. The callback may be null for a request whose answer does not matter.
void TavoOnlineNetworkLobbyRoomREST::SendRESTRequest(const std::string& url, const std::string& payload,
                                                     const Headers* headers, int timeoutSeconds,
                                                     std::optional<std::string> responseDictKey, ResponseDone done) {
    ::Log::Info(url);
    ::Log::Info(payload);
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = payload;
    request.headers.emplace_back("Content-Type", "application/json");
    // The headers are copied into the request, so the caller may clear or destroy its list as soon
    // as this returns.
    if (headers)
        for (auto& header : *headers) request.headers.push_back(header);
    request.timeoutSeconds = timeoutSeconds;
    // Shared by the local and the network route, so both yield the same kind of response. It
    // leaves either a text or an error set, never both; the body of an answer with status 400 or
    // more is dropped.
    auto finish = [url, key = std::move(responseDictKey), done = std::move(done)](const HttpResponse& http) {
        auto response = std::make_shared<RESTResponse>();
        response->responseTo = url;
        response->responseCode = http.status;
        response->responseDictKey = key;
        // The transport's view: a failed link, a time-out and every status of 400 or more are errors.
        if (http.error == HttpError::None && http.status < 400) {
            if (Utf8::IsValid(http.body))
                response->responseText = http.body;
            else
                response->error = "Unhandled error deserializing response text";
        } else if (http.error != HttpError::None) {
            response->error = http.errorText.empty() ? std::string("Request failed") : http.errorText;
        } else {
            response->error = Format("HTTP/1.1 {0}", http.status);
        }
        if (done) done(response);
    };
    // This route yields no call that the destructor could abort, so the life token is checked
    // instead before the callback touches the lobby.
    if (KivoLocalServices::IsLocalUrl(url)) {
        KivoLocalServices::Send(request, [life = lifeToken(), finish](const HttpResponse& answer) {
            if (life->alive) finish(answer);
        });
        return;
    }
    // Polling sends many requests, so finished calls are dropped here to keep the list from
    // growing throughout a visit.
    std::erase_if(calls_, [](const Shared<HttpCall>& call) { return !call || call->isDone(); });
    auto call = Http::Send(std::move(request), Http::Done(this, finish));
    if (call) calls_.push_back(call);
}

// Success needs a text, no error and a readable dictionary. Status 200 with an empty body is
// therefore a failure, recorded with code 200 and the text "null".
bool TavoOnlineNetworkLobbyRoomREST::VerifyRESTResponse(RESTResponse& response) {
    // dictionary() has to come last: it may set the error itself, and the lines below then report
    // that conversion error.
    if (response.responseText && !response.error && response.dictionary()) {
        Log(MaskCredentials(
            Format(LogPrefix() + "successful REST Request {0}:\n{1}", response.responseTo, *response.responseText)));
        return true;
    }
    mostRecentLobbyErrorCode = static_cast<int>(response.responseCode);
    // The conversion error quotes the answer, which may hold a credential.
    mostRecentLobbyErrorText = response.error ? MaskCredentials(*response.error) : "null";
    Log(Format(LogPrefix() + "failed REST request. Here are the error details:\n {0} REST Request error: {1} "
                             "(ResponseCode: {2})",
               response.responseTo, mostRecentLobbyErrorText, response.responseCode));
    return false;
}

// True means that the retry is scheduled and the caller must not finish its step; false means that
// no retry will come and the caller has to report the failure.
bool TavoOnlineNetworkLobbyRoomREST::RetryAfterFailure(const RESTResponse& response, bool givesUpOnClientErrors,
                                                       int waitMs, std::function<void()> retry) {
    // With the switch on, a 404 gives up without using a retry, while a 503, a broken link or an
    // unreadable answer with status 200 goes on to the count.
    if (givesUpOnClientErrors && response.responseCode >= 400 && response.responseCode <= 499) return false;
    if (numRequestRetriesRemaining < 1) return false;
    // With 2 left, this failure logs 1 remaining; the next logs 0 and still retries, and the one
    // after that is refused.
    --numRequestRetriesRemaining;
    Log(Format("Retrying request in {0} ms. ({1} retries remaining)", waitMs, numRequestRetriesRemaining));
    Wait(waitMs, std::move(retry));
    return true;
}

// Runs the callback once after the delay, converted to seconds: 2000 ms becomes 2.0.
void TavoOnlineNetworkLobbyRoomREST::Wait(int ms, std::function<void()> then) {
    std::erase_if(waits_, [](const Shared<KivoCountdownTimer>& t) {
        return !t || t->currentState() == KivoTimerBase::States::Stop;
    });
    auto timer = MakeShared<KivoCountdownTimer>(
        static_cast<float>(ms) / 1000.0f,
        KivoTimerBase::OnTimerCompleteCallback(this, [then = std::move(then)](KivoTimerBase&) { then(); }));
    // Stored before it starts, so that the destructor can stop a timer that is still running.
    waits_.push_back(timer);
    timer->Start();
}

// Keeps the short text as the lobby's latest error and puts the masked answer only in the warning.
// The error code is left alone, since the request itself succeeded.
void TavoOnlineNetworkLobbyRoomREST::ReportUnreadable(const std::string& step, const std::string& failure,
                                                      const std::string& responseText) {
    mostRecentLobbyErrorText = "Failed parse values for " + step;
    LogWarning(MaskCredentials(Format(LogPrefix() + "Couldn't parse values from response dictionary for " + step +
                                          " \n Error: {0} \n\n Dictionary String: {1}",
                                      failure, responseText)));
    LogError(mostRecentLobbyErrorText);
}

// The caller must have set matchId and raised pollingServerStatus beforehand.
void TavoOnlineNetworkLobbyRoomREST::GetMatchConnection(TicketDone done) {
    // The multiroom request carries no custom headers, and none are sent for the rest of the visit.
    RESTRequestHeaders.clear();
    // Runs before the members are gathered, so that whatever a subclass changes here can still
    // reach the body.
    PrepareMultiroomStep();
    std::vector<std::pair<std::string, std::string>> members = {
        {"matchId", matchId},
        {"queueName", GetDefaultClientQueueName()},
        {"playerEntityId", LobbyPlayerId()},
        {"titleId", Str::ToUpperInvariant(GetTitleID())},
    };
    // Extra members are added before signing, so the signature covers them too.
    AddMultiroomMembers(members);
    SendMultiroomRequest(SignedBody(members).Dump(), true, std::move(done));
}

// Sends the same signed body on each round. A lowered flag ends the loop here with no ticket, for
// instance when the lobby was left during a wait.
void TavoOnlineNetworkLobbyRoomREST::SendMultiroomRequest(std::string body, bool logChecking, TicketDone done) {
    if (!pollingServerStatus) {
        if (done) done(std::nullopt);
        return;
    }
    if (logChecking) Log(LogPrefix() + "checking server status for " + matchId);
    // Asked for again on each round, and empty without a handler.
    std::string url = networkHandler ? networkHandler->GetMultiroomServiceEndpoint() : std::string();
    SendRESTRequest(
        url, body, &RESTRequestHeaders, TIMEOUT_SECONDS_MULTIROOM, std::nullopt,
        [this, body, done](const std::shared_ptr<RESTResponse>& response) { OnMultiroomAnswer(response, body, done); });
}

void TavoOnlineNetworkLobbyRoomREST::OnMultiroomAnswer(const std::shared_ptr<RESTResponse>& response, std::string body,
                                                       TicketDone done) {
    auto fail = [&] {
        if (done) done(std::nullopt);
    };
    // The flag is tested again because the lobby may have been left while the request was out; a
    // late answer then assigns no room.
    if (!pollingServerStatus) return fail();
    // Waiting for a server is not a failure, so these rounds use no retries and have no limit of
    // their own.
    auto again = [this, body, done](int waitMs) {
        Wait(waitMs, [this, body, done] { SendMultiroomRequest(body, true, done); });
    };
    if (!VerifyRESTResponse(*response)) {
        // The multiroom step always gives up on a client error, whichever lobby runs it.
        if (!RetryAfterFailure(*response, true, GetFailedRequestRetryIntervalMs(),
                               [this, body, done] { SendMultiroomRequest(body, false, done); }))
            fail();
        return;
    }
    const JsonValue& answer = *response->dictionary();
    // Ends the step without a retry: the request worked, but its answer cannot be used.
    auto unreadable = [&](const std::string& failure) {
        mostRecentLobbyErrorText = "Failed parse values for GetMatchConnection";
        LogError(MaskCredentials(
            Format(LogPrefix() + "Couldn't parse values from response dictionary for GetMatchConnection (multiroom) \n "
                                 "Error: {0} \n\n Dictionary String: {1}",
                   failure, response->responseText.value_or(""))));
        fail();
    };
    const JsonValue* statusValue = answer.Find("status");
    if (!statusValue || !statusValue->isString()) return unreadable("the member \"status\" is missing or not a text");
    std::string status = statusValue->AsString();
    if (std::find(std::begin(CONTINUING_STATUSES), std::end(CONTINUING_STATUSES), status) !=
        std::end(CONTINUING_STATUSES))
        return again(MULTIROOM_POLL_INTERVAL_MS);
    if (status == "NEW_MATCH_REGISTER_WAIT") {
        Log("Multiroom returned NEW_MATCH_REGISTER_WAIT. Retrying after longer delay.");
        return again(MULTIROOM_REGISTER_WAIT_MS);
    }
    // The two final refusals: the step ends even if retries are left.
    if (status == "DROPPED" || status == "ERROR") {
        mostRecentLobbyErrorText = "Multiroom returned " + status + " status";
        Log(mostRecentLobbyErrorText);
        return fail();
    }
    // A status not known here does not break the visit; it is polled again like the "not yet"
    // ones.
    if (status != "SERVER_READY") {
        Log("Unknown multiroom status " + status + ". Continuing as normal...");
        return again(MULTIROOM_POLL_INTERVAL_MS);
    }
    const JsonValue* details = answer.Find("ServerDetails");
    if (!details || !details->isObject()) return unreadable("the member \"ServerDetails\" is missing or not an object");
    const JsonValue* address = details->Find("address");
    const JsonValue* port = details->Find("port");
    const JsonValue* index = details->Find("playerIndex");
    // Address and port may be texts or numbers, but the player index must be an integer, since it
    // is stored as one.
    if (!address || !port) return unreadable("the server's address or port is missing");
    if (!index || !index->isInteger()) return unreadable("the member \"playerIndex\" is not an integer");
    // Lowered before the ticket is handed over, so that both polling stages count as over by the
    // time the callback runs.
    pollingMatchStatus = false;
    pollingServerStatus = false;
    Log(LogPrefix() + "recieved server");
    // This local ticket hides the lobby's member of the same name, which holds the ticket used to
    // join.
    TavoOnlineNetworkGameRoomTicket ticket;
    ticket.serverEndpoint = Format("ws://{0}:{1}", TextForm(*address), TextForm(*port));
    ticket.playerIdx = static_cast<int>(index->AsLong());
    ticket.entityId = LobbyPlayerId();
    // The match id serves as the room id too.
    ticket.roomID = matchId;
    ticket.matchId = matchId;
    ticket.maximumReconnectionMs = TavoOnlineNetworkHandler::DEFAULT_MAXIMUM_RECONNECTION_TIME_MS;
    ticket.lastActiveTimestamp = TavoOnlineNetworkComponentTimer::CurrentAppTime();
    if (done) done(ticket);
}
