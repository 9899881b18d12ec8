/*
 * Declares a handler that turns each stage callback into one private Log call, drawing on the
 * network names last set.
 */
#pragma once
#include "ads/rewarded/KivoIRewardedAdEventHandler.h"
#include "analytics/events/KivoAnalyticsTypes.h"

/// The default handler: each stage goes out twice, to the general service and, with the session
/// and event details, to the event-data service.
class KivoRewardedAdEventHandler : public KivoIRewardedAdEventHandler {
  public:
    void OnAdRequested(KivoIAdEventParams* params) override;
    void OnAdStarted(KivoIAdEventParams* params) override;
    void OnAdCompleted(KivoIAdEventParams* params) override;
    void OnAdRewarded(KivoIAdEventParams* params) override;
    void OnAdSkipped(KivoIAdEventParams* params) override;
    void OnAdFailed(const std::string& errorMessage, KivoIAdEventParams* params) override;
    void OnAdClicked(KivoIAdEventParams* params) override;
    void SetLastRewardedNetworkInfo(const std::optional<std::string>& adNetworkName,
                                    const std::optional<std::string>& adSourceName,
                                    const std::optional<std::string>& lastAdNetworks) override;
    // Virtual, so a subclass can change the parameters that both events start from.
    virtual AnalyticsEvent GetAdParams(const KivoIAdEventParams* params);

    // While unset, these three are sent as null; each call of SetLastRewardedNetworkInfo replaces
    // them together.
    std::optional<std::string> lastRewardedAdNetworkName;
    std::optional<std::string> lastRewardedAdSourceName;
    std::optional<std::string> lastAdNets;

  private:
    // Here failure is set for a failed video alone and becomes Failed_Reason in both events.
    void Log(const std::string& eventName, KivoIAdEventParams* params, const std::optional<std::string>& failure);
};
