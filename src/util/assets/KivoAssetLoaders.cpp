/*
 * Loads assets from bundles, content folders and device files and counts their users, so that
 * repeated requests share one entry. An acquire first asks its counter for the key; on a miss it
 * loads the asset and adds an entry with one reference. A release only lowers the count: at zero
 * the entry waits out a delay, during which a new acquire can revive it, and then DestructionCheck
 * removes it and runs the loader's destroy delegate. An asset loaded through its bundle also holds
 * a bundle reference until it is destroyed. The last part registers definitions for reflection and
 * checks string-backed paths.
 */
#include "util/assets/KivoAssetLoaders.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "util/assets/KivoAsset.h"
#include "util/assets/KivoAssetDefinitions.h"
#include "util/extensions/DelegateExtensions.h"

namespace fs = std::filesystem;

// ---- reference counter

KivoAssetReferenceCounterBase::KivoAssetReferenceCounterBase(Destroy destroy, float delaySeconds, bool logCounts)
    : timeBeforeReferenceDestruction(delaySeconds),
      doDestroyDelegate(std::move(destroy)),
      logReferenceCounts(logCounts) {}

// The flag goes down first, so a timer callback that comes after this finds it false and leaves
// the counter alone.
KivoAssetReferenceCounterBase::~KivoAssetReferenceCounterBase() {
    *alive_ = false;
    if (destructionCheckTimer) destructionCheckTimer->Stop();
}

// Also finds an entry whose count has fallen to zero but which DestructionCheck has not removed
// yet. Raising the count is enough to keep it; its place in the waiting list is cleared later.
KivoAssetReferenceBase* KivoAssetReferenceCounterBase::GetReferenceAndIncrementForKeyBase(const std::string& key) {
    auto* entry = assetReferences.TryGet(key);
    if (!entry) return nullptr;
    ++(*entry)->refCount;
    return entry->get();
}

// Starts the count at 1 for the caller that loaded the asset, so that caller must not increment as
// well. If the key is taken, the present entry and its count stay as they are and the new one is
// not stored.
void KivoAssetReferenceCounterBase::AddReferenceForKeyBase(const std::string& key,
                                                           std::shared_ptr<KivoAssetReferenceBase> entry) {
    if (assetReferences.ContainsKey(key)) return;
    entry->refKey = key;
    entry->refCount = 1;
    assetReferences.Add(key, std::move(entry));
}

void KivoAssetReferenceCounterBase::DecrementReferenceForKey(const std::string& key) {
    auto* found = assetReferences.TryGet(key);
    if (!found) return;
    std::shared_ptr<KivoAssetReferenceBase> entry = *found;
    if (--entry->refCount != 0) return;
    entry->destroyTimestamp = static_cast<float>(Time::unscaledTime()) + timeBeforeReferenceDestruction;
    // An entry that was revived and released again may still be queued from before. Moving it to
    // the back keeps the queue in order of destroyTimestamp, on which the early stop in
    // DestructionCheck relies. With a delay of 5, releasing A at 10, B at 12 and a revived A at 13
    // leaves B (17), then A (18).
    std::erase(oldAssetReferences, entry);
    oldAssetReferences.push_back(entry);
    StartTimer();
}

void KivoAssetReferenceCounterBase::StartTimer() {
    auto timers = KivoTimerManager::instance();
    if (!timers) {
        // With no timer manager, the queue is checked on each release that reaches zero. Given a
        // delay above zero, the entry just queued is not due yet and stays until a later check.
        DestructionCheck();
        return;
    }
    if (!destructionCheckTimer) {
        // The callback captures a raw this, so it tests this flag before touching the counter. The
        // weak pointer also covers the case where the flag itself is gone.
        std::weak_ptr<bool> alive = alive_;
        destructionCheckTimer = MakeShared<KivoIntervalTimer>(
            timeBeforeReferenceDestruction,
            KivoTimerBase::OnTimerCompleteCallback::Unowned([this, alive](KivoTimerBase&) {
                if (auto a = alive.lock(); a && *a) DestructionCheck();
            }));
    }
    destructionCheckTimer->Start();
}

