/*
 * Turns a manifest entry into a table background whose pictures come from the web image cache, and
 * follows the download of the full picture. CreateFromJson builds the object and asks for the
 * thumbnail; IsActive then holds the background back until that thumbnail is cached.
 * DownloadMainAsset starts the large request, its callback OnMainAssetDownloaded records how it
 * ended, and repeated calls to DoUpdate turn both into progress events. hasDownloader ties these
 * together: it is set when a request starts and cleared by a failure or by the final progress
 * event.
 */
#include "connected/dlc/KivoDynamicContentBackgroundDefinition.h"

#include <algorithm>

#include "connected/dlc/KivoDynamicContentJsonManifest.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/EnumNames.h"
#include "engine/base/StringUtil.h"
#include "engine/net/Http.h"
#include "engine/render/Texture.h"
#include "engine/scene/Time.h"
#include "ui/customise/KivoCustomizePicker.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"
#include "util/web/KivoWebImageCache.h"

REFLECT(KivoDynamicContentBackgroundDefinition) {}

namespace {

constexpr float kImageTimeOutSeconds = 60.0f;

bool IsWebUrl(std::string_view url) {
    return Str::StartsWithIgnoreCase(url, "http://") || Str::StartsWithIgnoreCase(url, "https://");
}

// Mode names are matched exactly: "crop" is not "Crop".
template <class E>
E ParseMode(const std::string& text) {
    std::optional<E> value = EnumParse<E>(text);
    // Thrown inside the try block of CreateFromJson, so an unknown mode drops this one background
    // and not the whole list.
    if (!value) throw FormatException("Unknown background mode: " + text);
    return *value;
}

bool PickerOnScreen() {
    for (const Ref<Node>& root : KivoUtil::GetAllRootSceneObjectsInScene())
        if (root && root->GetComponentInChildren<KivoCustomizePickerController>()) return true;
    return false;
}

}  // namespace

Shared<KivoDynamicContentBackgroundDefinition> KivoDynamicContentBackgroundDefinition::CreateFromJson(
    const KivoDynamicContentJsonBg& json, const Shared<KivoWebImageCache>& imageCache) {
    try {
        // The crops are dereferenced below, so a missing one must be caught here. An empty asset1x
        // passes this test; DownloadMainAsset later treats it as a failed download.
        if (!json.mainAsset || !json.cropPortrait || !json.cropLandscape)
            throw FormatException("A downloadable background lacks its main picture or a crop");
        auto bg = std::make_shared<KivoDynamicContentBackgroundDefinition>();
        bg->imageCache = imageCache;
        bg->_isDefault = false;
        bg->_isPuzzleUnlockOption = false;
        bg->_isActive = json.isActive;
        bg->name = json.name;
        bg->_uniqueId = json.uniqueId;
        bg->_displayOrder = json.displayOrder;
        bg->scaleMode = ParseMode<BgScaleMode>(json.scaleMode);
        bg->rotationMode = ParseMode<BgRotationMode>(json.rotationMode);
        bg->horizontalJustification = ParseMode<BgPortraitCropMode>(json.portraitCropMode);
        bg->xCropPercentOffsetPortrait = json.cropPortrait->xOffset;
        bg->yCropPercentOffsetPortrait = json.cropPortrait->yOffset;
        bg->xScalePortrait = json.cropPortrait->xScale;
        bg->yScalePortrait = json.cropPortrait->yScale;
        bg->verticalJustification = ParseMode<BgLandscapeCropMode>(json.landscapeCropMode);
        bg->xCropPercentOffsetLandscape = json.cropLandscape->xOffset;
        bg->yCropPercentOffsetLandscape = json.cropLandscape->yOffset;
        bg->xScaleLandscape = json.cropLandscape->xScale;
        bg->yScaleLandscape = json.cropLandscape->yScale;
        bg->resourceName = json.mainAsset->asset1x;
        bg->miniAsset = json.thumbnailImage;
        // Asked for early because IsActive stays false until this picture is in the cache.
        if (imageCache && IsWebUrl(bg->miniAsset)) imageCache->CacheImage(bg->miniAsset, kImageTimeOutSeconds, {});
        return Shared<KivoDynamicContentBackgroundDefinition>(std::move(bg));
    } catch (const std::exception&) {
        return {};
    }
}

// Not a plain getter: while the thumbnail is missing, each call asks the cache for it again and
// answers false. The manifest's own flag counts only once the picture is there.
bool KivoDynamicContentBackgroundDefinition::IsActive() const {
    if (!imageCache || !IsWebUrl(miniAsset)) return false;
    if (!imageCache->IsImageCached(miniAsset)) {
        imageCache->CacheImage(miniAsset, kImageTimeOutSeconds, {});
        return false;
    }
    return _isActive;
}

bool KivoDynamicContentBackgroundDefinition::needsMainAssetDownload() const {
    // Asks the cache and not mainAssetCached, so a picture kept from an earlier session needs no
    // new download.
    return !imageCache || !imageCache->IsImageCached(resourceName);
}

