#pragma once
#include <optional>
#include <string>
#include <vector>

/// One app of the maker's family, by its store identities.
class KivoCrossPromoGameData {
  public:
    KivoCrossPromoGameData(std::string appName, std::string androidPackageName, std::string iOSBundleIdentifier,
                           std::string iOSAppUrl, std::optional<std::string> iOSPaidBundleIdentifier);

    const std::string& appName() const { return appName_; }
    const std::string& androidPackageName() const { return androidPackageName_; }
    const std::string& iOSBundleIdentifier() const { return iOSBundleIdentifier_; }
    const std::string& iOSAppUrl() const { return iOSAppUrl_; }
    const std::optional<std::string>& iOSPaidBundleIdentifier() const { return iOSPaidBundleIdentifier_; }

    /// Ordinal and case-sensitive; on iOS the paid edition's id matches too.
    bool MatchesIdentifier(const std::string& identifier, bool isAndroid) const;

  private:
    std::string appName_;
    std::string androidPackageName_;
    std::string iOSBundleIdentifier_;
    std::string iOSAppUrl_;
    std::optional<std::string> iOSPaidBundleIdentifier_;
};

/// The sibling app that goes by another title in Japan; promotions of it show that title there.
struct KivoCrossPromoTitleReplacement {
    static constexpr const char* ANDROID_PACKAGE_NAME = "app.larkspur.cards";
    static constexpr const char* IOS_APP_URL = "larkspur://";
    static constexpr const char* USUAL_TITLE = "Larkspur";
    static constexpr const char* ALTERNATIVE_TITLE = "Larkspur Hanafuda";
};

/// The maker's apps, and the start-of-session report of which of them this device has.
class KivoCrossPromoGameList {
  public:
    /// Built on first use; a fixed order.
    static const std::vector<KivoCrossPromoGameData>& allGames();
    static void Initialize();
    /// "InstalledGameCheck" with "parameter_<name>" = "Yes" per installed app (never this one), or
    /// "parameter_nogames" = "Yes".
    static void SendInstalledGameCheckEvent();
};
