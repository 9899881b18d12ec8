/*
 * Keeps downloadable table backgrounds and their promotion popups in step with a server manifest.
 * A fetched manifest is only stored, and LoadLocalManifest reads it later, normally at the next
 * start. Ad parameters drive the fetch: HandleAdParamsReady decides,
 * DownloadManifestForNextSession sends, and HandleManifestResponse stores the text with its
 * digest. Endpoint, digest and id lists pass through SaveMyData and LoadMyData; the restored
 * digest must be in place before the stored manifest is loaded, since the file is checked against
 * it. Downloads the player starts are followed in downloadingItems.
 */
#include "connected/dlc/KivoDynamicContentManager.h"

#include <algorithm>
#include <filesystem>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "connected/dlc/KivoDynamicContentBackgroundDefinition.h"
#include "connected/dlc/KivoDynamicContentJsonManifest.h"
#include "connected/dlc/KivoDynamicContentPromo.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/storage/KivoSaveFiles.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Digest.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "engine/render/Texture.h"
#include "services/net/KivoNetworkingManager.h"
#include "ui/customise/KivoCustomizePicker.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"
#include "util/web/KivoWebImageCache.h"

namespace fs = std::filesystem;

REFLECT(KivoDynamicContentManager) { r.Op("HandleAdParamsReady", &KivoDynamicContentManager::HandleAdParamsReady); }

namespace {

bool IsWebUrl(std::string_view url) {
    return Str::StartsWithIgnoreCase(url, "http://") || Str::StartsWithIgnoreCase(url, "https://");
}

constexpr float kImageTimeOutSeconds = 60.0f;

// Writes a space after each id, so {3, 17} becomes "3 17 "; DeserializeIds drops the empty part
// this leaves at the end.
std::string SerializeIds(const std::vector<int32_t>& ids) {
    std::string out;
    for (int32_t id : ids) out += Format("{0} ", id);
    return out;
}

// The reverse of SerializeIds. A part that is no number becomes 0 and does not end the reading, so
// the other ids survive.
std::vector<int32_t> DeserializeIds(std::string_view text) {
    std::vector<int32_t> out;
    for (const std::string& part : Str::Split(text, ' ', Str::SplitOptions::RemoveEmpty))
        out.push_back(ParseInt(part).value_or(0));
    return out;
}

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Null while the game manager, its logic or the options do not exist yet, so callers must test the
// result.
KivoCustomizationOptions* CustomizationOptions() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    return logic && logic->playCustomizationOptions ? logic->playCustomizationOptions.get() : nullptr;
}

}  // namespace

// Defaulted here, where the include makes the manifest type complete: the unique_ptr localManifest
// needs that to delete it.
KivoDynamicContentManager::KivoDynamicContentManager() = default;
KivoDynamicContentManager::~KivoDynamicContentManager() = default;

void KivoDynamicContentManager::OnCreated() {
    // A second instance stops here, before it touches the folders.
    if (!RegisterSingleton()) return;
    try {
        fs::path folder = fs::path(KivoUtil::GetPersistentDataPath()) / DLC_DIRECTORY;
        fs::path images = folder / DLC_IMAGES_DIRECTORY;
        // Creates the parent folder too, which is where the manifest file goes.
        fs::create_directories(images);
        dlcImageCache = Shared<KivoWebImageCache>(std::make_shared<KivoWebImageCache>(images.string()));
        localManifestPath = (folder / DLC_MANIFEST_FILE).string();
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat("KivoDynamicContentManager - Unable to setup filesystem on device! Reason: {0}",
                                   e.what());
        // Without its folders the feature counts as absent: a destroyed singleton is none.
        Destroy(this);
    }
}

void KivoDynamicContentManager::DoFirstUpdate() {
    // GetBackgroundForId may already have loaded the manifest. Otherwise this runs before the ad
    // parameter callback is registered, so the loader sees the endpoint that LoadMyData restored,
    // including the disabled mark of an earlier session.
    if (!localManifest) LoadLocalManifest();
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, &KivoDynamicContentManager::HandleAdParamsReady});
}

