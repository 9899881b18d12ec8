/*
 * Keeps a local copy of the cross-promotion document up to date and sends the tracking links that
 * go with it. One callback reports the ad parameters and another the advertising id, and a
 * download starts only once both have come. The answer is written to a file and its digest goes
 * into the save; LoadLocalCpxConfig later turns that file into loadedConfigData, but only while
 * the two digests agree. The get-X part is set up at the first update and the tray part after a
 * response. OnPause repeats the download on resume when enough time has passed.
 */
#include "connected/crosspromo/KivoCrossPromoManager.h"

#include <cmath>
#include <filesystem>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "connected/crosspromo/KivoCrossPromoAttributionTracker.h"
#include "connected/crosspromo/KivoCrossPromoGetXData.h"
#include "connected/crosspromo/KivoCrossPromoSpotData.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/storage/KivoSaveFiles.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/base/StringUtil.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "platform/PlatformSettings.h"
#include "services/net/KivoNetworkAppToken.h"
#include "services/net/KivoNetworkingManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/web/KivoWebImageCache.h"

namespace fs = std::filesystem;

// Each entry ties a string name to a member. The compiler checks the member pointer but not the
// string, so after a rename the two have to be kept in step by hand.
REFLECT(KivoCrossPromoManager) {
    r.Field("editorCrossPromoEndpointURL", &KivoCrossPromoManager::editorCrossPromoEndpointURL);
    r.Field("editorUseLocalConfig", &KivoCrossPromoManager::editorUseLocalConfig);
    r.Field("editorOverrideUseCpxForTray", &KivoCrossPromoManager::editorOverrideUseCpxForTray);
    r.Field("crossPromoAdTags", &KivoCrossPromoManager::crossPromoAdTags);
    r.Field("resultsScreenTrayEnabled", &KivoCrossPromoManager::resultsScreenTrayEnabled);
    r.Field("resultsScreenTrayMinAspectRatioPhone", &KivoCrossPromoManager::resultsScreenTrayMinAspectRatioPhone);
    r.Field("useAlternateResultScreenUIForCrossPromoTray",
            &KivoCrossPromoManager::useAlternateResultScreenUIForCrossPromoTray);
    r.Field("midSessionTrayVariationSupported", &KivoCrossPromoManager::midSessionTrayVariationSupported);
    r.Field("animatedPromosSupported", &KivoCrossPromoManager::animatedPromosSupported);
    r.Field("animatedPromoMaskMaterial", &KivoCrossPromoManager::animatedPromoMaskMaterial);
    r.Field("shouldTrackCrossPromoInstalls", &KivoCrossPromoManager::shouldTrackCrossPromoInstalls);
    r.Op("HandleAdParamsReady", &KivoCrossPromoManager::HandleAdParamsReady);
    r.Op("HandleAdvertisingIDReady", &KivoCrossPromoManager::HandleAdvertisingIDReady);
    r.Op("ClearCrossPromoBadge", &KivoCrossPromoManager::ClearCrossPromoBadge);
}

