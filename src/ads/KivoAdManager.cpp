/*
 * Sets up the ad library client and the source of ad parameters, and hands what the library
 * reports on to analytics, crash keys and the game. InitializeAds can run again once a connection
 * returns, so handlers are taken off the old client before a new one replaces it. Library events
 * copy what they need and queue their work for the main thread, where a life token guards tasks
 * that use the manager. Callbacks for ad parameters wait in a list until the values arrive.
 * Counters and reward times are saved and loaded here, and the queries at the end answer from the
 * client or from cached values.
 */
#include "ads/KivoAdManager.h"

#include "ads/library/AdControl.h"
#include "ads/params/KivoAdParamsProvider.h"
#include "ads/rewarded/KivoIRewardedAdEventHandler.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/qnes/QNESManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/env/KivoPlatformSchemeStrings.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/threading/KivoThreadManager.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Culture.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "platform/DesktopDevice.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoAdManager) {
    r.Field("adParamsName", &KivoAdManager::adParamsName);
    r.Field("loadingScreenMaxDurationSeconds", &KivoAdManager::loadingScreenMaxDurationSeconds);
    r.Field("noInternetRestrictedCountryCodes", &KivoAdManager::noInternetRestrictedCountryCodes);
}

KivoAdManager::KivoAdManager() = default;
KivoAdManager::~KivoAdManager() = default;

// ---- start and first update

void KivoAdManager::OnCreated() { RegisterSingleton(); }

// Creates the loading screen under this node and hides it at once. If the template or the instance
// is missing, adLoadingScreen stays unset.
void KivoAdManager::OnStart() {
    if (Shared<Template> loading = Template::Load(AD_LOADING_LOCATION)) {
        if (Node* view = Instantiate(loading, &node())) {
            adLoadingScreen = Ref<Node>(view);
            view->SetActive(false);
        }
    }
}

// Handlers and timers call back into this object, so they are detached and stopped here. Tasks
// already queued for the main thread are covered by their own life token check.
void KivoAdManager::OnDestroyed() {
    UnsubscribeLibraryEvents();
    StopInternetTimerCheck();
    if (hideLoadingScreenTimer) hideLoadingScreenTimer->Stop();
    if (qnxIDCacheTimer) qnxIDCacheTimer->Stop();
}

void KivoAdManager::DoFirstUpdate() {
    // If the parameters are already there, the handler runs within this call. Otherwise it waits
    // for OnAdParamsReady.
    RegisterOnAdParamsReadyCB({this, &KivoAdManager::HandleAdParamsReady});
    onQNXIDCached.Add({this, [](const std::string& id) {
                           // An empty id is what TryCacheQNXID sends when it gives up, and it must
                           // not become a crash key.
                           if (!id.empty()) KivoFirebaseCrashlyticsHandler::SetCustomKey("QNID", id);
                       }});
}

// The present value serves as the default, so a missing parameter leaves the setting unchanged.
void KivoAdManager::HandleAdParamsReady() {
    loadingScreenMaxDurationSeconds =
        GetAdParamInt(ADPARAM_KEY_LOADING_SCREEN_MAX_DURATION, loadingScreenMaxDurationSeconds);
}

// Regained focus is the moment to look for a connection again. A client created offline is rebuilt
// first of all. Otherwise the waiting tiers are retried, and a polling timer starts only if tiers
// are waiting and there is still no connection.
void KivoAdManager::OnFocus(bool hasFocus) {
    if (!hasFocus) return;
    if (initializedWithoutInternet) {
        InitializeAdsWithInternetCheck();
        return;
    }
    if (pendingNoInternetRewardedTiers.empty()) return;
    if (ActivatePendingRewardedTiersWhenInternetIsAvailable()) return;
    // A timer that has not stopped is kept, so that repeated focus changes do not set several
    // going at once.
    if (internetCheckIntervalTimer && internetCheckIntervalTimer->currentState() != KivoTimerBase::States::Stop) return;
    internetCheckIntervalTimer = MakeShared<KivoIntervalTimer>(
        float(POLL_INTERNET_DURATION),
        KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) {
                                                   // The timer ends itself on the first tick that finds
                                                   // a connection.
                                                   if (ActivatePendingRewardedTiersWhenInternetIsAvailable())
                                                       StopInternetTimerCheck();
                                               }});
    internetCheckIntervalTimer->Start();
}

