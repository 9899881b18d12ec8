/*
 * Keeps the active community event's shared total in step with a server. Polling for the total and
 * posting the player's own increase take the same path: a check, a signed query string, a GET
 * request, and a JSON answer that may raise the event's cached total. The per-event values hold
 * that total and the time of the last request, and are saved with the event; the flags for a
 * running request and for a time-out sit on the manager. Total requests run one at a time, while
 * posts are not held back by them. An answer counts only if its event is still the active one when
 * it arrives.
 */
#include "liveops/community/KivoCommunityEventServer.h"

#include <chrono>

#include "core/env/KivoPlatformStrings.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "liveops/community/KivoCommunityEventData.h"
#include "platform/PlatformSettings.h"
#include "services/net/KivoNetworkingManager.h"
#include "util/core/KivoUtil.h"

// The salt is not among these fields: the manager's constructor sets it from the platform
// settings.
REFLECT_STRUCT(KivoCommunityEventServerConfiguration) {
    using C = KivoCommunityEventServerConfiguration;
    r.Field("baseURL", &C::baseURL);
    r.Field("requestUrl", &C::requestUrl);
    r.Field("gameId", &C::gameId);
    r.Field("timeOutSeconds", &C::timeOutSeconds);
    r.Field("requestFailureRetrySeconds", &C::requestFailureRetrySeconds);
    r.Field("minimumRequestCycleSeconds", &C::minimumRequestCycleSeconds);
}

// A service address in the platform settings wins over the configured one. With neither, the
// result is an empty string.
std::string KivoCommunityEventServerConfiguration::BaseAddress() const {
    std::string configured = PlatformSettings::current().service(SERVICE_SETTING);
    if (!configured.empty()) return configured;
    return baseURL ? baseURL->platformValue() : std::string();
}

std::string KivoCommunityEventServerConfiguration::RequestPath() const {
    return requestUrl ? requestUrl->platformValue() : std::string();
}

// ---------------------------------------------------------------- one event's values

int KivoCommunityEventServerData::GetServerEventId() const { return definition ? definition->serverEventId : 0; }

// Real seconds: the local clock goes back an hour when summer time ends, which would hold the next
// request back that long. The time is kept in UTC; an older save's local one is read as its moment.
double KivoCommunityEventServerData::GetSecondsSinceLastRequest() const {
    // The time until a past moment is negative, so the sign is turned: a request sent 30 seconds
    // ago gives -30 and returns 30.
    return -KivoDateTime::RealTimeUntil(lastRequestTime).totalSeconds();
}

// Called when a request is sent, not when it is answered, so the waits count from sending.
void KivoCommunityEventServerData::DidMakeServerRequest() { lastRequestTime = KivoDateTime::UtcNow(); }

void KivoCommunityEventServerData::LoadEventData(KivoIStorageReader& reader) {
    cachedCommunityProgress = reader.GetInt(EVENT_SERVER_LAST_RECORDED, 0);
    lastViewedCommunityProgress = reader.GetInt(EVENT_SERVER_LAST_SEEN, 0);
    // A save without this value reads as the earliest possible time, which makes the wait for the
    // next request long over.
    lastRequestTime = reader.GetDateTime(EVENT_SERVER_LAST_REQUEST_TIME, DateTime::MinValue);
}

void KivoCommunityEventServerData::SaveEventData(KivoIStorageWriter& writer) {
    writer.SetInt(EVENT_SERVER_LAST_RECORDED, cachedCommunityProgress);
    writer.SetInt(EVENT_SERVER_LAST_SEEN, lastViewedCommunityProgress);
    writer.SetDateTime(EVENT_SERVER_LAST_REQUEST_TIME, lastRequestTime);
}

// ---------------------------------------------------------------- answers

namespace {
// A missing member and one of another type both read as 0, so a value sent as the text "12" is 0
// here, not 12.
int IntMember(const JsonValue& object, std::string_view key) {
    const JsonValue* v = object.Find(key);
    return v && v->isInteger() ? v->AsInt() : 0;
}
std::string TextMember(const JsonValue& object, std::string_view key) {
    const JsonValue* v = object.Find(key);
    return v && v->isString() ? v->AsString() : std::string();
}
}  // namespace

