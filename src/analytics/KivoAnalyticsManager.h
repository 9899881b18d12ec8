#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "analytics/events/TreasureDataManager.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/Delegate.h"

class TreasureDataManager;
class KivoFirebaseAnalyticsManager;
class KivoAppsFlyerManager;
class KivoConversionValueAnalytics;
class KivoPlatformSchemeStrings;
struct KivoTimeSpan;

using OnAnalyticsSDKInitialized = Delegate<void()>;

/// The one door for analytics events: the remote gate, the fan-out to the event-data, general
/// analytics and attribution services, their start order, the advertising id and the session
/// counter. Derived managers override only the virtual steps.
class KivoAnalyticsManager : public KivoSingletonManagerBehaviour<KivoAnalyticsManager> {
    CORVANE_OBJECT(KivoAnalyticsManager, Behaviour)
  public:
    KivoAnalyticsManager();
    ~KivoAnalyticsManager() override;

    // ---- virtual steps, in slot order
    virtual std::string EMHIEventsDefaultAdParamsValue() const { return "00000"; }
    virtual bool shouldSendFirebaseDealEvents() const { return true; }
    virtual bool ShouldFilterOutEvent(const std::string& eventName) const;
    virtual void ReportFirebaseUserProperties();
    /// Adds the player columns to an event-data event.
    virtual void PopulatePlayerData(AnalyticsEvent& event);
    virtual void InitializeSDKManagers();
    virtual std::unique_ptr<KivoConversionValueAnalytics> CreateConversionAnalytics();
    virtual int GetNumGamesDealtMedBucketThreshold() const { return 5; }
    virtual int GetNumGamesDealtHighBucketThreshold() const { return 11; }
    virtual std::string GetRetentionEventNameForIndex(int index) const;
    std::string GetRetentionEventSaveKeyForIndex(int index) const;

    // ---- retention and early-life events
    static constexpr int RETENTION_EVENT_DAYS[] = {1, 3, 5, 7, 10, 14, 30};
    static constexpr const char* RETENTION_EVENT_NAMES[] = {"FirstDay", "ThirdDay",      "FifthDay", "SeventhDay",
                                                            "TenthDay", "FourteenthDay", "ThirtyDay"};
    static constexpr int EHMI_EVENT_COUNT = 5;
    /// Fires the retention event of each retention day equal to the calendar days since install.
    void FireDailyAnalyticsEvents(const KivoTimeSpan& timeSinceInstall, const KivoTimeSpan& timeSinceLastRun,
                                  const KivoTimeSpan& timeSinceInstallAndLastRun);
    bool ShouldSendEventsForEHMI(int index) const;
    void FireGamesPlayedEvent(int gamesPlayed);
    void FireGamesWonEvent();
    void FireDailyChallengeOptInEvent();
    void FireDailyChallengeCrownCompletedEvent(int crownsEarned);
    /// Reads the early-life switches from the "KochavaEHMI" ad parameter text.
    void ReadEHMIFlags(const std::string& text);
    AnalyticsParams AddJigsawAnalyticsParams(AnalyticsParams params, const std::string& popupName);
    bool retentionEventFired[7] = {};
    bool EHMIEventFlags[EHMI_EVENT_COUNT] = {};
    bool gamesDealtMedEventSent = false;
    bool gamesDealtHighEventSent = false;
    bool dailyChallengeOptInEventSent = false;

    // ---- events
    static void LogEvent(int servicesToLogTo, const std::string& eventName,
                         const AnalyticsParams* parameters = nullptr);
    static void LogEvent(int servicesToLogTo, const std::string& eventName, const AnalyticsParams& parameters) {
        LogEvent(servicesToLogTo, eventName, &parameters);
    }
    static void LogEvent(int servicesToLogTo, const std::string& eventName, const std::string& key1,
                         const std::string& value1);
    static void LogEvent(int servicesToLogTo, const std::string& eventName, const std::string& key1,
                         const std::string& value1, const std::string& key2, const std::string& value2);
    static void LogEvent(int servicesToLogTo, const std::string& eventName, const std::string& key1,
                         const std::string& value1, const std::string& key2, const std::string& value2,
                         const std::string& key3, const std::string& value3);
    static void LogEventWithTypedParameters(int services, const std::string& eventName,
                                            const AnalyticsEvent& parameters);

    /// Straight to the event-data service, with the default database and table or the given ones.
    void LogTreasureDataEvent(AnalyticsEventRef event, TDSuccessCallback onSuccess = {}, TDErrorCallback onError = {});
    void LogTreasureDataEvent(const std::string& database, const std::string& table, AnalyticsEventRef event,
                              TDSuccessCallback onSuccess = {}, TDErrorCallback onError = {});
    void LogFirebaseAnalyticsEvent(const std::string& eventName, const AnalyticsEvent& parameters);
    void LogFirebaseAnalyticsEvent(const std::string& eventName, const AnalyticsParams& parameters);
    void LogFirebaseAnalyticsEvent(const std::string& eventName, const std::string& key, const std::string& value);
    void LogAppsFlyerEvent(const std::string& eventName, const AnalyticsParams& parameters);
    void LogAppsFlyerEvent(const std::string& eventName, const std::string& key, const std::string& value);

