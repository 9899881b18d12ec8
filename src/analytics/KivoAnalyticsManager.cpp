/*
 * Routes analytics events to the sinks whose bits are set in both the call and enabledServices,
 * and manages the start, sessions and saved state of those sinks. The static logging calls reach
 * the single instance, which checks consent, shapes the parameters for each sink and guards each
 * hand-off. Start-up is a chain: DoFirstUpdate asks for the advertising id, its answer runs
 * InitializeSDKManagers, and that releases the callbacks waiting for the services. Ad parameters
 * arrive separately and can switch services off or extend the event lists.
 */
#include "analytics/KivoAnalyticsManager.h"
#include "core/prompts/KivoUserSettings.h"

#include "ads/KivoAdManager.h"
#include "analytics/abtests/KivoABTestManager.h"
#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "analytics/events/TreasureDataManager.h"
#include "analytics/qnes/QNESManager.h"
#include "analytics/sinks/KivoAppsFlyerManager.h"
#include "analytics/sinks/KivoFirebaseAnalyticsManager.h"
#include "connected/crosspromo/KivoCrossPromoGameList.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/env/KivoPlatformSchemeStrings.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoTimeSpan.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/base/Culture.h"
#include "engine/base/Format.h"
#include "engine/base/StringUtil.h"
#include "engine/host/Application.h"
#include "engine/host/Host.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "platform/JavaBridge.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/notifications/KivoNotificationManager.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DateTimeExtensions.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/puzzles/KivoPuzzleManager.h"

namespace {
constexpr std::string_view PARAMETER_PREFIX = "parameter_";
constexpr const char* BREADCRUMB = "[Analytics] ";

// Needs all bits of a combined value: with set 2 and bit 6, 2 & 6 is 2, not 6, so the answer is
// false.
bool Has(int set, int bit) { return (set & bit) == bit; }

// Leaves a key that already has the prefix alone, so "level" and "parameter_level" both end as
// "parameter_level".
std::string Prefixed(const std::string& key) {
    return key.starts_with(PARAMETER_PREFIX) ? key : std::string(PARAMETER_PREFIX) + key;
}

// Runs one sink hand-off; a sink's failure must not keep the event from the others.
template <class F>
void Guard(F&& f) {
    // Catches what derives from std::exception; anything else thrown still leaves the function.
    try {
        f();
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}
}  // namespace

REFLECT(KivoAnalyticsManager) {
    r.Field("defaultBlockedAnalyticsEvents", &KivoAnalyticsManager::defaultBlockedAnalyticsEvents);
    r.Field("treasureDataManager", &KivoAnalyticsManager::treasureDataManager);
    r.Field("defaultTreasureDataDatabases", &KivoAnalyticsManager::defaultTreasureDataDatabases);
    r.Field("defaultTreasureDataTables", &KivoAnalyticsManager::defaultTreasureDataTables);
    r.Field("firebaseAnalyticsManager", &KivoAnalyticsManager::firebaseAnalyticsManager);
    r.Field("appsFlyerManager", &KivoAnalyticsManager::appsFlyerManager);
}

// The multicast exists from the start because RequestAdvertisingID adds to it without a null
// check.
KivoAnalyticsManager::KivoAnalyticsManager() : onAdvertisingInfoReady(std::make_unique<Multicast<void()>>()) {}
KivoAnalyticsManager::~KivoAnalyticsManager() = default;

void KivoAnalyticsManager::OnCreated() {
    RegisterSingleton();
    // Created here so that LoadMyData and CheckSessionChanged find it; both skip the conversion
    // counts when it is null.
    conversionAnalytics_ = CreateConversionAnalytics();
    DesktopAnalyticsPlugins::Install();
    JavaBridge::SetReceiver(DesktopAnalyticsPlugins::ADVERTISING_ID_RECEIVER,
                            {this, [this](const std::string& method, const std::string& text) {
                                 if (method == DesktopAnalyticsPlugins::ADVERTISING_ID_METHOD)
                                     OnDeviceAdvertisingId(text);
                             }});
}

void KivoAnalyticsManager::OnDestroyed() {
    // The receiver's handler points at this object, so it is taken out before the object goes.
    JavaBridge::RemoveReceiver(DesktopAnalyticsPlugins::ADVERTISING_ID_RECEIVER);
}

std::unique_ptr<KivoConversionValueAnalytics> KivoAnalyticsManager::CreateConversionAnalytics() {
    return std::make_unique<KivoConversionValueAnalytics>();
}

// Empty text while the field is unset; the same holds for the table name below.
std::string KivoAnalyticsManager::defaultDatabase() const {
    return defaultTreasureDataDatabases ? defaultTreasureDataDatabases->value() : std::string();
}
std::string KivoAnalyticsManager::defaultTable() const {
    return defaultTreasureDataTables ? defaultTreasureDataTables->value() : std::string();
}

KivoFirebaseAnalyticsManager* KivoAnalyticsManager::FirebaseAnalyticsManager() const {
    return firebaseAnalyticsManager ? firebaseAnalyticsManager.get() : nullptr;
}

// ---- the gate

bool KivoAnalyticsManager::ShouldFilterOutEvent(const std::string& eventName) const {
    auto in = [&](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), eventName) != list.end();
    };
    // A remote block wins over everything. A remote allow lifts a default block and nothing more:
    // a name on both remote lists is blocked, a name on the default and the allowed list goes out.
    if (in(remoteBlockedAnalyticsEvents)) return true;
    return in(defaultBlockedAnalyticsEvents) && !in(remoteAllowedAnalyticsEvents);
}

