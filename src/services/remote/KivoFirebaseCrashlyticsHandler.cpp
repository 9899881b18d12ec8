/*
 * Turns log texts, exceptions and custom keys into JSON lines, or queues them while the
 * remote-service client is not initialized. Two flags decide an entry's fate: the client's
 * initialized flag chooses between queue and Report, and the collection flag decides whether
 * Report writes. OnFirebaseInitialized opens collection and replays the queues through the same
 * public methods.
 */
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/DateTime.h"
#include "engine/base/Exception.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/remote/KivoFirebaseHandler.h"

namespace {

struct State {
    std::vector<std::string> logs;
    std::vector<KivoFirebaseCrashlyticsHandler::PendingException> exceptions;
    OrderedMap<std::string, std::string> keys;
    bool collection = false;
};

State& state() {
    static State s;
    static const bool resets = (StaticReset::Register([] { s = State(); }), true);
    (void)resets;
    return s;
}

// The desktop crash-reporting client: one JSON line each in the data folder's crash file (kept
// under a size bound), nothing sent anywhere.
void Report(const JsonValue& body) {
    if (!state().collection) return;
    JsonValue::Object line;
    // Stamped at writing, so an entry that waited in a queue carries the time of its replay, not
    // of its origin.
    line.emplace_back("time", DateTime::UtcNow().ToIsoString());
    for (const auto& member : body.object()) line.push_back(member);
    DesktopAnalyticsLog::Append(DesktopAnalyticsLog::CRASHES_FILE, JsonValue(std::move(line)));
}

}  // namespace

void KivoFirebaseCrashlyticsHandler::OnFirebaseInitialized() {
    // Must be set before the replay, since Report drops every line while it is false.
    state().collection = true;
    SendAnyPendingData();
}

bool KivoFirebaseCrashlyticsHandler::isCollectionEnabled() { return state().collection; }

// Replacing the whole state empties the three queues and turns collection off together, so Report
// ignores later lines.
void KivoFirebaseCrashlyticsHandler::StopCollection() { state() = State(); }

void KivoFirebaseCrashlyticsHandler::Log(std::string_view text) {
    if (!KivoFirebaseHandler::isFirebaseInitialized()) {
        state().logs.emplace_back(text);
        return;
    }
    JsonValue line = JsonValue::MakeObject();
    line.Set("kind", "log");
    line.Set("text", text);
    Report(std::move(line));
}

void KivoFirebaseCrashlyticsHandler::LogException(const std::exception& error) {
    std::string stack;
    // Only the engine's own exceptions carry a stack trace; for others it stays empty and the JSON
    // line omits that member.
    if (auto* ours = dynamic_cast<const Exception*>(&error)) stack = ours->stackTrace();
    LogException(PendingException{KivoLogger::TypeNameOf(error), error.what(), stack});
}

void KivoFirebaseCrashlyticsHandler::LogException(const PendingException& error) {
    if (!KivoFirebaseHandler::isFirebaseInitialized()) {
        state().exceptions.push_back(error);
        return;
    }
    JsonValue line = JsonValue::MakeObject();
    line.Set("kind", "exception");
    line.Set("type", error.type);
    line.Set("message", error.message);
    if (!error.stackTrace.empty()) line.Set("stackTrace", error.stackTrace);
    Report(std::move(line));
}

void KivoFirebaseCrashlyticsHandler::SetCustomKey(std::string_view key, std::string_view value) {
    if (!KivoFirebaseHandler::isFirebaseInitialized()) {
        state().keys.Set(std::string(key), std::string(value));
        return;
    }
    JsonValue line = JsonValue::MakeObject();
    line.Set("kind", "key");
    line.Set("key", key);
    line.Set("value", value);
    Report(std::move(line));
}

void KivoFirebaseCrashlyticsHandler::SendAnyPendingData() {
    // The queue is moved to a local first, so if Log has to queue a text again, it does not grow
    // the list being walked. The clear gives the moved-from vector a known state.
    auto logs = std::move(state().logs);
    state().logs.clear();
    for (const auto& text : logs) Log(text);
    // Replay goes by kind, logs, exceptions, then keys, so the order in which entries of different
    // kinds arrived is not kept.
    auto exceptions = std::move(state().exceptions);
    state().exceptions.clear();
    for (const auto& error : exceptions) LogException(error);
    auto keys = std::move(state().keys);
    state().keys = {};
    for (const auto& [key, value] : keys) SetCustomKey(key, value);
}

// These accessors return live references, so their contents change with later queueing, replay or
// StopCollection.
const std::vector<std::string>& KivoFirebaseCrashlyticsHandler::pendingLogMessages() { return state().logs; }
const std::vector<KivoFirebaseCrashlyticsHandler::PendingException>&
KivoFirebaseCrashlyticsHandler::pendingExceptions() {
    return state().exceptions;
}
const OrderedMap<std::string, std::string>& KivoFirebaseCrashlyticsHandler::pendingCustomKVPs() { return state().keys; }
