/*
 * Keeps two flag maps, one saying which reward keys are unlocked and one saying which option ids
 * still need to be seen, and passes the unlocked state on to the reward objects. The unlocking
 * paths meet in UnlockReward, which writes both maps before it tells the reward. Loading runs the
 * other way: the maps are filled from saved text first, then the reward assets and the dynamic
 * rewards named by saved keys are told their state. A restore link must pass a salted hash and two
 * decoding steps before its keys reach UnlockReward.
 */
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"

#include "cardtable/cards/KivoResourceDefinition.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Base64.h"
#include "engine/base/GZip.h"
#include "engine/base/Parse.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Url.h"
#include "platform/PlatformSettings.h"
#include "util/core/KivoUtil.h"

namespace {
// Returned by reference so that SetGameInstance can write through it. The slot only points at the
// registry and does not own it; the reset callback registered on the first call sets it back to
// null.
KivoVisualCustomizationUnlockableRewards*& Slot() {
    static KivoVisualCustomizationUnlockableRewards* slot = nullptr;
    static StaticReset::Registration reset{[] { slot = nullptr; }};
    return slot;
}

// Turns the numeric id into decimal text, 42 into "42", so that options fit the same text-keyed
// map and saved format as reward keys.
std::string IdKey(const KivoResourceDefinition& definition) { return std::to_string(definition.UniqueId()); }
}  // namespace

KivoVisualCustomizationUnlockableRewards* KivoVisualCustomizationUnlockableRewards::GameInstance() { return Slot(); }

std::string KivoVisualCustomizationUnlockableRewards::REWARDS_RESTORE_MD5_SALT() {
    return PlatformSettings::current().salt("rewardsRestore");
}

void KivoVisualCustomizationUnlockableRewards::SetGameInstance(KivoVisualCustomizationUnlockableRewards* registry) {
    Slot() = registry;
}

// A key that was never recorded reads as locked, the same as one saved with 0.
bool KivoVisualCustomizationUnlockableRewards::IsRewardUnlocked(const KivoVisualCustomizationReward& reward) const {
    return unlockableRewards.GetOr(reward.rewardKey(), false);
}

bool KivoVisualCustomizationUnlockableRewards::DoesDefinitionNeedToBeSeen(
    const KivoResourceDefinition* definition) const {
    return definition && rewardsWhichNeedToBeSeen.GetOr(IdKey(*definition), false);
}

void KivoVisualCustomizationUnlockableRewards::UpdateRewardNeedsToBeSeenStatus(const KivoResourceDefinition* definition,
                                                                               bool needsToBeSeen) {
    if (definition) rewardsWhichNeedToBeSeen.Set(IdKey(*definition), needsToBeSeen);
}

// The maps are written before the reward is told, so code that reacts to SetRewardStatus already
// finds the reward unlocked. Nothing here tests for an earlier unlock: a second call marks the
// option as unseen again, so a caller that wants to announce a reward once checks IsRewardUnlocked
// first.
void KivoVisualCustomizationUnlockableRewards::UnlockReward(KivoVisualCustomizationReward& reward) {
    unlockableRewards.Set(reward.rewardKey(), true);
    // A reward without a matching option gives null here, which the update ignores.
    UpdateRewardNeedsToBeSeenStatus(reward.GetCorrespondingCustomizationOption().get(), true);
    reward.SetRewardStatus(true);
}

void KivoVisualCustomizationUnlockableRewards::AttemptToUnlockDynamicReward(KivoVisualCustomizationRewardType type,
                                                                            const std::string& resourceId) {
    if (Shared<KivoDynamicReward> reward = KivoDynamicReward::CreateReward(type, resourceId)) UnlockReward(*reward);
}

bool KivoVisualCustomizationUnlockableRewards::AttemptToUnlockCardBackReward(const std::string& rewardKey,
                                                                             bool showMessage) {
    return AttemptToUnlockCardBackReward(GetRewardDefinition<KivoCardBackReward>(rewardKey), showMessage);
}

bool KivoVisualCustomizationUnlockableRewards::AttemptToUnlockCardBackReward(const Shared<KivoCardBackReward>& reward,
                                                                             bool showMessage) {
    // True is returned only when this very call unlocks the reward; an unknown key and a repeated
    // unlock both give false and show no message.
    if (!reward || IsRewardUnlocked(*reward)) return false;
    if (showMessage) reward->ShowCardBackRewardMessagebox();
    UnlockReward(*reward);
    return true;
}

// ---- saving

void KivoVisualCustomizationUnlockableRewards::ParseRewards(const std::string& text,
                                                            OrderedMap<std::string, bool>& map) {
    if (text.empty()) return;
    try {
        size_t start = 0;
        // The bound includes the text's length, so a trailing comma yields one last empty piece,
        // which the test for "=" drops. For "a=1,b=0" the pieces start at 0 and 4, then start
        // becomes 8, past the length of 7, and the loop ends.
        while (start <= text.size()) {
            size_t end = text.find(',', start);
            if (end == std::string::npos) end = text.size();
            const std::string_view piece = std::string_view(text).substr(start, end - start);
            const size_t eq = piece.find('=');
            // Skips a piece without "=" and one with an empty key, and carries on with the rest.
            if (eq != std::string_view::npos && eq != 0) {
                const std::string key(piece.substr(0, eq));
                // Only a value that parses to 1 means true; 0, 2 or unreadable text all become
                // false.
                const bool value = ParseInt(piece.substr(eq + 1)) == std::optional<int32_t>(1);
                // The first entry for a key wins, and a key already in the map keeps its value:
                // parsing adds to the map and does not replace it.
                map.TryAdd(key, value);
            }
            start = end + 1;
        }
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat("Error trying to parse unlockable rewards: {0}", e.what());
    }
}

