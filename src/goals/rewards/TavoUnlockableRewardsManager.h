#pragma once
#include <string>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/OrderedMap.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "util/events/KivoEvent.h"

/// The card-game layer's unlockable rewards: which are unlocked now and until when, by channel.
class TavoUnlockableRewardsManager : public KivoSingletonManagerBehaviour<TavoUnlockableRewardsManager> {
    CORVANE_OBJECT(TavoUnlockableRewardsManager, KivoSingletonManagerBehaviour<TavoUnlockableRewardsManager>)
  public:
    static constexpr float EXPIRY_CHECK_INTERVAL_SECONDS = 1.0f;
    static constexpr const char* TRACKED_REWARDS_KEYS_KEY = "TavoUnlockableRewards_TrackedRewards_Keys";
    static constexpr const char* REWARD_DATA_PREFIX = "TavoUnlockableRewards_RewardData_{0}_";
    static constexpr const char* REWARDS_FOLDER = "UnlockableRewards";

    OrderedMap<std::string, Shared<TavoUnlockableReward>> rewardDefinitions;
    OrderedMap<std::string, Shared<TavoUnlockableReward>> trackedRewards;
    OrderedMap<std::string, std::vector<std::string>> rewardsByChannel;
    /// True when a reward becomes unlocked, false when it expires.
    KivoEvent<TavoUnlockableReward*, bool> onRewardUnlockedOrExpired;
    float secondsSinceLastExpiryCheck = 0.0f;

    void DoFirstUpdate() override { CheckForExpiringRewards(); }
    void DoUpdate(KivoTimeVals timeVals) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    bool IsRewardUnlocked(const std::string& key);
    bool IsRewardUnlocked(const TavoUnlockableReward* reward);
    void UnlockReward(const std::string& key, const DateTime& newExpirationTime);
    void UnlockReward(const TavoUnlockableReward* reward, const DateTime& newExpirationTime);
    bool RemoveReward(const std::string& key);
    bool RemoveReward(const TavoUnlockableReward* reward);
    /// Stops tracking the channel's unlocked rewards but the one to keep; how many went.
    int RemoveAllRewardsForChannel(const std::string& channel, const std::string& keyToKeep);
    /// The channel's unlocked rewards in its order; empty when it has none.
    std::vector<Shared<TavoUnlockableReward>> GetAllUnlockedRewardsForChannel(const std::string& channel);
    /// The best unlocked reward of the channel; `exactType` keeps only that class (null keeps all).
    Shared<TavoUnlockableReward> GetUnlockedRewardForChannel(const std::string& channel, const TypeInfo* exactType);
    template <class T>
    Shared<T> GetUnlockedRewardForChannel(const std::string& channel) {
        return GetUnlockedRewardForChannel(channel, nullptr).template As<T>();
    }
    void CheckForExpiringRewards();
    /// Takes in the reward assets (the load's first half); tests hand in their own.
    void AddRewardDefinitions(const std::vector<Shared<TavoUnlockableReward>>& rewards);
};