// There are three outcomes, and ParseResponse relies on the difference: text that is not JSON
// throws, JSON of another shape returns none, and the rest returns content. Members that are
// missing or of the wrong type inside a valid payload fall back to 0 or empty text instead of
// failing the whole answer.
std::optional<ServerResponseContent> ServerResponseContent::Read(std::string_view text) {
    std::string error;
    std::optional<JsonValue> root = JsonValue::TryParse(text, &error);
    if (!root) throw Exception(error.empty() ? std::string("not JSON") : error);
    if (!root->isObject()) return std::nullopt;
    ServerResponseContent content;
    if (const JsonValue* success = root->Find("success"); success && success->isBool())
        content.success = success->AsBool();
    const JsonValue* payload = root->Find("payload");
    // A payload that is plain text, as in {"success":false,"payload":"bad id"}, is a refusal:
    // returning none here lets ParseResponse read it again as a ServerResponseError. A null or
    // absent payload is still accepted as content, only without any stats.
    if (payload && !payload->isNull() && !payload->isObject()) return std::nullopt;
    if (payload && payload->isObject()) {
        ServerResponsePayload read;
        read.game_id = IntMember(*payload, "game_id");
        read.event_id = IntMember(*payload, "event_id");
        read.platform = TextMember(*payload, "platform");
        if (const JsonValue* event = payload->Find("event_obj"); event && event->isObject()) {
            ServerResponseEvent e;
            e.id = TextMember(*event, "id");
            e.platform = TextMember(*event, "platform");
            e.description = TextMember(*event, "description");
            e.start_date = TextMember(*event, "start_date");
            e.end_date = TextMember(*event, "end_date");
            e.created_date = TextMember(*event, "created_date");
            if (const JsonValue* stats = event->Find("stats"); stats && stats->isArray())
                for (const JsonValue& stat : stats->array())
                    if (stat.isObject())
                        e.stats.push_back(
                            {IntMember(stat, "id"), IntMember(stat, "stat_id"), IntMember(stat, "value")});
            read.event_obj = std::move(e);
        }
        content.payload = std::move(read);
    }
    return content;
}

// The first entry with the id wins. -1 means that the answer holds no such stat, which stays
// distinct from a real total of 0; UpdateCachedServerValues refuses it.
int ServerResponseContent::GetStatValue(int statId) const {
    if (!payload || !payload->event_obj) return -1;
    for (const ServerResponseStat& stat : payload->event_obj->stats)
        if (stat.stat_id == statId) return stat.value;
    return -1;
}

// Unlike the content reader this one does not throw: unreadable text gives none. A payload that is
// not text reads as empty, and ParseResponse then falls back to the transport's message.
std::optional<ServerResponseError> ServerResponseError::Read(std::string_view text) {
    std::optional<JsonValue> root = JsonValue::TryParse(text);
    if (!root || !root->isObject()) return std::nullopt;
    ServerResponseError error;
    if (const JsonValue* success = root->Find("success"); success && success->isBool())
        error.success = success->AsBool();
    error.payload = TextMember(*root, "payload");
    return error;
}

// ---------------------------------------------------------------- the manager

KivoCommunityEventServerManager::KivoCommunityEventServerManager(KivoCommunityEventServerConfiguration config,
                                                                 EventQuery activeEvent, EventsQuery allEvents)
    : getActiveEvent(activeEvent ? std::move(activeEvent)
                                 : EventQuery([] { return Shared<KivoCommunityEventData>(); })),
      getAllEvents(allEvents ? std::move(allEvents)
                             : EventsQuery([] { return std::vector<Shared<KivoCommunityEventData>>(); })),
      configuration(std::move(config)) {
    // This replaces whatever salt the passed configuration carried.
    configuration.salt = PlatformSettings::current().salt(KivoCommunityEventServerConfiguration::SALT_SETTING);
}

void KivoCommunityEventServerManager::DoUpdate(KivoTimeVals timeVals) { DoUpdateCycleServerRequest(timeVals); }