// Adds the player and device columns to an event; InitializeSDKManagers passes it to the
// event-data manager as a callback. Each call uses up one sequence number, so an extra call for
// the same event would leave a gap in eventsequence. Where a source is absent, some columns are
// left out and others get null or a fallback.
void KivoAnalyticsManager::PopulatePlayerData(AnalyticsEvent& event) {
    // By the clock reading alone: a session date read back from storage has lost its kind, and
    // the same moment must give the same number in every run.
    auto seconds = [](const DateTime& d) { return DateTimeExtensions::SecondsSinceEpoch(d); };
    // The id and date go out as a pair; without an earlier session id neither is sent.
    if (treasureDataManager && !treasureDataManager->previousSessionID().empty()) {
        event.Set("previous_session_id", treasureDataManager->previousSessionID());
        event.Set("previous_session_date", seconds(treasureDataManager->previousSessionDate()));
    }
    if (treasureDataManager && treasureDataManager->firstSessionDate() != DateTime::MinValue)
        event.Set("first_time_played", seconds(treasureDataManager->firstSessionDate()));
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    event.Set("initial_install_version",
              game && game->oldestAppVersionRan ? AnalyticsValue(*game->oldestAppVersionRan) : AnalyticsValue());
    event.Set("eventsequence", int32_t{eventSequenceNumber++});
    int width = 0, height = 0;
    // Without a host both sizes stay 0, and 0 < 0 is false, so the orientation reads portrait; a
    // square screen does too.
    if (Host* host = Host::instance()) width = host->width(), height = host->height();
    event.Set("device_orientation", std::string(height < width ? "landscape" : "portrait"));
    event.Set("device_width", int32_t{width});
    event.Set("device_height", int32_t{height});
    event.Set("device_ram", int32_t{KivoUtil::GetDeviceRAMSize()});
    event.Set("device_is_tablet", std::string(KivoUtil::IsDeviceTablet() ? "tablet" : "phone"));
    event.Set("localtime", KivoDateTime::Now().ToString("G", Culture::Invariant()));
    event.Set("game_version", KivoUtil::versionFull());
    using Designation = KivoUserDataRightsFlags::UserDataRightsDesignation;
    switch (KivoUserDataRightsFlags::currentUserDataRightsDesignation) {
        case Designation::CCPA:
            event.Set("data_rights",
                      std::string(KivoUserDataRightsFlags::CCPA_HasUserOptedOut() ? "CCPAOptOut" : "CCPAOptIn"));
            break;
        case Designation::GDPR:
            event.Set("data_rights", std::string("GDPRConsent"));
            break;
        default:
            event.Set("data_rights", std::string("ROWConsent"));
            break;
    }
    // Settings may be null: the prompt column then reads false, while the popup column at the end
    // is left out.
    const KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    event.Set("parameter_game_over_prompt_enabled", settings && settings->outOfMovesDetectionEnabled);
    if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
        daily && daily->lastDailyChallengeDealtAtTime != DateTime())
        event.Set("last_daily_challenge_date", seconds(daily->lastDailyChallengeDealtAtTime));
    if (Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance();
        puzzles && game && game->PuzzleFeaturesEnabled()) {
        event.Set("puzzle_backgroundsunlocked", puzzles->GetNumPuzzlesCompleted());
        event.Set("puzzle_piecesearned", puzzles->GetNumPiecesEarned());
    }
    event.Set("setting_seasonalprompt", std::string(game && game->seasonalPromptNotificationsEnabled() ? "On" : "Off"));
    if (game) {
        event.Set("migrated_user", game->isMigratedNativeUser);
        if (game->isMigratedNativeUser) {
            event.Set("migrated_version", game->migratedVersion);
            event.Set("migrated_date", seconds(game->migratedDate));
        }
    }
    if (Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance())
        library->PopulatePlayerData(event);
    // Each feature adds its own columns, and one that is not available adds none. instance() is
    // dereferenced straight after IsFeatureAvailable, so that check must stay in front.
    if (KivoWeeklyEventsManager::IsFeatureAvailable()) KivoWeeklyEventsManager::instance()->PopulatePlayerData(event);
    if (KivoHolidayEventsManager::IsFeatureAvailable()) KivoHolidayEventsManager::instance()->PopulatePlayerData(event);
    if (KivoTravelEventsManager::IsFeatureAvailable()) KivoTravelEventsManager::instance()->PopulatePlayerData(event);
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable())
        KivoTravelSouvenirEventsManager::instance()->PopulatePlayerData(event);
    if (KivoBrainTrainingEventsManager::IsFeatureAvailable())
        KivoBrainTrainingEventsManager::instance()->PopulatePlayerData(event);
    if (KivoJigsawEventsManager::IsFeatureAvailable()) KivoJigsawEventsManager::instance()->PopulatePlayerData(event);
    if (Ref<KivoABTestManager> tests = KivoABTestManager::instance()) tests->PopulatePlayerData(event);
    if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance()) {
        // This manager fills a plain text map instead of the event, so its columns are copied over
        // one by one.
        std::map<std::string, std::string> columns;
        goals->PopulatePlayerData(&columns);
        for (auto& [key, value] : columns) event.Set(key, value);
    }
    if (appsFlyerManager) event.Set("AppsFlyerId", appsFlyerManager->GetAppsFlyerId());
    // Until OnDeviceAdvertisingId has stored an id, the column reads n/a and the tracking columns
    // below are left out.
    event.Set("idfa", advertisingID.empty() ? std::string("n/a") : advertisingID);
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (ads) {
        if (std::string gender = ads->GetDemographicGender(); !gender.empty()) event.Set("demo_gender_2", gender);
        if (std::string age = ads->GetDemographicAgeRange(); !age.empty()) event.Set("demo_age_range_2", age);
    }
    if (!advertisingID.empty()) {
        event.Set("limit_ad_tracking", !advertisingTrackingLimited);
        if (ads) event.Set("ad_user_tracking_status", int32_t{ads->GetTrackingAuthorizationStatus()});
    }
    event.Set("device_isandroidgo", KivoUtil::IsAndroidGoDevice());
    if (std::string id = KivoUtil::GetAndroidID(); !id.empty()) event.Set("device_id", id);
    event.Set("td_locale_country", KivoUtil::GetCountryCode(false));
    event.Set("td_locale_lang", KivoUtil::GetLocaleLanguageCode());
    if (ads) event.Set("qn_global_id", ads->GetQNXID());
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        event.Set("settings_notifications_enabled", notifications->localNotificationsEnabled());
    if (settings) event.Set("setting_event_popup", std::string(settings->eventsEnabled ? "On" : "Off"));
}