void KivoDynamicContentManager::DoUpdate(KivoTimeVals timeVals) {
    // Runs from the back so that erasing an item does not shift those still to be visited.
    for (size_t i = downloadingItems.size(); i-- > 0;) {
        Shared<KivoDynamicContentBackgroundDefinition> item = downloadingItems[i];
        // Followed until its request is finished with, even when its progress already shows full.
        if (item->hasDownloader)
            item->DoUpdate(timeVals);
        else if (!item->needsMainAssetDownload())
            downloadingItems.erase(downloadingItems.begin() + static_cast<ptrdiff_t>(i));
    }
}

// Lets a changed secret be noticed without saving the secret itself. An empty secret gives an
// empty fingerprint, not a digest.
std::string KivoDynamicContentManager::FingerprintOf(const std::string& secret) {
    return secret.empty() ? std::string() : Sha256Hex(secret);
}

// Fetches a manifest only when the address, the refresh id or the secret differs from what the
// stored manifest was fetched with. A new refresh id alone is enough, which lets the server side
// force a fetch from an unchanged address.
void KivoDynamicContentManager::HandleAdParamsReady() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return;
    std::string url = ads->GetAdParamString(ADPARAM_ENDPOINT_URL, "");
    std::string secret = ads->GetAdParamString(ADPARAM_ENDPOINT_SECRET, "");
    std::string refreshId = ads->GetAdParamString(ADPARAM_REFRESH_ID, "");
    std::string fingerprint = FingerprintOf(secret);
    // Compared with what the last manifest that arrived was asked with, so a failed request is
    // made again at the next start.
    if (url == lastEndpointUrl && refreshId == manifestAdParamId && fingerprint == lastEndpointSecretFingerprint)
        return;
    endpointUrl = url;
    endpointSecret = secret;
    // Neither case sends a request. The values are recorded as the last ones, so SaveMyData keeps
    // them; a saved disabled mark makes LoadLocalManifest shut the system down at the next start.
    if (url.empty() || url == DISABLED_SENTINEL) {
        lastEndpointUrl = url;
        lastEndpointSecretFingerprint = fingerprint;
        return;
    }
    DownloadManifestForNextSession();
}

void KivoDynamicContentManager::DownloadManifestForNextSession() {
    if (!IsWebUrl(endpointUrl)) {
        KivoLogger::LogWarning("The downloadable-content endpoint is not an http or https address");
        return;
    }
    // Only the address that is sent has the version filled in. The form with the placeholder is
    // kept as pendingEndpointUrl, because HandleAdParamsReady compares it with the raw ad
    // parameter.
    std::string url = Str::Replace(endpointUrl, "[clientVersion]", KivoUtil::versionFull());
    Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
    // With limited ad tracking, or without analytics, the fixed LIMITED_DEVICE_ID goes out in
    // place of the advertising id.
    std::string deviceId =
        analytics && !analytics->advertisingTrackingLimited ? analytics->advertisingID : std::string(LIMITED_DEVICE_ID);
    std::string userId = analytics ? analytics->GetTreasureDataUUID() : std::string();

    KivoUtil::RequestParameters signed_;
    // Wrapped in std::string because std::get below asks for exactly that type and throws for
    // another.
    signed_.Set("v", std::string("1"));
    signed_.Set("h", std::string("0"));
    signed_.Set("i", KivoNetworkingManager::UrlEncode(deviceId));
    signed_.Set("m", KivoNetworkingManager::UrlEncode(KivoUtil::GetAndroidDeviceModel()));
    signed_.Set("td", KivoNetworkingManager::UrlEncode(userId));
    // Computed over the encoded values that are also sent below. The secret goes into the
    // signature and is not itself a parameter.
    std::string signature = KivoUtil::CalcServerSignatureFromDictionary(signed_, false, endpointSecret);

    using Type = KivoRESTParameter::KivoParameterType;
    std::vector<KivoRESTParameter> parameters;
    // Keys listed here must match those set above; one added to only one place would be signed but
    // not sent, or looked up without a value.
    for (const char* key : {"v", "h", "i", "m", "td"})
        parameters.emplace_back(key, KivoRESTValue(std::get<std::string>(signed_.Get(key))), Type::QueryString);
    parameters.emplace_back("signature", KivoRESTValue(signature), Type::QueryString);
    // Kept aside until an answer arrives. They become the last values only in
    // HandleManifestResponse, so a failed request leaves the old ones standing.
    pendingEndpointUrl = endpointUrl;
    pendingSecretFingerprint = FingerprintOf(endpointSecret);
    KivoNetworkingManager::ExecuteRESTRequest(KivoRESTMethod::GET, url, "",
                                              {this, &KivoDynamicContentManager::HandleManifestResponse}, parameters,
                                              MANIFEST_TIME_OUT_SECONDS);
}

