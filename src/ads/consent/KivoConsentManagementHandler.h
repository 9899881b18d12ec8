#pragma once
#include <map>
#include <optional>
#include <string>

#include "analytics/consent/ConsentManagementHandler.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/base/Task.h"
#include "util/assets/KivoAssetDefinitions.h"

class KivoPlatformSchemeStrings;

/// The framework's consent handler on the loading scene. It names the consent configuration and
/// the event-data service's per-platform names, and answers the platform's start at once: no
/// consent platform runs, so a check ends on the next frame.
class KivoConsentManagementHandler : public ConsentManagementHandler {
    CORVANE_OBJECT(KivoConsentManagementHandler, ConsentManagementHandler)
  public:
    /// An event kept for later; nothing makes one in this build.
    class QueuedEvent {
      public:
        QueuedEvent(int services, std::string name, std::map<std::string, std::string> params)
            : servicesToLogTo_(services), eventName_(std::move(name)), parameters_(std::move(params)) {}
        int servicesToLogTo() const { return servicesToLogTo_; }
        const std::string& eventName() const { return eventName_; }
        const std::map<std::string, std::string>& parameters() const { return parameters_; }

      private:
        int servicesToLogTo_;
        std::string eventName_;
        std::map<std::string, std::string> parameters_;
    };

    std::optional<std::string> GetTreasureDataDatabaseString();
    std::optional<std::string> GetTreasureDataTableString();
    /// The scheme asset's text for this platform; none without an asset.
    static std::optional<std::string> GetPlatformSchemeString(const KivoStringBackedAsset& reference,
                                                              Shared<KivoPlatformSchemeStrings>& cache);
    /// Waits half a second of game time, then gives consent.
    Task DelayConsentGivenCallback(Action onConsentGiven);

    /// The asset the reference names, loaded from the content; none without a reference.
    template <class T>
    static Shared<T> GetConfigFromStringBackedAsset(const KivoStringBackedAsset* reference) {
        return reference ? reference->LoadFromResources<T>() : nullptr;
    }
    Shared<ConsentManagementConfig> GetConfig() override;
    void HandleAdParamsReady() override {}

    KivoStringBackedAsset consentConfigReference;
    KivoStringBackedAsset treasureDataDatabaseSchemes;
    KivoStringBackedAsset treasureDataTableSchemes;

  protected:
    void Initialize(const Shared<ConsentManagementConfig>& config, Action onInitialized,
                    Action onConsentGiven) override;
    void Log(const std::string&, const std::vector<std::string>&) override {}

  private:
    Shared<ConsentManagementConfig> consentConfig;
    Shared<KivoPlatformSchemeStrings> treasureDataDatabaseConfig;
    Shared<KivoPlatformSchemeStrings> treasureDataTableConfig;
};

/// The consent notice's A/B test: every user is in the bucket that shows it.
class KivoConsentNoticeABTest {
  public:
    static constexpr const char* BUCKET_A_ID = "ConsentNoticeHidden";
    static constexpr const char* BUCKET_B_ID = "ConsentNoticeShown";
    static std::string GetBucket() { return BUCKET_B_ID; }
    static bool IsUserInShowNoticeBucket() { return GetBucket() == BUCKET_B_ID; }
};

/// The consent notice's analytics: nothing is sent or kept in this build.
class KivoConsentNoticeAnalytics {
  public:
    static void LogEvent(const std::string&, const std::string&, const std::string&,
                         const std::map<std::string, std::string>&) {}
    static void PurgeSavedData() {}
};