namespace {

// There is no editor around this app, so the development switches never apply.
constexpr bool kInsideEditor = false;

bool IsHttpUrl(std::string_view url) {
    return Str::StartsWithIgnoreCase(url, "http://") || Str::StartsWithIgnoreCase(url, "https://");
}

// Cuts the host out of an address for comparison: the part between "://" and the first "/", "?" or
// "#", without user info and port, in lower case. An authority of "user@Host:8080" gives "host".
// Without "://" the result is empty, which callers treat as no host.
std::string HostOf(std::string_view url) {
    size_t start = url.find("://");
    if (start == std::string_view::npos) return {};
    start += 3;
    size_t end = url.find_first_of("/?#", start);
    std::string_view authority = url.substr(start, end == std::string_view::npos ? url.npos : end - start);
    // User info ends at the last "@", so "a@b@host" gives "host" and not "b@host". This has to
    // come before the port is cut, because user info may hold a colon of its own.
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    // The colons inside a bracketed IPv6 literal are not port separators, so an authority with "]"
    // is left whole, including a port if it has one.
    if (size_t colon = authority.rfind(':'); colon != std::string_view::npos && authority.find(']') == authority.npos)
        authority = authority.substr(0, colon);
    return Str::ToLowerInvariant(authority);
}

// The hosts that may receive the application token with a tracking link of the document.
bool IsTokenHost(std::string_view url) {
    // Plain http is refused before the list is looked at, since the token would otherwise travel
    // unencrypted.
    if (!Str::StartsWithIgnoreCase(url, "https://")) return false;
    // The list comes from the platform settings and not from the downloaded document, so a
    // document cannot add a host to it. With no such array no host gets the token.
    const JsonValue& hosts = PlatformSettings::current().root()["crossPromo"]["tokenHosts"];
    if (!hosts.isArray()) return false;
    std::string host = HostOf(url);
    // The whole host must match, ignoring case: an entry for a domain does not cover its
    // subdomains. Entries that are not strings are skipped.
    for (const JsonValue& h : hosts.array())
        if (h.isString() && !host.empty() && Str::ToLowerInvariant(h.StringView()) == host) return true;
    return false;
}

// Writes a size as width, "x" and height in whole pixels. In the default rounding mode 100.5 by
// 101.5 becomes "100x102", where rounding halves up would give "101x102".
std::string PixelSize(Vector2 size) {
    // Halves go to the even neighbour, as the backend expects of its sizes.
    return Format("{0}x{1}", static_cast<int>(std::nearbyint(size.x)), static_cast<int>(std::nearbyint(size.y)));
}

}  // namespace

// Constructor and destructor are defined here because the image cache and the attribution tracker
// are only forward-declared in the header; unique_ptr needs their full types to delete them.
KivoCrossPromoManager::KivoCrossPromoManager() = default;
KivoCrossPromoManager::~KivoCrossPromoManager() = default;

// Prepares the folder, the image cache and the path of the document. It has to run before
// LoadMyData, which restores the image cache's saved state only if the cache exists.
void KivoCrossPromoManager::OnCreated() {
    // An instance that fails to register stops here, with no image cache and an empty path.
    if (!RegisterSingleton()) return;
    try {
        fs::path folder = fs::path(KivoUtil::GetPersistentDataPath()) / CROSS_PROMO_DIRECTORY;
        // Does nothing when the folder is already there. If it throws, crossPromoImageCache stays
        // null and cpxConfigFilepath empty, which is why later code tests both.
        fs::create_directories(folder);
        crossPromoImageCache = std::make_unique<KivoWebImageCache>((folder / CROSS_PROMO_IMAGES_DIRECTORY).string());
        cpxConfigFilepath = (folder / CROSS_PROMO_CONFIG_FILE).string();
    } catch (const std::exception&) {
        // Without its folder the feature works on without a cache.
    }
}

// Loads the stored document and subscribes to the two events that lead to a download. LoadMyData
// must have restored the endpoint by now: with an empty endpoint LoadLocalCpxConfig deletes the
// stored document and images.
void KivoCrossPromoManager::DoFirstUpdate() {
    try {
        LoadConfigTypes flags = LoadConfigTypes::Burst;
        if (kInsideEditor && editorUseLocalConfig) flags = flags | LoadConfigTypes::TrayResults;
        LoadLocalCpxConfig(flags);
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
        return;
    }
    // A missing ad or analytics manager is tolerated, but then its event does not reach this
    // object through here and DownloadCacheNextCpxConfig stays blocked on that flag.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, &KivoCrossPromoManager::HandleAdParamsReady});
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
        analytics->AddCallbackForAdvertisingIdFetched({this, &KivoCrossPromoManager::HandleAdvertisingIDReady});
}

void KivoCrossPromoManager::DoUpdate(KivoTimeVals timeVals) {
    // The tracker exists only when LoadMyData found shouldTrackCrossPromoInstalls set.
    if (attributionTracker) attributionTracker->CheckForInstalls(timeVals);
}

