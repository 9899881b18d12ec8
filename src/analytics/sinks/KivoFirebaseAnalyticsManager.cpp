#include "analytics/sinks/KivoFirebaseAnalyticsManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Regex.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Time.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "util/links/KivoLinkManager.h"

REFLECT(KivoFirebaseAnalyticsManager) {}

REFLECT(KivoAppsFlyerManager) {
    r.Field("devKey", &KivoAppsFlyerManager::devKey);
    r.Field("minTimeBetweenSessions", &KivoAppsFlyerManager::minTimeBetweenSessions);
    r.Field("oneLinkBrandDomains", &KivoAppsFlyerManager::oneLinkBrandDomains);
}

namespace {
bool ServiceEnabled(int bit) {
    auto manager = KivoAnalyticsManager::instance();
    return manager && (manager->enabledServices & bit) == bit;
}

bool ValidName(const std::string& name) {
    if (name.empty()) return false;
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isLetter(name[0])) return false;
    for (char c : name)
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}
}  // namespace

// ---- general analytics

std::optional<std::string> KivoFirebaseAnalyticsManager::SanitizeFirebaseEventName(const std::string& name) {
    if (name.empty() || Utf8::Length(name) > 40) return std::nullopt;
    std::string cleaned = name;
    std::replace(cleaned.begin(), cleaned.end(), ' ', '_');
    if (!ValidName(cleaned)) return std::nullopt;
    return cleaned;
}

void KivoFirebaseAnalyticsManager::Initialize() {
    // TODO(services): wait for KivoFirebaseHandler's shared start-up; the desktop service has none to wait for
    OnFirebaseInitialized();
}

void KivoFirebaseAnalyticsManager::OnFirebaseInitialized() {
    startupFinished = true;
    collectionEnabled = ServiceEnabled(AnalyticsServices::Firebase);
    // TODO(services): deny all four consents when the user opted out under the CCPA
    consentGranted = collectionEnabled;
    if (auto manager = KivoAnalyticsManager::instance()) manager->ReportFirebaseUserProperties();
    if (collectionEnabled) {
        GetInstanceIdAsync([this](const std::string& id) { instanceId = id; });
        SendQueuedEvents();
    }
}

void KivoFirebaseAnalyticsManager::GetInstanceIdAsync(std::function<void(const std::string&)> callback) {
    // The desktop service's instance id is its device UUID, known at once.
    if (callback) callback(DesktopEventDataClient::shared().GetUUID());
}

void KivoFirebaseAnalyticsManager::LogEvent(const std::string& eventName, const AnalyticsEvent* parameters) {
    auto name = SanitizeFirebaseEventName(eventName);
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
    if (startupFinished) {
        Send(*name, parameters ? &list : nullptr);
        SendQueuedEvents();
    } else {
        firebaseAnalyticsEventQueue.emplace_back(*name, std::move(list));
    }
}

void KivoFirebaseAnalyticsManager::LogEvent(const std::string& eventName,
                                            const std::vector<FirebaseParameter>& parameters) {
    if (startupFinished)
        Send(eventName, &parameters);
    else
        firebaseAnalyticsEventQueue.emplace_back(eventName, parameters);
}

void KivoFirebaseAnalyticsManager::SendQueuedEvents() {
    if (!startupFinished) return;
    while (!firebaseAnalyticsEventQueue.empty()) {
        auto [name, list] = std::move(firebaseAnalyticsEventQueue.front());
        firebaseAnalyticsEventQueue.pop_front();
        Send(name, &list);
    }
}