// ---- set-up

std::string KivoAdManager::AdParamsName() const {
    // The configured name wins. If it is unset or empty, the package name is used.
    std::string name = adParamsName ? adParamsName->value() : std::string();
    return name.empty() ? std::string(DesktopDevice::PACKAGE_NAME) : name;
}

// Builds the parameter provider and, with argDoLoadAds, the library client behind it. Once a
// provider exists, further calls return at once unless forceNewAdParams is set, as
// InitializeAdsWithInternetCheck does after an offline start.
void KivoAdManager::InitializeAds(bool argDoLoadAds, bool forceNewAdParams) {
    if (adParamsProvider && !forceNewAdParams) return;
    initializeAdsCalled_ = true;
    // In UTC, so that the load time sent on is right when a clock goes back or forward meanwhile.
    timeAtInitializeStart = KivoDateTime::UtcNow();
    std::string name = AdParamsName();
    if (argDoLoadAds) {
        // Must come before adController is replaced, because the handlers are removed through that
        // pointer and the old client would otherwise keep them.
        UnsubscribeLibraryEvents();
        bool gdpr = KivoUserDataRightsFlags::currentUserDataRightsDesignation ==
                    KivoUserDataRightsFlags::UserDataRightsDesignation::GDPR;
        adController = MakeShared<AdControl>(name, AdControlPlatforms::Android, true, gdpr);
        // Done before the provider is built on the client, so the manager is already listening
        // when the provider starts to use it.
        SubscribeLibraryEvents();
        adParamsProvider = std::make_unique<KivoAC2AdParams>(adController);
        // Passes the stored choice to the new client, which knows nothing of what the previous one
        // was told.
        EnableDemographicAds(demoAdsEnabled);
        Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
        const KivoUserSettings* settings = gm ? gm->baseSettings() : nullptr;
        // Sound defaults to on when there is no game manager or no settings object.
        SetAdAudioEnabled(settings ? settings->isAudioEnabled : true);
        if (!KivoUtil::IsInternetAvailable()) {
            // The client exists but was set up offline. The timer is only created here:
            // InitializeAdsWithInternetCheck, called from OnFocus, starts it if there is still no
            // connection, or rebuilds everything if there is one.
            initializedWithoutInternet = true;
            internetCheckIntervalTimer = MakeShared<KivoIntervalTimer>(
                float(POLL_INTERNET_DURATION), KivoTimerBase::OnTimerCompleteCallback{
                                                   this, [this](KivoTimerBase&) { InitializeAdsWithInternetCheck(); }});
        }
    } else {
        // Parameters only: no client is created on this path, and the methods that check
        // adController for null handle its absence.
        adParamsProvider = std::make_unique<KivoAndroidAdParamsLite>(name);
    }
    SetCCPAOptOutStatus(KivoUserDataRightsFlags::CCPA_HasUserOptedOut());
    // Comes last, so the provider is in place and the client has its settings before the ready
    // callback is registered.
    adParamsProvider->SetOnAdParamsReadyCB({this, &KivoAdManager::OnAdParamsReady});
}

// Runs from OnFocus and from the timer of an offline start. Online, it stops the polling and
// rebuilds client and provider. Offline, it starts the timer if that has not been started yet, and
// a running one simply goes on.
void KivoAdManager::InitializeAdsWithInternetCheck() {
    if (KivoUtil::IsInternetAvailable()) {
        initializedWithoutInternet = false;
        StopInternetTimerCheck();
        // Tiers the offline client loaded are lost with it: the new client is asked for them again.
        pendingNoInternetRewardedTiers.insert(pendingNoInternetRewardedTiers.begin(), activatedRewardedTiers.begin(),
                                              activatedRewardedTiers.end());
        activatedRewardedTiers.clear();
        InitializeAds(true, true);
        // Registered once the new provider exists, so that the old one's values cannot run it early.
        RegisterOnAdParamsReadyCB({this, &KivoAdManager::ActivatePendingRewardedTiers});
        return;
    }
    if (internetCheckIntervalTimer && internetCheckIntervalTimer->currentState() == KivoTimerBase::States::NotStarted)
        internetCheckIntervalTimer->Start();
}

