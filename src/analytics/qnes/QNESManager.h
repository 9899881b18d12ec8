/*
 * Passes analytics events from the app to a Java event-tracking plug-in. Calls go from QNESManager
 * through QNESControl to an IQNESClient, whose Android version makes the bridge calls, while the
 * user id comes back through AndroidCallbackQNES to an IQNESListener. QNESManager::Initialize
 * builds this chain and must come first: until then events and uploads are dropped, not queued.
 * The plug-in class and its controller are held in statics shared by the Android clients.
 */
#pragma once
#include <map>
#include <memory>
#include <string>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/base/Shared.h"

class JavaObject;
class JavaClass;

class IQNESListener {
  public:
    virtual ~IQNESListener() = default;
    virtual void OnQNIDReceived(const std::string& qnid) = 0;
};

/// Answers the plug-in's callback interface for a listener: the user id goes to the listener,
/// success and error reports are ignored.
class AndroidCallbackQNES {
  public:
    static constexpr const char* INTERFACE = "com.quenby.qnes.qnes.QNCallback";
    // The callbacks keep the bare listener pointer, so the listener must outlive the proxy. A null
    // listener drops the id, and a callback without arguments delivers an empty one.
    explicit AndroidCallbackQNES(IQNESListener* listener);
    // Its callbacks don't refer to the wrapper object, so InitQNES can keep the proxy alone and
    // let the wrapper go.
    Shared<JavaObject> proxy;
};

/// One client of the in-house event-tracking plug-in.
class IQNESClient {
  public:
    virtual ~IQNESClient() = default;
    virtual void SetQNESVersion(const std::string& version) = 0;
    virtual void SetEndpoint(const std::string& endpoint) = 0;
    virtual void SetLogging(bool enabled) = 0;
    virtual void EnableAutoUploadEvents(int maxCacheSize) = 0;
    virtual bool IsAutoUploadEventsEnabled() = 0;
    // The Android client throws ArgumentException for a null listener or an empty application
    // name, before it reaches the plug-in. If no controller results, it only logs an error.
    virtual void InitQNES(const std::string& database, const std::string& table, const std::string& applicationName,
                          IQNESListener* listener) = 0;
    // On Android this asks the plug-in class, so it can answer before InitQNES; GetQNID asks the
    // controller and is empty until there is one.
    virtual std::string GetSessionID() = 0;
    virtual std::string GetQNID() = 0;
    virtual std::string GetCountryISOCode() = 0;
    /// Throws KeyNotFoundException for a value of a type the plug-in does not take.
    virtual void AddEvent(const AnalyticsEvent& event, const std::string& table) = 0;
    virtual void StartSession(const std::string& table) = 0;
    virtual void EndSession(const std::string& table) = 0;
    virtual void UploadEvents() = 0;
};

/// Talks to the plug-in class "com.quenby.qnes.QNESController" over the bridge.
class QNESAndroidClient : public IQNESClient {
  public:
    static constexpr const char* PLUGIN_CLASS = "com.quenby.qnes.QNESController";
    // Only the first construction looks up the activity and the plug-in class; later clients reuse
    // the result until ResetStatics. If the class is absent, calls do nothing or return empty
    // values.
    QNESAndroidClient();
    void SetQNESVersion(const std::string& version) override;
    void SetEndpoint(const std::string& endpoint) override;
    void SetLogging(bool enabled) override;
    void EnableAutoUploadEvents(int maxCacheSize) override;
    bool IsAutoUploadEventsEnabled() override;
    void InitQNES(const std::string& database, const std::string& table, const std::string& applicationName,
                  IQNESListener* listener) override;
    std::string GetSessionID() override;
    std::string GetQNID() override;
    std::string GetCountryISOCode() override;
    // Java objects made for keys and values are kept per column and reused while the value stays
    // the same: after level 5, another level 5 takes the same object and level 6 replaces it. A
    // null value throws before the event reaches the plug-in, but without a controller the method
    // returns before looking at any value.
    void AddEvent(const AnalyticsEvent& event, const std::string& table) override;
    // The table name is lowercased here and in EndSession, whereas AddEvent passes it on
    // unchanged.
    void StartSession(const std::string& table) override;
    void EndSession(const std::string& table) override;
    void UploadEvents() override;
    /// Between runs of the app in one process.
    static void ResetStatics();
};

