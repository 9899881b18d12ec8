#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/logging/KivoLogger.h"
#include "engine/base/Delegate.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "util/assets/KivoAsset.h"

class Texture;
class Sprite;
class Template;

/// Names an asset of a bundle: the bundle (relative to the bundle folder; "None" is unset) and
/// the asset's name in it. In markup: <icon _assetBundleName="events/spring" _resourceName="badge.png"/>.
class KivoAssetBundleResourceDefinition {
    CORVANE_STRUCT(KivoAssetBundleResourceDefinition)
  public:
    std::string _assetBundleName;
    std::string _resourceName;
    std::string _assetPath;

    KivoAssetBundleResourceDefinition() = default;
    KivoAssetBundleResourceDefinition(std::string bundle, std::string resource, std::string assetPath = {})
        : _assetBundleName(std::move(bundle)), _resourceName(std::move(resource)), _assetPath(std::move(assetPath)) {}
    virtual ~KivoAssetBundleResourceDefinition() = default;

    const std::string& assetBundleName() const { return _assetBundleName; }
    const std::string& resourceName() const { return _resourceName; }
    const std::string& assetPath() const { return _assetPath; }
    bool IsSet() const { return !_assetBundleName.empty() && _assetBundleName != "None" && !_resourceName.empty(); }

    template <class T>
    std::unique_ptr<KivoAssetBundleAsset<T>> LoadAsset() const {
        if (_assetBundleName.empty()) {
            KivoLogger::LogError("Failed to load asset. AssetBundle name was null.");
            return nullptr;
        }
        if (_resourceName.empty()) {
            KivoLogger::LogError("Failed to load asset. Resource name was null.");
            return nullptr;
        }
        return KivoAssetBundleAssetLoader::LoadAsset<T>(_assetBundleName, _resourceName);
    }
};

template <class T>
class KivoAssetBundleResourceDefinitionTyped : public KivoAssetBundleResourceDefinition {
  public:
    using KivoAssetBundleResourceDefinition::KivoAssetBundleResourceDefinition;
    std::unique_ptr<KivoAsset<T>> LoadTyped() const { return KivoAssetBundleResourceDefinition::LoadAsset<T>(); }
};

class KivoAssetBundleTextureResourceDefinition : public KivoAssetBundleResourceDefinitionTyped<Texture> {
    CORVANE_STRUCT(KivoAssetBundleTextureResourceDefinition)
  public:
    using KivoAssetBundleResourceDefinitionTyped::KivoAssetBundleResourceDefinitionTyped;
};
class KivoAssetBundleSpriteResourceDefinition : public KivoAssetBundleResourceDefinitionTyped<Sprite> {
    CORVANE_STRUCT(KivoAssetBundleSpriteResourceDefinition)
  public:
    using KivoAssetBundleResourceDefinitionTyped::KivoAssetBundleResourceDefinitionTyped;
};
class KivoAssetBundleDataAssetResourceDefinition : public KivoAssetBundleResourceDefinitionTyped<DataAsset> {
    CORVANE_STRUCT(KivoAssetBundleDataAssetResourceDefinition)
  public:
    using KivoAssetBundleResourceDefinitionTyped::KivoAssetBundleResourceDefinitionTyped;
};

/// Loads a definition's asset on first use and keeps it until UnloadIfNeeded.
template <class T>
class KivoAssetBundleResource {
  public:
    Shared<T> asset;
    std::unique_ptr<KivoAssetBundleAsset<T>> assetContainer;
    bool isLoaded = false;

    Shared<T> GetAsset(const KivoAssetBundleResourceDefinition* definition) {
        if (asset) return asset;
        if (!definition) {
            KivoLogger::LogError("Unable to load asset. KivoAssetBundleResourceDefinition is null.");
            return {};
        }
        assetContainer = definition->LoadAsset<T>();
        if (!assetContainer || !assetContainer->asset()) {
            KivoLogger::LogErrorFormat("Unable to load asset ({0}) from AssetBundle ({1})", definition->resourceName(),
                                       definition->assetBundleName());
            // The handle still holds its reference; give it back so that nothing lingers.
            KivoAssetExtensions::UnloadSafely(assetContainer);
            assetContainer.reset();
            return {};
        }
        asset = assetContainer->asset();
        isLoaded = true;
        return asset;
    }
    void UnloadIfNeeded() {
        if (!isLoaded) return;
        KivoAssetExtensions::UnloadSafely(assetContainer);
        assetContainer.reset();
        asset = {};
        isLoaded = false;
    }
};

/// The asset paths that the build packs into bundles.
class KivoAssetBundleIncluder : public DataAsset {
    CORVANE_OBJECT(KivoAssetBundleIncluder, DataAsset)
  public:
    std::vector<std::string> assetsToIncludeInBuild;
};

/// Names an asset of the content folders by a project path that holds "Resources/" and ends in
/// the file's extension ("Assets/Art/Resources/Cards/back.png" is the content path "Cards/back").
class KivoStringBackedAsset {
    CORVANE_STRUCT(KivoStringBackedAsset)
  public:
    static constexpr std::string_view RESOURCES_PREFIX = "Resources/";

    std::string _assetPath;
    Delegate<void(const std::string&)> assetPathChanged;

    virtual ~KivoStringBackedAsset() = default;
    const std::string& assetPath() const { return _assetPath; }
    void setAssetPath(const std::string& path);
    bool IsSet() const { return !_assetPath.empty(); }
    /// "Resources/" present, an extension after it.
    static bool IsValidPath(std::string_view path);
    /// The content path: after the first "Resources/", before the last "."; empty when malformed.
    static std::string ResourcesPathOf(std::string_view path);

    template <class T>
    Shared<T> LoadFromResources() const {
        std::string path = ResourcesPathOf(_assetPath);
        if (path.empty()) return {};
        return Resources::Load<T>(path);
    }
};
class KivoStringBackedTextureAsset : public KivoStringBackedAsset {
    CORVANE_STRUCT(KivoStringBackedTextureAsset)
};
class KivoStringBackedSceneObjectAsset : public KivoStringBackedAsset {
    CORVANE_STRUCT(KivoStringBackedSceneObjectAsset)
};
