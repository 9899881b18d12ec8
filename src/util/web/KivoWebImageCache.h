#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/KivoISaveable.h"
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/OrderedSet.h"
#include "engine/base/Shared.h"
#include "util/events/KivoEvent.h"

class HttpCall;

/// Images downloaded from the web, kept as files in one folder, with the set of downloads that
/// completed saved by the owner, so that an image fetched in an earlier run is used again.
/// A file is named by the last path part of its URL; a name that could leave the folder or
/// break the saved list is refused.
class KivoWebImageCache : public KivoISaveable, public Lifetime {
  public:
    static constexpr std::string_view PREFS_CACHE_COMPLETED_DOWNLOADS = "WEB_IMAGE_COMPLETED_DOWNLOADS";
    static constexpr char COMPLETED_DOWNLOAD_SEPARATOR = '\x02';
    using Done = Delegate<void(const std::string& url, bool success)>;

    /// Creates the folder when it does not exist.
    explicit KivoWebImageCache(std::string cacheDirectory);
    ~KivoWebImageCache() override;

    /// The download under way for the file, or null when none was started (cached, or refused).
    Shared<HttpCall> CacheImage(const std::string& url, float timeoutSeconds, Done onComplete);
    void CacheImageWithSizeLimit(const std::string& url, int64_t sizeLimitBytes, float timeoutSeconds, Done onComplete);
    bool IsImageCached(const std::string& url) const;
    /// Empty for a URL whose name is refused.
    std::string GetFilepathForUrl(const std::string& url) const;
    /// The file name of a URL (the text after its last "/"), or empty when it is unsafe.
    static std::string FileNameForUrl(std::string_view url);
    void WaitForAllDownloadsToComplete(Delegate<void()> callback);
    void DeleteUnusedImages();
    void DeleteAll();

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    std::string cacheDirectoryFilepath;
    OrderedSet<std::string> completedDownloads;
    OrderedSet<std::string> imagesCachedThisSession;
    OrderedMap<std::string, Shared<HttpCall>> imagesSizeChecking;
    OrderedMap<std::string, Shared<HttpCall>> imagesDownloading;
    KivoEvent<> onAllDownloadsCompleted;

  private:
    void RaiseAllDoneIfIdle();
};