void KivoAnalyticsManager::ReportFirebaseUserProperties() {
    if (Ref<KivoABTestManager> tests = KivoABTestManager::instance()) tests->ReportFirebaseUserProperties();
}

std::string KivoAnalyticsManager::GetRetentionEventNameForIndex(int index) const {
    return index >= 0 && index < 7 ? RETENTION_EVENT_NAMES[index] : "";
}

// SaveMyData and LoadMyData both build their keys here. Renaming a retention event changes its
// key, so a flag saved under the old name would be read as not fired.
std::string KivoAnalyticsManager::GetRetentionEventSaveKeyForIndex(int index) const {
    return "KOCHAVA_RETENTION_" + GetRetentionEventNameForIndex(index);
}

// Sends a retention event on a call where the days since install equal its target. A target day
// without a call is not made up later, since the test is for equality, not for having passed the
// day.
void KivoAnalyticsManager::FireDailyAnalyticsEvents(const KivoTimeSpan& timeSinceInstall, const KivoTimeSpan&,
                                                    const KivoTimeSpan&) {
    double days = timeSinceInstall.spanBetweenDates.totalDays();
    for (int i = 0; i < 7; ++i) {
        double target = RETENTION_EVENT_DAYS[i];
        // Equality with room for rounding: for a target of 7 the limit is about 0.000007, so 7.0
        // days pass and 7.01 do not. The tiny second term keeps the limit above 0 when both values
        // are 0, where 0 >= 0 would skip a match.
        double tolerance = std::max(1e-6 * std::max(std::abs(days), target), 8.0 * std::numeric_limits<float>::min());
        if (retentionEventFired[i] || std::abs(days - target) >= tolerance) continue;
        retentionEventFired[i] = true;
        std::string name = GetRetentionEventNameForIndex(i);
        LogFirebaseAnalyticsEvent(name, AnalyticsParams{});
        LogAppsFlyerEvent(name, AnalyticsParams{});
    }
}

// Limits the early events to the first 48 hours after a fresh install; exactly 48 hours still
// passes. An install date of MinValue, or no game manager, skips the time test and leaves the
// choice to the flag.
bool KivoAnalyticsManager::ShouldSendEventsForEHMI(int index) const {
    if (index < 0 || index >= EHMI_EVENT_COUNT) return false;
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) {
        if (game->freshInstallDateTime != DateTime::MinValue &&
            KivoDateTime::Now() - game->freshInstallDateTime > TimeSpan::FromHours(48))
            return false;
    }
    return EHMIEventFlags[index];
}

// Character i sets flag i, and a character other than 1 clears it. "101" sets flags 0 and 2 and
// clears 1; flags past the end of the text keep their values, and extra characters are ignored.
void KivoAnalyticsManager::ReadEHMIFlags(const std::string& text) {
    for (size_t i = 0; i < text.size() && i < EHMI_EVENT_COUNT; ++i) EHMIEventFlags[i] = text[i] == '1';
}

