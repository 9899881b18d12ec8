#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ads/library/AdControlTypes.h"
#include "ads/library/IAdControl2Listener.h"

class IAdControl2Client;

/// The app's door to the in-house ad library. Every operation goes unchanged to the client of
/// the last facade made (all facades share it); the client's reports become this facade's
/// events, raised on the thread the client reports on. Subscribers move their work to the main
/// thread themselves.
class AdControl final : public IAdControl2Listener {
  public:
    static constexpr const char* FACADE_VERSION = "3.0.1.1110";

    AdControl(const std::string& adParamsName, AdControlPlatforms platform, bool consent, bool gdpr);
    AdControl(const std::string& adParamsName, AdControlPlatforms platform, bool test, bool consent, bool gdpr);
    ~AdControl() override;

    AdControlEvent adDismissed;
    AdControlEvent adRewarded;
    AdControlEvent firstInterstitialLoaded;
    AdControlEvent adBannerReady;
    AdControlEvent adParamsReady;
    AdControlEvent adDisplayTimeout;
    AdControlEvent adCrashData;
    AdControlEvent logAdData;
    AdControlEvent logEvent;
    AdControlEvent adClick;
    AdControlEvent requestError;
    AdControlEvent offerwallCredits;
    AdControlEvent requestSuccess;
    /// Raised only by `fireTrackingPopupComplete`, with no sender.
    static AdControlEvent& trackingPopupComplete();

    // ---- interstitials
    bool displayAd();
    bool displayAd(const std::string& placement);
    bool displayAdTime(int32_t seconds);
    bool displayAdTime(int32_t seconds, const std::string& placement);
    bool displayAd2();
    bool displayAd2(const std::string& placement);
    bool isTimeForAd();
    bool isInterstitialReady();
    bool isAdDisplaying();
    // ---- rewarded videos
    void activateRewardedAd();
    void activateRewardedAd(const std::string& tierName);
    bool displayRewardedAd();
    bool displayRewardedAd(const std::string& placement);
    bool displayRewardedAdWithTierName(const std::string& tier);
    bool displayRewardedAdWithTierName(const std::string& tier, const std::string& placement);
    bool isRewardedAdAvailable();
    bool isRewardedAdAvailableWithTierName(const std::string& tier);
    std::string getRewardTierNames();
    std::string getLastRewardedAdNetworkName();
    std::string getLastRewardedAdSourceName();
    bool getLastRewardedAdClicked();
    bool displayInternalRewardedAd();
    // ---- banners
    void showBanner(QNBannerAdPosition position);
    void showBanner(int32_t x, int32_t y);
    void showBanner(QNBannerAdPosition position, const std::string& placement);
    void showBanner(int32_t x, int32_t y, const std::string& placement);
    void clearBanner();
    void setBannerRefreshTime(int32_t seconds);
    // ---- native ads: the ad itself is not passed on
    void requestNativeAd();
    void requestNativeAd(const std::string& placement);
    std::optional<NativeAd> displayNativeAd();
    void nativeDisplayFinished(const NativeAd& ad);
    void nativeAdClick(const NativeAd& ad);
    void nativeAdPrivacyClick(const NativeAd& ad);
    // ---- offerwall and ad sources
    bool displayOfferwall();
    bool isOfferwallAvailable();
    std::string getSourceNames();
    bool requestAdFromSource(const std::string& source);
    bool displayAdFromSource(const std::string& source);
    std::string getAdSourceInfo(const std::string& source);
    // ---- ad parameters
    std::string getAdparamString(const std::string& key, const std::string& defaultValue);
    int32_t getAdparamInt(const std::string& key, int32_t defaultValue);
    bool getAdparamBool(const std::string& key, bool defaultValue);
    std::string getAdparamArray(const std::string& key, const std::string& defaultValue);
    // ---- statistics
    int32_t getTotalAdsDisplayed();
    int32_t getTotalAdsDisplayedByType(int32_t adType);
    double getTotalAdsRevenue();
    double getTotalAdsRevenueByType(int32_t adType);
    std::string getLastAdNets();
    std::string getLastDisplayAdNetworkName();
    std::string getCachedAdInfo();
    std::optional<std::string> getAdControlError();
    // ---- settings and consent
    void setSound(bool on);
    /// Does nothing while there is no client.
    static void setLogging(bool on);
    void hideVolumeControl(bool hide);
    void setAdParamsTimeout(int32_t value);
    void disableInternalAds();
    void restoreInternalAds();
    void allowDemographicAds();
    std::string getGender();
    std::string getAgeRange();
    void revokeConsent();
    void optOutCCPA();
    void optInCCPA();
    void verifyMAXMediation();
    // ---- identity and version
    /// The client's version, then "-Engine" and the facade's version.
    std::string getVersion();
    /// Always asks the device's plug-in, whatever the shared client is.
    static std::string getQNXGlobalID();
    // ---- tracking permission
    static void registerForAdNetworkAttribution() {}
    static void updateConversionValue(int32_t) {}
    static int32_t getTrackingAuthorizationStatus() { return 3; }
    static void showTrackingPopup() {}
    static void fireTrackingPopupComplete();

    /// The shared client (none before the first facade).
    static std::shared_ptr<IAdControl2Client> client();

    // ---- reports of the client
    void FireAdDismissed() override;
    void FireFirstInterstitialLoaded() override;
    void FireAdRewarded(int32_t errorCode) override;
    void FireAdBannerReady() override;
    void FireAdParamsReady() override;
    void FireAdDisplayTimeout() override;
    void FireAdCrashData(const std::string& value, const std::string& key) override;
    void FireLogAdData(const std::string& json) override;
    void FireLogEvent(const std::string& eventName, const std::string& json) override;
    void FireAdClick(const std::string& adSource, const std::string& adNetwork, const std::string& placement) override;
    void FireRequestError() override;
    void FireRequestSuccess() override;
    void FireOfferwallCredits(int32_t credits, int32_t totalCredits) override;

  private:
    std::shared_ptr<IAdControl2Client> Client();
};
