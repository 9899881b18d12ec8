/*
 * Declares the singleton that joins three jobs around one document: fetching and storing it,
 * filling the tray and results placements, and showing get-X popups. The jobs share their state
 * through the members here, above all loadedConfigData, which LoadLocalCpxConfig replaces as a
 * whole before it hands pointers to the initialisers. Values under a "_cached" name start from the
 * save and are overwritten when the ad parameters arrive. The flag operators at the end let one
 * load set up either part or both.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "connected/crosspromo/KivoCrossPromoConfig.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Shared.h"
#include "services/net/KivoRESTTypes.h"
#include "util/events/KivoEvent.h"

class KivoCrossPromoAttributionTracker;
class KivoCrossPromoButton;
class KivoCrossPromoGetXData;
class KivoCrossPromoSpotData;
class KivoWebImageCache;
class Material;
class Texture;
class KivoCrossPromoPlayMenuButtonPromo;
// Declared without its values, which fixes the underlying type to int; the full definition has to
// agree with that.
enum class KivoIdentityServiceEnvironment;

/// Promotions of the maker's other apps: one configuration document, fetched from the endpoint
/// that the ad parameters name and cached as a file whose digest the save holds. From it come
/// the tray and results placements, whose buttons wait for `CrossPromoAdReady`, and the dated
/// get-X popups. Exists only where the scene holds it; callers test `instance()` first.
class KivoCrossPromoManager : public KivoSingletonManagerBehaviour<KivoCrossPromoManager> {
    CORVANE_OBJECT(KivoCrossPromoManager, KivoSingletonManagerBehaviour<KivoCrossPromoManager>)
  public:
    // The values are bits and can be combined: both together make 3. A further value would have to
    // be 4, the next free bit.
    enum class LoadConfigTypes : int32_t { Burst = 1, TrayResults = 2 };

    /// The promotion orders that the document gives one tray, handed out in turn.
    class CrossPromoTrayVariationConfig {
      public:
        CrossPromoTrayVariationConfig() = default;
        // Explicit, so a bare list does not turn into a configuration by accident. The optional
        // keeps "no orderings given" apart from an empty list.
        explicit CrossPromoTrayVariationConfig(std::optional<std::vector<CrossPromoTrayPromotionOrdering>> orderings)
            : promoOrderings(std::move(orderings)) {}

        std::optional<std::vector<CrossPromoTrayPromotionOrdering>> promoOrderings;
        // SaveMyData does not write this position, so it begins at 0 again in each run.
        int32_t currentIndex = 0;

        bool isValid() const;
        bool hasMultipleVariations() const;
        /// None when there is no ordering.
        const CrossPromoTrayPromotionOrdering* GetNextOrdering();
        int32_t IndexOf(const CrossPromoTrayPromotionOrdering* ordering) const;
    };

    // OnCreated puts this folder under the persistent data path, with the images folder and the
    // document inside it. Under a changed name, files stored earlier would no longer be found.
    static constexpr const char* CROSS_PROMO_DIRECTORY = "xpromo";
    static constexpr const char* CROSS_PROMO_IMAGES_DIRECTORY = "images";
    static constexpr const char* CROSS_PROMO_CONFIG_FILE = "xpromoconfig.json";
    // The four ADPARAM names are looked up by HandleAdParamsReady and have to match the ad
    // parameters exactly; an unknown name simply yields the default.
    static constexpr const char* ADPARAM_ENDPOINT_URL = "CpxEndpointUrl";
    static constexpr const char* ADPARAM_USE_CPX_FOR_TRAY = "CpxTrayResults";
    static constexpr const char* ADPARAMS_USE_ANIMATED_PROMOS = "CpxAnimatedPromos";
    static constexpr const char* ADPARAM_USE_MARLPATH = "PindleUseMarlpath";
    // The PREFS names are keys in players' saves. A renamed key reads as absent, and the value
    // falls back to its default.
    static constexpr const char* PREFS_SEEN_GETX = "SeenGetXPromos";
    static constexpr const char* PREFS_CONFIG_MD5 = "QNCrossPromoConfigMD5";
    static constexpr char SEEN_GET_X_SEPARATOR = '\x02';
    static constexpr int32_t MAX_SEEN_X_HISTORY = 30;
    static constexpr const char* PREFS_IMAGE_CACHE = "CROSS_PROMO_IMAGE_CACHE";
    // The same setting has one name here and another among the ad parameters, "UseCPXTray" against
    // "CpxTrayResults". The two are not interchangeable.
    static constexpr const char* PREFS_USE_CPX_FOR_TRAY = "UseCPXTray";
    static constexpr const char* PREFS_USE_ANIMATED_PROMOS = "UseAnimatedPromos";
    static constexpr const char* PREFS_USE_MARLPATH = "PrefsPindleUseMarlpath";
    static constexpr const char* PREFS_KEY_LAST_USED_TRAY_BADGE_ID = "LastUsedBadgeID";
    static constexpr const char* PREFS_KEY_LAST_USED_RESULTS_ID = "LastUsedResultsID";
    static constexpr const char* PREFS_KEY_LAST_RESULTS_INDEX = "ResultPromoIndex";
    static constexpr const char* PREFS_KEY_CACHED_CPX_ENDPOINT = "CrossPromoCachedEndpoint";
    static constexpr const char* MID_SESSION_TRAY_VARIATION_FEATURE_FLAG_NAME = "promotionordering";
    static constexpr const char* TRACKER_PARAMETER_PROMOTION_IDS = "promotionIds";
    static constexpr const char* TRACKER_PARAMETER_CREATIVE_IDS = "creativeIds";
    static constexpr const char* UNKNOWN_APP_ANALYTIC_DESCRIPTION = "Unknown";
    static constexpr const char* RESULT_CROSS_PROMO_SPOT_TAG_CONTAINS = "result";
    static constexpr float CLICK_ACTION_COOLDOWN_TIMER = 3.0f;
    // Applies only until the first success of a run. OnPause compares with "greater than", so
    // exactly 10 minutes is still too early.
    static constexpr int32_t NUM_MINS_BETWEEN_ATTEMPTS = 10;
    // Counted from the last success, also when the answer was that there is no new document.
    static constexpr int32_t NUM_HOURS_BETWEEN_SUCCESS = 12;

    // ---- development switches, honoured only inside the engine's editor (never here)
    std::string editorCrossPromoEndpointURL;
    // The code tests this together with kInsideEditor, which is false, so setting it has no effect
    // there.
    bool editorUseLocalConfig = false;
    bool editorOverrideUseCpxForTray = false;

    // ---- get-X promotions
    std::vector<Shared<KivoCrossPromoGetXData>> activeGetX;
    // Goes into the save as one string and comes back through ParseSeenGetXPromoSerializeString.
    // DisableAndClean empties it.
    std::vector<std::string> seenGetXOrdered;

    // ---- the cached document
    std::unique_ptr<KivoWebImageCache> crossPromoImageCache;
    // Empty when OnCreated could not prepare its folder; code that reads or deletes the file tests
    // for that first.
    std::string cpxConfigFilepath;
    // Digest of the document as last stored. It must change together with the file, or
    // LoadLocalCpxConfig ignores the file.
    std::string qnCrossPromoConfigMD5;
    // Tells whether get-X promotions are set up, as IsCpxBurstEnabled reports; DisableAndClean
    // resets it.
    bool cpxBurstConfigured = false;
    // The document in use, empty until a load succeeds. A download does not fill it directly but
    // goes through the file. Each load replaces the contents, so data reached through an older
    // pointer must not be used afterwards.
    std::optional<CrossPromoJsonConfigObject> loadedConfigData;

    // ---- values of the ad parameters and of the save
    bool _cachedUseCPXForTray = false;
    // The badge id that was last cleared. The badge stays hidden while it equals
    // currentTrayBadgeId.
    std::string lastUsedTrayBadgeId;
    std::string currentTrayBadgeId;
    std::string lastResultsId;
    int32_t currentResultPromoIndex = 0;
    // Restored from the save, so the stored document can be used before the ad parameters arrive.
    // Empty means the feature is off.
    std::string _cachedEndpointUrl;
    CrossPromoTrayVariationConfig toolbarCrossPromoTrayVariations;
    CrossPromoTrayVariationConfig resultsCrossPromoTrayVariations;
    // Starts as false, is restored from the save, and falls back to false when the ad parameters
    // lack it.
    bool _cachedAnimatedPromosEnabled = false;
    /// The ad parameter that swaps the sibling app's title for its alternative one in Japan.
    bool _cachedUseMarlpathTitle = true;

    // ---- placements
    KivoEvent<std::string> CrossPromoAdReady;
    KivoEvent<> CrossPromoImagesCachedEvent;
    OrderedMap<std::string, Shared<KivoCrossPromoSpotData>> qnxAssignedPromos;
    OrderedMap<std::string, Shared<Texture>> crossPromoImages;

    // ---- set in content
    std::vector<std::string> crossPromoAdTags;
    bool resultsScreenTrayEnabled = false;
    float resultsScreenTrayMinAspectRatioPhone = 1.75f;
    bool useAlternateResultScreenUIForCrossPromoTray = false;
    bool midSessionTrayVariationSupported = false;
    bool animatedPromosSupported = false;
    Shared<Material> animatedPromoMaskMaterial;

    // This and receivedAdParams must both be true before a download starts. They are not saved, so
    // each run waits for both events again.
    bool receivedAdvertisingId = false;
    bool receivedAdParams = false;
    std::string qnxCrossPromoTrayOpenTracker;
    std::string qnxPromotionOrderTrackerToolbar;
    std::string qnxPromotionOrderTrackerResults;
    std::vector<Shared<KivoCrossPromoSpotData>> trayPromos;
    std::vector<Shared<KivoCrossPromoSpotData>> unusedTrayPromos;
    int32_t numHighPriorityPromos = 0;
    std::vector<Shared<KivoCrossPromoSpotData>> resultPromos;
    std::vector<Shared<KivoCrossPromoSpotData>> unusedResultPromos;
    // OnPause clears this on leaving and on returning, so a lock cannot outlast a trip to another
    // app.
    bool clickActionLock = false;
    /// Device-clock times of this run; `DateTime::MinValue` for none.
    DateTime lastAttemptedSync = DateTime::MinValue;
    // Not saved: after a restart it is unset again, and the first download of the run does not
    // wait for the 12 hours to end.
    DateTime lastSuccessfulSync = DateTime::MinValue;
    // Read once, in LoadMyData. Setting it later does not create a tracker.
    bool shouldTrackCrossPromoInstalls = false;
    // Null while install tracking is off; the update and save hooks test it before use.
    std::unique_ptr<KivoCrossPromoAttributionTracker> attributionTracker;

    // Both are defined in the source file, where the types held by unique_ptr are complete.
    KivoCrossPromoManager();
    ~KivoCrossPromoManager() override;

    // ---- hooks
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    // Needs the image cache that OnCreated makes, and has to come before DoFirstUpdate, which
    // relies on the restored endpoint and digest.
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    // Receives true on pause and false on resume; only a resume can start a download.
    void OnPause(bool paused) override;

    // ---- the document (KivoCrossPromoManager.cpp)
    void HandleAdParamsReady();
    void HandleAdvertisingIDReady();
    // Can be called at any time: it returns quietly until both events have come and while there is
    // no endpoint.
    void DownloadCacheNextCpxConfig();
    // Reports failures to the log and does not throw standard exceptions to its caller. With an
    // empty endpoint it deletes the stored files.
    void LoadLocalCpxConfig(LoadConfigTypes flags);
    // Works on a copy and returns it, so the cached endpoint keeps its placeholders for the next
    // request.
    std::string ReplaceEndpointQueryParameters(const std::string& url, const std::string& validationId);
    void TryPopulateAndSendHardcodedQNXLink(const std::string& url);
    bool ShouldBadgeCrossPromoTray();
    void ClearCrossPromoBadge();
    bool IsInternetConnected() const;
    bool ShouldReplacePindleWithMarlpath() const;
    // Returns a copy, so a caller's string stays valid when new ad parameters arrive.
    std::string cachedEndpointUrl() const;
    KivoIdentityServiceEnvironment identityServiceEnvironment() const;
    /// Tracking links come from the downloaded document: only http and https go out, and the
    /// application token only to the hosts that the settings list.
    static bool IsSendableUrl(std::string_view url);
    void SendTrackerRequest(const std::string& url);

    // ---- placements (KivoCrossPromoManager.Placements.cpp)
    virtual bool ShouldUseQNXTray();
    bool ShouldUseAnimatedPromos() const;
    // LoadLocalCpxConfig passes a pointer into loadedConfigData, which is valid until the next
    // load.
    void InitializeCpxTrayResultsFromConfig(const CrossPromoJsonConfigObject* config);
    void ParseTrayPromosFromConfig(const CrossPromoJsonConfigObject* config);
    void ParseResultPromosFromConfig(const CrossPromoJsonConfigObject* config);
    std::vector<Shared<KivoCrossPromoSpotData>> GetSortedPromoList(
        const std::vector<Shared<KivoCrossPromoSpotData>>& promos);
    std::vector<Shared<KivoCrossPromoSpotData>> GetOrderedPromoList(
        const std::vector<Shared<KivoCrossPromoSpotData>>& promos, const CrossPromoTrayPromotionOrdering& ordering,
        int32_t& numHighPriority);
    int32_t GetNumberOfHighPriorityPromos() const { return numHighPriorityPromos; }
    void HandleAllImagesCacheCompleted();
    void AssignQnxAdForTag(const std::string& tag);
    void ReassignAllQnxAdTags();
    void ReloadCrossPromoAd(const std::string& tag);
    static bool IsAdTagForResultsPromo(std::string_view tag);
    bool IsCrossPromoAdReady(const std::string& tag) const;
    void PopulateCrossPromoButton(KivoCrossPromoButton& button);
    bool midSessionTrayVariationFeatureEnabled() const;
    bool toolbarTrayIsUsingVariations() const;
    bool resultsTrayIsUsingVariations() const;
    void OnTrayWillOpen(bool forResultsScreen);
    bool ShouldTrayResetScrollPositionOnOpen(bool forResultsScreen) const;
    void CrossPromoSpotImpression(const std::string& tag);
    void CrossPromoAdClick(const std::string& tag);
    void TrayOpenImpression();
    void ResultsTrayOpenImpression();
    void SendTrayOpenTracker();
    void SendTrayPromotionOrderTracker(bool forResultsScreen);
    OrderedMap<std::string, std::string> GetCrossPromoTrayAnalyticParameters(bool forResultsScreen);
    void ForEachTrayPromo(bool forResultsScreen, const std::function<void(KivoCrossPromoSpotData&)>& action);
    void TrackCrossPromoAttribution(const std::string& origin, const std::string& event,
                                    const KivoCrossPromoGetXData& promotion);
    void TrackCrossPromoAttribution(const std::string& origin, const std::string& event,
                                    const KivoCrossPromoSpotData& promotion);
    void TrackCrossPromoAttribution(const std::string& origin, const std::string& event,
                                    const KivoCrossPromoPlayMenuButtonPromo& promotion);

    // ---- get-X promotions (KivoCrossPromoManager.GetX.cpp)
    void InitializeCpxBurstFromConfig(const CrossPromoJsonConfigObject* config);
    void ParseActiveGetXFromConfig(const CrossPromoJsonConfigObject* config);
    void AttemptToRecordConfiguredBurstsForLoadingScreenCPX();
    bool IsCpxBurstEnabled() const { return cpxBurstConfigured; }
    Shared<KivoCrossPromoGetXData> GetValidGetXPromoForDate(const DateTime& date);
    bool ShouldGetXPromoBeDisplayed(const KivoCrossPromoGetXData& promotion, const DateTime& date);
    bool DisplayGetXPromotionForDate(const DateTime& date);
    bool DisplayGetXPromo(const Shared<KivoCrossPromoGetXData>& promotion);
    std::string GetXPromoTextReplace(const std::string& text) const;
    void MarkGetXPromoAsSeen(const KivoCrossPromoGetXData& promotion);
    // Has to produce text that ParseSeenGetXPromoSerializeString can read back, since the pair
    // carries the history from one run to the next.
    std::string GetSeenGetXPromoSerializeString() const;
    void ParseSeenGetXPromoSerializeString(const std::string& text);
    // Is given a freshly downloaded document that lives only for the call, before that document is
    // loaded from its file.
    void FilterActiveGetXWithNextConfig(const CrossPromoJsonConfigObject* config);

  protected:
    void OnCreated() override;

  private:
    // Passed as the callback of the document request. It handles failures as well, because the
    // tray is loaded from the stored file either way.
    void HandleConfigResponse(const KivoRESTResponse& response);
    // Deletes files as well as clearing state, so the document has to be downloaded again before
    // it can be used.
    void DisableAndClean();
    void ReleaseClickLock();
};
ENUM_NAMES(KivoCrossPromoManager::LoadConfigTypes, Burst, TrayResults)

constexpr KivoCrossPromoManager::LoadConfigTypes operator|(KivoCrossPromoManager::LoadConfigTypes a,
                                                           KivoCrossPromoManager::LoadConfigTypes b) {
    // A scoped enum has no "|" of its own, hence the way through int32_t. Burst with TrayResults
    // gives 1 | 2 = 3, a value without an enumerator that HasFlag can still take apart.
    return static_cast<KivoCrossPromoManager::LoadConfigTypes>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
// True when the two share at least one bit: 3 & 2 is 2, so true, while 1 & 2 is 0, so false. Given
// a combined flag it asks for either part, not for both.
constexpr bool HasFlag(KivoCrossPromoManager::LoadConfigTypes flags, KivoCrossPromoManager::LoadConfigTypes flag) {
    return (static_cast<int32_t>(flags) & static_cast<int32_t>(flag)) != 0;
}