namespace {
// The event name doubles as the name of its single parameter.
void SendEarlyEvent(KivoAnalyticsManager& m, const std::string& name, const std::string& value) {
    m.LogFirebaseAnalyticsEvent(name, name, value);
    m.LogAppsFlyerEvent(name, name, value);
}
}  // namespace

// With thresholds of, say, 5 and 10, counts 5 to 9 send the middle event and 10 or more the high
// one; a first report of 12 sends the high event alone. The sent flags are saved, so a later run
// does not repeat them.
void KivoAnalyticsManager::FireGamesPlayedEvent(int gamesPlayed) {
    if (gamesPlayed >= GetNumGamesDealtMedBucketThreshold() && gamesPlayed < GetNumGamesDealtHighBucketThreshold() &&
        ShouldSendEventsForEHMI(0) && !gamesDealtMedEventSent) {
        gamesDealtMedEventSent = true;
        SendEarlyEvent(*this, "games_dealt_med_bucket", "1");
    } else if (gamesPlayed >= GetNumGamesDealtHighBucketThreshold() && ShouldSendEventsForEHMI(1) &&
               !gamesDealtHighEventSent) {
        gamesDealtHighEventSent = true;
        SendEarlyEvent(*this, "games_dealt_high_bucket", "1");
    }
}

// Keeps no sent flag, so each win reports while flag 2 is on and the time window is open.
void KivoAnalyticsManager::FireGamesWonEvent() {
    if (ShouldSendEventsForEHMI(2)) SendEarlyEvent(*this, "games_won_bin", "1");
}

void KivoAnalyticsManager::FireDailyChallengeOptInEvent() {
    if (!ShouldSendEventsForEHMI(3) || dailyChallengeOptInEventSent) return;
    dailyChallengeOptInEventSent = true;
    SendEarlyEvent(*this, "daily_challenge_bin", "1");
}

// Crown counts other than 1 and 2 send nothing; the value is the count as text.
void KivoAnalyticsManager::FireDailyChallengeCrownCompletedEvent(int crownsEarned) {
    if (ShouldSendEventsForEHMI(4) && (crownsEarned == 1 || crownsEarned == 2))
        SendEarlyEvent(*this, "daily_challenge_num", Format("{0}", crownsEarned));
}

// Just this one popup name gets the extra columns; other names return the parameters unchanged.
AnalyticsParams KivoAnalyticsManager::AddJigsawAnalyticsParams(AnalyticsParams params, const std::string& popupName) {
    if (popupName == "JigsawEventFirstPrompt" && KivoJigsawEventsManager::IsFeatureAvailable())
        for (auto& [key, value] : KivoJigsawEventsManager::instance()->CreateJigsawAnalyticsParams())
            params.Set(key, value);
    return params;
}

// ---- the event path

void KivoAnalyticsManager::LogEvent(int services, const std::string& eventName, const AnalyticsParams* parameters) {
    // A call made while there is no instance is dropped without an error.
    if (auto manager = instance()) {
        manager->LogEventInstance(services, eventName, parameters);
    }
}

void KivoAnalyticsManager::LogEvent(int services, const std::string& eventName, const std::string& key1,
                                    const std::string& value1) {
    AnalyticsParams p;
    p.Add(key1, value1);
    LogEvent(services, eventName, &p);
}

void KivoAnalyticsManager::LogEvent(int services, const std::string& eventName, const std::string& key1,
                                    const std::string& value1, const std::string& key2, const std::string& value2) {
    AnalyticsParams p;
    p.Add(key1, value1);
    p.Add(key2, value2);
    LogEvent(services, eventName, &p);
}

void KivoAnalyticsManager::LogEvent(int services, const std::string& eventName, const std::string& key1,
                                    const std::string& value1, const std::string& key2, const std::string& value2,
                                    const std::string& key3, const std::string& value3) {
    AnalyticsParams p;
    p.Add(key1, value1);
    p.Add(key2, value2);
    p.Add(key3, value3);
    LogEvent(services, eventName, &p);
}

void KivoAnalyticsManager::LogEventWithTypedParameters(int services, const std::string& eventName,
                                                       const AnalyticsEvent& parameters) {
    if (auto manager = instance()) manager->LogTypedInstance(services, eventName, parameters);
}

// Passes the event on and learns how many columns were added, as a size hint for the next Reserve.
// With 3 caller parameters and 43 entries after logging, 40 were added, and the next event with 3
// parameters reserves 43. The hint keeps the largest count seen.
void KivoAnalyticsManager::HandToTreasureData(AnalyticsEventRef event, size_t callerCount) {
    if (!Has(enabledServices, TreasureData) || !treasureDataManager) return;
    Guard([&] {
        treasureDataManager->LogEvent(defaultDatabase(), defaultTable(), event);
        int added = static_cast<int>(event->size()) - static_cast<int>(callerCount);
        baseTreasureParameterDictionarySize = std::max(baseTreasureParameterDictionarySize, added);
    });
    // Outside the guard, so the session check runs even when the hand-off threw a standard
    // exception.
    CheckSessionChanged();
}

