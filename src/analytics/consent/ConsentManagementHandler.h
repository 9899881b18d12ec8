#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class ConsentManagementConfig;

/// Gives a consent-management platform up to five seconds to report itself started before the
/// loading screen goes on, then waits for its consent answer, which may come on any thread, and
/// calls the caller back on the main thread, once.
class ConsentManagementHandler : public Behaviour {
    CORVANE_OBJECT(ConsentManagementHandler, Behaviour)
  public:
    using Action = std::function<void()>;
    static constexpr float CONSENT_CHECK_TIMEOUT = 5.0f;

    ~ConsentManagementHandler() override = default;

    /// Without a configuration or a network the callback runs during the call.
    void CheckConsentManagement(Delegate<void()> onComplete);
    /// Callable from any thread; the action runs at the next tick on the main thread.
    static void ExecuteOnMainThread(Action action);
    void OnConsentCheckComplete();

    float timeSinceConsentCheckStarted = 0.0f;
    bool checkForTimeout() const { return checkForTimeout_; }
    bool timedOut() const { return timedOut_; }

    /// Between runs of the app in one process.
    static void ClearQueue();

  protected:
    ConsentManagementHandler() = default;
    void OnUpdate() override;

    /// Starts the platform; it calls `onInitialized` once started and `onConsentGiven` when the
    /// user's answer is known, from any thread.
    virtual void Initialize(const Shared<ConsentManagementConfig>& config, Action onInitialized,
                            Action onConsentGiven) = 0;
    virtual Shared<ConsentManagementConfig> GetConfig() = 0;
    virtual void Log(const std::string& format, const std::vector<std::string>& arguments) = 0;
    virtual void HandleAdParamsReady() = 0;
    /// The device's network, asked when a check starts.
    virtual bool HasNetworkConnection() const;

  private:
    void RunQueued();
    Delegate<void()> onConsentCheckComplete;
    std::atomic<bool> checkForTimeout_{false};
    std::atomic<bool> timedOut_{false};
};
