/*
 * Stands in for the plug-in so that callers need no null checks or platform tests. It holds no
 * state and no listener: commands vanish, questions get fixed answers, and no event ever follows
 * from a call. Parameter reads are the exception to the fixed answers, as they give back the
 * caller's own default.
 */
#pragma once
#include "ads/library/IAdControl2Client.h"

/// The client where there is no ad plug-in: it shows nothing and answers defaults.
class InactiveClient final : public IAdControl2Client {
  public:
    // False tells the caller at once that no ad was opened. That matters because no dismissal will
    // be reported later, so code that waits for one must look at this result first.
    bool displayAd() override { return false; }
    bool displayAdTime(int32_t) override { return false; }
    bool displayAd2() override { return false; }
    bool displayAd(const std::string&) override { return false; }
    bool displayAdTime(int32_t, const std::string&) override { return false; }
    bool displayAd2(const std::string&) override { return false; }
    bool displayRewardedAd() override { return false; }
    bool displayRewardedAdWithTierName(const std::string&) override { return false; }
    bool displayRewardedAd(const std::string&) override { return false; }
    bool displayRewardedAdWithTierName(const std::string&, const std::string&) override { return false; }
    // Nothing is activated, and isRewardedAdAvailable stays false afterwards.
    void activateRewardedAd() override {}
    void activateRewardedAdWithTierName(const std::string&) override {}
    void revokeConsent() override {}
    // An empty string, not a null, so the result can be used like any other text.
    std::string getLastRewardedAdNetworkName() override { return {}; }
    std::string getLastRewardedAdSourceName() override { return {}; }
    bool getLastRewardedAdClicked() override { return false; }
    std::string getLastDisplayAdNetworkName() override { return {}; }
    bool isRewardedAdAvailable() override { return false; }
    bool isRewardedAdAvailableWithTierName(const std::string&) override { return false; }
    std::string getRewardTierNames() override { return {}; }
    std::string getLastAdNets() override { return {}; }
    std::string getVersion() override { return {}; }
    // The key is ignored and the default comes back unchanged: a read with default "abc" gives
    // "abc". Game settings thus keep their built-in values where there is no plug-in.
    std::string getAdparamString(const std::string&, const std::string& defaultValue) override { return defaultValue; }
    int32_t getAdparamInt(const std::string&, int32_t defaultValue) override { return defaultValue; }
    bool getAdparamBool(const std::string&, bool defaultValue) override { return defaultValue; }
    void setSound(bool) override {}
    // The default is returned as raw text, without a check that it has the form of an array.
    std::string getAdparamArray(const std::string&, const std::string& defaultValue) override { return defaultValue; }
    void setLogging(bool) override {}
    std::string getCachedAdInfo() override { return {}; }
    void setAdParamsTimeout(int32_t) override {}
    bool isAdDisplaying() override { return false; }
    // Never time for an ad, so callers that ask first do not go on to display one.
    bool isTimeForAd() override { return false; }
    void disableInternalAds() override {}
    void restoreInternalAds() override {}
    std::string getGender() override { return {}; }
    std::string getAgeRange() override { return {}; }
    void showBanner(int32_t) override {}
    void showBanner(int32_t, int32_t) override {}
    void showBanner(int32_t, const std::string&) override {}
    void showBanner(int32_t, int32_t, const std::string&) override {}
    void clearBanner() override {}
    void allowDemographicAds() override {}
    void hideVolumeControl(bool) override {}
    std::string getSourceNames() override { return {}; }
    // Refused for each source name, in line with the empty list from getSourceNames.
    bool requestAdFromSource(const std::string&) override { return false; }
    bool displayAdFromSource(const std::string&) override { return false; }
    std::string getAdSourceInfo(const std::string&) override { return {}; }
    void requestNativeAd() override {}
    void requestNativeAd(const std::string&) override {}
    // The same answer the Android client gives while an ad is still loading. Here it never
    // changes, so a caller that polls must be able to go on without an ad.
    std::optional<NativeAd> displayNativeAd() override { return std::nullopt; }
    void nativeDisplayAdFinished() override {}
    void nativeAdClick() override {}
    void nativeAdPrivacyClick() override {}
    // None means that there is no error to tell; having no plug-in is not treated as one.
    std::optional<std::string> getAdControlError() override { return std::nullopt; }
    void optOutCCPA() override {}
    void optInCCPA() override {}
    void setBannerRefreshTime(int32_t) override {}
    int32_t getTotalAdsDisplayed() override { return 0; }
    // The type is not looked at, so known and unknown numbers alike give 0.
    int32_t getTotalAdsDisplayedByType(int32_t) override { return 0; }
    double getTotalAdsRevenue() override { return 0.0; }
    double getTotalAdsRevenueByType(int32_t) override { return 0.0; }
    bool isInterstitialReady() override { return false; }
    bool displayOfferwall() override { return false; }
    bool isOfferwallAvailable() override { return false; }
    bool displayInternalRewardedAd() override { return false; }
    void verifyMAXMediation() override {}

    // Static and no part of the interface. It has the same name and result type as the Android
    // client's function, so either can be called without an instance.
    static std::string getQNXGlobalID() { return {}; }
};
