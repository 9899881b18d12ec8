#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Shared.h"

class KivoWebImageCache;
struct CreativeJsonObject;

/// The video of an animated promotion, cached beside the images when it is small enough.
class KivoCrossPromoCreativeData {
  public:
    int32_t id = 0;
    std::string url;
    std::string imageCacheFilepath;

    /// None unless animated promotions are in use and the entry names a video; throws
    /// `FormatException` for a URL that is not an ".mp4" file, which invalidates the promotion.
    static Shared<KivoCrossPromoCreativeData> FromJson(const std::optional<CreativeJsonObject>& json,
                                                       KivoWebImageCache* imageCache, int64_t sizeLimitBytes);
    KivoCrossPromoCreativeData(const CreativeJsonObject& json, KivoWebImageCache* imageCache, int64_t sizeLimitBytes);
};
