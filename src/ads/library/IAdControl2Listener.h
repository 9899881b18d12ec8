#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Lifetime.h"

/// What the ad plug-in reports to the facade, on the plug-in's own thread. A report that comes
/// after the listener is gone is dropped.
class IAdControl2Listener : public Lifetime {
  public:
    virtual ~IAdControl2Listener() = default;
    virtual void FireAdDismissed() = 0;
    virtual void FireFirstInterstitialLoaded() = 0;
    virtual void FireAdRewarded(int32_t errorCode) = 0;
    virtual void FireAdBannerReady() = 0;
    virtual void FireAdParamsReady() = 0;
    virtual void FireAdDisplayTimeout() = 0;
    virtual void FireAdCrashData(const std::string& value, const std::string& key) = 0;
    virtual void FireLogAdData(const std::string& json) = 0;
    virtual void FireLogEvent(const std::string& eventName, const std::string& json) = 0;
    virtual void FireAdClick(const std::string& adSource, const std::string& adNetwork,
                             const std::string& placement) = 0;
    virtual void FireRequestError() = 0;
    virtual void FireRequestSuccess() = 0;
    virtual void FireOfferwallCredits(int32_t credits, int32_t totalCredits) = 0;
};