// Stores the new manifest for later and leaves localManifest and the lists built from it as they
// are, so backgrounds on offer do not change under the player.
void KivoDynamicContentManager::HandleManifestResponse(const KivoRESTResponse& response) {
    if (!response.succeeded()) return;
    try {
        // Parsed before anything is written: text that throws here must not replace the stored
        // manifest.
        std::optional<KivoDynamicContentJsonManifest> manifest =
            KivoDynamicContentJsonManifest::FromJson(response.content);
        if (!manifest) return;
        KivoSaveFiles::current().WriteAllText(localManifestPath, response.content);
        // Taken from the file and not from the response, because LoadLocalManifest also digests
        // the file when it decides whether to read it.
        lastManifestMd5 = KivoUtil::CalcMD5FromFile(localManifestPath);
        lastManifestRefreshTime = KivoDateTime::Now();
        Ref<KivoAdManager> ads = KivoAdManager::instance();
        manifestAdParamId = ads ? ads->GetAdParamString(ADPARAM_REFRESH_ID, "") : std::string();
        lastEndpointUrl = pendingEndpointUrl;
        lastEndpointSecretFingerprint = pendingSecretFingerprint;

        Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
        KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
        int32_t currentBg = logic && logic->CurrentBackground() ? logic->CurrentBackground()->UniqueId() : 0;
        // Popup pictures and thumbnails are fetched ahead, since a promotion or background is held
        // back until its picture is cached.
        for (const KivoDynamicContentJsonPromo& promo : manifest->promotions)
            if (IsWebUrl(promo.popupImage)) dlcImageCache->CacheImage(promo.popupImage, kImageTimeOutSeconds, {});
        for (const KivoDynamicContentJsonBg& bg : manifest->backgrounds) {
            if (IsWebUrl(bg.thumbnailImage)) dlcImageCache->CacheImage(bg.thumbnailImage, kImageTimeOutSeconds, {});
            // The full picture is fetched ahead only for the background in use; others wait until
            // the player asks for them.
            if (bg.uniqueId == currentBg && bg.mainAsset && IsWebUrl(bg.mainAsset->asset1x))
                dlcImageCache->CacheImage(bg.mainAsset->asset1x, kImageTimeOutSeconds, {});
        }
    } catch (const std::exception&) {
        // A manifest that cannot be read or stored leaves the previous one in place.
    }
}