// Needs a client, and is paired with UnsubscribeLibraryEvents: an event added here must be removed
// there too, or a replaced client could still call the manager.
void KivoAdManager::SubscribeLibraryEvents() {
    if (!adController) return;
    adController->adDismissed += {this, &KivoAdManager::OnAdDismissed};
    adController->adRewarded += {this, &KivoAdManager::OnAdAwarded};
    adController->logAdData += {this, &KivoAdManager::OnLogAdData};
    adController->adCrashData += {this, &KivoAdManager::OnCrashData};
    adController->adClick += {this, &KivoAdManager::OnAdClick};
    adController->adBannerReady += {this, &KivoAdManager::OnBannerAdReady};
    AdControl::trackingPopupComplete() += {this, &KivoAdManager::OnTrackingPopupComplete};
}

void KivoAdManager::UnsubscribeLibraryEvents() {
    // The running request has handlers of its own on the client, and they have to go along with
    // the manager's.
    UnsubscribeRewardedRequest();
    // This event is static and belongs to no client, so it is removed even when adController is
    // null.
    AdControl::trackingPopupComplete() -= {this, &KivoAdManager::OnTrackingPopupComplete};
    if (!adController) return;
    adController->adDismissed -= {this, &KivoAdManager::OnAdDismissed};
    adController->adRewarded -= {this, &KivoAdManager::OnAdAwarded};
    adController->logAdData -= {this, &KivoAdManager::OnLogAdData};
    adController->adCrashData -= {this, &KivoAdManager::OnCrashData};
    adController->adClick -= {this, &KivoAdManager::OnAdClick};
    adController->adBannerReady -= {this, &KivoAdManager::OnBannerAdReady};
}

// With checkNullAdController false the answer is always true. With true, it depends on whether a
// client exists.
bool KivoAdManager::AreAdsEnabled(bool checkNullAdController) { return !checkNullAdController || bool(adController); }

void KivoAdManager::SetCCPAOptOutStatus(bool userOptedOut) {
    if (!adController) return;
    // The choice is passed on only for users under CCPA. For any other designation neither opt-in
    // nor opt-out is sent.
    if (KivoUserDataRightsFlags::currentUserDataRightsDesignation !=
        KivoUserDataRightsFlags::UserDataRightsDesignation::CCPA)
        return;
    if (userOptedOut)
        adController->optOutCCPA();
    else
        adController->optInCCPA();
}

void KivoAdManager::SetAdAudioEnabled(bool enabled) {
    if (adController) adController->setSound(enabled);
}

// The choice is stored even without a client, so InitializeAds can apply it later and SaveMyData
// can keep it. Only enabling is sent to the client.
void KivoAdManager::EnableDemographicAds(bool enabled) {
    demoAdsEnabled = enabled;
    if (enabled && adController) adController->allowDemographicAds();
}

// ---- ad parameters

int32_t KivoAdManager::GetAdParamInt(const std::string& key, int32_t defaultValue, bool) {
    // Before InitializeAds has created a provider, the caller's default is returned.
    return adParamsProvider ? adParamsProvider->GetInt(key, defaultValue) : defaultValue;
}

std::string KivoAdManager::GetAdParamString(const std::string& key, const std::string& defaultValue, bool) {
    return adParamsProvider ? adParamsProvider->GetString(key, defaultValue) : defaultValue;
}

bool KivoAdManager::GetAdParamBool(const std::string& key, bool defaultValue, bool) {
    return adParamsProvider ? adParamsProvider->GetBool(key, defaultValue) : defaultValue;
}

std::optional<std::vector<std::string>> KivoAdManager::GetAdParamArray(const std::string& key, bool) {
    // Without a provider the result is an empty list, not nullopt.
    if (!adParamsProvider) return std::vector<std::string>();
    return adParamsProvider->GetArray(key);
}

bool KivoAdManager::adParamsReceived() const { return adParamsProvider && adParamsProvider->adParamsReceived(); }

// Runs the callback immediately, within this call, if the values have arrived, and otherwise keeps
// it for OnAdParamsReady.
void KivoAdManager::RegisterOnAdParamsReadyCB(OnAdParamsReadyCB callback) {
    if (adParamsReceived()) {
        if (callback.isSet()) callback();
        return;
    }
    // Removing first keeps one entry per callback, so registering the same one twice still runs it
    // once.
    onAdParamsReadyCB.Remove(callback);
    onAdParamsReadyCB.Add(std::move(callback));
}

