/*
 * Describes one promoted app and opens its store page in the browser. Callers check IsValid before
 * showing an app; the page then depends on the place that was tapped, with a separate URL for the
 * tray and for the popup.
 */
#include "connected/crosspromo/tessel/KivoTesselCrossPromoSpotData.h"

#include <algorithm>
#include <cctype>

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "platform/DesktopDevice.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoTesselCrossPromoSpotData) {
    using S = KivoTesselCrossPromoSpotData;
    r.Field("appTitle", &S::appTitle);
    r.Field("appIconResourceDefinition", &S::appIconResourceDefinition);
    r.Field("popupURL", &S::popupURL);
    r.Field("resultsTrayURL", &S::resultsTrayURL);
    r.Field("appleStoreID", &S::appleStoreID);
}

REFLECT(KivoTesselCrossPromoConfig) {
    using C = KivoTesselCrossPromoConfig;
    r.Field("crossPromoTrayAppDataList", &C::crossPromoTrayAppDataList);
    r.Field("crossPromoPopupAppDataList", &C::crossPromoPopupAppDataList);
}

namespace {
bool IsBlank(const std::string& text) {
    // An empty string counts as blank too, since all_of is true for an empty range. The unsigned
    // char parameter matters: isspace is undefined for negative values, which bytes of UTF-8 text
    // can have as plain char.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void Open(const std::string& url) {
    if (!DesktopDevice::OpenUrl(url)) KivoLogger::LogWarning(Format("No browser could open {0}", url));
}
}  // namespace

bool KivoTesselCrossPromoSpotData::IsValid() const {
    // The URLs are not part of this test, so a valid app can still fail to open from one of its
    // places.
    return appleStoreID != 0 && !IsBlank(appTitle) && appIconResourceDefinition.IsSet();
}

Shared<Texture> KivoTesselCrossPromoSpotData::GetImageTexture() {
    return appIconResource.GetAsset(&appIconResourceDefinition);
}

bool KivoTesselCrossPromoSpotData::OpenStorePageBrowser(TesselCrossPromoEntryPoint entryPoint) const {
    const std::string& url = entryPoint == TesselCrossPromoEntryPoint::ResultsTray ? resultsTrayURL : popupURL;
    if (IsBlank(url)) {
        KivoLogger::LogErrorFormat("App Store URL not defined for Tessel Cross Promo entry point {0}", entryPoint);
        return false;
    }
    Open(url);
    // True means that an address was there and was tried. A browser that does not open is only
    // logged by Open and does not change the result.
    return true;
}

bool KivoTesselCrossPromoSpotData::OpenStorePageOverlay() const {
    // The address comes from the numeric store ID, so neither of the two URLs needs to be set for
    // this path.
    Open(Format(KivoUtil::GetAppStoreLaunchUrlFormatString(), appleStoreID));
    return true;
}