// Rebuilds the backgrounds and promotions from the stored file and returns whether that worked.
// False covers the disabled state, a digest that does not match, a JSON null and any exception.
bool KivoDynamicContentManager::LoadLocalManifest() {
    try {
        if (endpointUrl == DISABLED_SENTINEL) {
            // Reached when the mark was restored from saved data; the shutdown removes the stored
            // manifest and the cached pictures.
            DisableSystem();
            return false;
        }
        std::string md5 = KivoUtil::CalcMD5FromFile(localManifestPath);
        // Only a file that a completed download wrote is read.
        if (md5 != lastManifestMd5 || !KivoSaveFiles::current().Exists(localManifestPath)) return false;
        std::optional<KivoDynamicContentJsonManifest> manifest =
            KivoDynamicContentJsonManifest::FromJson(KivoSaveFiles::current().ReadAllText(localManifestPath));
        if (!manifest) return false;
        localManifest = std::make_unique<KivoDynamicContentJsonManifest>(std::move(*manifest));

        // Emptied first because a repeated load would otherwise list each background twice.
        dynamicBackgrounds.clear();
        for (const KivoDynamicContentJsonBg& json : localManifest->backgrounds) {
            Shared<KivoDynamicContentBackgroundDefinition> bg =
                KivoDynamicContentBackgroundDefinition::CreateFromJson(json, dlcImageCache);
            // A background that cannot be built is left out and the rest still load.
            if (!bg) continue;
            dynamicBackgrounds.push_back(bg);
            if (!Contains(downloadedBgIds, bg->UniqueId())) continue;
            // A background on the downloaded list goes through DownloadMainAsset again, this time
            // with its picture in the cache. If the picture is gone, the id is dropped and the
            // player has to download it anew.
            if (dlcImageCache->IsImageCached(bg->resourceName))
                bg->DownloadMainAsset();
            else
                std::erase(downloadedBgIds, bg->UniqueId());
        }
        promos.clear();
        for (const KivoDynamicContentJsonPromo& json : localManifest->promotions)
            if (Shared<KivoDynamicContentPromo> promo =
                    KivoDynamicContentPromo::CreateFromJson(json, dlcImageCache.get()))
                promos.push_back(promo);
        // Comes after the loops, when the backgrounds kept from this manifest have already asked
        // the cache for their thumbnails.
        dlcImageCache->DeleteUnusedImages();
        // Backgrounds are handed over only after the downloads, because IsActive is false while a
        // thumbnail is missing and such a background would be left out.
        dlcImageCache->WaitForAllDownloadsToComplete(
            {this, &KivoDynamicContentManager::HandActiveBackgroundsToOptions});
        return true;
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat("KivoDynamicContentManager - Unable to load local config. Reason: {0}", e.what());
        return false;
    }
}

// Takes a snapshot: a background that becomes active after this call is not added until the method
// runs again.
void KivoDynamicContentManager::HandActiveBackgroundsToOptions() {
    KivoCustomizationOptions* options = CustomizationOptions();
    if (!options) return;
    std::vector<Shared<KivoBackgroundDefinition>> active;
    for (const auto& bg : dynamicBackgrounds)
        if (bg->IsActive()) active.push_back(bg);
    options->AddDynamicBackgrounds(active);
}

// Finds a background that can be drawn at once. It may be called before DoFirstUpdate, so it loads
// the manifest on demand; a background whose full picture is not cached counts as not found.
Shared<KivoDynamicContentBackgroundDefinition> KivoDynamicContentManager::GetBackgroundForId(int32_t id) {
    try {
        if ((!localManifest || dynamicBackgrounds.empty()) && !LoadLocalManifest()) return {};
        for (const auto& bg : dynamicBackgrounds)
            if (bg->UniqueId() == id && !bg->needsMainAssetDownload()) return bg;
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat(
            "KivoDynamicContentManager - Unable to load immediate background for id: {0} Reason: {1}", id, e.what());
    }
    return {};
}

// Starts a download the player asked for. Being offline shows a message and changes nothing, and a
// definition of another type is ignored.
void KivoDynamicContentManager::StartDownload(const Shared<KivoIDownloadableDefinition>& definition) {
    if (!KivoUtil::IsInternetAvailable()) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowNetworkNotAvailableMessageBox();
        return;
    }
    Shared<KivoDynamicContentBackgroundDefinition> bg = definition.As<KivoDynamicContentBackgroundDefinition>();
    if (!bg) return;
    // Logged before the counter goes up, so the very first download is reported as number 0.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "BackgroundDownloaded", "backgrounddownloaded",
                                   Format("{0}", bg->UniqueId()), "downloadnumber",
                                   Format("{0}", numberOfInitiatedDownloads));
    bg->DownloadMainAsset();
    downloadingItems.push_back(bg);
    ++numberOfInitiatedDownloads;
    // Recorded at the start, not at the end. If the download fails, LoadLocalManifest finds no
    // cached picture at a later start and removes the id again.
    if (!Contains(downloadedBgIds, bg->UniqueId())) downloadedBgIds.push_back(bg->UniqueId());
}