// Moves to the main thread, updates the reward interval, runs the waiting callbacks and then
// reports the load time.
void KivoAdManager::OnAdParamsReady() {
    KivoThreadManager::ExecuteOnMainThread([life = lifeToken(), this] {
        if (!life->alive) return;
        // Read before the callbacks run, so they see the new value. If the key is missing, the
        // present value stays.
        minAdTimeAfterRV = GetAdParamInt(MIN_AD_TIME_AFTER_RV_KEY, minAdTimeAfterRV);
        if (!onAdParamsReadyCB.empty()) {
            // The list is emptied before the callbacks run. Each registration is used once, and
            // whatever a callback adds to the member is not lost with the old list.
            Multicast<void()> waiting = std::move(onAdParamsReadyCB);
            onAdParamsReadyCB.RemoveAll();
            waiting();
        }
        // Counted from the latest InitializeAds that went through, so a rebuild after an offline
        // start measures only its own wait.
        double seconds = (KivoDateTime::UtcNow() - timeAtInitializeStart).totalSeconds();
        AnalyticsEvent params;
        params.Set("adParamsLoadTimeSeconds", AnalyticsValue(seconds));
        KivoAnalyticsManager::LogEventWithTypedParameters(AnalyticsServices::TreasureData, "AdParamsLoaded", params);
    });
}

// ---- saving

void KivoAdManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime(LAST_DAY_AD_SHOWN_KEY, lastDayAdsShown);
    writer.SetInt(ADS_SHOWN_TODAY_KEY, static_cast<int32_t>(adsShownToday));
    writer.SetInt(ADS_SHOWN_LIFETIME_KEY, adsShownLifetime);
    writer.SetInt(INTERSTITIAL_ADS_SHOWN_LIFETIME_KEY, interstitialAdsShownLifetime);
    writer.SetInt(PAID_ADS_SHOWN_LIFETIME_KEY, paidInterstitialAndRVAdsShownLifetime);
    writer.SetBool(PAID_ADS_MIGRATION_KEY, paidInterstitialAdsMigrationComplete);
    writer.SetBool(DEMO_ADS_ENABLED_KEY, demoAdsEnabled);
    writer.SetInt(MIN_AD_TIME_AFTER_RV_KEY, minAdTimeAfterRV);
    writer.SetDateTime(LAST_TIME_REWARDED_KEY, lastTimeRVRewarded);
    writer.SetInt(RVS_WATCHED_IN_CURRENT_GAME_KEY, rvsWatchedInCurrentGame);
}

void KivoAdManager::LoadMyData(KivoIStorageReader& reader) {
    lastDayAdsShown = reader.GetDateTime(LAST_DAY_AD_SHOWN_KEY, DateTime::MinValue);
    DateTime today = KivoDateTime::Now().date();
    // Any other date starts a new count, whether it is earlier or later. With 5 ads saved
    // yesterday, today begins at 0, while 5 saved today stay 5.
    if (lastDayAdsShown.date() != today) {
        lastDayAdsShown = today;
        adsShownToday = 0;
    } else {
        // A negative saved count is raised to 0 before the cast, since -1 would turn into a huge
        // unsigned number.
        adsShownToday = static_cast<uint32_t>(std::max(0, reader.GetInt(ADS_SHOWN_TODAY_KEY, 0)));
    }
    adsShownLifetime = reader.GetInt(ADS_SHOWN_LIFETIME_KEY, 0);
    interstitialAdsShownLifetime = reader.GetInt(INTERSTITIAL_ADS_SHOWN_LIFETIME_KEY, 0);
    paidInterstitialAndRVAdsShownLifetime = reader.GetInt(PAID_ADS_SHOWN_LIFETIME_KEY, 0);
    paidInterstitialAdsMigrationComplete = reader.GetBool(PAID_ADS_MIGRATION_KEY, false);
    // Runs once for data saved without the flag: with 40 ads shown in total, both newer counters
    // start at 40, replacing what was just read for them. The next save stores the flag.
    if (!paidInterstitialAdsMigrationComplete) {
        paidInterstitialAdsMigrationComplete = true;
        interstitialAdsShownLifetime = adsShownLifetime;
        paidInterstitialAndRVAdsShownLifetime = adsShownLifetime;
    }
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    // Without a saved choice, this is on only for a fresh install, and off if there is no game
    // manager.
    demoAdsEnabled = reader.GetBool(DEMO_ADS_ENABLED_KEY, gm && gm->isFreshInstall);
    // The same key names an ad parameter, so the last received value serves until OnAdParamsReady
    // brings a newer one.
    minAdTimeAfterRV = reader.GetInt(MIN_AD_TIME_AFTER_RV_KEY, minAdTimeAfterRV);
    lastTimeRVRewarded = reader.GetDateTime(LAST_TIME_REWARDED_KEY, DateTime::MinValue);
    rvsWatchedInCurrentGame = reader.GetInt(RVS_WATCHED_IN_CURRENT_GAME_KEY, 0);
}

