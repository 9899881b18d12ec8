#pragma once
#include <string>

#include "analytics/events/KivoAnalyticsTypes.h"

/// What a feature hands over with a rewarded-video request: where it was offered and what it
/// pays. The ad manager adds the network and tier as the video starts.
class KivoIAdEventParams {
  public:
    virtual ~KivoIAdEventParams() = default;
    virtual void Add(const std::string& key, AnalyticsValue value) = 0;
    virtual AnalyticsEvent ToDictionary() const = 0;
};

class KivoRewardedAdEventParams : public KivoIAdEventParams {
  public:
    KivoRewardedAdEventParams(const std::string& gameLocation, const std::string& rewardType, int rewardAmount);
    void Add(const std::string& key, AnalyticsValue value) override { adParams.Set(key, std::move(value)); }
    AnalyticsEvent ToDictionary() const override { return adParams; }

    AnalyticsEvent adParams;
};
