#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/OrderedMap.h"

/// Where a remote-configuration value came from.
enum class RemoteConfigValueSource : int { Static = 0, Remote = 1, Default = 2 };

/// One value of the remote-configuration service: its text and its source.
struct RemoteConfigValue {
    std::string data;
    RemoteConfigValueSource source = RemoteConfigValueSource::Static;

    const std::string& StringValue() const { return data; }
    /// These throw FormatException for a text that is not of the asked type.
    bool BooleanValue() const;
    int64_t LongValue() const;
    double DoubleValue() const;
};

using RemoteConfigValues = OrderedMap<std::string, RemoteConfigValue>;

/// The desktop remote-configuration service: its "remote" values are the `remoteConfig` object of
/// the settings, fetched and activated as a phone client would, every answer on a later frame
/// through the main-thread queue. Nothing leaves the machine.
class DesktopRemoteConfigClient {
  public:
    using Done = std::function<void(bool ok, const std::string& error)>;

    /// The instance for an app; created on first use.
    static DesktopRemoteConfigClient& GetInstance();
    /// Between runs of the app in one process.
    static void Reset();

    void SetConfigSettingsAsync(uint64_t fetchTimeoutMs, uint64_t minimumFetchIntervalMs, Done done);
    /// `done` gets the id, or the error when not ok.
    void GetInstallationIdAsync(Done done);
    void GetTokenAsync(bool forceRefresh, Done done);
    /// Fetches unless the last fetch is younger than `cacheExpirationMs` (the settings' minimum
    /// interval when not given).
    void FetchAsync(Done done);
    void FetchAsync(uint64_t cacheExpirationMs, Done done);
    /// `done` gets ok and whether the active values changed ("true"/"false" in the text).
    void ActivateAsync(Done done);
    RemoteConfigValues AllValues() const;
    RemoteConfigValue GetValue(const std::string& key) const;
    void AddOnConfigUpdateListener(std::function<void(const std::string& error)> listener);

    // Tests: remote values in place of the settings, failures of single steps, an update.
    void SetRemoteValuesForTests(const OrderedMap<std::string, std::string>& values);
    bool failSettings = false;
    bool failInstallationId = false;
    bool failFetch = false;
    void PushRealTimeUpdateForTests(const std::string& error);
    int fetchCount() const { return fetchCount_; }

  private:
    DesktopRemoteConfigClient() = default;
    OrderedMap<std::string, std::string> Source() const;

    uint64_t minimumFetchIntervalMs_ = 0;
    bool settingsApplied_ = false;
    bool hasFetched_ = false;
    double lastFetchSeconds_ = 0;
    int fetchCount_ = 0;
    bool testValuesSet_ = false;
    OrderedMap<std::string, std::string> testValues_;
    OrderedMap<std::string, std::string> fetched_;
    OrderedMap<std::string, std::string> active_;
    std::string installationId_;
    std::vector<std::function<void(const std::string&)>> updateListeners_;
};