// Shows at most one popup per call, for the first promotion that passes every test, and returns
// whether it did. Dates are inclusive at both ends.
bool KivoDynamicContentManager::AttemptToShowDlcPromo() {
    DateTime now = KivoDateTime::Now();
    for (const Shared<KivoDynamicContentPromo>& promo : promos) {
        if (now < promo->minDate || now > promo->maxDate) continue;
        if (promo->targetBackgroundIds.empty()) continue;
        if (std::find(seenPromos.begin(), seenPromos.end(), promo->promotionId) != seenPromos.end()) continue;
        if (!dlcImageCache || !dlcImageCache->IsImageCached(promo->popupImageUrl)) continue;
        // Each active background is struck off this copy, and the promotion is skipped if an id
        // remains. With targets {7, 9} and only 7 active, 9 is left and nothing is advertised.
        std::vector<int32_t> missing = promo->targetBackgroundIds;
        for (const auto& bg : dynamicBackgrounds) {
            if (!bg->IsActive()) continue;
            auto it = std::find(missing.begin(), missing.end(), bg->UniqueId());
            if (it != missing.end()) missing.erase(it);
        }
        if (!missing.empty()) continue;

        Ref<KivoUIManager> ui = KivoUIManager::instance();
        KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
        // Returns before the promotion is marked as seen, so it can still be shown on a later
        // call.
        if (!box) return false;
        Shared<Texture> image = Texture::Load(dlcImageCache->GetFilepathForUrl(promo->popupImageUrl));
        if (image) image->setWrapMode(WrapMode::Clamp);
        seenPromos.push_back(promo->promotionId);
        // The oldest entry goes first, which keeps the saved list short; a promotion pushed out
        // this way could be shown again while its dates last.
        if (seenPromos.size() > NUM_REMEMBERED_PROMOS) seenPromos.erase(seenPromos.begin());

        // The buttons capture this shared pointer, so the promotion stays alive even if a reload
        // clears promos while the box is open.
        Shared<KivoDynamicContentPromo> shown = promo;
        std::weak_ptr<LifeToken> life = lifeToken();
        box->SetTitle(promo->popupTitle).SetMainText(promo->popupBody);
        // A cached file that does not load leaves the popup with its text only.
        if (image) box->SetImage(image);
        box->SetButton2(
               KivoLocalization::Get(LocKey::KivoKey("CUSTOMIZE")),
               [shown] {
                   Ref<KivoUIManager> manager = KivoUIManager::instance();
                   if (!manager) return;
                   KivoCustomizePickerController* picker = manager->ShowThemesPickerMenu(
                       static_cast<int32_t>(KivoCustomizePicker::CustomizationPage::BasicCustomization),
                       static_cast<int32_t>(KivoCustomizePicker::CustomizationType::Backgrounds), {}, {}, {});
                   // The picker may not have opened, so it is tested before scrolling to the first
                   // advertised background.
                   if (picker && !shown->targetBackgroundIds.empty())
                       picker->ScrollToItemWithId(shown->targetBackgroundIds.front());
               },
               KivoMessageBoxController::ButtonColor::Blue)
            .SetButton1(
                KivoLocalization::Get(LocKey::KivoKey("MAYBE_LATER")),
                [this, life, shown] {
                    auto token = life.lock();
                    // The manager may be gone by the time the button is pressed. Without
                    // badgeSettings the promotion is simply put off and no badge appears.
                    if (!token || !token->alive || !shown->badgeSettings) return;
                    newBgIds.insert(newBgIds.end(), shown->targetBackgroundIds.begin(),
                                    shown->targetBackgroundIds.end());
                    onNewItemsChanged.Trigger();
                },
                KivoMessageBoxController::ButtonColor::Grey);
        ui->ShowMessageBox(box);
        return true;
    }
    return false;
}

// On a page other than the backgrounds, new items only put a badge on that tab and stay pending.
// On the backgrounds page the badge goes, the list scrolls to the first new item and all of them
// count as seen.
void KivoDynamicContentManager::HandleCustomizationPageWillBeViewed(KivoCustomizePickerController& picker,
                                                                    int32_t typeToView) {
    if (!hasNewBackgrounds()) return;
    if (typeToView != static_cast<int32_t>(KivoCustomizePicker::CustomizationType::Backgrounds)) {
        picker.SetBadgeVisibleOnTab(KivoCustomizePicker::CustomizationType::Backgrounds, true);
        return;
    }
    picker.SetBadgeVisibleOnTab(KivoCustomizePicker::CustomizationType::Backgrounds, false);
    // Must come before the clear below, which removes the id it reads.
    picker.ScrollToItemWithId(newBgIds.front());
    newBgIds.clear();
    onNewItemsChanged.Trigger();
}