void KivoCommunityEventServerManager::DoUpdateCycleServerRequest(KivoTimeVals) {
    // A manager built without a query was given one that returns no event, so the call needs no
    // test and such a manager sends nothing.
    Shared<KivoCommunityEventData> event = getActiveEvent();
    if (!event) return;
    // The startup type skips the wait between requests. The flag turns only when a total request
    // really goes out, so an attempt refused for lack of a network leaves the next one a startup
    // request as well. It belongs to the manager, not to the event, so an event that becomes
    // active later goes by the cycle.
    const RequestType type =
        didMakeAtLeastOneUpdateValuesRequest ? RequestType::UpdateValuesEveryCycle : RequestType::UpdateValuesAtStartup;
    // Asked every frame and due once a cycle: the event's own state and wait come before the network
    // and the event's lookup, which refuse only what these would let through.
    if (!IsUpdateValuesRequestDue(type, *event.get())) return;
    // The increase of 0 still travels as a stat entry: GetRequestParams returns nothing for an
    // empty list, and the request would then fail.
    AttemptServerRequest(type, event, 0, nullptr);
}

// The callback gets true only when the answer's total was taken into the event, not merely when
// the request was sent. If the request is refused, it is called with false before this method
// returns.
void KivoCommunityEventServerManager::PostStatsToCommunity(const Shared<KivoCommunityEventData>& event,
                                                           int statIncrease, Callback callback) {
    AttemptServerRequest(RequestType::PostStats, event, statIncrease, std::move(callback));
}

namespace {
void Answer(const KivoCommunityEventServerManager::Callback& callback, bool value) {
    if (!callback) return;
    // Without this catch, an exception from the callback on a parsed answer would land in
    // ParseResponse's own catch, be logged as bad JSON and lead to a second answer.
    try {
        callback(value);
    } catch (const std::exception& e) {
        KivoLogger::LogError(e.what());
    }
}
}  // namespace

void KivoCommunityEventServerManager::AttemptServerRequest(RequestType type,
                                                           const Shared<KivoCommunityEventData>& event,
                                                           int statIncrease, Callback callback) {
    if (!CheckIfShouldMakeRequest(type, event)) {
        Answer(callback, false);
        return;
    }
    const int statId =
        static_cast<int>(event->eventDefinition ? event->eventDefinition->GetGoalType()
                                                : KivoCommunityEventDefinition::CommunityEventGoal::Wins);
    Stats stats{{statId, statIncrease}};
    // The event can be dropped while the request is under way; a weak reference does not keep it
    // alive, and the handler finds none instead.
    WeakShared<KivoCommunityEventData> weak = event;
    SendRequestToServer(
        type, event, stats,
        [this, weak, statId, callback](const std::string& error, const std::optional<ServerResponseContent>& response) {
            // The active event is checked again because it may have changed since sending: a late
            // answer for an event that has been replaced must not be stored, and the callback gets
            // false.
            Shared<KivoCommunityEventData> target = weak.lock();
            bool taken = false;
            if (error.empty() && response && target && CheckIfEventStillExistsValid(target))
                taken = UpdateCachedServerValues(*response, *target, statId);
            Answer(callback, taken);
        });
}

// Compares the objects, not their ids: a rebuilt record for the same definition counts as a
// different event.
bool KivoCommunityEventServerManager::CheckIfEventStillExistsValid(const Shared<KivoCommunityEventData>& event) const {
    Shared<KivoCommunityEventData> active = getActiveEvent();
    return event && active && event.get() == active.get();
}

bool KivoCommunityEventServerManager::CheckIfShouldMakeRequest(RequestType type,
                                                               const Shared<KivoCommunityEventData>& event) const {
    // Posting needs exactly the Playable status and ignores both the cycle wait and a running
    // total request, so wins can be sent while a total is being fetched.
    if (!KivoUtil::IsInternetAvailable() || !CheckIfEventStillExistsValid(event)) return false;
    if (type == RequestType::PostStats) return event->currentEventStatus == KivoTimedEventStatus::Playable;
    return IsUpdateValuesRequestDue(type, *event);
}

