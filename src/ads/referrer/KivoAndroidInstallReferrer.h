#pragma once
#include <optional>
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"

class JavaObject;

/// The proxy the store's plug-in answers through, once per request and on a thread of its own.
class KivoAndroidInstallReferrerCB : public Lifetime {
  public:
    static constexpr const char* CALLBACK_INTERFACE = "com.quenby.kivonativeandroidutils.KivoInstallReferrerCB";
    using OnInstallReferrerRequestCompleted = Delegate<void(const std::optional<std::string>& referrer, bool canRetry)>;

    explicit KivoAndroidInstallReferrerCB(OnInstallReferrerRequestCompleted callback);
    /// The plug-in's answer: `details` is its referrer-details object (or none).
    void OnInstallReferrerDataReceived(const Shared<JavaObject>& details, int responseCode,
                                       const std::string& responseDescription);

    OnInstallReferrerRequestCompleted referrerDataRecievedCB;
    Shared<JavaObject> proxy;
};

/// The referrer text of the link that led to this install, asked of the store once per install
/// (a transient failure retried at once, up to three attempts within a minute), kept, and handed
/// to one waiting caller once.
class KivoAndroidInstallReferrer : public Lifetime, public KivoISaveable {
  public:
    using InstallReferrerDataReceivedCB = Delegate<void(const std::string& referrer)>;

    static constexpr int MAX_REQUEST_ATTEMPTS = 3;
    static constexpr double MAX_RETRY_SECONDS = 60.0;
    static constexpr const char* INSTALL_REFERRER_KEY = "InstallReferrer";
    static constexpr const char* INSTALL_REFERRER_CONSUMED_KEY = "InstallReferrerConsumed";
    static constexpr const char* ANDROID_INSTALL_REFERRER_CLASS_NAME =
        "com.quenby.kivonativeandroidutils.KivoInstallReferrer";
    static constexpr const char* ANDROID_INSTALL_REFERRER_FUNCTION_NAME = "getInstallReferrer";

    void DoFirstUpdate();
    bool HasReceivedReferrerData() const { return installReferrerString.has_value(); }
    void WaitForInstallReferrerData(InstallReferrerDataReceivedCB callback);
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    void StartRequest();
    void OnInstallReferrerRequestCompleted(const std::optional<std::string>& referrer, bool canRetry);
    void OnInstallReferrerDataReceived(const std::optional<std::string>& referrer);

    /// URL-decoded and lower-cased; none until an answer came, empty after a final failure.
    std::optional<std::string> installReferrerString;
    bool installReferrerConsumed = false;
    Multicast<void(const std::string&)> onRequestCompleted;
    DateTime requestStartTime;
    int requestAttempts = 0;

  private:
    double SecondsSinceRequestStart() const;
    Shared<KivoAndroidInstallReferrerCB> pendingCallback_;
};