// Copies the ad parameters over the values restored from the save, which SaveMyData then keeps for
// the next start. If there is no ad manager the restored values stay, yet the parameters still
// count as received.
void KivoCrossPromoManager::HandleAdParamsReady() {
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) {
        // A parameter that is absent resets its value: no endpoint means an empty string, which
        // stops downloads and makes the next LoadLocalCpxConfig clean up.
        _cachedEndpointUrl = ads->GetAdParamString(ADPARAM_ENDPOINT_URL, "");
        _cachedUseCPXForTray = ads->GetAdParamBool(ADPARAM_USE_CPX_FOR_TRAY, false);
        _cachedAnimatedPromosEnabled = ads->GetAdParamBool(ADPARAMS_USE_ANIMATED_PROMOS, false);
        // Unlike the others, this one falls back to its present value, so an absent parameter
        // changes nothing.
        _cachedUseMarlpathTitle = ads->GetAdParamBool(ADPARAM_USE_MARLPATH, _cachedUseMarlpathTitle);
    }
    receivedAdParams = true;
    DownloadCacheNextCpxConfig();
}

void KivoCrossPromoManager::HandleAdvertisingIDReady() {
    receivedAdvertisingId = true;
    DownloadCacheNextCpxConfig();
}

// Starts the request for a new document. Both event handlers call it and either may come first:
// the earlier call returns at once and the later one goes on. OnPause uses the same entry for
// repeats.
void KivoCrossPromoManager::DownloadCacheNextCpxConfig() {
    if (!receivedAdvertisingId || !receivedAdParams) return;
    std::string endpoint = cachedEndpointUrl();
    if (endpoint.empty() || (kInsideEditor && editorUseLocalConfig)) return;
    // Set before the request is built, so an attempt that fails at once also counts and OnPause
    // waits before the next one.
    lastAttemptedSync = KivoDateTime::Now();
    try {
        // The validation id of the loaded document goes along with the request; it is empty while
        // none is loaded.
        std::string url =
            ReplaceEndpointQueryParameters(endpoint, loadedConfigData ? loadedConfigData->validationId : "");
        if (!IsHttpUrl(url)) {
            KivoLogger::LogWarning("The cross-promotion endpoint is not an http or https address");
            return;
        }
        KivoNetworkingManager::ExecuteAsyncQuenbyRESTRequest(
            KivoRESTMethod::GET, url, "", {this, &KivoCrossPromoManager::HandleConfigResponse}, {},
            KivoNetworkingManager::DEFAULT_TIME_OUT_SECONDS, identityServiceEnvironment());
    } catch (const std::exception&) {
        // A request that cannot be built is tried again at a later resume.
    }
}

// Takes the answer to the document request. A new document is parsed, stored and digested first,
// and the tray is then loaded from the file like any other stored document.
void KivoCrossPromoManager::HandleConfigResponse(const KivoRESTResponse& response) {
    if (response.succeeded()) {
        // This status carries no body, so there is nothing to parse. It still counts as a success
        // and starts the 12-hour wait, while the stored file stays as it is.
        if (response.statusCode == KivoHttpStatusCode::NoContent) {
            lastSuccessfulSync = KivoDateTime::Now();
        } else {
            try {
                // Parsing comes before writing, so a malformed answer does not overwrite the
                // stored document.
                std::optional<CrossPromoJsonConfigObject> config =
                    CrossPromoJsonConfigObject::FromJson(response.content);
                if (config) {
                    KivoSaveFiles::current().WriteAllText(cpxConfigFilepath, response.content);
                    // The digest is taken from the file and not from the response text, because
                    // LoadLocalCpxConfig calculates it the same way and the two must be equal. Had
                    // the write thrown, the old digest would remain.
                    qnCrossPromoConfigMD5 = KivoUtil::CalcMD5FromFile(cpxConfigFilepath);
                    if (crossPromoImageCache && config->getx) {
                        // Requests the get-X images as soon as the document arrives. Null entries
                        // and addresses that are not http or https are passed over.
                        for (const auto& entry : *config->getx)
                            if (entry && IsHttpUrl(entry->imageUrl))
                                crossPromoImageCache->CacheImage(entry->imageUrl,
                                                                 KivoNetworkingManager::DEFAULT_TIME_OUT_SECONDS, {});
                    }
                    // The pointer refers to a local object and must not be kept beyond this call.
                    FilterActiveGetXWithNextConfig(&*config);
                    lastSuccessfulSync = KivoDateTime::Now();
                }
            } catch (const std::exception&) {
                // A document that does not parse or cannot be stored changes nothing.
            }
        }
    }
    // Runs after a failed request too, so that a document stored earlier can still fill the tray.
    if (ShouldUseQNXTray()) LoadLocalCpxConfig(LoadConfigTypes::TrayResults);
    // Comes last, after this response's images have been requested.
    if (crossPromoImageCache) crossPromoImageCache->DeleteUnusedImages();
}