// Sends text parameters to each chosen sink, and each gets its own form: prefixed keys in a new
// event for the event data, a copy with plain keys for Firebase, the caller's own parameters for
// AppsFlyer.
void KivoAnalyticsManager::LogEventInstance(int services, const std::string& eventName,
                                            const AnalyticsParams* parameters) {
    // Stands before all sinks, so a blocked name also leaves no breadcrumb.
    if (consentWithdrawn_ || ShouldFilterOutEvent(eventName)) return;
    size_t count = parameters ? parameters->size() : 0;
    if (Has(enabledServices, TreasureData) && Has(services, TreasureData)) {
        auto event = MakeShared<AnalyticsEvent>();
        event->Reserve(count + static_cast<size_t>(baseTreasureParameterDictionarySize));
        if (parameters)
            for (auto& [key, value] : *parameters) event->Set(Prefixed(key), value);
        // The name travels as a column. Caller keys carry the prefix, so none can clash with this
        // one.
        event->Set("td_session_event", eventName);
        HandToTreasureData(event, count);
    }
    if (Has(enabledServices, Firebase) && Has(services, Firebase)) {
        Guard([&] {
            if (!firebaseAnalyticsManager) return;
            AnalyticsEvent copy;
            if (parameters)
                for (auto& [key, value] : *parameters) copy.Set(key, value);
            // The caller's null stays null here instead of becoming an empty set.
            firebaseAnalyticsManager->LogEvent(eventName, parameters ? &copy : nullptr);
        });
    }
    if (Has(enabledServices, AppsFlyer) && Has(services, AppsFlyer)) {
        Guard([&] {
            if (appsFlyerManager) appsFlyerManager->LogEvent(eventName, parameters);
        });
    }
    KivoLogger::LogToCrashReporter(BREADCRUMB + eventName);
}

// Keeps the value types for the event-data and Firebase sinks, then hands the event on as text to
// LogEventInstance when the Flurry bit is set.
void KivoAnalyticsManager::LogTypedInstance(int services, const std::string& eventName,
                                            const AnalyticsEvent& parameters) {
    if (consentWithdrawn_) return;
    if (Has(enabledServices, TreasureData) && Has(services, TreasureData)) {
        auto event = MakeShared<AnalyticsEvent>();
        // One slot more than the parameters, for td_session_event.
        event->Reserve(parameters.size() + 1);
        for (auto& [key, value] : parameters) event->Set(Prefixed(key), value);
        event->Set("td_session_event", eventName);
        HandToTreasureData(event, parameters.size());
    }
    // Handled above; left in, LogEventInstance would send the event a second time. Firebase is
    // masked off below for the same reason.
    services &= ~TreasureData;
    if (Has(enabledServices, Firebase) && Has(services, Firebase)) {
        Guard([&] {
            if (firebaseAnalyticsManager) firebaseAnalyticsManager->LogEvent(eventName, &parameters);
        });
    }
    // Without the Flurry bit the work ends here, so the breadcrumb is written now; otherwise that
    // is left to LogEventInstance.
    if (!Has(services, Flurry)) {
        KivoLogger::LogToCrashReporter(BREADCRUMB + eventName);
        return;
    }
    AnalyticsParams text;
    for (auto& [key, value] : parameters) text.Set(key, AnalyticsValueToText(value));
    LogEventInstance(services & ~Firebase, eventName, &text);
}

// Counts a new session when the id differs from the last one seen. The client's id is preferred,
// the manager's is the fallback. SaveMyData keeps the counter but not the last id, so the first id
// found in a run counts as a change: a saved 4 becomes 5.
void KivoAnalyticsManager::CheckSessionChanged() {
    std::string id = DesktopEventDataClient::shared().GetSessionId();
    if (id.empty() && treasureDataManager) id = treasureDataManager->currentSessionID();
    if (id.empty() || id == lastKnownSessionID) return;
    ++sessionHasChangedCounter;
    lastKnownSessionID = id;
    // Reports the running total, not a step of one.
    if (conversionAnalytics_)
        conversionAnalytics_->LogEvent(KivoConversionEventType::Sessions, sessionHasChangedCounter);
}

void KivoAnalyticsManager::LogTreasureDataEvent(AnalyticsEventRef event, TDSuccessCallback onSuccess,
                                                TDErrorCallback onError) {
    LogTreasureDataEvent(defaultDatabase(), defaultTable(), std::move(event), std::move(onSuccess), std::move(onError));
}

void KivoAnalyticsManager::LogTreasureDataEvent(const std::string& database, const std::string& table,
                                                AnalyticsEventRef event, TDSuccessCallback onSuccess,
                                                TDErrorCallback onError) {
    // Returns without calling either callback when the service is off. Keys are passed on as
    // given, without the prefix.
    if (!Has(enabledServices, TreasureData) || !treasureDataManager) return;
    treasureDataManager->LogEvent(database, table, std::move(event), std::move(onSuccess), std::move(onError));
}

// Goes straight to the sink without consulting the event lists. Withdrawn consent still stops it,
// because that clears the service bit.
void KivoAnalyticsManager::LogFirebaseAnalyticsEvent(const std::string& eventName, const AnalyticsEvent& parameters) {
    if (Has(enabledServices, Firebase) && firebaseAnalyticsManager)
        firebaseAnalyticsManager->LogEvent(eventName, &parameters);
}