void KivoAssetReferenceCounterBase::DestructionCheck() {
    const float now = static_cast<float>(Time::unscaledTime());
    while (!oldAssetReferences.empty()) {
        std::shared_ptr<KivoAssetReferenceBase> entry = oldAssetReferences.front();
        // A count above zero means the entry was acquired again after its release: it leaves the
        // queue and is not destroyed.
        if (entry->refCount <= 0) {
            if (entry->destroyTimestamp > now) break;
            // Taken out of the map before the delegate runs, so that a lookup made from there
            // cannot revive an entry being destroyed. The local shared_ptr keeps the entry alive
            // for the delegate.
            assetReferences.Remove(entry->refKey);
            if (doDestroyDelegate) doDestroyDelegate(*entry);
        }
        oldAssetReferences.erase(oldAssetReferences.begin());
    }
    // While entries still wait, the timer is left running so that a later check can reach them.
    if (oldAssetReferences.empty() && destructionCheckTimer) {
        destructionCheckTimer->Pause();
        // Both, or each later wait would be longer than the last and freed assets linger.
        destructionCheckTimer->setTime(0);
        destructionCheckTimer->setNextIntervalTime(timeBeforeReferenceDestruction);
    }
}

// Drops the entries without calling the destroy delegate, so no bundle is unloaded through it. A
// handle released afterwards finds its key gone, and DecrementReferenceForKey then does nothing.
void KivoAssetReferenceCounterBase::Clear() {
    if (destructionCheckTimer) destructionCheckTimer->Stop();
    destructionCheckTimer = {};
    oldAssetReferences.clear();
    assetReferences = {};
}

// Entries at count zero that still wait for destruction are visited as well, so the debug listings
// can show a RefCount of 0.
void KivoAssetReferenceCounterBase::ExecuteForEachReferenceBase(
    const std::function<void(KivoAssetReferenceBase&)>& fn) {
    for (auto& [key, entry] : assetReferences) fn(*entry);
}

// ---- shared helpers

