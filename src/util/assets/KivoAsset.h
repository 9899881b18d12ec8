#pragma once
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Shared.h"
#include "engine/scene/Object.h"

/// A handle of one loaded asset: it holds one reference at its loader and gives it back once,
/// at the first Unload. Handles are not shared; each load makes a new one.
template <class T>
class KivoAsset {
  public:
    virtual ~KivoAsset() = default;
    bool isLoaded = true;
    const Shared<T>& asset() const { return _asset; }

    void Unload() {
        if (!isLoaded) return;
        PerformMemoryCleanup();
        isLoaded = false;
        _asset = {};
    }
    virtual std::string ToString() const = 0;

  protected:
    explicit KivoAsset(Shared<T> asset) : _asset(std::move(asset)) {}
    virtual void PerformMemoryCleanup() = 0;
    static std::string TypeName() { return typeid(T).name(); }
    Shared<T> _asset;
};

namespace KivoAssetExtensions {
template <class T>
void UnloadSafely(KivoAsset<T>* handle) {
    if (handle) handle->Unload();
}
template <class P>
void UnloadSafely(const P& handle) {
    if (handle) handle->Unload();
}
}  // namespace KivoAssetExtensions

/// An asset of one bundle.
template <class T>
class KivoAssetBundleAsset : public KivoAsset<T> {
  public:
    KivoAssetBundleAsset(Shared<T> asset, std::string bundlePath, std::string assetPath)
        : KivoAsset<T>(std::move(asset)),
          srcAssetBundlePath(std::move(bundlePath)),
          srcAssetPath(std::move(assetPath)) {}
    std::string srcAssetBundlePath, srcAssetPath;
    std::string ToString() const override {
        return Format("[KivoAssetBundleAsset-BundlePath:{0}-AssetPath:{1}-Type:{2}-Loaded:{3}", srcAssetBundlePath,
                      srcAssetPath, KivoAsset<T>::TypeName(), this->isLoaded);
    }

  protected:
    void PerformMemoryCleanup() override;
};

/// Every asset of one type in a bundle; holds the bundle open.
template <class T>
class KivoAssetBundleAllAssets : public KivoAsset<T> {
  public:
    KivoAssetBundleAllAssets(std::vector<Shared<T>> all, std::string bundlePath)
        : KivoAsset<T>(all.empty() ? Shared<T>() : all.front()),
          srcAssetBundlePath(std::move(bundlePath)),
          _allAssets(std::move(all)) {}
    std::string srcAssetBundlePath;
    const std::vector<Shared<T>>& allAssets() const { return _allAssets; }
    std::string ToString() const override {
        return Format("[KivoAssetBundleAllAssets-BundlePath:{0}-Type:{1}-Loaded:{2}", srcAssetBundlePath,
                      KivoAsset<T>::TypeName(), this->isLoaded);
    }

  protected:
    void PerformMemoryCleanup() override;

  private:
    std::vector<Shared<T>> _allAssets;
};

/// An asset of the content folders.
template <class T>
class KivoResourcesAsset : public KivoAsset<T> {
  public:
    KivoResourcesAsset(Shared<T> asset, std::string path)
        : KivoAsset<T>(std::move(asset)), resourcesPath(std::move(path)) {}
    std::string resourcesPath;
    std::string ToString() const override {
        return Format("[KivoResourcesAsset-ResourcePath:{0}-Type:{1}-Loaded:{2}", resourcesPath,
                      KivoAsset<T>::TypeName(), this->isLoaded);
    }

  protected:
    void PerformMemoryCleanup() override;
};

/// A texture read from a file on the device.
template <class T>
class KivoFileLoadAsset : public KivoAsset<T> {
  public:
    KivoFileLoadAsset(Shared<T> asset, std::string key)
        : KivoAsset<T>(std::move(asset)), filePathCacheKey(std::move(key)) {}
    std::string filePathCacheKey;
    std::string ToString() const override {
        return Format("[KivoFileLoadedAsset-FilePath:{0}-Type:{1}-Loaded:{2}", filePathCacheKey,
                      KivoAsset<T>::TypeName(), this->isLoaded);
    }

  protected:
    void PerformMemoryCleanup() override;
};

/// Wraps an asset made at run time, so that it is released like the others; counted by no loader.
template <class T>
class KivoRuntimeAsset : public KivoAsset<T> {
  public:
    explicit KivoRuntimeAsset(Shared<T> asset) : KivoAsset<T>(std::move(asset)) {}
    std::string ToString() const override {
        return Format("[KivoRuntimeAsset-Asset:{0}-Type:{1}-Loaded:{2}", this->_asset ? "set" : "null",
                      KivoAsset<T>::TypeName(), this->isLoaded);
    }

  protected:
    void PerformMemoryCleanup() override {
        // Scene objects go through the scene's destruction; plain assets are freed with their last holder.
        if constexpr (std::is_base_of_v<Object, T>) {
            if (this->_asset) Destroy(this->_asset.get());
        }
    }
};

#include "util/assets/KivoAssetLoaders.h"

template <class T>
void KivoAssetBundleAsset<T>::PerformMemoryCleanup() {
    KivoAssetBundleAssetLoader::UnloadAsset(srcAssetBundlePath, srcAssetPath);
}
template <class T>
void KivoAssetBundleAllAssets<T>::PerformMemoryCleanup() {
    KivoAssetBundleAssetLoader::UnloadAllAssetsFromBundle(srcAssetBundlePath);
    _allAssets.clear();
}
template <class T>
void KivoResourcesAsset<T>::PerformMemoryCleanup() {
    KivoResourcesAssetLoader::UnloadAsset(resourcesPath);
}
template <class T>
void KivoFileLoadAsset<T>::PerformMemoryCleanup() {
    KivoFileAssetLoader::UnloadAsset(filePathCacheKey);
}
