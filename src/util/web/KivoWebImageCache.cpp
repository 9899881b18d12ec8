/*
 * Downloads images into one folder and remembers by file name which of them finished. Running size
 * checks are kept by URL and running downloads by file name; an image counts as cached only when
 * neither is under way, its name is in the completed set and the file is on disk. A request with a
 * size limit first asks for the headers and then hands over to the plain download. Once both maps
 * are empty, those waiting for all downloads are called. The saved list must be loaded before
 * images are requested, or files of earlier runs are deleted and fetched again.
 */
#include "util/web/KivoWebImageCache.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Exception.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "engine/net/Http.h"

namespace fs = std::filesystem;

namespace {
// The error code overload makes a failed query read as "no file" instead of throwing, and a folder
// of that name does not count.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}
// For cleanup only: a missing file is no error here, and a failed removal goes unreported.
void DeleteQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}
}  // namespace

KivoWebImageCache::KivoWebImageCache(std::string cacheDirectory) : cacheDirectoryFilepath(std::move(cacheDirectory)) {
    // An existing folder sets no error. A real failure is only logged; the object stays usable,
    // and later writes then fail and report false.
    std::error_code ec;
    fs::create_directories(cacheDirectoryFilepath, ec);
    if (ec)
        KivoLogger::LogError("Cannot create the image cache folder " + cacheDirectoryFilepath + ": " + ec.message());
}

KivoWebImageCache::~KivoWebImageCache() = default;

std::string KivoWebImageCache::FileNameForUrl(std::string_view url) {
    // "img/cat.png" gives "cat.png", a text without a slash is taken whole, and one that ends in a
    // slash gives an empty name, which is refused. A query such as "?v=2" stays part of the name.
    size_t slash = url.rfind('/');
    std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    // The name comes from a server: one that would name the folder itself or its parent, or that
    // holds control characters (the saved list's separator among them), is refused.
    if (name.empty() || name == "." || name == "..") return {};
    // Read as unsigned so that bytes above 0x7f, as in UTF-8 names, do not turn negative and fall
    // under the 0x20 test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\') return {};
    return std::string(name);
}

std::string KivoWebImageCache::GetFilepathForUrl(const std::string& url) const {
    std::string name = FileNameForUrl(url);
    if (name.empty()) return {};
    return (fs::path(cacheDirectoryFilepath) / name).string();
}

Shared<HttpCall> KivoWebImageCache::CacheImage(const std::string& url, float timeoutSeconds, Done onComplete) {
    std::string name = FileNameForUrl(url);
    if (name.empty()) {
        KivoLogger::LogError("Refusing to cache an image whose URL names no safe file: " + url);
        onComplete(url, false);
        return {};
    }
    std::string path = GetFilepathForUrl(url);
    // Noted before the early returns below, so that DeleteUnusedImages also keeps a file that was
    // asked for but needed no download.
    imagesCachedThisSession.Add(name);
    if (auto* running = imagesDownloading.TryGet(name)) return *running;
    try {
        if (Exists(path)) {
            // Being on disk is not enough: without its name in the completed set the file is
            // removed and fetched again.
            if (completedDownloads.Contains(name)) {
                onComplete(url, true);
                return {};
            }
            DeleteQuietly(path);  // a partial file of an interrupted run
        }
    } catch (const std::exception&) {
    }
    // Matters when the name is listed but its file has gone: if the new download fails, the name
    // must not stay in the saved list.
    completedDownloads.Remove(name);

    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    auto call =
        Http::Send(std::move(request), {this, [this, url, name, path, onComplete](const HttpResponse& response) {
                                            // Taken out before the callbacks run, because
                                            // IsImageCached answers false for a name still in this
                                            // map and RaiseAllDoneIfIdle needs the map empty.
                                            imagesDownloading.Remove(name);
                                            bool success = response.ok();
                                            try {
                                                if (success) {
                                                    // Written beside the target and renamed, so no
                                                    // half-written file is ever taken as an image.
                                                    std::string temp = path + ".part";
                                                    {
                                                        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
                                                        out.write(response.body.data(),
                                                                  static_cast<std::streamsize>(response.body.size()));
                                                        // Closed explicitly so that an error in writing the
                                                        // last buffered bytes shows in the test that
                                                        // follows; the destructor would swallow it.
                                                        out.close();
                                                        if (!out) throw IOException("Cannot write " + temp);
                                                    }
                                                    fs::rename(temp, path);
                                                    // Comes after the rename, which throws on failure,
                                                    // so a listed name has had its complete file put in
                                                    // place.
                                                    completedDownloads.Add(name);
                                                } else if (Exists(path)) {
                                                    // This overload throws, so a file that cannot be
                                                    // removed ends up in the log through the handler
                                                    // below.
                                                    fs::remove(path);
                                                }
                                            } catch (const std::exception& e) {
                                                success = false;
                                                DeleteQuietly(path + ".part");
                                                KivoLogger::LogException("KivoWebImageCache", "CacheImage", &e, false);
                                            }
                                            // The waiters are told before this request's own
                                            // callback, so a new download started by that callback
                                            // does not hold them back.
                                            RaiseAllDoneIfIdle();
                                            onComplete(url, success);
                                        }});
    imagesDownloading.Set(name, call);
    return call;
}