// The comparison relies on the order of the status values: those after Playable still fetch the
// total, though they can no longer post to it.
bool KivoCommunityEventServerManager::IsUpdateValuesRequestDue(RequestType type,
                                                               const KivoCommunityEventData& event) const {
    if (event.currentEventStatus < KivoTimedEventStatus::Playable || isUpdateValuesRequestActive) return false;
    // Startup skips the wait only; the status and the running request were already tested above.
    if (type == RequestType::UpdateValuesAtStartup) return true;
    // Say the cycle is 60 seconds and the retry 10: 15 seconds after sending, a new request is due
    // if the last one timed out, and otherwise only after 60.
    const double wait = didLastUpdateValuesTimeout ? configuration.requestFailureRetrySeconds
                                                   : configuration.minimumRequestCycleSeconds;
    return event.serverData.GetSecondsSinceLastRequest() >= wait;
}

// Month and day are padded to two digits, so month 3 is written as 03. The time of day is dropped.
std::string KivoCommunityEventServerManager::FormatDate(const DateTime& date) {
    return Format("{0:D4}-{1:D2}-{2:D2}", date.year(), date.month(), date.day());
}

// The name "stat" with index 0 gives "stat[0]"; a stat's id and its value share an index, which is
// what pairs them.
std::string KivoCommunityEventServerManager::FormatStat(std::string_view name, int index) {
    return Format("{0}[{1}]", name, index);
}

std::vector<std::pair<std::string, std::string>> KivoCommunityEventServerManager::GetRequestParams(
    const KivoCommunityEventData& event, const Stats& stats) const {
    if (stats.empty()) return {};
    const Shared<KivoCommunityEventDefinition>& definition = event.eventDefinition;
    // One dictionary feeds both the parameters and the signature, so what is signed is what is
    // sent. A parameter added only to the list below would not be covered by the signature.
    KivoUtil::RequestParameters values;
    values.Set(REQUEST_PARAM_VERSION, int64_t{0});
    values.Set(REQUEST_PARAM_GAME, int64_t{configuration.gameId});
    values.Set(REQUEST_PARAM_EVENT_ID, int64_t{event.serverData.GetServerEventId()});
    values.Set(REQUEST_PARAM_PLATFORM, std::string(definition && definition->usesSharedPlatform ? "both" : "android"));
    values.Set(REQUEST_PARAM_START_DATE, FormatDate(event.GetStartDate()));
    values.Set(REQUEST_PARAM_END_DATE, FormatDate(event.GetEndDate()));
    for (size_t i = 0; i < stats.size(); ++i) {
        values.Set(FormatStat(REQUEST_PARAM_STAT_ID, static_cast<int>(i)), int64_t{stats[i].first});
        values.Set(FormatStat(REQUEST_PARAM_STAT_VALUE, static_cast<int>(i)), int64_t{stats[i].second});
    }
    std::vector<std::pair<std::string, std::string>> params;
    for (const auto& [name, value] : values)
        params.emplace_back(name, std::holds_alternative<std::string>(value)
                                      ? std::get<std::string>(value)
                                      : std::to_string(std::get<int64_t>(value)));
    // The signature is computed from the values without itself and is added last.
    params.emplace_back(REQUEST_PARAM_SIGNATURE,
                        KivoUtil::CalcServerSignatureFromDictionary(values, false, configuration.salt));
    return params;
}