// ---- library events

void KivoAdManager::OnAdDismissed(AdControl*, const AdEventArgs&) {
    KivoThreadManager::ExecuteOnMainThread([life = lifeToken(), this] {
        if (life->alive) OnAdNoLongerShowing();
    });
}

// The task uses only its own copies and never the manager, so it needs no life token.
void KivoAdManager::OnCrashData(AdControl*, const AdEventArgs& args) {
    const auto* crash = dynamic_cast<const AdCrashDataEventArgs*>(&args);
    if (!crash) return;
    std::string key = crash->key, value = crash->value;
    KivoThreadManager::ExecuteOnMainThread([key, value] {
        if (!key.empty()) KivoFirebaseCrashlyticsHandler::SetCustomKey(key, value);
    });
}

void KivoAdManager::OnAdClick(AdControl*, const AdEventArgs& args) {
    const auto* click = dynamic_cast<const AdClickEventArgs*>(&args);
    if (!click) return;
    // Copied by value, because the task runs after the event call has returned and args may be
    // gone by then.
    AdClickEventArgs copy = *click;
    KivoThreadManager::ExecuteOnMainThread([copy] {
        // A standard exception while logging is written to the log and does not leave the queued
        // task.
        try {
            AnalyticsParams params;
            params.Set("AdSource", copy.adSource);
            params.Set("AdNet", copy.adNet);
            params.Set("Placement", copy.placement);
            KivoAnalyticsManager::LogEvent(AnalyticsServices::Flurry, "AdClick", params);
        } catch (const std::exception& e) {
            KivoLogger::LogException(e);
        }
    });
}

void KivoAdManager::OnBannerAdReady(AdControl*, const AdEventArgs&) {
    // Set at once in the event call, while listeners are triggered later on the main thread.
    hasReceivedBannerAd = true;
    KivoThreadManager::ExecuteOnMainThread([life = lifeToken(), this] {
        if (life->alive) onBannerAdReady.Trigger();
    });
}

// Each registered callback runs once: the list is moved out and cleared first, so a callback that
// registers again waits for the next popup.
void KivoAdManager::OnTrackingPopupComplete(AdControl*, const AdEventArgs&) {
    KivoThreadManager::ExecuteOnMainThread([life = lifeToken(), this] {
        if (!life->alive || onTrackingPopupCompleteCB.empty()) return;
        Multicast<void()> callbacks = std::move(onTrackingPopupCompleteCB);
        onTrackingPopupCompleteCB.RemoveAll();
        callbacks();
    });
}

