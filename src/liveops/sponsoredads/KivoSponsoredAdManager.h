#pragma once
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/Shared.h"
#include "liveops/sponsoredads/KivoSponsoredAdCampaign.h"
#include "util/assets/KivoAssetDefinitions.h"
#include "util/events/KivoEvent.h"

class KivoIPresentableUIView;
class KivoInternalAdsConfigs;

/// Fills an interstitial slot that the ad network left empty with the app's own full-screen ad:
/// a sponsor's campaign ad, or the platform's house ads in turn, a number of them between two
/// campaign ads. Campaigns lend customisation options while they run.
class KivoSponsoredAdManager : public KivoSingletonManagerBehaviour<KivoSponsoredAdManager> {
    CORVANE_OBJECT(KivoSponsoredAdManager, KivoSingletonManagerBehaviour<KivoSponsoredAdManager>)
  public:
    using Instance = std::shared_ptr<KivoSponsoredAdCampaignInstance>;
    using Callback = std::function<void()>;

    static constexpr const char* SPONSORED_ADS_ENABLED_KEY = "SponsoredAdsEnabled2";
    static constexpr const char* SPONSORED_HOUSE_ADS_ENABLED_KEY = "SponsoredHouseAdsEnabled2";
    static constexpr const char* HOUSE_AD_MAX_ROTATION_COUNT_KEY = "HouseAdMaxRotationCount2";

    std::vector<Shared<KivoSponsoredAdCampaignDefinition>> sponsoredAdCampaignDefinitions;
    Shared<KivoInternalAdsConfigs> androidInternalAdsConfig;
    Shared<KivoInternalAdsConfigs> iOSInternalAdsConfig;
    KivoStringBackedSceneObjectAsset houseAdPrefabPath;
    /// In order of construction, so that the first active campaign is the one shown.
    std::vector<Instance> activeSponsoredAdCampaignInstances;
    std::vector<Instance> sponsoredAdCampaignInstances;
    Shared<KivoInternalAdsConfigs> adConfigs;
    int currentHouseAdIndex = 0;
    /// House ads between two sponsored ads; -1 for the whole list.
    int houseAdMaxRotationCount = -1;
    bool shouldShowSponsoredAd = true;
    KivoIPresentableUIView* currentDisplayedAd = nullptr;
    KivoEvent<KivoSponsoredAdCampaignInstance*> OnSetActiveCampaignRewardStatusSeen;

    bool sponsoredAdsEnabled() const { return sponsoredAdsEnabled_; }
    bool sponsoredHouseAdsEnabled() const { return sponsoredHouseAdsEnabled_; }

    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    void EvaluateCampaignActivity();
    /// `argOnAdDismissed` runs once when the slot is over, whatever filled it.
    void ShowSponsoredAd(Callback argOnAdDismissed);
    void SetActiveCampaignRewardStatusSeen();
    Instance GetActiveCampaign() const;
    bool IsUsingCampaignReward() const;
    bool ShouldBannerAdsBeDisabled() const { return IsUsingCampaignReward(); }
    static void SetCampaignRewardStatus(KivoSponsoredAdCampaignInstance& instance, bool unlocked);
    void LogKivoHouseAdEvent(bool isSponsoredAd, bool wasClicked);
    void LogSponsorPreviewEvent();
    void LogSponsorSetEvent();
    void HandleAdParamsReady();

  private:
    bool sponsoredAdsEnabled_ = false;
    bool sponsoredHouseAdsEnabled_ = false;
    Ref<Component> watchedAd_;
    KivoIPresentableUIView* watchedView_ = nullptr;
    Callback watchedAdEnd_;
    bool watchingAd_ = false;
    bool adCheckPending_ = false;

    void ActivateCampaignIfNotActive(const Instance& instance);
    void DeactivateCampaignIfActive(const Instance& instance);
    bool ShowCampaignAd(const Callback& argOnAdDismissed);
    bool ShowHouseAd(const Callback& argOnAdDismissed);
    void PreviewCampaign(const Instance& campaign, const Callback& argOnAdDismissed);
    void DismissDisplayedAd();
    // An ad or its preview taken off the screen by someone else (an event's end clears every view)
    // never reports its close: the slot's end is kept while it is up and run once the table is clear.
    void WatchDisplayedAd(Component& node, KivoIPresentableUIView& view, const Callback& argOnAdDismissed);
    void StopWatchingDisplayedAd();
    void CheckDisplayedAdOnNextFrame();
    void CheckDisplayedAd();
    int RotationCount() const;
    static int HouseAdCount(const Shared<KivoInternalAdsConfigs>& configs);
};
