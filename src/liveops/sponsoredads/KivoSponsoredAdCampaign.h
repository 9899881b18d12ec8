#pragma once
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "goals/rewards/KivoVisualCustomizationReward.h"
#include "util/assets/KivoAssetDefinitions.h"

/// A sponsor's campaign: its dates, its countries, the customisation options it lends while it
/// runs and the ad that shows them.
class KivoSponsoredAdCampaignDefinition : public DataAsset {
    CORVANE_OBJECT(KivoSponsoredAdCampaignDefinition, DataAsset)
  public:
    int definitionId = 0;
    /// "yyyy-MM-dd": the first day, and the day at whose start the campaign ends.
    std::string startDateString;
    std::string endDateString;
    /// Upper-case country codes, comma separated.
    std::string eligibleCountriesCsv;
    std::vector<RewardDefinition> rewardDefinitions;
    KivoStringBackedSceneObjectAsset prefabPath;
    /// A development override of the conditions; only an app inside the engine's editor honours it,
    /// and this one never runs there.
    bool editorOverridesEnabled = false;
    bool editorOverrideCampaignConditionsMet = false;

    bool EditorOverridesEnabled() const { return editorOverridesEnabled; }
    bool EditorOverrideCampaignConditionsMet() const { return editorOverrideCampaignConditionsMet; }
};

/// One campaign at run time: its parsed dates, the dynamic rewards it lends and whether it is
/// active and its options were seen.
class KivoSponsoredAdCampaignInstance : public KivoISaveable {
  public:
    static constexpr const char* HAS_SEEN_DYNAMIC_REWARD = "HasSeenDynamicReward";
    static constexpr const char* IS_ACTIVE = "IsActive";

    explicit KivoSponsoredAdCampaignInstance(Shared<KivoSponsoredAdCampaignDefinition> definition);

    std::vector<Shared<KivoDynamicReward>> dynamicRewards;
    Shared<KivoSponsoredAdCampaignDefinition> sponsoredAdCampaignDefinition;
    bool hasSeenDynamicReward = false;
    bool isActive = false;
    DateTime startDate;
    DateTime endDate;
    bool isInitialized = false;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    bool AreCampaignConditionsMet(const DateTime& date, const std::string& country) const;
    /// Both bounds included.
    bool IsDateWithinRange(const DateTime& date) const;
    bool IsCountryEligible(const std::string& country) const;
    void SetHasSeenDynamicReward(bool flag) { hasSeenDynamicReward = flag; }
    void SetIsActive(bool flag) { isActive = flag; }
};
