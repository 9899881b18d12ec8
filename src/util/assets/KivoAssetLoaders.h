#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/Resources.h"
#include "util/assets/KivoAssetReferenceCounter.h"

class AssetBundle;
class Texture;
enum class WrapMode : uint8_t;
template <class T>
class KivoAssetBundleAsset;
template <class T>
class KivoAssetBundleAllAssets;
template <class T>
class KivoResourcesAsset;
template <class T>
class KivoFileLoadAsset;

/// A loaded asset with its class, as the loaders keep it.
struct KivoErasedAsset {
    std::shared_ptr<void> asset;
    const AssetType* type = nullptr;
    explicit operator bool() const { return asset != nullptr; }
    template <class T>
    Shared<T> As() const;
};

/// Assets of bundles: folders shipped under the bundle folder ("AssetBundles/Android/<name>"),
/// opened once however many assets are taken from them.
class KivoAssetBundleAssetLoader {
  public:
    struct AssetBundleRefCounter : KivoAssetReferenceBase {
        std::string assetBundlePath;
        Shared<AssetBundle> assetBundle;
    };
    struct AssetBundleAssetRefCounter : KivoAssetReferenceBase {
        KivoErasedAsset asset;
        bool loadedAsBytes = false;
        std::string srcAssetBundlePath;
    };
    /// Bundles are folders, so a bundle path carries no file extension of its own.
    static constexpr std::string_view BUNDLE_EXTENSION = "";
    static constexpr std::string_view BUNDLE_FOLDER = "AssetBundles";
    static constexpr std::string_view PLATFORM_FOLDER = "Android";

    template <class T>
    static std::unique_ptr<KivoAssetBundleAsset<T>> LoadAsset(const std::string& bundlePath,
                                                              const std::string& assetName);
    template <class T>
    static std::unique_ptr<KivoAssetBundleAllAssets<T>> LoadAllAssetsFromBundle(const std::string& bundlePath);
    static void UnloadAsset(const std::string& bundlePath, const std::string& assetName);
    static void UnloadAllAssetsFromBundle(const std::string& bundlePath);
    static std::string GetAssetBundlePathForCurrentPlatform(std::string_view relativePath);
    static std::string ValidateFileEndingForAssetBundlePath(std::string_view path);
    static std::string GenerateAssetLookupPath(std::string_view bundlePath, std::string_view assetName);
    /// A texture decoded from image bytes, named; null (logged) for bytes that are no image.
    static Shared<Texture> ByteToTexture(std::span<const uint8_t> bytes, std::string_view textureName);
    static void DebugOutputLoadedAssets();

    static KivoAssetReferenceCounter<AssetBundleRefCounter>& bundleRefCounts();
    static KivoAssetReferenceCounter<AssetBundleAssetRefCounter>& assetRefCounts();

    /// The erased form of LoadAsset; `wantTexture` lets image files become textures.
    static AssetBundleAssetRefCounter* AcquireAsset(const std::string& bundlePath, const std::string& assetName,
                                                    const AssetType& type, bool wantTexture, bool& bundleMissing);
    /// Every asset of a type in a bundle, holding one bundle reference; empty releases it again.
    static std::vector<KivoErasedAsset> AcquireAll(const std::string& bundlePath, const AssetType& type,
                                                   bool& bundleMissing);

  private:
    static AssetBundleRefCounter* AcquireBundle(const std::string& bundlePath);
};

/// Assets of the content folders by a path that may hold "Resources/" and an extension.
class KivoResourcesAssetLoader {
  public:
    struct ResourcesAssetRef : KivoAssetReferenceBase {
        KivoErasedAsset assetObj;
        bool loadedByBytes = false;
    };
    static constexpr std::string_view RESOURCES_FOLDER = "Resources/";
    static constexpr size_t RESOURCES_FILE_PATH_LENGTH = 10;

