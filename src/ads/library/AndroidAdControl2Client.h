/*
 * Declares the client that drives the ad plug-in through Java. Building one creates the Java
 * object and its listener proxy together, and the operations below then go through the adControl
 * member. The two static functions need no instance: one fetches an id, the other builds the proxy
 * that the constructor uses. The class names are kept here as constants because the bridge finds
 * Java classes by text.
 */
#pragma once
#include <memory>

#include "ads/library/IAdControl2Client.h"
#include "engine/base/Shared.h"

// These two types appear here only behind pointers and Shared, so a forward declaration is enough
// and users of this header do not pull in the Java bridge.
class IAdControl2Listener;
class JavaObject;

/// The client on the device: every operation is one call of the ad plug-in's Java object, and
/// the plug-in's reports come back through a proxy of its listener interface, unchanged and on
/// the plug-in's thread.
class AndroidAdControl2Client final : public IAdControl2Client {
  public:
    // The class of the object held in adControl; getQNXGlobalID also gives it the activity through
    // a static call.
    static constexpr const char* ENGINE_AD_CONTROL_CLASS = "com.quenby.advertising.EngineAdControl";
    // Used for its static methods, setBuildType and getQNXGlobalID. Objects made of it are not
    // kept.
    static constexpr const char* AD_CONTROL2_CLASS = "com.quenby.advertising.AdControl2";
    // The interface the proxy stands in for; the names defined in MakeListenerProxy belong to it.
    static constexpr const char* LISTENER_INTERFACE = "com.quenby.advertising.EngineAdControlListener";
    // The dollar sign is how Java names a nested class at run time: AdTypes lies inside
    // QNAdNetController. With a dot there, a lookup by name would not find it.
    static constexpr const char* AD_TYPES_CLASS = "com.quenby.advertising.QNAdNetController$AdTypes";

    /// The listener must outlive every report of the plug-in (the facade lives for the run).
    AndroidAdControl2Client(IAdControl2Listener* listener, const std::string& adParamsName, bool test, bool consent,
                            bool gdpr);

    /// The maker's cross-app user id, straight from the plug-in.
    static std::string getQNXGlobalID();
    /// The Java proxy that passes the plug-in's reports to `listener`.
    static Shared<JavaObject> MakeListenerProxy(IAdControl2Listener* listener);

    // The bool results of the display calls are the plug-in's own answers, passed on as they come.
    bool displayAd() override;
    bool displayAdTime(int32_t seconds) override;
    bool displayAd2() override;
    bool displayAd(const std::string& placement) override;
    bool displayAdTime(int32_t seconds, const std::string& placement) override;
    bool displayAd2(const std::string& placement) override;
    bool displayRewardedAd() override;
    bool displayRewardedAdWithTierName(const std::string& tier) override;
    bool displayRewardedAd(const std::string& placement) override;
    bool displayRewardedAdWithTierName(const std::string& tier, const std::string& placement) override;
    void activateRewardedAd() override;
    void activateRewardedAdWithTierName(const std::string& tier) override;
    void revokeConsent() override;
    std::string getLastRewardedAdNetworkName() override;
    std::string getLastRewardedAdSourceName() override;
    bool getLastRewardedAdClicked() override;
    std::string getLastDisplayAdNetworkName() override;
    bool isRewardedAdAvailable() override;
    bool isRewardedAdAvailableWithTierName(const std::string& tier) override;
    std::string getRewardTierNames() override;
    std::string getLastAdNets() override;
    std::string getVersion() override;
    std::string getAdparamString(const std::string& key, const std::string& defaultValue) override;
    int32_t getAdparamInt(const std::string& key, int32_t defaultValue) override;
    bool getAdparamBool(const std::string& key, bool defaultValue) override;
    void setSound(bool on) override;
    std::string getAdparamArray(const std::string& key, const std::string& defaultValue) override;
    void setLogging(bool on) override;
    std::string getCachedAdInfo() override;
    void setAdParamsTimeout(int32_t value) override;
    bool isAdDisplaying() override;
    bool isTimeForAd() override;
    void disableInternalAds() override;
    void restoreInternalAds() override;
    std::string getGender() override;
    std::string getAgeRange() override;
    // The banner overloads differ by argument type: showBanner(5) is a position number,
    // showBanner(5, 10) a point, and a string at the end adds a placement.
    void showBanner(int32_t position) override;
    void showBanner(int32_t x, int32_t y) override;
    void showBanner(int32_t position, const std::string& placement) override;
    void showBanner(int32_t x, int32_t y, const std::string& placement) override;
    void clearBanner() override;
    void allowDemographicAds() override;
    // The value is accepted and dropped, with no call to Java; the body exists because the
    // interface demands one.
    void hideVolumeControl(bool) override {}
    std::string getSourceNames() override;
    bool requestAdFromSource(const std::string& source) override;
    bool displayAdFromSource(const std::string& source) override;
    std::string getAdSourceInfo(const std::string& source) override;
    void requestNativeAd() override;
    void requestNativeAd(const std::string& placement) override;
    // More than a getter: when the plug-in reports a load error, this call also sends a new
    // request.
    std::optional<NativeAd> displayNativeAd() override;
    void nativeDisplayAdFinished() override;
    void nativeAdClick() override;
    void nativeAdPrivacyClick() override;
    std::optional<std::string> getAdControlError() override;
    void optOutCCPA() override;
    void optInCCPA() override;
    void setBannerRefreshTime(int32_t seconds) override;
    int32_t getTotalAdsDisplayed() override;
    // Types outside 0 to 3 answer 0 without reaching Java, and the revenue by type does likewise.
    int32_t getTotalAdsDisplayedByType(int32_t adType) override;
    double getTotalAdsRevenue() override;
    double getTotalAdsRevenueByType(int32_t adType) override;
    bool isInterstitialReady() override;
    bool displayOfferwall() override;
    bool isOfferwallAvailable() override;
    bool displayInternalRewardedAd() override;
    void verifyMAXMediation() override;

    // Set in the constructor and not reassigned by this class. The operations call straight
    // through it without a test, so it must stay set for the client's whole life.
    Shared<JavaObject> adControl;
};
