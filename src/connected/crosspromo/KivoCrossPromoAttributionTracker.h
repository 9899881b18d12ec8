#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "core/app/KivoTimeVals.h"

/// A promotion seen or tapped for an app that was not installed, waiting to be decided.
struct InstallCheck {
    std::string eventOrigin;
    std::string eventToSend;
    std::string iOSAppUrl;
    std::string androidBundleId;
    /// Milliseconds since 1970-01-01 UTC when it was queued.
    int64_t eventTimeStamp = 0;
    std::string analyticsAppName;

    /// The time stamp takes no part: the same promotion queued again is the same check.
    bool operator==(const InstallCheck& other) const;
    size_t Hash() const;
    /// Milliseconds since it was queued, by the UTC clock.
    float elapsedTime() const;
};

struct InstallCheckList {
    static constexpr const char* SAVE_KEY = "CrossPromoAttributionTracker.InstallClickList";
    std::vector<InstallCheck> items;
};

/// Builds the check for a promotion: anything with `analyticsAppName`, `iOSAppUrl` and
/// `androidPackageName`.
struct CrossPromoExtensionMethods {
    template <class Promotion>
    static InstallCheck ToInstallCheck(const Promotion& promotion, const std::string& origin,
                                       const std::string& event) {
        return MakeInstallCheck(promotion.analyticsAppName, promotion.iOSAppUrl, promotion.androidPackageName, origin,
                                event);
    }
    static InstallCheck MakeInstallCheck(const std::string& analyticsAppName, const std::string& iOSAppUrl,
                                         const std::string& androidPackageName, const std::string& origin,
                                         const std::string& event);
};

/// Remembers promotions of apps that were not installed and, five minutes on, reports an install
/// when the app has been installed meanwhile. Pending checks survive restarts through the save.
class KivoCrossPromoAttributionTracker : public KivoISaveable {
  public:
    static constexpr float INSTALL_CHECK_INTERVAL = 5.0f;
    static constexpr float ATTRIBUTION_WINDOW_TIME = 300000.0f;

    InstallCheckList installCheckList;
    float checkInstallTimer = 0;

    KivoCrossPromoAttributionTracker() = default;
    explicit KivoCrossPromoAttributionTracker(KivoIStorageReader& reader) { LoadMyData(reader); }

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    template <class Promotion>
    void QueueInstallCheck(const std::string& origin, const std::string& event, const Promotion& promotion) {
        QueueCheck(CrossPromoExtensionMethods::ToInstallCheck(promotion, origin, event));
    }
    /// An equal pending check is replaced, so its five minutes start again.
    void AddOrReplaceInstallCheck(const InstallCheck& check);
    void CheckForInstalls(KivoTimeVals timeVals);

    static std::string Serialize(const InstallCheckList& list);
    /// Empty for text that is not the stored form.
    static InstallCheckList Deserialize(const std::string& text);

  private:
    /// Nothing for an app that is already installed.
    void QueueCheck(const InstallCheck& check);
};
