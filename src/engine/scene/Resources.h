#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"

/// The one registry of loadable assets. Engine parts register a loader per asset class and file
/// extension (textures, sprites, shaders, clips, fonts, templates, data assets); everyone loads by
/// content path, without extension: "art/cards/back", "kit/Button".
///
/// A path is looked up in the content roots in order (by default "content" and "build/content"
/// under the working folder, so baked art is found beside the sources). Loaded assets are cached by
/// path and class and shared; UnloadUnusedAssets drops those that nobody else holds.
class Resources {
  public:
    /// Where a loader finds what to read.
    struct Request {
        std::string path;  // the content path asked for, without extension
        std::string file;  // the file found for it
    };
    /// Answers the asset, or throws (ContentException, IOException, ...) naming the reason.
    template <class T>
    using Loader = std::function<Shared<T>(const Request& request)>;

    /// Registers how to load assets of class T from files with these extensions (".png").
    /// A later registration for the same class and extension replaces the earlier one.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
        RegisterErased(AssetTypeOf<T>(), std::move(extensions),
                       [loader = std::move(loader)](const Request& r) -> std::shared_ptr<void> {
                           // Registered classes travel as Object pointers, so that a base class can take them.
                           if constexpr (reflect_detail::RegisteredObject<T>) {
                               return std::shared_ptr<Object>(loader(r).std());
                           } else {
                               return loader(r).std();
                           }
                       });
    }

    /// The asset at a content path, of class T (or derived, for registered classes). Null with a
    /// logged error naming the path and reason when it is missing or fails to load.
    template <class T>
    static Shared<T> Load(std::string_view path) {
        return Cast<T>(LoadErased(path, AssetTypeOf<T>(), Failure::Log));
    }
    /// As Load, but a missing file is quietly null (load failures are still logged).
    template <class T>
    static Shared<T> TryLoad(std::string_view path) {
        return Cast<T>(LoadErased(path, AssetTypeOf<T>(), Failure::QuietIfMissing));
    }
    /// Whether a file for that path and class exists.
    template <class T>
    static bool Exists(std::string_view path) {
        return FindFile(path, AssetTypeOf<T>()).has_value();
    }
    /// Every asset of class T in a folder and its subfolders, ordered by path.
    template <class T>
    static std::vector<Shared<T>> LoadAll(std::string_view folder) {
        std::vector<Shared<T>> out;
        for (auto& f : ListFiles(folder, AssetTypeOf<T>()))
            if (auto a = Cast<T>(LoadListed(f, AssetTypeOf<T>(), Failure::Log))) out.push_back(a);
        return out;
    }

    /// Content paths (without extension) of the files for class T under a folder, sorted.
    static std::vector<std::string> ListPaths(std::string_view folder, const AssetType& type);
    /// A listed content path and the file FindFile answers for it, read off the listing.
    struct Listed {
        std::string path;
        std::optional<std::string> file;
    };
    /// As ListPaths, with each path's file.
    static std::vector<Listed> ListFiles(std::string_view folder, const AssetType& type);
    /// The file for a content path and asset class, searching the roots.
    static std::optional<std::string> FindFile(std::string_view path, const AssetType& type);
    /// The file for a content path with an explicit extension (".xml"), searching the roots.
    static std::optional<std::string> FindFileWithExtension(std::string_view path, std::string_view extension);

    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& roots();
    /// The path a cached asset was loaded under; empty for one that is not cached.
    static std::string PathOf(const void* asset);
    /// Drops cached assets that nobody else holds.
    static void UnloadUnusedAssets();
    /// Forgets the whole cache (holders keep their assets).
    static void ClearCache();
    /// Puts an asset made at run time into the cache under a path.
    template <class T>
    static void Add(std::string_view path, const Shared<T>& asset) {
        AddErased(path, AssetTypeOf<T>(), asset.std());
    }

    // Type-erased entry points.
    using ErasedLoader = std::function<std::shared_ptr<void>(const Request&)>;
    static void RegisterErased(const AssetType& type, std::vector<std::string> extensions, ErasedLoader loader);
    /// The loaded asset and its own class (for polymorphic data assets, the class of the object).
    struct Loaded {
        std::shared_ptr<void> asset;
        const AssetType* type = nullptr;
    };
    /// What a failed load does: log and answer null; the same but quiet when there is no file;
    /// or throw (ContentException, FileNotFoundException) for callers that report it themselves.
    enum class Failure { Log, QuietIfMissing, Throw };
    static Loaded LoadErased(std::string_view path, const AssetType& type, Failure failure);
    /// As LoadErased for a path from ListFiles, without looking for its file again.
    static Loaded LoadListed(const Listed& listed, const AssetType& type, Failure failure);
    static void AddErased(std::string_view path, const AssetType& type, std::shared_ptr<void> asset);
    /// Whether any loader is registered for the class (or, for registered classes, a base).
    static bool HasLoader(const AssetType& type);

  private:
    static Loaded LoadFrom(std::string_view path, const AssetType& type, Failure failure,
                           const std::optional<std::string>* found);
    template <class T>
    static Shared<T> Cast(const Loaded& l) {
        if (!l.asset) return {};
        if constexpr (reflect_detail::RegisteredObject<T>) {
            return Shared<T>(std::dynamic_pointer_cast<T>(std::static_pointer_cast<Object>(l.asset)));
        } else {
            return Shared<T>(std::static_pointer_cast<T>(l.asset));
        }
    }
};

/// A folder of assets loaded and unloaded together.
class AssetBundle {
  public:
    /// Null with a logged error when the folder does not exist in any content root.
    static Shared<AssetBundle> LoadFromFolder(std::string_view folder);

    const std::string& folder() const { return folder_; }
    /// A path in the bundle, relative to its folder.
    template <class T>
    Shared<T> LoadAsset(std::string_view name) {
        return Keep(Resources::Load<T>(folder_ + "/" + std::string(name)));
    }
    template <class T>
    std::vector<Shared<T>> LoadAllAssets() {
        auto all = Resources::LoadAll<T>(folder_);
        for (auto& a : all) Keep(a);
        return all;
    }
    bool Contains(std::string_view name) const;
    /// Lets go of what the bundle holds; with unloadAllLoadedObjects the cache forgets them too.
    void Unload(bool unloadAllLoadedObjects);

  private:
    template <class T>
    Shared<T> Keep(Shared<T> a) {
        if (a) held_.push_back(a.std());
        return a;
    }
    std::string folder_;
    std::vector<std::shared_ptr<void>> held_;
};
