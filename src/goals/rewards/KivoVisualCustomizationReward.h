#pragma once
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/scene/DataAsset.h"
#include "util/localization/LocString.h"

class KivoResourceDefinition;
class KivoCardBackDefinition;

enum class KivoVisualCustomizationRewardType : int32_t { None = -1, CardBack = 0, Background = 1, CardFace = 2 };
ENUM_NAMES(KivoVisualCustomizationRewardType, None, CardBack, Background, CardFace)

/// A customisation option that the user unlocks: a key in the registry and the option it makes
/// available.
class KivoVisualCustomizationReward : public DataAsset {
    CORVANE_OBJECT(KivoVisualCustomizationReward, DataAsset)
  public:
    std::string _rewardKey;
    const std::string& rewardKey() const { return _rewardKey; }

    /// Makes the option available or not.
    virtual void SetRewardStatus(bool unlocked) = 0;
    virtual Shared<KivoResourceDefinition> GetCorrespondingCustomizationOption() = 0;
};

/// A card back of the play customisation options, with the message box that announces it.
class KivoCardBackReward : public KivoVisualCustomizationReward {
    CORVANE_OBJECT(KivoCardBackReward, KivoVisualCustomizationReward)
  public:
    int _cardBackId = 0;
    std::string messageBoxImageName;
    LocString titleString;
    LocString mainTextString;

    int cardBackId() const { return _cardBackId; }
    void SetRewardStatus(bool unlocked) override { SetCardBackVisibility(unlocked); }
    Shared<KivoResourceDefinition> GetCorrespondingCustomizationOption() override;
    void SetCardBackVisibility(bool visible);
    void ShowCardBackRewardMessagebox();
};

/// A reward made at run time for an option named by type and id; one per pair for the whole run.
class KivoDynamicReward : public KivoVisualCustomizationReward {
    CORVANE_OBJECT(KivoDynamicReward, KivoVisualCustomizationReward)
  public:
    static constexpr const char* SAVE_PREFIX = "DYNAMICREWARD";
    static constexpr char SPLITTER = '%';

    std::string _rewardType;
    std::string _resourceId;
    const std::string& rewardType() const { return _rewardType; }
    const std::string& resourceId() const { return _resourceId; }

    static Shared<KivoDynamicReward> CreateReward(KivoVisualCustomizationRewardType type,
                                                  const std::string& resourceId);
    static std::string EnumToString(KivoVisualCustomizationRewardType type);
    static Shared<KivoDynamicReward> FindReward(const std::string& rewardType, const std::string& resourceId);
    static bool SupportsRewardKey(const std::string& key);
    /// Logged and none for a key that is not a dynamic reward's.
    static Shared<KivoDynamicReward> ParseRewardKey(const std::string& key);
    static const std::vector<Shared<KivoDynamicReward>>& cachedRewards();

    void Init(const std::string& rewardType, const std::string& resourceId);
    std::string BuildRewardKey() const;
    Shared<KivoResourceDefinition> GetResourceDefinition() { return GetCorrespondingCustomizationOption(); }
    Shared<KivoResourceDefinition> GetCorrespondingCustomizationOption() override;
    void SetRewardStatus(bool unlocked) override;
};

/// A content record naming a dynamic reward.
struct RewardDefinition {
    CORVANE_STRUCT(RewardDefinition)
  public:
    KivoVisualCustomizationRewardType type = KivoVisualCustomizationRewardType::None;
    std::string resourceId;
};
