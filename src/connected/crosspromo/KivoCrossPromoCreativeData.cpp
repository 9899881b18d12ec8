/*
 * Accepts the video of an animated promotion if animated promotions are in use and its link ends
 * in an mp4 file name, then asks the image cache to fetch it. The factory filters out missing or
 * unusable entries quietly, while the constructor throws on a wrong extension.
 */
#include "connected/crosspromo/KivoCrossPromoCreativeData.h"

#include "connected/crosspromo/KivoCrossPromoConfig.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "engine/base/Exception.h"
#include "services/net/KivoNetworkingManager.h"
#include "util/web/KivoWebImageCache.h"

namespace {
// Cuts the query and fragment, so "/a/clip.mp4?v=2" becomes "/a/clip.mp4". The result points into
// the argument, which must outlive it.
std::string_view PathOf(std::string_view url) {
    size_t end = url.find_first_of("?#");
    return end == std::string_view::npos ? url : url.substr(0, end);
}
}  // namespace

Shared<KivoCrossPromoCreativeData> KivoCrossPromoCreativeData::FromJson(const std::optional<CreativeJsonObject>& json,
                                                                        KivoWebImageCache* imageCache,
                                                                        int64_t sizeLimitBytes) {
    Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance();
    if (!manager || !manager->ShouldUseAnimatedPromos() || !json || !json->ValidConfig()) return {};
    return Shared<KivoCrossPromoCreativeData>(
        std::make_shared<KivoCrossPromoCreativeData>(*json, imageCache, sizeLimitBytes));
}

KivoCrossPromoCreativeData::KivoCrossPromoCreativeData(const CreativeJsonObject& json, KivoWebImageCache* imageCache,
                                                       int64_t sizeLimitBytes)
    : id(json.id), url(json.url) {
    std::string_view path = PathOf(url);
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Looks only at the last path segment, so a dot in a folder name does not count. The
    // comparison is case-sensitive: "clip.MP4" throws.
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.substr(dot) != ".mp4")
        throw FormatException("KivoCrossPromoCreativeData - Unsupported file extension '" + url + "'");
    // Without a cache or a sendable link the object still exists, with an empty file path.
    if (!imageCache || !KivoCrossPromoManager::IsSendableUrl(url)) return;
    imageCache->CacheImageWithSizeLimit(url, sizeLimitBytes, KivoNetworkingManager::DEFAULT_TIME_OUT_SECONDS, {});
    imageCacheFilepath = imageCache->GetFilepathForUrl(url);
}
