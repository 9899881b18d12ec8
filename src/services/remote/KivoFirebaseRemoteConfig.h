#pragma once
#include <exception>
#include <string>

#include "analytics/remote/FirebaseRemoteConfig.h"
#include "core/app/KivoISaveable.h"

/// The framework's remote configuration: reports the wrapper's failures, and keeps the values of
/// the last activation in the save store, so that a run in which the service cannot be reached
/// reads the values it last had.
class KivoFirebaseRemoteConfig : public FirebaseRemoteConfig, public KivoISaveable {
  public:
    static constexpr const char* INIT_FAIL_EVENT = "FirebaseRemoteConfigInitFail";
    static constexpr const char* INIT_FAIL_ERROR_PARAMETER = "FirebaseRemoteConfigError";
    static constexpr const char* FALLBACK_CACHE_KEY = "FirebaseRemoteConfigFallbackCache";

    using FirebaseRemoteConfig::FirebaseRemoteConfig;

    /// The game manager's wrapper; none without a game manager.
    static KivoFirebaseRemoteConfig* current();

    /// "(key=value)" for every value, from the service when it is there, else from the cache.
    std::string GetFirebaseRemoteConfigInfo() const;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  protected:
    using FirebaseRemoteConfig::OnFirebaseRemoteConfigValuesActivated;
    void OnFirebaseRemoteConfigValuesActivated(const RemoteConfigValues& values) override;
    void OnFirebaseRemoteConfigInitFailed(const std::string& reason) override;
    void OnGetValueExceptionsCaught(const std::string& key, const std::exception& error) override;
    void OnGetValueClampedExceptionsCaught(const std::exception& error) override;
};