// The early exits call the handler before any flag or time is changed, so a request that never
// left neither blocks the next one nor restarts the wait.
void KivoCommunityEventServerManager::SendRequestToServer(RequestType type, const Shared<KivoCommunityEventData>& event,
                                                          const Stats& stats, AnswerHandler handler) {
    // Without the deployment's salt the service could verify nothing: nothing is sent. Said once: the
    // total request is attempted again every frame.
    if (configuration.salt.empty()) {
        if (!warnedNoSalt_) KivoLogger::LogWarning("Community Event | no server salt is configured; nothing is sent");
        warnedNoSalt_ = true;
        handler("no server salt is configured", std::nullopt);
        return;
    }
    std::vector<std::pair<std::string, std::string>> params = GetRequestParams(*event, stats);
    if (params.empty()) {
        KivoLogger::LogError("Unable to create request params for Community Event");
        handler("Unable to create request params for Community Event", std::nullopt);
        return;
    }
    // Set before the request is handed over, because the answer clears the running flag: set
    // afterwards, it could stay on if the answer came first, and no further total request would be
    // due.
    if (IsUpdateValuesRequest(type)) {
        didMakeAtLeastOneUpdateValuesRequest = true;
        isUpdateValuesRequestActive = true;
    }
    // Posts count too: with a 60-second cycle, a post 50 seconds after the last request moves the
    // next total request to 60 seconds after the post.
    event->serverData.DidMakeServerRequest();
    std::vector<KivoRESTParameter> rest;
    for (auto& [name, value] : params)
        rest.emplace_back(name, KivoRESTValue(value), KivoRESTParameter::KivoParameterType::QueryString);
    // The transport reports a time-out as a plain error: a failure with nothing received that came
    // after the whole time-out is taken for one.
    const auto sentAt = std::chrono::steady_clock::now();
    const int timeOut = configuration.timeOutSeconds;
    KivoNetworkingManager::ExecuteAsyncRESTRequest(
        KivoRESTMethod::GET, configuration.BaseAddress(), configuration.RequestPath(),
        KivoNetworkingManager::RESTResponseHandler{
            this,
            [this, type, handler, sentAt, timeOut](const KivoRESTResponse& response) {
                const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - sentAt;
                // With a time-out of 10 seconds, a failure without a status after 10.2 seconds is
                // a time-out, but one after 1 second is not. A time-out setting of 0 turns this
                // test off.
                const bool timedOut = response.responseStatus != KivoResponseStatus::Completed &&
                                      response.statusNumber() == 0 && timeOut > 0 && waited.count() >= timeOut;
                ParseResponse(type, response, timedOut, handler);
            }},
        rest, configuration.timeOutSeconds);
}

void KivoCommunityEventServerManager::ParseResponse(RequestType type, const KivoRESTResponse& response, bool timedOut,
                                                    const AnswerHandler& handler) {
    // Cleared before any return and before the handler runs, so every outcome frees the way for
    // the next total request.
    if (IsUpdateValuesRequest(type)) isUpdateValuesRequestActive = false;
    if (response.responseStatus != KivoResponseStatus::Completed) {
        // Other failures leave the flag as it was, and a failed post does not touch it.
        if (IsUpdateValuesRequest(type) && timedOut) didLastUpdateValuesTimeout = true;
        // The message may be empty, which elsewhere marks success; AttemptServerRequest also asks
        // for a response, so this still counts as a failure.
        handler(response.errorMessage, std::nullopt);
        return;
    }
    // Any completed answer ends the retry wait, a post's included, even if its content turns out
    // to be unreadable.
    didLastUpdateValuesTimeout = false;
    std::string error;
    try {
        if (std::optional<ServerResponseContent> content = ServerResponseContent::Read(response.content)) {
            handler({}, content);
            return;
        }
        // Reached only for valid JSON of another shape. The server's own text is preferred, then
        // the transport's message, then a fixed one, so the error is not empty.
        std::optional<ServerResponseError> refusal = ServerResponseError::Read(response.content);
        if (refusal && !refusal->payload.empty())
            error = refusal->payload;
        else
            error = response.errorMessage.empty() ? std::string("unknown error") : response.errorMessage;
    } catch (const std::exception& e) {
        KivoLogger::LogError(Format("Community Event | Unable to deserialize server JSON: {0}", e.what()));
        error = e.what();
    }
    handler(error, std::nullopt);
}

// The cached total never goes down here. With 500 cached, 499 is refused, 520 is stored, and 500
// again returns true although nothing changes. An answer without the stat gives -1 and is refused
// as well.
bool KivoCommunityEventServerManager::UpdateCachedServerValues(const ServerResponseContent& response,
                                                               KivoCommunityEventData& event, int statId) {
    const int value = response.GetStatValue(statId);
    if (value < 0 || value < event.serverData.cachedCommunityProgress) return false;
    event.serverData.cachedCommunityProgress = value;
    return true;
}