    template <class T>
    static std::unique_ptr<KivoResourcesAsset<T>> LoadAsset(const std::string& assetPath, bool supportByteLoading);
    static void UnloadAsset(const std::string& assetPath);
    /// The part after the first "Resources/", or the whole path.
    static std::string GetResourcesPath(std::string_view path);
    static std::string RemoveFilePathExtensions(std::string_view path);
    static void DebugOutputLoadedAssets();
    static KivoAssetReferenceCounter<ResourcesAssetRef>& resourcesRefCounter();

    static ResourcesAssetRef* Acquire(const std::string& assetPath, const AssetType& type, bool supportByteLoading,
                                      bool wantTexture);
};

/// Textures read from image files on the device, keyed by path and last write time.
class KivoFileAssetLoader {
  public:
    struct FileAssetRefCounter : KivoAssetReferenceBase {
        Shared<Texture> asset;
    };

    template <class T>
    static std::unique_ptr<KivoFileLoadAsset<T>> LoadTexture(const std::string& filePath, bool mipmaps = false,
                                                             WrapMode wrap = WrapMode(0));
    static void UnloadAsset(const std::string& fileKey);
    /// The path and the file's last write time (UTC) as text; empty when the file is missing.
    static std::string GetFileAssetPathKey(const std::string& filePath);
    static void DebugOutputLoadedAssets();
    static KivoAssetReferenceCounter<FileAssetRefCounter>& fileAssetRefCounter();

    /// The texture of a file, counted; empty key when the file is missing.
    static Shared<Texture> Acquire(const std::string& filePath, bool mipmaps, WrapMode wrap, std::string& key);
};

// ---- templates

template <class T>
Shared<T> KivoErasedAsset::As() const {
    if (!asset) return {};
    if constexpr (reflect_detail::RegisteredObject<T>) {
        if (!type || !type->objectType) return {};
        return Shared<T>(std::dynamic_pointer_cast<T>(std::static_pointer_cast<Object>(asset)));
    } else {
        if (type != &AssetTypeOf<T>()) return {};
        return Shared<T>(std::static_pointer_cast<T>(asset));
    }
}

template <class T>
std::unique_ptr<KivoAssetBundleAsset<T>> KivoAssetBundleAssetLoader::LoadAsset(const std::string& bundlePath,
                                                                               const std::string& assetName) {
    bool missing = false;
    auto* entry = AcquireAsset(bundlePath, assetName, AssetTypeOf<T>(), std::is_same_v<T, Texture>, missing);
    if (!entry) return nullptr;
    return std::make_unique<KivoAssetBundleAsset<T>>(entry->asset.template As<T>(), bundlePath, assetName);
}

template <class T>
std::unique_ptr<KivoAssetBundleAllAssets<T>> KivoAssetBundleAssetLoader::LoadAllAssetsFromBundle(
    const std::string& bundlePath) {
    bool missing = false;
    auto all = AcquireAll(bundlePath, AssetTypeOf<T>(), missing);
    if (all.empty()) return nullptr;
    std::vector<Shared<T>> typed;
    for (auto& a : all)
        if (auto t = a.template As<T>()) typed.push_back(t);
    return std::make_unique<KivoAssetBundleAllAssets<T>>(std::move(typed), bundlePath);
}

template <class T>
std::unique_ptr<KivoResourcesAsset<T>> KivoResourcesAssetLoader::LoadAsset(const std::string& assetPath,
                                                                           bool supportByteLoading) {
    auto* entry = Acquire(assetPath, AssetTypeOf<T>(), supportByteLoading, std::is_same_v<T, Texture>);
    if (!entry) return nullptr;
    return std::make_unique<KivoResourcesAsset<T>>(entry->assetObj.template As<T>(), assetPath);
}

template <class T>
std::unique_ptr<KivoFileLoadAsset<T>> KivoFileAssetLoader::LoadTexture(const std::string& filePath, bool mipmaps,
                                                                       WrapMode wrap) {
    std::string key;
    Shared<Texture> texture = Acquire(filePath, mipmaps, wrap, key);
    if constexpr (std::is_same_v<T, Texture>) {
        return std::make_unique<KivoFileLoadAsset<T>>(texture, key);
    } else {
        return std::make_unique<KivoFileLoadAsset<T>>(Shared<T>(), key);
    }
}