// Called for both pause and resume. The click lock is released in either case, even offline; the
// rest applies to a resume only.
void KivoCrossPromoManager::OnPause(bool paused) {
    clickActionLock = false;
    if (paused || cachedEndpointUrl().empty() || !IsInternetConnected()) return;
    DateTime now = KivoDateTime::Now();
    // After a success in this run only the 12-hour limit counts: with a success at 08:00, a resume
    // at 19:00 does nothing and one at 20:30 downloads. Before the first success the limit is 10
    // minutes from the last attempt. With neither time set nothing happens, as the first download
    // belongs to the two event handlers.
    if (lastSuccessfulSync != DateTime::MinValue) {
        if (now - lastSuccessfulSync > TimeSpan::FromHours(NUM_HOURS_BETWEEN_SUCCESS)) DownloadCacheNextCpxConfig();
    } else if (lastAttemptedSync != DateTime::MinValue &&
               now - lastAttemptedSync > TimeSpan::FromMinutes(NUM_MINS_BETWEEN_ATTEMPTS)) {
        DownloadCacheNextCpxConfig();
    }
}

// Reads the stored document into loadedConfigData and sets up the parts that flags names. A
// missing file, a wrong digest, empty text or a failed parse leaves the document loaded before in
// place.
void KivoCrossPromoManager::LoadLocalCpxConfig(LoadConfigTypes flags) {
    try {
        // An empty endpoint means the feature is switched off, so the stored files are removed
        // instead of read.
        if (cachedEndpointUrl().empty()) {
            DisableAndClean();
            return;
        }
        if (cpxConfigFilepath.empty() || !KivoSaveFiles::current().Exists(cpxConfigFilepath)) return;
        // Calculated from the file on each load and compared with the digest that
        // HandleConfigResponse set or LoadMyData restored. An empty saved digest matches no file.
        std::string md5 = (kInsideEditor && editorUseLocalConfig) ? qnCrossPromoConfigMD5
                                                                  : KivoUtil::CalcMD5FromFile(cpxConfigFilepath);
        // A file that no completed download wrote is never read.
        if (md5 != qnCrossPromoConfigMD5) return;
        std::string text = KivoSaveFiles::current().ReadAllText(cpxConfigFilepath);
        if (text.empty()) return;
        std::optional<CrossPromoJsonConfigObject> config = CrossPromoJsonConfigObject::FromJson(text);
        if (!config) return;
        // Replaces the whole document before the initialisers run, since they are given pointers
        // to the stored object and not to the local one.
        loadedConfigData = std::move(config);
        if (HasFlag(flags, LoadConfigTypes::Burst)) InitializeCpxBurstFromConfig(&*loadedConfigData);
        if (HasFlag(flags, LoadConfigTypes::TrayResults)) InitializeCpxTrayResultsFromConfig(&*loadedConfigData);
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat(
            "KivoCrossPromoManager.ValidateQNCrossPromoConfig - Validation of dynamic config failed. Reason: {0}",
            e.what());
    }
}

// Drops the get-X state, the stored document and the images. The digest may stay: with the file
// gone there is nothing left to compare it with.
void KivoCrossPromoManager::DisableAndClean() {
    cpxBurstConfigured = false;
    activeGetX.clear();
    seenGetXOrdered.clear();
    if (!cpxConfigFilepath.empty() && KivoSaveFiles::current().Exists(cpxConfigFilepath))
        KivoSaveFiles::current().Delete(cpxConfigFilepath);
    if (crossPromoImageCache) crossPromoImageCache->DeleteAll();
}

