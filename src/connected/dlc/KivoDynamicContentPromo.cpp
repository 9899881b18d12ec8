#include "connected/dlc/KivoDynamicContentPromo.h"

#include "connected/dlc/KivoDynamicContentJsonManifest.h"
#include "engine/base/StringUtil.h"
#include "services/net/KivoNetworkingManager.h"
#include "util/web/KivoWebImageCache.h"

Shared<KivoDynamicContentPromo> KivoDynamicContentPromo::CreateFromJson(const KivoDynamicContentJsonPromo& json,
                                                                        KivoWebImageCache* imageCache) {
    if (json.promoId.empty()) return {};
    // Dates are read culture-free, the form agreed with the content server.
    std::optional<DateTime> minDate = DateTime::TryParse(json.popupMinDate);
    std::optional<DateTime> maxDate = DateTime::TryParse(json.popupMaxDate);
    if (!minDate || !maxDate) return {};
    auto promo = std::make_shared<KivoDynamicContentPromo>();
    promo->promotionId = json.promoId;
    promo->minDate = *minDate;
    promo->maxDate = *maxDate;
    promo->popupTitle = json.popupTitle;
    promo->popupBody = json.popupBody;
    promo->badgeSettings = json.badgeSettings;
    promo->targetBackgroundIds = json.targetBackgrounds;
    promo->popupImageUrl = json.popupImage;
    // The manifest is outside input: only web addresses reach the HTTP client.
    bool web =
        Str::StartsWithIgnoreCase(json.popupImage, "http://") || Str::StartsWithIgnoreCase(json.popupImage, "https://");
    if (imageCache && web) imageCache->CacheImage(json.popupImage, KivoNetworkingManager::DEFAULT_TIME_OUT_SECONDS, {});
    return Shared<KivoDynamicContentPromo>(std::move(promo));
}
