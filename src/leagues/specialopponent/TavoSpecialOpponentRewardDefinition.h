#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class Sprite;
class TavoVisualCustomizationReward;

enum class SpecialOpponentRewardType : int32_t { CustomizationOption = 0, XPBoost = 1 };
ENUM_NAMES(SpecialOpponentRewardType, CustomizationOption, XPBoost)

/// One step of a special opponent's reward track: earned at a total number of wins against it,
/// either a cosmetic (an emote, a fixed avatar or a hat) or an experience boost.
class TavoSpecialOpponentRewardDefinition : public DataAsset {
    CORVANE_OBJECT(TavoSpecialOpponentRewardDefinition, DataAsset)
  public:
    static constexpr const char* EMOTE_REWARD_KEY = "emote";
    static constexpr const char* HAT_REWARD_KEY = "hat";
    static constexpr const char* AVATAR_REWARD_KEY = "avatar";
    static constexpr const char* XP_BOOST_REWARD_KEY = "XP boost";

    int numberRequiredWins = 1;
    SpecialOpponentRewardType rewardType = SpecialOpponentRewardType::CustomizationOption;
    Shared<TavoVisualCustomizationReward> customizationOption;

    bool IsConsumable() const { return rewardType == SpecialOpponentRewardType::XPBoost; }
    /// Grants it: the boost starts, or the cosmetic is unlocked; false when there was nothing to unlock.
    bool UnlockReward();
    Shared<Sprite> GetRewardSprite() const;
    static Shared<Sprite> GetBoostSprite(std::string_view boostKey);
    /// "XP boost", the English-named kind of a cosmetic ("emote", "avatar", "hat"), else "item".
    std::string GetUnlockedRewardTypeString() const;
    Shared<TavoSpecialOpponentRewardDefinition> ShallowCopy() const;
    /// Shows the earned reward; `callback` runs once either way. False when nothing was shown.
    bool AttemptToShowRewardPopup(bool inEndgameFlow, std::function<void()> callback, bool rewardTrackCollapsed);

    /// True when a cosmetic names a customisation reward that finds its option.
    bool HasCustomizationOption() const;
};