// Has three outcomes: nullopt for text that does not parse or has a wrong shape, an event without
// eventdata when no array is given, and an event with its entries. An empty array belongs to the
// last case.
std::optional<KivoAdManager::AdDataEvent> KivoAdManager::ParseAdDataEvent(const std::string& json) {
    auto parsed = JsonValue::TryParse(json);
    if (!parsed || !parsed->isObject()) return std::nullopt;
    AdDataEvent event;
    const JsonValue& data = (*parsed)["eventdata"];
    if (!data.isArray()) return event;
    std::vector<AdDataEvent::ArrayEntry> entries;
    for (const JsonValue& item : data.array()) {
        // One entry of the wrong kind rejects the whole event, so partial data is not reported.
        if (!item.isObject()) return std::nullopt;
        AdDataEvent::ArrayEntry entry;
        entry.key = item.GetString("key");
        const JsonValue& value = item["value"];
        // A null value leaves the entry without one, and OnLogAdData skips it later. A number or
        // an object rejects the event.
        if (value.isString())
            entry.value = value.AsString();
        else if (!value.isNull())
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    event.eventdata = std::move(entries);
    return event;
}

// Parsing waits until the main thread, and only the text is copied here. Arguments of another
// type, an empty text, a failed parse and missing eventdata all end in the same error log.
void KivoAdManager::OnLogAdData(AdControl*, const AdEventArgs& args) {
    const auto* data = dynamic_cast<const AdDataEventArgs*>(&args);
    std::string json = data ? data->json : std::string();
    KivoThreadManager::ExecuteOnMainThread([life = lifeToken(), this, json, isData = data != nullptr] {
        if (!life->alive) return;
        std::optional<AdDataEvent> event;
        if (isData && !json.empty()) event = ParseAdDataEvent(json);
        if (!event || !event->eventdata) {
            KivoLogger::LogError("Failed to log Ad Data!");
            return;
        }
        std::optional<std::string> eventName;
        StringMap parameters;
        for (const AdDataEvent::ArrayEntry& entry : *event->eventdata) {
            if (entry.key.empty() || !entry.value) continue;
            // This entry names the event and is not sent as a parameter. If it occurs more than
            // once, the last one counts.
            if (entry.key == "td_session_event") {
                eventName = *entry.value;
            } else if (entry.key != "qnx_global_id") {
                // The prefix and lower case give the names LogAdRevData looks for: "Price" becomes
                // "parameter_price".
                parameters.Set(Str::ToLowerInvariant("parameter_" + entry.key), *entry.value);
            }
        }
        LogAdData(eventName, std::move(parameters));
    });
}

// ---- ad data reporting

namespace {
// A fixed culture keeps the decimal point the same on all devices. The invariant culture, which
// also uses a point, steps in if en-US is not found.
const Culture& UsCulture() {
    const Culture* us = Culture::Find("en-US");
    return us ? *us : Culture::Invariant();
}
}  // namespace

// Adds a placement to banner events only. The topmost view supplies the name if it displays
// banners and wants one now, and otherwise "Playfield" is sent. An unset event name does not match
// and returns.
void KivoAdManager::TryAddBannerParameters(const std::optional<std::string>& eventName, StringMap& parameters) {
    if (eventName != "Banner") return;
    std::string placement = "Playfield";
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    auto* displayer = ui ? dynamic_cast<KivoIBannerAdDisplayer*>(ui->GetTopmostUI()) : nullptr;
    if (displayer && displayer->ShouldShowBannerAd()) placement = displayer->GetBannerTrackingName();
    parameters.Set("parameter_banner_placement", placement);
}

// Sends one library report twice: the parameters as they are, then the revenue figures drawn from
// them. The banner placement is added first so that it is part of the parameters sent.
void KivoAdManager::LogAdData(const std::optional<std::string>& eventName, StringMap parameters) {
    TryAddBannerParameters(eventName, parameters);
    std::string name = eventName && !eventName->empty() ? *eventName : std::string(AD_DATA_EVENT_NAME);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, name, parameters);
    // Gets the original event name and not the substitute, because the ad format is chosen from
    // it.
    LogAdRevData(eventName, parameters);
}

