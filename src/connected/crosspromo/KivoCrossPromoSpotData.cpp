/*
 * Turns one downloaded promotion entry into a record that can be shown and tapped. The constructor
 * copies and checks the fields, asks the image cache for the picture and notes whether the app is
 * installed; a failure along the way leaves the record marked invalid. Showing the picture later
 * reads the cached file through the shared helpers, and a tap opens the installed app or falls
 * back to the store page.
 */
#include "connected/crosspromo/KivoCrossPromoSpotData.h"

#include "connected/crosspromo/KivoCrossPromoCreativeData.h"
#include "connected/crosspromo/KivoCrossPromoGameList.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/KivoCrossPromoSupport.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/render/Texture.h"
#include "platform/DesktopDevice.h"
#include "services/net/KivoNetworkingManager.h"
#include "util/assets/KivoAsset.h"
#include "util/core/KivoUtil.h"
#include "util/web/KivoWebImageCache.h"

// Fields are filled in order inside one try block, so a record that fails midway keeps what was
// copied before the throw. Callers must test isValid() before using any field. No exception
// derived from std::exception leaves the constructor.
KivoCrossPromoSpotData::KivoCrossPromoSpotData(const std::optional<SpotPromoJsonObject>& json,
                                               KivoWebImageCache* imageCache) {
    if (!json || !json->ValidConfig()) return;
    try {
        id = json->id;
        titleText = json->titleText;
        imageUrl = json->imageUrl;
        kochavaAttribution = json->kochavaAttribution;
        androidBundleId = json->androidBundleId;
        androidAppUrl = json->androidAppUrl;
        androidStoreUrl = json->androidStoreUrl;
        // The store address is where a tap leads when the app is absent, so an entry without one
        // is rejected before the creative is built or the image requested.
        if (androidStoreUrl.empty())
            throw FormatException("KivoCrossPromoSpotData - Android Required field androidStoreUrl is empty!");
        qnxImpressionUrl = json->qnxImpressionTracker;
        qnxClickUrl = json->qnxClickTracker;
        analyticsAppName = json->analyticsAppName;
        sortToBackWhenInstalled = json->clientSortWhenInstalled;
        creative = KivoCrossPromoCreativeData::FromJson(json->creative, imageCache, MAX_CREATIVE_SIZE);
        // The document is outside input: only web addresses reach the HTTP client.
        if (!KivoCrossPromoManager::IsSendableUrl(imageUrl))
            throw FormatException("KivoCrossPromoSpotData - imageUrl is not an http or https address");
        // Without a cache the path stays empty, and LoadImageTexture() then returns none.
        if (imageCache) {
            imageCache->CacheImage(imageUrl, KivoNetworkingManager::DEFAULT_TIME_OUT_SECONDS, {});
            imageCacheFilepath = imageCache->GetFilepathForUrl(imageUrl);
        }
        skAdNetwork = json->skAdNetwork;
        // Reads the skAdNetwork member, so it must follow the assignment above.
        skAdNetworkParamsJson = GetSKAdNetworkParamsJson();
        if (androidBundleId == KivoCrossPromoTitleReplacement::ANDROID_PACKAGE_NAME ||
            iOsAppUrl == KivoCrossPromoTitleReplacement::IOS_APP_URL) {
            Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance();
            if (manager && manager->ShouldReplacePindleWithMarlpath())
                titleText = KivoCrossPromoTitleReplacement::ALTERNATIVE_TITLE;
        }
        // A snapshot for display and sorting; a tap asks the device again, since the app may have
        // come or gone meanwhile.
        appIsAlreadyInstalledOnClient = IsPromoAppInstalled();
        // Set last, so that a throw in any step above leaves the record invalid.
        isValid_ = true;
    } catch (const std::exception&) {
        isValid_ = false;
    }
}

KivoCrossPromoSpotData::~KivoCrossPromoSpotData() { UnloadResources(); }

// A failed query counts as not installed, which sends a tap to the store.
bool KivoCrossPromoSpotData::IsPromoAppInstalled() const {
    try {
        return KivoUtil::ApplicationInstalled(androidBundleId);
    } catch (const std::exception&) {
        return false;
    }
}

Shared<Texture> KivoCrossPromoSpotData::LoadImageTexture() {
    return kivo_crosspromo::LoadCachedPicture(imageCacheFilepath, imageTextureAsset);
}

void KivoCrossPromoSpotData::UnloadResources() { kivo_crosspromo::UnloadPicture(imageTextureAsset); }

bool KivoCrossPromoSpotData::OpenAppOrNavigateToStorePage() {
    if (!androidBundleId.empty() && IsPromoAppInstalled()) {
        if (!androidAppUrl.empty()) {
            // Links of the downloaded document open only as web addresses, never as commands.
            if (KivoCrossPromoManager::IsSendableUrl(androidAppUrl) && !DesktopDevice::OpenUrl(androidAppUrl))
                KivoLogger::LogWarning("No browser could open the promoted app's link");
            return true;
        }
        // With no app link to follow, the package name alone starts the app, and that launch
        // decides the result.
        return KivoUtil::LaunchAndroidAppFromBundleId(androidBundleId);
    }
    // The network is checked just for the store; an installed app is opened without this test.
    if (!KivoUtil::IsInternetAvailable()) return false;
    kivo_crosspromo::OpenStorePage(androidStoreUrl);
    return true;
}

std::string KivoCrossPromoSpotData::ToString() const {
    return Format("CrossPromoSpotData - text: {0}, imageUrl: {1} isInstalled: {2}", titleText, imageUrl,
                  appIsAlreadyInstalledOnClient);
}