// Does nothing and answers with false or empty strings; unlike the Android client, its InitQNES
// accepts a null listener.
class IQNESInactiveClient : public IQNESClient {
  public:
    void SetQNESVersion(const std::string&) override {}
    void SetEndpoint(const std::string&) override {}
    void SetLogging(bool) override {}
    void EnableAutoUploadEvents(int) override {}
    bool IsAutoUploadEventsEnabled() override { return false; }
    void InitQNES(const std::string&, const std::string&, const std::string&, IQNESListener*) override {}
    std::string GetSessionID() override { return {}; }
    std::string GetQNID() override { return {}; }
    std::string GetCountryISOCode() override { return {}; }
    void AddEvent(const AnalyticsEvent&, const std::string&) override {}
    void StartSession(const std::string&) override {}
    void EndSession(const std::string&) override {}
    void UploadEvents() override {}
};

class QNESControl {
  public:
    static constexpr const char* VERSION = "1.0.0.107";
    QNESControl();
    // The control constructed last, or null before the first and after QNESManager::Reset. The
    // caller does not own it.
    static QNESControl* GetInstance();
    void SetEndpoint(const std::string& endpoint) { ctrl->SetEndpoint(endpoint); }
    void InitQNES(const std::string& database, const std::string& table, const std::string& applicationName,
                  IQNESListener* listener) {
        ctrl->InitQNES(database, table, applicationName, listener);
    }
    void AddEvent(const AnalyticsEvent& event, const std::string& table) { ctrl->AddEvent(event, table); }
    void UploadEvents() { ctrl->UploadEvents(); }
    void SetLogging(bool enabled) { ctrl->SetLogging(enabled); }
    void EnableAutoUploadEvents(int maxCacheSize) { ctrl->EnableAutoUploadEvents(maxCacheSize); }
    bool IsAutoUploadEventsEnabled() { return ctrl->IsAutoUploadEventsEnabled(); }
    std::string GetSessionID() { return ctrl->GetSessionID(); }
    std::string GetQNID() { return ctrl->GetQNID(); }
    std::string GetCountryISOCode() { return ctrl->GetCountryISOCode(); }

    // Must not be null, as the forwarding methods above use it unchecked.
    std::unique_ptr<IQNESClient> ctrl;
};

/// The app's entry to the in-house event-tracking service, with this run's traffic switch.
class QNESManager : public IQNESListener {
  public:
    static constexpr const char* DATABASE = "database";
    static constexpr const char* TABLE = "engine_events";
    // Joined directly to endpointHost, so the host must not end in a slash.
    static constexpr const char* ENDPOINT_PATH = "/tracking-td/v2";
    /// The endpoint's host, a setting of the release; empty on the desktop.
    static std::string endpointHost;

    static QNESManager& instance();
    /// Between runs of the app in one process.
    static void Reset();

    /// Acts only the first time. Throws ArgumentException (naming "listener") for an empty name.
    void Initialize(const std::string& applicationName, bool analyticsTrafficEnabled);
    // Dropped silently unless Initialize has completed with traffic enabled; that switch is taken
    // from the first call and later calls don't change it.
    void AddEvent(const AnalyticsEvent& event);
    void UploadEvents();
    void StartSession() {}
    void EndSession() {}
    // Becomes true once InitQNES returns without throwing, which includes the case where it only
    // logged a failure.
    bool IsInitialized() const { return isInitialized_; }
    bool AnalyticsCurrentlyEnabled() const { return analyticsEnabled; }
    std::string GetCountryISOCode();
    // Needs only the control, so it also answers with traffic disabled.
    std::string GetQNESSessionID();
    void OnQNIDReceived(const std::string&) override {}

    // Its presence is what makes a second Initialize return at once.
    std::unique_ptr<QNESControl> control;

  private:
    bool isInitialized_ = false;
    bool analyticsEnabled = false;
};
