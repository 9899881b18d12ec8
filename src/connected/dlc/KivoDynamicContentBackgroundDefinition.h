#pragma once
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "connected/dlc/KivoIDownloadableDefinition.h"
#include "engine/base/Shared.h"

class HttpCall;
class KivoWebImageCache;
struct KivoDynamicContentJsonBg;

/// A table background offered by the content server: its thumbnail and full picture are web
/// images kept in the downloadable-content cache (`miniAsset` and `resourceName` hold their URLs).
/// It is offered once its thumbnail is cached; the full picture comes when the player asks.
class KivoDynamicContentBackgroundDefinition : public KivoBackgroundDefinition, public KivoIDownloadableDefinition {
    CORVANE_OBJECT(KivoDynamicContentBackgroundDefinition, KivoBackgroundDefinition)
  public:
    static constexpr float DL_PROGRESS_GRANULARITY = 0.1f;
    static constexpr float DL_MIN_DURATION = 2.0f;
    static constexpr float DL_TIMEOUT_MAX_DUR_SECS = 300.0f;

    Shared<KivoWebImageCache> imageCache;
    float lastUpdateDownloadProgress = 0;
    /// Real seconds since the app started.
    float timeDownloadStarted = 0;
    /// The running image request; null also when the cache answered at once.
    Shared<HttpCall> downloader;
    /// A full-picture request is being followed, from its start until its progress reached 1.
    bool hasDownloader = false;
    bool mainAssetCached = false;
    bool _shouldShowTapToView = false;

    /// None when the entry does not describe a background (an unknown mode, a missing crop or
    /// main picture); a kept one asks the cache for its thumbnail.
    static Shared<KivoDynamicContentBackgroundDefinition> CreateFromJson(const KivoDynamicContentJsonBg& json,
                                                                         const Shared<KivoWebImageCache>& imageCache);
    void DownloadMainAsset();

    bool IsActive() const override;
    Shared<Texture> LoadDefaultAsset() override;
    Shared<Texture> LoadAsset(const std::string& assetName) override;

    bool needsMainAssetDownload() const override;
    bool isDownloading() const override;
    bool shouldShowTapToView() const override { return _shouldShowTapToView; }
    KivoEvent<float>& onDownloadProgress() override { return onDownloadProgress_; }
    void DoUpdate(KivoTimeVals timeVals) override;
    void MarkAsViewed() override { _shouldShowTapToView = false; }

  private:
    void OnMainAssetDownloaded(const std::string& url, bool success);
    KivoEvent<float> onDownloadProgress_;
};
