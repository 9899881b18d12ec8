#pragma once
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Shared.h"
#include "goals/rewards/KivoVisualCustomizationReward.h"

class KivoResourceDefinition;

/// Which visual rewards the user has unlocked, and which options still carry the badge of a new
/// one. Unlocking makes an option available; locked rewards keep theirs hidden.
class KivoVisualCustomizationUnlockableRewards : public KivoISaveable {
  public:
    static constexpr const char* UNLOCKABLE_REWARDS_KEY = "KivoVisualCustomizationUnlockableRewards";
    static constexpr const char* NEEDS_TO_BE_SEEN_REWARDS_KEY = "NeedsToBeSeenRewardsKey";
    static constexpr const char* REWARDS_FOLDER = "UnlockableRewards";

    OrderedMap<std::string, bool> unlockableRewards;
    OrderedMap<std::string, bool> rewardsWhichNeedToBeSeen;
    /// Every reward asset of the rewards folder; none until loaded.
    std::optional<std::vector<Shared<KivoVisualCustomizationReward>>> rewardDefinitions;
    /// Appended to a restore code before its hash is taken: the settings' `salts.rewardsRestore`
    /// (15 lower-case letters and digits where links are issued); empty refuses every link.
    static std::string REWARDS_RESTORE_MD5_SALT();

    /// The game manager's registry; none before it exists.
    static KivoVisualCustomizationUnlockableRewards* GameInstance();
    static void SetGameInstance(KivoVisualCustomizationUnlockableRewards* registry);

    bool IsRewardUnlocked(const KivoVisualCustomizationReward& reward) const;
    bool DoesDefinitionNeedToBeSeen(const KivoResourceDefinition* definition) const;
    void UpdateRewardNeedsToBeSeenStatus(const KivoResourceDefinition* definition, bool needsToBeSeen);
    void UnlockReward(KivoVisualCustomizationReward& reward);
    template <class T>
    Shared<T> GetRewardDefinition(const std::string& rewardKey) const {
        if (rewardDefinitions)
            for (const auto& reward : *rewardDefinitions)
                if (reward && reward->rewardKey() == rewardKey)
                    if (Shared<T> typed = reward.template As<T>()) return typed;
        return {};
    }
    void AttemptToUnlockDynamicReward(KivoVisualCustomizationRewardType type, const std::string& resourceId);
    bool AttemptToUnlockCardBackReward(const std::string& rewardKey, bool showMessage);
    bool AttemptToUnlockCardBackReward(const Shared<KivoCardBackReward>& reward, bool showMessage);
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Applies a restore link; a code that fails to decode unlocks nothing.
    void AttemptRewardRestoreAFromUrl(const std::string& code, const std::string& hash);
    static void ParseRewards(const std::string& text, OrderedMap<std::string, bool>& map);
    static void ParseNeedsToBeSeenRewards(const std::string& text, OrderedMap<std::string, bool>& map);
    static std::string SerializeRewards(const OrderedMap<std::string, bool>& map);
    /// Loads the reward assets and tells each its state (the load's second half).
    void LoadRewardDefinitions(std::vector<Shared<KivoVisualCustomizationReward>> definitions);
};