void KivoAnalyticsManager::LogFirebaseAnalyticsEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    AnalyticsEvent copy;
    for (auto& [key, value] : parameters) copy.Set(key, value);
    LogFirebaseAnalyticsEvent(eventName, copy);
}

void KivoAnalyticsManager::LogFirebaseAnalyticsEvent(const std::string& eventName, const std::string& key,
                                                     const std::string& value) {
    AnalyticsEvent copy;
    copy.Set(key, value);
    LogFirebaseAnalyticsEvent(eventName, copy);
}

void KivoAnalyticsManager::LogAppsFlyerEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    if (Has(enabledServices, AppsFlyer) && appsFlyerManager) appsFlyerManager->LogEvent(eventName, &parameters);
}

void KivoAnalyticsManager::LogAppsFlyerEvent(const std::string& eventName, const std::string& key,
                                             const std::string& value) {
    AnalyticsParams p;
    p.Add(key, value);
    LogAppsFlyerEvent(eventName, p);
}

// The flag is saved under QNID_Sent_Key, so later runs skip the event as well.
void KivoAnalyticsManager::LogAppsFlyerOneTimeEventForQNID() {
    if (appsFlyerQNIDEventSent) return;
    LogAppsFlyerEvent("QNID_Set", AnalyticsParams{});
    appsFlyerQNIDEventSent = true;
}

// True when every listed service is on; an empty list gives false rather than counting as
// fulfilled.
bool KivoAnalyticsManager::AreAnalyticsServicesEnabled(const std::vector<AnalyticsServices>& services) const {
    if (services.empty()) return false;
    for (auto s : services)
        if (!Has(enabledServices, s)) return false;
    return true;
}

AnalyticsParams KivoAnalyticsManager::GetPopupShownParams(const std::string& popupName) {
    AnalyticsParams p;
    p.Add("popup_name", popupName);
    return AddJigsawAnalyticsParams(std::move(p), popupName);
}

AnalyticsParams KivoAnalyticsManager::GetPopupClickedParams(const std::string& popupName,
                                                            const std::string& optionName) {
    AnalyticsParams p;
    p.Add("popup_name", popupName);
    p.Add("popup_option", optionName);
    return AddJigsawAnalyticsParams(std::move(p), popupName);
}

void KivoAnalyticsManager::FirePopupShownEvent(const std::string& popupName) {
    // The instance is needed to build the parameters as well, so without one nothing is built or
    // sent.
    if (auto m = instance()) LogEvent(FlurryAndTD, "PopupShown", m->GetPopupShownParams(popupName));
}

void KivoAnalyticsManager::FirePopupClickedEvent(const std::string& popupName, const std::string& optionName) {
    if (auto m = instance()) LogEvent(FlurryAndTD, "PopupClicked", m->GetPopupClickedParams(popupName, optionName));
}

// This and the getters after it answer with empty text or false while their manager is unset,
// which for the event-data manager includes the time after InitializeSDKManagers has dropped it.
std::string KivoAnalyticsManager::GetTreasureDataUUID() const {
    return treasureDataManager ? treasureDataManager->treasureDataUUID() : std::string();
}
std::string KivoAnalyticsManager::GetTreasureDataSessionID() const {
    return treasureDataManager ? treasureDataManager->currentSessionID() : std::string();
}
bool KivoAnalyticsManager::TreasureDataIsInitialized() const {
    return treasureDataManager && treasureDataManager->IsInitialized();
}
std::string KivoAnalyticsManager::GetFirebaseAnalyticsID() const {
    return firebaseAnalyticsManager ? firebaseAnalyticsManager->instanceId : std::string();
}
std::string KivoAnalyticsManager::GetAppsFlyerId() const {
    return appsFlyerManager ? appsFlyerManager->GetAppsFlyerId() : std::string();
}
bool KivoAnalyticsManager::IsAppsFlyerInitialized() const {
    return appsFlyerManager && appsFlyerManager->isInitialized();
}

// ---- uploads

void KivoAnalyticsManager::SendQueuedEvents() {
    if (Has(enabledServices, TreasureData) && treasureDataManager) treasureDataManager->SendQueuedEvents();
}

void KivoAnalyticsManager::OnQuit() { SendQueuedEvents(); }

void KivoAnalyticsManager::StopForWithdrawnConsent() {
    // The flag is kept beside the cleared bits because pause, resume and the methods that start or
    // send expensive events test it and not the bits.
    consentWithdrawn_ = true;
    // Services are only ever switched off in a run, so none comes back before the next launch.
    enabledServices = 0;
    if (treasureDataManager) treasureDataManager->setEnabled(false);
}

void KivoAnalyticsManager::StartSendingExpensiveEvents() {
    if (!treasureDataManager || consentWithdrawn_) return;
    // The flush time is reset before sending is switched on, so the new value is in place when it
    // starts.
    treasureDataManager->ResetFlushTimeTo(1.5f);
    treasureDataManager->setEnabled(true);
}

void KivoAnalyticsManager::StopSendingExpensiveEvents() {
    if (treasureDataManager) treasureDataManager->setEnabled(false);
}

