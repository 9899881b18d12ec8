/*
 * Turns a content path and an asset class into a shared, cached asset. The class picks a loader,
 * the loader's extensions and the ordered roots pick a file, and the result is stored under the
 * stripped path and the loader's class, so a second request never reaches the disk. Listings take
 * a shorter way: one walk of the roots notes which file each path stands for, and loading then
 * skips the search where that walk settles it. Loaders, roots, cache and the address-to-path table
 * sit in one State without a lock, so calls must not overlap between threads. Loaders have to be
 * registered before the first load of their class. Bundles add only a folder prefix and their own
 * holds on top of the same cache.
 */
#include "engine/scene/Resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/base/FolderWalk.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Template.h"

namespace fs = std::filesystem;

namespace {
// One per registered class. The order of the extensions is the order in which files are tried
// within a root.
struct LoaderEntry {
    const AssetType* type = nullptr;
    std::vector<std::string> extensions;
    Resources::ErasedLoader load;
};

struct CacheEntry {
    std::shared_ptr<void> asset;
    // For a loaded object this is its own class, which may be derived from the loader's class
    // named in the key.
    const AssetType* type = nullptr;
    bool keep = false;
};

// A cache key, "path|Type", as its two parts: an asset found in the cache is looked up without
// its key being made.
struct KeyParts {
    std::string_view path;
    std::string_view type;
};

// Orders keys as their joined text, whichever form either side takes.
struct KeyLess {
    using is_transparent = void;
    // Negative, zero or positive as key sorts before, with or after the text path + "|" + type.
    // With path "art/a", the key "art/a/b|Sprite" matches the first 5 characters and then has '/'
    // where the joined text has '|', so it sorts before. A key that ends within or right after the
    // path is a prefix of the joined text and sorts before it too.
    static int Compare(std::string_view key, const KeyParts& k) {
        const size_t n = std::min(key.size(), k.path.size());
        if (int r = key.substr(0, n).compare(k.path.substr(0, n))) return r;
        if (key.size() < k.path.size()) return -1;
        key.remove_prefix(n);
        if (key.empty()) return -1;
        // Compared as unsigned, as std::string does: with signed chars a byte above 127 would sort
        // before '|' here but after it in the map, and lookups would miss.
        if (key[0] != '|') return static_cast<unsigned char>(key[0]) < static_cast<unsigned char>('|') ? -1 : 1;
        return key.substr(1).compare(k.type);
    }
    bool operator()(const std::string& a, const std::string& b) const { return a < b; }
    bool operator()(const std::string& a, const KeyParts& b) const { return Compare(a, b) < 0; }
    // The arguments are swapped for Compare, so the sign is turned as well: a comes before b when
    // b is after a.
    bool operator()(const KeyParts& a, const std::string& b) const { return Compare(b, a) > 0; }
};

struct State {
    // Earlier roots win: a file in the first hides one of the same path in the second.
    std::vector<std::string> roots{"content", "build/content"};
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::map<std::string, CacheEntry, KeyLess> cache;  // "path|Type"
    // Keyed by the asset's address, so an entry must go together with its cache entry: a later
    // asset could be given the same address and would answer the old path.
    std::unordered_map<const void*, std::string> paths;
};
State& state() {
    // Made on first use, so loaders can be registered while other static objects are still being
    // set up.
    static State s;
    return s;
}
// A reset empties only the cache; roots and loaders stay registered.
StaticReset::Registration reset{[] { Resources::ClearCache(); }};

// The class's own loader, or else that of its nearest registered base. The entry's type is then
// the base, so callers use entry->type rather than their own type for cache keys. The pointer
// survives later registrations, since an unordered_map does not move its elements.
const LoaderEntry* FindLoader(const AssetType& type) {
    auto& loaders = state().loaders;
    if (auto it = loaders.find(type.cppType); it != loaders.end()) return &it->second;
    if (type.objectType) {
        for (const TypeInfo* t = type.objectType->base(); t; t = t->base()) {
            if (auto it = loaders.find(t->cppType()); it != loaders.end()) return &it->second;
        }
    }
    return nullptr;
}

// Content paths are relative and stay inside the roots.
bool SafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Only a whole part counts: "art/../x" is refused, "art/a..b" is accepted.
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

bool HasExtension(std::string_view path, const std::vector<std::string>& exts) {
    for (auto& e : exts)
        if (path.size() > e.size() && path.ends_with(e)) return true;
    return false;
}

// Cuts one extension, the first in the list that fits, so "art/back.png" and "art/back" share a
// cache key. A path that is nothing but the extension is left whole, never cut to empty.
std::string_view StripExtension(std::string_view path, const std::vector<std::string>& exts) {
    for (auto& e : exts)
        if (path.size() > e.size() && path.ends_with(e)) return path.substr(0, path.size() - e.size());
    return path;
}

// Screens come and go with the game: one opened again is copied from its template, which
// nobody changes, rather than read and built again.
bool KeptWhenUnused(const AssetType& type) { return type.objectType && type.objectType->IsA(Template::StaticType()); }

// Asked of every root and extension at each load: a look at the path itself, without making
// and splitting a path object for it first.
bool IsFile(const std::string& p) {
    struct stat at {};
    // stat follows links, so a link to a regular file counts, while a folder with a matching name
    // does not.
    return ::stat(p.c_str(), &at) == 0 && S_ISREG(at.st_mode);
}

// What one walk of the roots saw, enough to answer FindFile for the paths it lists without asking
// the file system again: which folders each root's walk read, and where each path's file is first
// met in the order FindFile tries. Made afresh for each listing, so never older than its files.
struct Listing {
    struct Found {
        size_t root = 0;
        size_t ext = 0;
    };
    std::map<std::string, Found, std::less<>> paths;       // sorted
    std::vector<std::set<std::string, std::less<>>> read;  // by root: folders read, as WalkedFile::rel
    bool link = false;                                     // a link was met: its target may stand for another path
};

Listing Collect(const std::vector<std::string>& roots, const std::string& rel, const std::vector<std::string>& exts) {
    Listing l;
    l.read.resize(roots.size());
    for (size_t r = 0; r < roots.size(); ++r) {
        const std::string& root = roots[r];
        std::string dir = rel.empty() ? root : root + "/" + rel;
        auto& read = l.read[r];
        const std::string* lastRead = nullptr;  // a folder's files come together
        WalkFiles(dir, rel, [&](const WalkedFile& f) {
            // Noted before the extension is checked: a folder holding only other kinds of file has
            // still been read. The pointer stays good because a set does not move its elements.
            if (!lastRead || *lastRead != f.rel) lastRead = &*read.emplace(f.rel).first;
            std::string path;
            if (!f.link) {
                path.reserve(f.rel.size() + f.name.size());
                path.append(f.rel).append(f.name);
            } else {
                l.link = true;
                std::error_code ec;
                // The link's path is resolved and taken relative to the root, so it may come out
                // elsewhere than where the link lies, even as "../x"; ListFiles checks for that.
                path = fs::relative(f.folder + std::string(f.name), root, ec).generic_string();
                if (ec) return;
            }
            size_t ext = 0;
            while (ext < exts.size() && !(path.size() > exts[ext].size() && path.ends_with(exts[ext]))) ++ext;
            if (ext == exts.size()) return;
            path.resize(path.size() - exts[ext].size());
            auto [it, added] = l.paths.try_emplace(std::move(path), Listing::Found{r, ext});
            // Roots are walked in order, so the first root to list a path keeps it. Within one
            // root the walk may meet files in another order than the extensions: with ".png",
            // ".jpg" and a.jpg met first, the entry starts as extension 1 and a.png lowers it to
            // 0.
            if (!added && it->second.root == r && ext < it->second.ext) it->second.ext = ext;
        });
    }
    return l;
}
}  // namespace

