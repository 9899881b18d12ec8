#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"

/// The preference entries behind the loading screen's cross-promotion view: whether the view may
/// show next run, the promotion bursts of the cross-promotion feature and the avatar to show.
class KivoLoadingCPXDataStoreAccess {
  public:
    static constexpr const char* IS_ALLOWED_KEY = "VEVEZIR_LoadingScreenCPXIsAllowed";
    static constexpr const char* CURRENT_BURST_LIST_KEY = "VEVEZIR_LoadingScreenCPXCurrentBurstList";
    /// Where the cross-promotion feature keeps the promoted apps' icons, under the data folder.
    static constexpr const char* ICON_FOLDER = "xpromo/images";

    enum class CompiledPlatform { Android, IOS };

    /// One promoted app and the time it is promoted. Dates travel in the store's 64-bit form.
    struct BurstData {
        std::string burstAppTitle;
        int64_t rawStart = 0;
        int64_t rawEnd = 0;
        std::string iconPath;
        std::string iOsAppUrl;
        std::string androidBundleId;

        /// The dates; DateTime::MinValue for a value no date gives.
        DateTime dateStart() const;
        DateTime dateEnd() const;
        static bool ApplicationInstalled(const std::string& packageId);
        bool GetIsGetXPromoInstalled() const { return ApplicationInstalled(androidBundleId); }
        static CompiledPlatform GetCompiledPlatform() { return CompiledPlatform::Android; }
    };

    struct BurstContainer {
        std::string hostAppTitle;
        int64_t rawFreshInstall = 0;
        std::vector<BurstData> currentBursts;
    };

    static bool GetIsAllowed();
    static void SetIsAllowed(bool allowed);
    static void SetCurrentBursts(const BurstContainer& container);
    /// None when nothing is stored or the text is not a container.
    static std::optional<BurstContainer> GetCurrentBursts();
};
