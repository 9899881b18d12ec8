#pragma once
#include <cstdint>
#include <exception>
#include <string>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "platform/analytics/DesktopRemoteConfig.h"

struct KivoRemoteServiceApp;
class DesktopRemoteConfigClient;

/// Feature tuning values from the remote-configuration service: starts its client, fetches and
/// activates, tells listeners when values are ready, and answers typed reads with the caller's
/// default whenever the service has no remote value, cannot be asked, or fails. A subclass keeps a
/// saved copy of the last values (`fallbackCache`) that the reads use while the service is
/// unavailable, and overrides the failure hooks.
class FirebaseRemoteConfig : public Lifetime {
  public:
    using ValuesListener = Delegate<void(const RemoteConfigValues&)>;
    using Callback = Delegate<void()>;

    static constexpr const char* FIREBASE_INSTALLATION_USER_ID_KEY = "GFBInstallationID";
    static constexpr const char* GENERIC_ABTESTX_BUCKET_KEY = "abtest{0}_bucket";
    static constexpr int NUM_GENERIC_TEST_BUCKETS = 5;
    static constexpr const char* FIREBASE_REMOTE_CONFIG_KILLSWITCH_KEY = "firebaseRemoteConfig";
    static constexpr const char* FIREBASE_REMOTE_CONFIG_USE_LOCAL_DEFAULTS_KEY = "firebaseRemoteConfigUseLocalDefaults";

    FirebaseRemoteConfig();
    FirebaseRemoteConfig(uint64_t fetchTimeoutMs, uint64_t minimumFetchIntervalMs);
    ~FirebaseRemoteConfig() override;

    uint64_t fetchTimeoutInMs = 30 * 1000;
    uint64_t minimumFetchIntervalInMs = 12ull * 60 * 60 * 1000;
    bool useLocalDefaults = false;
    /// Stand-by values by key, filled and saved by a subclass; read while there is no instance.
    OrderedMap<std::string, AnalyticsValue> fallbackCache;

    bool isInitialized() const { return isInitialized_; }
    bool remoteConfigInstanceAvailable() const { return instance_ != nullptr; }
    const std::string& firebaseInstallationId() const { return firebaseInstallationId_; }
    const std::string& firebaseAuthToken() const { return firebaseAuthToken_; }

    /// A null app, or a switched-off service, ends the start at once through the failure hook.
    void Initialize(const KivoRemoteServiceApp* app, bool enabled, bool useLocalDefaults);
    void SetOnRemoteConfigManagerInitialized(ValuesListener listener);
    void SetOnRemoteConfigManagerValuesActivated(ValuesListener listener);
    void RemoveOnRemoteConfigManagerValuesActivated(const ValuesListener& listener);
    /// Runs the action at once with true, then with false after every later activation.
    void RunImmediateAndOnValuesActivated(Delegate<void(bool)> action);

    virtual std::string GetRemoteConfigValueString(const std::string& key, const std::string& defaultValue);
    virtual bool GetRemoteConfigValueBool(const std::string& key, bool defaultValue);
    virtual int64_t GetRemoteConfigValueLong(const std::string& key, int64_t defaultValue);
    virtual double GetRemoteConfigValueDouble(const std::string& key, double defaultValue);
    virtual int GetRemoteConfigValueInt(const std::string& key, int defaultValue);

    int GetRemoteConfigValueIntClamped(const std::string& key, int defaultValue, int minimum, int maximum);
    /// Throw ArgumentException for a minimum above the maximum.
    int64_t GetRemoteConfigValueLongClamped(const std::string& key, int64_t defaultValue, int64_t minimum,
                                            int64_t maximum);
    double GetRemoteConfigValueDoubleClamped(const std::string& key, double defaultValue, double minimum,
                                             double maximum);
    std::string GetRemoteConfigValueStringWithMaxLength(const std::string& key, const std::string& defaultValue,
                                                        int maximumLength);

    void FetchAndActivateValuesImmediately(Callback onComplete, Callback onFail, const std::string& source);
    void StartRealTimeUpdateListener();
    void SetUseLocalDefaults(bool value) { useLocalDefaults = value; }
    /// Reaches the service with the next settings, which only `Initialize` sends.
    void SetMinimumFetchIntervalInMilliseconds(uint64_t ms) { minimumFetchIntervalInMs = ms; }
    /// Copies the generic A/B test buckets into an event's parameters.
    void TryAddGenericTestBucketToParams(AnalyticsEvent& parameters);
    /// "abtest1_bucket" to "abtest5_bucket", each with its text (empty when absent).
    OrderedMap<std::string, std::string> GetFirebaseABTests();

  protected:
    virtual void OnGetValueExceptionsCaught(const std::string& key, const std::exception& error) {
        (void)key, (void)error;
    }
    virtual void OnGetValueClampedExceptionsCaught(const std::exception& error) { (void)error; }
    virtual void OnRealTimeUpdateError(const std::string& error) { (void)error; }
    virtual void OnFetchRequested() {}
    virtual void OnFetchResult(bool succeeded) { (void)succeeded; }
    virtual void OnFirebaseRemoteConfigInitFailed(const std::string& reason) { (void)reason; }
    virtual void OnFirebaseRemoteConfigValuesActivated(const RemoteConfigValues& values, const std::string& source);
    virtual void OnFirebaseRemoteConfigValuesActivated(const RemoteConfigValues& values);

    /// The device's network, asked before every fetch.
    virtual bool HasNetworkConnection() const;
    void FetchAndActivateValues(Callback onComplete, Callback onFail, const std::string& source);
    void ActivateValues(Callback onComplete, Callback onFail, const std::string& source);
    RemoteConfigValues AllValues() const;

  private:
    template <class T, class Read, class FromCache>
    T Get(const std::string& key, T defaultValue, Read read, FromCache fromCache);
    void CallInitializedListeners();
    void Fetch(bool immediately, Callback onComplete, Callback onFail, const std::string& source);

    DesktopRemoteConfigClient* instance_ = nullptr;
    bool appKept_ = false;
    bool isInitialized_ = false;
    std::string firebaseInstallationId_;
    std::string firebaseAuthToken_;
    Multicast<void(const RemoteConfigValues&)> onInitialized;
    Multicast<void(const RemoteConfigValues&)> onValuesActivated;
};
