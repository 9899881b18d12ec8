/*
 * Loads and releases a promotion's cached picture through a holder that the caller owns, and opens
 * store pages after checking their address.
 */
#include "connected/crosspromo/KivoCrossPromoSupport.h"

#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/render/Texture.h"
#include "platform/DesktopDevice.h"
#include "util/assets/KivoAsset.h"
#include "util/assets/KivoAssetLoaders.h"

namespace kivo_crosspromo {
Shared<Texture> LoadCachedPicture(const std::string& path, std::unique_ptr<KivoFileLoadAsset<Texture>>& holder) {
    // Released before the path is tested, so an empty path also leaves the holder empty.
    UnloadPicture(holder);
    if (path.empty()) return {};
    holder = KivoFileAssetLoader::LoadTexture<Texture>(path, false, WrapMode::Clamp);
    // The loader can return a holder without a picture; it is dropped so that a filled holder
    // means a loaded texture.
    if (!holder || !holder->asset()) {
        UnloadPicture(holder);
        return {};
    }
    return holder->asset();
}

void UnloadPicture(std::unique_ptr<KivoFileLoadAsset<Texture>>& holder) {
    // An empty holder is accepted, so repeated calls are harmless.
    if (holder) holder->Unload();
    holder.reset();
}

void OpenStorePage(const std::string& url) {
    if (!KivoCrossPromoManager::IsSendableUrl(url))
        KivoLogger::LogWarning("A promoted store page that is not an http or https address was not opened");
    else if (!DesktopDevice::OpenUrl(url))
        KivoLogger::LogWarning(Format("No browser could open {0}", url));
}
}  // namespace kivo_crosspromo