void KivoAnalyticsManager::SendExpensiveEventsImmediate() {
    if (treasureDataManager && !consentWithdrawn_) treasureDataManager->SendQueuedEvents();
}

// ---- advertising id

void KivoAnalyticsManager::RequestAdvertisingID(OnAnalyticsSDKInitialized callback) {
    // Added before the request, so an answer that comes during the call still finds the callback.
    // One answer runs all callbacks gathered so far.
    onAdvertisingInfoReady->Add(std::move(callback));
    JavaBridge::CallStatic(DesktopAnalyticsPlugins::UTILS_CLASS, "RequestDeviceAdvertisingId");
}

void KivoAnalyticsManager::RefreshAdvertisingIDAsync(OnAnalyticsSDKInitialized callback) {
    // A new multicast drops the callbacks still waiting, so the next answer runs this one and not
    // those of an older request.
    onAdvertisingInfoReady = std::make_unique<Multicast<void()>>();
    RequestAdvertisingID(std::move(callback));
}

// Runs now when the id has arrived, otherwise waits for the end of InitializeSDKManagers. An unset
// callback is ignored.
void KivoAnalyticsManager::AddCallbackForAdvertisingIdFetched(OnAnalyticsSDKInitialized callback) {
    if (!callback.isSet()) return;
    if (isAdvertisingIDReady)
        callback();
    else
        onSDKsInitialized.Add(std::move(callback));
}

void KivoAnalyticsManager::OnDeviceAdvertisingId(const std::string& id) {
    // A platform that cannot say whether the user limits ad tracking is taken to limit it: the id
    // then goes nowhere it could be refused.
    bool limited = true;
    try {
        limited = JavaBridge::CallStatic(DesktopAnalyticsPlugins::UTILS_CLASS, "IsLimitAdTrackingEnabled").AsBool();
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
    // The id, the limit and the ready flag are stored before the listeners run, so that they and
    // the callbacks released by InitializeSDKManagers see the new values.
    advertisingID = id.empty() ? ZERO_ADVERTISING_ID : id;
    advertisingTrackingLimited = limited;
    isAdvertisingIDReady = true;
    // Take the event out first: a listener may ask for a new one.
    auto ready = std::move(onAdvertisingInfoReady);
    onAdvertisingInfoReady = std::make_unique<Multicast<void()>>();
    if (ready) (*ready)();
}

// ---- start of the services

void KivoAnalyticsManager::InitializeSDKManagers() {
    // An unset manager or a switched-off service loses its bit, and the logging methods then pass
    // it over.
    if (!appsFlyerEnabled || !appsFlyerManager)
        enabledServices &= ~AppsFlyer;
    else
        appsFlyerManager->Initialize();
    if (!treasureDataEnabled || !treasureDataManager) {
        // Dropping the manager too makes the later null checks fail, so sessions, queued sends and
        // saving skip it.
        treasureDataManager = {};
        enabledServices &= ~TreasureData;
    }
    if (Has(enabledServices, TreasureData)) {
        // Set before Initialize, so the manager starts with the traffic choice in place.
        treasureDataManager->SetAnalyticsTrafficEnabled(treasureDataTrafficEnabled);
        treasureDataManager->Initialize(
            defaultDatabase(), defaultTable(), [this](AnalyticsEvent& event) { PopulatePlayerData(event); }, true,
            false);
    }
    if (!firebaseAnalyticsEnabled || !firebaseAnalyticsManager)
        enabledServices &= ~Firebase;
    else
        firebaseAnalyticsManager->Initialize();
    if (!onSDKsInitialized.empty()) {
        // The list is emptied before the calls, so each listener runs once even if the advertising
        // id is requested again and this method runs a second time.
        auto listeners = std::move(onSDKsInitialized);
        onSDKsInitialized = {};
        listeners();
    }
}

// Adds to the list without clearing it. Pieces are trimmed and blank ones dropped: "a, ,b" adds
// "a" and "b".
void KivoAnalyticsManager::AppendNames(const std::string& text, std::vector<std::string>& into) {
    for (auto& piece : Str::Split(text, ',', Str::SplitOptions::TrimRemoveEmpty)) into.push_back(piece);
}

// Applies the remote settings. A false value clears the service bit at once; a true value does not
// set it again, but is saved and read at the next start. A key without a value counts as true, so
// a service has to be turned off explicitly.
void KivoAnalyticsManager::OnAdParamsReady() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return;
    treasureDataEnabled = ads->GetAdParamBool("treasuredata", true);
    treasureDataTrafficEnabled = ads->GetAdParamBool("TDAnalyticsTrafficEnabled", true);
    if (!treasureDataEnabled) enabledServices &= ~TreasureData;
    firebaseAnalyticsEnabled = ads->GetAdParamBool("firebaseAnalytics", true);
    if (!firebaseAnalyticsEnabled) enabledServices &= ~Firebase;
    appsFlyerEnabled = ads->GetAdParamBool("appsflyer", true);
    if (!appsFlyerEnabled) enabledServices &= ~AppsFlyer;
    // When the parameter is missing, the built-in default text is parsed instead.
    ReadEHMIFlags(ads->GetAdParamString("KochavaEHMI", EMHIEventsDefaultAdParamsValue()));
    AppendNames(ads->GetAdParamString(REMOTE_ANALYTICS_ALLOWED_KEY, ""), remoteAllowedAnalyticsEvents);
    AppendNames(ads->GetAdParamString(REMOTE_ANALYTICS_BLOCKED_KEY, ""), remoteBlockedAnalyticsEvents);
}