void KivoVisualCustomizationUnlockableRewards::ParseNeedsToBeSeenRewards(const std::string& text,
                                                                         OrderedMap<std::string, bool>& map) {
    ParseRewards(text, map);
}

// Writes {a: true, b: false} as "a=1,b=0". Keys are not escaped, so they must contain neither ","
// nor "=" to be read back whole.
std::string KivoVisualCustomizationUnlockableRewards::SerializeRewards(const OrderedMap<std::string, bool>& map) {
    std::string text;
    for (const auto& [key, value] : map) text += key + "=" + (value ? "1" : "0") + ",";
    // Only an empty map leaves so short a text, since one entry takes at least three characters;
    // returning here keeps pop_back off an empty string.
    if (text.size() < 2) return {};
    text.pop_back();
    return text;
}

void KivoVisualCustomizationUnlockableRewards::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(UNLOCKABLE_REWARDS_KEY, SerializeRewards(unlockableRewards));
    writer.SetString(NEEDS_TO_BE_SEEN_REWARDS_KEY, SerializeRewards(rewardsWhichNeedToBeSeen));
}

// Both maps must be filled before the definitions are loaded, because that step asks the unlocked
// map for each reward's state and would otherwise report saved rewards as locked.
void KivoVisualCustomizationUnlockableRewards::LoadMyData(KivoIStorageReader& reader) {
    ParseRewards(reader.GetString(UNLOCKABLE_REWARDS_KEY, ""), unlockableRewards);
    ParseNeedsToBeSeenRewards(reader.GetString(NEEDS_TO_BE_SEEN_REWARDS_KEY, ""), rewardsWhichNeedToBeSeen);
    LoadRewardDefinitions(DataAsset::LoadAll<KivoVisualCustomizationReward>(REWARDS_FOLDER));
}

void KivoVisualCustomizationUnlockableRewards::LoadRewardDefinitions(
    std::vector<Shared<KivoVisualCustomizationReward>> definitions) {
    rewardDefinitions = std::move(definitions);
    // Locked rewards are told their state too, so an option left visible earlier is hidden again.
    for (const auto& reward : *rewardDefinitions)
        if (reward) reward->SetRewardStatus(IsRewardUnlocked(*reward));
    // Dynamic rewards exist only through their saved keys.
    for (const auto& [key, unlocked] : unlockableRewards)
        if (KivoDynamicReward::SupportsRewardKey(key))
            if (Shared<KivoDynamicReward> reward = KivoDynamicReward::ParseRewardKey(key))
                reward->SetRewardStatus(unlocked);
}

// ---- restore links

void KivoVisualCustomizationUnlockableRewards::AttemptRewardRestoreAFromUrl(const std::string& code,
                                                                            const std::string& hash) {
    // The link was decoded once when it arrived; a second decoding would turn a "+" of the
    // Base64 code into a space.
    const std::string& decoded = code;
    const std::string salt = REWARDS_RESTORE_MD5_SALT();
    // Without a configured salt anyone could forge a link.
    if (salt.empty()) {
        KivoLogger::LogError("Rewards restore links are refused: no restore salt is configured.");
        return;
    }
    // The hash covers the code as received followed by the salt, so a code that does not match is
    // refused before any decoding.
    if (hash != KivoUtil::CalcMD5(decoded + salt)) {
        KivoLogger::LogErrorFormat(
            "Rewards restore hash code does not match. Rewards restore code = {0}, restore hash = {1}.", decoded, hash);
        return;
    }
    // A code that passed the hash may still be no Base64 or gzip: nothing is unlocked then.
    std::optional<std::string> bytes = Base64::Decode(decoded);
    // Decompression runs only on bytes that Base64 produced; a failure of either step ends as an
    // empty optional and takes the same exit.
    std::optional<std::string> text = bytes ? GZip::TryDecompress(*bytes) : std::nullopt;
    if (!text) {
        KivoLogger::LogErrorFormat("Rewards restore code could not be decoded. Rewards restore code = {0}.", decoded);
        return;
    }
    if (Str::Trim(*text).empty()) {
        KivoLogger::LogErrorFormat(
            "Rewards restore string empty after decompression. Rewards restore code = {0}, restore hash = {1}.",
            decoded, hash);
        return;
    }
    // Splits the text at "|" into reward keys: "a||b" gives a, an empty piece that is skipped, and
    // b.
    size_t start = 0;
    while (start <= text->size()) {
        size_t end = text->find('|', start);
        if (end == std::string::npos) end = text->size();
        const std::string key = text->substr(start, end - start);
        // Moved on before the empty-key test, or the continue below would look at the same piece
        // forever.
        start = end + 1;
        if (key.empty()) continue;
        // Keys are looked up among the loaded definitions, so these must be loaded before a link
        // is applied. An unknown key is logged and the others are still unlocked.
        if (Shared<KivoVisualCustomizationReward> reward = GetRewardDefinition<KivoVisualCustomizationReward>(key))
            UnlockReward(*reward);
        else
            KivoLogger::LogError("Rewards restore: could not find reward for key \"" + key + "\". Skipping...");
    }
}