// Fills the placeholders of the endpoint address. The shared placeholders go first, then those
// known only here; a placeholder that the address lacks is no error.
std::string KivoCrossPromoManager::ReplaceEndpointQueryParameters(const std::string& url,
                                                                  const std::string& validationId) {
    std::string out = url;
    KivoUtil::ReplaceStringBuilderDataParameters(out);
    out = Str::Replace(out, "[configValidationId]", KivoNetworkingManager::UrlEncode(validationId));
    Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
    // Without an analytics manager the answer is "False".
    bool limited = analytics && analytics->advertisingTrackingLimited;
    out = Str::Replace(out, "[latEnabled]", KivoNetworkingManager::UrlEncode(limited ? "True" : "False"));
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // With no id the whole parameter is taken out, name and leading "&" included, so that no bare
    // placeholder is sent.
    std::string qnxId = ads ? ads->GetQNXID() : std::string();
    if (!qnxId.empty())
        out = Str::Replace(out, "[qnGlobalId]", qnxId);
    else
        out = Str::Replace(out, "&qnGlobalId=[qnGlobalId]", "");
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The UI is asked for a size only when the address holds the placeholder. The same goes for
    // the two sizes below.
    if (out.find("[burstImageSize]") != std::string::npos)
        out = Str::Replace(out, "[burstImageSize]", PixelSize(ui ? ui->GetCrossPromoGetXImagePixelSize() : Vector2{}));
    if (out.find("[trayImageSize]") != std::string::npos)
        out = Str::Replace(out, "[trayImageSize]", PixelSize(ui ? ui->GetCrossPromoTrayImagePixelSize() : Vector2{}));
    if (out.find("[resultsImageSize]") != std::string::npos)
        out = Str::Replace(out, "[resultsImageSize]",
                           PixelSize(ui ? ui->GetCrossPromoResultsImagePixelSize() : Vector2{}));
    return out;
}

// Fills the placeholders of a fixed link and sends it. Offline or with an empty link it gives up
// without queueing anything.
void KivoCrossPromoManager::TryPopulateAndSendHardcodedQNXLink(const std::string& url) {
    if (!IsInternetConnected() || url.empty()) return;
    // The values are encoded as they go in, so characters such as "&" cannot split the query.
    // Without an ad manager "[QNID]" stays in the link.
    std::string out = url;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        out = Str::Replace(out, "[QNID]", KivoNetworkingManager::UrlEncode(ads->GetQNXID()));
    out =
        Str::Replace(out, "[appLanguage]", KivoNetworkingManager::UrlEncode(KivoLocalization::currentLoadedLanguage()));
    out = Str::Replace(out, "[deviceOsVersion]", KivoNetworkingManager::UrlEncode(KivoUtil::GetDeviceOSVersion()));
    out = Str::Replace(out, "[GAID]", KivoNetworkingManager::UrlEncode(KivoUtil::GetDeviceId()));
    SendTrackerRequest(out);
}

