/*
 * Takes named events with typed parameters, cleans the names, converts the values and appends the
 * result to the desktop analytics log under "firebase". Until KivoFirebaseHandler reports that
 * start-up is done, events wait in a queue. OnFirebaseInitialized then reads the service switch,
 * derives consent from it and, with collection on, fetches the instance id and drains the queue.
 * Events reach the log through Send, which checks the collection switch itself; SetUserProperty
 * writes its own entry under the same switch.
 */
#include "analytics/sinks/KivoFirebaseAnalyticsManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Regex.h"
#include "engine/base/Utf8.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/remote/KivoFirebaseHandler.h"

REFLECT(KivoFirebaseAnalyticsManager) {}

namespace {
// Compares with the whole mask, so a value of several bits counts as enabled only when all of them
// are set. Without a manager instance the service counts as off.
bool ServiceEnabled(int bit) {
    auto manager = KivoAnalyticsManager::instance();
    return manager && (manager->enabledServices & bit) == bit;
}

// The service's rule for names, compiled once.
const Regex& firebaseEventSanitizationRegex() {
    static const Regex pattern("^[a-zA-Z][a-zA-Z0-9_]*$");
    return pattern;
}
}  // namespace

// ---- general analytics

std::optional<std::string> KivoFirebaseAnalyticsManager::SanitizeFirebaseEventName(const std::string& name) {
    // A name of 40 characters passes and one of 41 is rejected; long names are not cut, as two of
    // them could then become the same.
    if (name.empty() || Utf8::Length(name) > 40) return std::nullopt;
    std::string cleaned = name;
    std::replace(cleaned.begin(), cleaned.end(), ' ', '_');
    // Runs after the spaces are replaced, so "level up" passes as "level_up", while "2nd try"
    // fails on its leading digit and "a-b" on its hyphen.
    if (!firebaseEventSanitizationRegex().IsMatch(cleaned)) return std::nullopt;
    return cleaned;
}

bool KivoFirebaseAnalyticsManager::startupFinished() const { return KivoFirebaseHandler::isFirebaseInitialized(); }

void KivoFirebaseAnalyticsManager::Initialize() {
    // Start-up may already be over by now, so that case calls the handler directly instead of
    // waiting for a notice.
    if (KivoFirebaseHandler::isFirebaseInitialized())
        OnFirebaseInitialized();
    else
        KivoFirebaseHandler::AddOnFirebaseInitializedListener(
            {this, &KivoFirebaseAnalyticsManager::OnFirebaseInitialized});
}

void KivoFirebaseAnalyticsManager::OnFirebaseInitialized() {
    // Comes first because ApplyDataRightsChoice, SetUserProperty and Send all read this switch.
    collectionEnabled = ServiceEnabled(AnalyticsServices::Firebase);
    ApplyDataRightsChoice();
    if (auto manager = KivoAnalyticsManager::instance()) manager->ReportFirebaseUserProperties();
    // With collection off the waiting events stay queued. A later SendQueuedEvents takes them out,
    // and Send drops them if the switch is still off.
    if (collectionEnabled) {
        GetInstanceIdAsync([this](const std::string& id) { instanceId = id; });
        SendQueuedEvents();
    }
}

void KivoFirebaseAnalyticsManager::ApplyDataRightsChoice() {
    consentGranted = collectionEnabled && !KivoUserDataRightsFlags::CCPA_HasUserOptedOut();
}

// Calls back before it returns, despite the name, so OnFirebaseInitialized has its instanceId
// before it sends the queue.
void KivoFirebaseAnalyticsManager::GetInstanceIdAsync(std::function<void(const std::string&)> callback) {
    // The desktop service's instance id is its device UUID, known at once.
    if (callback) callback(DesktopEventDataClient::shared().GetUUID());
}

