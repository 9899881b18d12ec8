/*
 * Turns the catalogue of house ads into JSON text and registers the fields of the ad assets for
 * reflection. A catalogue's two methods pass their list to JoinConfigs, which asks each config for
 * its own object. The config copies the ad's fields out of its shared base data, and WithLinks
 * then adds the links that belong to the config itself. An empty string from a config means it has
 * no base data, and JoinConfigs leaves it out.
 */
#include "ads/banners/KivoInternalAds.h"

#include "engine/base/Json.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoInternalBannerAdDefinition) {
    r.Field("image", &KivoInternalBannerAdDefinition::image);
    r.Field("iosClickUrl", &KivoInternalBannerAdDefinition::iosClickUrl);
    r.Field("iosAttributionLink", &KivoInternalBannerAdDefinition::iosAttributionLink);
    r.Field("androidClickUrl", &KivoInternalBannerAdDefinition::androidClickUrl);
    r.Field("androidAttributionLink", &KivoInternalBannerAdDefinition::androidAttributionLink);
    r.Field("amazonClickUrl", &KivoInternalBannerAdDefinition::amazonClickUrl);
    r.Field("amazonAttributionLink", &KivoInternalBannerAdDefinition::amazonAttributionLink);
}

REFLECT(KivoInternalRewardedVideoAd) {
    r.Field("creative", &KivoInternalRewardedVideoAd::creative);
    r.Field("clickurl", &KivoInternalRewardedVideoAd::clickurl);
}

REFLECT(KivoInternalAd) {
    r.Field("creative", &KivoInternalAd::creative);
    r.Field("lcreative", &KivoInternalAd::lcreative);
    r.Field("creativeTablet", &KivoInternalAd::creativeTablet);
    r.Field("lcreativeTablet", &KivoInternalAd::lcreativeTablet);
    r.Field("clickurl", &KivoInternalAd::clickurl);
    r.Field("altclickurl", &KivoInternalAd::altclickurl);
}

// `appName` is registered here but ToJSONString does not write it. The last key also differs
// between the two: "impressionUrl" in the reflected data, "impurl" in the JSON.
REFLECT_STRUCT(KivoInternalImageAdsConfig) {
    r.Field("appName", &KivoInternalImageAdsConfig::appName);
    r.Field("adBaseData", &KivoInternalImageAdsConfig::adBaseData);
    r.Field("kochavaurl", &KivoInternalImageAdsConfig::kochavaurl);
    r.Field("impressionUrl", &KivoInternalImageAdsConfig::impressionUrl);
}

REFLECT_STRUCT(KivoInternalVideoAdsConfig) {
    r.Field("appName", &KivoInternalVideoAdsConfig::appName);
    r.Field("adBaseData", &KivoInternalVideoAdsConfig::adBaseData);
    r.Field("kochavaurl", &KivoInternalVideoAdsConfig::kochavaurl);
    r.Field("impressionUrl", &KivoInternalVideoAdsConfig::impressionUrl);
}

REFLECT(KivoInternalAdsConfigs) {
    r.Field("internalAdsImageDirectory", &KivoInternalAdsConfigs::internalAdsImageDirectory);
    r.Field("internalAdsVideoDirectory", &KivoInternalAdsConfigs::internalAdsVideoDirectory);
    r.Field("ads", &KivoInternalAdsConfigs::ads);
    r.Field("videoAds", &KivoInternalAdsConfigs::videoAds);
}

namespace {

/// The record's JSON object with the two links added before its closing brace. The links are
/// written as JSON strings, so a quote or backslash in one cannot break the object.
std::string WithLinks(JsonValue record, const std::string& kochavaurl, const std::string& impressionUrl) {
    std::string text = record.Dump();
    // Drops the closing brace so that more members can follow. The record must already hold a
    // member, or the comma added next would come straight after the opening brace. For example,
    // {"clickurl":"u"} ends as {"clickurl":"u","kochavaurl":"k","impurl":"i"}.
    text.pop_back();
    text += ",\"kochavaurl\":" + JsonValue(kochavaurl).Dump() + ",\"impurl\":" + JsonValue(impressionUrl).Dump() + "}";
    return text;
}

template <class Config>
std::string JoinConfigs(const std::vector<Config>& configs, const char* member) {
    std::string joined;
    for (const Config& config : configs) {
        std::string text = config.ToJSONString();
        if (text.empty()) continue;
        // The separator depends on the text gathered so far, not on the position in the list. With
        // a first config that has no base data, followed by A and B, the result is "A, B" with no
        // leading comma.
        if (!joined.empty()) joined += ", ";
        joined += text;
    }
    if (configs.empty()) return {};
    // `member` goes in without escaping, so it has to be a plain name like the two literals passed
    // below.
    return std::string("{ \"") + member + "\":[" + joined + "] }";
}

}  // namespace

std::string KivoInternalImageAdsConfig::ToJSONString() const {
    if (!adBaseData) return {};
    JsonValue record = JsonValue::MakeObject();
    record.Set("creative", adBaseData->creative);
    record.Set("lcreative", adBaseData->lcreative);
    record.Set("creativeTablet", adBaseData->creativeTablet);
    record.Set("lcreativeTablet", adBaseData->lcreativeTablet);
    record.Set("clickurl", adBaseData->clickurl);
    record.Set("altclickurl", adBaseData->altclickurl);
    return WithLinks(std::move(record), kochavaurl, impressionUrl);
}

// A video has one file and one link, so its record carries two of the six fields an image ad
// writes.
std::string KivoInternalVideoAdsConfig::ToJSONString() const {
    if (!adBaseData) return {};
    JsonValue record = JsonValue::MakeObject();
    record.Set("creative", adBaseData->creative);
    record.Set("clickurl", adBaseData->clickurl);
    return WithLinks(std::move(record), kochavaurl, impressionUrl);
}

std::string KivoInternalAdsConfigs::ToImageAdsJSONString() const { return JoinConfigs(ads, "ads"); }

// The JSON key is "videos", although the reflected field is "videoAds".
std::string KivoInternalAdsConfigs::ToVideoAdsJSONString() const { return JoinConfigs(videoAds, "videos"); }
