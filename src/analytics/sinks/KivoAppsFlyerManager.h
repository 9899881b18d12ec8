#pragma once
#include <deque>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class KivoAnalyticsManager;
class KivoCountdownTimer;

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
    /// The client's one-entry partner data-sharing filter: "all" under a CCPA opt-out.
    std::string partnerDataSharingFilter;
    /// Sets the sharing filter by the user's CCPA choice: at the start, and again when it changes.
    void ApplyDataRightsChoice();

    void Initialize();
    void StartSDK();
    void SetAppsFlyerCustomerUserId(const std::string& id);
    void SendQueuedEvents();
    void LogEvent(const std::string& eventName, const AnalyticsParams* parameters);
    std::string GetAppsFlyerId() const;
    /// Stops the client for the run (the user's data was deleted): nothing is sent any more.
    void Stop();
    bool isStopped() const { return isStopped_; }

    void onConversionDataSuccess(const std::string& data);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& data);
    void onAppOpenAttributionFailure(const std::string& error);

    Ref<KivoAnalyticsManager> analyticsManager() const;
    /// Runs on real time while a first start waits for the cross-app id; none otherwise.
    Shared<KivoCountdownTimer> appsFlyerSDKStartTimer;

    bool isInitialized() const { return isInitialized_; }
    bool isUserIdSet() const { return isUserIdSet_; }
    size_t queuedCount() const { return appsFlyerEventQueue.size(); }

  private:
    bool Ready() const;
    bool isInitialized_ = false;
    bool isUserIdSet_ = false;
    bool isStopped_ = false;
    std::string customerUserId_;
    std::deque<std::pair<std::string, AnalyticsParams>> appsFlyerEventQueue;
};
