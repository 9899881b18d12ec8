/*
 * Holds attribution events back until they may be sent, then writes them to the desktop analytics
 * log. Sending needs the service to be enabled, StartSDK to have run and the user id step to be
 * done, even if that step brought an empty id. StartSDK and SetAppsFlyerCustomerUserId each set
 * their own flag and then drain the queue, so whichever finishes last releases the waiting events.
 * Stop drops the queue and makes LogEvent ignore later events.
 */
#include "analytics/sinks/KivoAppsFlyerManager.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Exception.h"
#include "engine/base/Json.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "util/links/KivoLinkManager.h"

REFLECT(KivoAppsFlyerManager) {
    r.Field("devKey", &KivoAppsFlyerManager::devKey);
    r.Field("minTimeBetweenSessions", &KivoAppsFlyerManager::minTimeBetweenSessions);
    r.Field("oneLinkBrandDomains", &KivoAppsFlyerManager::oneLinkBrandDomains);
}

namespace {
// Every bit of the mask must be set, and a missing analytics manager counts as disabled.
bool ServiceEnabled(int bit) {
    auto manager = KivoAnalyticsManager::instance();
    return manager && (manager->enabledServices & bit) == bit;
}
}  // namespace

// ---- attribution

Ref<KivoAnalyticsManager> KivoAppsFlyerManager::analyticsManager() const { return KivoAnalyticsManager::instance(); }

void KivoAppsFlyerManager::Initialize() {
    auto manager = analyticsManager();
    // Once the one-time id event has been sent there is no reason to wait, so the client starts at
    // once.
    if (manager && manager->appsFlyerQNIDEventSent) {
        StartSDK();
        return;
    }
    // A first run gives the ad library time to deliver the cross-app id.
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
        appsFlyerSDKStartTimer =
            timers->StartCountdownTimer(appsFlyerSDKStartDelay, {this, [this](KivoTimerBase&) {
                                                                     // Cleared first, so that a later Stop does not act
                                                                     // on a timer that has already fired.
                                                                     appsFlyerSDKStartTimer = {};
                                                                     // Asked again because the service may have been
                                                                     // switched off during the delay.
                                                                     if (ServiceEnabled(AnalyticsServices::AppsFlyer))
                                                                         StartSDK();
                                                                 }});
}

void KivoAppsFlyerManager::ApplyDataRightsChoice() {
    // Both outcomes assign the filter, so withdrawing an opt-out clears an earlier "all".
    partnerDataSharingFilter = KivoUserDataRightsFlags::CCPA_HasUserOptedOut() ? "all" : "";
}

void KivoAppsFlyerManager::StartSDK() {
    // Comes first so that the user's choice is in place before the queue can drain below.
    ApplyDataRightsChoice();
    // The key is configuration, never shipped in the app; the desktop client runs without one.
    if (devKey.empty()) devKey = PlatformSettings::current().root()["analytics"]["attributionDevKey"].AsString();
    // On a first run the ad library may not have the cross-app id yet: wait for it.
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // Waiting makes sense only if an id can still arrive: there is an ad manager, ads are enabled
    // and the id is empty. Otherwise the id is set now, even when empty, or the queue would stay
    // closed for good.
    std::string id = ads ? ads->GetQNXID() : std::string();
    if (ads && ads->AreAdsEnabled() && id.empty())
        ads->onQNXIDCached.Add({this, &KivoAppsFlyerManager::SetAppsFlyerCustomerUserId});
    else
        SetAppsFlyerCustomerUserId(id);
    // The direct call above ran while this flag was still false on a first start, so its own drain
    // sent nothing; the one that follows does the work.
    isInitialized_ = true;
    SendQueuedEvents();
}

void KivoAppsFlyerManager::SetAppsFlyerCustomerUserId(const std::string& id) {
    // Set even for an empty id, because it means that the wait is over, not that an id exists.
    isUserIdSet_ = true;
    if (!id.empty()) {
        customerUserId_ = id;
        if (auto manager = KivoAnalyticsManager::instance()) manager->LogAppsFlyerOneTimeEventForQNID();
    }
    // Drains after the one-time event is logged, so if that call queued anything here it goes out
    // too.
    SendQueuedEvents();
}

// Waiting events are discarded, not sent. The timer is stopped as well, or it would still start
// the client later.
void KivoAppsFlyerManager::Stop() {
    isStopped_ = true;
    if (appsFlyerSDKStartTimer) appsFlyerSDKStartTimer->Stop();
    appsFlyerSDKStartTimer = {};
    appsFlyerEventQueue.clear();
}

bool KivoAppsFlyerManager::Ready() const {
    return ServiceEnabled(AnalyticsServices::AppsFlyer) && isInitialized_ && isUserIdSet_;
}

void KivoAppsFlyerManager::LogEvent(const std::string& eventName, const AnalyticsParams* parameters) {
    if (isStopped_) return;
    // Copied because a queued event may outlive the caller's parameters; null stands for no
    // parameters.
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
    // Events can be left over if the service was enabled after both flags were set, since that
    // change triggers no drain by itself. They then follow the event just written.
    SendQueuedEvents();
}

// Drained in a loop: sending through LogEvent, which drains again, would recurse once per queued event.
void KivoAppsFlyerManager::SendQueuedEvents() {
    while (Ready() && !appsFlyerEventQueue.empty()) {
        // Moved into a local pair and removed before writing, so the event is no longer in the
        // queue while it is being logged.
        auto [name, params] = std::move(appsFlyerEventQueue.front());
        appsFlyerEventQueue.pop_front();
        JsonValue::Object members;
        for (auto& [key, value] : params) members.emplace_back(key, value);
        JsonValue::Object body;
        body.emplace_back("parameters", JsonValue(std::move(members)));
        DesktopAnalyticsLog::AppendEvent("appsflyer", name, JsonValue(std::move(body)));
    }
}

// Needs the started client but not the user id, so it can answer while events are still queued.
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
        // Thrown so that valid JSON of the wrong shape, such as a list, ends in the same logged
        // failure as unreadable text.
        if (!parsed.isObject()) throw FormatException("The deep link data is not a JSON object");
        KivoLinkParameters parameters;
        for (auto& [key, value] : parsed.object()) parameters.Set(key, value);
        links->OnDeepLinkReceived(parameters);
    } catch (const std::exception& e) {
        // Also catches an exception from the link manager's handler, so a bad link is logged and
        // does not reach the caller.
        KivoLogger::LogErrorFormat("Failed to parse AppsFlyer Deep Link. {0}", e.what());
    }
}
void KivoAppsFlyerManager::onAppOpenAttributionFailure(const std::string&) {
    KivoLogger::LogToCrashReporter("onAppOpenAttributionFailure");
}
