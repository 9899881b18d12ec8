#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class KivoWebImageCache;
struct KivoDynamicContentJsonPromo;

/// A start-up popup that advertises downloadable backgrounds.
class KivoDynamicContentPromo {
  public:
    std::string promotionId;
    DateTime minDate;
    DateTime maxDate;
    std::string popupTitle;
    std::string popupBody;
    std::string popupImageUrl;
    bool badgeSettings = false;
    std::vector<int32_t> targetBackgroundIds;

    /// None for an empty id or a date that does not read; asks the cache for the popup image.
    static Shared<KivoDynamicContentPromo> CreateFromJson(const KivoDynamicContentJsonPromo& json,
                                                          KivoWebImageCache* imageCache);
};