bool KivoDynamicContentBackgroundDefinition::isDownloading() const {
    // Can turn false before hasDownloader does: the shown progress may reach 1 while the callback
    // is still to come.
    return hasDownloader && lastUpdateDownloadProgress < 0.99f;
}

Shared<Texture> KivoDynamicContentBackgroundDefinition::LoadAsset(const std::string& assetName) {
    // Starts no download; a picture that is not cached gives a null texture.
    if (!imageCache || !imageCache->IsImageCached(assetName)) return {};
    Shared<Texture> texture = Texture::Load(imageCache->GetFilepathForUrl(assetName));
    if (texture) texture->setWrapMode(WrapMode::Clamp);
    return texture;
}

Shared<Texture> KivoDynamicContentBackgroundDefinition::LoadDefaultAsset() {
    // Loading the full picture counts as viewing it, so the tap-to-view hint goes away even if the
    // texture turns out to be null.
    MarkAsViewed();
    return LoadAsset(resourceName);
}

void KivoDynamicContentBackgroundDefinition::DownloadMainAsset() {
    // Cleared first, or a repeated download would finish on the success of the earlier one.
    mainAssetCached = false;
    if (!imageCache || !IsWebUrl(resourceName)) {
        OnMainAssetDownloaded(resourceName, false);
        return;
    }
    timeDownloadStarted = static_cast<float>(Time::realtimeSinceStartup());
    lastUpdateDownloadProgress = 0;
    // Set before the request, because the cache may call back inside CacheImage and a failure
    // there must be able to clear it.
    hasDownloader = true;
    // A cached picture answers at once, before the request would be kept.
    auto answered = std::make_shared<bool>(false);
    Shared<HttpCall> call = imageCache->CacheImage(resourceName, DL_TIMEOUT_MAX_DUR_SECS,
                                                   {this, [this, answered](const std::string& url, bool success) {
                                                        *answered = true;
                                                        OnMainAssetDownloaded(url, success);
                                                    }});
    if (!*answered) downloader = call;
}

void KivoDynamicContentBackgroundDefinition::OnMainAssetDownloaded(const std::string&, bool success) {
    if (success) {
        // Success only raises the flag. DoUpdate ends the download, so the progress still runs for
        // its minimum time.
        mainAssetCached = true;
        return;
    }
    downloader = {};
    hasDownloader = false;
    // Without the picker in the scene a failure stays silent: no box and no progress event.
    if (!PickerOnScreen()) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    // The box may outlive this background, so the button checks the life token before it touches
    // the object.
    std::weak_ptr<LifeToken> life = lifeToken();
    box->SetTitle(KivoLocalization::Get(LocKey::KivoKey("CUSTOMIZATION_DOWNLOAD_FAILED_TITLE")))
        .SetMainText(KivoLocalization::Get(LocKey::KivoKey("CUSTOMIZATION_DOWNLOAD_FAILED_BODY")))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Warning_")
        .SetButton1(
            KivoLocalization::Get(LocKey::KivoKey("OK")),
            [this, life] {
                auto token = life.lock();
                // This 1 follows a failure, so a listener cannot take full progress as proof that
                // the picture is there; needsMainAssetDownload tells.
                if (token && token->alive) onDownloadProgress_.Trigger(1.0f);
            },
            KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
}

// The progress shown is the smaller of the share received and the time elapsed over
// DL_MIN_DURATION, so even a cached picture takes two seconds to fill. After 0.5 s with 80%
// received, the cap is 0.5 / 2 = 0.25 and 0.25 is shown.
void KivoDynamicContentBackgroundDefinition::DoUpdate(KivoTimeVals) {
    if (!hasDownloader) return;
    float elapsed = static_cast<float>(Time::realtimeSinceStartup()) - timeDownloadStarted;
    float timeCap = std::clamp(elapsed / DL_MIN_DURATION, 0.0f, 1.0f);
    // Stays 0 while the total size is unknown, which also keeps the division below from dividing
    // by zero.
    float received = 0;
    if (mainAssetCached || (downloader && downloader->isDone()))
        received = 1;
    else if (downloader && downloader->bytesTotal() > 0)
        received = static_cast<float>(static_cast<double>(downloader->bytesReceived()) /
                                      static_cast<double>(downloader->bytesTotal()));
    float shown = std::min(received, timeCap);
    // Small steps are held back: after 0.25, a value of 0.33 sends nothing and 0.36 does.
    if (shown - lastUpdateDownloadProgress > DL_PROGRESS_GRANULARITY) {
        lastUpdateDownloadProgress = shown;
        onDownloadProgress_.Trigger(shown);
    }
    // A finished request alone can bring the value to 1; the download ends only after the callback
    // has reported success as well.
    if (shown > 0.99f && mainAssetCached) {
        lastUpdateDownloadProgress = 1;
        downloader = {};
        hasDownloader = false;
        _shouldShowTapToView = true;
        onDownloadProgress_.Trigger(1.0f);
        // Listeners last for one successful download and must subscribe again for another.
        onDownloadProgress_.ClearAll();
    }
}
