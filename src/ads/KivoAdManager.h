/*
 * Declares the ad manager's requests, settings, library handlers and the state they share. A
 * request hands its callbacks to a DisplayAd overload or a rewarded-video method, and flags,
 * counters and a stored finish callback follow it while the ad is up. Subclasses change the flow
 * through the virtual steps, several of which do nothing here. The two DisplayAd overloads are
 * told apart by what their callables return: with four arguments, a first lambda returning bool
 * fits both if the last argument is nullptr or a lambda returning int, and the call is then
 * ambiguous.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "util/events/KivoEvent.h"

// The names alone are enough for types used below through pointers, references and smart pointers.
// A source file that reaches into one of them has to include its header itself.
class AdControl;
struct AdEventArgs;
struct AdRewardEventArgs;
class KivoAdParamsProvider;
class KivoIAdEventParams;
class KivoIBannerAdDisplayer;
class KivoIRewardedAdEventHandler;
class KivoIntervalTimer;
class KivoCountdownTimer;
class KivoTimerBase;
class KivoPlatformSchemeStrings;
class Node;
class Template;

/// The one way the app shows advertising: it starts the ad library and its parameters, asks for
/// interstitials before a deal and for rewarded videos on a feature's behalf, covers the screen
/// while an ad opens, keeps touches from landing under one, counts what was shown and reports
/// it. The library's reports arrive on its own thread and are moved to the main thread here.
class KivoAdManager : public KivoSingletonManagerBehaviour<KivoAdManager> {
    CORVANE_OBJECT(KivoAdManager, Behaviour)
  public:
    enum class AdType { Interstitial = 0, Rewarded = 1, Banner = 2, Native = 3 };
    enum class BannerAdPosition {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        Centered = 3,
        BottomLeft = 4,
        BottomCenter = 5,
        BottomRight = 6
    };

    /// The JSON form of the library's ad-data reports: {"eventdata":[{"key":..,"value":..}]}.
    struct AdDataEvent {
        struct ArrayEntry {
            std::string key;
            // An empty optional is different from an empty string, which is still a value. Test
            // this and eventdata before reading either, since dereferencing an empty optional is
            // undefined.
            std::optional<std::string> value;
        };
        std::optional<std::vector<ArrayEntry>> eventdata;
    };

    using Action = std::function<void()>;
    using TierAction = std::function<void(const std::string&)>;
    using OnAdParamsReadyCB = Delegate<void()>;
    using OnTrackingPopupCompleteCB = Delegate<void()>;
    using StringMap = OrderedMap<std::string, std::string>;

    static constexpr int POLL_INTERNET_DURATION = 2;
    // Zero is the rewarded outcome, so compare with the named codes; testing a code for truth
    // would reverse the result.
    static constexpr int AD_REWARDED_CODE = 0;
    static constexpr int AD_SKIPPED_CODE = 1;
    static constexpr const char* INTERNAL_RV_TIER = "InternalVideo";
    static constexpr const char* AD_DATA_EVENT_NAME = "AdData";
    static constexpr const char* AD_LOADING_LOCATION = "Prefabs/UI_Ad_Loading/Kivo_UI_Ad_Loading";
    static constexpr const char* ADPARAM_KEY_LOADING_SCREEN_MAX_DURATION = "AdLoadingScreen_MaxDuration";
    // Banner heights are in units of 1/160 inch, not pixels. KivoBannerAd::GetUIAdjustedHeight
    // applies the screen density and canvas scale to them.
    static constexpr int BANNER_AD_HEIGHT_PHONE = 50;
    static constexpr int BANNER_AD_HEIGHT_TABLET = 90;
    static constexpr float qnxIDCacheMaxTime = 10.0f;
    static constexpr float qnxIDCacheTimerInterval = 1.0f;

    // Changing the text of a key leaves whatever was stored under the old text unread. The last
    // three keys of this group lack the ADMANAGER_ prefix and have to keep their exact spelling
    // too.
    static constexpr const char* LAST_DAY_AD_SHOWN_KEY = "ADMANAGER_lastDayAdShown";
    static constexpr const char* ADS_SHOWN_TODAY_KEY = "ADMANAGER_adsShownToday";
    static constexpr const char* ADS_SHOWN_LIFETIME_KEY = "ADMANAGER_adsShownLifetime";
    static constexpr const char* INTERSTITIAL_ADS_SHOWN_LIFETIME_KEY = "ADMANAGER_interstitialAdsShownLifetime";
    static constexpr const char* PAID_ADS_SHOWN_LIFETIME_KEY = "ADMANAGER_paidInterstitialAndRVAdsShownLifetime";
    static constexpr const char* PAID_ADS_MIGRATION_KEY = "ADMANAGER_paidInterstitialAdsMigrationComplete";
    static constexpr const char* DEMO_ADS_ENABLED_KEY = "ADMANAGER_demo_ads_enabled";
    static constexpr const char* MIN_AD_TIME_AFTER_RV_KEY = "minAdTimeAfterRV";
    static constexpr const char* LAST_TIME_REWARDED_KEY = "lastTimeRewarded";
    static constexpr const char* RVS_WATCHED_IN_CURRENT_GAME_KEY = "RvsWatchedInCurrentGame";

    KivoAdManager();
    // Defined out of line because adParamsProvider is a unique_ptr to a type that is only declared
    // here; destroying it needs the full definition. The constructor is kept out of line for the
    // same need.
    ~KivoAdManager() override;

    // ---- manager hooks
    void DoFirstUpdate() override;
    // Does no work per frame; delayed and repeated tasks have their own timer members below.
    void DoUpdate(KivoTimeVals) override {}
    void SaveMyData(KivoIStorageWriter& writer) override;
    // Has to stay in step with SaveMyData: a value handled in just one of the two falls back to
    // its initial value in the next run.
    void LoadMyData(KivoIStorageReader& reader) override;

    // ---- virtual steps, in slot order
    virtual void OnAdNoLongerShowing();
    virtual void OnAdDismissed(AdControl* sender, const AdEventArgs& args);
    virtual void OnAdAwarded(AdControl*, const AdEventArgs&) {}
    // The map arrives by value, so an override may change it freely. TryAddBannerParameters takes
    // a reference instead, and what it adds lands in the caller's map.
    virtual void LogAdData(const std::optional<std::string>& eventName, StringMap parameters);
    virtual void TryAddBannerParameters(const std::optional<std::string>& eventName, StringMap& parameters);
    /// The common path of every ad request; true when an ad of any source is now on screen.
    virtual bool DisplayAd(std::function<bool()> adDisplayMethod, Action onAdShowStarted, Action onAdFinishedDisplaying,
                           Action onNoAdShown);
    virtual void ShowCustomHouseAd(Action onDismissed);
    // The base answers no, so a subclass with a house ad of its own overrides this together with
    // ShowCustomHouseAd.
    virtual bool CanShowCustomHouseAd() { return false; }
    // An override must return the entries it was given along with its own, because the returned
    // map is the whole result.
    virtual StringMap AddInterstitialParams(StringMap parameters) { return parameters; }
    virtual bool AreRewardedVideoAdsEnabled() { return AreAdsEnabled(true); }
    virtual bool AreBannerAdsEnabled() { return AreAdsEnabled(true); }
    virtual bool AreInterstitialAdsEnabled() { return AreAdsEnabled(true); }
    // The three checks above pass true and go through this virtual method, so a single override
    // here changes them together unless a subclass also overrides them.
    virtual bool AreAdsEnabled(bool checkNullAdController);
    virtual void OnAdParamsReady();
    virtual void LoadFirebaseRemoteConfigData() {}
    // Still dispatches to the virtual form. A subclass that overrides AreAdsEnabled(bool) hides
    // this overload from calls made through the subclass type, unless it adds a using declaration.
    bool AreAdsEnabled() { return AreAdsEnabled(true); }

    // ---- set-up
    void InitializeAds(bool argDoLoadAds, bool forceNewAdParams);
    void InitializeAdsWithInternetCheck();
    void SetCCPAOptOutStatus(bool userOptedOut);
    void SetAdAudioEnabled(bool enabled);
    void EnableDemographicAds(bool enabled);

    // ---- ad parameters
    int32_t GetAdParamInt(const std::string& key, int32_t defaultValue, bool disableEarlyAccessWarning = false);
    std::string GetAdParamString(const std::string& key, const std::string& defaultValue,
                                 bool disableEarlyAccessWarning = false);
    bool GetAdParamBool(const std::string& key, bool defaultValue, bool disableEarlyAccessWarning = false);
    /// Empty without a provider; none where the provider has no such array.
    std::optional<std::vector<std::string>> GetAdParamArray(const std::string& key,
                                                            bool disableEarlyAccessWarning = false);
    bool adParamsReceived() const;
    /// After arrival the callback runs now, before this returns; before, it waits once.
    void RegisterOnAdParamsReadyCB(OnAdParamsReadyCB callback);

    // ---- interstitials
    bool DisplayAd(Action onAdShowStarted, Action onAdFinishedDisplaying, Action onNoAdShown,
                   std::function<int()> timeBetweenAdsFunc = nullptr);
    bool ShouldShowInterstitial();
    int64_t SecondsSinceLastReward() const;
    // Adds one on each call, so the caller has to call it once per game.
    void IncrementNumberOfGamesSinceLastAd() { ++gamesSinceLastAd; }
    bool IsRetryAfterPriorIncompleteAd() const;
    bool IsAdDisplayOrRewardProcessing() const;
    bool ShouldIgnoreInputBelowAd() const;
    void OnTouchCheckCancelAdShowing();
    bool ShouldShowNoInternetRestriction() const;

    // ---- rewarded videos
    bool DisplayRewardedVideo(Action onAdShowStarted, Action onAdRewarded, Action onAdSkipped, Action onNoAdShown,
                              std::shared_ptr<KivoIAdEventParams> adEventParams);
    void ActivateRewardedAds();
    bool ActivateRewardedAdTier(const std::string& tierName);
    void ActivatePendingRewardedTiers();
    bool ActivatePendingRewardedTiersWhenInternetIsAvailable();
    void StopInternetTimerCheck();
    void SetAdEventHandler(std::shared_ptr<KivoIRewardedAdEventHandler> handler);
    bool IsIncentivizedAdAvailable();
    bool DisplayActivatedRewardedVideo(TierAction onAdShowStarted, Action onAdFinishedDisplaying);
    bool DisplayedIncentivizedAdWithTierName(const std::string& tier, TierAction onAdShowStarted,
                                             Action onAdFinishedDisplaying, Action onNoAdShown);
    bool DisplayedIncentivizedBakedAd(TierAction onAdShowStarted, Action onAdFinishedDisplaying, Action onNoAdShown);
    bool DisplayedIncentivizedAd(Action onAdShowStarted, Action onAdFinishedDisplaying, Action onNoAdShown);
    // Static, so it cannot consult the manager's fields; what it needs from them must come in
    // through the argument.
    static bool ShouldRewardUser(const AdRewardEventArgs* args);
    void TryShowAdNotAvailableMessage(Action onNoAdShown);
    void ShowAdNotAvailableMessage(Action onConfirm);
    void ShowNoSkippingAdMessage(Action onConfirm);
    // Clears the per-game count alone; rvsWatchedInCurrentSession keeps its value.
    void ResetRvsWatchedInGame() { rvsWatchedInCurrentGame = 0; }

    std::string lastRewardedAdNetwork();
    void setLastRewardedAdNetwork(std::string v) { lastRewardedAdNetwork_ = std::move(v); }
    std::string lastRewardedAdSource();
    void setLastRewardedAdSource(std::string v) { lastRewardedAdSource_ = std::move(v); }
    std::string currentRewardedAdNetwork();
    std::string currentRewardedAdSource();

    // ---- banners
    void ShowBannerAd(BannerAdPosition position, KivoIBannerAdDisplayer* view);
    // Must return the unscaled height. KivoBannerAd::GetUIAdjustedHeight multiplies the result by
    // the density, so a height already in pixels would be scaled twice.
    int GetBannerAdHeight() const;
    void DismissBannerAd();
    void SetInternalAdsEnabled(bool enabled);

    // ---- library information and identity
    std::string GetQNXID();
    std::string GetDemographicGender();
    std::string GetDemographicAgeRange();
    int GetTrackingAuthorizationStatus() const;
    void ShowTrackingPopup();
    void RegisterOnTrackingPopupCompleteCB(OnTrackingPopupCompleteCB callback);
    std::string GetAdControlVersion();
    std::optional<std::string> GetLastAdNets();
    std::string GetCachedAdInfo();
    static OrderedMap<std::string, std::string> GetAdMetaData();

    // ---- analytics helpers
    StringMap GetCurrentAdFlurryParams();
    StringMap GetCurrentAdTreasureParams();
    StringMap GetLastAdFlurryParams();
    StringMap GetLastAdTreasureParams();
    void LogAdRevData(const std::optional<std::string>& eventName, const StringMap& parameters);

    // ---- the library's reports (any thread)
    void OnLogAdData(AdControl* sender, const AdEventArgs& args);
    // The fields below have no mutex and are not atomic, so a handler that touched them straight
    // from the library's thread would race with the main thread.
    void OnCrashData(AdControl* sender, const AdEventArgs& args);
    void OnAdClick(AdControl* sender, const AdEventArgs& args);
    void OnBannerAdReady(AdControl* sender, const AdEventArgs& args);
    void OnTrackingPopupComplete(AdControl* sender, const AdEventArgs& args);
    /// Reads an ad-data report; none when it is not of that form.
    static std::optional<AdDataEvent> ParseAdDataEvent(const std::string& json);

    // ---- state
    Shared<AdControl> adController;
    std::unique_ptr<KivoAdParamsProvider> adParamsProvider;
    Multicast<void()> onAdParamsReadyCB;
    Shared<KivoPlatformSchemeStrings> adParamsName;
    DateTime timeAtInitializeStart;

    Ref<Node> adLoadingScreen;
    // A plain member, unlike the constants above, so it can change at run time; seven seconds
    // holds until then.
    int loadingScreenMaxDurationSeconds = 7;
    Shared<KivoCountdownTimer> hideLoadingScreenTimer;
    // These four flags are independent, and nothing in their declaration ties them together. Code
    // that ends an ad has to clear each one it raised.
    bool isShowingAd = false;
    bool isInternalAdShowing = false;
    bool isShowingSponsorAd = false;
    bool isCustomHouseAdShowing = false;
    // There is no value for "none", so Interstitial here may just mean that no ad has been
    // requested yet; read it together with the showing flags.
    AdType currentDisplayAdType = AdType::Interstitial;
    // There is one slot, so storing a second callback drops the first. Parameters of the same name
    // hide this field inside the display methods, where it needs this->. Calling it while empty
    // throws std::bad_function_call.
    Action onAdFinishedDisplaying;
    // MinValue stands for "never": the time elapsed since it is huge, so a minimum-gap test passes
    // without a special case. The other dates that start at MinValue work the same way.
    DateTime lastTimeAdShown = DateTime::MinValue;
    DateTime lastDayAdsShown = DateTime::MinValue;
    uint32_t adsShownInSession = 0;
    // Unsigned, while GetAdParamInt returns a signed value. Compared directly, a limit of -1 turns
    // into 4294967295, so 0 > -1 is false; convert before comparing.
    uint32_t adsShownToday = 0;
    int32_t adsShownLifetime = 0;
    int32_t interstitialAdsShownLifetime = 0;
    int32_t paidInterstitialAndRVAdsShownLifetime = 0;
    bool paidInterstitialAdsMigrationComplete = false;
    uint32_t gamesSinceLastAd = 0;
    int32_t minAdTimeAfterRV = 30;
    DateTime lastTimeRVRewarded = DateTime::MinValue;
    bool demoAdsEnabled = false;
    // An empty cached string cannot tell "not asked yet" from "asked, no answer", so this flag and
    // the next one carry that difference.
    bool needsAdControlGenderCheck = true;
    bool needsAdControlAgeCheck = true;
    std::string cachedAdControlGender;
    std::string cachedAdControlAge;
    // Empty until a version is stored, which does the work of a separate flag.
    std::optional<std::string> cachedAdControlVersion;
    std::string cachedQNXID;
    // Tells whether cachedQNXID holds a result, since the string alone is also empty before
    // caching.
    bool hasCachedQNXID = false;
    Multicast<void(const std::string&)> onQNXIDCached;
    Shared<KivoCountdownTimer> qnxIDCacheTimer;
    float qnxIDCacheTimeAccumulated = 0.0f;
    bool initializedWithoutInternet = false;
    Shared<KivoIntervalTimer> internetCheckIntervalTimer;
    Multicast<void()> onTrackingPopupCompleteCB;
    std::vector<std::string> noInternetRestrictedCountryCodes;
    KivoEvent<> onBannerAdReady;
    bool hasReceivedBannerAd = false;

    // rewarded videos
    std::vector<std::string> activatedRewardedTiers;
    // A vector keeps insertion order but accepts duplicates, so adding a tier twice takes a check
    // by the code that adds it.
    std::vector<std::string> pendingNoInternetRewardedTiers;
    std::shared_ptr<KivoIRewardedAdEventHandler> rewardedAdEventHandler;
    bool isRewardProcessing = false;
    // Null while no reward report is held. ShouldRewardUser takes a raw pointer, so get() can be
    // passed to it directly.
    std::shared_ptr<AdRewardEventArgs> adRewardEventArgs;
    DateTime lastTimeRVRequested = DateTime::MinValue;
    int32_t rvsWatchedInCurrentSession = 0;
    int32_t rvsWatchedInCurrentGame = 0;

  protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;
    void OnFocus(bool hasFocus) override;

  private:
    // Declared here and defined elsewhere; shared_ptr members and parameters work with the
    // incomplete type.
    struct RewardedRequest;
    void StartLoadingScreen();
    void StopLoadingScreen();
    void OnLoadingScreenTimerEnded(KivoTimerBase& timer);
    void CheckDay();
    void RestoreOrientation();
    void HandleAdParamsReady();
    void TryCacheQNXID();
    // The request comes as a reference to a shared_ptr. Work deferred to the main thread must
    // capture a copy, because the reference may dangle once the handler has returned. The args
    // references below need the same care.
    void OnRewardedVideoStarted(const std::shared_ptr<RewardedRequest>& request, const std::string& tier);
    void OnRewardedVideoResult(const std::shared_ptr<RewardedRequest>& request, const AdEventArgs& args);
    void OnRewardedVideoClicked(const std::shared_ptr<RewardedRequest>& request, const AdEventArgs& args);
    // subscribedRequest_ holds a single request, so the earlier one has to be unsubscribed before
    // another takes its place.
    void UnsubscribeRewardedRequest();
    void SubscribeLibraryEvents();
    // Pairs with SubscribeLibraryEvents and has to run before the manager is destroyed, or a late
    // report could reach a dead object.
    void UnsubscribeLibraryEvents();
    std::string AdParamsName() const;

    std::string lastRewardedAdNetwork_;
    std::string lastRewardedAdSource_;
    bool initializeAdsCalled_ = false;
    bool sawFocus_ = false;
    /// The request whose reward and click handlers are subscribed now.
    std::shared_ptr<RewardedRequest> subscribedRequest_;
};
// Repeats the enumerators in declaration order; a new AdType value has to be added here as well.
ENUM_NAMES(KivoAdManager::AdType, Interstitial, Rewarded, Banner, Native)
ENUM_NAMES(KivoAdManager::BannerAdPosition, TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter,
           BottomRight)