// A class has one loader, so registering again replaces it for the extensions already listed too.
// Only the address of type is kept, so it must outlive the registry.
void Resources::RegisterErased(const AssetType& type, std::vector<std::string> extensions, ErasedLoader loader) {
    auto& entry = state().loaders[type.cppType];
    entry.type = &type;
    for (auto& e : extensions) {
        if (!e.empty() && e.front() != '.') e.insert(e.begin(), '.');
        // An extension given again moves to the end: ".png" followed by a registration of ".jpg",
        // ".png" leaves ".jpg" tried first.
        std::erase(entry.extensions, e);
        entry.extensions.push_back(e);
    }
    entry.load = std::move(loader);
}

bool Resources::HasLoader(const AssetType& type) { return FindLoader(type) != nullptr; }

// The cache is left alone: a path loaded before is still answered from it, whatever the new roots
// hold.
void Resources::SetRoots(std::vector<std::string> roots) { state().roots = std::move(roots); }
const std::vector<std::string>& Resources::roots() { return state().roots; }

std::optional<std::string> Resources::FindFileWithExtension(std::string_view path, std::string_view extension) {
    if (!SafePath(path)) return std::nullopt;
    const bool addExtension = !extension.empty() && !path.ends_with(extension);
    // One string for every root's candidate: a load asks for several.
    std::string candidate;
    for (auto& root : state().roots) {
        candidate.assign(root).append("/").append(path);
        if (addExtension) candidate.append(extension);
        if (IsFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::FindFile(std::string_view path, const AssetType& type) {
    const LoaderEntry* entry = FindLoader(type);
    if (!entry || !SafePath(path)) return std::nullopt;
    // A path that names its extension is looked up just as written; the other extensions are not
    // tried.
    if (HasExtension(path, entry->extensions)) return FindFileWithExtension(path, {});
    std::string candidate;
    // Roots come before extensions: with ".png" tried before ".jpg", content/a.jpg still wins over
    // build/content/a.png.
    for (auto& root : state().roots) {
        candidate.assign(root).append("/").append(path);
        const size_t stem = candidate.size();
        for (auto& ext : entry->extensions) {
            candidate.resize(stem);
            candidate.append(ext);
            if (IsFile(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

namespace {
// A folder's path under the roots, however it is written.
std::string FolderUnderRoots(std::string_view folder) {
    // "./art//cards/" becomes "art/cards", and "." becomes empty, which stands for the roots
    // themselves.
    std::string rel = fs::path(std::string(folder)).lexically_normal().generic_string();
    while (rel.ends_with('/')) rel.pop_back();
    if (rel == ".") rel.clear();
    return rel;
}
}  // namespace

std::vector<std::string> Resources::ListPaths(std::string_view folder, const AssetType& type) {
    const LoaderEntry* entry = FindLoader(type);
    if (!entry || (!folder.empty() && !SafePath(folder))) return {};
    Listing l = Collect(state().roots, FolderUnderRoots(folder), entry->extensions);
    std::vector<std::string> out;
    out.reserve(l.paths.size());
    for (auto& [path, found] : l.paths) out.push_back(path);
    return out;
}

std::vector<Resources::Listed> Resources::ListFiles(std::string_view folder, const AssetType& type) {
    const LoaderEntry* entry = FindLoader(type);
    if (!entry || (!folder.empty() && !SafePath(folder))) return {};
    const auto& roots = state().roots;
    const auto& exts = entry->extensions;
    Listing l = Collect(roots, FolderUnderRoots(folder), exts);
    // A folder no walk read may still hold a path's file: one that does not exist holds none.
    std::map<std::string, bool, std::less<>> isFolder;
    auto folderAt = [&](const std::string& dir) {
        auto it = isFolder.find(dir);
        if (it == isFolder.end()) {
            struct stat at {};
            it = isFolder.emplace(dir, ::stat(dir.c_str(), &at) == 0 && S_ISDIR(at.st_mode)).first;
        }
        return it->second;
    };
    std::vector<Listed> out;
    out.reserve(l.paths.size());
    for (auto& [path, found] : l.paths) {
        Listed listed{path, std::nullopt};
        // The listing may answer only where FindFile would agree. A file a.png.png is listed as
        // "a.png", which FindFile takes as a full file name, so it has to be asked. One link
        // anywhere sends the whole listing to FindFile.
        bool sure = !l.link && SafePath(path) && !HasExtension(path, exts);
        const size_t slash = path.rfind('/');
        // Keeps the trailing slash, to match the folder names the walk recorded.
        const std::string_view dir =
            slash == std::string::npos ? std::string_view{} : std::string_view(path).substr(0, slash + 1);
        // No earlier root's walk met the file; one that did not read its folder may still hold it.
        for (size_t r = 0; sure && r < found.root; ++r)
            if (!l.read[r].contains(dir) && folderAt(roots[r] + "/" + std::string(dir))) sure = false;
        if (sure)
            listed.file = roots[found.root] + "/" + path + exts[found.ext];
        else
            listed.file = FindFile(path, *entry->type);
        out.push_back(std::move(listed));
    }
    return out;
}

Resources::Loaded Resources::LoadErased(std::string_view path, const AssetType& type, Failure failure) {
    return LoadFrom(path, type, failure, nullptr);
}

Resources::Loaded Resources::LoadListed(const Listed& listed, const AssetType& type, Failure failure) {
    return LoadFrom(listed.path, type, failure, &listed.file);
}

// found is null when nobody has searched yet; pointing to an empty optional means the search was
// done and found no file, which is reported as missing without another look.
Resources::Loaded Resources::LoadFrom(std::string_view path, const AssetType& type, Failure failure,
                                      const std::optional<std::string>* found) {
    auto fail = [&](std::string reason, bool missing) -> Loaded {
        if (failure == Failure::Throw) {
            if (missing) throw FileNotFoundException(reason);
            throw ContentException(reason);
        }
        // QuietIfMissing silences only the missing file; a wrong class or a failing loader is
        // still logged.
        if (failure == Failure::Log || !missing) Log::Error(reason);
        return {};
    };
    const LoaderEntry* entry = FindLoader(type);
    if (!entry) return fail("Nothing can load a " + type.name + " (\"" + std::string(path) + "\")", false);
    const std::string_view stripped = StripExtension(path, entry->extensions);
    auto& s = state();
    if (auto it = s.cache.find(KeyParts{stripped, entry->type->name}); it != s.cache.end()) {
        // The key names the loader's class, so a request for one derived class can meet a cached
        // object of another.
        if (type.objectType && it->second.type->objectType && !it->second.type->objectType->IsA(*type.objectType))
            return fail("\"" + std::string(path) + "\" is a " + it->second.type->name + ", not a " + type.name, false);
        return {it->second.asset, it->second.type};
    }
    auto file = found ? *found : FindFile(path, *entry->type);
    if (!file) return fail("Missing " + type.name + " \"" + std::string(path) + "\"", true);
    // Nothing is cached until the loader has succeeded and the class fits, so a failed path is
    // tried afresh next time. Under Throw, a loader's own std::exception comes out as a
    // ContentException with the same message.
    std::shared_ptr<void> asset;
    try {
        asset = entry->load(Request{std::string(stripped), *file});
    } catch (const std::exception& e) {
        return fail(std::string(e.what()), false);
    }
    if (!asset) return fail("Cannot load " + type.name + " \"" + std::string(path) + "\"", false);
    const AssetType* actual = entry->type;
    if (entry->type->objectType) {
        // For a registered class the loader must hand over an Object pointer turned to void, as
        // RegisterLoader does; this cast reads it back as exactly that.
        const TypeInfo& t = static_cast<Object*>(asset.get())->typeInfo();
        actual = &AssetTypeFor(t.cppType(), &t, {});
        if (type.objectType && !t.IsA(*type.objectType))
            return fail("\"" + std::string(path) + "\" is a " + t.name() + ", not a " + type.name, false);
    }
    // Must be spelled as the lookup above reads it: "art/back" loaded through the Sprite loader is
    // "art/back|Sprite", even when a derived class was asked for.
    std::string key = std::string(stripped) + "|" + entry->type->name;
    s.cache[std::move(key)] = {asset, actual, KeptWhenUnused(*actual)};
    s.paths[asset.get()] = std::string(stripped);
    return {asset, actual};
}

// The path is stored as given, while LoadFrom searches with the extension cut off, so give it
// without one. keep stays false: the asset goes at the next UnloadUnusedAssets once nobody else
// holds it.
void Resources::AddErased(std::string_view path, const AssetType& type, std::shared_ptr<void> asset) {
    if (!asset) return;
    const LoaderEntry* entry = FindLoader(type);
    std::string key = std::string(path) + "|" + (entry ? entry->type->name : type.name);
    auto& s = state();
    // Has to come before the cache line, which moves asset away.
    s.paths[asset.get()] = std::string(path);
    s.cache[key] = {std::move(asset), &type};
}

std::string Resources::PathOf(const void* asset) {
    auto& p = state().paths;
    auto it = p.find(asset);
    return it == p.end() ? std::string{} : it->second;
}

void Resources::UnloadUnusedAssets() {
    auto& s = state();
    // Dropping one asset may free the last holder of another: repeat until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = s.cache.begin(); it != s.cache.end();) {
            // A count of 1 is the cache's own hold. If A holds B and B sorts first, the first pass
            // sees B at 2 and drops A, the second drops B, and the third changes nothing and ends
            // the loop.
            if (!it->second.keep && it->second.asset.use_count() == 1) {
                // The address is needed here, so this goes before the erase that may free the
                // asset.
                s.paths.erase(it->second.asset.get());
                it = s.cache.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
    }
}

void Resources::ClearCache() {
    auto& s = state();
    // The assets are freed when dropped leaves scope, after both tables are empty, so a destructor
    // that calls back into Resources does not meet a half-cleared cache. Kept templates go as
    // well.
    auto dropped = std::move(s.cache);
    s.cache.clear();
    s.paths.clear();
}

// ---- bundles

Shared<AssetBundle> AssetBundle::LoadFromFolder(std::string_view folder) {
    if (!SafePath(folder)) {
        Log::Error("Not a content folder: \"" + std::string(folder) + "\"");
        return {};
    }
    for (auto& root : Resources::roots()) {
        std::error_code ec;
        // With ec a failed check answers false instead of throwing, and the next root is tried.
        if (fs::is_directory(fs::path(root) / std::string(folder), ec)) {
            auto b = MakeShared<AssetBundle>();
            // Nothing is loaded yet; the folder name serves as the prefix for later loads and for
            // Unload.
            b->folder_ = std::string(folder);
            return b;
        }
    }
    Log::Error("Missing bundle folder \"" + std::string(folder) + "\"");
    return {};
}

bool AssetBundle::Contains(std::string_view name) const {
    std::string base = folder_ + "/" + std::string(name);
    for (auto& root : Resources::roots()) {
        std::error_code ec;
        fs::path p = fs::path(root) / base;
        fs::path dir = p.parent_path();
        if (!fs::is_directory(dir, ec)) continue;
        std::string stem = p.filename().string();
        // No class is given here, so any extension will do: "Button" is met by Button.xml but not
        // by ButtonRed.xml.
        for (auto& e : fs::directory_iterator(dir, ec)) {
            std::string f = e.path().filename().string();
            if (f == stem || (f.starts_with(stem) && f.size() > stem.size() && f[stem.size()] == '.')) return true;
        }
    }
    return false;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Without the flag this is all that happens: the assets stay cached until UnloadUnusedAssets
    // finds them unused.
    held_.clear();
    if (!unloadAllLoadedObjects) return;
    auto& s = state();
    // The slash keeps neighbours out: "kit/" takes "kit/sub/x|Sprite" but not "kit2/x|Sprite".
    std::string prefix = folder_ + "/";
    // The folder's keys sort together, from the first at or after its prefix.
    for (auto it = s.cache.lower_bound(prefix); it != s.cache.end() && it->first.starts_with(prefix);) {
        // Entries go even when marked keep or held elsewhere. Holders keep their asset, PathOf no
        // longer knows it, and the next load makes a new one.
        s.paths.erase(it->second.asset.get());
        it = s.cache.erase(it);
    }
}
