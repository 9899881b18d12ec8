/*
 * Tracks unlocked rewards by key, removes them when they expire and picks the one a channel should
 * present. Being in the tracked map is what makes a reward unlocked, and its entries share their
 * objects with the definitions. Definitions are therefore taken in first on loading, as saved keys
 * are resolved through them. Both the timed update and a query that meets an expired reward lead
 * to the same expiry check, which removes the reward and then notifies listeners.
 */
#include "goals/rewards/TavoUnlockableRewardsManager.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Reflect.h"

REFLECT(TavoUnlockableRewardsManager) { r.OwnNode(false); }

namespace {
// Ends each key in the saved list, so a reward key must not contain this character or loading
// would split it.
constexpr char DATA_SEPARATOR = char(31);

bool Blank(const std::string& text) { return Str::Trim(text).empty(); }

// A standard exception from a listener is logged and stops here, so the caller can finish its
// work, such as reporting the remaining expired rewards.
void Fire(KivoEvent<TavoUnlockableReward*, bool>& event, TavoUnlockableReward* reward, bool unlocked) {
    try {
        event.Trigger(reward, unlocked);
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}
}  // namespace

void TavoUnlockableRewardsManager::DoUpdate(KivoTimeVals timeVals) {
    // The check itself resets this counter, so one triggered by a query also postpones the next
    // timed one by a full interval.
    secondsSinceLastExpiryCheck += timeVals.deltaRealTime();
    if (secondsSinceLastExpiryCheck >= EXPIRY_CHECK_INTERVAL_SECONDS) CheckForExpiringRewards();
}

void TavoUnlockableRewardsManager::AddRewardDefinitions(const std::vector<Shared<TavoUnlockableReward>>& rewards) {
    for (const auto& reward : rewards) {
        if (!reward || Blank(reward->rewardKey())) continue;
        // The first definition of a key wins. A duplicate is left out of the channel list as well,
        // so a key appears there at most once.
        if (!rewardDefinitions.TryAdd(reward->rewardKey(), reward)) continue;
        const std::string channel = reward->rewardChannel();
        if (!Blank(channel)) rewardsByChannel[channel].push_back(reward->rewardKey());
    }
}

void TavoUnlockableRewardsManager::LoadMyData(KivoIStorageReader& reader) {
    AddRewardDefinitions(DataAsset::LoadAll<TavoUnlockableReward>(REWARDS_FOLDER));
    const std::string keys = reader.GetString(TRACKED_REWARDS_KEYS_KEY, "");
    if (Blank(keys)) return;
    size_t start = 0;
    while (start <= keys.size()) {
        size_t end = keys.find(DATA_SEPARATOR, start);
        if (end == std::string::npos) end = keys.size();
        const std::string key = keys.substr(start, end - start);
        start = end + 1;
        if (key.empty()) continue;
        // A saved key without a definition is dropped, and the next save no longer lists it.
        if (Shared<TavoUnlockableReward>* reward = rewardDefinitions.TryGet(key)) {
            // The prefix holds the key, so that rewards do not share one expiry entry: "gold"
            // reads under "TavoUnlockableRewards_RewardData_gold_".
            reader.LoadMyDataWithPrefix(**reward, Format(REWARD_DATA_PREFIX, key));
            trackedRewards.Set(key, *reward);
        }
    }
}

void TavoUnlockableRewardsManager::SaveMyData(KivoIStorageWriter& writer) {
    std::string keys;
    for (auto& [key, reward] : trackedRewards) {
        if (Blank(key)) continue;
        keys += key + DATA_SEPARATOR;
        writer.SaveMyDataWithPrefix(*reward, Format(REWARD_DATA_PREFIX, key));
    }
    // Written even when nothing is tracked, so that an older list does not survive. The separator
    // after the last key yields an empty piece, which loading skips.
    writer.SetString(TRACKED_REWARDS_KEYS_KEY, keys);
}

bool TavoUnlockableRewardsManager::IsRewardUnlocked(const std::string& key) {
    Shared<TavoUnlockableReward>* reward = trackedRewards.TryGet(key);
    if (!reward) return false;
    if (!(*reward)->isExpired()) return true;
    // A query can thus change the tracked map and fire the expiry event; the pointer into the map
    // must not be used after this call.
    CheckForExpiringRewards();
    return false;
}

bool TavoUnlockableRewardsManager::IsRewardUnlocked(const TavoUnlockableReward* reward) {
    return reward && IsRewardUnlocked(reward->rewardKey());
}

void TavoUnlockableRewardsManager::UnlockReward(const TavoUnlockableReward* reward, const DateTime& newExpirationTime) {
    if (reward) UnlockReward(reward->rewardKey(), newExpirationTime);
}

void TavoUnlockableRewardsManager::UnlockReward(const std::string& key, const DateTime& newExpirationTime) {
    Shared<TavoUnlockableReward> reward = trackedRewards.GetOr(key, rewardDefinitions.GetOr(key, nullptr));
    if (!reward) return;
    // A reward that expires needs a real time; without one the call ends before anything has
    // changed.
    if (reward->doesExpire() && newExpirationTime == DateTime::MinValue) return;
    // In a channel that allows one reward, the others are dropped without an event. The key being
    // unlocked is spared, so that unlocking it again still counts as a renewal.
    if (!reward->allowMultipleUnlockedRewardsInChannel() && !Blank(reward->rewardChannel()))
        RemoveAllRewardsForChannel(reward->rewardChannel(), key);
    // Taken before the map changes: a renewal updates the expiry and saves, but does not announce
    // the reward a second time.
    const bool wasTracked = trackedRewards.Contains(key);
    if (!wasTracked) trackedRewards.Set(key, reward);
    reward->SetExpirationTime(newExpirationTime);
    // Comes after the map and the expiry are set, so that a save made here includes both.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->SavePreferences(true);
    if (!wasTracked) Fire(onRewardUnlockedOrExpired, reward.get(), true);
}

// Only stops tracking: no event is fired and no save is requested here.
bool TavoUnlockableRewardsManager::RemoveReward(const std::string& key) { return trackedRewards.Remove(key); }

bool TavoUnlockableRewardsManager::RemoveReward(const TavoUnlockableReward* reward) {
    return reward && RemoveReward(reward->rewardKey());
}

int TavoUnlockableRewardsManager::RemoveAllRewardsForChannel(const std::string& channel, const std::string& keyToKeep) {
    const std::vector<std::string>* keys = rewardsByChannel.TryGet(channel);
    if (!keys) return 0;
    int removed = 0;
    // Only rewards that were tracked count: with a and b tracked out of a, b and c, keeping b
    // returns 1.
    for (const std::string& key : *keys)
        if (key != keyToKeep && trackedRewards.Remove(key)) ++removed;
    return removed;
}

std::vector<Shared<TavoUnlockableReward>> TavoUnlockableRewardsManager::GetAllUnlockedRewardsForChannel(
    const std::string& channel) {
    std::vector<Shared<TavoUnlockableReward>> unlocked;
    if (const std::vector<std::string>* keys = rewardsByChannel.TryGet(channel))
        for (const std::string& key : *keys)
            if (Shared<TavoUnlockableReward>* reward = trackedRewards.TryGet(key)) unlocked.push_back(*reward);
    return unlocked;
}

Shared<TavoUnlockableReward> TavoUnlockableRewardsManager::GetUnlockedRewardForChannel(const std::string& channel,
                                                                                       const TypeInfo* exactType) {
    Shared<TavoUnlockableReward> best;
    for (const auto& reward : GetAllUnlockedRewardsForChannel(channel)) {
        // Compares the exact class, so a reward of a derived class is left out too.
        if (exactType && &reward->typeInfo() != exactType) continue;
        // The strict comparison lets the earlier reward in channel order win a tie.
        if (!best || reward->CompareTo(best.get()) < 0) best = reward;
    }
    return best;
}

void TavoUnlockableRewardsManager::CheckForExpiringRewards() {
    secondsSinceLastExpiryCheck = 0.0f;
    // A local list: a listener may query the manager, and so run this check again, mid-walk.
    std::vector<Shared<TavoUnlockableReward>> expired;
    for (auto& [key, reward] : trackedRewards)
        if (reward->doesExpire() && reward->isExpired()) expired.push_back(reward);
    for (const auto& reward : expired) {
        // A listener called earlier in this walk may have removed this reward, or a nested check
        // may have reported it already; skipping it avoids a second event.
        if (!trackedRewards.Contains(reward->rewardKey())) continue;
        // Marked as UTC because SetExpirationTime would otherwise take the value for local time
        // and convert it.
        reward->SetExpirationTime(DateTime::SpecifyKind(DateTime::MinValue, DateTimeKind::Utc));
        // Removed before the event, so a listener that asks finds the reward locked; the local
        // list keeps the object alive meanwhile.
        trackedRewards.Remove(reward->rewardKey());
        Fire(onRewardUnlockedOrExpired, reward.get(), false);
    }
}