void KivoWebImageCache::CacheImageWithSizeLimit(const std::string& url, int64_t sizeLimitBytes, float timeoutSeconds,
                                                Done onComplete) {
    std::string name = FileNameForUrl(url);
    if (name.empty()) {
        KivoLogger::LogError("Refusing to cache an image whose URL names no safe file: " + url);
        onComplete(url, false);
        return;
    }
    imagesCachedThisSession.Add(name);
    if (imagesSizeChecking.ContainsKey(url)) return;
    // A cached image is answered without a request, and its size is not compared with the limit.
    if (IsImageCached(url)) {
        onComplete(url, true);
        return;
    }
    HttpRequest request;
    request.method = "HEAD";
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    auto call =
        Http::Send(std::move(request),
                   {this, [this, url, sizeLimitBytes, timeoutSeconds, onComplete](const HttpResponse& response) {
                        // Removed first, so that a callback that asks IsImageCached is not told
                        // false because of this finished check.
                        imagesSizeChecking.Remove(url);
                        int64_t size = 0;
                        // A length that does not parse counts as 0 and is refused below. With a
                        // limit of 500000, a size of 500000 passes while 500001 and 0 do not.
                        if (response.ok()) size = ParseLong(response.Header("Content-Length")).value_or(0);
                        if (response.ok() && size > 0 && size <= sizeLimitBytes)
                            CacheImage(url, timeoutSeconds, onComplete);
                        else
                            onComplete(url, false);
                        // Does nothing if CacheImage has just started a download, since that one
                        // raises the event when it ends. It matters when the image was turned down
                        // or needed no transfer.
                        RaiseAllDoneIfIdle();
                    }});
    imagesSizeChecking.Set(url, call);
}

bool KivoWebImageCache::IsImageCached(const std::string& url) const {
    std::string name = FileNameForUrl(url);
    // Size checks are looked up by URL but downloads by file name. The disk is asked last, for
    // names that passed the lookups.
    if (name.empty() || imagesSizeChecking.ContainsKey(url) || imagesDownloading.ContainsKey(name) ||
        !completedDownloads.Contains(name))
        return false;
    return Exists(GetFilepathForUrl(url));
}

void KivoWebImageCache::RaiseAllDoneIfIdle() {
    if (!imagesDownloading.empty() || !imagesSizeChecking.empty()) return;
    onAllDownloadsCompleted.Trigger();
    // Subscriptions last for one idle moment; whoever wants to hear of the next must wait again.
    onAllDownloadsCompleted.ClearAll();
}

void KivoWebImageCache::WaitForAllDownloadsToComplete(Delegate<void()> callback) {
    if (!callback.isSet()) return;
    // With nothing under way the callback runs before this method returns.
    if (imagesDownloading.empty() && imagesSizeChecking.empty()) {
        callback();
        return;
    }
    onAllDownloadsCompleted.Subscribe(callback);
}

// Removes what was not requested in this session, so it belongs after the session's requests:
// called with none made, it would empty the folder of its files.
void KivoWebImageCache::DeleteUnusedImages() {
    std::vector<fs::path> files;
    std::error_code ec;
    // Paths are gathered first because it is unspecified whether a directory walk notices entries
    // removed during it. An error ends the walk, and what was found so far is still handled.
    for (fs::directory_iterator it(cacheDirectoryFilepath, ec), end; !ec && it != end; it.increment(ec))
        files.push_back(it->path());
    for (auto& file : files) {
        std::string name = file.filename().string();
        if (name.empty() || imagesCachedThisSession.Contains(name)) continue;
        std::error_code rm;
        // The name is dropped only when the file is really gone; one that could not be removed
        // stays listed and usable.
        if (fs::remove(file, rm) && !rm) completedDownloads.Remove(name);
    }
}

void KivoWebImageCache::DeleteAll() {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(cacheDirectoryFilepath, ec), end; !ec && it != end; it.increment(ec))
        files.push_back(it->path());
    for (auto& file : files) {
        std::error_code rm;
        fs::remove(file, rm);
    }
    // Clears names even where a removal failed. Such a file no longer counts as cached, and
    // CacheImage replaces it on the next request.
    completedDownloads.Clear();
}

void KivoWebImageCache::SaveMyData(KivoIStorageWriter& writer) {
    std::string text;
    // Each name is followed by the separator, so the text ends with one and splitting can give an
    // empty last piece, which LoadMyData skips. FileNameForUrl refuses control characters, so a
    // name cannot contain the separator.
    for (auto& name : completedDownloads) {
        text += name;
        text += COMPLETED_DOWNLOAD_SEPARATOR;
    }
    writer.SetString(PREFS_CACHE_COMPLETED_DOWNLOADS, text);
}

void KivoWebImageCache::LoadMyData(KivoIStorageReader& reader) {
    // Loading replaces the set rather than adding to it. The files are not looked up here;
    // IsImageCached does that when asked.
    completedDownloads.Clear();
    std::string text = reader.GetString(PREFS_CACHE_COMPLETED_DOWNLOADS, "");
    for (auto& name : Str::Split(text, COMPLETED_DOWNLOAD_SEPARATOR))
        if (!name.empty()) completedDownloads.Add(name);
}