void KivoAnalyticsManager::DoFirstUpdate() {
    try {
        // The services start from the answer to this request, not from here. A failed request is
        // logged, and the ad-parameter callback below is still registered.
        RequestAdvertisingID({this, &KivoAnalyticsManager::InitializeSDKManagers});
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, &KivoAnalyticsManager::OnAdParamsReady});
    KivoCrossPromoGameList::SendInstalledGameCheckEvent();
}

// ---- pause and resume

void KivoAnalyticsManager::OnAppPause() {
    if (consentWithdrawn_) return;
    if (treasureDataManager) treasureDataManager->EndSession(defaultDatabase(), defaultTable());
    QNESManager::instance().EndSession();
    KivoLogger::LogToCrashReporter("[Analytics] App was paused");
}

void KivoAnalyticsManager::OnAppResume() {
    if (consentWithdrawn_) return;
    if (treasureDataManager) {
        // Events still queued are sent before the new session opens.
        treasureDataManager->SendQueuedEvents();
        treasureDataManager->StartSession(defaultDatabase(), defaultTable());
    }
    QNESManager::instance().StartSession();
    KivoLogger::LogToCrashReporter("[Analytics] App was resumed");
}

std::string KivoAnalyticsManager::GetConnectionType() {
    switch (Application::internetReachability()) {
        case NetworkReachability::NotReachable:
            return "notreachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "mobile";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "wireless";
    }
    // Reached for a value outside the three cases.
    return "";
}

// ---- save and load

void KivoAnalyticsManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool("TreasureDataEnabled", treasureDataEnabled);
    writer.SetBool("TreasureDataTrafficEnabled", treasureDataTrafficEnabled);
    // The manager stores its own data outside this writer, which is why none is passed.
    if (treasureDataManager) treasureDataManager->SaveData();
    writer.SetBool("FirebaseAnalyticsEnabled", firebaseAnalyticsEnabled);
    writer.SetBool("AppsFlyerEnabled", appsFlyerEnabled);
    writer.SetBool("QNID_Sent_Key", appsFlyerQNIDEventSent);
    // Keys come from the event names, so this loop and the one in LoadMyData must run over the
    // same 7 indexes.
    for (int i = 0; i < 7; ++i) writer.SetBool(GetRetentionEventSaveKeyForIndex(i), retentionEventFired[i]);
    writer.SetBool("KochavaEHMI_GamesDealtMed", gamesDealtMedEventSent);
    writer.SetBool("KochavaEHMI_GamesDealtHigh", gamesDealtHighEventSent);
    writer.SetBool("KochavaEHMI_DC_OptIn", dailyChallengeOptInEventSent);
    writer.SetInt("session_changed_counter_key", sessionHasChangedCounter);
    if (conversionAnalytics_) conversionAnalytics_->SaveMyData(writer);
    writer.SetString("ua_campaign", uaCampaign);
    writer.SetString("ua_source", uaSource);
}

void KivoAnalyticsManager::LoadMyData(KivoIStorageReader& reader) {
    // Without saved data the service switches read as on and the retention flags as not fired.
    treasureDataEnabled = reader.GetBool("TreasureDataEnabled", true);
    treasureDataTrafficEnabled = reader.GetBool("TreasureDataTrafficEnabled", true);
    if (treasureDataManager) treasureDataManager->LoadData();
    firebaseAnalyticsEnabled = reader.GetBool("FirebaseAnalyticsEnabled", true);
    appsFlyerEnabled = reader.GetBool("AppsFlyerEnabled", true);
    appsFlyerQNIDEventSent = reader.GetBool("QNID_Sent_Key", false);
    for (int i = 0; i < 7; ++i) retentionEventFired[i] = reader.GetBool(GetRetentionEventSaveKeyForIndex(i), false);
    // These three fall back to the value already in the field, so a missing key changes nothing.
    gamesDealtMedEventSent = reader.GetBool("KochavaEHMI_GamesDealtMed", gamesDealtMedEventSent);
    gamesDealtHighEventSent = reader.GetBool("KochavaEHMI_GamesDealtHigh", gamesDealtHighEventSent);
    dailyChallengeOptInEventSent = reader.GetBool("KochavaEHMI_DC_OptIn", dailyChallengeOptInEventSent);
    // Restored so that CheckSessionChanged goes on counting from the earlier runs.
    sessionHasChangedCounter = reader.GetInt("session_changed_counter_key", 0);
    if (conversionAnalytics_) conversionAnalytics_->LoadMyData(reader);
    uaCampaign = reader.GetString("ua_campaign", uaCampaign);
    uaSource = reader.GetString("ua_source", uaSource);
}
