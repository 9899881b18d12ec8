#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/scene/Behaviour.h"

/// A parameter of the general analytics service: text (possibly without a value), a 64-bit
/// integer or a double.
struct FirebaseParameter {
    std::string name;
    std::variant<std::monostate, std::string, int64_t, double> value;
};

/// The general-analytics sink: cleans names to the service's rules, converts typed values and
/// queues events until the service's shared start-up has finished. On the desktop the service
/// writes its events to the analytics log under "firebase".
class KivoFirebaseAnalyticsManager : public Behaviour {
    CORVANE_OBJECT(KivoFirebaseAnalyticsManager, Behaviour)
  public:
    std::string instanceId;

    void Initialize();
    void OnFirebaseInitialized();
    void GetInstanceIdAsync(std::function<void(const std::string&)> callback);
    void SendQueuedEvents();
    /// Throws ArgumentException ("{0} is unexpected type {1}") for a value the service cannot take.
    void LogEvent(const std::string& eventName, const AnalyticsEvent* parameters);
    void LogEvent(const std::string& eventName, const std::vector<FirebaseParameter>& parameters);
    /// None for a rejected name.
    static std::optional<std::string> SanitizeFirebaseEventName(const std::string& name);

    /// Whether the shared start-up has finished (the desktop has nothing to wait for once started).
    bool startupFinished = false;
    bool collectionEnabled = false;
    bool consentGranted = false;
    size_t queuedCount() const { return firebaseAnalyticsEventQueue.size(); }

  private:
    void Send(const std::string& eventName, const std::vector<FirebaseParameter>* parameters);
    std::deque<std::pair<std::string, std::vector<FirebaseParameter>>> firebaseAnalyticsEventQueue;
};

/// The attribution sink: queues events until its client has started and the user id is set.
/// On the desktop the client writes its events to the analytics log under "appsflyer".
class KivoAppsFlyerManager : public Behaviour {
    CORVANE_OBJECT(KivoAppsFlyerManager, Behaviour)
  public:
    /// The developer key comes from run-time configuration; none is shipped.
    std::string devKey;
    int minTimeBetweenSessions = 30;
    std::vector<std::string> oneLinkBrandDomains;
    static constexpr float appsFlyerSDKStartDelay = 7.0f;

    void Initialize();
    void StartSDK();
    void SetAppsFlyerCustomerUserId(const std::string& id);
    void SendQueuedEvents();
    void LogEvent(const std::string& eventName, const AnalyticsParams* parameters);
    std::string GetAppsFlyerId() const;

    void onConversionDataSuccess(const std::string& data);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& data);
    void onAppOpenAttributionFailure(const std::string& error);

    bool isInitialized() const { return isInitialized_; }
    bool isUserIdSet() const { return isUserIdSet_; }
    size_t queuedCount() const { return appsFlyerEventQueue.size(); }

  protected:
    void OnUpdate() override;

  private:
    bool Ready() const;
    bool isInitialized_ = false;
    bool isUserIdSet_ = false;
    float startCountdown_ = -1.0f;
    std::string customerUserId_;
    std::deque<std::pair<std::string, AnalyticsParams>> appsFlyerEventQueue;
};