// Wipes the cached pictures, the seen and new lists and the stored manifest. The disabled mark
// goes into both endpoint fields, so it is saved and still holds after a restart.
void KivoDynamicContentManager::DisableSystem() {
    try {
        if (dlcImageCache) dlcImageCache->DeleteAll();
        newBgIds.clear();
        seenPromos.clear();
        endpointUrl = DISABLED_SENTINEL;
        lastEndpointUrl = DISABLED_SENTINEL;
        lastEndpointSecretFingerprint.clear();
        // Once cleared, the digest no longer vouches for a manifest file that could not be
        // deleted.
        lastManifestMd5.clear();
        if (!localManifestPath.empty() && KivoSaveFiles::current().Exists(localManifestPath))
            KivoSaveFiles::current().Delete(localManifestPath);
    } catch (const std::exception&) {
        // Whatever is left is never read: the digest no longer matches.
    }
}

void KivoDynamicContentManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(PREFS_ENDPOINT_URL, lastEndpointUrl);
    // Despite the key's name, the fingerprint is stored here and not the secret.
    writer.SetString(PREFS_ENDPOINT_SECRET, lastEndpointSecretFingerprint);
    writer.SetString(PREFS_CONFIG_MD5, lastManifestMd5);
    writer.SetDateTime(PREFS_MANIFEST_REFRESH_TIME, lastManifestRefreshTime);
    writer.SetUInt(PREFS_DOWNLOAD_COUNT, numberOfInitiatedDownloads);
    writer.SetString(PREFS_MANIFEST_ID, manifestAdParamId);
    std::string seen;
    // Empty ids are skipped, as the split in LoadMyData would drop them anyway.
    for (const std::string& id : seenPromos)
        if (!id.empty()) (seen += id) += PROMO_SEPARATOR;
    writer.SetString(PREFS_DISPLAYED_PROMOS, seen);
    writer.SetString(PREFS_DOWNLOADED_BGS, SerializeIds(downloadedBgIds));
    writer.SetString(PREFS_NEW_BGS, SerializeIds(newBgIds));
    // The cache saves its own state under a prefix, which keeps its keys apart from those above;
    // LoadMyData must use the same prefix.
    if (dlcImageCache) writer.SaveMyDataWithPrefix(*dlcImageCache, PREFS_IMAGE_CACHE);
}

void KivoDynamicContentManager::LoadMyData(KivoIStorageReader& reader) {
    lastEndpointUrl = reader.GetString(PREFS_ENDPOINT_URL, "");
    // Restored as the current endpoint too, so that LoadLocalManifest can see the disabled mark
    // before any ad parameters arrive. The secret is not restored and has to come from them.
    endpointUrl = lastEndpointUrl;
    lastEndpointSecretFingerprint = reader.GetString(PREFS_ENDPOINT_SECRET, "");
    lastManifestMd5 = reader.GetString(PREFS_CONFIG_MD5, "");
    lastManifestRefreshTime = reader.GetDateTime(PREFS_MANIFEST_REFRESH_TIME, DateTime());
    numberOfInitiatedDownloads = reader.GetUInt(PREFS_DOWNLOAD_COUNT, 0);
    manifestAdParamId = reader.GetString(PREFS_MANIFEST_ID, "");
    seenPromos =
        Str::Split(reader.GetString(PREFS_DISPLAYED_PROMOS, ""), PROMO_SEPARATOR, Str::SplitOptions::RemoveEmpty);
    downloadedBgIds = DeserializeIds(reader.GetString(PREFS_DOWNLOADED_BGS, ""));
    newBgIds = DeserializeIds(reader.GetString(PREFS_NEW_BGS, ""));
    // Needs the cache that OnCreated builds; without it the cache state in the save is skipped.
    if (dlcImageCache) reader.LoadMyDataWithPrefix(*dlcImageCache, PREFS_IMAGE_CACHE);
}