void KivoFirebaseAnalyticsManager::LogEvent(const std::string& eventName, const AnalyticsEvent* parameters) {
    auto name = SanitizeFirebaseEventName(eventName);
    // A rejected event name drops the whole event without a log entry, whereas a rejected key
    // below loses just that one parameter.
    if (!name) return;
    std::vector<FirebaseParameter> list;
    if (parameters) {
        for (auto& [key, value] : *parameters) {
            auto cleanKey = SanitizeFirebaseEventName(key);
            if (!cleanKey) continue;
            FirebaseParameter p{*cleanKey, {}};
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // Narrow types widen to those FirebaseParameter holds: an int32_t 7 becomes an
                    // int64_t 7, and a float becomes a double. A type outside these branches
                    // throws, which leaves LogEvent before the event is sent or queued.
                    if constexpr (std::is_same_v<T, std::monostate>)
                        p.value = std::monostate{};
                    else if constexpr (std::is_same_v<T, std::string>)
                        p.value = v;
                    else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
                        p.value = static_cast<int64_t>(v);
                    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                        p.value = static_cast<double>(v);
                    else
                        throw ArgumentException(Format("{0} is unexpected type {1}", v, "Boolean"));
                },
                value);
            list.push_back(std::move(p));
        }
    }
    if (startupFinished()) {
        Send(*name, parameters ? &list : nullptr);
        SendQueuedEvents();
    } else {
        // The list is empty when no parameters were given. Send writes the same empty "parameters"
        // object for an empty list as for a null pointer, so queueing loses nothing.
        firebaseAnalyticsEventQueue.emplace_back(*name, std::move(list));
    }
}

// Passes names and parameters on as they come; the cleaning by SanitizeFirebaseEventName belongs
// to the other overload.
void KivoFirebaseAnalyticsManager::LogEvent(const std::string& eventName,
                                            const std::vector<FirebaseParameter>& parameters) {
    if (startupFinished())
        Send(eventName, &parameters);
    else
        firebaseAnalyticsEventQueue.emplace_back(eventName, parameters);
}

void KivoFirebaseAnalyticsManager::SendQueuedEvents() {
    if (!startupFinished()) return;
    while (!firebaseAnalyticsEventQueue.empty()) {
        // The entry is moved out and popped before Send runs, so it is sent at most once even if
        // Send throws. Taking from the front keeps the order in which events were queued.
        auto [name, list] = std::move(firebaseAnalyticsEventQueue.front());
        firebaseAnalyticsEventQueue.pop_front();
        Send(name, &list);
    }
}

void KivoFirebaseAnalyticsManager::Send(const std::string& eventName,
                                        const std::vector<FirebaseParameter>* parameters) {
    // An event that arrives here with collection off is gone, since SendQueuedEvents has already
    // removed it from the queue.
    if (!collectionEnabled) return;
    JsonValue::Object members;
    if (parameters)
        for (auto& p : *parameters)
            members.emplace_back(p.name, std::visit(
                                             [](const auto& v) -> JsonValue {
                                                 using T = std::decay_t<decltype(v)>;
                                                 // A parameter without a value keeps its name and
                                                 // gets a default JsonValue. The cast below gives
                                                 // integers one fixed type, as int64_t is long on
                                                 // some platforms and long long on others.
                                                 if constexpr (std::is_same_v<T, std::monostate>)
                                                     return JsonValue();
                                                 else if constexpr (std::is_same_v<T, int64_t>)
                                                     return JsonValue(static_cast<long long>(v));
                                                 else
                                                     return JsonValue(v);
                                             },
                                             p.value));
    JsonValue::Object body;
    body.emplace_back("parameters", JsonValue(std::move(members)));
    DesktopAnalyticsLog::AppendEvent("firebase", eventName, JsonValue(std::move(body)));
}

void KivoFirebaseAnalyticsManager::ResetAnalyticsData() {
    // Leaves the collection switch and the consent as they are, and does not touch events already
    // written to the log.
    instanceId.clear();
    firebaseAnalyticsEventQueue.clear();
}

void KivoFirebaseAnalyticsManager::SetUserProperty(const std::string& name, const std::string& value) {
    // Properties skip the queue: one set while the switch is on is written at once, whether or not
    // start-up has finished.
    if (!collectionEnabled) return;
    JsonValue::Object body;
    body.emplace_back("property", name);
    body.emplace_back("value", value);
    DesktopAnalyticsLog::AppendEvent("firebase", "user_property", JsonValue(std::move(body)));
}
