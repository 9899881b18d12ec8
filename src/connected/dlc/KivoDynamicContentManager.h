#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "util/events/KivoEvent.h"

class KivoCustomizePickerController;
class KivoDynamicContentBackgroundDefinition;
class KivoDynamicContentPromo;
class KivoIDownloadableDefinition;
class KivoWebImageCache;
struct KivoDynamicContentJsonManifest;
struct KivoRESTResponse;

/// Table backgrounds and their promotion popups from a content server, without an app update.
/// The manifest is asked for when the ad parameters name a new endpoint, secret or refresh id,
/// stored as a file whose digest the save holds, and read at the next start; its pictures go to
/// a local cache. The game does not drive this manager's hooks, so as shipped it stays idle.
class KivoDynamicContentManager : public KivoSingletonManagerBehaviour<KivoDynamicContentManager> {
    CORVANE_OBJECT(KivoDynamicContentManager, KivoSingletonManagerBehaviour<KivoDynamicContentManager>)
  public:
    static constexpr const char* DISABLED_SENTINEL = "DYANMIC_CONTENT_DISABLED";
    static constexpr const char* DLC_DIRECTORY = "dlc";
    static constexpr const char* DLC_IMAGES_DIRECTORY = "images";
    static constexpr const char* DLC_MANIFEST_FILE = "dlc_manifest.json";
    static constexpr const char* ADPARAM_ENDPOINT_URL = "DlcEndpointUrl";
    static constexpr const char* ADPARAM_ENDPOINT_SECRET = "DlcEndpointUrlSecret";
    static constexpr const char* ADPARAM_REFRESH_ID = "DlcRefreshId";
    static constexpr const char* PREFS_ENDPOINT_URL = "dlc_last_endpoint_url";
    static constexpr const char* PREFS_ENDPOINT_SECRET = "dlc_last_endpoint_secret";
    static constexpr const char* PREFS_CONFIG_MD5 = "dlc_last_config_md5";
    static constexpr const char* PREFS_MANIFEST_REFRESH_TIME = "dlc_last_manifest_refresh_time";
    static constexpr const char* PREFS_DOWNLOAD_COUNT = "dlc_download_count";
    static constexpr const char* PREFS_MANIFEST_ID = "dlc_manifest_id";
    static constexpr const char* PREFS_DISPLAYED_PROMOS = "dlc_displayed_promos";
    static constexpr const char* PREFS_DOWNLOADED_BGS = "dlc_downloaded_bgs";
    static constexpr const char* PREFS_NEW_BGS = "dlc_new_bgs";
    static constexpr const char* PREFS_IMAGE_CACHE = "dlc_image_cache";
    static constexpr char PROMO_SEPARATOR = '\x02';
    static constexpr size_t NUM_REMEMBERED_PROMOS = 10;
    static constexpr int MANIFEST_TIME_OUT_SECONDS = 60;
    static constexpr const char* LIMITED_DEVICE_ID = "0000-0000-0000-0000";

    std::string endpointUrl;
    /// Kept in memory only; the save holds a fingerprint of it.
    std::string endpointSecret;
    /// The endpoint and secret fingerprint of the last manifest that arrived (or of the switch
    /// that turned the system off): a failed request leaves them, so the next start asks again.
    std::string lastEndpointUrl;
    std::string lastEndpointSecretFingerprint;
    std::string lastManifestMd5;
    DateTime lastManifestRefreshTime;
    std::string manifestAdParamId;
    Shared<KivoWebImageCache> dlcImageCache;
    std::string localManifestPath;
    std::unique_ptr<KivoDynamicContentJsonManifest> localManifest;
    std::vector<Shared<KivoDynamicContentBackgroundDefinition>> dynamicBackgrounds;
    std::vector<Shared<KivoDynamicContentPromo>> promos;
    std::vector<int32_t> downloadedBgIds;
    std::vector<int32_t> newBgIds;
    std::vector<Shared<KivoDynamicContentBackgroundDefinition>> downloadingItems;
    std::vector<std::string> seenPromos;
    uint32_t numberOfInitiatedDownloads = 0;
    KivoEvent<> onNewItemsChanged;

    KivoDynamicContentManager();
    ~KivoDynamicContentManager() override;

    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    bool hasNewBackgrounds() const { return !newBgIds.empty(); }
    /// The downloadable background with that id whose full picture is cached, or none.
    Shared<KivoDynamicContentBackgroundDefinition> GetBackgroundForId(int32_t id);
    /// Shows at most one promotion; true when one was shown.
    bool AttemptToShowDlcPromo();
    void StartDownload(const Shared<KivoIDownloadableDefinition>& definition);
    void HandleCustomizationPageWillBeViewed(KivoCustomizePickerController& picker, int32_t typeToView);

    void HandleAdParamsReady();
    void DownloadManifestForNextSession();
    /// False when the local file is missing, tampered with or unreadable.
    bool LoadLocalManifest();
    void DisableSystem();
    /// The one-way form of the secret kept in the save.
    static std::string FingerprintOf(const std::string& secret);

  protected:
    void OnCreated() override;

  private:
    void HandleManifestResponse(const KivoRESTResponse& response);
    void HandActiveBackgroundsToOptions();
    std::string pendingEndpointUrl;
    std::string pendingSecretFingerprint;
};
