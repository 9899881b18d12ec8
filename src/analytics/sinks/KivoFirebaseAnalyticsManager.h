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
    /// Forgets what the client holds: its instance id and the events still waiting.
    void ResetAnalyticsData();
    /// A user property of the service; dropped while collection is off.
    void SetUserProperty(const std::string& name, const std::string& value);
    /// Throws ArgumentException ("{0} is unexpected type {1}") for a value the service cannot take.
    void LogEvent(const std::string& eventName, const AnalyticsEvent* parameters);
    void LogEvent(const std::string& eventName, const std::vector<FirebaseParameter>& parameters);
    /// None for a rejected name.
    static std::optional<std::string> SanitizeFirebaseEventName(const std::string& name);

    /// Whether the remote-service platform's shared start-up has finished: until then events wait.
    bool startupFinished() const;
    /// The client's collection switch (on until the sink starts it) and its four consents, all
    /// granted or all denied.
    bool collectionEnabled = true;
    bool consentGranted = true;
    /// Sets the four consents by the collection switch and the user's CCPA choice: at the start,
    /// and again when the choice changes.
    void ApplyDataRightsChoice();
    size_t queuedCount() const { return firebaseAnalyticsEventQueue.size(); }

  private:
    void Send(const std::string& eventName, const std::vector<FirebaseParameter>* parameters);
    std::deque<std::pair<std::string, std::vector<FirebaseParameter>>> firebaseAnalyticsEventQueue;
};