// Draws tier, placement and price from the parameters and reports them to AppsFlyer and Firebase.
// Anything not found keeps its starting value, such as "Unknown" for the placement.
void KivoAdManager::LogAdRevData(const std::optional<std::string>& eventName, const StringMap& parameters) {
    std::string placement = "Unknown", rawPrice = "0", revenueSource = "None";
    double revenue = 0.0;
    std::optional<std::string> tier;
    for (const auto& [key, value] : parameters) {
        if (key.empty()) continue;
        if (key == "parameter_tier") {
            tier = value;
        } else if (key == "parameter_placementid") {
            placement = value;
        } else if (key == "parameter_price" || key == "parameter_pricefloor") {
            std::optional<double> price = ParseDouble(value, UsCulture());
            // Text that is not a number, zero and negative prices are passed over, so they cannot
            // replace a usable price.
            if (price && *price > 0) {
                // A price of "2.5" gives a revenue of 0.0025, while rawPrice keeps the text "2.5"
                // as it came.
                revenue = *price / 1000.0;
                rawPrice = value;
                revenueSource = key == "parameter_price" ? "price" : "floor";
            }
        }
    }
    std::string format;
    // The tier is tested before the event name, so an internal ad in a "Rewarded" event is
    // reported as "CP". An event that matches none of the names, or has no name, ends as "INT".
    if (tier == "Internal")
        format = "CP";
    else if (eventName == "Rewarded")
        format = "RWD";
    else if (eventName == "Banner")
        format = "BAN";
    else if (eventName == "NativeAd")
        format = "NAT";
    else
        format = "INT";
    // Eight decimals with the trailing zeros cut: 0.0025 is written as "0.00250000" and becomes
    // "0.0025".
    std::string revenueText = Format(UsCulture(), "{0:F8}", revenue);
    while (!revenueText.empty() && revenueText.back() == '0') revenueText.pop_back();

    AnalyticsParams view;
    view.Set("af_adrev_ad_type", format);
    view.Set("placement_id", placement);
    view.Set("af_currency", "USD");
    view.Set("af_revenue", revenueText);
    view.Set("revenue_source", revenueSource);
    view.Set("revenue_ac2", rawPrice);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::AppsFlyer, "af_ad_view", view);

    AnalyticsEvent impression;
    impression.Set("ad_format", AnalyticsValue(format));
    impression.Set("ad_unit_name", AnalyticsValue(placement));
    impression.Set("currency", AnalyticsValue(std::string("USD")));
    // Sent as a number, unlike the trimmed text that goes to AppsFlyer.
    impression.Set("value", AnalyticsValue(revenue));
    KivoAnalyticsManager::LogEventWithTypedParameters(AnalyticsServices::Firebase, "ad_impression", impression);
}

// ---- analytics parameter maps

KivoAdManager::StringMap KivoAdManager::GetCurrentAdFlurryParams() {
    StringMap params;
    // AdNet is set for rewarded and interstitial ads, and AdSource for rewarded ones only. Other
    // types send just the display and connection type.
    if (currentDisplayAdType == AdType::Rewarded) {
        params.Set("AdNet", currentRewardedAdNetwork());
        params.Set("AdSource", currentRewardedAdSource());
    } else if (currentDisplayAdType == AdType::Interstitial) {
        params.Set("AdNet", adController ? adController->getLastDisplayAdNetworkName() : std::string());
    }
    params.Set("display_type", std::string(EnumName(currentDisplayAdType)));
    params.Set("connectionType", KivoAnalyticsManager::GetConnectionType());
    return params;
}

KivoAdManager::StringMap KivoAdManager::GetCurrentAdTreasureParams() {
    StringMap params = GetCurrentAdFlurryParams();
    // Without a client there is no list of networks, and an empty string is sent in its place.
    params.Set("last_3_networks", GetLastAdNets().value_or(std::string()));
    return params;
}

KivoAdManager::StringMap KivoAdManager::GetLastAdFlurryParams() {
    StringMap params;
    params.Set("last_display_network", adController ? adController->getLastDisplayAdNetworkName() : std::string());
    // These come from the recorded names first, so they describe the last video that started and
    // not whatever the library would answer now.
    params.Set("LastRewardedAdNetworkName", lastRewardedAdNetwork());
    params.Set("LastRewardedAdSourceName", lastRewardedAdSource());
    params.Set("display_type", std::string(EnumName(currentDisplayAdType)));
    params.Set("connectionType", KivoAnalyticsManager::GetConnectionType());
    return params;
}

KivoAdManager::StringMap KivoAdManager::GetLastAdTreasureParams() {
    StringMap params = GetLastAdFlurryParams();
    params.Set("last_3_networks", GetLastAdNets().value_or(std::string()));
    return params;
}

// ---- identity and library information

std::string KivoAdManager::GetQNXID() {
    if (cachedQNXID.empty()) TryCacheQNXID();
    return cachedQNXID;
}

