/*
 * Defines the one set of ad operations that the code above can call without knowing whether a
 * plug-in is present. AndroidAdControl2Client passes them to Java, and InactiveClient answers them
 * with fixed values. Commands and questions go down through this interface, while events come back
 * separately through IAdControl2Listener. Since every operation but the destructor is pure, a new
 * one must be added to both clients before they can be created again.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "ads/library/AdControlTypes.h"

/// One client under the ad facade: the device's plug-in, or one that shows nothing.
/// Ad types of the statistics calls: 0 interstitial, 1 rewarded, 2 banner, 3 native.
class IAdControl2Client {
  public:
    // Lets a client be destroyed through a pointer to this base and still run its own destructor.
    virtual ~IAdControl2Client() = default;

    // A false answer is normal and must be handled: without a plug-in it is the only one the
    // display calls give.
    virtual bool displayAd() = 0;
    virtual bool displayAdTime(int32_t seconds) = 0;
    // Both clients treat this exactly like displayAd; it remains a separate entry of the
    // interface.
    virtual bool displayAd2() = 0;
    virtual bool displayAd(const std::string& placement) = 0;
    virtual bool displayAdTime(int32_t seconds, const std::string& placement) = 0;
    virtual bool displayAd2(const std::string& placement) = 0;
    virtual bool displayRewardedAd() = 0;
    virtual bool displayRewardedAdWithTierName(const std::string& tier) = 0;
    virtual bool displayRewardedAd(const std::string& placement) = 0;
    virtual bool displayRewardedAdWithTierName(const std::string& tier, const std::string& placement) = 0;
    virtual void activateRewardedAd() = 0;
    virtual void activateRewardedAdWithTierName(const std::string& tier) = 0;
    virtual void revokeConsent() = 0;
    virtual std::string getLastRewardedAdNetworkName() = 0;
    virtual std::string getLastRewardedAdSourceName() = 0;
    virtual bool getLastRewardedAdClicked() = 0;
    virtual std::string getLastDisplayAdNetworkName() = 0;
    virtual bool isRewardedAdAvailable() = 0;
    virtual bool isRewardedAdAvailableWithTierName(const std::string& tier) = 0;
    virtual std::string getRewardTierNames() = 0;
    virtual std::string getLastAdNets() = 0;
    virtual std::string getVersion() = 0;
    // The caller supplies the default with each read. The inactive client returns it directly, and
    // the Android client hands it to the plug-in along with the key.
    virtual std::string getAdparamString(const std::string& key, const std::string& defaultValue) = 0;
    virtual int32_t getAdparamInt(const std::string& key, int32_t defaultValue) = 0;
    virtual bool getAdparamBool(const std::string& key, bool defaultValue) = 0;
    virtual void setSound(bool on) = 0;
    // The array comes back as one string, so the caller has to parse it. The default is such a
    // string too.
    virtual std::string getAdparamArray(const std::string& key, const std::string& defaultValue) = 0;
    virtual void setLogging(bool on) = 0;
    virtual std::string getCachedAdInfo() = 0;
    virtual void setAdParamsTimeout(int32_t value) = 0;
    virtual bool isAdDisplaying() = 0;
    virtual bool isTimeForAd() = 0;
    virtual void disableInternalAds() = 0;
    virtual void restoreInternalAds() = 0;
    virtual std::string getGender() = 0;
    virtual std::string getAgeRange() = 0;
    // One number is a position, two are coordinates.
    virtual void showBanner(int32_t position) = 0;
    virtual void showBanner(int32_t x, int32_t y) = 0;
    virtual void showBanner(int32_t position, const std::string& placement) = 0;
    virtual void showBanner(int32_t x, int32_t y, const std::string& placement) = 0;
    virtual void clearBanner() = 0;
    virtual void allowDemographicAds() = 0;
    // Neither client acts on this.
    virtual void hideVolumeControl(bool hide) = 0;
    virtual std::string getSourceNames() = 0;
    virtual bool requestAdFromSource(const std::string& source) = 0;
    virtual bool displayAdFromSource(const std::string& source) = 0;
    virtual std::string getAdSourceInfo(const std::string& source) = 0;
    // Asks for an ad and returns nothing; the result is collected later with displayNativeAd.
    virtual void requestNativeAd() = 0;
    virtual void requestNativeAd(const std::string& placement) = 0;
    // Meant to be called repeatedly: none says that there is nothing to show at this moment, not
    // that there never will be.
    virtual std::optional<NativeAd> displayNativeAd() = 0;
    virtual void nativeDisplayAdFinished() = 0;
    virtual void nativeAdClick() = 0;
    virtual void nativeAdPrivacyClick() = 0;
    /// None where the plug-in has no error text.
    virtual std::optional<std::string> getAdControlError() = 0;
    virtual void optOutCCPA() = 0;
    virtual void optInCCPA() = 0;
    virtual void setBannerRefreshTime(int32_t seconds) = 0;
    virtual int32_t getTotalAdsDisplayed() = 0;
    // Takes a plain number, so values outside the list above can arrive; both clients answer them
    // with 0.
    virtual int32_t getTotalAdsDisplayedByType(int32_t adType) = 0;
    virtual double getTotalAdsRevenue() = 0;
    virtual double getTotalAdsRevenueByType(int32_t adType) = 0;
    virtual bool isInterstitialReady() = 0;
    virtual bool displayOfferwall() = 0;
    virtual bool isOfferwallAvailable() = 0;
    virtual bool displayInternalRewardedAd() = 0;
    virtual void verifyMAXMediation() = 0;
};