namespace {

// Goes by the name alone and ignores case: "BADGE.PNG" passes, and the bytes are not looked at.
bool IsImageFile(std::string_view name) {
    for (std::string_view ext : {".png", ".jpg", ".jpeg"})
        if (Str::EndsWithIgnoreCase(name, ext)) return true;
    return false;
}

std::string WithoutExtension(std::string_view path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/back" stays whole, while
    // "Cards/back.png" becomes "Cards/back".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(path);
    return std::string(path.substr(0, dot));
}

// Returns what WithoutExtension cuts off, dot included: ".png" for "Cards/back.png", ".gz" for
// "a.tar.gz", empty when there is no extension.
std::string Extension(std::string_view path) {
    std::string stem = WithoutExtension(path);
    return std::string(path.substr(stem.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw FileNotFoundException("Cannot read " + file);
    // In one piece at the size the file gives: taken a character at a time into a growing vector,
    // a large picture's bytes took longer to read than to decode.
    std::filebuf& buffer = *in.rdbuf();
    const std::streamoff size = buffer.pubseekoff(0, std::ios::end, std::ios::in);
    buffer.pubseekoff(0, std::ios::beg, std::ios::in);
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    // The resize cuts the vector to what was really read, so a file shorter than its reported size
    // leaves no zero bytes at the end.
    bytes.resize(size_t(buffer.sgetn(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))));
    // Whatever follows the size it gave (all of it, when it gave none).
    char more[4096];
    for (std::streamsize n; (n = buffer.sgetn(more, sizeof more)) > 0;) bytes.insert(bytes.end(), more, more + n);
    return bytes;
}

std::string TypeName(const KivoErasedAsset& a) { return a.type ? a.type->name : std::string("null"); }

}  // namespace

// ---- bundles

KivoAssetReferenceCounter<KivoAssetBundleAssetLoader::AssetBundleRefCounter>&
KivoAssetBundleAssetLoader::bundleRefCounts() {
    // Allocated once and never deleted, so no static destructor at exit can find the counter
    // already gone. The asset, content folder and file counters below are made the same way.
    static auto* counter = new KivoAssetReferenceCounter<AssetBundleRefCounter>(
        [](KivoAssetReferenceBase& e) {
            auto& bundle = static_cast<AssetBundleRefCounter&>(e);
            if (bundle.assetBundle) bundle.assetBundle->Unload(true);
        },
        KivoAssetReferenceCounterBase::DEFAULT_FRAME_BEFORE_DESTRUCTION, false);
    static const StaticReset::Registration reset{[] { counter->Clear(); }};
    return *counter;
}

KivoAssetReferenceCounter<KivoAssetBundleAssetLoader::AssetBundleAssetRefCounter>&
KivoAssetBundleAssetLoader::assetRefCounts() {
    static auto* counter = new KivoAssetReferenceCounter<AssetBundleAssetRefCounter>(
        [](KivoAssetReferenceBase& e) {
            auto& entry = static_cast<AssetBundleAssetRefCounter&>(e);
            entry.asset = {};
            // The entry took one bundle reference when it was loaded and returns it only now, so
            // the bundle outlives its assets and then starts a delay of its own. An entry made
            // from bytes gave its reference back at load; a second release would take one that
            // belongs to another user.
            if (!entry.loadedAsBytes) bundleRefCounts().DecrementReferenceForKey(entry.srcAssetBundlePath);
        },
        KivoAssetReferenceCounterBase::DEFAULT_FRAME_BEFORE_DESTRUCTION, false);
    static const StaticReset::Registration reset{[] { counter->Clear(); }};
    return *counter;
}

// Adds the extension only when it is absent, so a bundle named with or without it leads to the
// same folder.
std::string KivoAssetBundleAssetLoader::ValidateFileEndingForAssetBundlePath(std::string_view path) {
    if (BUNDLE_EXTENSION.empty() || path.ends_with(BUNDLE_EXTENSION)) return std::string(path);
    return std::string(path) + std::string(BUNDLE_EXTENSION);
}

std::string KivoAssetBundleAssetLoader::GetAssetBundlePathForCurrentPlatform(std::string_view relativePath) {
    return std::string(BUNDLE_FOLDER) + "/" + std::string(PLATFORM_FOLDER) + "/" +
           ValidateFileEndingForAssetBundlePath(relativePath);
}

// Makes the counter key: "events/spring" and "badge.png" are joined into one path. UnloadAsset
// builds the key again from its two arguments, so a handle must keep both strings as they were
// passed to the load.
std::string KivoAssetBundleAssetLoader::GenerateAssetLookupPath(std::string_view bundlePath,
                                                                std::string_view assetName) {
    return (fs::path(bundlePath) / fs::path(assetName)).string();
}

Shared<Texture> KivoAssetBundleAssetLoader::ByteToTexture(std::span<const uint8_t> bytes,
                                                          std::string_view textureName) {
    // Made non-readable below: a picture that is never drawn is never decoded.
    Shared<Texture> texture = Texture::DecodeOnDemand(bytes, false);
    if (!texture) return nullptr;
    texture->name = std::string(textureName);
    texture->Apply(false, true);
    return texture;
}

// Each successful call takes one bundle reference, which the caller has to pass on or give back.
// The counter owns the returned entry, which lives at least as long as that reference is held. A
// failed load adds no entry, so the next call tries the folder again.
KivoAssetBundleAssetLoader::AssetBundleRefCounter* KivoAssetBundleAssetLoader::AcquireBundle(
    const std::string& bundlePath) {
    if (auto* entry = bundleRefCounts().GetReferenceAndIncrementForKey(bundlePath)) return entry;
    std::string folder = GetAssetBundlePathForCurrentPlatform(bundlePath);
    // The engine reports a missing folder too; ours names the bundle as the caller gave it.
    Shared<AssetBundle> bundle = AssetBundle::LoadFromFolder(folder);
    if (!bundle) {
        Log::Error(Format("AssetBundleLoader.Load() - Unable to load asset bundle from path: {0}", bundlePath));
        return nullptr;
    }
    auto entry = std::make_shared<AssetBundleRefCounter>();
    entry->assetBundlePath = bundlePath;
    entry->assetBundle = bundle;
    bundleRefCounts().AddReferenceForKey(bundlePath, entry);
    return entry.get();
}

KivoAssetBundleAssetLoader::AssetBundleAssetRefCounter* KivoAssetBundleAssetLoader::AcquireAsset(
    const std::string& bundlePath, const std::string& assetName, const AssetType& type, bool wantTexture,
    bool& bundleMissing) {
    std::string key = GenerateAssetLookupPath(bundlePath, assetName);
    // A hit takes no further bundle reference, since one entry holds at most one for all its
    // users. The key leaves out type and wantTexture, so the entry comes back as its first load
    // made it.
    if (auto* entry = assetRefCounts().GetReferenceAndIncrementForKey(key)) return entry;
    AssetBundleRefCounter* bundle = AcquireBundle(bundlePath);
    if (!bundle) {
        bundleMissing = true;
        return nullptr;
    }
    auto entry = std::make_shared<AssetBundleAssetRefCounter>();
    entry->srcAssetBundlePath = bundlePath;
    // The extension is dropped for the engine's lookup and added back for the raw file:
    // "badge.png" becomes "badge" in the bundle's folder, then is searched for with ".png".
    std::string contentPath = bundle->assetBundle->folder() + "/" + WithoutExtension(assetName);
    std::optional<std::string> rawFile;
    if (wantTexture && IsImageFile(assetName))
        rawFile = Resources::FindFileWithExtension(contentPath, Extension(assetName));
    if (rawFile) {
        // An image kept as bytes: the texture is made here and owes the bundle nothing.
        Shared<Texture> texture = ByteToTexture(ReadBytes(*rawFile), fs::path(assetName).stem().string());
        entry->asset = {texture.std(), &AssetTypeOf<Texture>()};
        entry->loadedAsBytes = true;
        // Gives back the reference from AcquireBundle. If nobody else uses the bundle, its delay
        // starts here, so the bundle pointer must not be used past this line.
        bundleRefCounts().DecrementReferenceForKey(bundlePath);
    } else {
        auto loaded = Resources::LoadErased(contentPath, type, Resources::Failure::QuietIfMissing);
        entry->asset = {loaded.asset, loaded.type};
    }
    // An asset that was not found is counted too, with an empty asset. The caller then gets an
    // entry, not null, and still owes a release, which in time returns the bundle reference.
    assetRefCounts().AddReferenceForKey(key, entry);
    return entry.get();
}

// The assets are not counted one by one: a single bundle reference covers the whole list, and
// UnloadAllAssetsFromBundle gives it back.
std::vector<KivoErasedAsset> KivoAssetBundleAssetLoader::AcquireAll(const std::string& bundlePath,
                                                                    const AssetType& type, bool& bundleMissing) {
    AssetBundleRefCounter* bundle = AcquireBundle(bundlePath);
    if (!bundle) {
        bundleMissing = true;
        return {};
    }
    std::vector<KivoErasedAsset> out;
    for (auto& path : Resources::ListPaths(bundle->assetBundle->folder(), type)) {
        auto loaded = Resources::LoadErased(path, type, Resources::Failure::Log);
        // An asset that fails to load is left out, so the list can be shorter than the paths
        // found.
        if (loaded.asset) out.push_back({loaded.asset, loaded.type});
    }
    // An empty result keeps no reference, so the caller has nothing to release.
    if (out.empty()) bundleRefCounts().DecrementReferenceForKey(bundlePath);
    return out;
}

void KivoAssetBundleAssetLoader::UnloadAsset(const std::string& bundlePath, const std::string& assetName) {
    assetRefCounts().DecrementReferenceForKey(GenerateAssetLookupPath(bundlePath, assetName));
}

void KivoAssetBundleAssetLoader::UnloadAllAssetsFromBundle(const std::string& bundlePath) {
    bundleRefCounts().DecrementReferenceForKey(bundlePath);
}

void KivoAssetBundleAssetLoader::DebugOutputLoadedAssets() {
    std::ostringstream out;
    out << Format("KivoAssetBundleAssetLoader - OpenAssets: {0} OpenAssetBundles: {1}", assetRefCounts().Count(),
                  bundleRefCounts().Count())
        << "\n";
    out << Format("Open Assets ({0}):", assetRefCounts().Count()) << "\n";
    assetRefCounts().ExecuteForEachReference([&](AssetBundleAssetRefCounter& e) {
        out << Format("Asset: {0} Type: {1} RefCount: {2}", e.refKey, TypeName(e.asset), e.refCount) << "\n";
    });
    out << Format("Open AssetBundles ({0}):", bundleRefCounts().Count()) << "\n";
    bundleRefCounts().ExecuteForEachReference([&](AssetBundleRefCounter& e) {
        out << Format("AssetBundle: {0} RefCount: {1}", e.refKey, e.refCount) << "\n";
    });
    Log::Info(out.str());
}

// ---- content folders

KivoAssetReferenceCounter<KivoResourcesAssetLoader::ResourcesAssetRef>&
KivoResourcesAssetLoader::resourcesRefCounter() {
    static auto* counter = new KivoAssetReferenceCounter<ResourcesAssetRef>(
        [](KivoAssetReferenceBase& e) {
            auto& entry = static_cast<ResourcesAssetRef&>(e);
            // Templates stay: instances made from them may still point into them.
            if (entry.assetObj.type == &AssetTypeOf<Template>()) return;
            entry.assetObj = {};
        },
        KivoAssetReferenceCounterBase::DEFAULT_FRAME_BEFORE_DESTRUCTION, false);
    static const StaticReset::Registration reset{[] { counter->Clear(); }};
    return *counter;
}

std::string KivoResourcesAssetLoader::GetResourcesPath(std::string_view path) {
    // Cuts after the first RESOURCES_FOLDER; a path without it is taken as already relative. The
    // length constant has to match that folder string, or the cut lands in the wrong place.
    size_t at = path.find(RESOURCES_FOLDER);
    if (at == std::string_view::npos) return std::string(path);
    return std::string(path.substr(at + RESOURCES_FILE_PATH_LENGTH));
}

std::string KivoResourcesAssetLoader::RemoveFilePathExtensions(std::string_view path) { return WithoutExtension(path); }

KivoResourcesAssetLoader::ResourcesAssetRef* KivoResourcesAssetLoader::Acquire(const std::string& assetPath,
                                                                               const AssetType& type,
                                                                               bool supportByteLoading,
                                                                               bool wantTexture) {
    // The key is the path as the caller wrote it, not the shortened one. A project path and a
    // content path for the same asset therefore make two entries, and the release must use the
    // same spelling as the load.
    if (auto* entry = resourcesRefCounter().GetReferenceAndIncrementForKey(assetPath)) return entry;
    std::string path = GetResourcesPath(assetPath);
    // Happens when nothing follows the folder name or the path was empty; no error is logged.
    if (path.empty()) return nullptr;
    auto entry = std::make_shared<ResourcesAssetRef>();
    std::string extension = Extension(path);
    std::optional<std::string> rawFile;
    if (!extension.empty()) rawFile = Resources::FindFileWithExtension(WithoutExtension(path), extension);
    // Bytes are read only if all four hold: the file was found under its own extension, the caller
    // allows byte loading, it wants a texture, and the name is that of an image. Otherwise the
    // engine loads the asset by its path without the extension.
    if (rawFile && supportByteLoading && wantTexture && IsImageFile(path)) {
        Shared<Texture> texture =
            KivoAssetBundleAssetLoader::ByteToTexture(ReadBytes(*rawFile), fs::path(path).stem().string());
        entry->assetObj = {texture.std(), &AssetTypeOf<Texture>()};
        entry->loadedByBytes = true;
    } else {
        auto loaded = Resources::LoadErased(RemoveFilePathExtensions(path), type, Resources::Failure::QuietIfMissing);
        entry->assetObj = {loaded.asset, loaded.type};
    }
    // Unlike in AcquireAsset, a failed load is not counted: null means that no release is due. The
    // load above is asked to stay quiet about a missing asset, so the error is logged here.
    if (!entry->assetObj) {
        Log::Error("KivoResourcesAssetLoader - Unable to load asset from Resources path: " + path);
        return nullptr;
    }
    resourcesRefCounter().AddReferenceForKey(assetPath, entry);
    return entry.get();
}

void KivoResourcesAssetLoader::UnloadAsset(const std::string& assetPath) {
    resourcesRefCounter().DecrementReferenceForKey(assetPath);
}

void KivoResourcesAssetLoader::DebugOutputLoadedAssets() {
    std::ostringstream out;
    out << Format("KivoResourcesAssetLoader - Assets: {0}", resourcesRefCounter().Count()) << "\n";
    resourcesRefCounter().ExecuteForEachReference([&](ResourcesAssetRef& e) {
        out << Format("Asset: {0} Type: {1} RefCount: {2} LoadedByte: {3}", e.refKey, TypeName(e.assetObj), e.refCount,
                      e.loadedByBytes)
            << "\n";
    });
    Log::Info(out.str());
}

// ---- files

KivoAssetReferenceCounter<KivoFileAssetLoader::FileAssetRefCounter>& KivoFileAssetLoader::fileAssetRefCounter() {
    static auto* counter = new KivoAssetReferenceCounter<FileAssetRefCounter>(
        [](KivoAssetReferenceBase& e) { static_cast<FileAssetRefCounter&>(e).asset = {}; },
        KivoAssetReferenceCounterBase::DEFAULT_FRAME_BEFORE_DESTRUCTION, false);
    static const StaticReset::Registration reset{[] { counter->Clear(); }};
    return *counter;
}

// The write time is part of the key, so a rewritten file is loaded afresh while older handles keep
// the earlier texture under the earlier key: "a.png" written at count 5 gives "a.png5", and after
// a rewrite at 9 "a.png9". If the time cannot be read, the key is empty.
std::string KivoFileAssetLoader::GetFileAssetPathKey(const std::string& filePath) {
    std::error_code ec;
    auto time = fs::last_write_time(filePath, ec);
    if (ec) return {};
    // The file clock's own count identifies the write; only equality matters for the key.
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    return filePath + ToString(static_cast<long long>(ticks));
}

// The key is an output that the caller needs for UnloadAsset. The failure paths empty it, and
// UnloadAsset ignores an empty key, so a failed load needs no special case at release.
Shared<Texture> KivoFileAssetLoader::Acquire(const std::string& filePath, bool mipmaps, WrapMode wrap,
                                             std::string& key) {
    std::error_code ec;
    if (!fs::is_regular_file(filePath, ec)) {
        key.clear();
        return {};
    }
    key = GetFileAssetPathKey(filePath);
    // A hit returns the texture as first loaded; the mipmaps and wrap arguments of this call are
    // not applied to it.
    if (auto* entry = fileAssetRefCounter().GetReferenceAndIncrementForKey(key)) return entry->asset;
    Shared<Texture> texture;
    try {
        // Decoded right away, not on demand as in ByteToTexture, so a bad file is found before
        // anything is counted.
        texture = Texture::Decode(ReadBytes(filePath), mipmaps);
    } catch (const std::exception& e) {
        // A damaged download is no texture; the caller gets an empty handle.
        KivoLogger::LogException("KivoFileAssetLoader", "LoadTexture", &e, false);
        key.clear();
        return {};
    }
    if (!texture) {
        // Bytes that are no picture (a cut-short download) decode to nothing, logged by the decoder.
        key.clear();
        return {};
    }
    texture->name = filePath;
    texture->setWrapMode(wrap);
    texture->Apply(mipmaps, true);
    auto entry = std::make_shared<FileAssetRefCounter>();
    entry->asset = texture;
    fileAssetRefCounter().AddReferenceForKey(key, entry);
    return texture;
}

void KivoFileAssetLoader::UnloadAsset(const std::string& fileKey) {
    if (fileKey.empty()) return;
    fileAssetRefCounter().DecrementReferenceForKey(fileKey);
}

void KivoFileAssetLoader::DebugOutputLoadedAssets() {
    std::ostringstream out;
    out << Format("KivoFileAssetLoader - Assets: {0}", fileAssetRefCounter().Count()) << "\n";
    fileAssetRefCounter().ExecuteForEachReference([&](FileAssetRefCounter& e) {
        out << Format("Asset: {0} Type: {1} RefCount: {2}", e.refKey, "Texture", e.refCount) << "\n";
    });
    Log::Info(out.str());
}

// ---- string-backed assets and definitions

REFLECT_STRUCT(KivoAssetBundleResourceDefinition) {
    // These strings are also the attribute names in markup, so renaming one breaks markup that
    // uses it.
    r.Field("_assetBundleName", &KivoAssetBundleResourceDefinition::_assetBundleName);
    r.Field("_resourceName", &KivoAssetBundleResourceDefinition::_resourceName);
    r.Field("_assetPath", &KivoAssetBundleResourceDefinition::_assetPath);
}
// The same three names are registered in each of the four definition blocks; a new or renamed
// field needs the change in all of them to keep them alike.
REFLECT_STRUCT(KivoAssetBundleTextureResourceDefinition) {
    r.Field("_assetBundleName", &KivoAssetBundleTextureResourceDefinition::_assetBundleName);
    r.Field("_resourceName", &KivoAssetBundleTextureResourceDefinition::_resourceName);
    r.Field("_assetPath", &KivoAssetBundleTextureResourceDefinition::_assetPath);
}
REFLECT_STRUCT(KivoAssetBundleSpriteResourceDefinition) {
    r.Field("_assetBundleName", &KivoAssetBundleSpriteResourceDefinition::_assetBundleName);
    r.Field("_resourceName", &KivoAssetBundleSpriteResourceDefinition::_resourceName);
    r.Field("_assetPath", &KivoAssetBundleSpriteResourceDefinition::_assetPath);
}
REFLECT_STRUCT(KivoAssetBundleDataAssetResourceDefinition) {
    r.Field("_assetBundleName", &KivoAssetBundleDataAssetResourceDefinition::_assetBundleName);
    r.Field("_resourceName", &KivoAssetBundleDataAssetResourceDefinition::_resourceName);
    r.Field("_assetPath", &KivoAssetBundleDataAssetResourceDefinition::_assetPath);
}
REFLECT(KivoAssetBundleIncluder) {
    r.Field("assetsToIncludeInBuild", &KivoAssetBundleIncluder::assetsToIncludeInBuild);
}

namespace {
template <class C>
void StringBackedChecks(auto& r) {
    // Reflected writes go through the setter, so they raise assetPathChanged when the path
    // changes. The setter takes malformed paths as well; the check below is what reports them.
    r.Property("_assetPath", &C::assetPath, &C::setAssetPath);
    r.Check([](const C& a, auto& problems) {
        // An unset path is allowed and raises no problem.
        if (a.IsSet() && !KivoStringBackedAsset::IsValidPath(a.assetPath()))
            problems.push_back("_assetPath \"" + a.assetPath() + "\" must hold \"Resources/\" and a file extension");
    });
}
}  // namespace

REFLECT_STRUCT(KivoStringBackedAsset) { StringBackedChecks<KivoStringBackedAsset>(r); }
REFLECT_STRUCT(KivoStringBackedTextureAsset) { StringBackedChecks<KivoStringBackedTextureAsset>(r); }
REFLECT_STRUCT(KivoStringBackedSceneObjectAsset) { StringBackedChecks<KivoStringBackedSceneObjectAsset>(r); }

bool KivoStringBackedAsset::IsValidPath(std::string_view path) {
    size_t at = path.find(RESOURCES_PREFIX);
    if (at == std::string_view::npos) return false;
    std::string_view rest = path.substr(at + RESOURCES_PREFIX.size());
    size_t dot = rest.rfind('.');
    size_t slash = rest.rfind('/');
    // The last dot must have a name before it and text after it, within the last path part. For
    // "Cards/back.png" the slash is at 5 and the dot at 10, which passes; "Cards/.png" (dot at 6)
    // has no name, and in "Cards.v2/back" the dot at 5 lies in the folder.
    return dot != std::string_view::npos && dot > 0 && dot + 1 < rest.size() &&
           (slash == std::string_view::npos || dot > slash + 1);
}

std::string KivoStringBackedAsset::ResourcesPathOf(std::string_view path) {
    if (!IsValidPath(path)) return {};
    std::string_view rest = path.substr(path.find(RESOURCES_PREFIX) + RESOURCES_PREFIX.size());
    // Only the last dot ends the name: "Assets/Resources/Cards/back.small.png" gives
    // "Cards/back.small".
    return std::string(rest.substr(0, rest.rfind('.')));
}

void KivoStringBackedAsset::setAssetPath(const std::string& path) {
    // Setting the same path again notifies nobody. A new path is stored before the call, so a
    // listener that reads assetPath() already sees it.
    if (path == _assetPath) return;
    _assetPath = path;
    DelegateExtensions::InvokeNullCheck(assetPathChanged, path);
}
