/*
 * Turns one entry of the downloaded promotion document into a popup promotion and gives it its
 * picture, its install test and its store link. The constructor does all the checking in one pass:
 * fields are copied in turn, a fault throws, and the catch empties the id, which is how the
 * manager tells a usable promotion from a failed one. With an image cache it also requests the
 * picture, whose file path LoadImageTexture reads later. The loaded texture is held until
 * UnloadResources runs, at the latest from the destructor.
 */
#include "connected/crosspromo/KivoCrossPromoGetXData.h"

#include "connected/crosspromo/KivoCrossPromoCreativeData.h"
#include "connected/crosspromo/KivoCrossPromoGameList.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/KivoCrossPromoSupport.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/StringUtil.h"
#include "engine/render/Texture.h"
#include "services/net/KivoNetworkingManager.h"
#include "util/assets/KivoAsset.h"
#include "util/core/KivoUtil.h"
#include "util/web/KivoWebImageCache.h"

namespace {
// Throws rather than falling back to a default date, so one unreadable start or end date makes the
// constructor reject the whole promotion instead of giving it a wrong display period.
DateTime ParseDate(const std::string& text) {
    std::optional<DateTime> date = DateTime::TryParse(text);
    if (!date) throw FormatException("KivoCrossPromoGetXData - unreadable date: " + text);
    return *date;
}
}  // namespace

KivoCrossPromoGetXData::KivoCrossPromoGetXData(const std::optional<GetXPromoJsonObject>& json,
                                               KivoWebImageCache* imageCache) {
    if (!json || !json->ValidConfig()) return;
    try {
        id = json->getXId;
        analyticsAppName = json->analyticsAppName;
        titleText = json->titleText;
        descriptionText = json->descriptionText;
        dateStart = ParseDate(json->startDate);
        dateEnd = ParseDate(json->endDate);
        imageUrl = json->imageUrl;
        kochavaAttribution = json->kochavaAttribution;
        androidBundleId = json->bundleId;
        androidStoreUrl = json->androidStoreUrl;
        // NavigateToStorePage has no other address to open, so an entry without this one is
        // rejected.
        if (androidStoreUrl.empty())
            throw FormatException("KivoCrossPromoGetXData - Android Required field androidStoreUrl is empty!");
        qnxImpressionUrl = json->qnxImpressionTracker;
        qnxDismissUrl = json->qnxDismissTracker;
        qnxClickUrl = json->qnxClickTracker;
        getButtonLabel = json->getButtonLabel;
        cancelButtonLabel = json->cancelButtonLabel;
        specialTags = json->specialTags;
        creative = KivoCrossPromoCreativeData::FromJson(json->creative, imageCache, MAX_CREATIVE_SIZE);
        // Tested before the request below, so an address with another scheme is not handed to the
        // cache for the main picture. Copies built without a cache go through the same test.
        if (!KivoCrossPromoManager::IsSendableUrl(imageUrl))
            throw FormatException("KivoCrossPromoGetXData - imageUrl is not an http or https address");
        if (imageCache) {
            imageCache->CacheImage(imageUrl, KivoNetworkingManager::DEFAULT_TIME_OUT_SECONDS, {});
            imageCacheFilepath = imageCache->GetFilepathForUrl(imageUrl);
        }
        skAdNetwork = json->skAdNetwork;
        skAdNetworkParamsJson = GetSKAdNetworkParamsJson();
        // Copies built only for comparison pass through this replacement too, so
        // HasSignificantDifference compares replaced titles with replaced titles. The title is
        // overwritten whole, while the description keeps its wording: "Play Larkspur now" becomes
        // "Play Larkspur Hanafuda now".
        if (androidBundleId == KivoCrossPromoTitleReplacement::ANDROID_PACKAGE_NAME ||
            iOsAppUrl == KivoCrossPromoTitleReplacement::IOS_APP_URL) {
            Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance();
            if (manager && manager->ShouldReplacePindleWithMarlpath()) {
                titleText = KivoCrossPromoTitleReplacement::ALTERNATIVE_TITLE;
                if (!descriptionText.empty())
                    descriptionText = Str::Replace(descriptionText, KivoCrossPromoTitleReplacement::USUAL_TITLE,
                                                   KivoCrossPromoTitleReplacement::ALTERNATIVE_TITLE);
            }
        }
    } catch (const std::exception&) {
        // Fields copied before the fault keep their values, so a filled title or date proves
        // nothing; callers must test the id.
        id.clear();
    }
}

KivoCrossPromoGetXData::~KivoCrossPromoGetXData() { UnloadResources(); }

bool KivoCrossPromoGetXData::GetIsGetXPromoInstalled() const {
    try {
        return KivoUtil::ApplicationInstalled(androidBundleId);
    } catch (const std::exception&) {
        // A failed lookup counts as not installed, so it does not keep the promotion from being
        // shown.
        return false;
    }
}

Shared<Texture> KivoCrossPromoGetXData::LoadImageTexture() {
    return kivo_crosspromo::LoadCachedPicture(imageCacheFilepath, imageTextureAsset);
}

void KivoCrossPromoGetXData::UnloadResources() { kivo_crosspromo::UnloadPicture(imageTextureAsset); }

void KivoCrossPromoGetXData::NavigateToStorePage() { kivo_crosspromo::OpenStorePage(androidStoreUrl); }

bool KivoCrossPromoGetXData::HasSignificantDifference(const KivoCrossPromoGetXData* other) const {
    if (!other) return true;
    const KivoCrossPromoGetXData& o = *other;
    return id != o.id || analyticsAppName != o.analyticsAppName || titleText != o.titleText ||
           descriptionText != o.descriptionText || dateStart != o.dateStart || dateEnd != o.dateEnd ||
           imageUrl != o.imageUrl || getButtonLabel != o.getButtonLabel || cancelButtonLabel != o.cancelButtonLabel ||
           androidBundleId != o.androidBundleId || qnxImpressionUrl != o.qnxImpressionUrl ||
           qnxDismissUrl != o.qnxDismissUrl || qnxClickUrl != o.qnxClickUrl ||
           kochavaAttribution != o.kochavaAttribution || iOsStoreId != o.iOsStoreId || iOsAppUrl != o.iOsAppUrl ||
           androidStoreUrl != o.androidStoreUrl || specialTags != o.specialTags ||
           skAdNetwork.skVersion != o.skAdNetwork.skVersion ||
           skAdNetwork.skAdNetworkIdentifier != o.skAdNetwork.skAdNetworkIdentifier ||
           skAdNetwork.skiTunesItemIdentifier != o.skAdNetwork.skiTunesItemIdentifier ||
           skAdNetwork.skAdNetworkSourceAppIdentifier != o.skAdNetwork.skAdNetworkSourceAppIdentifier;
}

std::string KivoCrossPromoGetXData::ToString() const {
    return Format("GetXData - id: {0}, imageUrl: {1}, title: {2}, description: {3}, dateRange: {4} - {5}", id, imageUrl,
                  titleText, descriptionText, dateStart, dateEnd);
}
