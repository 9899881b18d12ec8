#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "goals/rewards/KivoVisualCustomizationReward.h"
#include "liveops/timedevents/KivoTimedEventDefinition.h"

class KivoCommunityEventResourceDefinition;

/// The community total that completes one tier.
struct KivoCommunityEventTierRequirements {
    CORVANE_STRUCT(KivoCommunityEventTierRequirements)
  public:
    int requirementCount = 0;
};

/// One reward of a tier: a customisation option by its unique id.
struct KivoCommunityEventTierReward {
    CORVANE_STRUCT(KivoCommunityEventTierReward)
  public:
    int rewardID = 0;
    std::string optionalResourcesPathName;
    KivoVisualCustomizationRewardType type = KivoVisualCustomizationRewardType::CardBack;
    /// The resolved option; cached once found.
    Shared<KivoCommunityEventResourceDefinition> definition;

    Shared<KivoCommunityEventResourceDefinition> GetResourceDefinitionForReward();
};

/// The rewards of one tier of one variant.
struct KivoCommunityEventTierRewards {
    CORVANE_STRUCT(KivoCommunityEventTierRewards)
  public:
    std::vector<KivoCommunityEventTierReward> tierRewards;
    /// Built on first use from the rewards that resolve, then kept.
    std::optional<std::vector<Shared<KivoCommunityEventResourceDefinition>>> definitions;

    const std::vector<Shared<KivoCommunityEventResourceDefinition>>& GetAllDefinitionsForRewards();
    /// The only reward of a tier that has exactly one; else none.
    Shared<KivoCommunityEventResourceDefinition> GetPreviewDefinitionForRewards();

  private:
    void BuildDefinitions();
};

/// One side a user may choose, with its rewards tier by tier.
struct KivoCommunityEventVariant {
    CORVANE_STRUCT(KivoCommunityEventVariant)
  public:
    std::string variantId;
    std::string displayName;
    std::vector<KivoCommunityEventTierRewards> tierRewards;

    std::vector<Shared<KivoCommunityEventResourceDefinition>> GetPreviewDefinitionsForRewards(bool includeNulls);
    std::vector<Shared<KivoCommunityEventResourceDefinition>> GetAllDefinitionsForRewards();
};

/// A community event: dates, tiers, variants and the server's id of it. The last configuration and
/// variants texts accepted from the ad parameters are saved, so the event runs without them.
class KivoCommunityEventDefinition : public KivoTimedEventDefinition, public KivoISaveable {
    CORVANE_STRUCT(KivoCommunityEventDefinition)
  public:
    enum class CommunityEventGoal : int32_t { Wins = 1 };

    static constexpr std::string_view COMMUNITY_EVENT_PREFIX = "CommunityEvent_{0}_";
    static constexpr std::string_view AD_PARAMS_CONFIG = "CommunityEvent_{0}_Config";
    static constexpr std::string_view AD_PARAMS_VARIANT = "CommunityEvent_{0}_Variants";
    static constexpr std::string_view AD_PARAMS_CONFIG_STRING_SAVE_KEY = "LastAdParamsConfigString";
    static constexpr std::string_view AD_PARAMS_VARIANTS_ARRAY_SAVE_KEY = "LastAdParamsVariantsString";

    int serverEventId = 5;
    int32_t goalType = 0;
    bool usesSharedPlatform = false;
    std::vector<KivoCommunityEventVariant> variants;
    std::vector<KivoCommunityEventTierRequirements> tierRequirements;
    std::vector<int> helperThresholdPerDay;
    std::vector<int> helperRankingTiers;
    std::string requiredBucket;
    int minimumVersionCode = 1;
    bool automaticallyActivatesFakeServer = false;

    std::string GetSaveLoadPrefix() const;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void ClearAdParamsCache();
    /// A new definition from this one's texts or the ad parameters; none when a text fails or the
    /// result is not valid. This definition is never changed.
    Shared<KivoCommunityEventDefinition> AttemptToGetAdParamsUpdatedDefinition(bool tryUpdateVariants,
                                                                               bool useAdParams) const;
    CommunityEventGoal GetGoalType() const;
    bool IsValid() const;

    const std::string& lastConfigString() const { return lastAdParamsConfigString; }
    const std::string& lastVariantsString() const { return lastAdParamsVariantsString; }

    bool AttemptUpdateConfig(const std::string& text);
    bool AttemptUpdateVariants(const std::string& text);

  private:
    std::string lastAdParamsConfigString;
    std::string lastAdParamsVariantsString;

    std::string GetConfigString(bool useAdParams) const;
    std::string GetVariantsString(bool useAdParams) const;
};
ENUM_NAMES(KivoCommunityEventDefinition::CommunityEventGoal, Wins)

/// A content asset holding one definition, its dates as month/day/year texts.
class KivoCommunityEventDefinitionSO : public DataAsset {
    CORVANE_OBJECT(KivoCommunityEventDefinitionSO, DataAsset)
  public:
    std::string startDateString;
    std::string endDateString;
    bool debugStartEventRightAway = false;
    KivoCommunityEventDefinition definition;

    /// A copy of the definition with the asset's dates.
    Shared<KivoCommunityEventDefinition> GetDefinition() const;
};

/// Every community event known in this run: from content assets, from saved texts and from the
/// ad parameters' list of ids.
class KivoCommunityEventDefinitionLibrary : public DataAsset {
    CORVANE_OBJECT(KivoCommunityEventDefinitionLibrary, DataAsset)
  public:
    static constexpr std::string_view EVENT_IDS_KEY = "CommunityEvent_DynamicKeys";

    std::vector<Shared<KivoCommunityEventDefinitionSO>> eventDefinitionDataAssets;
    OrderedMap<std::string, Shared<KivoCommunityEventDefinition>> eventDefinitions;
    std::string lastAdParamsDynamicKeys;

    void LoadMyData(KivoIStorageReader& reader);
    void SaveMyData(KivoIStorageWriter& writer);
    /// The definitions that the ad parameters name and the map did not yet hold.
    std::vector<Shared<KivoCommunityEventDefinition>> HandleAdParamsAndReturnNewEvents();

  private:
    void LoadEventDefinitionsFromDataAssets(KivoIStorageReader& reader);
    void LoadEventDefinitionsFromStringArray(KivoIStorageReader& reader);
};

/// The ad parameter's text, or empty without an ad manager.
std::string KivoCommunityEventAdParam(const std::string& key);