    /// The one-time attribution event "QNID_Set".
    void LogAppsFlyerOneTimeEventForQNID();
    bool AreAnalyticsServicesEnabled(const std::vector<AnalyticsServices>& services) const;
    static void FirePopupShownEvent(const std::string& popupName);
    static void FirePopupClickedEvent(const std::string& popupName, const std::string& optionName);
    virtual AnalyticsParams GetPopupShownParams(const std::string& popupName);
    virtual AnalyticsParams GetPopupClickedParams(const std::string& popupName, const std::string& optionName);

    /// Empty when the wrapper is absent.
    std::string GetTreasureDataUUID() const;
    std::string GetTreasureDataSessionID() const;
    bool TreasureDataIsInitialized() const;
    std::string GetFirebaseAnalyticsID() const;
    std::string GetAppsFlyerId() const;
    bool IsAppsFlyerInitialized() const;

    void SendQueuedEvents();
    void StartSendingExpensiveEvents();
    void StopSendingExpensiveEvents();
    void SendExpensiveEventsImmediate();

    // ---- advertising id
    void RequestAdvertisingID(OnAnalyticsSDKInitialized callback);
    void RefreshAdvertisingIDAsync(OnAnalyticsSDKInitialized callback);
    void AddCallbackForAdvertisingIdFetched(OnAnalyticsSDKInitialized callback);
    void OnDeviceAdvertisingId(const std::string& id);
    static constexpr const char* ZERO_ADVERTISING_ID = "00000000-0000-0000-0000-000000000000";

    void OnAppPause();
    void OnAppResume();
    /// The user withdrew consent and their data was deleted: nothing more leaves the app in this
    /// run, no event, breadcrumb or session. The next launch asks for the consent again.
    void StopForWithdrawnConsent();
    /// "notreachable", "mobile", "wireless" or "".
    static std::string GetConnectionType();

    void OnAdParamsReady();

    // ---- framework hooks
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    // ---- state readable by other features
    int enabledServices = AnalyticsServices::All;
    std::vector<std::string> defaultBlockedAnalyticsEvents;
    std::vector<std::string> remoteAllowedAnalyticsEvents;
    std::vector<std::string> remoteBlockedAnalyticsEvents;
    std::string REMOTE_ANALYTICS_ALLOWED_KEY = "RemoteAnalyticsAllowed";
    std::string REMOTE_ANALYTICS_BLOCKED_KEY = "RemoteAnalyticsBlocked";
    Ref<TreasureDataManager> treasureDataManager;
    Shared<KivoPlatformSchemeStrings> defaultTreasureDataDatabases;
    Shared<KivoPlatformSchemeStrings> defaultTreasureDataTables;
    std::string defaultDatabase() const;
    std::string defaultTable() const;
    bool treasureDataEnabled = true;
    bool treasureDataTrafficEnabled = true;
    bool firebaseAnalyticsEnabled = true;
    bool appsFlyerEnabled = true;
    Ref<KivoFirebaseAnalyticsManager> firebaseAnalyticsManager;
    Ref<KivoAppsFlyerManager> appsFlyerManager;
    bool appsFlyerQNIDEventSent = false;
    int baseTreasureParameterDictionarySize = 10;
    int eventSequenceNumber = 0;
    int sessionHasChangedCounter = 0;
    std::string lastKnownSessionID;
    std::string advertisingID;
    bool advertisingTrackingLimited = false;
    bool isAdvertisingIDReady = false;
    Multicast<void()> onSDKsInitialized;
    std::string uaCampaign;
    std::string uaSource;

    KivoConversionValueAnalytics* conversionAnalytics() const { return conversionAnalytics_.get(); }
    KivoFirebaseAnalyticsManager* FirebaseAnalyticsManager() const;
    bool AppsFlyerQNIDEventSent() const { return appsFlyerQNIDEventSent; }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
    /// The desktop clients hold their queues in memory, where a phone's keep them on disk: what
    /// waits is written out before the app goes.
    void OnQuit() override;

  private:
    void LogEventInstance(int services, const std::string& eventName, const AnalyticsParams* parameters);
    void LogTypedInstance(int services, const std::string& eventName, const AnalyticsEvent& parameters);
    void HandToTreasureData(AnalyticsEventRef event, size_t callerCount);
    void CheckSessionChanged();
    static void AppendNames(const std::string& text, std::vector<std::string>& into);

    std::unique_ptr<KivoConversionValueAnalytics> conversionAnalytics_;
    std::unique_ptr<Multicast<void()>> onAdvertisingInfoReady;
    bool consentWithdrawn_ = false;
};
