#pragma once
#include <optional>
#include <string>

class KivoIAdEventParams;

/// Hears every stage of a rewarded video: requested, started, rewarded or skipped, completed;
/// failed when none showed; clicked between start and result.
class KivoIRewardedAdEventHandler {
  public:
    virtual ~KivoIRewardedAdEventHandler() = default;
    virtual void OnAdRequested(KivoIAdEventParams* params) = 0;
    virtual void OnAdStarted(KivoIAdEventParams* params) = 0;
    virtual void OnAdCompleted(KivoIAdEventParams* params) = 0;
    virtual void OnAdRewarded(KivoIAdEventParams* params) = 0;
    virtual void OnAdSkipped(KivoIAdEventParams* params) = 0;
    virtual void OnAdFailed(const std::string& errorMessage, KivoIAdEventParams* params) = 0;
    virtual void OnAdClicked(KivoIAdEventParams* params) = 0;
    virtual void SetLastRewardedNetworkInfo(const std::optional<std::string>& adNetworkName,
                                            const std::optional<std::string>& adSourceName,
                                            const std::optional<std::string>& lastAdNetworks) = 0;
};