void KivoFirebaseAnalyticsManager::Send(const std::string& eventName,
                                        const std::vector<FirebaseParameter>* parameters) {
    if (!collectionEnabled) return;
    JsonValue::Object members;
    if (parameters)
        for (auto& p : *parameters)
            members.emplace_back(p.name, std::visit(
                                             [](const auto& v) -> JsonValue {
                                                 using T = std::decay_t<decltype(v)>;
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

// ---- attribution

void KivoAppsFlyerManager::Initialize() {
    auto manager = KivoAnalyticsManager::instance();
    if (manager && manager->appsFlyerQNIDEventSent)
        StartSDK();
    else
        startCountdown_ = appsFlyerSDKStartDelay;
}

void KivoAppsFlyerManager::OnUpdate() {
    if (startCountdown_ < 0.0f) return;
    startCountdown_ -= Time::unscaledDeltaTime();
    if (startCountdown_ > 0.0f) return;
    startCountdown_ = -1.0f;
    if (ServiceEnabled(AnalyticsServices::AppsFlyer)) StartSDK();
}

void KivoAppsFlyerManager::StartSDK() {
    // TODO(services): the partner sharing filter "all" when the user opted out under the CCPA
    // TODO(analytics): with ads enabled and KivoAdManager::GetQNXID() still empty, wait for onQNXIDCached
    // The key is configuration, never shipped in the app; the desktop client runs without one.
    if (devKey.empty()) devKey = PlatformSettings::current().root()["analytics"]["attributionDevKey"].AsString();
    isInitialized_ = true;
    SetAppsFlyerCustomerUserId("");
    SendQueuedEvents();
}

void KivoAppsFlyerManager::SetAppsFlyerCustomerUserId(const std::string& id) {
    isUserIdSet_ = true;
    if (!id.empty()) {
        customerUserId_ = id;
        if (auto manager = KivoAnalyticsManager::instance()) manager->LogAppsFlyerOneTimeEventForQNID();
    }
    SendQueuedEvents();
}

bool KivoAppsFlyerManager::Ready() const {
    return ServiceEnabled(AnalyticsServices::AppsFlyer) && isInitialized_ && isUserIdSet_;
}

void KivoAppsFlyerManager::LogEvent(const std::string& eventName, const AnalyticsParams* parameters) {
    AnalyticsParams copy = parameters ? *parameters : AnalyticsParams{};
    if (!Ready()) {
        appsFlyerEventQueue.emplace_back(eventName, std::move(copy));
        return;
    }
    JsonValue::Object members;
    for (auto& [key, value] : copy) members.emplace_back(key, value);
    JsonValue::Object body;
    body.emplace_back("parameters", JsonValue(std::move(members)));
    DesktopAnalyticsLog::AppendEvent("appsflyer", eventName, JsonValue(std::move(body)));
    SendQueuedEvents();
}

// Drained in a loop: sending through LogEvent, which drains again, would recurse once per queued event.
void KivoAppsFlyerManager::SendQueuedEvents() {
    while (Ready() && !appsFlyerEventQueue.empty()) {
        auto [name, params] = std::move(appsFlyerEventQueue.front());
        appsFlyerEventQueue.pop_front();
        JsonValue::Object members;
        for (auto& [key, value] : params) members.emplace_back(key, value);
        JsonValue::Object body;
        body.emplace_back("parameters", JsonValue(std::move(members)));
        DesktopAnalyticsLog::AppendEvent("appsflyer", name, JsonValue(std::move(body)));
    }
}

std::string KivoAppsFlyerManager::GetAppsFlyerId() const {
    return ServiceEnabled(AnalyticsServices::AppsFlyer) && isInitialized_ ? DesktopEventDataClient::shared().GetUUID()
                                                                          : std::string();
}

void KivoAppsFlyerManager::onConversionDataSuccess(const std::string&) {
    KivoLogger::LogToCrashReporter("didReceiveConversionData");
}
void KivoAppsFlyerManager::onConversionDataFail(const std::string&) {
    KivoLogger::LogToCrashReporter("didReceiveConversionDataWithError");
}
void KivoAppsFlyerManager::onAppOpenAttribution(const std::string& data) {
    KivoLogger::LogToCrashReporter("onAppOpenAttribution");
    Ref<KivoLinkManager> links = KivoLinkManager::instance();
    if (!links) return;
    try {
        JsonValue parsed = JsonValue::Parse(data);
        if (!parsed.isObject()) throw FormatException("The deep link data is not a JSON object");
        KivoLinkParameters parameters;
        for (auto& [key, value] : parsed.object()) parameters.Set(key, value);
        links->OnDeepLinkReceived(parameters);
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat("Failed to parse AppsFlyer Deep Link. {0}", e.what());
    }
}
void KivoAppsFlyerManager::onAppOpenAttributionFailure(const std::string&) {
    KivoLogger::LogToCrashReporter("onAppOpenAttributionFailure");
}