bool KivoCrossPromoManager::IsSendableUrl(std::string_view url) {
    if (!IsHttpUrl(url) || HostOf(url).empty()) return false;
    // The unsigned type matters: where char is signed, a byte of 0x80 or above would be negative
    // and would count as a control character.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

// Sends a tracking link without waiting for its result. An empty link is dropped silently, another
// unsendable one with a warning.
void KivoCrossPromoManager::SendTrackerRequest(const std::string& url) {
    if (!IsSendableUrl(url)) {
        if (!url.empty())
            KivoLogger::LogWarning("A cross-promotion tracking link that is not http or https was dropped");
        return;
    }
    // Only listed hosts get the request that carries the application token; other links go out as
    // plain requests.
    if (IsTokenHost(url))
        KivoNetworkingManager::ExecuteAsyncQuenbyRESTRequest(KivoRESTMethod::GET, url, "", {}, {},
                                                             KivoNetworkingManager::DEFAULT_TIME_OUT_SECONDS,
                                                             identityServiceEnvironment());
    else
        KivoNetworkingManager::ExecuteAsyncRESTRequest(KivoRESTMethod::GET, url, "", {},
                                                       std::vector<KivoRESTParameter>{},
                                                       KivoNetworkingManager::DEFAULT_TIME_OUT_SECONDS);
}

// True while a badge id is set that has not been cleared yet and the install is at least three
// days old. Installed Monday at 10:00, the badge can first show Thursday at 10:00. An unknown
// install time gives no badge.
bool KivoCrossPromoManager::ShouldBadgeCrossPromoTray() {
    if (currentTrayBadgeId.empty() || currentTrayBadgeId == lastUsedTrayBadgeId) return false;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (!gm || gm->freshInstallDateTime == DateTime::MinValue) return false;
    return KivoDateTime::Now() - gm->freshInstallDateTime >= TimeSpan::FromDays(3);
}

void KivoCrossPromoManager::ClearCrossPromoBadge() {
    // Remembering the id is what hides the badge; a different id later brings it back. The value
    // is saved, so it holds over a restart.
    if (!currentTrayBadgeId.empty()) lastUsedTrayBadgeId = currentTrayBadgeId;
}

bool KivoCrossPromoManager::IsInternetConnected() const { return KivoUtil::IsInternetAvailable(); }

bool KivoCrossPromoManager::ShouldReplacePindleWithMarlpath() const {
    // Both the parameter and the country must agree; outside Japan the parameter has no effect.
    return _cachedUseMarlpathTitle && KivoUtil::IsCountryJapan();
}

std::string KivoCrossPromoManager::cachedEndpointUrl() const {
    if (kInsideEditor && !editorCrossPromoEndpointURL.empty()) return editorCrossPromoEndpointURL;
    return _cachedEndpointUrl;
}

KivoIdentityServiceEnvironment KivoCrossPromoManager::identityServiceEnvironment() const {
    return KivoIdentityServiceEnvironment::DefaultForBuildEnvironment;
}

// Writes what LoadMyData reads back under the same keys. A value added to one has to be added to
// the other.
void KivoCrossPromoManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(PREFS_KEY_LAST_USED_TRAY_BADGE_ID, lastUsedTrayBadgeId);
    // Without this digest the stored file would be ignored at the next start, since
    // LoadLocalCpxConfig trusts no file that does not match it.
    writer.SetString(PREFS_CONFIG_MD5, qnCrossPromoConfigMD5);
    writer.SetString(PREFS_SEEN_GETX, GetSeenGetXPromoSerializeString());
    writer.SetString(PREFS_KEY_LAST_USED_RESULTS_ID, lastResultsId);
    writer.SetInt(PREFS_KEY_LAST_RESULTS_INDEX, currentResultPromoIndex);
    writer.SetString(PREFS_KEY_CACHED_CPX_ENDPOINT, _cachedEndpointUrl);
    writer.SetBool(PREFS_USE_CPX_FOR_TRAY, _cachedUseCPXForTray);
    writer.SetBool(PREFS_USE_ANIMATED_PROMOS, _cachedAnimatedPromosEnabled);
    writer.SetBool(PREFS_USE_MARLPATH, _cachedUseMarlpathTitle);
    // The prefix keeps the image cache's keys apart from those of the manager.
    if (crossPromoImageCache) writer.SaveMyDataWithPrefix(*crossPromoImageCache, PREFS_IMAGE_CACHE);
    if (attributionTracker) attributionTracker->SaveMyData(writer);
}

void KivoCrossPromoManager::LoadMyData(KivoIStorageReader& reader) {
    lastUsedTrayBadgeId = reader.GetString(PREFS_KEY_LAST_USED_TRAY_BADGE_ID, "");
    qnCrossPromoConfigMD5 = reader.GetString(PREFS_CONFIG_MD5, "");
    ParseSeenGetXPromoSerializeString(reader.GetString(PREFS_SEEN_GETX, ""));
    lastResultsId = reader.GetString(PREFS_KEY_LAST_USED_RESULTS_ID, "");
    currentResultPromoIndex = reader.GetInt(PREFS_KEY_LAST_RESULTS_INDEX, 0);
    _cachedEndpointUrl = reader.GetString(PREFS_KEY_CACHED_CPX_ENDPOINT, "");
    _cachedUseCPXForTray = reader.GetBool(PREFS_USE_CPX_FOR_TRAY, false);
    _cachedAnimatedPromosEnabled = reader.GetBool(PREFS_USE_ANIMATED_PROMOS, false);
    // With no saved value the member's initial value, true, stays.
    _cachedUseMarlpathTitle = reader.GetBool(PREFS_USE_MARLPATH, _cachedUseMarlpathTitle);
    if (crossPromoImageCache) reader.LoadMyDataWithPrefix(*crossPromoImageCache, PREFS_IMAGE_CACHE);
    // This is where the tracker is made, straight from the saved data, so the switch must be set
    // before loading.
    if (shouldTrackCrossPromoInstalls) attributionTracker = std::make_unique<KivoCrossPromoAttributionTracker>(reader);
}