// Asks the library for the id and, while it is empty, tries again by timer up to a limit.
// Listeners of onQNXIDCached hear the id once on success, or an empty string each time a round of
// tries is given up.
void KivoAdManager::TryCacheQNXID() {
    cachedQNXID = AdControl::getQNXGlobalID();
    if (cachedQNXID.empty()) {
        if (qnxIDCacheTimeAccumulated < qnxIDCacheMaxTime) {
            // One timer serves all tries: it is made on the first, and wound back once it has
            // stopped.
            if (!qnxIDCacheTimer) {
                qnxIDCacheTimer = MakeShared<KivoCountdownTimer>(
                    qnxIDCacheTimerInterval,
                    KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { TryCacheQNXID(); }});
            } else if (qnxIDCacheTimer->currentState() == KivoTimerBase::States::Stop) {
                qnxIDCacheTimer->SetTimerState(KivoTimerBase::States::NotStarted);
                qnxIDCacheTimer->SetTime(qnxIDCacheTimerInterval);
            } else {
                // A wait is already under way, so calls to GetQNXID in the meantime neither start
                // another nor use up the limit.
                return;
            }
            // Each wait that is started adds 1.0, whatever the interval. With a limit of 3, three
            // waits are started, and the next empty answer ends the round.
            qnxIDCacheTimeAccumulated += 1.0f;
            qnxIDCacheTimer->Start();
        } else {
            // Starting again from zero lets a later GetQNXID call begin a new round.
            qnxIDCacheTimeAccumulated = 0.0f;
            if (!onQNXIDCached.empty()) onQNXIDCached(std::string());
        }
    } else if (!hasCachedQNXID) {
        onQNXIDCached(cachedQNXID);
        hasCachedQNXID = true;
    }
}

std::string KivoAdManager::GetDemographicGender() {
    // The library is asked only once its parameters have arrived, and only one time. Until then
    // the cached starting value is returned, and afterwards the answer is kept even if it is
    // empty.
    if (needsAdControlGenderCheck && adController && adParamsReceived()) {
        cachedAdControlGender = adController->getGender();
        needsAdControlGenderCheck = false;
    }
    return cachedAdControlGender;
}

std::string KivoAdManager::GetDemographicAgeRange() {
    if (needsAdControlAgeCheck && adController && adParamsReceived()) {
        cachedAdControlAge = adController->getAgeRange();
        needsAdControlAgeCheck = false;
    }
    return cachedAdControlAge;
}

int KivoAdManager::GetTrackingAuthorizationStatus() const { return AdControl::getTrackingAuthorizationStatus(); }

void KivoAdManager::ShowTrackingPopup() { AdControl::showTrackingPopup(); }

void KivoAdManager::RegisterOnTrackingPopupCompleteCB(OnTrackingPopupCompleteCB callback) {
    // Removing first keeps one entry per callback, so a repeated registration does not run twice.
    onTrackingPopupCompleteCB.Remove(callback);
    onTrackingPopupCompleteCB.Add(std::move(callback));
}

std::string KivoAdManager::GetAdControlVersion() {
    // An optional, so that an empty version counts as an answer and is not asked for again.
    if (!cachedAdControlVersion) cachedAdControlVersion = adController ? adController->getVersion() : std::string();
    return *cachedAdControlVersion;
}

std::optional<std::string> KivoAdManager::GetLastAdNets() {
    // nullopt tells callers that there is no client, as opposed to a client with an empty list.
    if (!adController) return std::nullopt;
    return adController->getLastAdNets();
}

std::string KivoAdManager::GetCachedAdInfo() { return adController ? adController->getCachedAdInfo() : std::string(); }

// Collects details for display or support. "N/A" marks values that need a manager when none
// exists, while an empty string means the manager has nothing to tell.
OrderedMap<std::string, std::string> KivoAdManager::GetAdMetaData() {
    OrderedMap<std::string, std::string> data;
    Ref<KivoAdManager> ads = instance();
    data.Set("Ad Control Version", ads ? ads->GetAdControlVersion() : std::string("N/A"));
    data.Set("Last Ad Networks", ads ? ads->GetLastAdNets().value_or(std::string()) : std::string("N/A"));
    // Not a plain read: while the id is unknown, GetQNXID tries the lookup again and may start its
    // timer.
    data.Set("QNID", ads ? ads->GetQNXID() : std::string("N/A"));
    data.Set("QNES Session ID", QNESManager::instance().GetQNESSessionID());
    return data;
}

// True only if the country code is in the configured list and there is no connection. An empty
// list therefore never restricts anyone, and the connection is checked only for listed countries.
bool KivoAdManager::ShouldShowNoInternetRestriction() const {
    std::string country = KivoUtil::GetCountryCode(false);
    bool restricted = std::find(noInternetRestrictedCountryCodes.begin(), noInternetRestrictedCountryCodes.end(),
                                country) != noInternetRestrictedCountryCodes.end();
    return restricted && !KivoUtil::IsInternetAvailable();
}
