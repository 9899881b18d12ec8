/*
 * Picks an avatar's classic or modern bundle by the art style that TavoAssetBundleAssetManager
 * reports, and loads its texture from there. LoadFromBundle is also that manager's loader, so the
 * two classes call each other, but it keeps no cache of its own.
 */
#include "social/avatars/TavoAvatarDefinition.h"

#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "util/assets/KivoAsset.h"
#include "util/assets/KivoAssetLoaders.h"

REFLECT(TavoAvatarDefinition) {
    r.Field("modernAvatarAssetBundleName", &TavoAvatarDefinition::modernAvatarAssetBundleName);
}

// Without the manager the classic name is used. An empty modern name is returned as it is, with no
// fall back to the classic one, and GetAvatarAsset then gives null.
std::string TavoAvatarDefinition::GetRelativeAssetBundlePath() const {
    Ref<TavoAssetBundleAssetManager> assets = TavoAssetBundleAssetManager::instance();
    return assets && assets->IsUsingModernStyleAssets() ? modernAvatarAssetBundleName : assetBundleName;
}

Shared<Texture> TavoAvatarDefinition::GetAvatarAsset() {
    const std::string bundle = GetRelativeAssetBundlePath();
    if (bundle.empty()) return {};
    return LoadFromBundle(bundle, resourceName);
}

Shared<Texture> TavoAvatarDefinition::LoadFromBundle(const std::string& bundle, const std::string& textureName) {
    if (bundle.empty() || textureName.empty()) return {};
    auto handle = KivoAssetBundleAssetLoader::LoadAsset<Texture>(bundle, textureName);
    if (!handle) return {};
    // The texture must be taken before Unload, while the handle still holds it.
    Shared<Texture> texture = handle->asset();
    // The texture stays alive with its holders; the bundle's reference goes back now.
    handle->Unload();
    return texture;
}

// Several arguments are plain strings, so swapping them still compiles: the classic bundle comes
// first, then the resource, then the modern bundle.
void TavoAvatarDefinition::PopulateInfo(int id, std::string displayName, int displayOrder, bool isDefault,
                                        bool isActive, std::string bundleName, std::string resource,
                                        std::string modernBundleName) {
    _uniqueId = id;
    name = std::move(displayName);
    _displayOrder = displayOrder;
    _isDefault = isDefault;
    _isActive = isActive;
    assetBundleName = std::move(bundleName);
    resourceName = std::move(resource);
    modernAvatarAssetBundleName = std::move(modernBundleName);
}
