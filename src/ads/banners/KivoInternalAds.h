#pragma once
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class Sprite;

/// The names that banner screens report, so that banner revenue can be told apart by screen.
struct KivoBannerAdTrackingNames {
    static constexpr const char* PLAYFIELD = "Playfield";
    static constexpr const char* DAILY_CHALLENGES_CALENDAR = "DailyChallengesCalendar";
    static constexpr const char* SETTINGS = "Settings";
    static constexpr const char* LEADERBOARD = "Leaderboard";
};

/// A house banner: its picture and, per store, where a tap leads and the attribution link it fires.
class KivoInternalBannerAdDefinition : public DataAsset {
    CORVANE_OBJECT(KivoInternalBannerAdDefinition, DataAsset)
  public:
    Shared<Sprite> image;
    std::string iosClickUrl;
    std::string iosAttributionLink;
    std::string androidClickUrl;
    std::string androidAttributionLink;
    std::string amazonClickUrl;
    std::string amazonAttributionLink;
};

/// A house video for the native ad library: its file and where a tap leads.
class KivoInternalRewardedVideoAd : public DataAsset {
    CORVANE_OBJECT(KivoInternalRewardedVideoAd, DataAsset)
  public:
    std::string creative;
    std::string clickurl;
};

/// A house image ad: its picture files for each device and orientation, and where a tap leads.
class KivoInternalAd : public DataAsset {
    CORVANE_OBJECT(KivoInternalAd, DataAsset)
  public:
    std::string creative;
    std::string lcreative;
    std::string creativeTablet;
    std::string lcreativeTablet;
    std::string clickurl;
    std::string altclickurl;
};

/// One house image ad as the native ad library reads it.
struct KivoInternalImageAdsConfig {
    CORVANE_STRUCT(KivoInternalImageAdsConfig)
  public:
    std::string appName;
    Shared<KivoInternalAd> adBaseData;
    std::string kochavaurl;
    std::string impressionUrl;
    /// Empty without base data.
    std::string ToJSONString() const;
};

struct KivoInternalVideoAdsConfig {
    CORVANE_STRUCT(KivoInternalVideoAdsConfig)
  public:
    std::string appName;
    Shared<KivoInternalRewardedVideoAd> adBaseData;
    std::string kochavaurl;
    std::string impressionUrl;
    std::string ToJSONString() const;
};

/// The catalogue of house ads that the sponsored-ad feature rotates.
class KivoInternalAdsConfigs : public DataAsset {
    CORVANE_OBJECT(KivoInternalAdsConfigs, DataAsset)
  public:
    std::string internalAdsImageDirectory = "Kivo/InternalAds/Images";
    std::string internalAdsVideoDirectory = "Kivo/InternalAds/Videos";
    std::vector<KivoInternalImageAdsConfig> ads;
    std::vector<KivoInternalVideoAdsConfig> videoAds;
    /// { "ads":[...] } of the configs with base data; empty when there are none.
    std::string ToImageAdsJSONString() const;
    std::string ToVideoAdsJSONString() const;
};
